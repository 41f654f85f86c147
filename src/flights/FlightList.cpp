// The flight list of the flights window: the readings of the current flight loaded from
// kvr_msr, one line per station, drawn into the window's list picture, the selection frame, the
// value editor placed on a cell, the competitor panel and the flight buttons.
#include "MsrCtr.h"

#include "AltitudeCalc.h"
#include "FlightReadings.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/ValueFormats.h"
#include "core/WorkWindows.h"
#include "platform/files/Numbers.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"

#include <algorithm>

namespace kvr {

namespace {

const QString kLost = QStringLiteral("- - ");

QString Reading(float v) { return FmtValue(SngText(v), QStringLiteral("NBR_3,2")); }

}  // namespace

QString MsrCtr::FlightStatus() const { return StsCmp(IdxFly, LstCmpCtr.IdxSel); }

int MsrCtr::StartNumber() {
    const int row = LstCmpCtr.IdxSel;
    return row >= 1 ? CmpIndexOfRow(row) : 0;
}

int MsrCtr::RowY(int row) const { return MrgLst + (row - lst.IdxTop - 1) * HghRec; }

void MsrCtr::StationLine(int station, const QString& hrz, const QString& vtc) {
    lst.TxtRec[station] = QStringLiteral("Number  ") +
                          QStringLiteral("%1").arg(station, 2, 10, QLatin1Char('0')) + QChar(1) +
                          hrz + QChar(2) + vtc + QChar(3);
}

void MsrCtr::MsrCtrLodFlight() {
    const int n = std::clamp(LstStcCtr.NbrRec, 0, MaxStc);
    lst.NbrRec = n;
    MsrHrz.fill(0);
    MsrVtc.fill(0);
    FlgMsr.fill(0);
    FlgHrz.fill(0);
    FlgVtc.fill(0);
    ResetFlightReadings();

    // The stored readings are read whatever the flight's status: a reading typed before the
    // second vertical one, or after a disqualification, is in the table and must show.
    std::optional<db::DbError> failure;
    const int row = LstCmpCtr.IdxSel;
    if (row >= 1 && n > 0) {
        try {
            if (!ObjDbs) throw db::DbError(QStringLiteral("- The DataBase is not open -"));
            ObjRst = ObjDbs->OpenRecordset(
                QStringLiteral("SELECT stc_index, hrz_angle, vtc_angle FROM kvr_msr WHERE "
                               "cnt_index = %1 AND cmp_index = %2 AND fly_index = %3")
                    .arg(IdxCnt)
                    .arg(CmpIndexOfRow(row))
                    .arg(IdxFly),
                db::OpenMode::ReadOnly);
            for (; !ObjRst->Eof(); ObjRst->MoveNext()) {
                const db::Value s = ObjRst->Field(0);
                if (s.isNull()) continue;
                const int64_t k = s.toInt();
                if (k < 1 || k > n) continue;
                const db::Value h = ObjRst->Field(1), v = ObjRst->Field(2);
                FlgMsr[size_t(k)] = 1;
                FlgHrz[size_t(k)] = h.isNull() ? 0 : 1;
                FlgVtc[size_t(k)] = v.isNull() ? 0 : 1;
                // A row with a Null reading is a lost track: it counts as no reading.
                const bool both = !h.isNull() && !v.isNull();
                MsrHrz[size_t(k)] = both ? h.toFloat() : 0;
                MsrVtc[size_t(k)] = both ? v.toFloat() : 0;
            }
            CloseSharedRecordset();
        } catch (const db::DbError& e) {
            CloseSharedRecordset();
            failure = e;
        } catch (const std::exception& e) {
            CloseSharedRecordset();
            failure = db::DbError(QString::fromLocal8Bit(e.what()));
        }
        if (failure) {
            MsrHrz.fill(0);
            MsrVtc.fill(0);
            FlgMsr.fill(0);
        }
    }
    for (int i = 1; i <= n; ++i) {
        const size_t k = size_t(i);
        HrzAng[k] = MsrHrz[k];
        VtcAng[k] = MsrVtc[k];
        if (!FlgMsr[k])
            StationLine(i, QString(), QString());
        else if (FlgHrz[k] && FlgVtc[k])
            StationLine(i, Reading(MsrHrz[k]), Reading(MsrVtc[k]));
        else
            StationLine(i, kLost, kLost);
    }
    lst.IdxTop = 0;
    lst.IdxSel = n > 0 ? 1 : 0;
    IdxInp = 0;
    if (IsLoaded()) {
        list.Enable();
        MsrCtrShwRecList();
        DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
        MsrCtrSetFocus(0);
        const QString sts = FlightStatus();
        FlyTrkImg.SetTop(sts == QLatin1String("TL") ? -600 : 0);
        FlyDsqImg.SetTop(sts == QLatin1String("DQ") ? -600 : 0);
    }
    if (failure) throw *failure;
}

void MsrCtr::MsrCtrShwRecList() {
    if (!IsLoaded()) return;
    list.OwnShwRecList();
}

void MsrCtr::MsrCtrShwRecord(int row, int Y) {
    if (!IsLoaded()) return;
    ui::PictureBox& pic = list.RecLstPct;
    const QString line = lst.TxtRec[row];
    for (int k = 1; k <= 3; ++k) {
        QString text = LineField(line, k);
        if (k > 1 && !text.isEmpty() && text != kLost) text += QStringLiteral("°");
        pic.SetCurrentY(Y);
        pic.SetCurrentX(lst.TabStp[size_t(k)] - pic.TextWidth(text));
        pic.Print(text, false);
    }
}

void MsrCtr::MsrCtrDrwFrame(int row, int mode) {
    if (!IsLoaded()) return;
    list.OwnDrwFrame(row, mode);
}

void MsrCtr::MsrCtrSetFocus(int column) {
    IdxInp = column;
    if (!IsLoaded() || lst.IdxSel < 1) return;
    const QString field = LineField(lst.TxtRec[lst.IdxSel], column + 2);
    ValInpTxt.SetText(field == kLost ? QStringLiteral(" - -") : QStringLiteral(" ") + field);
    ValFrmPct.Move(lst.TabStp[size_t(column + 2)] - ValFrmPct.Width(), RowY(lst.IdxSel));
    ValInpTxt.SetSelStart(1);
}

void MsrCtr::MsrCtrShwCompetitor() {
    const int row = LstCmpCtr.IdxSel;
    if (row < 1 || !IsLoaded()) return;
    const QString line = LstCmpCtr.TxtRec[row];
    QString text = LineField(line, 1) + QStringLiteral("  ") + LineField(line, 2);
    const QString add = LineField(line, 3);
    if (!add.isEmpty()) text += QStringLiteral(" - ") + add;
    CmpPct.SetBackColor(BackColor());
    CmpPct.Cls();
    CmpPct.SetForeColor(0xFFFFFF);
    CmpPct.SetCurrentX(15);
    CmpPct.SetCurrentY(0);
    CmpPct.Print(text, false);
    CmpPct.SetForeColor(0x800000);
    CmpPct.SetCurrentX(0);
    CmpPct.SetCurrentY(0);
    CmpPct.Print(text, false);
    WrtInfText(*this, QStringLiteral("Measure Results of Flight") + StrInt(IdxFly) +
                          QStringLiteral(" for Competitor") + StrInt(CmpIndexOfRow(row)) +
                          QStringLiteral(" ..."));
}

void MsrCtr::MsrCtrSetFlyButtons(int flight) {
    if (!IsLoaded()) return;
    for (int k = 1; k <= 3; ++k) icons.WrkCtrImg[k].SetTop(k == flight ? -600 : 0);
}

void MsrCtr::MsrCtrSetFlyButton(int flight, int top) {
    if (!IsLoaded() || flight < 1 || flight > 3) return;
    icons.WrkCtrImg[flight].SetTop(top);
}

void MsrCtr::RowRedraw(int station) {
    if (!IsLoaded()) return;
    const int v = station - lst.IdxTop;
    if (v < 1 || v > lst.NrwLst) return;
    ui::PictureBox& pic = list.RecLstPct;
    const int Y = RowY(station);
    pic.FilledBox(15, Y - 30, pic.ScaleWidth() - 15, Y + HghFrm, ColLst);
    pic.SetForeColor(ColRec);
    pic.SetFontBold(BldRec != 0);
    MsrCtrShwRecord(station, Y);
    // The frame of the selected row is part of its band.
    if (station == lst.IdxSel && IsActive()) MsrCtrDrwFrame(station, 1);
}

void MsrCtr::ListReset() {
    MsrCtrDrwFrame(lst.IdxSel, 0);
    lst.IdxSel = lst.NbrRec > 0 ? 1 : 0;
    lst.IdxTop = 0;
    MsrCtrShwRecList();
    if (IsLoaded()) SetScrPointer(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
    MsrCtrSetFocus(0);
    MsrCtrDrwFrame(1, 1);
}

}  // namespace kvr
