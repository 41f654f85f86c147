/*
 * Runs the stations work window, which lists the contest's stations and takes commands to view,
 * edit, add, remove and print them. Icons and keys arrive through IconCommand, WindowKey and
 * ListCommandKey and end in the StcCtrWrk methods, which pass texts through the globals TxtMsg and
 * TxtAsk. A removal asks first, then StoreRemoval commits it to the database, and only then does
 * ShowRemoval change the arrays and the screen. Rows are strings that Field splits and ShwRecord
 * sets at the tab stops filled by LodForm. Commands can let events run, so several test IsLoaded
 * before touching the window again. The free functions at the end draw only while the window is
 * open.
 */
#include "StcCtr.h"

#include "StationArrays.h"
#include "StationList.h"
#include "StationSheet.h"
#include "StationsSlots.h"
#include "StcEdt.h"
#include "StcErr.h"

#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/WorkPictures.h"
#include "core/WorkWindows.h"

#include "platform/print/Printer.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace kvr {

namespace {

using colour::Black;
using colour::White;

constexpr ui::Color DarkGreen = 0x008000;
constexpr double WindowWidth = 8235, ListWidth = 7500;
constexpr double PanelWidth = 2700, PanelHeight = 195;

// The ten columns: header, width and the header's offset from the column's left stop.
struct Column {
    const char* header;
    int width;
    int offset;
};
// Entry 0 is a filler, so that the index equals the column number 1 to 10 and Stop can add from 1.
// The widths sum to 7140, which with the margin of 150 puts the last stop at 7290, inside
// ListWidth. A wider column must keep that sum below 7500.
constexpr std::array<Column, 11> kColumns{{{"", 0, 0},
                                           {"Nr", 300, 90},
                                           {"Type", 1200, 90},
                                           {"Hrct", 600, 90},
                                           {"Hacc", 600, 90},
                                           {"Vrct", 660, 240},
                                           {"Vacc", 600, 90},
                                           {"Hlft", 810, 240},
                                           {"Hrgt", 750, 90},
                                           {"Vlnc", 720, 240},
                                           {"Dlnc", 900, 90}}};

// Right edge of column k, measured from the list's left side: the margin of 150 plus the widths up
// to k. Stop(0) is 150, Stop(1) is 450 and Stop(3) is 150 + 300 + 1200 + 600 = 2250.
int Stop(int k) {
    int x = 150;
    for (int j = 1; j <= k; ++j) x += kColumns[size_t(j)].width;
    return x;
}

QChar Closer(int k) { return QChar(char16_t(k)); }

// Field k of a list line: the text before the closer Chr(k) that follows the closer of field
// k - 1; empty when the line has no such field.
QString Field(const QString& line, int k) {
    // Closers are searched in rising order, each from behind the one before. In a line of "7",
    // Chr(1), "T", Chr(2), field 2 first finds Chr(1) at position 1, goes on from 2 and returns
    // "T". A missing closer on the way gives an empty text, and so does k = 0, because the loop
    // never runs.
    qsizetype from = 0;
    for (int j = 1; j <= k; ++j) {
        const qsizetype at = line.indexOf(Closer(j), from);
        if (at < 0) return {};
        if (j == k) return line.mid(from, at - from);
        from = at + 1;
    }
    return {};
}

// The header picture strip: the active half on top, the inactive one below (180 x 120).
QImage MakeHeader() {
    QImage img = BlankPicture(180, 120, QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int half = 0; half < 2; ++half) {
        const bool active = half == 0;
        // Both halves use the same drawing shifted by y, 0 for the active and 60 for the inactive
        // one, so a change to the shape reaches both states and must stay within 60 pixels of
        // height.
        const double y = 60.0 * half;
        const QColor ink = active ? QColor(0, 0, 128) : QColor(128, 128, 128);
        const QColor metal = active ? QColor(230, 180, 0) : QColor(170, 170, 170);
        // A theodolite on its tripod.
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(22, y + 32), QPointF(12, y + 54));
        p.drawLine(QPointF(22, y + 32), QPointF(22, y + 55));
        p.drawLine(QPointF(22, y + 32), QPointF(32, y + 54));
        p.setPen(QPen(ink, 1));
        p.setBrush(metal);
        p.drawRect(QRectF(15, y + 24, 14, 8));
        p.drawRect(QRectF(10, y + 14, 24, 8));
        p.drawEllipse(QRectF(33, y + 15, 4, 6));
        p.setFont(PictureFace(20));
        p.setPen(QColor(255, 255, 255));
        // The white text goes first, one pixel right and down, and the ink text covers it, which
        // leaves a light edge. In the other order the white would lie over the ink.
        p.drawText(QRectF(45, y + 1, 135, 60), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Stations"));
        p.setPen(ink);
        p.drawText(QRectF(44, y, 135, 60), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Stations"));
    }
    return img;
}

const QImage& HeaderPicture() {
    // Painted once, on the first call, and shared after that. Being local, it is not built during
    // static initialisation, when Qt could not yet draw text because no application object exists.
    static const QImage img = MakeHeader();
    return img;
}

// Set by the constructor and null before it. OpenWindow tests this pointer instead of calling
// STC_CTR(), so a request to draw never creates the window as a side effect.
StcCtr* g_window = nullptr;

// The window when its shared procedures may draw into it: made, loaded and marked open.
StcCtr* OpenWindow() {
    if (!g_window || !g_window->IsLoaded() || !IsWorkWindowOpen(wrk::Stations)) return nullptr;
    return g_window;
}

}  // namespace

// ---- design state ---------------------------------------------------------------------------

StcCtr::StcCtr() : WorkWindow(wrk::Stations, LstStcCtr) {
    TagFrm = QStringLiteral("0201");
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    hover.blueEveryCall = true;
    focusNeedsVisible = true;
    HdrImg().SetPicture(HeaderPicture());
    // The list draws its rows through this callback. Capturing this is sound because STC_CTR()
    // keeps the one object until the program ends.
    list.showRecord = [this](int RECx, int YY) { ShwRecord(RECx, YY); };
    MakeIcons();
    MakeCaptions();
    MakeErrorPanel();
    // Set last, when icons, captions and error panel exist, so the shared procedures cannot reach
    // a half-built window.
    g_window = this;
}

// The first argument is the icon's number, and it must agree with the other places that use it:
// IconCommand switches on it, the commands hold and release the icon by it, and HoverTextOf
// expects it plus 200, so that icon 45 has hover code 245.
void StcCtr::MakeIcons() {
    icons.Add(1, WorkIconPicture(1), 0);
    icons.Add(2, WorkIconPicture(2), 960);
    icons.Add(3, WorkIconPicture(3), 1530);
    icons.Add(4, WorkIconPicture(4), 2190);
    icons.Add(45, PrintIconStrip(), 2940);
    icons.Add(47, WorkIconPicture(47), 3450);
    icons.Add(48, WorkIconPicture(48), 3960);
}

void StcCtr::MakeCaptions() {
    for (int k = 1; k <= 10; ++k) {
        ui::Image& c = CptImg[k];
        SetCustomPointer(c);
        // Over a header the window shows what it shows over its bare face.
        c.onMouseMove = [this](int, int, double, double) { hover.Set(hov::Idle); };
        // k is captured by value, because the handler runs long after the loop variable is gone.
        c.onClick = [this, k] { WrkHelp(ColumnItemTag(k)); };
    }
}

void StcCtr::MakeErrorPanel() {
    ErrOmgPct.SetBorderStyle(ui::BorderStyle::None);
    ErrOmgPct.SetTabStop(false);
    ErrOmgPct.SetAutoRedraw(true);
    ErrOmgPct.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    ErrOmgPct.Move(WindowWidth - PanelWidth - 150, 0, PanelWidth, PanelHeight);
    ErrOmgPct.onMouseDown = [this](int, int, double, double) { WrkHelp(QStringLiteral("0701")); };
}

QString StcCtr::ColumnHeader(int k) { return QString::fromLatin1(kColumns[size_t(k)].header); }

// Left edge of header k on the window, whereas Stop counts from the list's side; the 600 is added
// for that. Header 5 lies at 600 + Stop(4) + 240 = 600 + 2850 + 240 = 3690. PrintColumnHeaders
// uses the result for both the text and its click area.
int StcCtr::ColumnHeaderLeft(int k) { return 600 + Stop(k - 1) + kColumns[size_t(k)].offset; }

// ---- layout ---------------------------------------------------------------------------------

void StcCtr::LodForm() {
    const int N = lst.NbrRec;
    // The last station selected, the list scrolled to its end.
    lst.IdxSel = std::max(N, 0);
    // The top index that brings the last station into view: with 12 stations and 10 rows it is 12
    // - 10 + 1 = 3. Zero stands for a list that fits without scrolling. ShowRemoval limits the
    // index by the same formula, so the two must change together.
    lst.IdxTop = N > lst.NrwLst ? N - lst.NrwLst + 1 : 0;
    // ShwRecord aligns the row texts to these stops, so they have to be filled before any row is
    // drawn.
    for (int k = 0; k <= 10; ++k) lst.TabStp[size_t(k)] = Stop(k);
    // A command that ended while the window was gone left its icon held.
    for (int n : icons.WrkCtrImg.Indexes()) icons.Release(n, 0);

    WorkLayout L;
    L.width = WindowWidth;
    L.listWidth = ListWidth;
    LayWorkWindow(L);
    PrintColumnHeaders();
    ErrOmgPct.SetBackColor(BackColor());
    if (N >= 1) ShwHrzError();
}

// Prints each header twice, white 15 units right and down and then black, for a raised look. The
// caption image is then laid over the black text with exactly its width, so clicks and pointer
// moves on the header reach the handlers from MakeCaptions.
void StcCtr::PrintColumnHeaders() {
    for (int k = 1; k <= 10; ++k) {
        const QString text = ColumnHeader(k);
        const int x = ColumnHeaderLeft(k);
        SetForeColor(White);
        SetCurrentX(x + 15);
        SetCurrentY(1065);
        Print(text, false);
        SetForeColor(Black);
        SetCurrentX(x);
        SetCurrentY(1050);
        Print(text, false);
        CptImg[k].Move(x, 1050, TextWidth(text), 210);
    }
}

void StcCtr::PlaceBelowList(int listBottom) {
    // Only left and top are given; the size stays as MakeErrorPanel set it. At the width of 8235
    // the left edge is 8235 - 2700 - 150 = 5385.
    ErrOmgPct.Move(Width() - PanelWidth - 150, listBottom + 60);
}

void StcCtr::HidePanels() { ErrOmgPct.SetVisible(false); }

void StcCtr::BeforeUnload() {
    if (BsyCtr != 0) return;
    // Cleared first, because an old text would otherwise be shown below as if the geometry check
    // had just produced it.
    TxtMsg.clear();
    StcCtrVerGeometry();
    if (!TxtMsg.isEmpty()) ShowMessage();
}

// ---- rows and the error panel ---------------------------------------------------------------

void StcCtr::ShwRecord(int RECx, int32_t YY) {
    ui::PictureBox& pic = list.RecLstPct;
    const QString line = lst.TxtRec[RECx];
    auto right = [&](const QString& text, int k) {
        pic.SetCurrentX(lst.TabStp[size_t(k)] - pic.TextWidth(text));
        pic.SetCurrentY(YY);
        pic.Print(text, false);
    };
    right(Field(line, 1), 1);
    pic.SetCurrentX(lst.TabStp[1] + 180);
    pic.SetCurrentY(YY);
    pic.Print(Field(line, 2), false);
    for (int k = 3; k <= 9; ++k) right(Field(line, k) + QStringLiteral("°"), k);
    right(Field(line, 10) + QStringLiteral(" m"), 10);
}

void StcCtr::ShwHrzError() {
    ui::PictureBox& p = ErrOmgPct;
    // An error is shown from two stations on. With none or one, the label stands alone in black
    // and ErrCls is not read, so its value does not matter then.
    const bool value = lst.NbrRec > 1;
    const QString text = QStringLiteral("Total Horizontal Error:  ") +
                         (value ? QStringLiteral("± ") + QString::number(ErrCls) +
                                      QStringLiteral("°")
                                : QString());
    p.SetBackColor(BackColor());
    p.Cls();
    p.SetForeColor(White);
    p.SetCurrentX(15);
    p.SetCurrentY(15);
    p.Print(text, false);
    p.SetForeColor(value ? DarkGreen : Black);
    p.SetCurrentX(0);
    p.SetCurrentY(0);
    p.Print(text, false);
}

// ---- hover texts, keys, hot spots -----------------------------------------------------------

std::optional<HoverText> StcCtr::HoverTextOf(int code) {
    const char* t = nullptr;
    switch (code) {
    case hov::Idle: t = "MeasuringStations ..."; break;
    case 201: t = "View LaunchingSite  [ F4 ]"; break;
    case 202: t = "Edit StationData  [ Enter ]"; break;
    case 203: t = "Add New Station  [ Insert ]"; break;
    case 204: t = "Remove Selected Station  [ Delete ]"; break;
    case 245: t = "Print Station Data  [ Ctrl + P ]"; break;
    case 247: t = "Settings for ErrorHandling  [ F5 ]"; break;
    case 248: t = "Info about StationList  [ F1 ]"; break;
    case hov::CloseBox: t = "Close StationWindow  [ ALT + F4 ]"; break;
    case hov::List: t = "Click on MeasuringStation which Data You want to Edit or Delete"; break;
    default: return WorkWindow::HoverTextOf(code);
    }
    return HoverText{QString::fromLatin1(t)};
}

void StcCtr::IconCommand(int n) {
    switch (n) {
    case 1: StcCtrWrkView(); break;
    case 2: StcCtrWrkEdit(); break;
    case 3: StcCtrWrkAdd(); break;
    case 4: StcCtrWrkDelete(); break;
    case 45: StcCtrWrkPrint(); break;
    case 47: StcCtrWrkSettings(); break;
    default: break;
    }
}

bool StcCtr::WindowKey(int& keyCode, int shift) {
    // The modifiers are compared for equality, not tested as bits, so Alt+F4 does not match here
    // and stays free for closing the window. In the same way Ctrl+Shift+P does not print.
    if (shift == 0 && keyCode == ui::key::F4) {
        keyCode = 0;
        StcCtrWrkView();
        return true;
    }
    if (shift == 0 && keyCode == ui::key::F5) {
        keyCode = 0;
        StcCtrWrkSettings();
        return true;
    }
    // A letter's key code is its capital's character code.
    if (shift == ui::kCtrlMask && keyCode == 'P') {
        keyCode = 0;
        StcCtrWrkPrint();
        return true;
    }
    return false;
}

bool StcCtr::ListCommandKey(int keyCode, int shift) {
    // The list hands these on only while it has stations.
    if (shift == 0 && keyCode == ui::key::Insert) {
        StcCtrWrkAdd();
        return true;
    }
    if (shift == 0 && keyCode == ui::key::Delete) {
        StcCtrWrkDelete();
        return true;
    }
    return WorkWindow::ListCommandKey(keyCode, shift);
}

std::vector<HotSpot> StcCtr::HotSpots() {
    std::vector<HotSpot> cycle;
    for (int n : {1, 2, 3, 4, 45, 47}) cycle.push_back(IconSpot(icons, n, 300));
    cycle.push_back(IconSpot(icons, 48, 270));
    cycle.push_back(BoxSpot(*this));
    return cycle;
}

// ---- view, edit, add, tolerances ------------------------------------------------------------

namespace {

// Runs a command with its icon lit and disabled; the icon comes back unless the window went
// meanwhile (a property set on it would load it again).
template <class F>
void WithIconDisabled(StcCtr& w, int n, F&& command) {
    ui::Image& icon = w.icons.WrkCtrImg[n];
    w.icons.Hold(n, 1);
    icon.SetEnabled(false);
    command();
    // The object itself outlives an unload, so asking it is valid. Only the property calls after
    // this line have to be skipped.
    if (!w.IsLoaded()) return;
    icon.SetEnabled(true);
    w.icons.Release(n, 0);
}

}  // namespace

// Needs at least two stations: none and one each get their own message. Otherwise the geometry is
// checked first and its message, if any, is shown; the view opens afterwards in either case.
void StcCtr::StcCtrWrkView() {
    WithIconDisabled(*this, 1, [this] {
        const int N = lst.NbrRec;
        if (N < 1) {
            ShowMessage(Lng("- No Stations to Show -",
                            "Es wäre langweilig, nur die StartStelle zu zeigen."));
        } else if (N == 1) {
            ShowMessage(Lng("You must define at least 2 Stations to see the LaunchingSite",
                            "Für eine Visualisierung sind wenigsten 2 Stationen erforderlich."));
        } else {
            TxtMsg.clear();
            StcCtrVerGeometry();
            if (!TxtMsg.isEmpty()) ShowMessage();
            StationsCalls().siteView();
        }
    });
}

void StcCtr::StcCtrWrkEdit() {
    WithIconDisabled(*this, 2, [this] {
        // A selection of 0 means that the list is empty. ModEdt must be set before ShowStcEdt,
        // since it is what tells changing a station from adding one.
        if (lst.IdxSel != 0) {
            ModEdt = QStringLiteral("UPDATE");
            ShowStcEdt();
        } else {
            ShowMessage(Lng("- No Station available to Edit -",
                            "Es können Daten von Stationen geändert werden, die für diesen "
                            "Wettbewerb registriert wurden."));
        }
    });
}

void StcCtr::StcCtrWrkAdd() {
    // The number limit is the editor's.
    WithIconDisabled(*this, 3, [] {
        ModEdt = QStringLiteral("INSERT");
        ShowStcEdt();
    });
}

void StcCtr::StcCtrWrkSettings() { WithIconDisabled(*this, 47, [] { ShowStcErr(); }); }

// ---- print ----------------------------------------------------------------------------------

void StcCtr::StcCtrWrkPrint() {
    // The printout and its animation let events run: input waits until they are over.
    const ui::InputHold hold;
    ui::Image& icon = icons.WrkCtrImg[45];
    icons.Hold(45, 1);
    icon.SetMousePointer(ui::MousePointer::Hourglass);
    list.DrwFrame(lst.IdxSel, 0);
    SetEnabled(false);
    InfPnlPct().SetForeColor(InkRed);
    WrtInfText(*this, QStringLiteral("Printing StationData ..."));
    // Lets the red text and the hourglass appear before the printing starts.
    ui::DoEvents();

    // StcCtrPrnStations leaves TxtMsg untouched on success, so an empty text afterwards is the
    // sign of success. Without this line an old message would count as a failed printout.
    TxtMsg.clear();
    StcCtrPrnStations(print::Printer::Get());
    if (!IsLoaded()) return;
    if (TxtMsg.isEmpty()) {
        PrintAnimation();
        // The animation lets events run too, so the window is tested again after it and not only
        // after the printing.
        if (!IsLoaded()) return;
        InfPnlPct().SetForeColor(InkBlue);
        WrtInfText(*this, QStringLiteral("StationData printed properly"));
        // No text of its own: the success text stays until the pointer reaches something.
        IdxHov = hov::Idle;
    } else {
        ShowMessage();
        if (!IsLoaded()) return;
        icon.SetTop(0);
        SetInfText(hov::Idle);
    }
    SetEnabled(true);
    SetCustomPointer(icon);
    icons.Release(45, 0);
    list.DrwFrame(lst.IdxSel, 1);
}

// ---- remove ---------------------------------------------------------------------------------

void StcCtr::StcCtrWrkDelete() {
    // Closing windows and reloading the competitors let events run: input waits until the end,
    // and the command keeps the station it began with.
    const ui::InputHold hold;
    icons.Hold(4, 1);
    icons.WrkCtrPct.SetEnabled(false);
    RemoveStation();
    CloseSharedRecordset();
    ui::SetScreenMousePointer(ui::MousePointer::Default);
    if (!TxtMsg.isEmpty()) ShowMessage();
    if (!IsLoaded()) return;
    icons.Release(4, 0);
    icons.WrkCtrPct.SetEnabled(true);
}

void StcCtr::RemoveStation() {
    const int count = lst.NbrRec;
    // The list position also serves as the station's stc_index in the database. That works because
    // both run from 1 to the count without gaps, which the renumbering in StoreRemoval and
    // ShowRemoval preserves.
    const int number = lst.IdxSel;
    if (count < 1 || number < 1 || number > count) {
        TxtMsg = Lng("- No Station Defined for current Contest -",
                     "Welche MeßStation - bitte schön - wollten Sie löschen?!");
        return;
    }
    const QString numberText = Field(lst.TxtRec[number], 1);
    TxtAsk = Lng(QStringLiteral("Are You shure that You want to Remove MeasuringStation ") +
                     numberText + QStringLiteral("?"),
                 QStringLiteral("Sind Sie sicher, daß Sie die MeßStation ") + numberText +
                     QStringLiteral(" löschen möchten?"));
    AskQuestion();
    if (TxtAsk != QStringLiteral("+")) return;

    bool readings = false;
    // Without competitors the query is skipped and readings stays false. The count covers the
    // whole contest, not just the chosen station, and a positive one leads to the second question
    // and to freeing all results.
    if (LstCmpCtr.NbrRec >= 1) {
        try {
            if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
            ObjRst = ObjDbs->OpenRecordset(
                QStringLiteral("SELECT COUNT(*) FROM kvr_msr WHERE cnt_index = %1").arg(IdxCnt),
                db::OpenMode::ReadOnly);
            readings = !ObjRst->Eof() && ObjRst->Field(0).toInt() > 0;
            CloseSharedRecordset();
        } catch (...) {
            // The recordset is closed before the error is handled. Returning here leaves tables
            // and arrays as they were, because nothing has been changed yet.
            CloseSharedRecordset();
            DbsErrHandler(4);
            return;
        }
    }
    if (readings) {
        TxtAsk = Lng("For this MeasuringStation are already stored MeasureData. Removing the "
                     "Station is equal to remove all MeasureData and all Calculations in current "
                     "Contest! Remove anyway?",
                     "Für die MeßStation sind bereits PeilungsDaten gespeichert. Mit dem Löschen "
                     "einer Station werden alle PeilungsDaten und alle Berechnungen gelöscht. "
                     "Immer noch sicher, daß die Station gelöscht werden soll?");
        AskQuestion();
        if (TxtAsk != QStringLiteral("+")) return;
    }

    ui::SetScreenMousePointer(ui::MousePointer::Hourglass);
    // The arrays follow only after the commit, so a failed transaction leaves memory and tables in
    // agreement.
    if (!StoreRemoval(number, count - 1, readings)) return;
    ShowRemoval(number, count - 1, readings);
}

// Every statement of the removal in one transaction: the station table is never left half
// renumbered, and a failure changes nothing.
bool StcCtr::StoreRemoval(int number, int remaining, bool readings) {
    // Null is tested inside the try block, so a closed database takes the same error path as a
    // failed statement; the handler tests the pointer again before rolling back.
    db::Database* dbs = ObjDbs.get();
    try {
        if (!dbs) throw db::DbError(QStringLiteral("The database is not open."));
        dbs->BeginTrans();
        // The station is not deleted but moved to contest 0. This also frees its number, which the
        // first step of the renumbering below then takes.
        dbs->Execute(QStringLiteral("UPDATE kvr_stc SET cnt_index = 0 WHERE cnt_index = %1 AND "
                                    "stc_index = %2")
                         .arg(IdxCnt)
                         .arg(number));
        if (readings) {
            for (const char* table : {"kvr_msr", "kvr_clc", "kvr_fly"})
                dbs->Execute(QStringLiteral("UPDATE %1 SET cnt_index = 0 WHERE cnt_index = %2")
                                 .arg(QLatin1String(table))
                                 .arg(IdxCnt));
            dbs->Execute(QStringLiteral("UPDATE kvr_cmp SET result = NULL, place = NULL WHERE "
                                        "cnt_index = %1")
                             .arg(IdxCnt));
        }
        // The order must rise, so that the target number is free at each step. Removing station 2
        // of 4 leaves 3: station 3 becomes 2, then 4 becomes 3. Going down, 4 would become 3 while
        // the old 3 still exists, and the next step would turn both into 2. When the last station
        // is removed the loop does not run.
        for (int i = number; i <= remaining; ++i)
            dbs->Execute(QStringLiteral("UPDATE kvr_stc SET stc_index = %1 WHERE cnt_index = %2 "
                                        "AND stc_index = %3")
                             .arg(i)
                             .arg(IdxCnt)
                             .arg(i + 1));
        dbs->CommitTrans();
        return true;
    } catch (...) {
        try {
            // A rollback that fails is swallowed, so that DbsErrHandler is still reached and the
            // first error remains the current exception.
            if (dbs && dbs->InTransaction()) dbs->Rollback();
        } catch (...) {
        }
        DbsErrHandler(4);
        return false;
    }
}

// What the stored removal changes in memory and on the screen.
void StcCtr::ShowRemoval(int number, int remaining, bool readings) {
    if (readings) {
        UnloadWorkWindow(wrk::Calculations);
        ui::DoEvents();
        UnloadWorkWindow(wrk::Flights);
        ui::DoEvents();
        // The freed results leave the competitor arrays too, whether the results window is
        // open or not.
        try {
            StationsCalls().cmpCtrLodList();
        } catch (...) {
            // The tables are already changed at this point, so a failed reload is handled and the
            // method goes on; stopping would leave the station arrays with the old numbering.
            CloseSharedRecordset();
            DbsErrHandler(1);
        }
        ui::DoEvents();
    }

    const int n = remaining;
    lst.NbrRec = n;
    ErrCls = 0;
    // Read after the event calls above, because the window may have been closed during them. The
    // arrays are updated in either case.
    const bool shown = IsLoaded() && IsWorkWindowOpen(Number);
    if (n == 0) {
        lst.IdxSel = 0;
        lst.IdxTop = 0;
        if (shown) {
            list.ScrBarPct.SetVisible(false);
            list.RecLstPct.SetEnabled(false);
            list.RecLstPct.SetBackColor(White);
            ShwHrzError();
        }
    } else {
        // The stations behind the removed one move up a place and take its number.
        for (int i = number; i <= n; ++i) {
            // Each line keeps its own number, the text before Chr(1), and takes the rest from the
            // line behind it. Removing 2 of 3 turns "2" with the data of B into "2" with the data
            // of C. The loop must rise, since each step reads entry i + 1 before it is
            // overwritten, up to the old last entry n + 1.
            const QString& next = lst.TxtRec[i + 1];
            const QString& here = lst.TxtRec[i];
            const qsizetype a = here.indexOf(Closer(1));
            const qsizetype b = next.indexOf(Closer(1));
            lst.TxtRec[i] = (a >= 0 ? here.left(a) : here) + (b >= 0 ? next.mid(b) : QString());
            HrzRct[i] = HrzRct[i + 1];
            HrzPrc[i] = HrzPrc[i + 1];
            VtcRct[i] = VtcRct[i + 1];
            VtcPrc[i] = VtcPrc[i + 1];
            LftStc[i] = LftStc[i + 1];
            RgtStc[i] = RgtStc[i + 1];
            VtcLnc[i] = VtcLnc[i + 1];
            DstLnc[i] = DstLnc[i + 1];
        }
        // The old last line has been copied to place n and would otherwise remain as a duplicate
        // behind the end.
        lst.TxtRec[n + 1].clear();

        // The selection stays at the same place, now held by the next station, or moves to the new
        // last one: after removing 12 of 12 it is 11.
        lst.IdxSel = std::min(number, n);
        // Keeps the selected row below the top index. With 2 selected and a top of 3, the top
        // becomes 1.
        if (lst.IdxTop >= lst.IdxSel) lst.IdxTop = lst.IdxSel - 1;
        // The top stays within its range for the shorter list.
        lst.IdxTop = std::clamp(lst.IdxTop, 0, std::max(0, n - lst.NrwLst + 1));
        if (n <= lst.NrwLst) lst.IdxTop = 0;
        // Works on the shifted arrays, so it has to come after the loop, and before ShwHrzError
        // below prints ErrCls.
        if (n > 1) StcCtrClcGeometry();
        if (shown) {
            list.Enable();
            DrwScrBar(list, n, lst.NrwLst, lst.IdxTop);
            list.ShwRecList();
            list.DrwFrame(lst.IdxSel, 1);
            // One station left shows the bare label, as every other writer of the panel does.
            ShwHrzError();
        }
    }

    if (readings) {
        for (int i = 1; i <= LstCmpCtr.NbrRec; ++i) {
            const QString line = LstCmpCtr.TxtRec[i];
            QString kept;
            // Fields 1 to 3 are kept, and 4 to 14 are emptied but keep their closers, because
            // Field finds a field only by passing all closers before it. This clears the results
            // in memory even if the reload above failed.
            for (int k = 1; k <= 3; ++k) kept += Field(line, k) + Closer(k);
            for (int k = 4; k <= 14; ++k) kept += Closer(k);
            LstCmpCtr.TxtRec[i] = kept;
        }
        if (IsWorkWindowOpen(wrk::Results)) StationsCalls().cmpCtrShwRecList();
    }
    // The flights window's lines were one per station.
    LstMsrCtr.NbrRec = 0;
    LstMsrCtr.IdxSel = 0;
    UnloadWorkWindow(wrk::Flights);
}

// ---- the one window and its shared procedures -----------------------------------------------

StcCtr& STC_CTR() {
    // Created on the first call and never deleted, so the handlers that captured this and the
    // pointer in g_window stay valid to the end of the program.
    static StcCtr* w = new StcCtr;
    return *w;
}

void RegisterStationsWindow() { STC_CTR().Register(); }

// This and the following procedures may be called at any time: without an open window they do
// nothing. A change made meanwhile is not lost, since LodForm starts from the list's current
// count.
void StcCtrShwRecList() {
    if (StcCtr* w = OpenWindow()) w->list.ShwRecList();
}

void StcCtrShwRecord(int RECx, int32_t YY) {
    if (StcCtr* w = OpenWindow()) w->ShwRecord(RECx, YY);
}

void StcCtrShwHrzError() {
    if (StcCtr* w = OpenWindow()) w->ShwHrzError();
}

void StcCtrDrwScrBar() {
    if (StcCtr* w = OpenWindow()) DrwScrBar(w->list, LstStcCtr.NbrRec, LstStcCtr.NrwLst, LstStcCtr.IdxTop);
}

void StcCtrShwEmptyList() {
    if (StcCtr* w = OpenWindow()) w->list.ShowEmpty();
}

void StcCtrEnableList() {
    if (StcCtr* w = OpenWindow()) w->list.Enable();
}

}  // namespace kvr
