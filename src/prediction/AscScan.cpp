// The scanner: a thrust-diagram picture opened beside the engine fields, its axes found and
// its curve traced into samples of 0.01 s, with the check panel VerPct showing the work.
#include "Ascents.h"

#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Host.h"

#include <QFile>
#include <QPainter>
#include <cmath>

namespace kvr {

namespace {

// Reads a bitmap of a thrust diagram and turns its lit pixels on black into thrust values.
// AscLodDiags must run first: it puts the picture in ScnImg and shows it beside the engine fields.
// AscScnDiags then works on ScnImg through Pixels, Search and Walk, locating the time axis first
// because the later stages measure from its height, tilt and width. Findings go into the member
// scan, the samples into eng. A stage that fails reports through DigitizeRefused and returns, so
// the stages after it can rely on its values. Coordinates are twips, 15 to a pixel, with y growing
// downwards.
constexpr ui::Color kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr int kMaxSamples = 32767;
constexpr int kMaxPixels = 4000;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double Rnd(double x) { return RoundHalfEven(x); }

// The colour of a twip is that of the pixel covering it; outside the picture is dark.
struct Pixels {
    // Held by reference, so the image must outlive this object and stay unchanged during a scan.
    const QImage& img;
    double W, H;
    bool Lit(double x, double y) const {
        // Floor, not a plain cast, keeps points just outside from landing on pixel 0: -1 / 15
        // gives -1 and is rejected below.
        const double px = std::floor(x / 15), py = std::floor(y / 15);
        if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) return false;
        // The mask drops the alpha byte. One unit in one colour channel is enough to count as lit.
        return (img.pixel(static_cast<int>(px), static_cast<int>(py)) & 0xFFFFFF) != 0;
    }
    bool Dark(double x, double y) const { return !Lit(x, y); }
    bool Inside(double x, double y) const { return x >= 0 && y >= 0 && x < W && y < H; }
};

// The first y from `from` to `to` (both included, 15 twips a step) where the test holds,
// stopping at the picture's edge; nullopt when none.
template <class Test>
std::optional<double> Search(const Pixels& p, double x, double from, double to, Test test) {
    // The order of the two bounds sets the direction, so a `to` smaller than `from` searches
    // upwards instead of giving an empty range.
    const double step = to >= from ? 15 : -15;
    for (double y = from; step > 0 ? y <= to : y >= to; y += step) {
        // A start outside the picture is stepped over until the range enters it; once the far edge
        // is passed the search ends. A column outside the picture therefore finds nothing.
        if (!p.Inside(x, y)) {
            if ((step > 0 && y >= p.H) || (step < 0 && y < 0)) break;
            continue;
        }
        if (test(x, y)) return y;
    }
    return std::nullopt;
}

// A walk that stops at the first dark point, or one step beyond its range when all is lit.
double Walk(const Pixels& p, double x, double from, double to) {
    // Points outside the picture are dark, so a line running off the edge ends the walk there. The
    // result is the first point past the line, not the last one on it.
    const double step = to >= from ? 15 : -15;
    double y = from;
    for (; step > 0 ? y <= to : y >= to; y += step)
        if (p.Dark(x, y)) return y;
    return y;
}

const QString kRefused = QStringLiteral("- Image can not be scanned -¤");

// A BMP file shorter than its header says (the layer would show the missing rows as black),
// or one wider or higher than a picture may be, refused before anything is allocated.
bool CutBmp(const QString& path) {
    QFile f(path);
    // A file that cannot be opened counts as cut, which makes AscLoadPicture return a null image.
    if (!f.open(QIODevice::ReadOnly)) return true;
    const QByteArray head = f.read(54);
    // Other formats pass through here and are left to ui::LoadPicture.
    if (!head.startsWith("BM")) return false;
    // The bit depth is read from bytes 28 and 29, so 30 bytes are the least that can be judged.
    if (head.size() < 30) return true;
    const auto u32 = [&](int at) {
        return static_cast<qint64>(static_cast<uchar>(head[at])) | static_cast<qint64>(static_cast<uchar>(head[at + 1])) << 8 |
               static_cast<qint64>(static_cast<uchar>(head[at + 2])) << 16 |
               static_cast<qint64>(static_cast<uchar>(head[at + 3])) << 24;
    };
    const qint64 size = f.size();
    if (u32(2) > size) return true;
    if (head.size() < 34) return false;
    // The casts to qint32 restore the sign, as a BMP stored top-down has a negative height.
    // Widening to 64 bits before std::abs keeps even the lowest 32-bit value representable as a
    // positive number.
    const qint64 off = u32(10), w = static_cast<qint32>(u32(18)), h = static_cast<qint32>(u32(22));
    const int bits = static_cast<uchar>(head[28]) | static_cast<uchar>(head[29]) << 8;
    const qint64 compression = u32(30);
    // 0 and 3 are the uncompressed layouts. With the others the byte count does not follow from
    // width and height, so the length test below would mean nothing.
    if (compression != 0 && compression != 3) return false;
    // Beyond the size a picture may have it is refused anyway; the product below stays in range.
    if (std::abs(w) > kMaxPixels || std::abs(h) > kMaxPixels) return true;
    // BMP rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
    // words, so 32 bytes instead of 30.
    const qint64 row = ((std::abs(w) * bits + 31) / 32) * 4;
    return off + row * std::abs(h) > size;
}

}  // namespace

// CutBmp looks at the header before the decoder gets the file. The size is tested again after
// loading because CutBmp passes other formats unmeasured.
QImage AscLoadPicture(const QString& path) {
    if (path.isEmpty() || CutBmp(path)) return {};
    QImage img = ui::LoadPicture(path);
    if (img.isNull() || img.width() > kMaxPixels || img.height() > kMaxPixels) return {};
    // Pixels::Lit ignores alpha, so a transparent point that still carries a colour would read as
    // lit without this flattening.
    if (img.hasAlphaChannel()) {
        // Transparent points count as black.
        QImage flat(img.size(), QImage::Format_RGB32);
        flat.fill(Qt::black);
        QPainter painter(&flat);
        painter.drawImage(0, 0, img);
        painter.end();
        img = flat;
    }
    return img;
}

// Files whose names do not end in BMP go to AscLodDrawings. For a bitmap the picture is loaded
// before any panel changes, so a failure can return to the list as it was; after that the list and
// model panels give way to the picture with the engine fields laid over it.
void ASCENTS::AscLodDiags() {
    const QString name = SelectedFile();
    if (!name.toUpper().endsWith(QLatin1String("BMP"))) {
        AscLodDrawings();
        return;
    }
    // A picture that cannot be read or is beyond reason opens nothing.
    const QString path = AscPlainName(name) ? FindFile(DirDia, name) : QString();
    const QImage img = AscLoadPicture(path);
    if (img.isNull()) {
        ReportRed(1200, 1500, QStringLiteral("- Image can not be loaded -¤") + AscShownText(name));
        WaitForMessage();
        ListLeft();
        return;
    }
    DiaPct.SetVisible(false);
    DiaImg.SetVisible(false);
    LstPct.SetVisible(false);
    AscPct.SetVisible(false);
    AscImg.SetVisible(false);
    Cls();
    ShowIcons({1, 2, 3, 11, 12}, {4, 13, 14, 15});
    eng.ModDia = QStringLiteral("DIA");
    eng.DiaFnm = name;
    DiaPct.SetAutoRedraw(true);
    DiaPct.SetBackColor(0);
    DiaPct.Cls();
    for (int i = 1; i <= 8; ++i) {
        EngValLbl[i].SetVisible(false);
        if (i >= 3) EngCptLbl[i].SetVisible(false);
    }
    for (int k = 0; k <= 10; ++k) {
        PntImg[k].SetVisible(false);
        if (k < 10) PwrLin[k].SetVisible(false);
    }
    EngValTxt.SetVisible(false);
    EngValShp.SetVisible(false);

    // AscScnDiags reads its pixels from this copy; the controls below just display the picture.
    ScnImg = img;
    ScnPct.SetPicture(img);
    DiaImg.SetPicture(img);
    ReadScales(name);
    const double W = img.width() * 15.0, H = img.height() * 15.0;
    const double sw = ui::Host::Get().ScreenWidth(), sh = ui::Host::Get().ScreenHeight();
    double a, b;
    // The longer side is fitted to half the screen and the other follows in proportion: 6000 x
    // 3000 twips on a screen 28800 wide becomes 14400 x 7200.
    if (W > H) {
        a = Rnd(sw / 2);
        b = Rnd(H * a / W);
    } else {
        b = Rnd(sh / 2);
        a = Rnd(W * b / H);
    }
    // The panel is 600 wider and 300 higher than the picture, leaving a strip on the left for
    // value label 1 and one at the bottom for label 2.
    DiaPct.Move(300, 300, a + 600, b + 300);
    DiaImg.Move(600, 0, a, b);
    DiaImg.ZOrder(1);
    DiaPct.SetVisible(true);
    DiaImg.SetVisible(true);
    ui::DoEvents();

    // The previews may have changed label widths, and the placing below reads Width(), so the
    // sizes are reset first.
    EngineLabelSizes();
    EngValLbl[1].Move(30, 300);
    EngValLbl[2].Move(DiaPct.Width() - EngValLbl[1].Width() - 300, DiaPct.Height() - 300);
    // Entries 0 to 2 are fillers, as labels 1 and 2 have been placed above.
    const int tops[9] = {0, 0, 0, 90, 480, 720, 1110, 1350, 1590};
    for (int i = 3; i <= 8; ++i) {
        EngCptLbl[i].Move(i == 3 ? a - 1500 : a - 1350, tops[i]);
        EngValLbl[i].Move(a + 540 - EngValLbl[i].Width(), tops[i]);
    }
    for (int i = 1; i <= 8; ++i) {
        EngValLbl[i].SetVisible(true);
        if (i >= 3) EngCptLbl[i].SetVisible(true);
    }
    IdxVal = 1;
    DiaPct.SetEnabled(true);
    GoToEngineField(1);
    EngValShp.SetVisible(true);
    EngValTxt.SetVisible(true);
    EngValTxt.SetEnabled(true);
    EngValTxt.SetFocus();
}

// Runs the numbered stages in order and leaves at the first that fails. Control returns to the
// event loop several times on the way, which is how a stop request reaches FlgRun. eng receives
// the samples only after the whole curve has been traced and its gaps filled.
void ASCENTS::AscScnDiags() {
    ShowIcons({}, {1, 2, 3, 4, 11, 12, 13, 14, 15});
    AscSetInfText(301);
    SetMousePointer(ui::MousePointer::Hourglass);
    DiaPct.SetMousePointer(ui::MousePointer::Hourglass);
    AscSetEngValue(IdxVal);
    EngValTxt.SetVisible(false);
    EngValShp.SetVisible(false);
    DiaPct.SetEnabled(false);
    ui::DoEvents();
    MsgPct.SetForeColor(kRed);
    MsgTmr.SetInterval(0);
    // Cleared first, so a refused scan leaves no values from an earlier picture behind.
    scan = AscScanValues{};
    AscScanValues& v = scan;
    const Pixels p{ScnImg, ScnImg.width() * 15.0, ScnImg.height() * 15.0};
    const double W = p.W, H = p.H;
    // This only reports; the caller still has to return. Refusals with a headline of their own
    // call DigitizeRefused directly.
    const auto fail = [&](const QString& text) { DigitizeRefused(kRefused + text); };

    // 2. The background, before anything else.
    if (ScnImg.isNull() || p.Lit(W - 30, 30)) {
        // A single pixel decides: column width - 2, row 2, counted from 0.
        fail(QStringLiteral("The background color of the diagram must be black. ASCENTS means,") +
             QStringLiteral(" that on the right top of the diagram the pixels have the backgound color") +
             QStringLiteral(" - just another color was founed."));
        return;
    }
    // 3. The engine data.
    QString msg;
    if (const int f = AscVerEngData(msg); f >= 1) {
        IdxVal = f;
        DigitizeRefused(msg);
        return;
    }
    // 4. The check panel with its copy of the picture.
    const double sw = ui::Host::Get().ScreenWidth(), sh = ui::Host::Get().ScreenHeight();
    VerPct.SetBackColor(0);
    VerPct.SetPicture(ScnImg);
    // The panel has the size of the picture, so scan coordinates can be drawn on it unconverted.
    // It sits at the lower right of the screen, or at 0 when the picture is larger than the
    // screen.
    VerPct.Move(std::max(0.0, sw - W), std::max(0.0, sh - H - 450), W, H);
    VerPct.SetDrawWidth(1);
    VerPct.SetVisible(true);
    VerPct.ZOrder(0);
    VerPct.SetFocus();
    // Must be 1 before the first cancelled() call; a 0 found after the event loop has had its turn
    // means stop.
    FlgRun = 1;
    // The arrow tip stays 30 twips off the point it marks. Drawing goes to VerPct, not to ScnImg,
    // so marks cannot be mistaken for lines of the diagram.
    const auto arrowUp = [&](double x, double y, ui::Color c) {  // from below
        VerPct.Line(x, y + 150, x, y + 30, c);
        VerPct.PSet(x - 15, y + 45, c);
        VerPct.PSet(x + 15, y + 45, c);
    };
    const auto arrowDown = [&](double x, double y, ui::Color c) {  // from above
        VerPct.Line(x, y - 150, x, y - 30, c);
        VerPct.PSet(x - 15, y - 45, c);
        VerPct.PSet(x + 15, y - 45, c);
    };
    // When this gives true the refusal has been reported already, with an empty message, and the
    // caller just returns.
    const auto cancelled = [&] {
        ui::DoEvents();
        if (FlgRun != 0) return false;
        DigitizeRefused(QString());
        return true;
    };

    // 5. Probes for the time axis in the bottom 50 pixels.
    v.s = Rnd(W / 30);
    v.hits.assign(31, 0);
    int n = 0;
    for (int k = 1; k <= 30; ++k) {
        // Searching upwards from the last row makes each hit the lower edge of the axis line; the
        // width stage relies on that.
        const auto y = Search(p, k * v.s, Rnd(H - 15), Rnd(H - 750), [&](double x, double yy) { return p.Lit(x, yy); });
        if (y) {
            v.hits[k] = *y;
            ++n;
        }
    }
    const QString gaps = QStringLiteral("Maybe the line has too much gaps.") +
                         QStringLiteral("In this case the Co-ordinate should be corrected using a program for editing pictures.");
    if (n == 0) {
        fail(QStringLiteral("TimeCo-ordinate of the diagram was not found.¤ ¤") +
             QStringLiteral("ASCENTS expects that Co-ordinate-Lines of diagrams ") +
             QStringLiteral("have a distance of not more than 50 Pixel from the left and bottem border of the image. ") +
             QStringLiteral("The size of the image should be better correlation with the size of the diagram."));
        return;
    }
    if (n < 5) {
        fail(QStringLiteral("TimeCo-ordinate of the diagram could not identified exactly.¤ ¤") + gaps);
        return;
    }
    // 6. Outliers.
    double sum = 0;
    for (int k = 1; k <= 30; ++k) sum += v.hits[k];
    // Hits further from the mean than a fiftieth of the width are dropped, 120 twips or 8 pixels
    // for a width of 6000. The division is covered by the refusal for small n above.
    const double mean = Rnd(sum / n), off = Rnd(W / 50);
    for (int k = 1; k <= 30; ++k)
        if (v.hits[k] > 0 && std::fabs(v.hits[k] - mean) > off) {
            v.hits[k] = 0;
            --n;
        }
    v.n = n;
    // Counted again after the outliers are gone; this also keeps n - 1 below from being 0.
    if (n < 5) {
        DigitizeRefused(QStringLiteral("- ScanResult for the TimeCo-ordinate is corrupt.¤ ¤") + gaps);
        return;
    }
    // 7. Tilt.
    std::vector<int> kept;
    for (int k = 1; k <= 30; ++k)
        if (v.hits[k] > 0) kept.push_back(k);
    // Mean slope between neighbouring kept probes, positive when the axis rises to the right.
    // Dropped probes widen the distance: hits of 5900 at probe 3 and 5890 at probe 5 with s = 200
    // give 10 / 400 = 0.025.
    double tilt = 0;
    for (size_t i = 1; i < kept.size(); ++i)
        tilt += (v.hits[kept[i - 1]] - v.hits[kept[i]]) / ((kept[i] - kept[i - 1]) * v.s);
    v.J = tilt / (n - 1);
    if (std::fabs(v.J) > 0.05) {
        DigitizeRefused(QStringLiteral("- Diagram is diagonal at more than 5% -¤") +
                        QStringLiteral("This image can not be scanned."));
        return;
    }
    v.angle = std::atan(v.J);
    // 8. Centre.
    double sx = 0, sy = 0;
    for (int k : kept) {
        sx += k * v.s;
        sy += v.hits[k];
    }
    v.Xm = Rnd(sx / n);
    v.Ym = Rnd(sy / n);
    // 9. Width of the time axis.
    double width = 0;
    for (int k : kept) {
        const auto y = Search(p, k * v.s, v.hits[k] - 15, v.hits[k] - 150, [&](double x, double yy) { return p.Dark(x, yy); });
        if (y) width += v.hits[k] - *y;
    }
    v.L = 15 + 15 * std::floor(width / (n * 15.0));
    if (v.L > 150) {
        fail(QStringLiteral("The width of the TimeCo-ordinate is too large.¤") + QStringLiteral("This image can not be scanned."));
        return;
    }
    // The level just above the axis line at x = Xm. Heights elsewhere are carried from here along
    // the slope J.
    v.D = v.Ym - v.L;
    if (cancelled()) return;

    const auto lit = [&](double x, double y) { return p.Lit(x, y); };
    // 10. Foot of the thrust axis.
    const double y0 = Rnd(v.D + v.Xm * v.J);
    bool found = false;
    for (double x = 15; x < W; x += 15)
        if (Search(p, x, y0, y0 - 300, lit)) {
            v.xO = x;
            found = true;
            break;
        }
    if (!found) {
        fail(QStringLiteral("The foot of the ThrustCo-ordinate was not found."));
        return;
    }
    v.yO = 15 * std::floor((v.D + (v.Xm - v.xO) * v.J) / 15);
    arrowUp(v.xO, v.yO, kGreen);
    // 11. Start of the curve.
    const double y1 = v.yO - 300;
    // Steps across the thrust axis itself first, or its own pixels would be taken for the curve.
    double x = v.xO;
    while (x < W && p.Lit(x, y1)) x += 15;
    found = false;
    for (; x < W; x += 15) {
        const auto y = Search(p, x, y1, v.yO, lit);
        // A topmost lit point no more than L above the foot still belongs to the time axis, so the
        // search moves on.
        if (y && *y < v.yO - v.L) {
            v.xS = x;
            v.yS = *y;
            found = true;
            break;
        }
    }
    if (!found) {
        fail(QStringLiteral("The start of the curve was not found."));
        return;
    }
    arrowDown(v.xS, v.yS, kRed);
    // 12. End of the time axis.
    found = false;
    // The band reaches 300 twips to either side of the axis level expected at the right edge, and
    // the columns are tried from the right.
    const double ys = Rnd(v.D - (W - v.Xm) * v.J + 300);
    for (x = Rnd(W); x >= 0; x -= 15)
        if (Search(p, x, ys, ys - 600, lit)) {
            v.xE = x;
            found = true;
            break;
        }
    if (!found || v.xE <= v.xO) {
        fail(QStringLiteral("The end of the TimeCo-ordinate was not found."));
        return;
    }
    v.yE = Rnd(v.D - (v.xE - v.Xm) * v.J);
    arrowUp(v.xE, v.yE, kGreen);
    // 13. End of the curve.
    found = false;
    for (x = v.xE; x >= 0; x -= 15) {
        // The band ends one pixel more than L above the axis level, which keeps the time axis from
        // passing as the end of the curve.
        const double z = Rnd(v.yO - x * std::sin(v.angle) - v.L - 15);
        if (const auto y = Search(p, x, z - 300, z, lit)) {
            v.xC = x;
            v.yC = *y;
            found = true;
            break;
        }
    }
    if (!found || v.xC <= v.xS) {
        fail(QStringLiteral("The end of the curve was not found."));
        return;
    }
    arrowDown(v.xC, v.yC, kRed);
    // 14. Top of the thrust axis.
    found = false;
    // Rows are tried from the top, each across at most the first 100 columns, so the highest lit
    // point there wins.
    for (double y = 15; y < H && !found; y += 15)
        for (double xx = 15; xx <= 1500 && xx < W; xx += 15)
            if (p.Lit(xx, y)) {
                v.yT = y;
                v.xT = xx;
                found = true;
                break;
            }
    if (!found) {
        fail(QStringLiteral("The end of the ThrustCo-ordinate was not found.¤ ¤") +
             QStringLiteral("ASCENTS expects that Co-ordinate-Lines of diagrams ") +
             QStringLiteral("have a distance of not more than 50 Pixel from the left and bottem border of the image. ") +
             QStringLiteral("The size of the image should be better correlate with the size of the diagram."));
        return;
    }
    VerPct.Line(v.xT - 165, v.yT, v.xT - 45, v.yT, kGreen);
    VerPct.PSet(v.xT - 60, v.yT - 15, kGreen);
    VerPct.PSet(v.xT - 60, v.yT + 15, kGreen);
    v.A = Rnd(std::fabs((v.yO - v.yT) / std::cos(v.angle)));
    // A is the length of the thrust axis and divides the thrust scale below.
    if (v.A < 1) {
        fail(QStringLiteral("The end of the ThrustCo-ordinate was not found."));
        return;
    }
    if (cancelled()) return;

    // 15. Tracing, sample by sample.
    const double Y = 0.01 * (v.xE - v.xO) / eng.SclTim;
    // Kept as a double until the limit has been tested, so the cast to int below cannot overflow.
    const double count = Rnd((v.xC - v.xS) / Y);
    if (count > kMaxSamples) {
        IdxVal = 2;
        fail(QStringLiteral("The curve is too long: at most 32767 samples (327,67 s) can be kept."));
        return;
    }
    const int ns = std::max(0, static_cast<int>(count));
    std::vector<int32_t> pwr(ns + 1, 0);
    // Thousandths of a newton per twip: 10 N over 5000 twips gives 2, so a height of 2500 twips is
    // stored as 5000.
    const double r = eng.SclPwr / v.A * 1000;
    VerPct.SetDrawWidth(2);
    double t = v.yS, e = v.xS;
    const double cosA = std::cos(v.angle), sinA = std::sin(v.angle);
    for (int j = 1; j <= ns; ++j) {
        // Last pixel column of sample j. When a sample is narrower than a pixel, some samples get
        // no column, stay 0 and are filled in stage 16.
        const double e2 = 15 * std::floor((v.xS + Y * j) / 15);
        const double tBefore = t, first = e + 15;
        double sumT = 0, f = 0;
        int counted = 0;
        for (x = e + 15; x <= e2; x += 15) {
            // Zero level at this column, following the tilt. It also limits the search downwards,
            // so the time axis is not picked up as curve.
            f = Rnd(v.yO - x * sinA - v.L);
            double u = 0, w = 0;
            // t is the line's centre in the last column that had one. If that height is dark here,
            // the line has jumped: it is looked for above first, then below, up to 101 points each
            // way.
            if (p.Dark(x, t)) {
                if (const auto ya = Search(p, x, t - 15, t - 1515, lit)) {
                    w = *ya;
                    u = Walk(p, x, *ya - 15, *ya - 1515);
                } else if (const auto yb = Search(p, x, t + 15, std::min(t + 1515, f), lit)) {
                    u = *yb;
                    w = Walk(p, x, *yb + 15, std::min(*yb + 1515, f));
                }
            } else {
                u = Walk(p, x, t - 15, t - 1515);
                w = Walk(p, x, t + 15, std::min(t + 1515, f));
            }
            // 0 in u or w means no line was found. The column is then left out of the mean and t
            // keeps its height for the next one.
            if (u > 0 && w > 0) {
                t = Rnd((u + w) / 2);
                ++counted;
                sumT += t;
                VerPct.PSet(x, t, kRed);
            } else {
                VerPct.PSet(x, t, kBlue);
            }
            ui::DoEvents();
        }
        e = e2;
        if (counted > 0) {
            const double value = Rnd(r * Rnd((f - sumT / counted) / cosA));
            if (!FitsInt32(value)) {
                IdxVal = 1;
                fail(QStringLiteral("The thrust of the curve is too large to be kept."));
                return;
            }
            pwr[j] = static_cast<int32_t>(value);
            VerPct.Line(first, tBefore, e2 + 15, t, kRed);
        }
        // Checked once per sample, although events are let in after each column.
        if (FlgRun == 0) {
            DigitizeRefused(QString());
            return;
        }
    }
    VerPct.SetDrawWidth(1);

    // 16. Gaps filled from their neighbours; a gap at the end ramps down to 0.
    for (int j = 1; j <= ns; ++j) {
        if (pwr[j] != 0) continue;
        int g = j;
        while (g <= ns && pwr[g] == 0) ++g;
        const bool atEnd = g > ns;
        const int last = atEnd ? ns : g;
        const double target = atEnd ? 0.0 : pwr[g];
        // Even steps across the gap: 1000 before three empty samples and 3000 after gives 2000 / 4
        // = 500, so 1500, 2000, 2500. At the end, 900 followed by three empty samples falls to
        // 600, 300, 0. A gap at the first sample starts from the 0 in element 0.
        const double step = Rnd((target - pwr[j - 1]) / (last - j + 1));
        for (int i = j; i < (atEnd ? ns + 1 : g); ++i) pwr[i] = static_cast<int32_t>(pwr[i - 1] + step);
        // The rounded step may miss 0 by a little, so the last sample is set outright.
        if (atEnd) pwr[ns] = 0;
        j = g;
    }
    // JudgeImpulse gets no curve passed in, so the samples and their count have to be in eng
    // before it is called.
    eng.PwrDia = std::move(pwr);
    eng.NbrPwr = ns;
    bool accepted = false;
    msg = JudgeImpulse(true, accepted);
    if (!accepted) {
        DigitizeRefused(msg);
        return;
    }
    VerPct.SetVisible(false);
    DiaImg.SetVisible(false);
    ui::DoEvents();

    // The result: the curve drawn over its axes with the engine's summary.
    const double u = 150 * std::floor(sw / 2500);
    // Twips per newton and per second. Scales of 2 or less are enlarged: an axis end of 0.5 gives
    // a factor of 5, one of 10 a factor of 1.
    const double a = Rnd((1 + std::floor(2 / eng.SclPwr)) * u), c = Rnd((1 + std::floor(2 / eng.SclTim)) * u);
    // Never larger than the screen (the rest is cut off): a huge axis end would ask for a
    // panel of millions of pixels.
    const double pw = std::min(std::max(Rnd(c * eng.SclTim + 300), 3600.0), sw);
    const double ph = std::min(std::max(Rnd(a * eng.SclPwr + 300), 4800.0), sh);
    for (int i = 1; i <= 8; ++i) {
        EngValLbl[i].SetVisible(false);
        if (i >= 3) EngCptLbl[i].SetVisible(false);
    }
    DiaPct.Move(600, 300, pw, ph);
    DiaPct.Cls();
    DiaPct.SetDrawWidth(1);
    const double axisY = ph - 300, axisEnd = Rnd(600 + c * eng.SclTim), axisTop = Rnd(axisY - a * eng.SclPwr);
    DiaPct.Line(600, axisY, axisEnd, axisY, kWhite);
    DiaPct.Line(600, axisTop, 600, axisY, kWhite);
    DiaPct.SetForeColor(kWhite);
    const QString pt = DblText(eng.SclPwr) + QStringLiteral(" N ");
    DiaPct.SetCurrentX(600 - DiaPct.TextWidth(pt));
    DiaPct.SetCurrentY(axisTop + 90);
    DiaPct.Print(pt);
    DiaPct.SetCurrentX(axisEnd - 300);
    DiaPct.SetCurrentY(axisY + 60);
    DiaPct.Print(StrDbl(eng.SclTim) + QStringLiteral(" s"));
    ResultSummary(pw);
    // Segments join sample j - 1 to j, hence the start at 2. The factor 0.001 turns stored values
    // back into newtons, and the 15 twips of offset keep a stretch at 0 clear of the axis lines.
    for (int j = 2; j <= ns; ++j)
        DiaPct.Line(Rnd(600 + (j - 1) * 0.01 * c + 15), Rnd(axisY - 0.001 * eng.PwrDia[j - 1] * a - 15),
                    Rnd(600 + j * 0.01 * c + 15), Rnd(axisY - 0.001 * eng.PwrDia[j] * a - 15), kRed);
    DigitizeAccepted(QStringLiteral("- Diagram was digitized -¤ ¤") +
                     QStringLiteral("Data of engine must be saved to use it for a Model¤") +
                     QStringLiteral("EngineData would be lost if another function would be called before saving!"));
}

}  // namespace kvr
