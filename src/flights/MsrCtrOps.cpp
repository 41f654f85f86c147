// The readings of a flight in the flights window: the editor's text stored in kvr_msr with the
// recalculation when its row is left, a station's reading cleared or lost, the flight lost,
// disqualified or removed. Each operation is one transaction over readings, flight, pairs,
// result and places; while it runs no key or click reaches the windows.
#include "MsrCtr.h"

#include "AltitudeCalc.h"
#include "FlightReadings.h"
#include "Results.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/KitSlots.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/ValueFormats.h"
#include "core/WorkWindows.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"

#include <algorithm>

namespace kvr {

namespace {

// The text of a lost reading in the list and the editor. ReadingOf and the lost-station tests
// compare against it exactly, including the inner and trailing spaces, while the editor's text is
// tested as "--" because its spaces are removed first.
const QString kLost = QStringLiteral("- - ");
const QString kTL = QStringLiteral("TL");
const QString kDQ = QStringLiteral("DQ");

// A failed step of an operation, with the kind of its report.
struct OpFailure {
    // In this code 1 goes with opening a recordset or the database, 2 with changing rows and the
    // transaction steps, 3 with appending a row; Check passes on the kind it is given.
    int kind;
    QString text;
};

// Turns a failure returned by a calculation or store routine into a throw, so that it leaves the
// operation's body and Stored undoes everything done so far.
void Check(std::optional<DbFailure> fail) {
    if (fail) throw OpFailure{fail->kind, fail->text};
}

// A statement of the operation; its failure is reported as the given kind.
template <class F>
auto Step(int kind, F&& f) {
    // An OpFailure thrown inside f passes both handlers unchanged, because it is not a
    // std::exception, and so keeps its own kind. Other failures close the shared recordset before
    // they leave, so that none stays open when the transaction is rolled back.
    try {
        return f();
    } catch (const db::DbError& e) {
        CloseSharedRecordset();
        throw OpFailure{kind, e.text()};
    } catch (const std::exception& e) {
        CloseSharedRecordset();
        throw OpFailure{kind, QString::fromLocal8Bit(e.what())};
    }
}

db::Database& Dbs() {
    if (!ObjDbs) throw OpFailure{1, QStringLiteral("- The DataBase is not open -")};
    return *ObjDbs;
}

// Frees the rows of the flight in a table (cnt_index 0), one statement.
void FreeRows(const char* table, int cmp, int fly, int station = 0) {
    // Rows are not deleted: cnt_index 0 marks a row as free, and RowStore and MsrCtrSetFlyLost
    // take such rows again before they append. The other columns keep their old contents until
    // then.
    QString sql = QStringLiteral("UPDATE %1 SET cnt_index = 0 WHERE cnt_index = %2 AND cmp_index = "
                                 "%3 AND fly_index = %4")
                      .arg(QLatin1String(table))
                      .arg(IdxCnt)
                      .arg(cmp)
                      .arg(fly);
    // Station numbers start at 1, so the default 0 frees the flight's rows of all stations.
    if (station > 0) sql += QStringLiteral(" AND stc_index = %1").arg(station);
    db::Database& d = Dbs();
    Step(2, [&] { return d.Execute(sql); });
}

// Row store: the row of the key, else the first free row, else a new one; `set` fills its
// columns (reused tells a free row or an added one from the row of the key).
void RowStore(const char* table, const QString& keyWhere, const db::Params& key,
              const std::function<void(bool reused)>& set) {
    db::Database& d = Dbs();
    const QString t = QLatin1String(table);
    ObjRst = Step(1, [&] {
        return d.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(t, keyWhere),
                               db::OpenMode::Updatable, key);
    });
    // True when the key already has its row; that row is then edited in place, so a key found here
    // gets no second row.
    bool own = !ObjRst->Eof();
    int kind = 2;
    if (!own) {
        ObjRst->Close();
        ObjRst = Step(1, [&] {
            return d.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE cnt_index = 0").arg(t),
                                   db::OpenMode::Updatable);
        });
        // With no free row left the table is opened for appending. Kind 3 then both selects AddNew
        // below and becomes the kind of the report.
        if (ObjRst->Eof()) {
            ObjRst->Close();
            ObjRst = Step(1, [&] { return d.OpenRecordset(t, db::OpenMode::AppendOnly); });
            kind = 3;
        }
    }
    Step(kind, [&] {
        if (kind == 3)
            ObjRst->AddNew();
        else
            ObjRst->Edit();
        set(!own);
        ObjRst->Update();
        return 0;
    });
    CloseSharedRecordset();
}

// The parameters are bound by position, so callers must list them in this order: IdxCnt,
// competitor, flight and, for readings, station.
const QString kMsrKey = QStringLiteral(
    "cnt_index = ? AND cmp_index = ? AND fly_index = ? AND stc_index = ?");
const QString kFlyKey = QStringLiteral("cnt_index = ? AND cmp_index = ? AND fly_index = ?");

// Writes the key into the row being edited or added. A free row still carries cnt_index 0 and the
// numbers of its former owner, so it belongs to this flight only after these three fields are set.
void SetKey(int cmp, int fly) {
    ObjRst->SetField(QStringLiteral("cnt_index"), db::Value(IdxCnt));
    ObjRst->SetField(QStringLiteral("cmp_index"), db::Value(cmp));
    ObjRst->SetField(QStringLiteral("fly_index"), db::Value(fly));
}

// An absent value is written as Null, which is how a lost station is stored; a value of 0 is
// written as the number 0.
void StoreReading(int cmp, int fly, int station, std::optional<float> h, std::optional<float> v) {
    RowStore("kvr_msr", kMsrKey, {IdxCnt, cmp, fly, station}, [&](bool) {
        SetKey(cmp, fly);
        ObjRst->SetField(QStringLiteral("stc_index"), db::Value(station));
        ObjRst->SetField(QStringLiteral("hrz_angle"), h ? db::Value(*h) : db::Value::Null());
        ObjRst->SetField(QStringLiteral("vtc_angle"), v ? db::Value(*v) : db::Value::Null());
    });
}

// The flight row without a point, height or deviation and with the status; the six view
// columns Null on a reused row, or on every row when `clearView`.
void StoreFlightMark(int cmp, int fly, const QString& sts, bool clearView) {
    RowStore("kvr_fly", kFlyKey, {IdxCnt, cmp, fly}, [&](bool reused) {
        SetKey(cmp, fly);
        for (const char* c : {"xxx", "zzz", "hgh", "err"})
            ObjRst->SetField(QString::fromLatin1(c), db::Value::Null());
        ObjRst->SetField(QStringLiteral("sts"), db::Value(sts));
        // A free row may still hold the view of another flight, so its view columns are cleared.
        // The flight's own row keeps them unless clearView is set, as it is for a disqualification
        // but not for a lost flight.
        if (reused || clearView)
            for (const char* c : {"xxx_obs", "zzz_obs", "yyy_obs", "wdt_foc", "lft_scc", "top_scc"})
                ObjRst->SetField(QString::fromLatin1(c), db::Value::Null());
    });
}

// A typed reading as a number: the first comma read as a point; empty and "- - " give 0.
float ReadingOf(const QString& text) {
    if (text.isEmpty() || text == kLost) return 0;
    // For example "12,5" becomes "12.5" and gives 12.5.
    QString t = text;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) t[comma] = QLatin1Char('.');
    return float(Val(t));
}

// The list, the competitor arrays and the window's readings as they were before an operation,
// put back when it fails.
struct Before {
    // Full copies, taken by Stored before the first statement. MsrHrz and MsrVtc are not among
    // them, so an operation whose body changes those keeps the old pair and puts it back itself.
    WrkLst cmp = LstCmpCtr;
    FlyArray<int16_t> hgh = HghCmp, err = ErrCmp;
    FlyArray<QString> sts = StsCmp;
    CmpArray<int16_t> res = ResCmp, plc = PlcCmp;
    void restore() const {
        LstCmpCtr = cmp;
        HghCmp = hgh;
        ErrCmp = err;
        StsCmp = sts;
        ResCmp = res;
        PlcCmp = plc;
    }
};

}  // namespace

// ---- the transaction of an operation --------------------------------------------------------

bool MsrCtr::Stored(const std::function<void()>& body, int row, int fly) {
    // Runs body as one unit and returns whether it succeeded. Bodies may change the competitor
    // arrays directly, since these copies undo that on failure; what must follow only a success,
    // such as the list lines and buttons, belongs after the call.
    const Before before;
    bool own = false;
    try {
        db::Database& d = Dbs();
        // If a transaction is already open the operation joins it: own stays false, and neither
        // the commit here nor the rollback in Failed is done, which leaves both to whoever began
        // it.
        if (!d.InTransaction()) {
            Step(2, [&] {
                d.BeginTrans();
                return 0;
            });
            own = true;
        }
        body();
        if (beforeCommit) Step(2, [&] {
                beforeCommit();
                return 0;
            });
        // A failing commit is handled like any other failed step and ends in Failed.
        if (own) Step(2, [&] {
                d.CommitTrans();
                return 0;
            });
        return true;
    } catch (const OpFailure& f) {
        return Failed(f.kind, f.text, own, &before, row, fly);
    } catch (const db::DbError& e) {
        return Failed(2, e.text(), own, &before, row, fly);
    } catch (const std::exception& e) {
        return Failed(2, QString::fromLocal8Bit(e.what()), own, &before, row, fly);
    }
}

// After a failed step: the transaction rolled back, the lists and arrays as they were, one
// report, the flight shown as the tables hold it and the window enabled.
bool MsrCtr::Failed(int kind, const QString& text, bool own, const void* state, int row, int fly) {
    // The state is passed as a void pointer because Before is local to this source file and the
    // class declaration cannot name it. It must point to the Before of the running Stored call.
    const Before& before = *static_cast<const Before*>(state);
    {
        // The order matters: the recordset is closed before the rollback, and the arrays are put
        // back before anything is drawn from them. An error in the rollback itself is swallowed so
        // that the remaining clean-up still runs.
        CloseSharedRecordset();
        if (own && ObjDbs) {
            try {
                if (ObjDbs->InTransaction()) ObjDbs->Rollback();
            } catch (...) {
            }
        }
        before.restore();
        // The normal pointer returns before the failure is reported.
        Busy(false);
        DbsErrHandler(kind, text);
        // The flight and the results as the tables hold them again; one report is enough.
        if (IsLoaded() && LstCmpCtr.IdxSel == row && IdxFly == fly) {
            // Only done while the same competitor and flight are still shown. A second read
            // failure is dropped here.
            try {
                MsrCtrLodFlight();
            } catch (...) {
                CloseSharedRecordset();
            }
            MsrCtrDrwFrame(lst.IdxSel, 1);
        }
        CmpCtrShwRecList();
        RefreshWorkWindow(wrk::Calculations);
        // MsrCtrSetMsrValue disables the window before it calculates and returns early on failure,
        // so it has to be enabled here.
        if (IsLoaded()) SetEnabled(true);
        return false;
    }
}

// Callers put the flight's new height and status into the arrays first. If the best result stays
// the same, no place can change and nothing more is stored. Otherwise the result is stored, and
// then the places are calculated again and redrawn for every competitor, since one new result can
// shift the others. It must run inside Stored, because a failure is thrown.
void MsrCtr::ResultUpdate(int row, int fly) {
    CmpCtrSetFlight(row, fly);
    const int result = CmpBestResult(row);
    if (result == ResCmp(row)) return;
    Check(CmpStoreResult(row, result));
    CmpCtrSetResult(row);
    Check(CmpClcPlacesStore());
    for (int k = 1; k <= LstCmpCtr.NbrRec; ++k) CmpCtrSetPlace(k);
    CmpCtrDrwFrame(row, 2);
}

void MsrCtr::Recalculate(int row, int fly, bool resultAlways) {
    // The window's readings go into the globals only now: the plan view and the flight view
    // fill them from the tables while they are up.
    ResetFlightReadings();
    // The limit keeps the index within the station arrays; element 0 is not used.
    const int n = std::clamp(LstStcCtr.NbrRec, 0, MaxStc);
    for (int k = 1; k <= n; ++k) {
        HrzAng[size_t(k)] = MsrHrz[size_t(k)];
        VtcAng[size_t(k)] = MsrVtc[size_t(k)];
    }
    // Taken before the calculation, which overwrites both, to tell afterwards whether the flight
    // came out differently.
    const int oldHgh = HghCmp(fly, row);
    const QString oldSts = StsCmp(fly, row);
    Check(FlyClcAltitudeStore(row, fly));
    // With resultAlways the result is checked even if height and status are unchanged, as after
    // clearing or losing a station. A typed value passes false and then only has its flight entry
    // refreshed.
    if (resultAlways || HghCmp(fly, row) != oldHgh || StsCmp(fly, row) != oldSts)
        ResultUpdate(row, fly);
    else
        CmpCtrSetFlight(row, fly);
}

void MsrCtr::Busy(bool on) {
    if (!IsLoaded()) return;
    if (on) {
        SetMousePointer(ui::MousePointer::Hourglass);
        list.RecLstPct.SetMousePointer(ui::MousePointer::Hourglass);
    } else {
        SetMousePointer(ui::MousePointer::Default);
        SetCustomPointer(list.RecLstPct);
    }
}

// ---- storing the editor's text --------------------------------------------------------------

void MsrCtr::MsrCtrSetMsrValue(int column, int rowLeft) {
    // TxtMsg doubles as the refusal flag: VerInpValue leaves its message there, so an old text
    // would make a good value look refused.
    TxtMsg.clear();
    const int station = lst.IdxSel;
    const int row = LstCmpCtr.IdxSel;
    const int fly = IdxFly;
    if (station < 1 || station > lst.NbrRec || row < 1) return;
    // Spaces are removed so that the displayed "- - " and a typed "--" are treated alike. The
    // words tested next act on the whole station or flight, whichever column the editor is in.
    QString text = ValInpTxt.Text().toUpper().trimmed();
    text.remove(QLatin1Char(' '));
    if (text.isEmpty()) return MsrCtrClrMsrValue(station);
    if (text == QLatin1String("--") || text == kTL) return MsrCtrSetStcLost(station);
    if (text == kDQ) return MsrCtrDsqFlight();

    const QString value = VerInpValue(text, QStringLiteral("NBR_3,2"));
    if (!TxtMsg.isEmpty()) return;
    if (column == 1 && ReadingOf(value) < 0) {
        TxtMsg = Lng("- Vertical Tracking Angle must not be negative -",
                     "- Der VertikalWinkel darf nicht kleiner als Null sein -");
        return;
    }
    // The editor shows the value after one leading space, with the caret behind that space.
    ValInpTxt.SetText(QStringLiteral(" ") + value);
    ValInpTxt.SetSelStart(1);

    const QString line = lst.TxtRec[station];
    // Horizontal is field 2 of the line and vertical field 3. Column 0 therefore reads field 2
    // and, as the other one, 3 - 0 = 3; column 1 reads field 3 and 3 - 1 = 2.
    const QString old = LineField(line, column + 2);
    const QString other = LineField(line, 3 - column);
    if (old == value && rowLeft == 0) return;
    const float h = ReadingOf(column == 0 ? value : other);
    const float v = ReadingOf(column == 1 ? value : other);
    const int cmp = CmpIndexOfRow(row);
    const size_t s = size_t(station);

    // What the row leaves to calculate: nothing when the readings are those the flight was
    // calculated from; nothing either for a flight without a computed status while fewer than
    // two stations have a vertical reading (a computed flight always follows its readings).
    const bool readingsChanged = rowLeft == 1 && (h != MsrHrz[s] || v != MsrVtc[s]);
    bool calculate = false;
    if (readingsChanged) {
        const QString sts = StsCmp(fly, row);
        // The edited station counts with its new value v, because MsrVtc still holds the old one.
        // For example, with no status, 31.5 stored for station 1 and 30 now entered for station 2,
        // the count is 2 and the flight is calculated.
        int verticals = 0;
        for (int k = 1; k <= lst.NbrRec; ++k)
            if ((k == station ? v : MsrVtc[size_t(k)]) != 0) ++verticals;
        calculate = !(sts.isEmpty() || sts == kDQ) || verticals >= 2;
    }
    // Equal text alone is not enough to stop. A value stored earlier with rowLeft 0 is already in
    // the list line but not in MsrHrz and MsrVtc, so leaving the row can still owe a calculation.
    if (old == value && !readingsChanged) return;

    const ui::InputHold hold;
    const float keepH = MsrHrz[s], keepV = MsrVtc[s];
    if (calculate) {
        Busy(true);
        // Lets the hourglass appear before the calculation starts; the input hold is already in
        // place.
        ui::DoEvents();
        if (IsLoaded()) SetEnabled(false);
    }
    const bool ok = Stored(
        [&] {
            if (old != value) StoreReading(cmp, fly, station, h, v);
            // The readings are taken over even when nothing is calculated yet, so that the next
            // station's count of vertical readings includes this one.
            if (readingsChanged) {
                MsrHrz[s] = h;
                MsrVtc[s] = v;
            }
            if (calculate) Recalculate(row, fly, false);
        },
        row, fly);
    if (!ok) {
        MsrHrz[s] = keepH;
        MsrVtc[s] = keepV;
        return;
    }
    // StationLine takes both columns, so the unchanged one is passed back as it was.
    if (old != value) {
        if (column == 0)
            StationLine(station, value, other);
        else
            StationLine(station, other, value);
        RowRedraw(station);
    }
    if (!calculate) return;
    if (IsLoaded()) {
        // A button's top of -600 shows its status as set and 0 as not set. A flight just
        // calculated is no longer disqualified, but it may have come out as lost.
        FlyDsqImg.SetTop(0);
        FlyTrkImg.SetTop(StsCmp(fly, row) == kTL ? -600 : 0);
    }
    RefreshWorkWindow(wrk::Calculations);
    ui::Beep();
    Busy(false);
    if (IsLoaded()) {
        // The window is enabled before the editor gets the focus, and the focus is taken only if
        // this window is the active one.
        SetEnabled(true);
        if (IsActive() && ValFrmPct.Visible()) ValInpTxt.SetFocus();
    }
}

// ---- one station ----------------------------------------------------------------------------

void MsrCtr::MsrCtrClrMsrValue(int station) {
    const QString line = lst.TxtRec[station];
    if (LineField(line, 2).isEmpty() && LineField(line, 3).isEmpty()) return;
    // Looks for another station with any text; "- - " counts as text too. If there is none,
    // clearing this station would leave a flight without readings, so the whole flight is removed
    // instead.
    bool last = true;
    for (int k = 1; k <= lst.NbrRec && last; ++k)
        if (k != station && (!LineField(lst.TxtRec[k], 2).isEmpty() ||
                             !LineField(lst.TxtRec[k], 3).isEmpty()))
            last = false;
    if (last) return MsrCtrRmvFlight();

    const ui::InputHold hold;
    const int row = LstCmpCtr.IdxSel, fly = IdxFly, cmp = CmpIndexOfRow(row);
    const size_t s = size_t(station);
    const float keepH = MsrHrz[s], keepV = MsrVtc[s];
    const bool ok = Stored(
        [&] {
            // The station's row is freed, whereas a lost station keeps a row with Null readings.
            // The window's copy is set to 0 before Recalculate, which reads it.
            FreeRows("kvr_msr", cmp, fly, station);
            MsrHrz[s] = 0;
            MsrVtc[s] = 0;
            Recalculate(row, fly, true);
        },
        row, fly);
    if (!ok) {
        MsrHrz[s] = keepH;
        MsrVtc[s] = keepV;
        return;
    }
    StationLine(station, QString(), QString());
    RowRedraw(station);
    if (IsLoaded()) {
        FlyDsqImg.SetTop(0);
        FlyTrkImg.SetTop(StsCmp(fly, row) == kTL ? -600 : 0);
    }
    RefreshWorkWindow(wrk::Calculations);
}

void MsrCtr::MsrCtrSetStcLost(int station) {
    ValInpTxt.SetText(QStringLiteral(" ") + kLost);
    ValInpTxt.SetSelStart(1);
    const QString line = lst.TxtRec[station];
    if (LineField(line, 2) == kLost && LineField(line, 3) == kLost) return;
    // With three stations, if 1 and 2 already show "- - " and 3 is now lost, the flight as a whole
    // becomes lost. One lost column is enough for another station to count.
    bool all = true;
    for (int k = 1; k <= lst.NbrRec && all; ++k)
        if (k != station && !lst.TxtRec[k].contains(kLost)) all = false;
    if (all) return MsrCtrSetFlyLost();

    const ui::InputHold hold;
    const int row = LstCmpCtr.IdxSel, fly = IdxFly, cmp = CmpIndexOfRow(row);
    const size_t s = size_t(station);
    const float keepH = MsrHrz[s], keepV = MsrVtc[s];
    const bool ok = Stored(
        [&] {
            StoreReading(cmp, fly, station, std::nullopt, std::nullopt);
            MsrHrz[s] = 0;
            MsrVtc[s] = 0;
            Recalculate(row, fly, true);
        },
        row, fly);
    if (!ok) {
        MsrHrz[s] = keepH;
        MsrVtc[s] = keepV;
        return;
    }
    StationLine(station, kLost, kLost);
    RowRedraw(station);
    if (IsLoaded()) {
        FlyDsqImg.SetTop(0);
        FlyTrkImg.SetTop(StsCmp(fly, row) == kTL ? -600 : 0);
    }
    RefreshWorkWindow(wrk::Calculations);
}

// ---- the whole flight -----------------------------------------------------------------------

void MsrCtr::MsrCtrSetFlyLost() {
    ValInpTxt.SetText(kLost);
    const int row = LstCmpCtr.IdxSel;
    if (row < 1) return;
    const ui::InputHold hold;
    const int fly = IdxFly, cmp = CmpIndexOfRow(row);
    const int n = lst.NbrRec;
    const bool ok = Stored(
        [&] {
            // The flight is marked first, then the arrays follow, because ResultUpdate at the end
            // works with the new height and status.
            StoreFlightMark(cmp, fly, kTL, false);
            HghCmp(fly, row) = 0;
            ErrCmp(fly, row) = 0;
            StsCmp(fly, row) = kTL;
            // Freeing the old rows before the query below makes them available for reuse at once.
            FreeRows("kvr_msr", cmp, fly);
            // A row of Null readings for every station: the free rows first, then appended.
            db::Database& d = Dbs();
            ObjRst = Step(1, [&] {
                return d.OpenRecordset(QStringLiteral("SELECT * FROM kvr_msr WHERE cnt_index = 0"),
                                       db::OpenMode::Updatable);
            });
            // Switches once and stays set. With five stations and three free rows, stations 1 to 3
            // reuse rows and 4 and 5 are appended.
            bool appending = false;
            for (int i = 1; i <= n; ++i) {
                if (!appending && ObjRst->Eof()) {
                    ObjRst->Close();
                    ObjRst = Step(1, [&] {
                        return d.OpenRecordset(QStringLiteral("kvr_msr"), db::OpenMode::AppendOnly);
                    });
                    appending = true;
                }
                Step(appending ? 3 : 2, [&] {
                    if (appending)
                        ObjRst->AddNew();
                    else
                        ObjRst->Edit();
                    SetKey(cmp, fly);
                    ObjRst->SetField(QStringLiteral("stc_index"), db::Value(i));
                    ObjRst->SetField(QStringLiteral("hrz_angle"), db::Value::Null());
                    ObjRst->SetField(QStringLiteral("vtc_angle"), db::Value::Null());
                    ObjRst->Update();
                    // Moves on to the next free row; the append recordset has no next row to go
                    // to.
                    if (!appending) ObjRst->MoveNext();
                    return 0;
                });
            }
            CloseSharedRecordset();
            FreeRows("kvr_clc", cmp, fly);
            ResultUpdate(row, fly);
        },
        row, fly);
    if (!ok) return;
    // Done only after the commit, so a failed operation leaves these fields to the reload in
    // Failed.
    MsrHrz.fill(0);
    MsrVtc.fill(0);
    for (int i = 1; i <= n; ++i) {
        // Each station now has a row, but neither of its readings is other than Null.
        FlgMsr[size_t(i)] = 1;
        FlgHrz[size_t(i)] = FlgVtc[size_t(i)] = 0;
        StationLine(i, kLost, kLost);
    }
    if (IsLoaded()) {
        FlyTrkImg.SetTop(-600);
        FlyDsqImg.SetTop(0);
    }
    ListReset();
    RefreshWorkWindow(wrk::Calculations);
}

void MsrCtr::MsrCtrDsqFlight() {
    ValInpTxt.SetText(QStringLiteral(" "));
    const int row = LstCmpCtr.IdxSel;
    if (row < 1) return;
    const ui::InputHold hold;
    const int fly = IdxFly, cmp = CmpIndexOfRow(row);
    // Set inside the body and read after it. An already disqualified flight leaves the body early,
    // so its empty transaction is committed and only the editor's text has changed.
    bool already = false;
    const bool ok = Stored(
        [&] {
            db::Database& d = Dbs();
            ObjRst = Step(1, [&] {
                return d.OpenRecordset(
                    QStringLiteral("SELECT sts FROM kvr_fly WHERE ") + kFlyKey,
                    db::OpenMode::ReadOnly, {IdxCnt, cmp, fly});
            });
            already = !ObjRst->Eof() && ObjRst->Field(0).toString().trimmed() == kDQ;
            CloseSharedRecordset();
            if (already) return;
            // All view columns are cleared here, even on the flight's own row.
            StoreFlightMark(cmp, fly, kDQ, true);
            HghCmp(fly, row) = 0;
            ErrCmp(fly, row) = 0;
            StsCmp(fly, row) = kDQ;
            FreeRows("kvr_msr", cmp, fly);
            FreeRows("kvr_clc", cmp, fly);
            ResultUpdate(row, fly);
        },
        row, fly);
    if (!ok || already) return;
    MsrHrz.fill(0);
    MsrVtc.fill(0);
    FlgMsr.fill(0);
    for (int i = 1; i <= lst.NbrRec; ++i) StationLine(i, QString(), QString());
    if (IsLoaded()) {
        FlyDsqImg.SetTop(-600);
        FlyTrkImg.SetTop(0);
    }
    ListReset();
    RefreshWorkWindow(wrk::Calculations);
}

void MsrCtr::MsrCtrRmvFlight() {
    ValInpTxt.SetText(QStringLiteral(" "));
    const int row = LstCmpCtr.IdxSel;
    if (row < 1) return;
    // The places redrawn let events run: a click on another competitor meanwhile must not
    // make this removal free his rows.
    const ui::InputHold hold;
    // Competitor and flight are read once, under the hold, and used for every statement of the
    // removal.
    const int fly = IdxFly, cmp = CmpIndexOfRow(row);
    const bool ok = Stored(
        [&] {
            db::Database& d = Dbs();
            // The flight's row is freed, not marked, so the flight no longer exists in the table.
            // Its status becomes empty and all three buttons go back to 0 below.
            Step(2, [&] {
                return d.Execute(QStringLiteral("UPDATE kvr_fly SET cnt_index = 0 WHERE ") +
                                     kFlyKey,
                                 {IdxCnt, cmp, fly});
            });
            HghCmp(fly, row) = 0;
            ErrCmp(fly, row) = 0;
            StsCmp(fly, row) = QString();
            ResultUpdate(row, fly);
            FreeRows("kvr_msr", cmp, fly);
            FreeRows("kvr_clc", cmp, fly);
        },
        row, fly);
    if (!ok) return;
    // The window now matches a flight that was never entered: no readings, no station rows and
    // empty lines.
    MsrHrz.fill(0);
    MsrVtc.fill(0);
    FlgMsr.fill(0);
    for (int i = 1; i <= lst.NbrRec; ++i) StationLine(i, QString(), QString());
    if (IsLoaded()) {
        FlyRmvImg.SetTop(0);
        FlyTrkImg.SetTop(0);
        FlyDsqImg.SetTop(0);
    }
    ListReset();
    RefreshWorkWindow(wrk::Calculations);
}

}  // namespace kvr
