// P in either view: the scene drawn anew with printer strokes on one page, the contest's header
// (the flight view adds the competitor and the result), the logo, the site view's director and
// jury line and a credits footer. Esc during the two station passes drops the page.
#include "ViewPrint.h"

#include "ClcShw.h"
#include "ViewBase.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Logo.h"
#include "core/Messages.h"
#include "platform/print/Printer.h"
#include "platform/ui/Env.h"
#include "platform/ui/Host.h"
#include "results/CompetitorList.h"
#include "stations/StationArrays.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kvr {

using view3d::Nearest;

namespace {

// Colour values hold red in the low byte and blue in the high one, so 0xFF0000 is blue and
// 0x000080 a dark red.
constexpr ui::Color kBlack = 0, kBlue = 0xFF0000, kDarkRed = 0x000080;

// End points in grid units: x runs 0 to 4 to the right and y runs 0 to 8 downwards from the
// digit's top left corner. PrnNumber scales them to the page.
struct Stroke {
    int x1, y1, x2, y2;
};
// The digits' strokes on the 4 x 8 grid.
const std::vector<Stroke>& DigitStrokes(int d) {
    // The row number is the digit it draws, so the order of the rows matters. There is no range
    // check here: d must be 0 to 9, which PrnNumber ensures. The table is built once, on the first
    // call, so the returned reference stays valid.
    static const std::vector<Stroke> digits[10] = {
        {{1, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 7}, {4, 7, 3, 8}, {3, 8, 1, 8}, {1, 8, 0, 7},
         {0, 7, 0, 1}, {0, 1, 1, 0}},
        {{0, 3, 3, 0}, {3, 0, 3, 8}},
        {{0, 1, 1, 0}, {1, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 3}, {4, 3, 0, 7}, {0, 7, 0, 8},
         {0, 8, 4, 8}},
        {{0, 1, 1, 0}, {1, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 3}, {4, 3, 3, 4}, {3, 4, 1, 4},
         {3, 4, 4, 5}, {4, 5, 4, 7}, {4, 7, 3, 8}, {3, 8, 1, 8}, {1, 8, 0, 7}},
        {{0, 0, 0, 4}, {0, 4, 4, 4}, {3, 2, 3, 8}},
        {{0, 0, 4, 0}, {0, 0, 0, 4}, {0, 4, 3, 4}, {3, 4, 4, 5}, {4, 5, 4, 7}, {4, 7, 3, 8},
         {3, 8, 0, 8}},
        {{4, 1, 3, 0}, {3, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 7}, {0, 7, 1, 8}, {1, 8, 3, 8},
         {3, 8, 4, 7}, {4, 7, 4, 5}, {4, 5, 3, 4}, {3, 4, 1, 4}, {1, 4, 0, 5}},
        {{0, 0, 4, 0}, {4, 0, 4, 2}, {4, 2, 1, 5}, {1, 5, 1, 8}},
        {{1, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 3}, {4, 3, 3, 4}, {3, 4, 4, 5}, {4, 5, 4, 7},
         {4, 7, 3, 8}, {3, 8, 1, 8}, {1, 8, 0, 7}, {0, 7, 0, 5}, {0, 5, 1, 4}, {1, 4, 0, 3},
         {0, 3, 0, 1}, {0, 1, 1, 0}, {1, 4, 3, 4}},
        {{0, 7, 1, 8}, {1, 8, 3, 8}, {3, 8, 4, 7}, {4, 7, 4, 1}, {4, 1, 3, 0}, {3, 0, 1, 0},
         {1, 0, 0, 1}, {0, 1, 0, 3}, {0, 3, 1, 4}, {1, 4, 3, 4}, {3, 4, 4, 3}},
    };
    return digits[d];
}

// The Esc of the station passes.
struct Cancelled {};

// A point on the page, as Map returns it; view3d::ScreenPoint holds the position on the screen
// before scaling.
struct P2 {
    double x = 0, y = 0;
};

// One print's values and its drawing on the printer.
class ScenePrinter {
public:
    // The printer is held by reference, while look, projection, box and page are copies, so all
    // strokes of one print share the same scale and colours even if the view changes during a
    // yield.
    ScenePrinter(print::Printer& prn, const view3d::Look& look, const view3d::Projection& pr,
                 const PrintBox& box, const PrintPage& page, bool flight)
        : prn_(prn), look_(look), pr_(pr), box_(box), page_(page), flight_(flight) {}

    // Moves the box's top left corner to (L, T) and scales both axes by the same k, which keeps
    // the proportions. With minX = 1000, k = 0.5 and L = 1200, a screen x of 3000 lands at 1200 +
    // 2000 * 0.5 = 2200.
    P2 Map(double x, double y) const {
        return {Nearest(page_.L + (x - box_.minX) * page_.k),
                Nearest(page_.T + (y - box_.minY) * page_.k)};
    }
    // A screen parallax on paper: rounded in the site view's print, not in the flight view's.
    double Par(double p) const { return flight_ ? p * page_.k : Nearest(p * page_.k); }
    bool Stereo() const { return look_.modD3d == 1; }

    void Width(int w) { prn_.SetDrawWidth(w); }
    // A line, flat in `flatCol`, stereo as a pair in the stereo row with parallax q.
    void Pair(double x1, double y1, double x2, double y2, double q, int row,
              ui::Color flatCol = kBlack) {
        // A flat print draws one stroke and ignores both the parallax and the colour row.
        if (!Stereo()) {
            prn_.Line(x1, y1, x2, y2, flatCol);
            return;
        }
        // The two strokes lie 2 * q apart at the same height, column 1 shifted by -q and column 2
        // by +q; a negative q swaps their sides.
        prn_.Line(x1 - q, y1, x2 - q, y2, look_.colD3d[row][1]);
        prn_.Line(x1 + q, y1, x2 + q, y2, look_.colD3d[row][2]);
    }
    // The circle's counterpart of Pair: only the centre moves by the parallax, the radius stays
    // the same for both colours.
    void PairCircle(double x, double y, double r, double q, int row, ui::Color flatCol = kBlack) {
        if (!Stereo()) {
            prn_.Circle(x, y, r, flatCol);
            return;
        }
        prn_.Circle(x - q, y, r, look_.colD3d[row][1]);
        prn_.Circle(x + q, y, r, look_.colD3d[row][2]);
    }
    // The caller must deal with a false result: the ground lines skip such a point, the station
    // symbols fill in the station's own position beforehand.
    bool Project(const view3d::Point3& p, view3d::ScreenPoint& s) const {
        return view3d::ClcDrwPosition(pr_, p, s.lft, s.top, s.prl);
    }

    print::Printer& prn_;
    view3d::Look look_;
    view3d::Projection pr_;
    PrintBox box_;
    PrintPage page_;
    bool flight_;
};

// Turns a null field into an empty string, so that the isEmpty tests on the header cover null and
// blank alike.
QString TextOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

struct Header {
    QString title, location, director, jury;
};

// A contest without a row gives an empty header and the print goes on. A missing database throws,
// which Print catches and treats as a failed print.
Header ReadHeader(int cnt) {
    if (!ObjDbs) throw std::runtime_error("no database");
    db::RecordsetPtr rs = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT titel, location, date, director, jury FROM kvr_cnt WHERE "
                       "cnt_index = ?"),
        db::OpenMode::ReadOnly, db::Params{db::Value(cnt)});
    Header h;
    if (!rs->Eof()) {
        h.title = TextOf(rs->Field(0));
        h.location = TextOf(rs->Field(1));
        const QString date = TextOf(rs->Field(2));
        if (!date.isEmpty()) h.location += QStringLiteral(", ") + date;
        h.director = TextOf(rs->Field(3));
        h.jury = TextOf(rs->Field(4));
    }
    rs->Close();
    return h;
}

// Sets the size on each call because measuring a width changes the printer's font size too;
// without this a line would come out in the size measured last.
void Text(print::Printer& prn, double points, double x, double y, const QString& text) {
    prn.SetFontSize(points);
    prn.SetCurrentX(x);
    prn.SetCurrentY(y);
    prn.Print(text);
}

}  // namespace

// Finds the one scale k that fits a box of W by H on the page, with the scene's size pw by ph and
// its corner L, T. It first fills one direction up to its margins, and if the other direction then
// overflows it fits that one instead and derives the first from the new k.
PrintPage FitPage(bool flight, double W, double H, int pageW, int pageH) {
    // W and H are divisors below. A scene without stations can shrink to a single point, so both
    // are kept at 1 or more.
    W = std::max(W, 1.0);
    H = std::max(H, 1.0);
    PrintPage p;
    auto whole = [](double v) { return int32_t(Nearest(v)); };
    // A square box counts as landscape. Print makes the same comparison before it sets the paper's
    // orientation, and the two must agree, or the margins would be worked out for the wrong page
    // shape.
    if (W < H) {
        p.portrait = true;
        // Fills the height, leaving 3000 above and 1500 below. On a page of 11900 by 16840 a box
        // of 6000 by 10000 gives ph = 12340, k = 1.234 and pw = 7404, within the 9500 allowed.
        p.ph = pageH - 4500;
        p.k = p.ph / H;
        p.pw = whole(p.k * W);
        p.T = 3000;
        // Too wide, so the width decides. On the same page a box of 9000 by 10000 would need
        // 11106; pw becomes 9500, k about 1.056, ph 10556 and T 4249, with 70% of the spare height
        // above the scene and 30% below.
        if (p.pw > pageW - 2400) {
            p.pw = pageW - 2400;
            p.k = p.pw / W;
            p.ph = whole(p.k * H);
            p.T = whole(3000 + 0.7 * (pageH - p.ph - 4500));
        }
        // The spare width is also split 70 to 30. The site view reserves 300 more than the width
        // limit does, so at full width its spare is -300 and L comes to 990, against 1200 in the
        // flight view.
        p.L = whole(1200 + 0.7 * (pageW - p.pw - (flight ? 2400 : 2700)));
        return p;
    }
    // a is the total side margin, b the right one and c the total of top and bottom; l0 and m
    // replace them when the height decides. At full width L is a - b: 1500 for the site view, 450
    // for the flight view.
    const int a = flight ? 900 : 3000, b = flight ? 450 : 1500, c = flight ? 3000 : 4500;
    const int l0 = flight ? 450 : 1200, m = flight ? 1500 : 2700;
    p.pw = pageW - a;
    p.L = pageW - p.pw - b;
    p.k = p.pw / W;
    p.ph = whole(p.k * H);
    // Too high, so the height decides. On a page of 16840 by 11900 a site box of 12000 by 8000
    // first gives ph = 9227, over the limit of 7400; then k = 0.925, pw = 11100 and L = 1200 + 0.7
    // * 3040 = 3328.
    if (p.ph > pageH - c) {
        p.ph = pageH - c;
        p.k = p.ph / H;
        p.pw = whole(p.k * W);
        p.L = whole(l0 + 0.7 * (pageW - p.pw - m));
    }
    p.T = flight ? whole(900 + 0.7 * (pageH - p.ph - 2100))
                 : whole(3000 + 0.7 * (pageH - p.ph - 4500));
    return p;
}

// Draws a single digit with its top left corner at (X, Y); any other number draws nothing. SIZx is
// the size of one grid unit, so the digit is 4 * SIZx wide and 8 * SIZx high.
void PrnNumber(ui::Surface& s, double X, double Y, double SIZx, int NBRx, ui::Color COLx) {
    if (NBRx < 0 || NBRx > 9) return;
    for (const Stroke& k : DigitStrokes(NBRx))
        s.Line(X + k.x1 * SIZx, Y + k.y1 * SIZx, X + k.x2 * SIZx, Y + k.y2 * SIZx, COLx);
}

// Fields "A" and "B" with flight 2 give "A - B, Flight 2".
QString PrintCompetitorLine(const QString& line, int fly) {
    return LineField(line, 2) + QStringLiteral(" - ") + LineField(line, 3) +
           Lng(", Flight", ", Flug") + QStringLiteral(" ") + QString::number(fly);
}

// Each flight takes three fields in a row, starting at 3 * fly + 1: flight 1 reads fields 4, 5 and
// 6, flight 2 reads 7, 8 and 9.
QString PrintResultLine(const QString& line, int fly) {
    return LineField(line, 3 * fly + 1) + QStringLiteral(" m") + QStringLiteral(",  ") +
           LineField(line, 3 * fly + 2) + QStringLiteral("%") + QStringLiteral(",  ") +
           LineField(line, 3 * fly + 3);
}

// NvgKey carries the state of the run: it is set to 9, and once a yield has let a key handler
// change it, the next check throws Cancelled. Whether the print succeeds, fails or is dropped, the
// way out leads through restore, which makes the view idle again.
void View3d::Print() {
    // Only an idle view prints: P in a running camera loop or the colour editor does nothing.
    if (NvgMod != nvg::Idle || closing_) return;
    print::Printer& prn = print::Printer::Get();
    ClcShw* flightView = dynamic_cast<ClcShw*>(this);
    const bool flight = flightView != nullptr;
    const int N = scene.n;
    const bool stereo = ModD3d == 1;
    const view3d::Look look = LookNow();

    // Ends a document that is still open, so that this scene does not land on its page.
    if (prn.InDocument()) prn.EndDoc();
    // Set before the first Yield, so that a second P arriving during a yield fails the idle test
    // above and cannot start a print inside this one.
    NvgMod = nvg::Printing;
    NvgKey = 9;
    if (stereo) DrwPointer(false);
    SetMousePointer(ui::MousePointer::Hourglass);
    SetInfText(201);
    Yield();

    bool failed = false, cancelled = false;
    try {
        // The box of the scene on the screen.
        const double SW = ui::ScreenWidth(), SH = ui::ScreenHeight();
        const int32_t hrzTop = HrzPct.Top();
        // Starts inside out, with each minimum large and each maximum small, so that the first
        // point sets the limits. With the horizon in view minY starts 60 above it instead, which
        // keeps the horizon inside the box.
        PrintBox box{2 * SW, -SW, hrzTop > -60 ? hrzTop - 60.0 : 2 * SH, -SH};
        auto take = [&](double x, double y, double prl) {
            // Stereo strokes are shifted to both sides by the parallax, so the box must be wider
            // by its size whichever sign it has.
            const double q = stereo ? std::fabs(prl) : 0;
            box.minX = std::min(box.minX, x - q);
            box.maxX = std::max(box.maxX, x + q);
            box.minY = std::min(box.minY, y);
            box.maxY = std::max(box.maxY, y);
        };
        // Index 0 is the launching point and the stations follow from 1, so the box has at least
        // one point even when N is 0.
        for (int i = 0; i <= N; ++i) take(st.pos[i].lft, st.pos[i].top, st.pos[i].prl);
        if (flight)
            for (int i = 1; i <= N; ++i) {
                const auto& pts = st.vis[size_t(i)][1];
                if (pts.size() > 1) take(pts.back().lft, pts.back().top, pts.back().prl);
            }
        const bool portrait = box.W() < box.H();
        // The orientation comes before Width and Height are read, because turning the page swaps
        // them and FitPage needs the final values.
        prn.SetOrientation(portrait ? 1 : 2);
        Yield();
        const int PW = prn.Width(), PH = prn.Height();
        const PrintPage page = FitPage(flight, box.W(), box.H(), PW, PH);
        ScenePrinter sp(prn, look, Pr(), box, page, flight);
        const double k = page.k;
        // Called once per station in both passes, so an Esc takes effect at the next station. The
        // Yield must come first: without it no key event could run and change NvgKey.
        auto check = [&] {
            Yield();
            if (NvgKey != 9) throw Cancelled{};
        };

        // Symbol size.
        double s = 3;
        view3d::ScreenPoint q1;
        // Measures the symbol size by projecting a point offset from the launching point by s: the
        // sideways distance on paper becomes w, the vertical one h.
        sp.Project({s * std::sin(dir.azmObs), s, s * std::cos(dir.azmObs)}, q1);
        double w = Nearest(std::fabs(q1.lft - st.pos[0].lft) * k);
        // Limits large symbols by shrinking s itself, which the station symbols use as well. With
        // w = 90, s goes from 3 to 2, and w is then measured again with the new s.
        if (w > 60) {
            s = s * 60 / w;
            sp.Project({s, s, 0}, q1);
            w = Nearest(std::fabs(q1.lft - st.pos[0].lft) * k);
        }
        if (flight) w = std::max(w, 10.0);
        const double h = Nearest(std::fabs(q1.top - st.pos[0].top) * k);
        const P2 c0 = sp.Map(st.pos[0].lft, st.pos[0].top);
        const double cx = c0.x, cy = c0.y;

        // Horizon: a printed grass line.
        if (hrzTop > -60) {
            sp.Width(1);
            const double hy = page.T + (hrzTop - box.minY) * k;
            double x = 1200;
            while (x < PW - 900) {
                // Each blade stands 15 plus a random part of 30 further on and is up to 45 high,
                // so the grass differs from print to print. It is a single stroke even in stereo,
                // where it is blue.
                x = x + 15 + 30 * ui::Rnd();
                const double top = hy - 45 * ui::Rnd();
                prn.Line(Nearest(x), Nearest(top), Nearest(x), Nearest(hy), stereo ? kBlue : kBlack);
            }
        }

        // Launcher (site) or the launch table left behind (flight).
        if (!flight) {
            // One parallax serves the whole launcher, so it appears flat at the depth of the
            // launching point.
            const double q = Nearest(st.pos[0].prl * k);
            auto L = [&](double x1, double y1, double x2, double y2) {
                sp.Pair(Nearest(x1), Nearest(y1), Nearest(x2), Nearest(y2), q, 1);
            };
            sp.Width(2);
            L(cx - 0.9 * w, cy - h, cx + 0.9 * w, cy - h);
            L(cx - 1.1 * w, cy, cx - 0.9 * w, cy - h);
            L(cx + 1.1 * w, cy, cx + 0.9 * w, cy - h);
            L(cx - 1.1 * w, cy, cx + 1.1 * w, cy);
            sp.Width(1);
            // Draws the parts that come in pairs, once for the left side and once mirrored for the
            // right.
            for (int e = -1; e <= 1; e += 2) {
                L(cx + e * 0.2 * w, cy - 1.2 * h, cx + e * 0.2 * w, cy - 3 * h);
                L(cx + e * 0.2 * w, cy - 3 * h, cx, cy - 3.4 * h);
                L(cx + e * 0.7 * w, cy - h, cx + e * 0.7 * w, cy - 1.6 * h);
                L(cx + e * 0.7 * w, cy - h, cx + e * 0.2 * w, cy - 1.2 * h);
                L(cx + e * 0.7 * w, cy - 1.6 * h, cx + e * 0.2 * w, cy - 1.8 * h);
            }
            L(cx - 0.2 * w, cy - 1.2 * h, cx + 0.2 * w, cy - 1.2 * h);
        } else {
            const double q = st.pos[0].prl * k;
            auto L = [&](double x1, double y1, double x2, double y2) {
                sp.Pair(Nearest(x1), Nearest(y1), Nearest(x2), Nearest(y2), q, 1);
            };
            sp.Width(3);
            // The table's top edge lies on the launching point and its legs reach h below; the
            // site view's launcher stands on that point instead.
            L(cx - 0.9 * w, cy, cx + 0.9 * w, cy);
            L(cx - 1.1 * w, cy + h, cx - 0.9 * w, cy);
            L(cx + 1.1 * w, cy + h, cx + 0.9 * w, cy);
            L(cx - 1.1 * w, cy + h, cx + 1.1 * w, cy + h);
        }

        // Ground lines: the first station pass.
        sp.Width(1);
        for (int i = 1; i <= N; ++i) {
            check();
            const int n = st.stpLnc[size_t(i)];
            const view3d::Point3 p = scene.pos[size_t(i)];
            // Divides the way from the origin to the station into n parts and marks the inner
            // points only: n = 4 gives marks at 1/4, 1/2 and 3/4, and n of 1 or less gives none.
            for (int j = 1; j < n; ++j) {
                const double f = double(j) / n;
                view3d::ScreenPoint sc;
                if (!sp.Project({p.x * f, p.y * f, p.z * f}, sc)) continue;
                const P2 m = sp.Map(sc.lft, sc.top);
                sp.PairCircle(m.x, m.y, 5, sp.Par(sc.prl), 1);
            }
        }

        // The flight view's dashed ring: every second 10-m piece.
        if (flight) {
            sp.Width(1);
            int largest = 0;
            for (int r = 1; r <= N; ++r) largest = std::max(largest, st.stpRng[size_t(r)]);
            // Steps by 2, so the pieces 1-2, 3-4 and so on are drawn and 2-3, 4-5 stay open. The
            // rings can differ in length, so d runs to the longest and each shorter one drops out
            // by the test below.
            for (int d = 1; d <= largest; d += 2)
                for (int r = 1; r <= N; ++r) {
                    const auto& pts = st.rng[size_t(r)];
                    if (d >= st.stpRng[size_t(r)] || size_t(d + 1) >= pts.size()) continue;
                    const view3d::ScreenPoint &a = pts[size_t(d)], &b = pts[size_t(d + 1)];
                    // A piece needs both ends: INT32_MIN as parallax marks a point that must not
                    // be drawn.
                    if (a.prl == INT32_MIN || b.prl == INT32_MIN) continue;
                    const P2 pa = sp.Map(a.lft, a.top), pb = sp.Map(b.lft, b.top);
                    if (!stereo) {
                        prn.Line(pa.x, pa.y, pb.x, pb.y, kBlack);
                    } else {
                        // Each end has its own parallax here, so Pair, which shifts a whole line
                        // by one value, does not fit.
                        const double qa = Nearest(a.prl * k), qb = Nearest(b.prl * k);
                        prn.Line(pa.x - qa, pa.y, pb.x - qb, pb.y, look.colD3d[1][1]);
                        prn.Line(pa.x + qa, pa.y, pb.x + qb, pb.y, look.colD3d[1][2]);
                    }
                }
        }

        // Station symbols and numbers: the second station pass.
        double r1 = 0;
        // Keeps each station's symbol height on paper for the sight lines, which are drawn after
        // this pass. Slot 0 stays unused, so that the index is the station number.
        std::vector<double> lifts(size_t(N) + 1, 0);
        for (int i = 1; i <= N; ++i) {
            check();
            const view3d::Point3 p = scene.pos[size_t(i)];
            const double a = AzmStc[size_t(i)], v = VtcLncRad[size_t(i)];
            // Points 0 to 2 are the feet, 3 is where the legs meet and 4 the top of the post
            // above. Points 5 and 6 lie on opposite sides of the top, 0.8 * s and 0.6 * s away,
            // and the stroke between them is turned by the station's two angles.
            const view3d::Point3 world[7] = {
                {p.x + 1.4 * s, p.y, p.z},
                {p.x - s, p.y, p.z - s},
                {p.x - s, p.y, p.z + s},
                {p.x, p.y + 2.5 * s, p.z},
                {p.x, p.y + 2.8 * s, p.z},
                {p.x - 0.8 * s * std::sin(a), p.y + 2.8 * s + 0.8 * s * std::sin(v),
                 p.z - 0.8 * s * std::cos(a)},
                {p.x + 0.6 * s * std::sin(a), p.y + 2.8 * s - 0.6 * s * std::sin(v),
                 p.z + 0.6 * s * std::cos(a)}};
            view3d::ScreenPoint scr[7];
            P2 pp[7];
            for (int j = 0; j < 7; ++j) {
                // Preset with the station's own position, so that scr[j] holds a usable value
                // before the projection is tried; its result is not tested here.
                scr[j] = st.pos[size_t(i)];
                sp.Project(world[j], scr[j]);
                pp[j] = sp.Map(scr[j].lft, scr[j].top);
            }
            // The parallax of point 6 serves the whole symbol and its number, so both lie at one
            // depth.
            const double q = sp.Par(scr[6].prl);
            sp.Width(1);
            for (int j = 0; j < 3; ++j) sp.Pair(pp[j].x, pp[j].y, pp[3].x, pp[3].y, q, 1);
            sp.Pair(pp[3].x, pp[3].y, pp[4].x, pp[4].y, q, 1);
            sp.Width(stereo ? 2 : 4);
            sp.Pair(pp[5].x, pp[5].y, pp[6].x, pp[6].y, q, 1);
            // Twice the height of station 1's symbol, kept as the radius of the dotted circle
            // drawn round that station after the pass.
            if (i == 1) r1 = 2 * (pp[0].y - pp[4].y);
            lifts[size_t(i)] = (st.pos[size_t(i)].top - scr[4].top) * k;
            // The number beside the outer foot.
            sp.Width(2);
            // The digit is 8 units high, so it gets 8/18 of the symbol's height: a symbol 180 high
            // gives u = 10 and a digit 40 wide and 80 high.
            const double u = (st.pos[size_t(i)].top - scr[4].top) * k / 18;
            const bool left = st.pos[size_t(i)].lft < st.pos[0].lft;
            int foot = 0;
            for (int j = 1; j < 3; ++j)
                if (left ? pp[j].x < pp[foot].x : pp[j].x > pp[foot].x) foot = j;
            // The number stands on the side away from the launching point, 6 units clear of the
            // outer foot. On the left the offset is 10 units because the digit's own width of 4 is
            // added. Below, 4 units up centres it on the foot's height.
            const double nx = Nearest(left ? pp[foot].x - 10 * u : pp[foot].x + 6 * u);
            const double ny = Nearest(pp[foot].y - 4 * u);
            if (!stereo) {
                PrnNumber(prn, nx, ny, u, i, kBlack);
            } else {
                PrnNumber(prn, nx - q, ny, u, i, look.colD3d[1][1]);
                PrnNumber(prn, nx + q, ny, u, i, look.colD3d[1][2]);
            }
        }

        // The mark of station 1.
        if (N >= 1) {
            sp.Width(1);
            prn.SetDrawStyle(ui::DrawStyle::Dot);
            const P2 m = sp.Map(st.pos[1].lft, st.pos[1].top);
            sp.PairCircle(m.x, m.y, std::fabs(r1), Nearest(st.pos[1].prl * k), 1);
            // Without going back to Solid, the sight lines and the track that follow would be
            // dotted as well.
            prn.SetDrawStyle(ui::DrawStyle::Solid);
        }

        // Sight lines: one dash more than the screen shows.
        auto dashes = [&](const std::vector<view3d::ScreenPoint>& pts, double lift) {
            // Each dash starts at point j and runs towards point j - 1, thin over 60% of the way
            // and thick over the first 20%. For points 100 apart that is a thin line of 60, a
            // thick one of 20 on top and a gap of 40. Fewer than three points draw nothing.
            for (size_t j = 1; j + 1 < pts.size(); ++j) {
                const view3d::ScreenPoint &a = pts[j], &b = pts[j - 1];
                // Worked out here without Map, because x and y must stay unrounded until the dash
                // ends are derived from them. The lift raises the line by the height of the
                // station's symbol.
                const double x = page.L + (a.lft - box.minX) * k;
                const double y = page.T + (a.top + 90 - box.minY) * k - lift;
                const double q60x = Nearest(x + 0.6 * (b.lft - a.lft) * k);
                const double q60y = Nearest(y + 0.6 * (b.top - a.top) * k);
                const double q20x = Nearest(x + 0.2 * (b.lft - a.lft) * k);
                const double q20y = Nearest(y + 0.2 * (b.top - a.top) * k);
                const double px = Nearest(x), py = Nearest(y);
                if (!stereo) {
                    sp.Width(1);
                    prn.Line(px, py, q60x, q60y, kBlack);
                    sp.Width(3);
                    prn.Line(px, py, q20x, q20y, kBlack);
                    continue;
                }
                const double q = sp.Par(a.prl);
                sp.Width(1);
                prn.Line(px - q, py, q60x - q, q60y - 15, look.colD3d[1][1]);
                prn.Line(px + q, py, q60x + q, q60y, look.colD3d[1][2]);
                sp.Width(3);
                prn.Line(px - q, py, q20x - q, q20y - 15, look.colD3d[2][1]);
                prn.Line(px + q, py, q20x + q, q20y, look.colD3d[2][2]);
            }
        };
        if (!flight) {
            for (int i = 1; i <= N; ++i)
                for (int e = 1; e <= 2; ++e) {
                    // With two stations each keeps a single sight line: station 1 its second and
                    // station 2 its first.
                    if (N == 2 && ((i == 1 && e == 1) || (i == 2 && e == 2))) continue;
                    dashes(st.vis[size_t(i)][size_t(e)], Nearest(lifts[size_t(i)]));
                }
        } else {
            for (int i = 1; i <= N; ++i) dashes(st.vis[size_t(i)][1], lifts[size_t(i)]);
            // The track and the computed point.
            const auto& trk = flightView->trk;
            if (trk.size() > 1) {
                // The track starts at the launching point as drawn on the page, so trk[0] is not
                // read and a track with one entry draws nothing.
                P2 from{cx, cy};
                double qFrom = Nearest(st.pos[0].prl * k);
                for (size_t n = 1; n < trk.size(); ++n) {
                    const P2 E = sp.Map(trk[n].lft, trk[n].top);
                    const double qn = Nearest(trk[n].prl * k);
                    sp.Width(1);
                    // Five small circles divide each section into six equal parts: from 0 to 60
                    // they stand at 10, 20, 30, 40 and 50. The parallax is interpolated the same
                    // way, so the depth changes evenly along the section.
                    for (int b = 1; b <= 5; ++b) {
                        const double bx = Nearest(from.x + b * (E.x - from.x) / 6);
                        const double by = Nearest(from.y + b * (E.y - from.y) / 6);
                        sp.PairCircle(bx, by, 10, Nearest(qFrom + b * (qn - qFrom) / 6), 2);
                    }
                    sp.Width(3);
                    sp.PairCircle(E.x, E.y, 20, qn, 2, kDarkRed);
                    from = E;
                    qFrom = qn;
                }
                const P2 E = sp.Map(trk.back().lft, trk.back().top);
                const double q = Nearest(trk.back().prl * k);
                sp.Width(3);
                sp.Pair(E.x - 105, E.y, E.x + 105, E.y, q, 2);
                sp.Pair(E.x, E.y - 105, E.x, E.y + 105, q, 2);
                sp.PairCircle(E.x, E.y, 60, q, 2);
            }
        }

        // Header, logo, the site's director and jury, footer.
        const Header hd = ReadHeader(flight ? flightView->notedCnt : IdxCnt);
        prn.SetFont(ui::Font{QStringLiteral("Arial"), 16});
        prn.SetFontBold(false);
        prn.SetFontTransparent(false);
        prn.SetForeColor(kBlack);
        sp.Width(1);
        auto width = [&](double points, const QString& t) {
            prn.SetFontSize(points);
            return prn.TextWidth(t);
        };
        const QString cmp = flight ? PrintCompetitorLine(flightView->notedLine,
                                                         flightView->notedFly)
                                   : QString();
        const double wT = width(16, hd.title), wL = width(12, hd.location);
        const double wC = flight ? width(10, cmp) : 0;
        // The widest line starts at 1200 and the others are centred on it: widths of 4000, 3000
        // and 2000 start at 1200, 1700 and 2200. The flight's result line is measured later and
        // centred on the same axis.
        const double t = std::max({wT, wL, wC});
        Text(prn, 16, 1200 + (t - wT) / 2, 750, hd.title);
        Text(prn, 12, 1200 + (t - wL) / 2, flight ? 1140 : 1290, hd.location);
        if (flight) {
            Text(prn, 10, 1200 + (t - wC) / 2, 1530, cmp);
            const QString res = PrintResultLine(flightView->notedLine, flightView->notedFly);
            Text(prn, 10, 1200 + (t - width(10, res)) / 2, 1800, res);
        }
        PrnLogo(PW - 2400, 450, 0.115);
        if (!flight) {
            // The line is set from right to left: the jury text ends 1200 before the page's edge
            // and the director's text 900 to the left of its start. Without a jury the director's
            // text ends at PW - 1800.
            double juryX = PW - 1800;
            if (!hd.jury.isEmpty()) {
                const QString j = Lng("Jury President: ", "SportLeiter: ") + hd.jury;
                juryX = PW - 900 - 300 - width(10, j);
                Text(prn, 10, juryX, PH - 1350, j);
                juryX -= 900;
            }
            if (!hd.director.isEmpty()) {
                const QString d = Lng("Director of Contest: ", "WettkampfLeiter: ") + hd.director;
                Text(prn, 10, juryX - width(10, d), PH - 1350, d);
            }
        }
        Text(prn, 6, 900, PH - 1200,
             QStringLiteral("KVR - Altitude     three-dimensional views of the launching site and "
                            "of the flights     made for the officials of altitude contests"));
        // An Esc taken by an earlier yield (a site without stations has no passes to see it).
        if (NvgKey != 9) throw Cancelled{};
        // After a printer error EndDoc is not tried at all; a false result from EndDoc counts as a
        // failure too.
        if (prn.Failed() || !prn.EndDoc()) failed = true;
    } catch (const Cancelled&) {
        cancelled = true;
    } catch (...) {
        failed = true;
    }
    // Drops the page before the message below, so nothing half drawn waits in the printer while
    // the user reads it.
    if (cancelled || failed) prn.KillDoc();

    // In a view that is unloaded or closing only the mode and the key are reset; pointer and info
    // line are left alone. The mouse may have moved during the print, so the stereo pointer is
    // drawn at the current cursor position, converted from pixels to twips.
    auto restore = [&] {
        if (IsLoaded() && !closing_) {
            if (ModD3d == 1) {
                const QPoint p = ui::GetCursorPos();
                LftMou = p.x() * ui::kTwipsPerPixel;
                TopMou = p.y() * ui::kTwipsPerPixel;
                DrwPointer(true);
            }
            ApplyPointerPicture();
            SetInfText(1);
        }
        NvgMod = nvg::Idle;
        NvgKey = 0;
        Yield();
    };
    // A print dropped by Esc ends here too, without a message, because only failed is tested.
    if (!failed) {
        restore();
        return;
    }
    // The flight view takes input again before its message, the site view after.
    if (flight) restore();
    ShowMessage(Lng("- No Response from Printer -", "- Der Drucker reagiert nicht -"));
    if (!flight) restore();
}

}  // namespace kvr
