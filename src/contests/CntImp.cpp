/*
 * Lists the contest files (*.CNT) of a directory and imports the selected one into the database or
 * deletes it from the disk. Reading a directory fills three lists that share one index counted
 * from 1: the display lines, the paths and the file heads; the selection IdxSel points into them.
 * An import reads the file, searches for a contest with the same key, asks before overwriting it,
 * stores the data and closes the window with the contest's index in IdxImp. The long actions let
 * events run, so they hold back input, mark the window busy and test IsLoaded before they touch it
 * again.
 */
#include "CntImp.h"

#include "ContestFile.h"

#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/HelpKeys.h"
#include "core/InfoPanel.h"
#include "core/KvrDmy.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/WorkPictures.h"

#include "platform/base/ProgramState.h"
#include "platform/files/Cp1252.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Host.h"
#include "platform/ui/Keys.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace kvr {

namespace {

// What outlasts the window: the directory is remembered from one opening to the next.
struct ImportState {
    QString DirImp;
};
ImportState g;
// The reset assigns a fresh value to g rather than replacing the object, so the reference DirImp,
// bound to a member of g, stays valid.
const StateReset kReset{[] { g = ImportState{}; }};

// Counts the files accepted for the list, not the files found in the directory.
constexpr int kMaxFiles = 999;
constexpr double kListLeft = 600, kListTop = 1290;
// The contest list's window is its list picture and 735 twips of frame, as this window is.
constexpr double kFrameWidth = 735;
// Used when no contest list is open to copy the width from: 6390 for the list and 735 of frame
// make a window of 7125.
constexpr double kEmptyListWidth = 6210 + 180;
// This window's own hover codes, in addition to those of hov; TextOf must have a text for them.
constexpr int kHoverDirImg = 601, kHoverDirBox = 602;
// A line of the list is path, kFileEnd, date, kTab, description. CntImpShwRecord and
// CntImpWrkDelete take it apart again by these two characters.
const QChar kFileEnd(char16_t(20)), kTab(char16_t(9));

const QImage& HeaderPicture() {
    static const QImage img = [] {
        QImage i = BlankPicture(230, 34, QColor(192, 192, 192));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(PictureFace(19));
        const QString title = QStringLiteral("ContestImport");
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRectF(5, 1, 225, 34), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.setPen(QColor(0, 0, 128));
        p.drawText(QRectF(4, 0, 225, 34), Qt::AlignVCenter | Qt::AlignLeft, title);
        return i;
    }();
    return img;
}

// The read-directory icon: an open folder, 17 x 17 pixels.
const QImage& DirPicture() {
    static const QImage img = [] {
        QImage i = BlankPicture(17, 17, QColor(192, 192, 192));
        QPainter p(&i);
        p.setPen(QColor(0, 0, 0));
        p.setBrush(QColor(255, 255, 0));
        p.drawRect(1, 4, 14, 10);
        p.setBrush(QColor(255, 255, 192));
        p.drawRect(1, 2, 6, 2);
        p.setBrush(QColor(128, 128, 0));
        p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(16, 8), QPoint(14, 14), QPoint(1, 14)}));
        return i;
    }();
    return img;
}

// The contest list when it is open beneath this window.
ChromeForm* ContestListWindow() {
    // The window is recognised by its caption, so a change of that caption must be made here too.
    // The cast yields null when a form with this caption is of another type, and callers treat
    // null as "not open".
    for (ui::Form* f : ui::Host::Get().Forms())
        if (f != &CNT_IMP() && f->IsLoaded() && f->Caption() == QLatin1String("List of Contests"))
            return dynamic_cast<ChromeForm*>(f);
    return nullptr;
}

QString noDiskText() {
    return Lng("- In FloppyDrive A is no Disk available -",
               "- Das Laufwerk A: wartet auf eine Diskette -");
}

QString notAvailableText(const QString& path) {
    return Lng(QStringLiteral("- DataFile  ") + path + QStringLiteral("  is not available -"),
               QStringLiteral("- Die Datei  ") + path +
                   QStringLiteral("  ist nicht mehr verfügbar -"));
}

QString blankTrimmed(const QString& t) {
    // Removes blanks only; tabs stay. A text of nothing but blanks gives an empty string, because
    // the two ends meet.
    qsizetype b = 0, e = t.size();
    while (b < e && t[b] == QLatin1Char(' ')) ++b;
    while (e > b && t[e - 1] == QLatin1Char(' ')) --e;
    return t.mid(b, e - b);
}

// A directory text as the list reads it: a path beginning with "/" ends in "/"; a drive
// letter alone gets ":\", any other text a final "\".
QString NormalDirectory(const QString& t) {
    // The slash is tested before the length, otherwise "/" alone would pass for a drive letter and
    // become "/:\". Examples: "/data" gives "/data/", "C" gives "C:\", "C:" gives "C:\", and
    // "C:\CNT\" stays as it is.
    if (t.startsWith(QLatin1Char('/')))
        return t.endsWith(QLatin1Char('/')) ? t : t + QLatin1Char('/');
    if (t.size() == 1) return t + QStringLiteral(":\\");
    return t.endsWith(QLatin1Char('\\')) ? t : t + QLatin1Char('\\');
}

}  // namespace

// Bound to the member of g, which is defined above it in the same file and so is constructed
// first.
QString& DirImp = g.DirImp;

// Sets up what lasts for the life of the object: pictures, fonts and event handlers. The window
// object is reused, so whatever must start afresh at an opening belongs in CntImpLodForm.
CntImp::CntImp()
    : ChromeForm(ChromeParts{false, 1, true}),
      list(*this, lst, RecordList::Options{true, true, true, false}) {
    SetCaption(QStringLiteral("ContestImport"));
    SetBackColor(colour::LightGrey);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetCustomPointer(*this);
    TagFrm = QStringLiteral("0112");
    dragRules.dragHover = true;

    HdrImg().SetPicture(HeaderPicture());
    HdrImg().Move(210, 120);

    hover.textOf = [this](int c) { return TextOf(c); };
    hover.write = [this](const QString& t) { WrtInfText(*this, t); };
    hover.panel = &InfPnlPct();
    hover.icons = &icons;
    hover.boxCount = 1;
    hover.boxLook = [this](int i, int look) { ShowCloseBoxLook(i, look); };
    hover.thumbLook = [this](int look) { DrwScrPointer(list, look); };

    icons.hover = &hover;
    // The numbers 12 (import), 13 (delete) and 48 (info) identify the icons throughout: in the
    // command handler, in TextOf as IconBase plus the number, in HotSpots and in the Ctrl+Enter
    // branch of OnKeyDown. A new icon needs an entry in each of them.
    icons.Add(12, WorkIconPicture(12), 0);
    icons.Add(13, WorkIconPicture(13), 870);
    icons.Add(48, WorkIconPicture(48), 1650);
    for (int n : {12, 13, 48}) SetCustomPointer(icons.WrkCtrImg[n]);
    icons.command = [this](int n) {
        if (n == 12) CntImpWrkImport();
        if (n == 13) CntImpWrkDelete();
        if (n == 48) CntImpWrkHelp(QStringLiteral("0248"));
    };
    icons.onStripDown = [this] { FocusList(); };

    AttachModalList(*this, list, hover);
    list.showRecord = [this](int r, int y) { CntImpShwRecord(r, y); };
    list.defaultCommand = [this] { CntImpWrkImport(); };
    // Remembers the number of rows after a change of size; CntImpLodForm starts the next opening
    // with it.
    list.rowsChanged = [this] { NrwCntImp = lst.NrwLst; };
    // Takes F1, Return and Delete for this window and sets the code to 0 to mark them as used;
    // other keys go on to ListKeyDown. F1 picks its help topic by whether the list has lines.
    list.RecLstPct.onKeyDown = [this](int& k, int s) {
        if (s == 0 && k == ui::key::F1) {
            k = 0;
            CntImpWrkHelp(lst.NbrRec > 0 ? QStringLiteral("0248") : QStringLiteral("0249"));
            return;
        }
        if (s == 0 && k == ui::key::Return) {
            k = 0;
            CntImpWrkImport();
            return;
        }
        if (s == 0 && k == ui::key::Delete) {
            k = 0;
            CntImpWrkDelete();
            return;
        }
        list.ListKeyDown(k, s);
    };

    DirImg.SetPicture(DirPicture());
    SetCustomPointer(DirImg);
    DirImg.onMouseMove = [this](int, int, double, double) { SetHover(kHoverDirImg); };
    DirImg.onMouseDown = [this](int button, int, double, double) {
        if (button != ui::kLeftButton) return;
        DirImg.SetMousePointer(ui::MousePointer::Hourglass);
        // Lets the hourglass appear before the directory is read.
        ui::DoEvents();
        ReadDirectory();
        // Reading runs events and may show a message, so the window can be gone by now; its icon
        // is then left alone.
        if (!IsLoaded()) return;
        SetCustomPointer(DirImg);
        ui::DoEvents();
    };

    InpTxt.SetMaxLength(64);
    InpTxt.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 9.75, true});
    InpTxt.SetForeColor(colour::Black);
    InpTxt.SetBackColor(colour::Grey);
    InpTxt.onMouseMove = [this](int, int, double, double) { SetHover(kHoverDirBox); };
    InpTxt.onKeyDown = [this](int& k, int s) {
        // Every key starts afresh; only a paste types several characters before they show.
        typed_.clear();
        if (s == 0 && k == ui::key::Return) {
            k = 0;
            ReadDirectory();
        } else if (s == 0 && k == ui::key::F1) {
            k = 0;
            CntImpWrkHelp(QStringLiteral("0601"));
        }
    };
    InpTxt.onKeyPress = [this](int& a) { FilterTyped(a); };
    // Once the text has changed, the characters collected in typed_ are part of it and must not be
    // counted twice by FilterTyped.
    InpTxt.onChange = [this] { typed_.clear(); };
}

// A code without a text here yields nullopt, not an empty text.
std::optional<HoverText> CntImp::TextOf(int code) {
    switch (code) {
    case hov::Idle: return HoverText{QStringLiteral("List of Contest DataFiles for Import ...")};
    case hov::Header: return HoverText{QStringLiteral("Move Window  [ Alt + <- | -> ]")};
    case hov::HeaderDrag: return HoverText{QStringLiteral("Move Mouse to Move Window")};
    case hov::Grip:
        return HoverText{QStringLiteral("Change Size of the DataWindow  [ Alt +/- ]")};
    case hov::GripDrag:
        return HoverText{QStringLiteral("Move Mouse to Change Size of the DataWindow ")};
    case hov::IconBase + 12: return HoverText{QStringLiteral("Import ContestData  [ Enter ]")};
    case hov::IconBase + 13: return HoverText{QStringLiteral("Delete DataFile  [ Delete]")};
    case hov::IconBase + 48:
        return HoverText{QStringLiteral("Info about Importing Contest  [ F1 ]")};
    case hov::CloseBox: return HoverText{QStringLiteral("Cancel Action  [ Esc ]")};
    case hov::List:
        return HoverText{
            QStringLiteral("Click on ContestFile wich Data you want to Import or Delete")};
    case kHoverDirImg:
        return HoverText{QStringLiteral("Click to Read Files in the typed Directory  [ Enter ]")};
    case kHoverDirBox:
        return HoverText{
            QStringLiteral("Write full PathName where are located DataFiles - then press Enter")};
    case hov::Thumb: return HoverText{QStringLiteral("Press left MouseButton to Scroll")};
    case hov::ThumbDrag: return HoverText{QStringLiteral("Move Mouse to Scroll")};
    case hov::Track: return HoverText{QStringLiteral("Click to Jump")};
    default: return std::nullopt;
    }
}

void CntImp::SetInfText(int code) {
    // Mouse movement during an import or a listing must not replace the progress text in the
    // panel.
    if (busy_) return;
    InfPnlPct().SetForeColor(InkBlue);
    hover.SetInfText(code);
}

// Besides the pointer and the hover links this sets busy_, which import and delete test to refuse
// a second start, and SetInfText and OnActivate to leave panel and pointer alone.
void CntImp::SetBusy(bool on) {
    busy_ = on;
    // The list and the icons report to the hover code directly: they are cut off meanwhile.
    list.hover = on ? nullptr : &hover;
    icons.hover = on ? nullptr : &hover;
    ui::SetScreenMousePointer(on ? ui::MousePointer::Hourglass : ui::MousePointer::Default);
}

// ---- layout ---------------------------------------------------------------------------------

void CntImp::CntImpLodForm() {
    IdxHov = hov::Idle;
    busy_ = false;
    typed_.clear();
    if (DirImp.isEmpty()) DirImp = QStringLiteral("A:\\");
    // At least three rows are shown, also when NrwCntImp still holds 0.
    lst.NrwLst = std::max(3, NrwCntImp);
    lst.NbrRec = 0;
    lst.IdxSel = 0;
    lst.IdxTop = 0;
    lst.TxtRec.clear();
    FilImp.clear();
    HdrImp.clear();

    ChromeForm* contests = ContestListWindow();
    // The frame is taken off here and added again for W, so this window comes out as wide as the
    // open contest list.
    const double listWidth = contests ? contests->Width() - kFrameWidth : kEmptyListWidth;
    const double W = listWidth + kFrameWidth;
    const double H = RecordList::ListHeight(lst.NrwLst) + 1890;
    // The window opens offset from the contest list's position and is pushed back when it would
    // pass the right or bottom edge: with left 5500, width 7125 and a screen of 12000, left
    // becomes 4875.
    double left = LftCntLst + 900, top = TopCntLst + 1200;
    if (left + W > ui::ScreenWidth()) left = ui::ScreenWidth() - W;
    if (top + H > ui::ScreenHeight()) top = ui::ScreenHeight() - H;
    SetFrmFrame(*this, left, top, W, H);

    HdrImg().Move(210, 120);
    PlaceCloseBox();
    icons.Place(WinCtrPct().Left(), 300, BackColor());
    DirImg.Move(810, 930);
    InpTxt.Move(1200, 930, 4515, 240);
    InpTxt.SetText(DirImp);

    list.Place(kListLeft, kListTop, listWidth, 600);
    list.SizImg.SetPicture(SizeGripPicture(int(RoundHalfEven(W / 15))));
    list.RecLstPct.SetFontBold(BldRec == 1);
    // The bold setting must be made before this measurement, as bold digits are wider. Dates are
    // printed from 150, so 390 plus the width of the widest date leaves a gap of 240 before the
    // description.
    LftTxt = int(RoundHalfEven(390 + list.RecLstPct.TextWidth(QStringLiteral("99.99.9999"))));
    list.RecLstPct.SetBackColor(ColLst);
    DrwInfPanel(*this);
    SetAutoRedraw(false);

    // Comes after the layout, because it draws the lines and the scroll bar into the placed list.
    // It also ends its busy state before it returns, without which SetInfText below would do
    // nothing.
    CntImpLodCntList();
    SetInfText(hov::Idle);
    if (contests && contests->HasInfoPanel()) {
        contests->InfPnlPct().SetForeColor(InkBlue);
        WrtInfText(*contests, QStringLiteral("Select DataFile for Import ..."));
    }
}

void CntImp::CntImpShwRecord(int RECx, int YY) {
    ui::PictureBox& pic = list.RecLstPct;
    const QString line = lst.TxtRec[RECx];
    // For "C:\A.CNT", kFileEnd, "01.05.2001", kTab, "Cup", a is 8 and t is 19: the date starts at
    // 9 and has 19 - 8 - 1 = 10 characters. The path is not printed.
    const qsizetype a = line.indexOf(kFileEnd), t = line.indexOf(kTab);
    pic.SetCurrentX(150);
    pic.SetCurrentY(YY);
    pic.Print(line.mid(a + 1, t - a - 1), false);
    pic.SetCurrentX(LftTxt);
    pic.SetCurrentY(YY);
    pic.Print(line.mid(t + 1), false);
}

// The common end of an empty directory and of deleting the last file. The list is disabled, so the
// focus goes to the directory box, though not while the window is still loading and invisible.
void CntImp::ShowNoLines() {
    lst.NbrRec = 0;
    lst.IdxSel = 0;
    lst.IdxTop = 0;
    list.ScrBarPct.SetVisible(false);
    list.RecLstPct.SetBackColor(ColLst);
    list.RecLstPct.SetEnabled(false);
    if (InpTxt.Visible() && Visible()) InpTxt.SetFocus();
}

void CntImp::FocusList() {
    if (!Visible()) return;
    // An empty list is disabled by ShowNoLines, so the directory box is the place to go on from.
    if (lst.NbrRec > 0)
        list.RecLstPct.SetFocus();
    else
        InpTxt.SetFocus();
}

// ---- the files of the directory -------------------------------------------------------------

void CntImp::ReadDirectory() {
    // The typed text goes into the remembered directory; CntImpLodCntList then completes it and
    // writes the completed form back into the box.
    DirImp = blankTrimmed(InpTxt.Text());
    CntImpLodCntList();
}

void CntImp::CntImpLodCntList() {
    // The listing lets events run: no key or click reaches the window meanwhile.
    const ui::InputHold hold;
    SetBusy(true);
    // At the window's load there is nothing on the screen yet to show the hourglass in.
    if (Visible()) ui::DoEvents();
    SetEnabled(false);

    DirImp = NormalDirectory(DirImp);
    InpTxt.SetText(DirImp);
    // Two forms of the directory are in use: `shown` is what the user typed and what the lines and
    // FilImp carry, dir.path is where MapDrive finds it on this system. Import and delete map the
    // stored path again when they need the file.
    const QString shown = DirImp;
    const DrivePath dir = MapDrive(shown, HomKvr);
    // This test comes before the lists are cleared, so an unreachable directory leaves the earlier
    // lines standing, with their own full paths in FilImp. Busy state and window are restored
    // before the message, and the focus returns to the box for another try.
    if (!dir.available || !DirExists(dir.path) || !QDir(dir.path).isReadable()) {
        SetBusy(false);
        SetEnabled(true);
        ShowMessage(Lng(QStringLiteral("No Access to  ") + shown +
                            QStringLiteral(". Please insert disk with contest data in drive A "
                                           "or type path for directory where are stored contest "
                                           "data for import."),
                        QStringLiteral("Kein Zugriff auf  ") + shown +
                            QStringLiteral("  möglich. Bitte legen Sie die Diskette mit den "
                                           "gespeicherten Wettbewerbsdaten in Laufwerk A ein "
                                           "oder geben Sie den Pfad für das Verzeichnis der "
                                           "gespeicherten Wettbewerbsdaten an.")));
        if (IsLoaded() && Visible() && InpTxt.Visible()) InpTxt.SetFocus();
        return;
    }

    lst.TxtRec.clear();
    FilImp.clear();
    HdrImp.clear();
    int n = 0;
    for (const QString& name : ListFiles(dir.path, QStringLiteral("*.CNT"))) {
        if (n == kMaxFiles) break;
        const std::optional<QString> head = RedCntHeader(JoinPath(dir.path, name));
        // A file whose head cannot be read is passed over without a message and uses up no number,
        // so the indexes have no gaps.
        if (!head) continue;
        ++n;
        const QString path = shown + name;
        FilImp[n] = path;
        HdrImp[n] = *head;
        // Category and location are added when the head has them: "Cup", "Open" and "Bern" give
        // "Cup - Open   Bern", and without a category "Cup   Bern".
        QString description = CntHeadValue(*head, "TTL");
        if (const QString ctg = CntHeadValue(*head, "CTG"); !ctg.isEmpty())
            description += QStringLiteral(" - ") + ctg;
        if (const QString loc = CntHeadValue(*head, "LOC"); !loc.isEmpty())
            description += QStringLiteral("   ") + loc;
        lst.TxtRec[n] = path + kFileEnd + CntHeadValue(*head, "DTM") + kTab + description;
    }
    lst.NbrRec = n;
    lst.IdxTop = 0;
    // The window must be enabled again before the focus is set below.
    SetEnabled(true);
    if (n == 0) {
        ShowNoLines();
    } else {
        lst.IdxSel = 1;
        list.RecLstPct.SetEnabled(true);
        list.RecLstPct.SetBackColor(ColLst);
        DrwScrBar(list, lst.NbrRec, lst.NrwLst, 0);
        list.ShwRecList();
        // Drawn after the lines, which would otherwise paint over the frame of the selection.
        list.DrwFrame(lst.IdxSel, 1);
        if (Visible()) list.RecLstPct.SetFocus();
    }
    SetBusy(false);
}

// ---- import ---------------------------------------------------------------------------------

void CntImp::CntImpWrkImport() {
    // The keyboard, a list command, the icon and Ctrl+Enter all lead here, so the test for a
    // usable selection stands here and not with the callers.
    if (lst.NbrRec <= 0 || lst.IdxSel < 1 || busy_) {
        ui::Beep();
        return;
    }
    // The import lets events run and asks: no key or click reaches the window meanwhile, and
    // it works on the file it began with.
    const ui::InputHold hold;
    const QString path = FilImp[lst.IdxSel];
    ui::Image& icon = icons.WrkCtrImg[12];
    icons.Hold(12, 2);
    icon.SetMousePointer(ui::MousePointer::Hourglass);
    icons.WrkCtrPct.SetEnabled(false);
    SetBusy(true);
    InfPnlPct().SetForeColor(InkRed);
    WrtInfText(*this, QStringLiteral("Analysing stored contests ..."));
    ui::DoEvents();

    // Back to rest: the message (when there is one), default pointer, strip and icon; the
    // panel leaves the red progress text for the text of the hover code.
    const auto rest = [this, &icon](const QString& message) {
        // The busy state ends before the message so that the user answers it with a normal
        // pointer, and SetInfText below would be ignored while busy_ is set. The message lets the
        // window be closed, hence the test after it.
        SetBusy(false);
        if (!message.isEmpty()) ShowMessage(message);
        if (!IsLoaded()) return;
        SetInfText(IdxHov);
        icons.WrkCtrPct.SetEnabled(true);
        SetCustomPointer(icon);
        icons.Release(12, 0);
    };

    const DrivePath file = MapDrive(path, HomKvr);
    // A missing directory and a missing file are told apart: the first gives the disk message, the
    // second names the file.
    if (!file.available || !DirExists(QFileInfo(file.path).absolutePath())) {
        rest(noDiskText());
        return;
    }
    if (!FileExists(file.path)) {
        rest(notAvailableText(path));
        return;
    }
    // Gets both paths: the mapped one to open the file and the one shown to the user. Faults are
    // sorted out before reading.file is used.
    CntReading reading = RedCntFile(file.path, path);
    if (reading.fault == CntFault::Unreadable) {
        rest(notAvailableText(path));
        return;
    }
    if (reading.fault == CntFault::Damaged) {
        rest(reading.message);
        return;
    }
    // Refers into `reading`, which must stay in scope until StoCntFile has returned.
    const CntFile& data = *reading.file;

    // The contest key: title, location, date and category of the row as it will be stored
    // (the head keys have lost its leading blanks); an empty text matches a Null.
    int stored = 0, next = 1;
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        QString sql = QStringLiteral("SELECT cnt_index FROM kvr_cnt WHERE cnt_index > 0");
        db::Params params;
        const struct {
            const char* column;
            QString value;
        } texts[] = {{"titel", data.ContestValue("titel").toString()},
                     {"location", data.ContestValue("location").toString()},
                     {"category", data.ContestValue("category").toString()}};
        // The loop pushes title, location and category, and the date follows; the question marks
        // appear in the same order. This is the key that the contest editor checks too, with empty
        // texts matched as Null.
        for (const auto& t : texts) {
            sql += QStringLiteral(" AND ") + QLatin1String(t.column);
            if (t.value.isEmpty()) {
                sql += QStringLiteral(" IS NULL");
            } else {
                sql += QStringLiteral(" = ?");
                params.push_back(t.value);
            }
        }
        sql += QStringLiteral(" AND date = ?");
        params.push_back(data.date);
        ObjRst = ObjDbs->OpenRecordset(sql, db::OpenMode::ReadOnly, params);
        // The query asks for indexes above 0, so 0 remains free to mean that no such contest is
        // stored.
        if (!ObjRst->Eof()) stored = int(ObjRst->Field(0).toInt());
        CloseSharedRecordset();
        if (stored == 0) {
            ObjRst = ObjDbs->OpenRecordset(QStringLiteral("SELECT MAX(cnt_index) FROM kvr_cnt"));
            const db::Value max = ObjRst->Eof() ? db::Value() : ObjRst->Field(0);
            // A table without contests gives Null and the first index 1; a maximum of 12 gives 13.
            next = max.isNull() ? 1 : int(max.toInt()) + 1;
            CloseSharedRecordset();
        }
    } catch (...) {
        CloseSharedRecordset();
        SetBusy(false);
        DbsErrHandler(1);
        // DbsErrHandler has reported the error, so rest gets an empty message and merely restores
        // the window.
        rest({});
        return;
    }

    int index = next;
    if (stored != 0) {
        TxtAsk = Lng("In the KVR-Database is already stored a Contest with the same KeyData. "
                     "Overwrite ContestData with Data from DataFile?",
                     "In der Datenbank ist bereits ein Wettbewerb mit den selben Angaben in den "
                     "in den SchlüsselFeldern gespeichert. Sollen die Daten dieses Wettbewerbs "
                     "mit denen aus dem DatenFile überschrieben werden?");
        AskQuestion();
        // AskQuestion takes the question from TxtAsk and leaves the answer there. Anything but "+"
        // ends the import with the database unchanged.
        if (TxtAsk != QLatin1String("+")) {
            rest({});
            return;
        }
        ui::SetScreenMousePointer(ui::MousePointer::Arrow);
        ui::DoEvents();
        ui::SetScreenMousePointer(ui::MousePointer::Hourglass);
        // An overwritten contest keeps its index.
        index = stored;
    }
    // OnUnload has already ended the busy state and emptied the lists, so nothing is put back
    // here.
    if (!IsLoaded()) return;
    InfPnlPct().SetForeColor(InkRed);
    WrtInfText(*this, QStringLiteral("Importing ContestData ..."));
    ui::DoEvents();

    // An empty result means success. The last argument tells whether a stored contest is being
    // replaced or a new one added.
    if (const auto failure = StoCntFile(data, index, stored != 0)) {
        SetBusy(false);
        DbsErrHandler(failure->kind, failure->text);
        rest({});
        return;
    }
    // Set after a successful store; together with the zero set in ShowCntImp this tells the caller
    // whether a contest was imported, and which.
    IdxImp = index;
    StsDbs = 2;
    // Needed although the window closes at once: the same object is shown again later, and its
    // icon and strip must then be at rest.
    rest({});
    Unload();
}

// ---- delete ---------------------------------------------------------------------------------

void CntImp::CntImpWrkDelete() {
    if (lst.NbrRec <= 0 || lst.IdxSel < 1 || busy_) {
        ui::Beep();
        return;
    }
    const ui::InputHold hold;
    // Index, path and line are copied before the question, because OnUnload clears the lists if
    // the window closes meanwhile.
    const int sel = lst.IdxSel;
    const QString path = FilImp[sel];
    const QString line = lst.TxtRec[sel];
    const QString description = line.mid(line.indexOf(kTab) + 1);
    icons.WrkCtrPct.SetEnabled(false);
    icons.Hold(13, 2);
    TxtAsk = Lng(QStringLiteral("Are You shure that You want to DELETE DataFile of Contest »") +
                     description + QStringLiteral("« ?"),
                 QStringLiteral("Sind Sie ganz sicher, daß Sie das DatenFile für den "
                                "Wettbewerb »") +
                     description + QStringLiteral("« LÖSCHEN möchten?"));
    AskQuestion();
    if (!IsLoaded()) return;
    if (TxtAsk == QLatin1String("+")) {
        SetBusy(true);
        const DrivePath file = MapDrive(path, HomKvr);
        if (file.available) RemoveFile(file.path);
        // Success is judged by whether the file still exists, not by the result of RemoveFile. A
        // file that had already vanished therefore loses its line as well.
        if (!file.available || QFileInfo::exists(file.path)) {
            // The file is still there: so is its line.
            SetBusy(false);
            ShowMessage(Lng(QStringLiteral("- DataFile  ") + path +
                                QStringLiteral("  could not be deleted -"),
                            QStringLiteral("- Die Datei  ") + path +
                                QStringLiteral("  konnte nicht gelöscht werden -")));
            if (!IsLoaded()) return;
        } else {
            // The three lists must lose the same index together, or later lines would import or
            // delete a different file than the one they show.
            lst.TxtRec.removeAt(sel);
            FilImp.removeAt(sel);
            HdrImp.removeAt(sel);
            lst.NbrRec -= 1;
            if (lst.NbrRec == 0) {
                ShowNoLines();
            } else {
                // The selection keeps its number and so moves to the file that followed; after
                // deleting the last of 5 it goes from 5 to 4.
                if (lst.IdxSel > lst.NbrRec) lst.IdxSel = lst.NbrRec;
                // IdxTop counts the lines scrolled off above, so it must stay below the selection
                // to keep the selected line visible.
                if (lst.IdxTop >= lst.IdxSel) lst.IdxTop = lst.IdxSel - 1;
                if (lst.NbrRec > lst.NrwLst) {
                    // Limits the scrolling after the list has become shorter: with 10 lines in 4
                    // rows IdxTop is at most 7.
                    lst.IdxTop = std::min(lst.IdxTop, lst.NbrRec - lst.NrwLst + 1);
                    DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
                } else {
                    lst.IdxTop = 0;
                    list.ScrBarPct.SetVisible(false);
                }
                list.ShwRecList();
                list.DrwFrame(lst.IdxSel, 1);
                list.RecLstPct.SetFocus();
            }
        }
    }
    // Reached after a refused question too, where SetBusy(true) was not called; repeating the
    // reset does no harm.
    SetBusy(false);
    icons.Release(13, 0);
    icons.WrkCtrPct.SetEnabled(true);
}

void CntImp::CntImpWrkHelp(const QString& TAGx) { WrkHelp(TagFrm, TAGx, &icons); }

// ---- events ---------------------------------------------------------------------------------

void CntImp::FilterTyped(int& a) {
    // Return, line feed, tab, Escape and delete codes are dropped silently, as a pasted text may
    // contain them; the characters refused below give a beep.
    if (a == 13 || a == 10 || a == 9 || a == 27 || a == 127) {
        a = 0;
        return;
    }
    if (a < 32) return;  // Backspace and the other editing keys
    // The key code is a byte of code page 1252 and is turned into a Unicode character, so that
    // upper-casing also works for letters such as "ä".
    const QChar c = FromCp1252(QByteArray(1, char(a))).at(0);
    if (QStringLiteral(";+><=(){}.*|'").contains(c)) {
        ui::Beep();
        a = 0;
        return;
    }
    // A path beginning with "/" keeps its letters as typed; anything else is upper case.
    const QString text = InpTxt.Text();
    const int at = InpTxt.SelStart();
    // Builds the text as it will look with this character, the selection replaced. typed_ holds
    // characters of the same paste that the box does not show yet: when "/ab" is pasted, the box
    // is still empty at "a", but typed_ has "/", so the letter stays small. Typing "d" into an
    // empty box gives "D".
    const QString after = text.left(at) + typed_ + c + text.mid(at + InpTxt.SelLength());
    const QChar put = after.startsWith(QLatin1Char('/')) ? c : c.toUpper();
    const int code = Cp1252Code(put);
    // A negative code means that the converted letter has no byte in the code page; the typed one
    // then stays.
    if (code >= 0) a = code;
    typed_ += put;
}

void CntImp::OnActivate() {
    if (lst.NbrRec > 0) {
        list.DrwFrame(lst.IdxSel, 1);
        list.RecLstPct.SetFocus();
    } else {
        InpTxt.SetFocus();
    }
    // A running action has set the hourglass, which must not be taken away when the window is
    // activated again.
    if (busy_) return;
    ui::SetScreenMousePointer(ui::MousePointer::Arrow);
    ui::DoEvents();
    // Tested again because the events just run may have started an action.
    if (!busy_) ui::SetScreenMousePointer(ui::MousePointer::Default);
}

void CntImp::OnDeactivate() {
    // Draws the selection's frame in its inactive form; OnActivate draws it with 1 again.
    if (lst.IdxSel > 0) list.DrwFrame(lst.IdxSel, 0);
}

void CntImp::OnMouseMove(int, int, double, double) {
    HideCover();
    SetHover(hov::Idle);
}

void CntImp::OnHeaderDragEnd() { FocusList(); }

std::vector<HotSpot> CntImp::HotSpots() {
    // The order here is the order in which Ctrl+Tab steps through the icons and the close box.
    return {IconSpot(icons, 12), IconSpot(icons, 13), IconSpot(icons, 48), BoxSpot(*this)};
}

void CntImp::OnKeyDown(int& keyCode, int shift) {
    // A code of 0 marks a key that has been dealt with already.
    if (keyCode == 0) return;
    HideCover();
    if (shift == 0 && keyCode == ui::key::Escape) {
        keyCode = 0;
        Unload();
        return;
    }
    if (shift == ui::kCtrlMask && keyCode == ui::key::Tab) {
        keyCode = 0;
        NextHotSpot(*this, IdxHov, HotSpots());
        return;
    }
    if (shift == ui::kCtrlMask && keyCode == ui::key::Return) {
        keyCode = 0;
        // Ctrl+Enter does for the spot under the hover code what a click on it would do: run the
        // icon's command or, on the close box, close the window.
        HotSpotAction(
            IdxHov,
            [this](int n) {
                if (n == 12) CntImpWrkImport();
                if (n == 13) CntImpWrkDelete();
                if (n == 48) CntImpWrkHelp(QStringLiteral("0248"));
            },
            [this](int) { Unload(); });
        return;
    }
    if (shift & ui::kAltMask) {
        // The list is asked first; if it takes the key, the window must not move as well.
        if (list.WindowKeyDown(keyCode, shift)) return;
        MovFrmByKey(*this, keyCode, shift);
    }
}

void CntImp::OnUnload(bool&) {
    SetEnabled(false);
    HideCover();
    // This also reconnects the hover links that SetBusy(true) cut. CntImpLodForm resets the flag
    // alone, so without this call the next opening would have a list and icons without hover
    // texts.
    if (busy_) SetBusy(false);
    // The lines live only while the window is shown.
    lst.TxtRec.clear();
    FilImp.clear();
    HdrImp.clear();
    lst.NbrRec = 0;
    lst.IdxSel = 0;
    lst.IdxTop = 0;
}

// ---- the one window -------------------------------------------------------------------------

CntImp& CNT_IMP() {
    // One object for the whole run, made on first use and not deleted; ContestListWindow relies on
    // it to leave this window out of its search.
    static CntImp* w = new CntImp;
    return *w;
}

void ShowCntImp() {
    // Cleared before the window opens, so that a cancelled import leaves 0 and not the index of an
    // earlier one.
    IdxImp = 0;
    CNT_IMP().ShowModal();
}

}  // namespace kvr
