/*
 * Prepares and starts the show of the leader's best flight. MntGetTopFlight copies contest, leader
 * and stations into a scene, has ReadFlight add the stored flight and its readings, and then
 * computes the flight track and each station's line of sight. MntShwTopFlight hands the finished
 * scene to the drawing. If the data gives no show, the window stays untouched and the caller
 * carries on with the list.
 */
#include "MntShow.h"

#include "monitor/MntCtr.h"

#include "core/Colours.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "platform/files/Numbers.h"

#include <cmath>

namespace kvr::mnt {

namespace {

double NumberOf(const db::Value& v) { return v.isNull() ? 0 : v.toDouble(); }

// Reads the flight's row, readings and pair heights; false when the row gives no show.
bool ReadFlight(TopFlightScene& s) {
    const db::Params key{s.idxCnt, s.start, s.flight};
    {
        auto rs = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT xxx, zzz, hgh FROM kvr_fly WHERE cnt_index = ? AND "
                           "cmp_index = ? AND fly_index = ?"),
            db::OpenMode::ReadOnly, key);
        if (rs->Eof()) return false;
        const db::Value h = rs->Field(2);
        // Checked before the globals below are written, so a flight without a height leaves the
        // coordinates of the previous show alone.
        if (h.isNull() || h.toDouble() <= 0) return false;
        // A missing coordinate keeps the one of the previous show.
        if (!rs->Field(0).isNull()) XxxFly = rs->Field(0).toDouble();
        if (!rs->Field(1).isNull()) ZzzFly = rs->Field(1).toDouble();
        HghFly = h.toDouble();
    }
    {
        auto rs = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT stc_index, hrz_angle, vtc_angle FROM kvr_msr WHERE "
                           "cnt_index = ? AND cmp_index = ? AND fly_index = ?"),
            db::OpenMode::ReadOnly, key);
        for (; !rs->Eof(); rs->MoveNext()) {
            const double i = NumberOf(rs->Field(0));
            if (i < 1 || i > s.NbrStc) continue;
            if (!rs->Field(1).isNull()) s.HrzAng[size_t(i)] = rs->Field(1).toDouble();
            if (!rs->Field(2).isNull()) s.VtcAng[size_t(i)] = rs->Field(2).toDouble();
        }
    }
    {
        auto rs = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT st1_index, st2_index, hgh FROM kvr_clc WHERE "
                           "cnt_index = ? AND cmp_index = ? AND fly_index = ?"),
            db::OpenMode::ReadOnly, key);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (rs->Field(2).isNull()) continue;
            const double h = rs->Field(2).toDouble();
            for (int c = 0; c < 2; ++c) {
                const double k = NumberOf(rs->Field(c));
                if (k < 1 || k > s.NbrStc) continue;
                // Each pair height counts for both of its stations, and each keeps its greatest.
                // Pairs 1-2 at 40 and 1-3 at 42 give stations 1 and 3 the height 42 and station 2
                // the height 40.
                if (h > s.HghVis[size_t(k)]) s.HghVis[size_t(k)] = h;
            }
        }
    }
    return true;
}

}  // namespace

QString TopFlightTitle() { return Lng("+ TopFlight of Contest +", "+ BestWert des Wettbewerbs +"); }

void MntClcTrack(TopFlightScene& s) {
    // The track starts at the origin and runs towards the flight's position: x and z grow evenly
    // with a, the height follows the sine and so flattens near the end.
    s.NbrTrk = 0;
    s.XxxTrk[0] = s.HghTrk[0] = s.ZzzTrk[0] = 0;
    double a = 0, lastA = 0, lastS = 0;
    for (;;) {
        a += 0.02;
        if (a >= PiHalf || s.NbrTrk >= MaxTrk) break;
        const double sa = std::sin(a);
        // Keeps a point only when it has moved at least 0.1 from the last one kept. At a = 0.06
        // the move is about 0.085, at 0.08 about 0.113, so the first kept point is a = 0.08; a
        // height of 1000 gives 80 there.
        if (std::hypot(a - lastA, sa - lastS) < 0.1) continue;
        lastA = a;
        lastS = sa;
        const auto k = size_t(++s.NbrTrk);
        s.XxxTrk[k] = RoundHalfEven(s.XxxFly * a / PiHalf);
        s.ZzzTrk[k] = RoundHalfEven(s.ZzzFly * a / PiHalf);
        s.HghTrk[k] = RoundHalfEven(s.HghFly * sa);
    }
}

void MntClcVisLines(TopFlightScene& s) {
    const StationArrays& t = s.stc;
    // A divisor of 0 keeps what the value held before, for the distance the value of the
    // previous station with a sight line.
    double v = 0, d = 0, turn = 0;
    s.StpVisMax = 0;
    for (int i = 1; i <= s.NbrStc; ++i) {
        const auto k = size_t(i);
        s.XxxVis[k] = s.ZzzVis[k] = 0;
        s.StpVis[k] = 0;
        // A height of 0 means that no pair used this station, so it gets no sight line and no
        // steps.
        if (s.HghVis[k] == 0) continue;
        if (t.VtcRct[k] != 0) v = PiHalf * s.VtcAng[k] / t.VtcRct[k];
        const double tv = std::tan(v);
        // Height over tangent gives the horizontal distance: 40 up at 45 degrees is 40 away. The
        // test avoids a division by 0.
        if (v != 0 && tv != 0) d = std::abs(s.HghVis[k] / tv);
        if (t.HrzRct[k] != 0) turn = PiHalf * s.HrzAng[k] / t.HrzRct[k];
        // Adding Pi points from the station back to the origin, and the measured turn is added to
        // that. A station at x 0, z 200 with turn 0 and distance 200 sees a point at 0, 0.
        const double a = Pi + t.AzmStc[k] + turn;
        s.XxxVis[k] = t.XxxStc[k] + d * std::sin(a);
        s.ZzzVis[k] = t.ZzzStc[k] + d * std::cos(a);
        const double dx = s.XxxVis[k] - t.XxxStc[k], dy = s.HghVis[k] - t.YyyStc[k],
                     dz = s.ZzzVis[k] - t.ZzzStc[k];
        const double D = std::sqrt(dx * dx + dy * dy + dz * dz);
        // One step for every 20 units plus 2, but at least 9: a line of 400 gets 22 steps, one of
        // 100 gets 9 instead of 7.
        s.StpVis[k] = std::max(9, int(std::floor(D / 20)) + 2);
        s.StpVisMax = std::max(s.StpVisMax, s.StpVis[k]);
    }
}

std::optional<TopFlightScene> MntGetTopFlight() {
    // A "0" stands for no leader, or for a leader without a valid flight.
    if (IdxCmpWin == QLatin1String("0") || IdxFlyWin == QLatin1String("0") || !ObjDbs)
        return std::nullopt;
    TopFlightScene s;
    s.screenWidth = ui::ScreenWidth();
    s.screenHeight = ui::ScreenHeight();
    s.idxCnt = IdxCnt;
    s.start = int(Val(IdxCmpWin));
    s.flight = int(Val(IdxFlyWin));
    s.NbrStc = std::min(NbrStc, MaxStc);
    s.stc = Stc;
    try {
        if (!ReadFlight(s)) return std::nullopt;
    } catch (...) {
        return std::nullopt;  // the show ends silently; the next load finds out
    }
    // ReadFlight leaves the coordinates in the globals, where an older value survives a null in
    // the row, so they can be copied only after it.
    s.XxxFly = XxxFly;
    s.ZzzFly = ZzzFly;
    s.HghFly = HghFly;
    s.title = TopFlightTitle();
    s.NamWin = NamWin;
    s.altitude = QString::number(int64_t(RoundHalfEven(HghFly))) + QStringLiteral(" m");
    s.LftSccMnt = int32_t(RoundHalfEven(0.6 * s.screenWidth));
    s.TopSccMnt = int32_t(RoundHalfEven(0.8 * s.screenHeight));
    s.WdtFocMnt = int32_t(s.screenHeight);
    for (int i = 0; i <= s.NbrStc; ++i) {
        // One step per ten units, fractions cut: a distance of 245 gives 24 steps. StpRng does the
        // same for the way to the next station.
        s.StpLnc[size_t(i)] = int(Fix(s.stc.DstLnc[size_t(i)] / 10));
        s.StpRng[size_t(i)] = int(Fix(s.stc.DstNbr[2][size_t(i)] / 10));
    }
    MntClcTrack(s);
    MntClcVisLines(s);
    return s;
}

bool MntShwTopFlight(MntCtr& w) {
    std::optional<TopFlightScene> scene = MntGetTopFlight();
    if (!scene) return false;
    // The show's time runs from its start.
    w.MntTmr.SetInterval(7000);
    w.NbrRot = 0;
    ui::DoEvents();
    MntDrwTopFlight(w, *scene);
    return true;
}

}  // namespace kvr::mnt
