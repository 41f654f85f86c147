/*
 * Lets the user turn and stretch an arrow that stands for one of the two glass colours. The
 * colour's parts give the arrow's length and two angles, and a fixed camera puts its points on the
 * screen. DrwColSystem has to run first, because it stores the origin and axis ends in
 * colourMarks, which DrwColVektor and NvgColor draw from. ColD3d[2] holds the picked colours and
 * ColD3d[1] the darker drawing colours; index 1 is drawn shifted by minus the parallax, index 2 by
 * plus.
 */
#include "ColourEditor.h"

#include "ViewBase.h"
#include "core/Globals.h"
#include "platform/ui/Env.h"

#include <algorithm>
#include <cmath>

namespace kvr {

using view3d::Nearest;

namespace {

constexpr ui::Color kBlack = 0;

// The cube's camera: above and in front of the cube, looking down by -0.57131 rad (not toward
// the origin, which lies above the screen centre then).
view3d::Projection ColourCamera() {
    view3d::Projection p;
    // The first three numbers are the camera's place. ClcColPosition repeats them in its
    // differences and in D, so they have to be changed together.
    p.camera = {330, 300, 600, 7000, 2700, 4500};
    p.direction.azmObs = std::atan(600.0 / 330.0) - view3d::kPi;
    p.direction.elvObs = std::atan(-300.0 / std::sqrt(330.0 * 330.0 + 330.0 * 330.0));
    p.direction.dstObs = 0;  // the parallax follows below, with the unrounded distance
    return p;
}

struct Angles {
    double alpha = 0, beta = 0;
    int len = 0;
};
// Treats the parts as a vector: alpha turns from red toward green, beta rises from that plane
// toward blue. Blue 0, green 100, red 100 gives len 141, alpha 0.785 and beta 0. Where the divisor
// would be zero the angle is a right angle instead.
Angles AnglesOf(const ColourParts& c) {
    Angles a;
    a.len = int(Nearest(std::sqrt(double(c.b * c.b + c.g * c.g + c.r * c.r))));
    const int h = int(Nearest(std::sqrt(double(c.g * c.g + c.r * c.r))));
    a.alpha = c.r < 1 ? view3d::kPiHalf : std::atan(double(c.g) / c.r);
    a.beta = h < 1 ? view3d::kPiHalf : std::atan(double(c.b) / h);
    return a;
}

}  // namespace

void ClcColPosition(int32_t XX, int32_t YY, int32_t ZZ, int32_t& LFTx, int32_t& TOPx, int& D3Dx,
                    int krkFoc) {
    static const view3d::Projection pr = ColourCamera();
    int unused = 0;
    view3d::ClcDrwPosition(pr, {double(XX), double(YY), double(ZZ)}, LFTx, TOPx, unused);
    const double dx = XX - 330.0, dy = YY - 300.0, dz = ZZ - 600.0;
    const double d = Nearest(std::sqrt(dx * dx + dy * dy + dz * dz));
    const double D = std::sqrt(330.0 * 330 + 600.0 * 600 + 300.0 * 300);  // 747.596
    // The parallax is measured against the origin's distance: the origin gives krkFoc itself,
    // while the red axis end at 300 is 537 away and gives krkFoc - 69.
    D3Dx = int(Nearest(245 * (d - D) / D + krkFoc));
}

ColourParts SplitColour(ui::Color c) {
    // The mask makes a negative stored value unsigned. &H00FF8040 splits into 255, 128 and 64; b
    // takes everything from bit 16 up, so it stays within 255 only when the top byte is zero.
    const int64_t C = int64_t(c) & 0xFFFFFFFF;
    ColourParts p;
    p.b = int(C / 65536);
    p.g = int((C - 65536 * int64_t(p.b)) / 256);
    p.r = int(C - 65536 * int64_t(p.b) - 256 * int64_t(p.g));
    return p;
}

ui::Color DrawingColour(const ColourParts& p) {
    return ui::Color(int(0.7 * p.b) * 65536 + int(0.7 * p.g) * 256 + int(0.7 * p.r));
}

// The head's base lies 30 short of the tip along the shaft, and the barbs stand 15 to either side
// of it in the red-green plane. Pure red 255 has its tip at red 255, its base at red 225 and its
// barbs at green 15 and -15.
ColourArrow ArrowOf(ui::Color c) {
    const ColourParts p = SplitColour(c);
    const Angles an = AnglesOf(p);
    const int len = an.len;
    const int h = int(Nearest(std::sqrt(double(p.g * p.g + p.r * p.r))));
    ColourArrow a;
    double m = len - 30;
    const int hb = len < 1 ? 0 : int(Nearest(p.b * m / len));
    // At beta 0 the tangent is zero, so m keeps len - 30, which then already is the reach in the
    // red-green plane.
    if (an.beta > 0) m = Nearest(hb / std::tan(an.beta));
    const int hg = h < 1 ? 0 : int(Nearest(m * p.g / h));
    const int hr = h < 1 ? 0 : int(Nearest(m * p.r / h));
    const double sa = std::sin(view3d::kPiHalf - an.alpha), ca = std::cos(view3d::kPiHalf - an.alpha);
    a.tip[0] = p.g;
    a.tip[1] = p.b;
    a.tip[2] = p.r;
    a.base[0] = hg;
    a.base[1] = hb;
    a.base[2] = hr;
    a.barb1[0] = int(Nearest(hg + 15 * sa));
    a.barb1[1] = hb;
    a.barb1[2] = int(Nearest(hr - 15 * ca));
    a.barb2[0] = int(Nearest(hg - 15 * sa));
    a.barb2[1] = hb;
    a.barb2[2] = int(Nearest(hr + 15 * ca));
    return a;
}

void View3d::DrwColSystem(bool set) {
    ColourMarks& m = colourMarks;
    auto axes = [&](ui::Color left, ui::Color right) {
        for (int i = 1; i <= 3; ++i) {
            Line(m.LftCol[0] - m.PrlCol[0], m.TopCol[0], m.LftCol[i] - m.PrlCol[i], m.TopCol[i],
                 left);
            Line(m.LftCol[0] + m.PrlCol[0], m.TopCol[0], m.LftCol[i] + m.PrlCol[i], m.TopCol[i],
                 right);
        }
    };
    if (!set) {
        // Erasing repeats the stored axis lines in black and leaves the arrow alone, which needs
        // its own DrwColVektor(false).
        axes(kBlack, kBlack);
        return;
    }
    HrzPct.SetVisible(false);
    const int32_t ends[4][3] = {{0, 0, 0}, {0, 0, 300}, {300, 0, 0}, {0, 300, 0}};
    for (int i = 0; i < 4; ++i)
        ClcColPosition(ends[i][0], ends[i][1], ends[i][2], m.LftCol[i], m.TopCol[i], m.PrlCol[i],
                       KrkFoc);
    m.PrlCol[3] = m.PrlCol[0];  // the blue axis at the origin's depth
    axes(ColD3d[1][1], ColD3d[1][2]);
    DrwColVektor(true);
    SetInfText(120);
}

void View3d::DrwColVektor(bool set) {
    ColourMarks& m = colourMarks;
    const int e = std::clamp(ColEdt, 1, 2);
    // Erasing skips this block and reuses the stored points. When drawing, both images show the
    // arrow of the edited colour e, but each in its own glass colour.
    if (set) {
        const ColourArrow a = ArrowOf(ui::Color(ColD3d[2][e]));
        ClcColPosition(a.tip[0], a.tip[1], a.tip[2], m.LftVec, m.TopVec, m.PrlVec, KrkFoc);
        ClcColPosition(a.barb1[0], a.barb1[1], a.barb1[2], m.LftArw[1], m.TopArw[1], m.PrlArw[1],
                       KrkFoc);
        ClcColPosition(a.barb2[0], a.barb2[1], a.barb2[2], m.LftArw[2], m.TopArw[2], m.PrlArw[2],
                       KrkFoc);
    }
    const ui::Color left = set ? ui::Color(ColD3d[2][1]) : kBlack;
    const ui::Color right = set ? ui::Color(ColD3d[2][2]) : kBlack;
    for (int s = -1; s <= 1; s += 2) {
        const ui::Color c = s < 0 ? left : right;
        Line(m.LftCol[0] + s * m.PrlCol[0], m.TopCol[0], m.LftVec + s * m.PrlVec, m.TopVec, c);
        for (int b = 1; b <= 2; ++b)
            Line(m.LftVec + s * m.PrlVec, m.TopVec, m.LftArw[b] + s * m.PrlArw[b], m.TopArw[b], c);
    }
    if (set) DrwPointer(true);
}

void View3d::NvgColor() {
    const int e = std::clamp(ColEdt, 1, 2);
    ColourParts c = SplitColour(ui::Color(ColD3d[2][e]));
    Angles an = AnglesOf(c);
    int len = an.len;
    const int lenMax = int(Nearest(std::sqrt(3.0 * 255 * 255)));  // 442
    // The angles are carried from pass to pass and not taken anew from the rounded parts, so
    // rounding does not build up in the direction; only len is measured again.
    double alpha = an.alpha, beta = an.beta;
    ColourMarks& m = colourMarks;
    while (NvgKey != 0 && !closing_) {
        const double t0 = ui::Clock();
        DrwColVektor(false);
        beta += 0.01 * StpVtc;
        if (beta < 0) {
            // Stopping at 0 or a right angle keeps the parts from going negative, and clearing the
            // step lets the loop reach its break.
            beta = 0;
            StpVtc = 0;
        } else if (beta > view3d::kPiHalf) {
            beta = view3d::kPiHalf;
            StpVtc = 0;
        }
        // From pure red 255 with StpVtc 1, beta becomes 0.01, so blue is 3 and nh stays 255.
        int nb = int(Nearest(std::sin(beta) * len));
        const int nh = int(Nearest(std::cos(beta) * len));
        alpha += 0.01 * StpHrz;
        if (alpha < 0) {
            alpha = 0;
            StpHrz = 0;
        } else if (alpha > view3d::kPiHalf) {
            alpha = view3d::kPiHalf;
            StpHrz = 0;
        }
        int ng = int(Nearest(std::sin(alpha) * nh));
        int nr = int(Nearest(std::cos(alpha) * nh));
        nb = std::clamp(nb + StpDpt, 0, 255);
        ng = std::clamp(ng + StpDpt, 0, 255);
        nr = std::clamp(nr + StpDpt, 0, 255);
        len = int(Nearest(std::sqrt(double(nb * nb + ng * ng + nr * nr))));
        // Growing ends at white (442) and shrinking at black (0), where the clamped parts can go
        // no further.
        if (len == lenMax || len == 0) StpDpt = 0;
        c = {nb, ng, nr};
        ColD3d[1][e] = int32_t(DrawingColour(c));
        ColD3d[2][e] = nb * 65536 + ng * 256 + nr;
        for (int i = 1; i <= 3; ++i) {
            Line(m.LftCol[0] - m.PrlCol[0], m.TopCol[0], m.LftCol[i] - m.PrlCol[i], m.TopCol[i],
                 ui::Color(ColD3d[1][1]));
            Line(m.LftCol[0] + m.PrlCol[0], m.TopCol[0], m.LftCol[i] + m.PrlCol[i], m.TopCol[i],
                 ui::Color(ColD3d[1][2]));
        }
        // Has to follow the store into ColD3d[2][e], from which the new arrow is computed.
        DrwColVektor(true);
        if (StpHrz == 0 && StpVtc == 0 && StpDpt == 0) break;
        Yield();
        Pace(t0);
    }
    NvgKey = StpHrz = StpVtc = StpDpt = 0;
}

}  // namespace kvr
