/*
 * Shows the measuring site: the load copies the station arrays into a scene, plays an intro, lets
 * the stations walk from the launch point to their places, then draws the finished site and goes
 * idle. Intro times its two animations and adjusts StpIst after each, so the second already uses
 * the result of the first. Intro also projects the launch point, which Walk needs. SiteScene
 * serves the flight view as well. A close can arrive in any Yield, so the stages test closing_ and
 * leave early.
 */
#include "StcShw.h"

#include "ViewArt.h"
#include "core/Globals.h"
#include "platform/ui/Env.h"
#include "platform/ui/Host.h"
#include "stations/StationArrays.h"

#include <algorithm>
#include <cmath>

namespace kvr {

namespace {
// Colours are &H00BBGGRR, so this is full blue.
constexpr ui::Color kTrailBlue = 0xFF0000;
}

StcShw::StcShw() {
    SetCaption(QStringLiteral("Measure Location"));
    RctLocImg.SetStretch(true);
    RctLocImg.SetPicture(ViewLaunchRocket());
    RctLocImg.Move(0, 0, 2910, 7695);
    RctLocImg.SetVisible(false);
    RctImg.SetStretch(true);
    RctImg.SetPicture(ViewSecondRocket());
    RctImg.Move(0, 0, 1470, 6420);
    RctImg.SetVisible(false);
    KvrImg.SetVisible(false);
}

StcShw& STC_SHW() {
    static StcShw* w = new StcShw;
    return *w;
}

void ShowSiteView() {
    StcShw& v = STC_SHW();
    v.Show();
    // A close asked for during the load was carried out by the load's end.
}

view3d::Scene StcShw::SiteScene() {
    view3d::Scene sc;
    // The clamp keeps the loop below within stations 0 to MaxStc, and a negative count gives a
    // scene with the launch point alone.
    sc.n = std::clamp(LstStcCtr.NbrRec, 0, MaxStc);
    const size_t n1 = size_t(sc.n) + 1;
    sc.pos.resize(n1);
    sc.chk.resize(n1);
    sc.dstLnc.resize(n1);
    sc.dstNbr[1].resize(n1);
    sc.dstNbr[2].resize(n1);
    for (int i = 0; i <= sc.n; ++i) {
        // Entry 0 is the launch point, placed at the origin whatever the arrays hold there, so 3
        // stations make 4 entries.
        sc.pos[i] = i == 0 ? view3d::Point3{} : view3d::Point3{XxxStc[i], YyyStc[i], ZzzStc[i]};
        sc.chk[i] = {XxxChk[i], YyyChk[i], ZzzChk[i]};
        sc.dstLnc[i] = DstLnc[i];
        sc.dstNbr[1][i] = DstNbr[1][i];
        sc.dstNbr[2][i] = DstNbr[2][i];
    }
    sc.dbtStc = DbtStc;
    return sc;
}

void StcShw::StoreCamera() {
    XxxObsCnt = cam.xObs;
    YyyObsCnt = cam.yObs;
    ZzzObsCnt = cam.zObs;
    WdtFocCnt = cam.focalWidth;
    LftSccCnt = cam.lftScc;
    TopSccCnt = cam.topScc;
}

// The row is chosen by IdxCnt as it stands at the call, and the values are those StoreCamera last
// put into the globals.
void StcShw::SaveCamera() {
    WriteCamera(QStringLiteral("SELECT * FROM kvr_cnt WHERE cnt_index = ?"),
                db::Params{db::Value(IdxCnt)},
                {XxxObsCnt, YyyObsCnt, ZzzObsCnt, WdtFocCnt, LftSccCnt, TopSccCnt});
}

void StcShw::OnLoad() {
    Handler h(*this);
    NvgMod = nvg::Loading;
    StcShwLodForm();
}

void StcShw::StcShwLodForm() {
    NvgMod = nvg::Loading;
    closing_ = false;
    NvgKey = StpHrz = StpVtc = StpDpt = 0;
    StpHrn = 0;
    MouBtn = 0;
    scene = SiteScene();
    cam = {XxxObsCnt, YyyObsCnt, ZzzObsCnt, WdtFocCnt, LftSccCnt, TopSccCnt};
    SetAutoRedraw(false);
    LayView();
    SetInfText(0);
    Yield();
    CheckCamera();
    if (!closing_) Intro();
    if (!closing_) Walk();
    if (closing_) return;
    SetAutoRedraw(true);
    DrwLncSite();
    Yield();
    if (closing_) return;
    DrwVisLines();
    NvgMod = nvg::Idle;
    if (ModD3d == 1) {
        KvrPct.SetVisible(false);
        ApplyPointerPicture();
        const QPoint p = ui::GetCursorPos();
        PntMou = {p.x(), p.y()};
        LftMou = p.x() * ui::kTwipsPerPixel;
        TopMou = p.y() * ui::kTwipsPerPixel;
        DrwPointer(true);
    } else {
        ApplyPointerPicture();
    }
    SetInfText(1);
    ColEdt = 1;
}

void StcShw::Intro() {
    using view3d::Nearest;
    const int SW = ui::ScreenWidth(), SH = ui::ScreenHeight();
    // Part one: the two rockets, then the logo zooms in (the first speed measurement).
    int32_t w0 = int32_t(Nearest(RctLocImg.Width())), h0 = int32_t(Nearest(RctLocImg.Height()));
    int32_t L = int32_t(Nearest(0.2 * SW));
    // A third of the free height stays below the rocket: with SH 11520 and h0 7695, 3825 is free,
    // 1262 lies below and T is 2563.
    int32_t T = int32_t(Nearest(SH - 0.33 * (SH - h0) - h0));
    RctLocImg.Move(L, T, w0, h0);
    RctImg.Move(L + 720, T, RctImg.Width(), RctImg.Height());
    RctLocImg.SetVisible(true);
    RctImg.SetVisible(true);
    Yield();
    ui::WaitBusy(0.7);
    if (closing_) return;

    double t0 = ui::Clock();
    {
        const float w = float(Nearest(KvrImg.Width())), h = float(Nearest(KvrImg.Height()));
        const float S = float(std::max(StpIst, 1));
        float l = 300 + 0.5f * w, t = 0.5f * h, iw = 0, ih = 0;
        KvrImg.Move(l, t, 0, 0);
        KvrImg.SetVisible(true);
        while (iw < w && !closing_) {
            // Left and top move by half of what width and height gain, so the logo grows around a
            // fixed centre.
            l -= 0.3f * w / S;
            t -= 0.3f * h / S;
            iw += 0.6f * w / S;
            ih += 0.6f * h / S;
            KvrImg.Move(l, t, iw, ih);
            Yield();
        }
        KvrImg.Move(300, 0, w, h);
    }
    // A zoom cut short by a close measured nothing: the step count stays.
    if (closing_) return;
    double e = ui::Clock() - t0;
    if (e == 0) e = 0.1;
    // The passes grow with StpIst, so this aims at 0.7 s: 200 steps that took 2.8 s become 50. The
    // clamp keeps the divisor S of the slide at 10 or more.
    StpIst = int(std::clamp(Nearest(0.7 * StpIst / e), 10.0, 32767.0));

    // Part two: the rocket slides onto the launch point, shrinking (the second measurement).
    ClcDrwPosition(scene.pos[0], st.pos[0].lft, st.pos[0].top, st.pos[0].prl);
    RctImg.SetVisible(false);
    Yield();
    double t1 = ui::Clock();
    {
        const float S = float(StpIst);
        const float x0 = float(st.pos[0].lft), y0 = float(st.pos[0].top);
        // The step starts at 1 / S of the way and loses 0.5 / S of itself each pass, so it reaches
        // zero after about 2 * S passes, with the whole way covered. For a way of 1000 and S = 100
        // it starts at 10 and shrinks by 0.05, and 200 passes add up to about 1000. The size
        // shrinks by the same rule, so the rocket arrives as it vanishes.
        float dy = (y0 - float(T)) / S, ey = 0.5f * dy / S;
        float dx = (x0 - float(L)) / S, ex = 0.5f * dx / S;
        const float gh = float(h0) / S, gw = float(w0) / S;
        float iw = gw, ih = gh;
        float fL = float(L), fT = float(T), fw = float(w0), fh = float(h0);
        while (!closing_) {
            iw -= 0.5f * gw / S;
            ih -= 0.5f * gh / S;
            // A negative step would make the picture grow again, so the slide ends here if the
            // size limits below have not ended it.
            if (iw < 0 || ih < 0) break;
            dx -= ex;
            fL = float(Nearest(fL + dx));
            dy -= ey;
            fT = float(Nearest(fT + dy));
            fw = float(Nearest(fw - iw));
            fh = float(Nearest(fh - ih));
            if (fw < 30 || fh < 150) break;
            RctLocImg.Move(fL, fT, fw, fh);
            Yield();
        }
    }
    if (closing_) return;
    e = ui::Clock() - t1;
    if (e == 0) e = 0.1;
    // The same correction for the slide, now toward 1.5 s: 100 steps that took 3 s become 50.
    StpIst = int(std::clamp(Nearest(1.5 * StpIst / e), 10.0, 32767.0));
    RctLocImg.SetVisible(false);
}

void StcShw::Walk() {
    using view3d::Nearest;
    const view3d::Look look = LookNow();
    DrwLncPosition(true);
    Yield();
    if (closing_) return;
    DrwHorizont();
    HrzPct.SetVisible(true);
    const int N = scene.n;
    int M = 0;
    for (int i = 1; i <= N; ++i) {
        ClcDrwPosition(scene.pos[i], st.pos[i].lft, st.pos[i].top, st.pos[i].prl);
        // M is the longest walk, so the loop below runs until the last station is there.
        M = std::max(M, st.stpLnc[i]);
    }
    // Walk points between the projected launch point and each projected station.
    std::vector<std::vector<view3d::ScreenPoint>> wlk(size_t(N) + 1);
    const view3d::ScreenPoint p0 = st.pos[0];
    for (int i = 1; i <= N; ++i) {
        // Entry 0 is the launch point. A station with no steps has only this entry, and the last
        // loop takes it straight to its place.
        wlk[i].assign(size_t(st.stpLnc[i]) + 1, p0);
        for (int k = 1; k <= st.stpLnc[i]; ++k) {
            // One walk step covers 10 units of the station's distance: at distance 95, step 3 lies
            // at 30 / 95 = 0.316 of the projected way. The parallax is interpolated alike, so the
            // depth changes with the walk.
            const double f = 10.0 * k / scene.dstLnc[i];
            const view3d::ScreenPoint& s = st.pos[i];
            wlk[i][k] = {int32_t(Nearest(p0.lft + (s.lft - p0.lft) * f)),
                         int32_t(Nearest(p0.top + (s.top - p0.top) * f)),
                         int(Nearest(p0.prl + (s.prl - p0.prl) * f))};
        }
    }
    if (ModD3d == 1) KvrPct.SetVisible(false);
    auto trail = [&](const view3d::ScreenPoint& p) {
        if (ModD3d == 0) {
            PSet(p.lft, p.top, kTrailBlue);
        } else {
            // In stereo the dot is set twice, shifted by the parallax to either side, in the left
            // and right drawing colours.
            PSet(p.lft - p.prl, p.top, look.colD3d[1][1]);
            PSet(p.lft + p.prl, p.top, look.colD3d[1][2]);
        }
    };
    for (int j = 1; j <= M && !closing_; ++j) {
        const double t = ui::Clock();
        for (int i = 1; i <= N; ++i) {
            // A station whose walk is over stays where it was last drawn.
            if (st.stpLnc[i] < j) continue;
            const view3d::ScreenPoint &a = wlk[i][j - 1], &b = wlk[i][j];
            DrwStation(a.lft, a.top, a.prl, false);
            DrwStation(b.lft, b.top, b.prl, true);
            // The dot comes after the erasing at the same point, which could otherwise wipe it
            // out.
            trail(a);
        }
        // In the first six passes stations are still erased near the launch point, so its picture
        // is drawn again.
        if (j < 7) DrwLncPosition(true);
        Yield();
        Pace(t);
    }
    if (closing_) return;
    for (int i = 1; i <= N; ++i) {
        // The last walk point can fall short of the station, so each one is erased there and drawn
        // at its exact projected place.
        const view3d::ScreenPoint& a = wlk[i][size_t(st.stpLnc[i])];
        DrwStation(a.lft, a.top, a.prl, false);
        trail(a);
        DrwStation(st.pos[i].lft, st.pos[i].top, st.pos[i].prl, true);
    }
}

}  // namespace kvr
