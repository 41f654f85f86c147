// The digitizer: eleven draggable points over typed axis ends in DiaPct, the drawing file,
// and the sampling of the drawn curve with its impulse test and result display.
#include "Ascents.h"

#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Host.h"

#include <QRegularExpression>
#include <cmath>

namespace kvr {

namespace {

// In these &HBBGGRR values red is the low byte, so 0x00FFFF is red plus green, which is yellow,
// and 0x0000FF is red.
constexpr ui::Color kWhite = 0xFFFFFF, kYellow = 0x00FFFF, kRed = 0x0000FF;
// At 0.01 s per sample this allows 327.67 s; AscScnDrawings refuses a longer curve.
constexpr int kMaxSamples = 32767;

// Fractions of the panel's width and height for points 1 to 9 of the default curve. Entry 0 is not
// read, because DefaultCurve puts point 0 on the origin itself.
const double kFx[10] = {0, 0.03, 0.07, 0.10, 0.13, 0.16, 0.20, 0.30, 0.75, 0.79};
const double kFy[10] = {0, 0.03, 0.40, 0.85, 0.93, 0.88, 0.35, 0.26, 0.23, 0.19};
// Indexed by field number, so entry 0 is a filler. Field 3 is the engine type, a text without a
// unit.
const char* const kUnit[9] = {"", " N", " s", "", " Ns", " s", " g", " g", " g"};
const int kFieldTop[9] = {0, 0, 0, 90, 480, 720, 1110, 1350, 1590};

// Five pixels are 75 twips; the middle pixel starts 30 twips in, which is the offset that joins
// the segments to the points.
QImage PointPicture() {
    QImage img(5, 5, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    return img;
}

double Rnd(double x) { return RoundHalfEven(x); }

// A value cut to two decimals as the panels show it, with its unit.
QString Cut2(double x, const char* unit) {
    return AscCutNumber(x, 2, false) + QLatin1String(unit);
}

}  // namespace

// Fills xy with eleven x, y pairs. Reading stops after the 22nd number, so further text is
// ignored, while fewer numbers or a bad one give false. On false xy may be partly written, so
// callers must not use it.
bool AscReadDrawing(const QString& path, double xy[22]) {
    const std::optional<QString> text = path.isEmpty() ? std::nullopt : ReadTextFile(path);
    if (!text) return false;
    int n = 0;
    for (const QString& tok : text->split(QRegularExpression(QStringLiteral("[ \\t\\r\\n]+")), Qt::SkipEmptyParts)) {
        if (n == 22) break;
        bool ok = false;
        const double x = tok.toDouble(&ok);
        if (!ok || !std::isfinite(x) || std::fabs(x) > 1e9) return false;
        xy[n++] = x;
    }
    return n == 22;
}

// Segment k joins point k to point k + 1, so there are ten segments for eleven points, and a point
// k touches segments k - 1 and k where these exist.
void ASCENTS::MakeDrawing() {
    for (int k = 0; k <= 9; ++k) {
        ui::LineShape& l = PwrLin[k];
        l.SetBorderColor(kYellow);
        l.SetVisible(false);
    }
    for (int k = 0; k <= 10; ++k) {
        ui::Image& p = PntImg[k];
        p.SetPicture(PointPicture());
        p.SetVisible(false);
        p.onMouseDown = [this, k](int, int, double x, double y) {
            // Remembers where inside the little square it was grabbed. DragPoint subtracts this,
            // otherwise the square would jump so that its corner sat under the mouse.
            LftDrg = static_cast<int>(Fix(x));
            TopDrg = static_cast<int>(Fix(y));
            if (k < 10) PwrLin[k].SetBorderColor(kRed);
            if (k > 0) PwrLin[k - 1].SetBorderColor(kRed);
        };
        p.onMouseUp = [this, k](int, int, double, double) {
            if (k < 10) PwrLin[k].SetBorderColor(kYellow);
            if (k > 0) PwrLin[k - 1].SetBorderColor(kYellow);
        };
        p.onMouseMove = [this, k](int button, int, double x, double y) {
            if (button != 0) DragPoint(k, x, y);
            else Hover(103);
        };
    }
    ScnPct.SetVisible(false);
    ScnPct.SetAutoSize(true);
    ScnPct.SetTabStop(false);
    VerPct.SetVisible(false);
    VerPct.SetAutoRedraw(true);
    VerPct.SetBackColor(ui::Rgb(0, 0, 255));
    VerPct.onMouseDown = [this](int, int, double, double) { FlgRun = 0; };
    // Every key but Escape (27) beeps; the code is set to 0 in either case.
    VerPct.onKeyDown = [this](int& k, int) {
        if (k != 27) ui::Beep();
        k = 0;
    };
    DiaImg.SetStretch(true);
}

// Rebuilds all segments from the points, so it must run after the points have been moved in bulk;
// DragPoint updates just the neighbouring segments itself.
void ASCENTS::PlaceSegments() {
    for (int k = 0; k <= 9; ++k)
        PwrLin[k].SetPoints(PntImg[k].Left() + 30, PntImg[k].Top() + 30, PntImg[k + 1].Left() + 30,
                            PntImg[k + 1].Top() + 30);
}

// Moves point k with the mouse but keeps it between its neighbours, so time never runs backwards
// along the curve. Equal x is allowed and makes a vertical step. The end points move sideways only
// and keep their height.
void ASCENTS::DragPoint(int k, double x, double y) {
    ui::Image& p = PntImg[k];
    double left = Rnd(p.Left() + x - LftDrg);
    // A top of H - 360 is zero thrust, the same level that AscScnDrawings subtracts, so an inner
    // point cannot be dragged to a negative thrust.
    double top = std::min(Rnd(p.Top() + y - TopDrg), DiaPct.Height() - 360.0);
    if (k == 0) {
        // 570 plus the 30 twips to the square's middle is 600, the thrust axis. This limit is
        // applied last and so wins even if point 1 lies further left.
        left = std::max(570.0, std::min(left, static_cast<double>(PntImg[1].Left())));
        top = p.Top();
    } else if (k == 10) {
        left = std::max(std::min(left, DiaPct.Width() - 90.0), static_cast<double>(PntImg[9].Left()));
        top = p.Top();
    } else {
        left = std::max(std::min(left, static_cast<double>(PntImg[k + 1].Left())),
                        static_cast<double>(PntImg[k - 1].Left()));
        top = std::max(top, 60.0);
    }
    p.Move(left, top);
    // Only the shared end of each neighbouring segment moves; its other end is read back from the
    // line and kept.
    if (k > 0) {
        ui::LineShape& l = PwrLin[k - 1];
        l.SetPoints(l.X1(), l.Y1(), left + 30, top + 30);
    }
    if (k < 10) {
        ui::LineShape& l = PwrLin[k];
        l.SetPoints(left + 30, top + 30, l.X2(), l.Y2());
    }
}

// Hides the panels a diagram replaces and every part of the engine panel.
static void HideEnginePanel(ASCENTS& f) {
    f.DiaPct.SetVisible(false);
    f.DiaImg.SetVisible(false);
    f.LstPct.SetVisible(false);
    f.AscPct.SetVisible(false);
    f.AscImg.SetVisible(false);
    f.Cls();
    for (int i = 1; i <= 8; ++i) {
        f.EngValLbl[i].SetVisible(false);
        if (i >= 3) f.EngCptLbl[i].SetVisible(false);
    }
    for (int k = 0; k <= 10; ++k) {
        f.PntImg[k].SetVisible(false);
        if (k < 10) f.PwrLin[k].SetVisible(false);
    }
    f.EngValTxt.SetVisible(false);
    f.EngValShp.SetVisible(false);
}

// Sets up an empty panel of W x H with the thrust axis at x = 600 and the time axis at y = H -
// 300, the origin for all curve positions. The value labels are placed by their widths, so callers
// fill in the captions first.
void ASCENTS::DrawingPanel(int W, int H) {
    DiaPct.SetAutoRedraw(true);
    DiaPct.SetBackColor(0);
    DiaPct.Move(300, 300, W, H);
    DiaPct.Cls();
    DiaPct.SetDrawWidth(2);
    DiaPct.Line(600, 0, 600, H - 300, kWhite);
    DiaPct.Line(600, H - 300, W, H - 300, kWhite);
    DiaPct.SetDrawWidth(1);
    EngineLabelSizes();
    EngValLbl[1].Move(30, 90);
    EngValLbl[2].Move(W - EngValLbl[1].Width() - 30, H - 240);
    EngCptLbl[3].Move(W - 2100, 90);
    for (int i = 3; i <= 8; ++i) {
        if (i >= 4) EngCptLbl[i].Move(W - 1800, kFieldTop[i]);
        EngValLbl[i].Move(W - 30 - EngValLbl[i].Width(), kFieldTop[i]);
    }
    for (int i = 1; i <= 8; ++i) {
        EngValLbl[i].SetVisible(true);
        if (i >= 3) EngCptLbl[i].SetVisible(true);
    }
}

// The values of a scales file; a missing file or key reads as 0 with the unit text alone.
void ASCENTS::ReadScales(const QString& diagram) {
    // The scales share the drawing's base name: "A.DRW" gives "A.INF". A name without a dot, or
    // with its only dot in front, gets the ending appended.
    const qsizetype dot = diagram.lastIndexOf(QLatin1Char('.'));
    const QString inf = (dot > 0 ? diagram.left(dot) : diagram) + QStringLiteral(".INF");
    const QString path = AscPlainName(inf) ? FindFile(DirDia, inf) : QString();
    const std::optional<QString> read = path.isEmpty() ? std::nullopt : ReadTextFile(path);
    // The added line break gives a key on the first line the same preceding character as a key on
    // any later line.
    const QString text = QStringLiteral("\n") + read.value_or(QString());
    const struct {
        int field;
        const char* key;
    } keys[] = {{1, "SCL_PWR"}, {2, "SCL_TIM"}, {4, "NOM_IMP"}, {5, "TIM_DLY"},
                {6, "ENG_WGT"}, {7, "PRP_WGT"}, {8, "EMT_WGT"}};
    for (const auto& k : keys) {
        const bool has = !AscGetOption(text, QLatin1String(k.key)).isEmpty();
        // The number is narrowed to single precision before the finiteness test, so the test
        // covers the narrowed value too. A value that is not finite becomes 0.
        const double v = has ? static_cast<float>(AscKeyNumber(text, QLatin1String(k.key))) : 0.0;
        const double value = std::isfinite(v) ? v : 0.0;
        switch (k.field) {
        case 1: eng.SclPwr = value; break;
        case 2: eng.SclTim = value; break;
        case 4: eng.NomImp = static_cast<float>(value); break;
        case 5: eng.TimDly = static_cast<float>(value); break;
        case 6: eng.EngWgt = static_cast<float>(value); break;
        case 7: eng.PrpWgt = static_cast<float>(value); break;
        default: eng.EmtWgt = static_cast<float>(value); break;
        }
        // A missing key shows the unit alone, while a key that is present with the value 0 still
        // shows its number.
        EngValLbl[k.field].SetCaption((has ? AscShownNumber(value) : QString()) + QLatin1String(kUnit[k.field]));
    }
    eng.EngTyp = AscGetOption(text, QStringLiteral("ENG_TYP"));
    EngValLbl[3].SetCaption(AscShownText(eng.EngTyp));
}

// The default curve of a new engine in a panel of W x H.
static void DefaultCurve(ASCENTS& f, int W, int H) {
    f.PntImg[0].Move(600, H - 360);
    for (int k = 1; k <= 9; ++k)
        f.PntImg[k].Move(Rnd(600 + kFx[k] * W) - 30, Rnd((H - 300) - kFy[k] * H) - 30);
    f.PntImg[10].Move(Rnd(600 + 0.85 * W) - 30, H - 360);
}

// Works from the current point positions, so the points must be placed first. The colour is reset
// because an accepted digitizing leaves the segments red.
static void ShowCurve(ASCENTS& f) {
    f.PlaceSegments();
    for (int k = 0; k <= 10; ++k) {
        if (k < 10) {
            f.PwrLin[k].SetBorderColor(kYellow);
            f.PwrLin[k].SetVisible(true);
        }
        f.PntImg[k].SetVisible(true);
        f.PntImg[k].ZOrder(0);
    }
}

// The panel is enabled again here because AscScnDrawings disables it. Focus is set last, once the
// text box is visible and enabled.
static void EditFirstField(ASCENTS& f) {
    f.IdxVal = 1;
    f.DiaPct.SetVisible(true);
    f.DiaPct.SetEnabled(true);
    f.GoToEngineField(1);
    f.EngValShp.SetVisible(true);
    f.EngValTxt.SetVisible(true);
    f.EngValTxt.SetEnabled(true);
    f.EngValTxt.SetFocus();
}

static void ScreenPanelSize(int& W, int& H) {
    W = static_cast<int>(Rnd(ui::Host::Get().ScreenWidth() / 2.0));
    H = static_cast<int>(Rnd(ui::Host::Get().ScreenHeight() / 2.0));
}

// Starts an unnamed drawing with axis ends of 10 N and 5 s and all other numbers 0. The captions
// are set before DrawingPanel, which measures the labels.
void ASCENTS::AscLodNewDrawing() {
    HideEnginePanel(*this);
    ShowIcons({2, 3, 11, 12}, {1, 4, 13, 14, 15});
    eng.ModDia = QStringLiteral("DRW");
    eng.DiaFnm.clear();
    eng.EngTyp = QStringLiteral("NewEngine");
    eng.SclPwr = 10;
    eng.SclTim = 5;
    eng.NomImp = eng.TimDly = eng.EngWgt = eng.PrpWgt = eng.EmtWgt = 0;
    EngValLbl[3].SetCaption(eng.EngTyp);
    EngValLbl[1].SetCaption(QStringLiteral("10 N"));
    EngValLbl[2].SetCaption(QStringLiteral("5 s"));
    for (int i = 4; i <= 8; ++i) EngValLbl[i].SetCaption(QLatin1String(kUnit[i]));
    int W, H;
    ScreenPanelSize(W, H);
    DrawingPanel(W, H);
    DefaultCurve(*this, W, H);
    ShowCurve(*this);
    EditFirstField(*this);
}

// Loads a saved drawing for editing. The scales come from their own file and are read before the
// curve, so they stay in force even when the curve is damaged and the default one replaces it.
void ASCENTS::AscLodDrawings() {
    HideEnginePanel(*this);
    ShowIcons({1, 2, 3, 11, 12}, {4, 13, 14, 15});
    const QString name = SelectedFile();
    eng.ModDia = QStringLiteral("DRW");
    eng.DiaFnm = name;
    DiaPct.SetAutoRedraw(true);
    DiaPct.SetBackColor(0);
    ui::DoEvents();
    int W, H;
    ScreenPanelSize(W, H);
    ReadScales(name);
    DrawingPanel(W, H);

    // 22 numbers with their signs; anything less or not a finite number is a damaged drawing.
    const QString path = AscPlainName(name) ? FindFile(DirDia, name) : QString();
    double v[22];
    const bool good = AscReadDrawing(path, v);
    if (good) {
        // Stored y counts upwards from the time axis and x from the thrust axis, the inverse of
        // how AscScnDrawings fills DrwX and DrwY. A y of 60 gives a top of H - 360, zero thrust.
        for (int k = 0; k <= 10; ++k) PntImg[k].Move(Rnd(600 + v[2 * k]), Rnd((H - 300) - v[2 * k + 1]));
    } else {
        DefaultCurve(*this, W, H);
    }
    ShowCurve(*this);
    EditFirstField(*this);
    // Reported only after the default curve is shown and editable, so the user can go on from
    // there.
    if (!good) ReportRed(600, DiaPct.Top() + DiaPct.Height(),
                         QStringLiteral("- The drawing ") + AscShownText(name) +
                             QStringLiteral(" could not be read -¤ ¤") +
                             QStringLiteral("The curve shown is the default curve of a new engine."));
}

// Brings the panel back to editing after a refused digitizing, undoing the disabling and hiding
// done by AscScnDrawings. Callers set IdxVal beforehand to the field to correct; a value outside 1
// to 8 falls back to field 1. An empty msg skips the message and the wait.
void ASCENTS::DigitizeRefused(const QString& msg) {
    SetMousePointer(ui::MousePointer::Custom);
    DiaPct.SetMousePointer(ui::MousePointer::Default);
    if (!msg.isEmpty()) {
        MsgPct.SetForeColor(kRed);
        MsgTmr.SetInterval(0);
        QString t = msg;
        AscShwMassage(600, DiaPct.Top() + DiaPct.Height(), t);
        WaitForMessage();
    }
    ShowIcons({1, 2, 3, 11, 12}, {4, 13, 14, 15});
    VerPct.SetVisible(false);
    DiaPct.SetEnabled(true);
    const int f = IdxVal >= 1 && IdxVal <= 8 ? IdxVal : 1;
    GoToEngineField(f);
    EngValShp.SetVisible(true);
    EngValTxt.SetVisible(true);
    EngValTxt.SetFocus();
}

// Unlike DigitizeRefused this does not wait for the message and leaves the panel disabled, so the
// accepted curve is no longer editable.
void ASCENTS::DigitizeAccepted(const QString& msg) {
    SetMousePointer(ui::MousePointer::Custom);
    DiaPct.SetMousePointer(ui::MousePointer::Default);
    MsgPct.SetForeColor(kYellow);
    MsgTmr.SetInterval(30000);
    QString t = msg;
    AscShwMassage(DiaPct.Left() + 600, DiaPct.Top() + DiaPct.Height() + 600, t);
    ShowIcons({1, 2, 4, 11, 12}, {3, 13, 14, 15});
}

// Compares the impulse of the samples in eng with the nominal one. It returns the refusal text, or
// an empty text with accepted set to true. ImpTxt and DiaImp are set either way, but the maximum
// thrust, burn time and their texts only on acceptance. The scanned flag changes the wording and
// adds advice.
QString ASCENTS::JudgeImpulse(bool scanned, bool& accepted) {
    accepted = false;
    int64_t s = 0;
    int32_t top = 0;
    // Samples count from 1; entry 0 is a placeholder. The sum is 64 bits wide because 32767 large
    // 32-bit samples would overflow 32 bits.
    for (int j = 1; j <= eng.NbrPwr; ++j) {
        s += eng.PwrDia[j];
        top = std::max(top, eng.PwrDia[j]);
    }
    // Whole hundredths of a newton-second, cut.
    const int64_t impH = static_cast<int64_t>(Fix(s / 1000.0));
    eng.DiaImp = static_cast<float>(impH / 100.0);
    ImpTxt = AscShownNumber(impH / 100.0) + QStringLiteral(" Ns");
    // Impulse grows in proportion to the thrust axis end, so scaling that end by nominal over
    // measured would match them: 10 N with 5 Ns nominal and 10 Ns measured suggests 5 N. A zero
    // impulse gives no suggestion and avoids dividing by zero.
    const QString sugg = impH != 0 ? Cut2(eng.SclPwr * eng.NomImp / (impH / 100.0), " N") : QString();
    const QString tail = scanned ? QStringLiteral("Maybe the value of the NominalImpulse ") +
                                       QStringLiteral("must be corrected or one of the values for the end of co-ordinates is wrong. ")
                                 : QString();
    // A refusal then leads back to the thrust axis field, the one the suggestion is about.
    IdxVal = 1;
    if (eng.DiaImp > eng.NomImp) {
        if (scanned) EngValLbl[1].SetCaption(sugg);
        return scanned ? QStringLiteral("- Calculated Impulse of the Diagram exceeds NominalImpulse -¤ ¤") +
                             QStringLiteral("The Impulse of the scanned Diagram is ") + ImpTxt + QStringLiteral(". ") +
                             tail + QStringLiteral("A value of ") + sugg +
                             QStringLiteral(" would be corresponent to the NominalImpulse.")
                       : QStringLiteral("- Impulse in the Diagram is greater than the NominalImpulse -¤ ¤") +
                             QStringLiteral("Drawing Diagram represents an Impuls of ") + ImpTxt + QStringLiteral(". ") +
                             QStringLiteral("A value of ") + sugg +
                             QStringLiteral(" would be corresponent to the NominalImpulse.");
    }
    // The percentage from whole hundredths, rounded half to even without a float's error.
    const int64_t nomH = static_cast<int64_t>(Rnd(eng.NomImp * 100.0));
    // Without a positive nominal impulse the shortfall stays 100 percent, which is refused below.
    int64_t p = 100;
    if (nomH > 0) {
        const int64_t num = 100 * (nomH - impH);
        p = num / nomH;
        // The doubled remainder is compared with the divisor to find halves exactly. With nomH
        // 1000, impH 895 is 10.5 percent short and rounds to the even 10, which is accepted; impH
        // 885 is 11.5 percent short, rounds to 12 and is refused.
        const int64_t r2 = 2 * (num % nomH);
        if (r2 > nomH || (r2 == nomH && p % 2 != 0)) ++p;
    }
    if (p >= 11) {
        QString m = QStringLiteral("- Impulse in this diagram is in") + StrInt(p) + QStringLiteral("% smaller ") +
                    (scanned ? QStringLiteral("than the NuminalImpulse -¤ ¤") : QStringLiteral("than the NominalImpulse -¤ ¤"));
        // Without an impulse there is no axis end to suggest; the scanner's advice still holds.
        m += tail;
        if (impH != 0) {
            EngValLbl[1].SetCaption(sugg);
            m += scanned ? QStringLiteral("A value of ") + sugg + QStringLiteral(" would be corresponent to the NominalImpulse.")
                         : QStringLiteral("A value of ") + sugg +
                               QStringLiteral(" for the end of the ThrustCo-ordinate would be corresponent to the NominalImpulse.");
        }
        return m;
    }
    accepted = true;
    eng.MaxPwr = static_cast<float>(top / 1000.0);
    // Cut, not rounded: a peak of 12345 mN shows as 12.34 N.
    PwrTxt = Cut2(top / 1000.0, " N");
    eng.TimWrk = static_cast<float>(0.01 * eng.NbrPwr);
    TimTxt = AscShownNumber(eng.TimWrk) + QStringLiteral(" s");
    return {};
}

// Prints the engine's values onto the panel in place of the labels. It needs the texts that
// JudgeImpulse sets on acceptance; the rest is taken from the label captions, which already carry
// their units.
void ASCENTS::ResultSummary(double W) {
    DiaPct.SetForeColor(kWhite);
    const auto left = [&](double x, double y, const QString& t) {
        DiaPct.SetCurrentX(x);
        DiaPct.SetCurrentY(y);
        DiaPct.Print(t);
    };
    // Right-aligns a text by starting it its own width before the panel's edge.
    const auto right = [&](double y, const QString& t) { left(W - DiaPct.TextWidth(t), y, t); };
    left(W - 2100, 90, QStringLiteral("Engine:"));
    right(90, EngValLbl[3].Caption());
    const struct {
        double y;
        const char* caption;
        QString value;
    } rows[] = {{390, "Nominalmpulse:", EngValLbl[4].Caption()}, {780, "GesamtImpuls:", ImpTxt},
                {1020, "MaximalSchub:", PwrTxt},                 {1260, "SchubDauer:", TimTxt},
                {1500, "Delay:", EngValLbl[5].Caption()},        {1890, "NetWeight:", EngValLbl[6].Caption()},
                {2130, "FuelWeight:", EngValLbl[7].Caption()},   {2370, "EmtyWeight:", EngValLbl[8].Caption()}};
    for (const auto& r : rows) {
        left(W - 1890, r.y, QLatin1String(r.caption));
        right(r.y, r.value);
    }
}

// Turns the drawn curve into thrust samples of 0.01 s. It stores the field being edited, checks
// the fields, samples segment by segment, then has the impulse judged. Each failure goes through
// DigitizeRefused and returns; only an accepted curve replaces the labels with printed results.
void ASCENTS::AscScnDrawings() {
    // Must come before the check below, so that a value still being typed is included.
    AscSetEngValue(IdxVal);
    EngValTxt.SetVisible(false);
    EngValShp.SetVisible(false);
    DiaPct.SetEnabled(false);
    ui::DoEvents();
    QString msg;
    // A result of 1 or more is the number of the field at fault, which becomes the field to edit.
    const int f = AscVerEngData(msg);
    if (f >= 1) {
        IdxVal = f;
        DigitizeRefused(msg);
        return;
    }
    const double H = DiaPct.Height(), W = DiaPct.Width();
    // b is twips per newton, rounded to a whole number, and d is twips per sample. With H = 6300
    // and an axis end of 10 N, b is 600; with W = 10600 and 5 s, d is 20.
    const double b = Rnd((H - 300) / eng.SclPwr);
    const double d = 0.01 * (W - 600) / eng.SclTim;
    const QString refused = QStringLiteral("- Drawing could not scanned -¤");
    // b is a divisor below, and a very large axis end rounds it to 0.
    if (b < 1) {
        IdxVal = 1;
        DigitizeRefused(refused + QStringLiteral("The value for the end of the ThrustCo-ordinate is too large for the drawing."));
        return;
    }
    // Keeps the points in the drawing file's coordinates. This happens before sampling, so they
    // are kept even if the curve is then refused.
    for (int k = 0; k <= 10; ++k) {
        eng.DrwX[k] = static_cast<float>(PntImg[k].Left() - 600);
        eng.DrwY[k] = static_cast<float>(H - 300 - PntImg[k].Top());
    }
    // The placeholder at index 0 makes the samples count from 1, which is why the sample count is
    // always the size less one.
    std::vector<int32_t> pwr{0};
    bool tooLong = false, tooHigh = false;
    for (int i = 0; i <= 9 && !tooLong && !tooHigh; ++i) {
        const double Li = PntImg[i].Left(), Ti = PntImg[i].Top();
        const double L1 = PntImg[i + 1].Left(), T1 = PntImg[i + 1].Top();
        // Whole samples in this segment. A vertical step, or one narrower than about half a
        // sample, gives 0 and is skipped, which also keeps n from dividing by zero.
        const double n = Rnd((L1 - Li) / d);
        if (n <= 0) continue;
        // Tested before the segment is sampled, so an overlong curve never fills memory.
        if (pwr.size() - 1 + n > kMaxSamples) {
            tooLong = true;
            break;
        }
        // m is the thrust in millinewtons at the segment's start and o the change per sample. With
        // H = 6300 and b = 600, tops 4740 and 3540 give 2000 and 4000; over 100 samples o is 20,
        // so the samples run from 2020 to 4000. The start value is left out, as j begins at 1.
        const double m = 1000 * (H - Ti - 360) / b;
        const double o = (1000 * (H - T1 - 360) / b - m) / n;
        for (int j = 1; j <= n; ++j) {
            const double v = Rnd(m + j * o);
            if (!FitsInt32(v)) {
                tooHigh = true;
                break;
            }
            pwr.push_back(static_cast<int32_t>(v));
        }
    }
    if (tooLong || tooHigh) {
        // Sends the user to the time axis end for a curve that is too long, else to the thrust
        // axis end.
        IdxVal = tooLong ? 2 : 1;
        DigitizeRefused(refused + (tooLong ? QStringLiteral("The curve is too long: at most 32767 samples (327,67 s) can be kept.")
                                           : QStringLiteral("The thrust of the curve is too large to be kept.")));
        return;
    }
    // The engine's former samples are replaced only now, so the refusals above leave them as they
    // were. A refusal by JudgeImpulse comes later and leaves the new ones in place.
    eng.PwrDia = std::move(pwr);
    eng.NbrPwr = static_cast<int>(eng.PwrDia.size()) - 1;
    bool accepted = false;
    msg = JudgeImpulse(false, accepted);
    if (!accepted) {
        DigitizeRefused(msg);
        return;
    }
    // The labels make room for the same values printed on the panel. Their captions and positions
    // are still read below while they are hidden.
    for (int i = 1; i <= 8; ++i) {
        EngValLbl[i].SetVisible(false);
        if (i >= 3) EngCptLbl[i].SetVisible(false);
    }
    DiaPct.SetForeColor(kWhite);
    const QString pw = DblText(eng.SclPwr) + QStringLiteral(" N");
    // Ends the thrust text at x = 570, just left of the axis at 600.
    DiaPct.SetCurrentX(570 - DiaPct.TextWidth(pw));
    DiaPct.SetCurrentY(EngValLbl[1].Top());
    DiaPct.Print(pw);
    const QString tm = DblText(eng.SclTim) + QStringLiteral(" s ");
    DiaPct.SetCurrentX(W - DiaPct.TextWidth(tm));
    DiaPct.SetCurrentY(EngValLbl[2].Top());
    DiaPct.Print(tm);
    ResultSummary(W);
    // The drag squares disappear, but the segments stay visible in red as the digitized curve.
    for (int k = 0; k <= 10; ++k) {
        PntImg[k].SetVisible(false);
        if (k < 10) PwrLin[k].SetBorderColor(kRed);
    }
    DigitizeAccepted(QStringLiteral("- Drawing is digitized -¤ ¤") +
                     QStringLiteral("EngineData must be saved to use the engine for a Model.¤") +
                     QStringLiteral("EngineData would be lost if other functions of the program would be called before saving EngineData!!"));
}

}  // namespace kvr
