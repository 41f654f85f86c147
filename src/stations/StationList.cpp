/*
 * Turns the stored station rows of the current contest into display lines, numeric arrays and a
 * site plan computed from the readings. Loading walks the shared recordset, fills a line and an
 * array element per row, then runs the geometry if there are two or more stations. The geometry
 * places the stations around the launch point, checks them against their neighbours' bearings and
 * collects findings as comma-ended text. The warning step reads that text later, so it needs a
 * completed geometry run for the loaded list.
 */
#include "StationList.h"

#include "StationArrays.h"
#include "StcCtr.h"
#include "core/Language.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"
#include "core/ValueFormats.h"
#include "platform/files/Numbers.h"

#include <algorithm>
#include <cmath>

namespace kvr {

namespace {

bool stationsWindowOpen() { return IsWorkWindowOpen(wrk::Stations); }

// Closes the shared recordset however the reading ends.
struct SharedRecordsetCloser {
    // Runs on an exception and on the early return for an empty contest too, where nothing else
    // closes the recordset.
    ~SharedRecordsetCloser() { CloseSharedRecordset(); }
};

// Makes the control character with code k; in a station line it ends the k-th field, codes 1 to
// 10.
QString closer(int k) { return QString(QChar(char16_t(k))); }

QString decimalText(const db::Value& v) {
    return FmtValue(SngText(v.toFloat()), QStringLiteral("NBR_4,2"));
}

double distance(int a, int b) {
    const double dx = XxxStc[a] - XxxStc[b];
    const double dz = ZzzStc[a] - ZzzStc[b];
    const double dy = YyyStc[a] - YyyStc[b];
    return std::sqrt(dx * dx + dz * dz + dy * dy);
}

// Leaves height out, because YyyChk is merely a copy of YyyStc.
double horizontalDeviation(int i) {
    const double dx = XxxStc[i] - XxxChk[i];
    const double dz = ZzzStc[i] - ZzzChk[i];
    return std::sqrt(dx * dx + dz * dz);
}

// The comma after each entry, the last included, is what findingsList expects to strip.
void markDoubtful(int i) { DbtStc += QLatin1Char(' ') + QString::number(i) + QLatin1Char(','); }

// " 1, 4, 6," -> " 1, 4 and 6"; several is true when more than one entry was listed.
QString findingsList(const QString& finding, const QString& andWord, bool* several) {
    QString t = finding.left(finding.size() - 1);
    const qsizetype c = t.lastIndexOf(QLatin1Char(','));
    *several = c >= 0;
    // With the final comma gone, the last one left separates the last two entries; no comma means
    // a single entry.
    if (c >= 0) t = t.left(c) + andWord + t.mid(c + 1);
    return t;
}

}  // namespace

QString StcCtrGetLine(int i) {
    // An index outside 0..99 still yields the line but leaves the arrays untouched; 0 is a valid
    // target.
    const bool store = i >= 0 && i <= MaxStc;
    QString line;
    const int index = int(ObjRst->Field(0).toInt());
    line += (index < 10 ? QStringLiteral("0") : QString()) + QString::number(index) + closer(1);
    line += ObjRst->Field(1).toString() + closer(2);

    const db::Value hrzRct = ObjRst->Field(2);
    const db::Value hrzPrc = ObjRst->Field(3);
    const db::Value vtcRct = ObjRst->Field(4);
    const db::Value vtcPrc = ObjRst->Field(5);
    const db::Value lftStc = ObjRst->Field(6);
    const db::Value rgtStc = ObjRst->Field(7);
    const db::Value vtcLnc = ObjRst->Field(8);
    const db::Value dstLnc = ObjRst->Field(9);
    if (store) {
        HrzRct[i] = ToInt16(hrzRct.toDouble());
        HrzPrc[i] = hrzPrc.toFloat();
        VtcRct[i] = ToInt16(vtcRct.toDouble());
        VtcPrc[i] = vtcPrc.toFloat();
        LftStc[i] = lftStc.toFloat();
        RgtStc[i] = rgtStc.toFloat();
        VtcLnc[i] = vtcLnc.toFloat();
        DstLnc[i] = ToInt32(dstLnc.toDouble());
    }
    line += QString::number(hrzRct.toInt()) + closer(3);
    line += decimalText(hrzPrc) + closer(4);
    line += QString::number(vtcRct.toInt()) + closer(5);
    line += decimalText(vtcPrc) + closer(6);
    line += decimalText(lftStc) + closer(7);
    line += decimalText(rgtStc) + closer(8);
    line += decimalText(vtcLnc) + closer(9);
    line += decimalText(dstLnc) + closer(10);
    return line;
}

void StcCtrLodList() {
    SharedRecordsetCloser closeAtEnd;
    ObjRst = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT stc_index, stc_typ, hrz_rct, hrz_prc, vtc_rct, vtc_prc, lft_stc, "
                       "rgt_stc, vtc_lnc, dst_lnc FROM kvr_stc WHERE cnt_index = %1 "
                       "ORDER BY stc_index")
            .arg(IdxCnt),
        db::OpenMode::ReadOnly);
    if (ObjRst->Eof()) {
        LstStcCtr.NbrRec = 0;
        LstStcCtr.IdxSel = 0;
        LstStcCtr.IdxTop = 0;
        ErrCls = 0;
        if (stationsWindowOpen()) {
            StcCtrShwEmptyList();
            StcCtrShwHrzError();
        }
        return;
    }
    ObjRst->MoveLast();
    // The arrays hold stations 1..99; further rows have no place and are left out.
    const int n = std::min(ObjRst->RecordCount(), MaxStc);
    LstStcCtr.NbrRec = n;
    ObjRst->MoveFirst();
    for (int i = 1; i <= n; ++i) {
        // The row's position picks the element, not stc_index: rows with indexes 2, 5 and 7 fill
        // elements 1, 2 and 3, while their lines show 2, 5 and 7.
        LstStcCtr.TxtRec[i] = StcCtrGetLine(i);
        ObjRst->MoveNext();
    }
    ObjRst->Close();
    ObjRst.reset();

    ErrCls = 0;
    // A single station skips the geometry, so computed positions and findings from an earlier load
    // stay in the arrays.
    if (n > 1) StcCtrClcGeometry();
    LstStcCtr.IdxTop = 0;
    LstStcCtr.IdxSel = 1;
    if (stationsWindowOpen()) {
        StcCtrShwRecList();
        StcCtrDrwScrBar();
        StcCtrShwHrzError();
        StcCtrEnableList();
    }
}

void StcCtrClcGeometry() {
    const int n = std::min(LstStcCtr.NbrRec, MaxStc);
    if (n < 2) return;

    // Each pair counts once: 4 stations give 6, and 99 give 4851, which fits int16_t.
    NbrDuo = int16_t(n * (n - 1) / 2);
    for (int i = 1; i <= n; ++i) {
        // Scales a reading by its units per right angle: 45 on a 90 scale and 50 on a 100 scale
        // both become a quarter of Pi.
        LftStcRad[i] = PiHalf * double(LftStc[i]) / double(HrzRct[i]);
        RgtStcRad[i] = PiHalf * double(RgtStc[i]) / double(HrzRct[i]);
        VtcLncRad[i] = PiHalf * double(VtcLnc[i]) / double(VtcRct[i]);
    }

    // A slant distance of 200 with a vertical reading of -30 on a 90 scale gives 173. The minus
    // does not matter to the cosine, but below it makes a negative reading a positive height.
    HrzDst[1] = ToInt16(double(DstLnc[1]) * std::cos(-VtcLncRad[1]));
    // Station 1 fixes the frame: azimuth 0 puts it on the Z axis, and the other azimuths are
    // counted from there.
    AzmStc[1] = 0;
    XxxStc[1] = 0;
    ZzzStc[1] = HrzDst[1];
    YyyStc[1] = HrzDst[1] * std::sin(-VtcLncRad[1]);
    for (int i = 2; i <= n; ++i) {
        HrzDst[i] = ToInt16(double(DstLnc[i]) * std::cos(-VtcLncRad[i]));
        // Each azimuth builds on the one before, so the loop must run upward and an angle error
        // carries on to later stations. With a right reading of -60° at station 1 and a left
        // reading of 60° at station 2, station 2 gets 0 + 180 - 60 - 60 = 60°.
        AzmStc[i] = AzmStc[i - 1] + Pi - LftStcRad[i] + RgtStcRad[i - 1];
        XxxStc[i] = HrzDst[i] * std::sin(AzmStc[i]);
        ZzzStc[i] = HrzDst[i] * std::cos(AzmStc[i]);
        YyyStc[i] = HrzDst[i] * std::sin(-VtcLncRad[i]);
    }

    ErrCls = 0;

    NeaStc.clear();
    // The stations form a ring: the left neighbour of station 1 is station n, and the right
    // neighbour of n is 1.
    DstNbr[1][1] = ToInt32(distance(1, n));
    if (DstNbr[1][1] < 10) NeaStc = QStringLiteral(" 1&%1,").arg(n);
    for (int i = 2; i <= n; ++i) {
        DstNbr[1][i] = ToInt32(distance(i, i - 1));
        if (DstNbr[1][i] < 10) NeaStc += QStringLiteral(" %1&%2,").arg(i - 1).arg(i);
    }
    for (int i = 1; i < n; ++i) DstNbr[2][i] = ToInt32(distance(i, i + 1));
    DstNbr[2][n] = ToInt32(distance(n, 1));

    DbtStc.clear();
    for (int i = 1; i <= n; ++i) YyyChk[i] = YyyStc[i];
    if (n >= 3) {
        for (int i = 1; i <= n; ++i) {
            const int p = i == 1 ? n : i - 1;
            const int q = i == n ? 1 : i + 1;
            // The right bearing of p and the left bearing of q, each a ground line through its
            // station with direction (sin, cos) in (x, z); vector form stays exact near 90°.
            const double tp = AzmStc[p] + RgtStcRad[p];
            const double tq = AzmStc[q] + LftStcRad[q];
            const double sp = std::sin(tp), cp = std::cos(tp);
            const double sq = std::sin(tq), cq = std::cos(tq);
            const double cross = sp * cq - cp * sq;  // sin(tp - tq)
            // Divided by cp * cq, this asks whether the tangents of the two bearings differ by
            // more than 0.01. The product form needs no division, and a cross of zero fails it, so
            // the division by cross below is never by zero.
            if (std::fabs(cross) > 0.01 * std::fabs(cp * cq)) {
                const double dx = XxxStc[q] - XxxStc[p];
                const double dz = ZzzStc[q] - ZzzStc[p];
                // Distance along p's bearing to the crossing, negative if it lies behind p. From
                // (0, 0) with tp = 0 and q at (10, 10) with tq = 90°, cross is -1, s is 10 and the
                // crossing is (0, 10).
                const double s = (dx * cq - dz * sq) / cross;
                XxxChk[i] = XxxStc[p] + s * sp;
                ZzzChk[i] = ZzzStc[p] + s * cp;
                const double ref = 0.5 * (double(DstNbr[1][i]) + double(DstNbr[2][i]));
                // The limit is a tenth of the mean neighbour distance: 100 m and 140 m allow 12 m.
                if (std::fabs(horizontalDeviation(i) / ref) > 0.1) markDoubtful(i);
            } else if (i == 1 || i == n) {
                // Near-parallel bearings give no usable crossing. The first and last station then
                // take their own position, the others the midpoint of their neighbours, and none
                // is marked doubtful.
                XxxChk[i] = XxxStc[i];
                ZzzChk[i] = ZzzStc[i];
            } else {
                XxxChk[i] = 0.5 * (XxxStc[i - 1] + XxxStc[i + 1]);
                ZzzChk[i] = 0.5 * (ZzzStc[i - 1] + ZzzStc[i + 1]);
            }
        }
    } else {
        XxxChk[1] = 0;
        // Follows station 2's left bearing to the Z axis, where station 1 lies. With station 2 at
        // x 86.6, z 50, azimuth 60° and left reading 60°, this gives 50 + 86.6 * tan(30°) = 100.
        ZzzChk[1] = ZzzStc[2] + XxxStc[2] * std::tan(AzmStc[2] + LftStcRad[2] - PiHalf);
        if (std::fabs((ZzzStc[1] - ZzzChk[1]) / double(DstNbr[2][1])) > 0.1) markDoubtful(1);
        // The angle of the triangle launch point, station 1, station 2 at station 2; the
        // reading to the right neighbour is negative for a neighbour on the right.
        const double q = Pi - AzmStc[2] + RgtStcRad[1];
        const double sq = std::sin(q);
        // Sine rule for station 2's distance from the launch point: with station 1 at 100 m and
        // both angles 60°, r is 100. A zero sine would divide by nought, so the stored slant
        // distance stands in.
        const double r = sq == 0 ? double(DstLnc[2])
                                 : std::fabs(ZzzStc[1] * std::sin(RgtStcRad[1]) / sq);
        XxxChk[2] = r * std::sin(AzmStc[2]);
        ZzzChk[2] = r * std::cos(AzmStc[2]);
        if (std::fabs(horizontalDeviation(2) / double(DstNbr[2][1])) > 0.1) markDoubtful(2);
    }
}

void StcCtrVerGeometry() {
    // Keeps findings left from an earlier contest from being reported for a list too short to have
    // its own.
    if (LstStcCtr.NbrRec < 2) return;
    const bool ger = German();
    const QString andWord = ger ? QStringLiteral(" und") : QStringLiteral(" and");
    bool several = false;
    if (!NeaStc.isEmpty()) {
        const QString list = findingsList(NeaStc, andWord, &several);
        if (ger) {
            TxtMsg = QStringLiteral("Die Abstände zwischen den MeßStationen") +
                     QStringLiteral(" ") + list +
                     QStringLiteral("  sind geringer als 10 m. Die Berechnungen für diese") +
                     QStringLiteral(" StationsPaare werden dadurch ungenau.");
        } else {
            TxtMsg = QStringLiteral("Distance between MeasuringStations") + QStringLiteral(" ") +
                     list + QStringLiteral("  are less then 10 m. Calculations for this") +
                     QStringLiteral(" StationPairs will be extremly inaccurate.");
        }
        // Close pairs take precedence: doubtful stations are reported only when no pair is too
        // close.
        return;
    }
    if (!DbtStc.isEmpty()) {
        const QString list = findingsList(DbtStc, andWord, &several);
        if (ger) {
            TxtMsg = QStringLiteral("Für die MeßStation") +
                     (several ? QStringLiteral("en") : QString()) + QStringLiteral(" ") + list +
                     QStringLiteral("  ist die Abweichung zwischen der angepeilten") +
                     QStringLiteral(" und der berechneten Position nicht akzeptabel") +
                     QStringLiteral(".");
        } else {
            TxtMsg = QStringLiteral("DirectionAngles for MeasuringStation") +
                     (several ? QStringLiteral("s") : QString()) + QStringLiteral(" ") + list +
                     QStringLiteral("  have Trouble with the Calculated Position") +
                     (several ? QStringLiteral("s") : QString()) + QStringLiteral(".");
        }
    }
}

}  // namespace kvr
