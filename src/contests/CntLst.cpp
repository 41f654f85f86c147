/*
 * Shows the stored contests as a modal list and lets the user load, delete, export or import one.
 * ShowCntLst reads the lines from kvr_cnt before the window opens, CntLstLodForm sizes the window
 * to them, and closing it drops them again, so each showing starts with a fresh read. Icons and
 * keys lead to the same command methods, which take the contest index from the selected line's
 * text. Results leave through shared globals: IdxCnt is the current contest, IdxImp the imported
 * one. A needed reload of the current contest is only flagged while the window is open and runs
 * after it has closed.
 */
#include "CntLst.h"

#include "CntImp.h"
#include "ContestFile.h"

#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/KvrDmy.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/WorkPictures.h"
#include "core/WorkWindows.h"

#include "platform/base/ProgramState.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvr {

namespace {

// The list's position in the window. CntLstLodForm uses the same top again when it works out the
// window's height, so both follow a change here.
constexpr double kListLeft = 600, kListTop = 900;
constexpr double kDescriptionWidth = 6210;  // the room that header and icon strip need
// Equals the width CntLstLodForm gives the list when there are no lines: no date column, the
// minimum description width and 180, together 6390. CntLstListWidth returns it while the window is
// closed.
constexpr double kEmptyListWidth = kDescriptionWidth + 180;
// A line is stored as index, character 20, date, character 9, description, for example "12", then
// "05.06.2021", then "Title - Category   Location". CntLstReadLines builds it; DateOf,
// DescriptionOf and ContestOf take it apart, so a change of the markers or their order concerns
// all four.
const QChar kIndexEnd(char16_t(20));
const QChar kDateEnd(char16_t(9));

// The icons of the strip by their command number and their left in it.
constexpr std::pair<int, double> kIcons[] = {{1, 0}, {2, 570}, {11, 1350}, {12, 2070}, {48, 2850}};

// The tables of a contest, in the order the delete frees them.
const char* const kContestTables[] = {"kvr_cnt", "kvr_stc", "kvr_cmp",
                                      "kvr_fly", "kvr_msr", "kvr_clc"};

const char* const kNoContestTitle = "No Contest Loaded - Use List of Contests to Load ContestData";

// Drawn once, at the first call, and kept. The white text lies one pixel right of and below the
// blue one and has to be drawn first, so that it shows only as a light edge.
const QImage& HeaderPicture() {
    static const QImage img = [] {
        QImage i = BlankPicture(160, 32, QColor(192, 192, 192));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(PictureFace(17));
        const QString title = QStringLiteral("Contests");
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRectF(5, 1, 155, 32), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.setPen(QColor(0, 0, 128));
        p.drawText(QRectF(4, 0, 155, 32), Qt::AlignVCenter | Qt::AlignLeft, title);
        return i;
    }();
    return img;
}

// The date column and the description of a line.
QString DateOf(const QString& line) {
    // A missing end marker gives b = -1, which is below any valid a, so the one comparison covers
    // that case too. A contest without a date has the two markers side by side and gives an empty
    // string.
    const qsizetype a = line.indexOf(kIndexEnd), b = line.indexOf(kDateEnd);
    if (a < 0 || b < a) return QString();
    return line.mid(a + 1, b - a - 1);
}
QString DescriptionOf(const QString& line) {
    const qsizetype b = line.indexOf(kDateEnd);
    return b < 0 ? QString() : line.mid(b + 1);
}

}  // namespace

// The calls that lead out of the list. The commands go through these slots rather than calling the
// functions directly, so a slot can be given another function without touching the window.
CntLstSlots::CntLstSlots()
    : importWindow([] { ShowCntImp(); }),
      exportFile([](ChromeForm& f, int cnt) { CntLstWrkExport(f, cnt); }),
      loadContest(SaysNotAvailable({"The loading of a contest", "Das Laden eines Wettbewerbs"})) {
}

CntLstSlots& CntLstCalls() { return OwnedState<CntLstSlots>(); }

// Wires the parts together once; what depends on the lines, such as widths, position and
// scrolling, is set by CntLstLodForm at each showing.
CntLst::CntLst()
    : ChromeForm(ChromeParts{false, 1, true}),
      list(*this, lst, RecordList::Options{true, true, true, false}) {
    SetCaption(QStringLiteral("List of Contests"));
    SetBackColor(colour::LightGrey);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetCustomPointer(*this);
    TagFrm = QStringLiteral("0111");
    dragRules.dragHover = true;

    HdrImg().SetPicture(HeaderPicture());
    HdrImg().Move(210, 120);

    hover.textOf = [this](int c) { return TextOf(c); };
    hover.write = [this](const QString& t) { WrtInfText(*this, t); };
    hover.panel = &InfPnlPct();
    hover.blueEveryCall = true;
    hover.icons = &icons;
    hover.boxCount = 1;
    hover.boxLook = [this](int i, int look) { ShowCloseBoxLook(i, look); };
    hover.thumbLook = [this](int look) { DrwScrPointer(list, look); };

    for (const auto& [n, left] : kIcons) SetCustomPointer(icons.Add(n, WorkIconPicture(n), left));
    icons.hover = &hover;
    icons.command = [this](int n) { RunIcon(n); };
    // A press on the icon strip gives the focus back to the rows, where the Delete key is handled.
    icons.onStripDown = [this] { list.RecLstPct.SetFocus(); };

    // The list's rows are a point smaller than the other lists'.
    list.RecLstPct.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8});
    AttachModalList(*this, list, hover);
    list.showRecord = [this](int r, int y) { CntLstShwRecord(r, y); };
    list.defaultCommand = [this] { CntLstWrkLoad(); };
    list.isWindowKey = [](int code, int shift) {
        return shift == 0 && (code == ui::key::Return || code == ui::key::F1);
    };
    // Keeps the number of rows the user has sized the list to; CntLstLodForm starts from it the
    // next time.
    list.rowsChanged = [this] { NrwCntLst = lst.NrwLst; };
    // Delete is handled here because the window's OnKeyDown has no case for it and leaves the key
    // code untouched. Setting k to 0 marks the key as used; with Shift, Ctrl or Alt it goes on to
    // the list like other keys.
    list.RecLstPct.onKeyDown = [this](int& k, int s) {
        if (k == ui::key::Delete && s == 0) {
            k = 0;
            CntLstWrkDelete();
            return;
        }
        list.ListKeyDown(k, s);
    };
}

std::optional<HoverText> CntLst::TextOf(int code) {
    switch (code) {
    case hov::Idle: return HoverText{QStringLiteral("List of stored Contests ...")};
    case hov::Header: return HoverText{QStringLiteral("Move Window  [ Alt + <- | -> ]")};
    case hov::HeaderDrag: return HoverText{QStringLiteral("Move Mouse to Move Window")};
    case hov::Grip:
        return HoverText{QStringLiteral("Change Size of the DataWindow  [ Alt +/- ]")};
    case hov::GripDrag:
        return HoverText{QStringLiteral("Move Mouse to Change Size of the DataWindow ")};
    case hov::IconBase + 1: return HoverText{QStringLiteral("Load Contest  [ Enter ]")};
    case hov::IconBase + 2: return HoverText{QStringLiteral("Delete Contest  [ Delete ]")};
    case hov::IconBase + 11:
        return HoverText{QStringLiteral("Export Contest as DataFile on Disk A:")};
    case hov::IconBase + 12: return HoverText{QStringLiteral("Select DataFile for Import ...")};
    case hov::IconBase + 48:
        return HoverText{QStringLiteral("Info about List of Contests  [ F1 ]")};
    case hov::CloseBox: return HoverText{QStringLiteral("Cancel Action  [ Esc ]")};
    case hov::List:
        return HoverText{
            QStringLiteral("Click on Contest wich you want to Load, Delete or Export")};
    case hov::Thumb: return HoverText{QStringLiteral("Press left MouseButton to Scroll")};
    case hov::ThumbDrag: return HoverText{QStringLiteral("Move Mouse to Scroll")};
    case hov::Track: return HoverText{QStringLiteral("Click to Jump")};
    default: return std::nullopt;
    }
}

// ---- the lines ------------------------------------------------------------------------------

bool CntLst::CntLstReadLines(int select) {
    // The lines are gathered here first and moved into lst only after the whole query has
    // succeeded, so a failing read leaves the shown list as it was.
    std::vector<QString> lines;
    int selected = 0;
    try {
        // Throwing here sends a closed database down the same path as a failing query: recordset
        // closed, error handler called, false returned.
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        // Rows with index 0 are left out because DeleteRows frees a contest by setting its index
        // to 0.
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT cnt_index, date, titel, category, location FROM kvr_cnt "
                           "WHERE cnt_index > 0 ORDER BY date"),
            db::OpenMode::ReadOnly);
        for (; !ObjRst->Eof(); ObjRst->MoveNext()) {
            const int64_t idx = ObjRst->Field(0).toInt();
            const db::Value date = ObjRst->Field(1), titel = ObjRst->Field(2),
                            category = ObjRst->Field(3), location = ObjRst->Field(4);
            QString description = titel.toString();
            if (!category.isNull()) description += QStringLiteral(" - ") + category.toString();
            if (!location.isNull()) description += QStringLiteral("   ") + location.toString();
            lines.push_back(StrInt(idx) + kIndexEnd +
                            (date.isNull() ? QString() : date.toDate().toString(u"dd.MM.yyyy")) +
                            kDateEnd + description);
            // Taken after the push, so it is the line's number counted from 1, as TxtRec counts.
            if (idx == select) selected = int(lines.size());
        }
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        return false;
    }
    lst.TxtRec.clear();
    for (size_t i = 0; i < lines.size(); ++i) lst.TxtRec[int(i + 1)] = lines[i];
    lst.NbrRec = int(lines.size());
    // If the wanted contest is not among the lines, the last one is selected, which the query's
    // order makes the one with the latest date. With no lines this gives 0, meaning no selection.
    lst.IdxSel = selected > 0 ? selected : lst.NbrRec;
    lst.IdxTop = 0;
    return true;
}

// Returns 0 for a line number outside 1 to NbrRec or a line without its marker. The query admits
// only indexes above 0, so 0 cannot be mistaken for a contest.
int CntLst::ContestOf(int i) const {
    if (i < 1 || i > lst.NbrRec) return 0;
    const QString line = lst.TxtRec[i];
    const qsizetype end = line.indexOf(kIndexEnd);
    return end < 0 ? 0 : int(Val(line.left(end)));
}

// ---- layout ---------------------------------------------------------------------------------

void CntLst::CntLstLodForm() {
    // Needs the lines already read, since the widths, the window's size and the first scroll
    // position come from them.
    IdxHov = 0;
    ReloadAfterClose = false;
    // CntLstWrkLoad compares with this index later, when IdxCnt may have been set to 0 by a
    // delete.
    CurrentAtLoad = IdxCnt;
    lst.NrwLst = std::max(3, NrwCntLst);
    SetCustomPointer(*this);

    // The date column's room and the widest description, in the rows' own font.
    ui::PictureBox& pic = list.RecLstPct;
    // Has to come before the measuring below, because bold text is wider.
    pic.SetFontBold(BldRec == 1);
    // The dates are printed from x = 150, so the 390 leaves 240 between the date and the
    // description. A date 900 wide puts the descriptions at 1290.
    LftTxt = lst.NbrRec > 0 ? int(RoundHalfEven(390 + pic.TextWidth(DateOf(lst.TxtRec[1])))) : 0;
    double widest = kDescriptionWidth;
    for (int i = 1; i <= lst.NbrRec; ++i)
        widest = std::max(widest, pic.TextWidth(DescriptionOf(lst.TxtRec[i])));
    const double description = std::ceil(widest);

    // With LftTxt 1290 and the minimum description of 6210 the list is 7680 wide and the window
    // 8415: 600 to the left of the list and 135 to its right.
    const double listWidth = LftTxt + description + 180;
    const double W = LftTxt + description + 915;
    const double H = kListTop + RecordList::ListHeight(lst.NrwLst) + 600;
    double left = LftCntLst, top = TopCntLst;
    // The saved position may not suit the present width or screen. With a screen 15360 wide, a
    // left of 10000 and a window of 8415, the window moves to 6945.
    if (left + W > ui::ScreenWidth()) left = ui::ScreenWidth() - W;
    if (top + H > ui::ScreenHeight()) top = ui::ScreenHeight() - H;
    SetFrmFrame(*this, left, top, W, H);

    HdrImg().Move(210, 120);
    PlaceCloseBox();
    for (const auto& [n, x] : kIcons) {
        icons.WrkCtrImg[n].Move(x, 0);
        SetCustomPointer(icons.WrkCtrImg[n]);
    }
    icons.Place(WinCtrPct().Left(), 300, BackColor());
    icons.WrkCtrPct.SetEnabled(true);

    list.Place(kListLeft, kListTop, listWidth, 600);
    list.SizImg.SetPicture(SizeGripPicture(int(RoundHalfEven(W / 15))));
    DrwInfPanel(*this);
    TagFrm = QStringLiteral("0111");

    // The page that shows the selection.
    if (lst.NbrRec > lst.NrwLst && lst.IdxSel > lst.NrwLst - 1)
        lst.IdxTop = lst.IdxSel - lst.NrwLst + 1;
    DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
    list.ShwRecList();
    list.DrwFrame(lst.IdxSel, 1);
    SetAutoRedraw(false);
    SetInfText(hov::Idle);
}

// Prints one line at the height the list passes in. LftTxt must be the value measured from the
// current lines, or the description would not line up with its column.
void CntLst::CntLstShwRecord(int RECx, int YY) {
    ui::PictureBox& pic = list.RecLstPct;
    const QString line = lst.TxtRec[RECx];
    pic.SetCurrentX(150);
    pic.SetCurrentY(YY);
    pic.Print(DateOf(line), false);
    pic.SetCurrentX(LftTxt);
    pic.SetCurrentY(YY);
    pic.Print(DescriptionOf(line), false);
}

// Redraws after the lines have changed while the window is open, as a delete or an import does.
// The bar is hidden and the scroll position reset once all lines fit.
void CntLst::ShowSelection() {
    if (lst.NbrRec > lst.NrwLst) {
        DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
    } else {
        lst.IdxTop = 0;
        list.ScrBarPct.SetVisible(false);
    }
    list.ShwRecList();
    list.DrwFrame(lst.IdxSel, 1);
}

// ---- commands -------------------------------------------------------------------------------

void CntLst::RunIcon(int n) {
    switch (n) {
    case 1: CntLstWrkLoad(); break;
    case 2: CntLstWrkDelete(); break;
    case 11: CntLstWrkExport(); break;
    case 12: CntLstWrkImport(); break;
    case 48: CntLstWrkHelp(QStringLiteral("0248")); break;
    default: break;
    }
}

// Undoes what a command did to the pointer, its icon and the strip. CntLstWrkDelete calls it on
// each way out after it has disabled the strip.
void CntLst::AtRest(int icon) {
    SetCustomPointer(*this);
    icons.Release(icon, 0);
    icons.WrkCtrPct.SetEnabled(true);
}

// Reads no contest data itself: it puts the chosen index into IdxCnt and closes the window.
void CntLst::CntLstWrkLoad() {
    if (lst.IdxSel < 1 || lst.IdxSel > lst.NbrRec) {
        ui::Beep();
        return;
    }
    // The contest is the one of the line selected when the command began.
    const int cnt = ContestOf(lst.IdxSel);
    const ui::InputHold hold;
    icons.WrkCtrPct.SetEnabled(false);
    icons.Hold(1, 1);
    SetMousePointer(ui::MousePointer::Hourglass);
    ui::DoEvents();
    icons.Release(1, 1);
    // The current contest was deleted here and another one took its index since.
    if (IdxCnt == 0 && cnt == CurrentAtLoad) ReloadAfterClose = true;
    // Suppose contest 7 was current at opening, was deleted here and an import then received index
    // 7. IdxCnt goes from 7 to 0 and back to 7, so its value alone shows no change and only the
    // flag set above tells of it.
    IdxCnt = cnt;
    Unload();
}

// The index is read before the export starts and handed over by value, so a later change of the
// selection does not affect which contest is written.
void CntLst::CntLstWrkExport() {
    if (lst.IdxSel < 1 || lst.IdxSel > lst.NbrRec) {
        ui::Beep();
        return;
    }
    const int cnt = ContestOf(lst.IdxSel);
    ui::RunHoldingInput([this, cnt] { CntLstCalls().exportFile(*this, cnt); });
}

// Removes no rows: it sets cnt_index to 0 in each table, which takes the contest out of the list's
// query. Returns false after any failure, with the error already passed to DbsErrHandler.
bool CntLst::DeleteRows(int n) {
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        db::Database& d = *ObjDbs;
        // All six tables or none: a contest is never left half freed.
        d.BeginTrans();
        try {
            for (const char* table : kContestTables)
                d.Execute(QStringLiteral("UPDATE %1 SET cnt_index = 0 WHERE cnt_index = %2")
                              .arg(QLatin1String(table))
                              .arg(n));
            // Stands inside the inner try so that a failing commit is rolled back as well.
            d.CommitTrans();
        } catch (...) {
            try {
                // An error during the rollback is swallowed on purpose, so that the rethrow below
                // reports the first error, the one that stopped the delete.
                if (d.InTransaction()) d.Rollback();
            } catch (...) {
            }
            throw;
        }
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(4);
        return false;
    }
    return true;
}

// Asks first, then frees the rows, and only after that succeeds changes the lines and the shared
// state. A refusal or a database error leaves the list as it was.
void CntLst::CntLstWrkDelete() {
    if (lst.IdxSel < 1 || lst.IdxSel > lst.NbrRec) {
        ui::Beep();
        return;
    }
    // The line and its contest as they were when the command began.
    const int line = lst.IdxSel;
    const int n = ContestOf(line);
    const QString description = DescriptionOf(lst.TxtRec[line]);
    const ui::InputHold hold;
    icons.WrkCtrPct.SetEnabled(false);
    icons.Hold(2, 1);
    TxtAsk = German() ? QStringLiteral("Sind Sie ganz sicher, daß Sie alle Daten für den "
                                       "Wettbewerb »") +
                            description + QStringLiteral("« LÖSCHEN möchten?")
                      : QStringLiteral("Are You shure that You want to REMOVE all data of "
                                       "Contest »") +
                            description + QStringLiteral("« ?");
    AskQuestion();
    // TxtAsk carries the question in and the answer out; anything but "+" counts as a refusal.
    if (TxtAsk != QLatin1String("+")) {
        AtRest(2);
        return;
    }
    SetMousePointer(ui::MousePointer::Arrow);
    ui::DoEvents();
    SetMousePointer(ui::MousePointer::Hourglass);
    if (!DeleteRows(n)) {
        AtRest(2);
        if (!TxtMsg.isEmpty()) ShowMessage();
        return;
    }

    // TxtRec and NbrRec have to change together, since lines are addressed from 1 to NbrRec.
    lst.TxtRec.removeAt(line);
    lst.NbrRec -= 1;
    if (n == IdxCnt) {
        // Nothing may go on working under an index that names no contest.
        WrkLst* records[] = {nullptr, &LstStcCtr, &LstCmpCtr, &LstMsrCtr, &LstClcCtr};
        // The array is indexed by the work window's number, with an unused slot 0, so its order
        // must match the wrk constants. Each record is emptied before its window is unloaded.
        for (int k = wrk::Calculations; k >= wrk::Stations; --k) {
            records[k]->NbrRec = 0;
            records[k]->IdxSel = 0;
            if (IsWorkWindowOpen(k)) UnloadWorkWindow(k);
        }
        // Set only after the work windows have been unloaded, so their unloading still runs under
        // the old index.
        IdxCnt = 0;
        TtlCnt = QString::fromLatin1(kNoContestTitle);
        WriteBarInfo(QStringLiteral("KVR - ") + TtlCnt);
    }
    // An empty list is not kept open: deleting the last contest closes the window.
    if (lst.NbrRec <= 0) {
        StsDbs = 1;
        AtRest(2);
        Unload();
        return;
    }
    lst.IdxSel = std::min(line, lst.NbrRec);
    if (lst.IdxTop >= lst.IdxSel) lst.IdxTop = lst.IdxSel - 1;
    // The shorter list ends its scroll range earlier.
    lst.IdxTop = std::clamp(lst.IdxTop, 0, std::max(0, lst.NbrRec - lst.NrwLst + 1));
    ShowSelection();
    AtRest(2);
}

void CntLst::CntLstWrkImport() {
    const ui::InputHold hold;
    ui::Image& icon = icons.WrkCtrImg[12];
    icon.SetMousePointer(ui::MousePointer::Hourglass);
    icons.Hold(12, 1);
    InfPnlPct().SetForeColor(InkRed);
    WrtInfText(*this, QStringLiteral("Searching for ContestData on Disk A"));
    ui::DoEvents();

    // Cleared beforehand so that a cancelled import reads as 0 and not as the index of an earlier
    // one.
    IdxImp = 0;
    CntLstCalls().importWindow();
    const int imported = IdxImp;
    icons.Release(12, 0);
    SetCustomPointer(icon);
    // The list may have been closed while the import window ran; its lines are then gone and
    // nothing more may be drawn.
    if (!IsLoaded()) return;

    if (imported == 0) {
        SetInfText(hov::Idle);
        return;
    }
    if (imported == IdxCnt) {
        // The current contest holds the file's data now: it is loaded again once the list is gone.
        ReloadAfterClose = true;
        Unload();
        return;
    }
    // The new contest is sorted in by date, so all lines are read again rather than one appended.
    // The read sets IdxTop to 0, hence the scrolling that follows.
    CntLstReadLines(imported);
    if (lst.NbrRec > lst.NrwLst && lst.IdxSel > lst.NrwLst)
        lst.IdxTop = lst.IdxSel - lst.NrwLst + 1;
    ShowSelection();
    SetInfText(hov::Idle);
}

void CntLst::CntLstWrkHelp(const QString& TAGx) { WrkHelp(TagFrm, TAGx, &icons); }

// ---- keys, mouse, activation ----------------------------------------------------------------

std::vector<HotSpot> CntLst::HotSpots() {
    // The stops of Ctrl+Tab. Export and import are not among them, and the Ctrl+Return branch in
    // OnKeyDown accepts the same three icon numbers, so the two have to be changed together.
    return {IconSpot(icons, 1), IconSpot(icons, 2), IconSpot(icons, 48), BoxSpot(*this)};
}

void CntLst::OnKeyDown(int& keyCode, int shift) {
    // A key code of 0 means the key has been used already; the branches below set it to 0 for the
    // same reason.
    if (keyCode == 0) return;
    HideCover();
    if (shift == 0) {
        switch (keyCode) {
        case ui::key::Escape:
            keyCode = 0;
            Unload();
            return;
        case ui::key::Return:
            keyCode = 0;
            CntLstWrkLoad();
            return;
        case ui::key::F1:
            keyCode = 0;
            CntLstWrkHelp(QStringLiteral("0248"));
            return;
        default: return;
        }
    }
    if (shift == ui::kCtrlMask && keyCode == ui::key::Tab) {
        keyCode = 0;
        NextHotSpot(*this, IdxHov, HotSpots());
        return;
    }
    if (shift == ui::kCtrlMask && keyCode == ui::key::Return) {
        keyCode = 0;
        HotSpotAction(
            IdxHov,
            [this](int n) {
                if (n == 1 || n == 2 || n == 48) RunIcon(n);
            },
            [this](int) { Unload(); });
        return;
    }
    if (shift & ui::kAltMask) {
        // The list has the first choice of Alt keys; only those it does not take can move the
        // window.
        if (list.WindowKeyDown(keyCode, shift)) return;
        MovFrmByKey(*this, keyCode, shift);
    }
}

void CntLst::OnKeyUp(int& keyCode, int shift) { list.WindowKeyUp(); }

void CntLst::OnMouseMove(int button, int shift, double x, double y) {
    HideCover();
    hover.Set(hov::Idle);
}

void CntLst::OnHeaderOtherButton(int button) { CntLstWrkHelp(QStringLiteral("0101")); }

void CntLst::OnActivate() { list.DrwFrame(lst.IdxSel, 1); }

void CntLst::OnDeactivate() {
    // After OnUnload has cleared the selection there is no line left whose frame could be redrawn.
    if (lst.IdxSel > 0) list.DrwFrame(lst.IdxSel, 0);
}

void CntLst::OnUnload(bool& cancel) {
    // Disabled before DoEvents, so that clicks or keys still waiting cannot start a command in a
    // window that is closing.
    SetEnabled(false);
    HideCover();
    ui::DoEvents();
    LftCntLst = int(RoundHalfEven(Left()));
    TopCntLst = int(RoundHalfEven(Top()));
    // The lines live only while the list is shown.
    lst.TxtRec.clear();
    lst.NbrRec = 0;
    lst.IdxSel = 0;
    lst.IdxTop = 0;
}

// ---- the one list ---------------------------------------------------------------------------

CntLst& CNT_LST() {
    // Created at first use and not deleted, so other code can ask for the window at any time, even
    // while it is closed.
    static CntLst* l = new CntLst;
    return *l;
}

// Does nothing if the list is already open, and does not open it if the read fails. ShowModal
// returns only once the window has closed, so a flagged reload runs with the list gone.
void ShowCntLst() {
    CntLst& l = CNT_LST();
    if (l.IsLoaded()) return;
    if (!l.CntLstReadLines(IdxCnt)) return;
    l.ShowModal();
    // Reads and clears the flag in one step, so one request leads to one reload.
    if (!std::exchange(l.ReloadAfterClose, false)) return;
    ui::RunHoldingInput([] {
        ui::DoEvents();
        CntLstCalls().loadContest();
    });
}

bool CntLstIsShown() { return CNT_LST().IsLoaded(); }

double CntLstListWidth() {
    CntLst& l = CNT_LST();
    return l.IsLoaded() ? l.list.RecLstPct.Width() : kEmptyListWidth;
}

void CntLstInfo(const QString& text, ui::Color ink) {
    CntLst& l = CNT_LST();
    // Text for a closed list is dropped, not kept for its next showing.
    if (!l.IsLoaded()) return;
    l.InfPnlPct().SetForeColor(ink);
    WrtInfText(l, text);
}

}  // namespace kvr
