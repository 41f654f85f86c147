#include "StcLok.h"

#include "StationArrays.h"
#include "core/FormChrome.h"
#include "StationList.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvr {

namespace {

constexpr ui::Color Black = 0x000000, White = 0xFFFFFF, LightGrey = 0xC0C0C0, Grey = 0x808080,
                    Yellow = 0x00FFFF, Red = 0x0000FF, DarkRed = 0x000080;
constexpr double HdrLeft = 240, HdrTop = 210, HdrWidth = 1350, HdrHeight = 885;
// Where the plan begins below the header, and its margin on every side.
constexpr double PlanTop = HdrTop + HdrHeight, Margin = 450;

// A co-ordinate rounded to whole metres; false when it is not finite or leaves 32 bits.
bool Rounded(double v, double& out) {
    if (!std::isfinite(v) || !FitsInt32(v)) return false;
    out = RoundHalfEven(v);
    return true;
}

// The least and greatest x and z of the plan.
struct Extent {
    double minX = 9999, maxX = 0, minZ = 9999, maxZ = 0;
    void X(double v) {
        double r;
        if (!Rounded(v, r)) return;
        minX = std::min(minX, r);
        maxX = std::max(maxX, r);
    }
    void Z(double v) {
        double r;
        if (!Rounded(v, r)) return;
        minZ = std::min(minZ, r);
        maxZ = std::max(maxZ, r);
    }
};

int StationCount() { return std::clamp(LstStcCtr.NbrRec, 0, MaxStc); }

// The doubtful stations of DbtStc (" 1, 4,") that are stations of the plan.
std::vector<int> DoubtfulStations(int n) {
    std::vector<int> out;
    for (const QString& entry : DbtStc.split(QLatin1Char(','))) {
        if (entry.trimmed().isEmpty()) continue;
        const double d = Val(entry);
        if (d >= 1 && d <= n && d == std::floor(d)) out.push_back(int(d));
    }
    return out;
}

// The tolerance of the set-up check around station d: a tenth of its mean neighbour distance.
double Tolerance(int d) { return 0.05 * (double(DstNbr[1][d]) + double(DstNbr[2][d])); }

}  // namespace

const QImage& PictureStcLokHeader() {
    static const QImage img = [] {
        QImage i = BlankPicture(int(HdrWidth / 15), int(HdrHeight / 15));
        QPainter p(&i);
        DrawLogo(p, QRectF(0, 0, i.width(), i.height()), true);
        return i;
    }();
    return img;
}

StcLok::StcLok() : ChromeForm(ChromeParts{false, 1, false}) {
    SetCaption(QStringLiteral("STC_LOK"));
    SetBackColor(Grey);
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    dragRules.hideCover = true;
    dragRules.idleOnRelease = false;
    HdrImg().SetPicture(PictureStcLokHeader());
    HdrImg().Move(HdrLeft, HdrTop);
}

QPointF StcLok::Take(double x, double y) {
    if (std::isfinite(x) && std::isfinite(y) && FitsInt32(x) && FitsInt32(y))
        last_ = QPointF(RoundHalfEven(x), RoundHalfEven(y));
    return last_;
}

QPointF StcLok::Map(double x, double z) { return Take(Q_ - k_ * z, R_ + k_ * x); }

void StcLok::Symbol(QPointF p, ui::Color centre) {
    Box(p.x() - 45, p.y() - 45, p.x() + 45, p.y() + 45, White);
    FilledBox(p.x() - 30, p.y() - 30, p.x() + 30, p.y() + 30, centre);
}

void StcLok::OnLoad() {
    warningDue_ = false;
    IdxHov = 0;
    const int n = StationCount();
    const std::vector<int> doubtful = DoubtfulStations(n);

    // Extent, scale, size and the launch point's place.
    Extent e;
    e.X(XxxStc[0]);
    e.Z(ZzzStc[0]);
    for (int i = 1; i <= n; ++i) {
        e.X(XxxStc[i]);
        e.Z(ZzzStc[i]);
    }
    for (int i = 1; i <= n; ++i) {
        e.X(XxxChk[i]);
        e.Z(ZzzChk[i]);
    }
    for (int d : doubtful) {
        const double m = RoundHalfEven(Tolerance(d));
        double x, z;
        if (Rounded(XxxStc[d], x)) {
            e.X(x - m);
            e.X(x + m);
        }
        if (Rounded(ZzzStc[d], z)) {
            e.Z(z - m);
            e.Z(z + m);
        }
    }
    // A site that is one point (or a line) still gets a plan: a span below 1 m counts as 1 m.
    const double Sx = std::max(e.maxX - e.minX, 1.0), Sz = std::max(e.maxZ - e.minZ, 1.0);
    k_ = 0.6 * ui::ScreenHeight() / std::max(Sx, Sz);
    const double W = RoundHalfEven(k_ * Sz + 2 * Margin);
    const double H = RoundHalfEven(k_ * Sx + PlanTop + 2 * Margin);
    Q_ = Margin + k_ * e.maxZ;
    R_ = PlanTop + Margin - k_ * e.minX;
    Move(RoundHalfEven((ui::ScreenWidth() - W) / 2), RoundHalfEven((ui::ScreenHeight() - H) / 2),
         W, H);

    SetAutoRedraw(true);
    SetDrawWidth(1);
    SetDrawStyle(ui::DrawStyle::Solid);
    Line(0, 15, W, 15, LightGrey);
    Line(15, 0, 15, H, LightGrey);
    Line(0, H - 30, W, H - 30, Black);
    Line(W - 30, 0, W - 30, H, Black);
    PlaceCloseBox();

    // A plan that cannot be drawn whole is still shown as far as it got.
    try {
        DrawPlan();
    } catch (...) {
    }
    SetDrawWidth(1);
    SetDrawStyle(ui::DrawStyle::Solid);
    SetAutoRedraw(false);

    ui::RunHoldingInput([] { ui::DoEvents(); });
    StcCtrVerGeometry();
}

void StcLok::DrawPlan() {
    const int n = StationCount();
    last_ = QPointF(RoundHalfEven(Q_), RoundHalfEven(R_));
    const QPointF launch = last_;

    SetDrawWidth(1);
    Symbol(launch, Black);
    for (int i = 1; i <= n; ++i) {
        const QPointF p = Map(XxxStc[i], ZzzStc[i]);
        const int left = i == 1 ? n : i - 1, right = i == n ? 1 : i + 1;
        SetDrawStyle(ui::DrawStyle::DashDot);
        for (int j : {left, right}) {
            const QPointF c = Map(XxxChk[j], ZzzChk[j]);
            const QPointF end = Take(p.x() + 0.9 * (c.x() - p.x()), p.y() + 0.9 * (c.y() - p.y()));
            Line(p.x(), p.y(), end.x(), end.y(), Yellow);
        }
        SetDrawStyle(ui::DrawStyle::Dash);
        Line(p.x(), p.y(), launch.x(), launch.y(), White);
        SetDrawStyle(ui::DrawStyle::Solid);

        // The number 210 twips beyond the station, away from the launch point.
        const QPointF at = Take(p.x() - 210 * std::cos(AzmStc[i]) - 60,
                                p.y() + 210 * std::sin(AzmStc[i]) - 90);
        const QString number = QStringLiteral(" ") + QString::number(i);
        SetForeColor(LightGrey);
        SetCurrentX(at.x() + 15);
        SetCurrentY(at.y() + 15);
        Print(number, false);
        SetForeColor(Black);
        SetCurrentX(at.x());
        SetCurrentY(at.y());
        Print(number, false);

        Symbol(p, Black);
    }
    // The launch point again, on top of the lines.
    Symbol(launch, Red);

    for (int d : DoubtfulStations(n)) {
        const QPointF p = Map(XxxStc[d], ZzzStc[d]);
        const double r = RoundHalfEven(k_ * Tolerance(d));
        SetDrawWidth(1);
        if (r - 15 > 0) Circle(p.x(), p.y(), r - 15, Red);
        if (r > 0) Circle(p.x(), p.y(), r, DarkRed);
        if (r + 15 > 0) Circle(p.x(), p.y(), r + 15, Red);

        const QPointF c = Map(XxxChk[d], ZzzChk[d]);
        SetDrawWidth(2);
        Line(c.x() - 120, c.y() - 120, c.x() + 120, c.y() + 120, DarkRed);
        Line(c.x() - 120, c.y() + 120, c.x() + 120, c.y() - 120, DarkRed);
        SetDrawWidth(1);
        const QString number = QStringLiteral(" ") + QString::number(d);
        SetForeColor(DarkRed);
        SetCurrentX(c.x() + 150);
        SetCurrentY(c.y() + 105);
        Print(number, false);
        SetForeColor(Red);
        SetCurrentX(c.x() + 135);
        SetCurrentY(c.y() + 90);
        Print(number, false);
    }
}

void StcLok::OnPaint() {
    ChromeForm::OnPaint();
    if (TxtMsg.isEmpty() || warningDue_) return;
    // The warning opens once the paint is over: a modal window cannot open in the middle of
    // one. The message window empties TxtMsg, so it shows once.
    warningDue_ = true;
    QTimer::singleShot(0, Widget(), [this] {
        warningDue_ = false;
        if (!IsLoaded() || TxtMsg.isEmpty()) return;
        try {
            ShowMessage();
        } catch (...) {
            // The message window recovers by itself; nothing may unwind into Qt from here.
        }
    });
}

void StcLok::OnKeyDown(int& keyCode, int shift) {
    if (shift != ui::kAltMask) {
        keyCode = 0;
        Unload();
        return;
    }
    if (keyCode == ui::key::F4) Unload();
    else MoveNoticeByKey(*this, keyCode);
    keyCode = 0;
}

void StcLok::OnMouseMove(int button, int shift, double x, double y) { SetHover(0); }

StcLok& STC_LOK() {
    static StcLok* w = new StcLok;
    return *w;
}

void ShowStcLok() {
    STC_LOK().ShowModal();
    // A warning the plan closed before it could show goes with the plan: it must not reach the
    // next check that reads TxtMsg.
    TxtMsg.clear();
}

}  // namespace kvr
