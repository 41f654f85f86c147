/*
 * Shows one computed flight: the load notes its key, copies the site and the flight camera,
 * projects, draws the site, plays the flight along a synthetic track and ends with the stations'
 * sight lines. The noted key serves both the reads in ReadSightLines and the later camera write,
 * so a selection made elsewhere meanwhile changes neither. Stations count from 1 and entry 0 of
 * the scene is the launch point, hence the n + 1 entries of vis and stpVis. A Yield can let a
 * close in, so the load tests closing_ between its stages.
 */
#include "ClcShw.h"

#include "StcShw.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "flights/FlightReadings.h"
#include "platform/ui/Env.h"
#include "platform/ui/Host.h"
#include "stations/StationArrays.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvr {

ClcShw::ClcShw() {
    SetCaption(QStringLiteral("Flight"));
    KvrImg.SetVisible(false);
}

ClcShw& CLC_SHW() {
    static ClcShw* w = new ClcShw;
    return *w;
}

void ShowFlightView() {
    ClcShw& v = CLC_SHW();
    v.Show();
    // A close asked for during the load was carried out by the load's end.
}

void ClcShw::OnLoad() {
    Handler h(*this);
    NvgMod = nvg::Loading;
    ClcShwLodForm();
}

void ClcShw::StoreCamera() {
    XxxObsFly = cam.xObs;
    YyyObsFly = cam.yObs;
    ZzzObsFly = cam.zObs;
    WdtFocFly = cam.focalWidth;
    LftSccFly = cam.lftScc;
    TopSccFly = cam.topScc;
}

// The values come from the globals and not from cam, so StoreCamera has to run first for the row
// to get the present camera.
void ClcShw::SaveCamera() {
    // Into the row of the flight the view shows.
    WriteCamera(QStringLiteral("SELECT * FROM kvr_fly WHERE cnt_index = ? AND cmp_index = ? AND "
                               "fly_index = ?"),
                db::Params{db::Value(notedCnt), db::Value(notedStart), db::Value(notedFly)},
                {XxxObsFly, YyyObsFly, ZzzObsFly, WdtFocFly, LftSccFly, TopSccFly});
}

void ClcShw::ClcShwLodForm() {
    NvgMod = nvg::Loading;
    closing_ = false;
    NvgKey = StpHrz = StpVtc = StpDpt = 0;
    StpHrn = 0;
    MouBtn = 0;
    // The flight the view shows, whatever the other windows select meanwhile.
    notedCnt = IdxCnt;
    notedFly = IdxFly;
    notedLine = std::as_const(LstCmpCtr.TxtRec)[LstCmpCtr.IdxSel];
    // The start number is the text before the first character with code 1: a line beginning with
    // 12 and that character gives 12. Text that is no number gives 0.
    notedStart = notedLine.section(QChar(1), 0, 0).trimmed().toInt();
    scene = StcShw::SiteScene();
    cam = {XxxObsFly, YyyObsFly, ZzzObsFly, WdtFocFly, LftSccFly, TopSccFly};
    track = {};
    trk.clear();
    vis.assign(size_t(scene.n) + 1, {});
    stpVis.assign(size_t(scene.n) + 1, 0);
    SetAutoRedraw(false);
    LayView();
    SetInfText(0);
    Yield();
    CheckCamera();
    if (!closing_) LogoZoom();
    if (closing_) return;
    DrwHorizont();
    HrzPct.SetVisible(true);
    ProjectAll();
    SetAutoRedraw(true);
    DrwLncSite();
    Yield();
    if (closing_) return;
    // Until this line track.pts is empty, which makes ClcShwSetRctTrack and StepTrack return at
    // once if they are called earlier in the load.
    track = view3d::SyntheticTrack(XxxFly, ZzzFly, HghFly);
    trk.assign(track.pts.size(), st.pos[0]);
    if (ModD3d == 1) KvrPct.SetVisible(false);
    ClcShwShwRctFlight();
    if (closing_) return;
    const QString failure = ReadSightLines();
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
    // The flight stays shown without its sight lines.
    if (!failure.isEmpty()) DbsErrHandler(1, failure);
}

// Grows the logo from nothing to full size and times it to retune StpIst. Each pass adds 0.6 / S
// of the width, so S = 60 takes about 100 passes; the left edge moves by half of that gain, which
// keeps the centre at 300 + w / 2.
void ClcShw::LogoZoom() {
    using view3d::Nearest;
    const double t0 = ui::Clock();
    const float w = float(Nearest(KvrImg.Width())), h = float(Nearest(KvrImg.Height()));
    const float S = float(std::max(StpIst, 1));
    float l = 300 + 0.5f * w, t = 0.5f * h, iw = 0, ih = 0;
    KvrImg.Move(l, t, 0, 0);
    KvrImg.SetVisible(true);
    while (iw < w && !closing_) {
        l -= 0.3f * w / S;
        t -= 0.3f * h / S;
        iw += 0.6f * w / S;
        ih += 0.6f * h / S;
        KvrImg.Move(l, t, iw, ih);
        Yield();
    }
    // Stands before the close test so that a zoom cut short also leaves the picture at full size;
    // the next zoom reads w and h from the picture itself.
    KvrImg.Move(300, 0, w, h);
    if (closing_) return;  // a zoom cut short by a close measures nothing
    double e = ui::Clock() - t0;
    if (e == 0) e = 0.1;
    // Scales the step count toward a zoom of 0.7 s: 100 steps that took 1.4 s become 50. The 0.1
    // above avoids a division by zero when the clock has not moved.
    StpIst = int(std::clamp(Nearest(0.7 * StpIst / e), 10.0, 32767.0));
}

QString ClcShw::ReadSightLines() {
    const int N = scene.n;
    HrzAng.fill(0);
    VtcAng.fill(0);
    std::vector<double> hgh(size_t(N) + 1, 0);
    QString failure;
    const db::Params key{db::Value(notedCnt), db::Value(notedStart), db::Value(notedFly)};
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        db::RecordsetPtr rs = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT stc_index, hrz_angle, vtc_angle FROM kvr_msr WHERE cnt_index = "
                           "? AND cmp_index = ? AND fly_index = ?"),
            db::OpenMode::ReadOnly, key);
        for (; !rs->Eof(); rs->MoveNext()) {
            const db::Value s = rs->Field(0);
            // A null station number becomes -1, which the range test below drops. A null angle
            // leaves the 0 set by fill.
            const int k = s.isNull() ? -1 : int(s.toInt());
            if (k < 1 || k > N) continue;  // a station the site does not have
            const db::Value h = rs->Field(1), v = rs->Field(2);
            if (!h.isNull()) HrzAng[size_t(k)] = float(h.toDouble());
            if (!v.isNull()) VtcAng[size_t(k)] = float(v.toDouble());
        }
        rs->Close();
        rs = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT st1_index, st2_index, hgh FROM kvr_clc WHERE cnt_index = ? AND "
                           "cmp_index = ? AND fly_index = ?"),
            db::OpenMode::ReadOnly, key);
        for (; !rs->Eof(); rs->MoveNext()) {
            const db::Value h = rs->Field(2);
            if (h.isNull()) continue;
            const double height = h.toDouble();
            int k[2] = {-1, -1};
            for (int c = 0; c < 2; ++c)
                if (!rs->Field(c).isNull()) k[c] = int(rs->Field(c).toInt());
            // A pair with a station the site does not have is left out.
            if (k[0] < 1 || k[0] > N || k[1] < 1 || k[1] > N) continue;
            // Each station keeps the greatest height of its pairs: 1-2 at 100 and 1-3 at 120 give
            // 120, 100 and 120 for stations 1 to 3. As hgh starts at 0, a negative height is never
            // taken.
            for (int c : k)
                if (height > hgh[size_t(c)]) hgh[size_t(c)] = height;
        }
        rs->Close();
    } catch (const std::exception& e) {
        failure = DbsErrorText(e);
        // The caller takes an empty text for success, so what() steps in when DbsErrorText returns
        // nothing.
        if (failure.isEmpty()) failure = QString::fromUtf8(e.what());
        // Heights read before the failure are dropped while angles already read stay; the loop
        // below still runs and sets vis and stpVis for each station.
        std::fill(hgh.begin(), hgh.end(), 0.0);
    }
    for (int i = 1; i <= N; ++i) {
        view3d::SightInput in;
        in.stc = scene.pos[size_t(i)];
        in.azm = AzmStc[size_t(i)];
        in.hrzAng = HrzAng[size_t(i)];
        in.hrzRct = HrzRct[size_t(i)];
        in.vtcAng = VtcAng[size_t(i)];
        in.vtcRct = VtcRct[size_t(i)];
        in.hgh = hgh[size_t(i)];
        view3d::Point3 end;
        int n = 0;
        if (view3d::SightLineEnd(in, end, n)) {
            vis[size_t(i)] = end;
            stpVis[size_t(i)] = n;
        } else {
            vis[size_t(i)] = {};
            stpVis[size_t(i)] = 0;
        }
    }
    return failure;
}

void ClcShw::ClcShwShwRctFlight() {
    const view3d::Look look = LookNow();
    view3d::DrwLncPosition(*this, look, st.pos[0], false);
    ClcShwSetLncPoint(1);
    Yield();
    if (closing_) return;
    // The engine gets clock, waiting and yielding as callbacks; stop reports closing_, so a close
    // that arrives in a yield can end the flight early.
    view3d::FlightPacing pacing;
    pacing.clock = [] { return ui::Clock(); };
    pacing.wait = [](double s) { ui::WaitYielding(s); };
    pacing.yield = [this] { Yield(); };
    pacing.stop = [this] { return closing_; };
    view3d::ShwRctFlight(*this, look, Pr(), track.pts, trk, st.pos[0], pacing);
    if (!closing_) Yield();
}

void ClcShw::ClcShwSetLncPoint(int SETx) {
    view3d::DrwLncPoint(*this, LookNow(), st.pos[0], SETx != 0);
}

void ClcShw::ClcShwSetGeoPoint(int SETx) {
    // Before the load fills trk there is no last point, and back() on an empty vector is
    // undefined.
    if (trk.empty()) return;
    view3d::DrwGeoPoint(*this, LookNow(), trk.back(), SETx != 0);
    Yield();
}

void ClcShw::ClcShwSetRctTrack(int SETx) {
    if (track.pts.empty()) return;  // before the load computed it
    ClcShwSetLncPoint(SETx);
    view3d::DrwTrackDots(*this, LookNow(), Pr(), track.pts, trk, st.pos[0], SETx != 0);
    ClcShwSetGeoPoint(SETx);
}

void ClcShw::StepTrack(Step loop) {
    if (track.pts.empty()) return;
    // Screen passes 1 and true, Observer 0 and true, and the remaining loops 0 and false.
    view3d::StepTrackDots(*this, LookNow(), Pr(), track.pts, trk, loop == Step::Screen ? 1 : 0,
                          loop == Step::Observer || loop == Step::Screen);
}

void ClcShw::DrwLncSite() {
    const view3d::Look look = LookNow();
    view3d::DrwLncSite(*this, look, Pr(), scene, st, false, view3d::flat::GroundFlight);
    view3d::DrwRing(*this, look, Pr(), scene, st);
}

void ClcShw::DrwVisLines() {
    view3d::DrwFlightVisLines(*this, LookNow(), Pr(), scene, st, vis, stpVis);
}

}  // namespace kvr
