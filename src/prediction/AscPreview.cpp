// The previews beside the picker list: a model's picture with its height, an engine's thrust
// curve, a diagram's picture or drawing with its engine name, all drawn into DiaPct.
#include "Ascents.h"

#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Host.h"

#include <cmath>

namespace kvr {

namespace {

constexpr ui::Color kWhite = 0xFFFFFF, kRed = 0x0000FF;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double Rnd(double x) { return RoundHalfEven(x); }

// An axis value cut to one decimal with its unit.
QString Cut1(double x, const char* unit) { return AscCutNumber(x, 1, true) + QLatin1String(unit); }

// The whole file with a line feed put in front; empty when it cannot be read.
QString KeyText(const QString& dir, const QString& name) {
    // A name that isn't plain is never looked up. On any failure the result is a lone line feed,
    // in which the key lookups find no entry, so callers go on without a separate error path.
    const QString path = AscPlainName(name) ? FindFile(dir, name) : QString();
    const std::optional<QString> t = path.isEmpty() ? std::nullopt : ReadTextFile(path);
    return QStringLiteral("\n") + t.value_or(QString());
}

QImage Readable(const QString& path) { return AscLoadPicture(path); }

}  // namespace

void ASCENTS::PreviewAt(double& left, double& top) const {
    left = LstPct.Left() + LstPct.Width() + 210;
    // Puts the preview level with the selected row, rows being 330 high. With the list at 1500,
    // SelRow 5 and TopRow 2, the top is 1500 + 2 * 330 + 90 = 2250.
    top = std::max(0, LstPct.Top() + (SelRow - TopRow - 1) * 330 + 90);
}

// The three previews share DiaPct and its child controls, so each begins by hiding whatever the
// one before, or the engine fields, left on it.
void ASCENTS::AscClrDiaPicture() {
    DiaPct.SetVisible(false);
    DiaImg.SetVisible(false);
    DiaPct.SetAutoRedraw(true);
    DiaPct.SetBackColor(0);
    for (int i = 1; i <= 8; ++i) {
        EngValLbl[i].SetVisible(false);
        if (i >= 3) EngCptLbl[i].SetVisible(false);
    }
    for (int k = 0; k <= 10; ++k) {
        PntImg[k].SetVisible(false);
        // Eleven points are joined by ten lines, hence the shorter range.
        if (k < 10) PwrLin[k].SetVisible(false);
    }
    EngValTxt.SetVisible(false);
    EngValShp.SetVisible(false);
    HideMessage();
    ui::DoEvents();
}

// A preview is never larger than the screen; what lies beyond is cut off.
static void PlacePreview(ASCENTS& f, double left, double top, double w, double h) {
    const double sw = ui::Host::Get().ScreenWidth(), sh = ui::Host::Get().ScreenHeight();
    // Also sets font, colour and line width, so the callers' drawing on DiaPct has to come after
    // this call.
    f.DiaPct.Move(left, top, std::min(w, sw), std::min(h, sh));
    f.DiaPct.Cls();
    f.DiaPct.SetFont(f.EngValLbl[1].GetFont());
    f.DiaPct.SetForeColor(kWhite);
    f.DiaPct.SetDrawWidth(1);
}

// A caption label at the panel's top right.
static void TopRightLabel(ASCENTS& f, ui::Label& l, double w) {
    f.DiaPct.SetFont(l.GetFont());
    // Measured in the label's own font, which must be set on the panel first; the 30 extra keeps
    // the last character from being cut.
    const double width = f.DiaPct.TextWidth(l.Caption()) + 30;
    l.Move(w - width, 0, width, l.Height());
    l.SetVisible(true);
    l.ZOrder(0);
}

void ASCENTS::AscLstShwModels() {
    AscClrDiaPicture();
    EngValLbl[1].SetCaption(QStringLiteral("AscentX"));
    const QString text = KeyText(DirMdl, SelectedFile());
    // Limiting to 9 before the cast keeps a huge number in the file from overflowing the int; 50
    // becomes 9 and then 3.
    const int stages = std::clamp(static_cast<int>(Rnd(std::min(AscKeyNumber(text, QStringLiteral("NBR_STG")), 9.0))), 1, 3);
    const double height = Rnd(AscKeyNumber(text, QStringLiteral("HGH_EJC")));
    // Only a positive height that fits replaces the default caption set above.
    if (height > 0 && FitsInt32(height)) EngValLbl[1].SetCaption(StrInt(static_cast<int64_t>(height)) + QStringLiteral(" m"));
    const QString pct = AscGetOption(text, QStringLiteral("PCT_FNM"));
    QImage img;
    if (!pct.isEmpty() && AscPlainName(pct)) img = Readable(FindFile(DirMdl, pct + QStringLiteral(".BMP")));
    if (img.isNull()) img = AscStdImg[stages];
    ScnPct.SetPicture(img);
    DiaImg.SetPicture(img);
    // Pixels to twips, 15 each.
    const double W = img.width() * 15.0, H = img.height() * 15.0;
    double w, h;
    if (W > H) {
        w = 1500;
        h = Rnd(H * 1500 / W);
    } else {
        h = 1500;
        w = Rnd(W * 1500 / H);
        // The longer side is fitted to 1500, but a narrow picture is widened to 600. One of 80 x
        // 232 pixels first gets 517 x 1500, then 600 x 1740.
        if (w < 600) {
            w = 600;
            h = Rnd(H * 600 / W);
        }
    }
    double left, top;
    PreviewAt(left, top);
    // The extra 300 is a strip above the picture for the height caption.
    PlacePreview(*this, left, top, w, h + 300);
    DiaImg.Move(0, 300, w, h);
    TopRightLabel(*this, EngValLbl[1], w);
    DiaPct.SetVisible(true);
    DiaImg.SetVisible(true);
}

void ASCENTS::AscLstShwEngines() {
    AscClrDiaPicture();
    const QString text = KeyText(DirEng, SelectedFile());
    const float T = static_cast<float>(AscKeyNumber(text, QStringLiteral("TIM_WRK")));
    const float P = static_cast<float>(AscKeyNumber(text, QStringLiteral("MAX_PWR")));
    const double sw = ui::Host::Get().ScreenWidth(), sh = ui::Host::Get().ScreenHeight();
    const QString timeLabel = Cut1(std::isfinite(T) ? T : 0, " s"), pwrLabel = Cut1(std::isfinite(P) ? P : 0, " N");
    DiaPct.SetFont(EngValLbl[1].GetFont());
    // The scale is 750 twips per second and 450 per newton, plus room for the labels, cut at the
    // screen size. An engine of 2 s and 10 N takes 1500 by 4500 for its curve.
    const double b = std::min(Rnd(T * 750.0 + DiaPct.TextWidth(timeLabel) + 90), sw);
    const double d = std::min(Rnd(P * 450.0 + DiaPct.TextHeight(timeLabel) + 30), sh);
    double left, top;
    PreviewAt(left, top);
    PlacePreview(*this, left, top, b, d);
    DiaPct.Line(0, 0, 0, d - 15, kWhite);
    DiaPct.Line(0, d - 15, b, d - 15, kWhite);
    // Samples as whole numbers in order; missing ones draw as 0, none beyond the panel.
    const QStringList tokens = AscGetOption(text, QStringLiteral("PWR_DIA")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<double> s;
    for (const QString& t : tokens) {
        bool ok = false;
        const int v = t.toInt(&ok);
        // Reading stops at the first token that isn't a whole number. Skipping it instead would
        // shift all later samples to an earlier time.
        if (!ok) break;
        s.push_back(v);
    }
    // One sample stands for 0.01 s, which is 7.5 twips wide, so 2 s need 200 samples. The second
    // limit ends the loop at the panel's edge however long the time in the file is.
    const double n = std::min(Rnd(T / 0.01), std::floor(b / 7.5) + 1);
    // Samples count from 1 and are thousandths of a newton: 5000 is drawn 2250 above the base.
    // Beyond the stored samples the curve runs at zero.
    const auto y = [&](int i) { return Rnd(d - (i <= static_cast<int>(s.size()) ? s[i - 1] : 0.0) / 1000 * 450 - 30); };
    if (n >= 1) {
        DiaPct.SetCurrentX(15);
        // LineTo goes on from the current position, so the first sample only sets the start.
        DiaPct.SetCurrentY(y(1));
        for (int i = 2; i <= n; ++i) DiaPct.LineTo(Rnd(15 + i * 0.01 * 750), y(i), kRed);
    }
    DiaPct.SetCurrentX(b - DiaPct.TextWidth(timeLabel));
    DiaPct.SetCurrentY(d - 240);
    DiaPct.Print(timeLabel);
    DiaPct.SetCurrentX(60);
    DiaPct.SetCurrentY(-30);
    DiaPct.Print(pwrLabel);
    DiaPct.SetVisible(true);
}

void ASCENTS::AscLstShwDiags() {
    AscClrDiaPicture();
    const QString name = SelectedFile();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString inf = (dot > 0 ? name.left(dot) : name) + QStringLiteral(".INF");
    // The scales and the engine name come from an INF file with the diagram's base name; "X.BMP"
    // looks for "X.INF".
    const bool hasScales = AscPlainName(inf) && !FindFile(DirDia, inf).isEmpty();
    const QString text = hasScales ? KeyText(DirDia, inf) : QString();
    if (hasScales) EngValLbl[3].SetCaption(AscShownText(AscGetOption(text, QStringLiteral("ENG_TYP"))));
    const double sw = ui::Host::Get().ScreenWidth(), sh = ui::Host::Get().ScreenHeight();
    double left, top, w, h;
    PreviewAt(left, top);
    if (name.toUpper().endsWith(QLatin1String("BMP"))) {
        const QImage img = Readable(AscPlainName(name) ? FindFile(DirDia, name) : QString());
        if (img.isNull()) return;  // a picture that cannot be shown shows nothing
        ScnPct.SetPicture(img);
        DiaImg.SetPicture(img);
        const double W = img.width() * 15.0, H = img.height() * 15.0;
        if (W > H) {
            w = 3000;
            h = Rnd(H * 3000 / W);
        } else {
            h = 3000;
            w = Rnd(W * 3000 / H);
            // Same fitting as for models, at twice the size: the longer side 3000 and a width of
            // at least 1500.
            if (w <= 1499) {
                w = 1500;
                h = Rnd(H * 1500 / W);
            }
        }
        h = std::min(h, sh);
        // The height was limited to the screen just before, so moving the preview up keeps its
        // lower edge visible without a negative top.
        if (top > sh - h) top = sh - h;
        PlacePreview(*this, left, top, w, h);
        DiaImg.Move(0, 0, w, h);
        // Sent to the back, so that the engine name label stays readable over the picture.
        DiaImg.ZOrder(1);
        DiaImg.SetVisible(true);
    } else {
        const float g = static_cast<float>(AscKeyNumber(text, QStringLiteral("SCL_TIM")));
        const float t = static_cast<float>(AscKeyNumber(text, QStringLiteral("SCL_PWR")));
        w = std::min(Rnd(g * 750.0 + 300), sw);
        h = std::min(Rnd(t * 450.0 + 300), sh);
        if (top > sh - h) top = sh - h;
        PlacePreview(*this, left, top, w, h);
        DiaPct.Line(0, 0, 0, h - 45, kWhite);
        DiaPct.Line(0, h - 45, w, h - 45, kWhite);
        DiaPct.SetCurrentX(60);
        DiaPct.SetCurrentY(-30);
        DiaPct.Print(Cut1(t, " N"));
        const QString tl = Cut1(g, " s");
        DiaPct.SetCurrentX(w - DiaPct.TextWidth(tl));
        DiaPct.SetCurrentY(h - 240);
        DiaPct.Print(tl);
        // Eleven points, x and y in turn.
        double xy[22];
        if (AscReadDrawing(AscPlainName(name) ? FindFile(DirDia, name) : QString(), xy)) {
            double px[11], py[11];
            for (int k = 0; k <= 10; ++k) {
                // Stored points are relative to half the screen: an x of a quarter of the screen
                // width lands at w / 2. The y axis is turned over, so a stored 0 lies on the base
                // line at h - 45.
                px[k] = Rnd(xy[2 * k] * w / (0.5 * sw));
                py[k] = Rnd(h - xy[2 * k + 1] * h / (0.5 * sh) - 45);
                PntImg[k].Move(px[k], py[k]);
                PntImg[k].SetVisible(true);
            }
            for (int k = 0; k <= 9; ++k) {
                // Lines run 30 right of and below each marker's top left corner, so they meet
                // inside the markers and not at their corners.
                PwrLin[k].SetPoints(px[k] + 30, py[k] + 30, px[k + 1] + 30, py[k + 1] + 30);
                PwrLin[k].SetVisible(true);
            }
        }
    }
    // Done last because both branches set w, and the label has to end up in front of what they
    // drew.
    TopRightLabel(*this, EngValLbl[3], w);
    DiaPct.Refresh();
    DiaPct.SetVisible(true);
}

}  // namespace kvr
