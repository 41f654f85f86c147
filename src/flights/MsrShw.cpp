/*
 * Draws a top-down plan of one stored flight in a modal window. ShowMsrShw first lets
 * MsrShwLodFlight read the angles and pair heights from the database; the load that follows runs
 * MsrShwLodForm, which turns them into bearing ends, derives one scale from the extent, sizes the
 * window and draws. The loader must run first, because the drawing takes its readings from the
 * shared HrzAng and VtcAng and from hgh_. Station positions and the computed point come from
 * shared globals that are only read here. The window's place outlives each closing in g.
 */
#include "MsrShw.h"

#include "AltitudeCalc.h"
#include "FlightReadings.h"
#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KvrDmy.h"
#include "platform/base/ProgramState.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Keys.h"
#include "stations/StcLok.h"

#include <algorithm>
#include <cmath>

namespace kvr {

namespace {

struct PlaceState {
    int LftMsrShw = 0;
    int TopMsrShw = 0;
};
PlaceState g;
// The reset assigns into g in place, so the references LftMsrShw and TopMsrShw stay bound to live
// fields.
const StateReset kReset{[] { g = PlaceState{}; }};

using colour::Black;
using colour::Grey;
using colour::LightGrey;
using colour::Red;
using colour::White;
using colour::Yellow;
constexpr ui::Color Green = 0x00FF00;

// These numbers also steer the layout: the plan area begins below HdrTop + HdrHeight = 1095.
constexpr double HdrLeft = 240, HdrTop = 210, HdrWidth = 1350, HdrHeight = 885;

// Clamping keeps 1..n a valid index range for the station arrays, whatever the shared count holds.
int StationCount() { return std::clamp(LstStcCtr.NbrRec, 0, MaxStc); }

// The largest positive x, the largest magnitude of a negative x, and the same of z, in whole
// metres; the launch point is always inside.
struct Extent {
    double posX = 0, negX = 0, posZ = 0, negZ = 0;
    void Add(double x, double z) {
        // One non-finite coordinate would spoil the scale for the whole plan, so such a point is
        // left out.
        if (!std::isfinite(x) || !std::isfinite(z)) return;
        // Starting from zeros, the point x = -12.4, z = 30 leaves posX at 0 and gives negX = 12
        // and posZ = 30.
        const double rx = RoundHalfEven(x), rz = RoundHalfEven(z);
        posX = std::max(posX, rx);
        negX = std::max(negX, -rx);
        posZ = std::max(posZ, rz);
        negZ = std::max(negZ, -rz);
    }
};

}  // namespace

int& LftMsrShw = g.LftMsrShw;
int& TopMsrShw = g.TopMsrShw;

MsrShw::MsrShw() : ChromeForm(ChromeParts{false, 1, false}) {
    SetCaption(QStringLiteral("KVR - MeasureShow"));
    SetBackColor(Grey);
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    dragRules.hideCover = true;
    dragRules.idleOnRelease = false;
    HdrImg().SetPicture(PictureStcLokHeader());
    HdrImg().Move(HdrLeft, HdrTop);
    // The sizing arrows show for any button on the header; only the left one drags.
    auto up = HdrImg().onMouseUp;
    // The handler already installed is kept and runs first, so the header's own release handling
    // is not lost.
    HdrImg().onMouseUp = [this, up](int button, int shift, double x, double y) {
        if (up) up(button, shift, x, y);
        if (button != ui::kLeftButton) SetCustomPointer(HdrImg());
    };
    WinCtrPct().onMouseMove = [this](int, int, double, double) { SetHover(0); };
}

// Both queries fill local arrays, which are copied out only after the second one has finished. A
// failure halfway therefore cannot mix the angles of one flight with the heights of another.
bool MsrShw::MsrShwLodFlight() {
    const int n = StationCount();
    const int sel = LstCmpCtr.IdxSel;
    const int start = sel >= 1 && sel <= LstCmpCtr.NbrRec ? CmpIndexOfRow(sel) : 0;
    StcArray<float> hrz{}, vtc{};
    StcArray<double> hgh{};
    // Null and numbers outside 1..n become 0, which the loops below treat as "skip this row". The
    // range is tested in 64 bits before the value is narrowed to int.
    const auto station = [n](const db::Value& v) {
        const int64_t k = v.isNull() ? 0 : v.toInt();
        return k >= 1 && k <= n ? int(k) : 0;
    };
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        const QString flight = QStringLiteral(" WHERE cnt_index = %1 AND cmp_index = %2 AND "
                                              "fly_index = %3")
                                   .arg(IdxCnt)
                                   .arg(start)
                                   .arg(IdxFly);
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT stc_index, hrz_angle, vtc_angle FROM kvr_msr") + flight,
            db::OpenMode::ReadOnly);
        for (; !ObjRst->Eof(); ObjRst->MoveNext()) {
            const int k = station(ObjRst->Field(0));
            if (k == 0) continue;
            const db::Value h = ObjRst->Field(1), v = ObjRst->Field(2);
            // A null angle stays 0; a vertical angle of 0 later means that the bearing has no end.
            if (!h.isNull()) hrz[size_t(k)] = h.toFloat();
            if (!v.isNull()) vtc[size_t(k)] = v.toFloat();
        }
        CloseSharedRecordset();
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT st1_index, st2_index, hgh FROM kvr_clc") + flight,
            db::OpenMode::ReadOnly);
        for (; !ObjRst->Eof(); ObjRst->MoveNext()) {
            const int l = station(ObjRst->Field(0)), m = station(ObjRst->Field(1));
            const db::Value h = ObjRst->Field(2);
            if (l == 0 || m == 0 || l >= m || h.isNull()) continue;
            // A height counts for both stations of its pair: 1-2 with 40 and 1-3 with 55 give 55,
            // 40 and 55 for stations 1, 2 and 3. A station without pairs stays at 0 and gets no
            // bearing.
            for (int s : {l, m}) hgh[size_t(s)] = std::max(hgh[size_t(s)], h.toDouble());
        }
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
    HrzAng = hrz;
    VtcAng = vtc;
    hgh_ = hgh;
    return true;
}

// Valid only once MsrShwLodForm has set k_, E_ and F_. With k_ = 5, E_ = 2000 and F_ = 1800, the
// point x = 100, z = 60 lands at (1700, 2300).
QPointF MsrShw::Place(double x, double z) const {
    return QPointF(RoundHalfEven(E_ - k_ * z), RoundHalfEven(F_ + k_ * x));
}

void MsrShw::OnLoad() {
    IdxHov = 0;
    MsrShwLodForm();
}

void MsrShw::MsrShwLodForm() {
    const int n = StationCount();

    // Bearing ends: along the horizontal bearing as far as the bearing climbs to the station's
    // greatest pair height. A bearing without a finite reach (flat) has no end.
    for (int i = 0; i <= MaxStc; ++i) {
        // The form object is reused, so ends from the previous opening must be cleared before
        // stations are skipped below.
        reach_[size_t(i)] = false;
        xxxEnd_[size_t(i)] = zzzEnd_[size_t(i)] = 0;
    }
    for (int i = 1; i <= n; ++i) {
        const double H = hgh_[size_t(i)];
        if (H == 0 || HrzRct[size_t(i)] == 0 || VtcRct[size_t(i)] == 0) continue;
        // HrzRct and VtcRct act as the reading of a right angle: 50 against 100 becomes a quarter
        // of Pi. The test above keeps both divisions away from zero.
        double h = PiHalf * double(HrzAng[size_t(i)]) / HrzRct[size_t(i)];
        double v = PiHalf * double(VtcAng[size_t(i)]) / VtcRct[size_t(i)];
        // A vertical angle beyond the zenith is the same direction seen from the other side. In
        // degrees, h = 30 and v = 120 become h = 210 and v = 60.
        if (v > PiHalf) {
            h -= Pi;
            // The calculation's fold: two right angles come back as exactly 0 (Pi - v would
            // leave a few 1e-15 and a reach of some 1e17 m).
            v = PiHalf - (v - PiHalf);
            if (h < 0) h += PiTwo;
        }
        if (v == 0) continue;
        // At 45 degrees a height of 100 m is reached 100 m away; the absolute value keeps the
        // distance positive for a negative v.
        const double d = std::abs(H / std::tan(v));
        // AzmStc points outward from the launch point, so adding Pi makes h = 0 look back towards
        // it.
        const double phi = Pi + AzmStc[size_t(i)] + h;
        const double ex = XxxStc[size_t(i)] + d * std::sin(phi);
        const double ez = ZzzStc[size_t(i)] + d * std::cos(phi);
        if (!std::isfinite(ex) || !std::isfinite(ez)) continue;
        reach_[size_t(i)] = true;
        xxxEnd_[size_t(i)] = ex;
        zzzEnd_[size_t(i)] = ez;
    }

    // Extent and scale: the longer side over half the screen; a site on one line still gets a
    // plan (each extent at least 1 m).
    Extent e;
    for (int i = 1; i <= n; ++i) {
        e.Add(XxxStc[size_t(i)], ZzzStc[size_t(i)]);
        if (reach_[size_t(i)]) e.Add(xxxEnd_[size_t(i)], zzzEnd_[size_t(i)]);
    }
    e.Add(XxxFly, ZzzFly);
    extX_ = std::max(1.0, e.posX + e.negX);
    extZ_ = std::max(1.0, e.posZ + e.negZ);
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    // World x is drawn vertically and is measured against the screen height, z against the width.
    // With extents of 400 by 300 m and a screen height of 12000, k_ is 12000 / 2 / 400 = 15.
    k_ = extX_ >= extZ_ ? sh / 2 / extX_ : sw / 2 / extZ_;

    // Size and place.
    const double W = std::max(5100.0, RoundHalfEven(1800 + k_ * extZ_));
    const double H = std::max(4500.0, RoundHalfEven(900 + HdrTop + HdrHeight + k_ * extX_));
    if (LftMsrShw == 0) {
        LftMsrShw = int(RoundHalfEven((sw - W) / 2));
        TopMsrShw = int(RoundHalfEven((sh - H) / 2));
    }
    Move(LftMsrShw, TopMsrShw, W, H);
    SetAutoRedraw(true);
    SetDrawWidth(1);
    SetDrawStyle(ui::DrawStyle::Solid);

    // Frame and close box.
    Line(15, 15, W - 15, 15, LightGrey);
    Line(15, 15, 15, H - 15, LightGrey);
    Line(30, H - 30, W - 30, H - 30, Black);
    Line(W - 30, 30, W - 30, H - 30, Black);
    PlaceCloseBox();
    WinCtrPct().Move(W - 450, 210, 255, 255);

    // World z runs to the left, world x downwards.
    E_ = RoundHalfEven(900 + k_ * e.posZ);
    F_ = RoundHalfEven(HdrTop + HdrHeight + 450 + k_ * e.negX);
    const QPointF launch(E_, F_);

    SetDrawStyle(ui::DrawStyle::DashDot);
    // The bearings are drawn before the symbols, so that the symbols cover their starting points.
    for (int i = 1; i <= n; ++i) {
        if (!reach_[size_t(i)]) continue;
        const QPointF a = Place(XxxStc[size_t(i)], ZzzStc[size_t(i)]);
        const QPointF b = Place(xxxEnd_[size_t(i)], zzzEnd_[size_t(i)]);
        Line(a.x(), a.y(), b.x(), b.y(), Yellow);
    }
    SetDrawStyle(ui::DrawStyle::Solid);

    Symbol(launch, Black);
    for (int i = 1; i <= n; ++i) {
        const QPointF p = Place(XxxStc[size_t(i)], ZzzStc[size_t(i)]);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
        Symbol(p, Black);
        // The number outward of the station, away from the launch point, with a light shadow.
        const double azm = std::isfinite(AzmStc[size_t(i)]) ? AzmStc[size_t(i)] : 0;
        // With an azimuth of 0 the number starts 300 left of the station and 90 above it.
        const double R = p.x() - 210 * std::cos(azm) - 90, Q = p.y() + 210 * std::sin(azm) - 90;
        const QString number = QStringLiteral(" ") + QString::number(i);
        SetForeColor(LightGrey);
        SetCurrentX(R + 15);
        SetCurrentY(Q + 15);
        Print(number, false);
        SetForeColor(Black);
        SetCurrentX(R);
        SetCurrentY(Q);
        Print(number, false);
    }
    // Drawn again last, so that the red centre stays visible where a station symbol or number
    // overlaps the launch point.
    Symbol(launch, Red);

    if (HghFly > 0) {
        const QPointF c = Place(XxxFly, ZzzFly);
        if (std::isfinite(c.x()) && std::isfinite(c.y())) {
            const double R = c.x(), Q = c.y();
            Line(R, Q - 180, R, Q + 195, Green);
            Line(R - 180, Q, R + 195, Q, Green);
            Circle(R, Q, 90, Green);
            SetDrawStyle(ui::DrawStyle::Dot);
            Line(E_, F_, R, Q, Red);
            SetDrawStyle(ui::DrawStyle::Solid);
        }
    }
    SetAutoRedraw(false);
}

// The white frame lies 15 outside the filled centre, which sets the symbol off from lines running
// through it.
void MsrShw::Symbol(QPointF p, ui::Color centre) {
    FilledBox(p.x() - 30, p.y() - 30, p.x() + 30, p.y() + 30, centre);
    Box(p.x() - 45, p.y() - 45, p.x() + 45, p.y() + 45, White);
}

void MsrShw::OnUnload(bool&) {
    LftMsrShw = int(RoundHalfEven(Left()));
    TopMsrShw = int(RoundHalfEven(Top()));
    HideCover();
}

// Clearing keyCode consumes the key, even for combinations that do nothing here, such as Ctrl with
// a letter. The code is saved first because the Alt branch still needs it.
void MsrShw::OnKeyDown(int& keyCode, int shift) {
    const int code = keyCode;
    keyCode = 0;
    if (shift == 0) {
        Unload();
    } else if (shift == ui::kAltMask || shift == (ui::kAltMask | ui::kShiftMask)) {
        if (code == ui::key::F4) {
            Unload();
            return;
        }
        int k = code;
        MovFrmByKey(*this, k, shift);
    }
}

void MsrShw::OnMouseMove(int, int, double, double) { SetHover(0); }

// The pointer set here is taken back by the mouse-up handler installed in the constructor.
void MsrShw::OnHeaderOtherButton(int) {
    HdrImg().SetMousePointer(ui::MousePointer::SizeAll);
    HideCover();
}

// Created on first use and never deleted, so the form's fields persist from one opening to the
// next.
MsrShw& MSR_SHW() {
    static MsrShw* w = new MsrShw;
    return *w;
}

void ShowMsrShw() {
    MsrShw& w = MSR_SHW();
    // This test comes before the loading, so that a second call cannot replace the readings under
    // an open plan.
    if (w.IsLoaded()) return;
    if (!w.MsrShwLodFlight()) return;
    w.ShowModal();
}

}  // namespace kvr
