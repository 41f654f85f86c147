// The pair list of the calculations window: its loader from kvr_clc, the pair lines, the rows,
// the competitor panel and the flight number picture.
#include "ClcCtr.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/WorkWindows.h"

#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "stations/StationArrays.h"

#include "platform/files/Numbers.h"

#include <algorithm>
#include <vector>

namespace kvr {

namespace {

constexpr ui::Color DarkBlue = 0x800000;
constexpr ui::Color White = 0xFFFFFF;
// ClcCtrBuildPairLines writes this text and ShwRecord compares against it to leave out the unit,
// so both must use the same constant.
const QString kLost = QStringLiteral("- - ");

// The character with code k ends field k of a list line, which is how LineField finds the field
// again.
QChar Closer(int k) { return QChar(char16_t(k)); }

// Pads with a zero, so 7 gives "07" while 12 stays "12".
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The window when the procedures may draw into it: made, loaded and marked open.
ClcCtr* OpenWindow() {
    // The open mark is tested first, so CLC_CTR() is not even called while the window is closed.
    if (!IsWorkWindowOpen(wrk::Calculations)) return nullptr;
    ClcCtr& w = CLC_CTR();
    return w.IsLoaded() ? &w : nullptr;
}

// The current competitor's start number as a number (0 without one).
int CurrentStart() {
    const int sel = LstCmpCtr.IdxSel;
    if (sel < 1 || sel > LstCmpCtr.NbrRec) return 0;
    return int(Val(LineField(LstCmpCtr.TxtRec[sel], 1)));
}

}  // namespace

// ---- the pair lines -------------------------------------------------------------------------

void ClcCtrBuildPairLines(int N, db::Recordset& rows) {
    // The rows are first collected in a grid, then one line is written for each possible pair,
    // stored or not. Number and order of the lines thus depend on N alone: four stations give six
    // lines, from 01 - 02 to 03 - 04.
    N = std::clamp(N, 0, MaxStc);
    struct Pair {
        bool row = false;
        int64_t hgh = 0, hrz = 0, vtc = 0;
        QString sts;
    };
    // Indexed (second station, first station), as the stored pairs name them.
    std::vector<Pair> pairs(size_t((N + 1) * (N + 1)));
    for (; !rows.Eof(); rows.MoveNext()) {
        const db::Value a = rows.Field(0), b = rows.Field(1);
        if (a.isNull() || b.isNull()) continue;
        const int64_t l = a.toInt(), m = b.toInt();
        // Together the three tests put both numbers within 1..N, which the index below relies on.
        // Reversed pairs and a station paired with itself are dropped.
        if (l < 1 || m > N || l >= m) continue;
        // With N = 4, the pair 2 - 3 lands in slot 3 * 5 + 2 = 17 of 25. A second row for the same
        // pair overwrites the first, except where its fields are null.
        Pair& p = pairs[size_t(m * (N + 1) + l)];
        p.row = true;
        if (const db::Value v = rows.Field(2); !v.isNull()) p.hgh = v.toInt();
        if (const db::Value v = rows.Field(3); !v.isNull()) p.hrz = v.toInt();
        if (const db::Value v = rows.Field(4); !v.isNull()) p.vtc = v.toInt();
        if (const db::Value v = rows.Field(5); !v.isNull()) p.sts = v.toString().trimmed();
    }
    WrkLst& lst = LstClcCtr;
    lst.TxtRec.clear();
    int k = 0;
    for (int l = 1; l < N; ++l) {
        for (int m = l + 1; m <= N; ++m) {
            const Pair& p = pairs[size_t(m * (N + 1) + l)];
            QString line = TwoDigits(l) + QStringLiteral(" - ") + TwoDigits(m) + Closer(1);
            // A pair without a stored row still gets its field ends, so that the field numbers
            // keep their meaning and the columns print empty.
            if (!p.row) {
                line += QString(Closer(2)) + Closer(3) + Closer(4) + Closer(5);
            } else if (p.sts == QLatin1String("TL")) {
                line += kLost + Closer(2) + kLost + Closer(3) + kLost + Closer(4) + p.sts +
                        Closer(5);
            } else {
                line += QString::number(p.hgh) + Closer(2) + QString::number(p.hrz) + Closer(3) +
                        QString::number(p.vtc) + Closer(4) + p.sts + Closer(5);
            }
            // Lines are numbered from 1, matching IdxTop + v in ShwRecList.
            lst.TxtRec[++k] = line;
        }
    }
    lst.NbrRec = k;
}

// ---- loading --------------------------------------------------------------------------------

void ClcCtr::ShowNoPairs() {
    list.RecLstPct.SetBackColor(ColLst);
    list.ScrBarPct.SetVisible(false);
}

// Leaves the list empty without a valid selection, or when the status is empty, DQ or TL. A read
// failure also empties the list but is thrown on, so the caller has to deal with it.
void ClcCtr::LodFlight() {
    WrkLst& l = lst;
    const int sel = LstCmpCtr.IdxSel;
    const QString sts = StsCmp(IdxFly, sel);
    l.IdxTop = 0;
    l.IdxSel = 0;
    if (sel < 1 || sel > LstCmpCtr.NbrRec || sts.isEmpty() || sts == QLatin1String("DQ") ||
        sts == QLatin1String("TL")) {
        l.NbrRec = 0;
        l.TxtRec.clear();
        ShowNoPairs();
        return;
    }
    const int N = std::clamp(LstStcCtr.NbrRec, 0, MaxStc);
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT st1_index, st2_index, hgh, hrz_err, vtc_err, sts FROM kvr_clc "
                           "WHERE cnt_index = %1 AND cmp_index = %2 AND fly_index = %3 ORDER BY "
                           "st1_index, st2_index")
                .arg(IdxCnt)
                .arg(CurrentStart())
                .arg(IdxFly),
            db::OpenMode::ReadOnly);
        // The lines are built completely before the shared recordset is closed, since the builder
        // reads straight from it.
        ClcCtrBuildPairLines(N, *ObjRst);
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        // Without this clearing the list could go on holding the lines of the flight shown before.
        l.NbrRec = 0;
        l.TxtRec.clear();
        ShowNoPairs();
        throw;
    }
    l.IdxTop = 0;
    l.IdxSel = 1;
    ShwRecList();
    // The scroll bar appears only when lines are left over: ten stations give 45 pairs, so it
    // shows if fewer than 45 rows fit.
    if (l.NrwLst < l.NbrRec)
        DrwScrBar(list, l.NbrRec, l.NrwLst, l.IdxTop);
    else
        list.ScrBarPct.SetVisible(false);
}

// For callers that cannot take an exception; by the time the error is reported, LodFlight has
// already emptied the list.
void ClcCtr::LodFlightReporting() {
    try {
        LodFlight();
    } catch (...) {
        DbsErrHandler(1);
    }
}

// ---- rows -----------------------------------------------------------------------------------

void ClcCtr::ShwRecList() {
    ui::PictureBox& pic = list.RecLstPct;
    SyncPictureSize(pic);
    pic.SetForeColor(ColRec);
    pic.SetFontBold(BldRec != 0);
    const bool persistent = pic.AutoRedraw();
    // A persistent picture is cleared in one go through its background; otherwise each row is
    // blanked just before it is printed.
    if (persistent) pic.SetBackColor(ColLst);
    for (int v = 1; v <= lst.NrwLst; ++v) {
        const int line = lst.IdxTop + v;
        const int y = MrgLst + (v - 1) * HghRec;
        if (!persistent) pic.FilledBox(150, y - 30, pic.Width() - 120, y + HghFrm, ColLst);
        if (line > lst.NbrRec) break;
        ShwRecord(line, y);
    }
}

// Fields 2 to 4 end at their tab stop and the status is centred on its own. With a stop at 3000
// and a text 400 wide, a number starts at 2600 and a status at 2800.
void ClcCtr::ShwRecord(int RECx, int32_t YY) {
    ui::PictureBox& pic = list.RecLstPct;
    const QString line = lst.TxtRec[RECx];
    pic.SetCurrentX(300);
    pic.SetCurrentY(YY);
    pic.Print(LineField(line, 1), false);
    for (int k = 2; k <= 4; ++k) {
        QString text = LineField(line, k);
        // Only real values get a unit: metres for the height in field 2, degrees for the two
        // errors. It is added before the width is measured, so the alignment includes it.
        if (!text.isEmpty() && text != kLost)
            text += k == 2 ? QStringLiteral(" m") : QStringLiteral("°");
        pic.SetCurrentX(lst.TabStp[size_t(k)] - pic.TextWidth(text));
        pic.SetCurrentY(YY);
        pic.Print(text, false);
    }
    const QString sts = LineField(line, 5);
    pic.SetCurrentX(lst.TabStp[5] - pic.TextWidth(sts) / 2);
    pic.SetCurrentY(YY);
    pic.Print(sts, false);
}

// ---- competitor and flight number -----------------------------------------------------------

void ClcCtr::ShwCompetitor() {
    ui::PictureBox& p = CmpPct;
    p.SetBackColor(BackColor());
    const int sel = LstCmpCtr.IdxSel;
    // A competitor who is gone leaves no name behind.
    if (sel < 1 || sel > LstCmpCtr.NbrRec) return;
    const QString line = LstCmpCtr.TxtRec[sel];
    const QString number = LineField(line, 1);
    const QString add = LineField(line, 3);
    QString text = number + QStringLiteral("  ") + LineField(line, 2);
    if (!add.isEmpty()) text += QStringLiteral(" - ") + add;
    // The white copy goes first and 15 to the right, leaving a light edge once the dark blue text
    // is printed over it.
    p.SetForeColor(White);
    p.SetCurrentX(15);
    p.SetCurrentY(0);
    p.Print(text, false);
    p.SetForeColor(DarkBlue);
    p.SetCurrentX(0);
    p.SetCurrentY(0);
    p.Print(text, false);
    // The start number passes through an int here, so "007" reads as 7 in this text, while the
    // panel shows it as stored.
    hover.write(QStringLiteral("StationPair-Calculations of Flight ") +
                          QString::number(IdxFly) + QStringLiteral(" for Competitor ") +
                          QString::number(int(Val(number))) + QStringLiteral(" ..."));
}

// Moves the picture up by 300 for each flight: the top is 0 for flight 1, -300 for flight 2 and
// -600 for flight 3.
void ClcCtr::ShwFlyNumber(int IDXx) { FlyImg.SetTop(300 - 300 * IDXx); }

// ---- the procedures for the others ----------------------------------------------------------

void ClcCtrLodFlight() {
    // Like the wrappers below, this does nothing while the window is not open. An exception from
    // LodFlight passes through to the caller unreported.
    if (ClcCtr* w = OpenWindow()) w->LodFlight();
}

void ClcCtrShwRecList() {
    if (ClcCtr* w = OpenWindow()) w->ShwRecList();
}

void ClcCtrShwRecord(int RECx, int32_t YY) {
    if (ClcCtr* w = OpenWindow()) w->ShwRecord(RECx, YY);
}

void ClcCtrShwCompetitor() {
    if (ClcCtr* w = OpenWindow()) w->ShwCompetitor();
}

void ClcCtrShwFlyNumber(int IDXx) {
    if (ClcCtr* w = OpenWindow()) w->ShwFlyNumber(IDXx);
}

}  // namespace kvr
