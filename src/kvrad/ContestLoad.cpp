#include "ContestLoad.h"

#include "kvrad/KvrLod.h"

#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/Messages.h"
#include "core/WorkWindows.h"
#include "platform/ui/Ui.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"
#include "results/CompetitorList.h"
#include "stations/StationList.h"

#include <cmath>
#include <exception>

namespace kvr {

const char* const NoContestTitle = "No Contest Loaded - Use List of Contests to Load ContestData";

namespace {

using colour::Blue;

// KVR_LOD shows while the contest loads; events run once so that it is drawn.
void ShowLoadMessage() {
    KVR_LOD().Show();
    ui::DoEvents();
}
void UnloadLoadMessage() { KVR_LOD().Unload(); }

// The state after the current contest was deleted: no contest, empty lists, work windows
// closed, so that nothing is written under an index that names no contest.
void setNoContest() {
    WrkLst* lists[] = {nullptr, &LstStcCtr, &LstCmpCtr, &LstMsrCtr, &LstClcCtr};
    for (int k = 4; k >= 1; --k) {
        lists[k]->NbrRec = 0;
        lists[k]->IdxSel = 0;
        UnloadWorkWindow(k);
    }
    IdxCnt = 0;
    TtlCnt = QString::fromLatin1(NoContestTitle);
    SetBarInfoInk(Blue);
    WriteBarInfo(QStringLiteral("KVR - ") + TtlCnt);
}

void reportFailure(const QString& text) {
    TxtMsg = QStringLiteral("Error while loading contest data (") + text + QStringLiteral(").");
    ShowMessage();
    UnloadLoadMessage();
}

// The columns of the contest row, read before any global changes.
struct ContestRow {
    db::Value titel, category, hrzErr, vtcErr, minDuo, nbrIgn, hghErr;
    db::Value xxxObs, zzzObs, yyyObs, wdtFoc, lftScc, topScc;
};

// Reads the row of IdxCnt; false when there is none.
bool readContestRow(ContestRow* r) {
    ObjRst = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT titel, category, hrz_err, vtc_err, min_duo, nbr_ign, hgh_err, "
                       "xxx_obs, zzz_obs, yyy_obs, wdt_foc, lft_scc, top_scc FROM kvr_cnt "
                       "WHERE cnt_index = %1")
            .arg(IdxCnt),
        db::OpenMode::ReadOnly);
    if (ObjRst->Eof()) {
        CloseSharedRecordset();
        return false;
    }
    db::Value* cols[] = {&r->titel,  &r->category, &r->hrzErr, &r->vtcErr, &r->minDuo,
                         &r->nbrIgn, &r->hghErr,   &r->xxxObs, &r->zzzObs, &r->yyyObs,
                         &r->wdtFoc, &r->lftScc,   &r->topScc};
    for (int i = 0; i < 13; ++i) *cols[i] = ObjRst->Field(i);
    CloseSharedRecordset();
    return true;
}

void takeContestRow(const ContestRow& r) {
    if (!r.titel.isNull()) TtlCnt = r.titel.toString();
    if (!r.category.isNull()) TtlCnt += QStringLiteral(" - ") + r.category.toString();
    auto int16 = [](const db::Value& v, int& g) {
        if (!v.isNull()) g = ToInt16(v.toDouble());
    };
    int16(r.hrzErr, HrzErr);
    int16(r.vtcErr, VtcErr);
    int16(r.minDuo, MinDuo);
    int16(r.nbrIgn, NbrIgn);
    int16(r.hghErr, HghErr);
    if (!r.xxxObs.isNull()) XxxObsCnt = r.xxxObs.toDouble();
    if (!r.zzzObs.isNull()) ZzzObsCnt = r.zzzObs.toDouble();
    if (!r.yyyObs.isNull()) YyyObsCnt = r.yyyObs.toDouble();
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    if (!r.wdtFoc.isNull()) WdtFocCnt = ToInt32(sw * double(r.wdtFoc.toFloat()));
    if (!r.lftScc.isNull()) LftSccCnt = ToInt32(sw * double(r.lftScc.toFloat()));
    if (!r.topScc.isNull()) TopSccCnt = ToInt32(sh * double(r.topScc.toFloat()));

    const double observer = RoundHalfEven(std::sqrt(
        XxxObsCnt * XxxObsCnt + YyyObsCnt * YyyObsCnt + ZzzObsCnt * ZzzObsCnt));
    if (observer < 1500) {
        XxxObsCnt = 1500;
        YyyObsCnt = 1077;
        ZzzObsCnt = 1400;
    }
    if (WdtFocCnt < 20000) WdtFocCnt = ToInt32(1.5 * sw);
    if (LftSccCnt == 0) LftSccCnt = ToInt32(0.6 * sw);
    if (TopSccCnt == 0) TopSccCnt = ToInt32(0.6 * sh);
}

}  // namespace

bool WrtMntFile() {
    return WriteTextLines(FilePath(HomKvr, QStringLiteral("KVR.MNT")),
                          {PrintInt(int16_t(IdxCnt))});
}

void LodContest() {
    ShowLoadMessage();

    // A contest index of 0 selects free rows, a negative one none: neither is a contest.
    ContestRow row;
    bool found = false;
    if (IdxCnt > 0) {
        try {
            if (!ObjDbs) throw db::DbError(QStringLiteral("DataBase not connected"));
            found = readContestRow(&row);
        } catch (const db::DbError& e) {
            CloseSharedRecordset();
            reportFailure(e.text());
            return;
        } catch (const std::exception& e) {
            CloseSharedRecordset();
            reportFailure(QString::fromLocal8Bit(e.what()));
            return;
        }
    }
    if (!found) {
        setNoContest();
        UnloadLoadMessage();
        return;
    }

    takeContestRow(row);
    SetBarInfoInk(Blue);
    WriteBarInfo(QStringLiteral("KVR - ") + TtlCnt);

    // Lists half loaded from two contests must not stay behind: a failure here leaves no
    // contest loaded.
    QString failure;
    bool failed = false;
    try {
        StcCtrLodList();
        CmpCtrLodList();
    } catch (const db::DbError& e) {
        failed = true;
        failure = e.text();
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromLocal8Bit(e.what());
    }
    if (failed) {
        CloseSharedRecordset();
        ObjRst2.reset();
        setNoContest();
        reportFailure(failure);
        return;
    }

    // The monitor only misses its hand-over when the home directory is not writable.
    WrtMntFile();

    if (LstStcCtr.NbrRec > 1 && LstCmpCtr.NbrRec != 0) {
        StcCtrVerGeometry();
        if (TxtMsg.isEmpty()) {
            RefreshWorkWindow(wrk::Flights);
            RefreshWorkWindow(wrk::Calculations);
            UnloadLoadMessage();
        } else {
            UnloadLoadMessage();
            TxtMsg.clear();
            UnloadWorkWindow(3);
            UnloadWorkWindow(4);
        }
    } else {
        UnloadLoadMessage();
        UnloadWorkWindow(3);
        UnloadWorkWindow(4);
    }
}

}  // namespace kvr
