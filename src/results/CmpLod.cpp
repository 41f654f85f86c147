/*
 * Lets the user pick another contest and copies its competitors into the current one. ShowCmpLod
 * has the contests read into lst, shows the window modal and, once it is closed, takes the picked
 * contest index. The window itself copies nothing: its load command just leaves the index in
 * chosen_ and unloads. CmpCtrImpCompetitors then reads the source rows, shows them in the results
 * list LstCmpCtr and stores them in one transaction; if that fails it empties the list again.
 * Closing the window clears lst, so the contests must be read before each showing.
 */
#include "CmpLod.h"

#include "CompetitorArrays.h"
#include "CompetitorList.h"
#include "ResultsSlots.h"

#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/KvrDmy.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/ValueFormats.h"
#include "core/WorkWindows.h"
#include "core/WorkPictures.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvr {

namespace {

constexpr double kListLeft = 600, kListTop = 900;
constexpr double kLoadIconLeft = 0, kInfoIconLeft = 780;
constexpr int kMaxLines = 999;  // the results list holds no more
// The narrowest window that keeps the icon strip clear of the header picture.
constexpr double kMinWidth = 210 + 3150 + 150 + kInfoIconLeft + 450 + 300 + 390;

// A line of this list is the contest index, character 20, the date, character 9 and the
// description. The first character 9 counts as the end of the date, so a later one in the
// description does no harm.
const QChar kIndexEnd(char16_t(20));
const QChar kDateEnd(char16_t(9));

const QImage& HeaderPicture() {
    // Painted at the first call and kept. The white title, one pixel to the right and below, goes
    // under the blue one as its edge.
    static const QImage img = [] {
        QImage i = BlankPicture(210, 34, QColor(192, 192, 192));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(PictureFace(19));
        const QString title = QStringLiteral("Load Competitors");
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRectF(5, 1, 205, 34), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.setPen(QColor(0, 0, 128));
        p.drawText(QRectF(4, 0, 205, 34), Qt::AlignVCenter | Qt::AlignLeft, title);
        return i;
    }();
    return img;
}

// The results list ends field k with the character of code k, and the copied lines have to be
// built the same way.
QChar closer(int k) { return QChar(char16_t(k)); }

// The parts of a list line: the contest index, its date text, its description.
int lineIndex(const QString& line) { return int(Val(line.section(kIndexEnd, 0, 0))); }
QString lineDate(const QString& line) {
    const qsizetype a = line.indexOf(kIndexEnd), b = line.indexOf(kDateEnd);
    // A missing end of the date gives b = -1, which is less than a, so this test covers a missing
    // end as well as a wrong order.
    if (a < 0 || b < a) return QString();
    return line.mid(a + 1, b - a - 1);
}
QString lineDescription(const QString& line) {
    const qsizetype b = line.indexOf(kDateEnd);
    return b < 0 ? QString() : line.mid(b + 1);
}

db::Database& database() {
    // A closed database becomes an exception, so it ends in the same catch blocks as a failed
    // statement.
    if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
    return *ObjDbs;
}

// The results list without competitors: no lines, no elements, grey and without scroll bar.
void emptyResultsList() {
    // Called when storing copied competitors has failed, since their lines are already on the
    // screen by then. Lines, array elements and counters are reset together, because they describe
    // the same competitors.
    WrkLst& l = LstCmpCtr;
    l.TxtRec.clear();
    ResetCompetitorArrays();
    l.NbrRec = 0;
    l.IdxSel = 0;
    l.IdxTop = 0;
    // Without a list picture the data is still reset and just the drawing is left out.
    if (ui::PictureBox* pic = CmpCtrListPicture()) {
        pic->SetEnabled(false);
        pic->SetBackColor(colour::Grey);
    }
    ResultsCalls().hideScrollBar();
}

}  // namespace

// Runs once for the single window and sets what lasts: look, rules and handlers. Sizes, rows and
// selection depend on the contests read and are set in CmpLodLodForm.
CmpLod::CmpLod()
    : ChromeForm(ChromeParts{false, 1, true}),
      list(*this, lst, RecordList::Options{true, true, false, false}) {
    SetCaption(QStringLiteral("Load Competitors"));
    SetBackColor(colour::LightGrey);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetCustomPointer(*this);
    TagFrm = QStringLiteral("0311");
    dragRules.dragHover = true;
    dragRules.hideCover = true;

    HdrImg().SetPicture(HeaderPicture());
    HdrImg().Move(210, 120, 3150, 510);

    // The handlers keep a pointer to this window. That holds because CMP_LOD creates it once and
    // does not delete it.
    hover.textOf = [this](int c) { return TextOf(c); };
    hover.write = [this](const QString& t) { WrtInfText(*this, t); };
    hover.panel = &InfPnlPct();
    hover.icons = &icons;
    hover.boxCount = 1;
    hover.boxLook = [this](int i, int look) { ShowCloseBoxLook(i, look); };
    hover.thumbLook = [this](int look) { CmpLodDrwScrPointer(look); };

    icons.hover = &hover;
    // 1 is the load icon and 48 the help icon, the same numbers under which CmpLodLodForm adds
    // them and HotSpots lists them.
    icons.command = [this](int n) {
        if (n == 1)
            CmpLodWrkLoad();
        else if (n == 48)
            CmpLodWrkHelp(QStringLiteral("0248"));
    };
    // A click on the strip gives the focus to the list, so that the arrow and command keys keep
    // reaching it.
    icons.onStripDown = [this] { list.RecLstPct.SetFocus(); };

    AttachModalList(*this, list, hover);
    list.showRecord = [this](int r, int y) { CmpLodShwRecord(r, y); };
    list.defaultCommand = [this] { CmpLodWrkLoad(); };
    // Return and F1 count as keys of the window only when pressed alone; with Shift, Ctrl or Alt
    // they do not.
    list.isWindowKey = [](int code, int shift) {
        return shift == 0 && (code == ui::key::Return || code == ui::key::F1);
    };
    // The row count is kept outside the list, and the next layout starts from it.
    list.rowsChanged = [this] { NrwCmpLod = lst.NrwLst; };
    // F1 in the list is the window's help.
    list.RecLstPct.onKeyDown = [this](int& k, int s) {
        // Setting the code to 0 marks the key as used. Keys other than a plain F1 go on to the
        // list.
        if (k == ui::key::F1 && s == 0) {
            k = 0;
            CmpLodWrkHelp(QStringLiteral("0248"));
            return;
        }
        list.ListKeyDown(k, s);
    };
}

// Icons have the code IconBase plus their number, so the load icon is IconBase + 1. A code without
// a text gives nullopt.
std::optional<HoverText> CmpLod::TextOf(int code) {
    switch (code) {
    case hov::Idle: return HoverText{QStringLiteral("List of Contests and Competitors...")};
    case hov::Header: return HoverText{QStringLiteral("Move Window  [ Alt + <- | -> ]")};
    case hov::HeaderDrag: return HoverText{QStringLiteral("Move Mouse to Move Window")};
    case hov::Grip:
        return HoverText{QStringLiteral("Change Size of the DataWindow  [ Alt +/- ]")};
    case hov::GripDrag:
        return HoverText{QStringLiteral("Move Mouse to Change Size of the DataWindow ")};
    case hov::IconBase + 1:
        return HoverText{QStringLiteral("Load Competitors from selected Contest")};
    case hov::IconBase + 48:
        return HoverText{QStringLiteral("Info about Loading Competitors  [ F1 ]")};
    case hov::CloseBox: return HoverText{QStringLiteral("Cancel Action  [ Esc ]")};
    case hov::List:
        return HoverText{QStringLiteral("Click on Contest wich Competitors you want to Load")};
    case hov::Thumb: return HoverText{QStringLiteral("Press left MouseButton to Scroll")};
    case hov::ThumbDrag: return HoverText{QStringLiteral("Move Mouse to Scroll")};
    case hov::Track: return HoverText{QStringLiteral("Click to Jump")};
    default: return std::nullopt;
    }
}

// ---- the contests ---------------------------------------------------------------------------

bool CmpLod::CmpLodReadContests() {
    lst.TxtRec.clear();
    lst.NbrRec = 0;
    lst.IdxSel = 0;
    lst.IdxTop = 0;
    // n counts the lines, and current is the line of the contest in IdxCnt, or 0 when that contest
    // is not listed.
    int n = 0, current = 0;
    try {
        ObjRst = database().OpenRecordset(
            QStringLiteral(" SELECT a.cnt_index, a.date, a.titel, a.category FROM kvr_cnt a") +
                QStringLiteral(" WHERE a.cnt_index >0 ") + QStringLiteral(" AND EXISTS") +
                QStringLiteral(" (SELECT * FROM kvr_cmp b WHERE b.cnt_index = a.cnt_index)") +
                QStringLiteral(" ORDER BY date"),
            db::OpenMode::ReadOnly);
        for (; !ObjRst->Eof(); ObjRst->MoveNext()) {
            ++n;
            const int index = int(ObjRst->Field(0).toInt());
            const db::Value category = ObjRst->Field(3);
            QString description = ObjRst->Field(2).toString();
            // A contest without a category gets no dash behind its title.
            if (!category.isNull()) description += QStringLiteral(" - ") + category.toString();
            lst.TxtRec[n] = QString::number(index) + kIndexEnd + ObjRst->Field(1).toString() +
                            kDateEnd + description;
            if (index == IdxCnt) current = n;
        }
        CloseSharedRecordset();
    } catch (...) {
        CloseSharedRecordset();
        // Some lines may have been read before the failure. NbrRec is still 0 at this point, so
        // clearing the texts empties the list completely.
        lst.TxtRec.clear();
        DbsErrHandler(1);
        return false;
    }
    // Returning false keeps the window from opening, so the layout can count on at least one line.
    if (n == 0) {
        ShowMessage(Lng("- No Contests with Competitors stored -",
                        "Es sind keine Wettbewerbe mit Wettkämpfern gespeichert."));
        return false;
    }
    lst.NbrRec = n;
    // The contest listed just before the current one; without it the latest.
    lst.IdxSel = current > 1 ? current - 1 : current == 1 ? 1 : n;
    return true;
}

// ---- layout ---------------------------------------------------------------------------------

void CmpLod::CmpLodLodForm() {
    IdxHov = 0;
    // A window closed without a load command leaves this 0, and ShowCmpLod then copies nothing.
    chosen_ = 0;
    // At least 3 rows, even when no count has been remembered; the Alt keys keep to the same lower
    // limit.
    lst.NrwLst = std::max(3, NrwCmpLod);
    ui::PictureBox& pic = list.RecLstPct;
    // The description column begins 390 behind the width of the first line's date. CmpLodShwRecord
    // prints at this position, so it must be set before the rows are drawn.
    LftTxt = int(RoundHalfEven(390 + pic.TextWidth(lineDate(lst.TxtRec[1]))));
    double widest = 0;
    for (int i = 1; i <= lst.NbrRec; ++i)
        widest = std::max(widest, pic.TextWidth(lineDescription(lst.TxtRec[i])));
    // This lower limit keeps W at kMinWidth, which adds up to 5430, or more. With LftTxt at 1500,
    // widest is at least 3015, and 1500 + 3015 + 915 gives 5430 again.
    widest = std::max(std::round(widest), kMinWidth - 915 - LftTxt);

    const double W = LftTxt + widest + 915;
    const double H = RecordList::ListHeight(lst.NrwLst) + 1500;
    double left = LftCmpLod, top = TopCmpLod;
    // The remembered position may not suit the new size, so a window reaching over the right or
    // lower edge is moved back until it ends there.
    if (left + W > ui::ScreenWidth()) left = ui::ScreenWidth() - W;
    if (top + H > ui::ScreenHeight()) top = ui::ScreenHeight() - H;
    SetFrmFrame(*this, left, top, W, H);

    HdrImg().Move(210, 120, 3150, 510);
    PlaceCloseBox();
    // The window object is used again at each showing, so the icons are added the first time only
    // and afterwards just set back to their resting look.
    if (!icons.Has(1)) icons.Add(1, WorkIconPicture(1), kLoadIconLeft);
    if (!icons.Has(48)) icons.Add(48, WorkIconPicture(48), kInfoIconLeft);
    for (int n : {1, 48}) {
        icons.SetLook(n, 0);
        SetCustomPointer(icons.WrkCtrImg[n]);
    }
    // A load command left the strip disabled.
    icons.WrkCtrPct.SetEnabled(true);
    icons.Place(WinCtrPct().Left(), 300, BackColor());

    list.Place(kListLeft, kListTop, LftTxt + widest + 180, 600);
    // Pictures are measured in pixels, and one pixel is 15 of the window's units.
    list.SizImg.SetPicture(SizeGripPicture(int(RoundHalfEven(W / 15))));
    list.RecLstPct.SetVisible(true);
    DrwInfPanel(*this);

    list.ScrBarPct.SetVisible(false);
    // When all lines fit there is no scroll bar, and IdxTop keeps the 0 set while reading the
    // contests.
    if (lst.NrwLst < lst.NbrRec) {
        lst.IdxTop = lst.IdxSel > lst.NrwLst - 1 ? lst.IdxSel - lst.NrwLst + 1 : 0;
        DrwScrBar(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
    }
    // The rows are painted before the frame, which marks the selected one and would otherwise be
    // painted over.
    list.ShwRecList();
    list.DrwFrame(lst.IdxSel, 1);
    SetAutoRedraw(false);
    SetInfText(hov::Idle);
}

void CmpLod::CmpLodShwRecord(int RECx, int YY) {
    ui::PictureBox& pic = list.RecLstPct;
    // Date and description are cut out of the line at each drawing. The contest index in front of
    // them is not shown.
    const QString line = lst.TxtRec[RECx];
    pic.SetCurrentX(150);
    pic.SetCurrentY(YY);
    pic.Print(lineDate(line), false);
    pic.SetCurrentX(LftTxt);
    pic.SetCurrentY(YY);
    pic.Print(lineDescription(line), false);
}

void CmpLod::CmpLodDrwScrPointer(int SETx) {
    ui::PictureBox& t = list.ScrPntPct;
    // Only look 2 is drawn here; the others are left to the shared drawing routine.
    if (SETx != 2) {
        DrwScrPointer(list, SETx);
        return;
    }
    // The size is brought up to date first, because the edges below are drawn from Width and
    // Height. They lie one pixel, 15 units, inside the far sides.
    SyncPictureSize(t);
    const double w = t.Width(), h = t.Height();
    t.SetBackColor(colour::Blue);
    t.Line(0, 0, w - 15, 0, 0xFFFF00);
    t.Line(0, 0, 0, h - 15, 0xFFFF00);
    t.Line(15, h - 15, w - 15, h - 15, 0x800000);
    t.Line(w - 15, h - 15, w - 15, 0, 0x800000);
    t.PSet(w - 15, 0, colour::LightGrey);
    t.PSet(0, h - 15, colour::LightGrey);
    t.SetMousePointer(ui::MousePointer::Custom);
}

// ---- commands and keys ----------------------------------------------------------------------

void CmpLod::CmpLodWrkLoad() {
    // Without a valid selection there is no contest to take, so the window beeps and stays open.
    if (lst.IdxSel < 1 || lst.IdxSel > lst.NbrRec) {
        ui::Beep();
        return;
    }
    icons.WrkCtrPct.SetEnabled(false);
    icons.Hold(1, 1);
    SetMousePointer(ui::MousePointer::Hourglass);
    // The index is read now because unloading clears the lines.
    const int source = lineIndex(lst.TxtRec[lst.IdxSel]);
    // Handling the waiting events here paints the pressed icon and the hourglass, while keys and
    // clicks are held back so that the command cannot start twice.
    ui::RunHoldingInput([] { ui::DoEvents(); });
    icons.Release(1, 0);
    // Set before Unload, since ShowCmpLod picks it up as soon as ShowModal returns.
    chosen_ = source;
    Unload();
}

void CmpLod::CmpLodWrkHelp(const QString& TAGx) { WrkHelp(TagFrm, TAGx, &icons); }

std::vector<HotSpot> CmpLod::HotSpots() {
    // Ctrl+Tab goes through this list, so the order here is the order on the keyboard: load, help,
    // close box.
    return {IconSpot(icons, 1, 300), IconSpot(icons, 48, 300), BoxSpot(*this)};
}

void CmpLod::OnKeyDown(int& keyCode, int shift) {
    HideCover();
    // A code of 0 means the key has already been used.
    if (keyCode == 0) return;
    // Leaves chosen_ at 0, so closing with Escape copies nothing.
    if (shift == 0 && keyCode == ui::key::Escape) {
        keyCode = 0;
        Unload();
        return;
    }
    if (shift == 0 && keyCode == ui::key::Return) {
        keyCode = 0;
        CmpLodWrkLoad();
        return;
    }
    if (shift == ui::kCtrlMask && keyCode == ui::key::Tab) {
        keyCode = 0;
        NextHotSpot(*this, IdxHov, HotSpots());
        return;
    }
    // Ctrl+Return carries out what Ctrl+Tab has marked: one of the two icons by its number, or the
    // close box, which closes the window like Escape.
    if (shift == ui::kCtrlMask && keyCode == ui::key::Return) {
        keyCode = 0;
        HotSpotAction(
            IdxHov,
            [this](int n) {
                if (n == 1)
                    CmpLodWrkLoad();
                else if (n == 48)
                    CmpLodWrkHelp(QStringLiteral("0248"));
            },
            [this](int) { Unload(); });
        return;
    }
    if (shift & ui::kAltMask) {
        // The row count, with Shift or Ctrl held too.
        const bool plus = keyCode == ui::key::Add || keyCode == ui::key::Plus;
        const bool minus = keyCode == ui::key::Subtract || keyCode == ui::key::Minus;
        if (plus || minus) {
            keyCode = 0;
            // Both limits are tested before the step, so the row count stays between 3 and 99: 98
            // may still grow to 99, and 4 may still shrink to 3.
            if (plus && lst.NrwLst <= 98) CmpLodSizForm(lst.NrwLst + 1);
            if (minus && lst.NrwLst >= 4) CmpLodSizForm(lst.NrwLst - 1);
            return;
        }
        // Other keys with Alt may move the window.
        MovFrmByKey(*this, keyCode, shift);
    }
}

void CmpLod::OnMouseMove(int button, int shift, double x, double y) { hover.Set(hov::Idle); }

void CmpLod::OnActivate() { list.DrwFrame(lst.IdxSel, 1); }

void CmpLod::OnDeactivate() {
    // Unloading sets IdxSel to 0, and a window losing the focus after that has no row left to
    // frame.
    if (lst.IdxSel > 0) list.DrwFrame(lst.IdxSel, 0);
}

void CmpLod::OnUnload(bool& cancel) {
    // No input while it closes; the next load gives the window its design state again.
    SetEnabled(false);
    HideCover();
    // The position is kept for the next layout, which moves it if the window would leave the
    // screen.
    LftCmpLod = int(RoundHalfEven(Left()));
    TopCmpLod = int(RoundHalfEven(Top()));
    // The lines live only while the list is shown.
    lst.TxtRec.clear();
    lst.NbrRec = 0;
    lst.IdxSel = 0;
    lst.IdxTop = 0;
}

// ---- the one list ---------------------------------------------------------------------------

CmpLod& CMP_LOD() {
    // Made at the first call and used again for each showing, which is why the layout has to reset
    // what the last one left behind.
    static CmpLod* l = new CmpLod;
    return *l;
}

void ShowCmpLod() {
    CmpLod& l = CMP_LOD();
    if (!l.CmpLodReadContests()) return;
    l.ShowModal();
    const int source = l.TakeChosen();
    // 0 means the window was closed without the load command.
    if (source <= 0) return;
    // The copy starts once the list is gone from the screen; meanwhile no key or click may
    // start something else.
    ui::RunHoldingInput([source] {
        // Lets the windows below repaint where the list stood before the copy begins.
        ui::DoEvents();
        CmpCtrImpCompetitors(source);
    });
}

// ---- the copy -------------------------------------------------------------------------------

void CmpCtrImpCompetitors(int SRCcnt) {
    WrkLst& l = LstCmpCtr;
    // Copied competitors join no contest that has its own, and a row without its contest
    // would count as free.
    if (IdxCnt <= 0 || SRCcnt <= 0 || SRCcnt == IdxCnt || l.NbrRec > 0) return;
    // The list is drawn before the rows are stored: no key or click may act on it meanwhile.
    const ui::InputHold hold;

    struct Row {
        int number;
        QString name, addition;
    };
    // The source rows are read completely before anything else, because the shared recordset is
    // needed again for the count below.
    std::vector<Row> rows;
    int own = 0;
    try {
        ObjRst = database().OpenRecordset(QStringLiteral(" SELECT ") +
                                              QStringLiteral(" cmp_index, name, name_add") +
                                              QStringLiteral(" FROM kvr_cmp WHERE cnt_index =") +
                                              QString::number(SRCcnt) +
                                              QStringLiteral(" ORDER BY cmp_index"),
                                          db::OpenMode::ReadOnly);
        for (; !ObjRst->Eof(); ObjRst->MoveNext())
            rows.push_back(Row{int(ObjRst->Field(0).toInt()), ObjRst->Field(1).toString(),
                               ObjRst->Field(2).toString()});
        CloseSharedRecordset();
        // An empty list need not mean an empty contest (its load may have failed): copied rows
        // beside stored ones would give two competitors one start number.
        ObjRst = database().OpenRecordset(
            QStringLiteral("SELECT COUNT(*) FROM kvr_cmp WHERE cnt_index = %1").arg(IdxCnt),
            db::OpenMode::ReadOnly);
        own = ObjRst->Eof() ? 0 : int(ObjRst->Field(0).toInt());
        CloseSharedRecordset();
    } catch (...) {
        // Up to here the results list is untouched, so a failed read needs nothing but the report.
        CloseSharedRecordset();
        DbsErrHandler(1);
        return;
    }
    if (rows.empty()) return;
    if (own > 0) {
        ShowMessage(Lng("The current Contest already holds Competitors. Load the Contest again "
                        "to see them.",
                        "Der aktuelle Wettbewerb hat bereits Wettkämpfer. Laden Sie den "
                        "Wettbewerb erneut, um sie zu sehen."));
        return;
    }
    // Refused as a whole: no part of the competitors is copied when the list cannot hold them all.
    if (int(rows.size()) > kMaxLines) {
        ShowMessage(Lng("The List of Competitors holds at most 999 Competitors.",
                        "Die Liste der Wettkämpfer kann höchstens 999 Wettkämpfer aufnehmen."));
        return;
    }

    l.TxtRec.clear();
    ResetCompetitorArrays();
    l.NbrRec = int(rows.size());
    // Lines count from 1, rows from 0. The query's order by number carries over to the list, and
    // the competitor editor relies on that order when it seeks the place for a start number.
    for (int j = 1; j <= l.NbrRec; ++j) {
        const Row& r = rows[size_t(j - 1)];
        // Number 7 becomes 007, then character 1, the name, character 2 and the addition.
        // Characters 3 to 14 follow with nothing between them, as flights, result and place are
        // not copied.
        QString line = FmtValue(QString::number(r.number), QStringLiteral("NBR_3_0")) +
                       closer(1) + r.name + closer(2) + r.addition;
        for (int k = 3; k <= 14; ++k) line += closer(k);
        l.TxtRec[j] = line;
        for (int f = 1; f <= 3; ++f) {
            HghCmp(f, j) = 0;
            ErrCmp(f, j) = 0;
            StsCmp(f, j) = QString();
        }
        ResCmp(j) = 0;
        PlcCmp(j) = 0;
    }
    // IdxTop and IdxSel must fit the new lines before the list and its scroll bar are drawn from
    // them.
    l.IdxTop = 0;
    l.IdxSel = 1;
    CmpCtrShwRecList();
    ResultsCalls().drawScrollBar();
    // Brings the new list to the screen before the writes begin; the input hold above keeps the
    // user from acting on lines that are not stored yet.
    ui::DoEvents();

    try {
        db::Database& d = database();
        // Begun outside the inner try, so a failure to begin goes straight to the outer catch
        // without a rollback.
        d.BeginTrans();
        try {
            // The rows are written from the lines on display, so both hold the same data. Val
            // turns 007 back into 7 for the key.
            for (int i = 1; i <= l.NbrRec; ++i) {
                const QString& line = l.TxtRec[i];
                db::InsertFreeRow(d, QStringLiteral("kvr_cmp"),
                                  {{QStringLiteral("cnt_index"), IdxCnt},
                                   {QStringLiteral("cmp_index"), int(Val(LineField(line, 1)))},
                                   {QStringLiteral("name"), LineField(line, 2)},
                                   {QStringLiteral("name_add"), LineField(line, 3)},
                                   {QStringLiteral("result"), 0},
                                   {QStringLiteral("place"), 0}});
            }
            d.CommitTrans();
        } catch (...) {
            // A failing rollback must not hide the error that caused it, so it is swallowed and
            // the first one is thrown on.
            try {
                if (d.InTransaction()) d.Rollback();
            } catch (...) {
            }
            throw;
        }
    } catch (...) {
        CloseSharedRecordset();
        // After the rollback none of the rows is stored, so the lines already shown are taken away
        // again before the failure is reported.
        emptyResultsList();
        DbsErrHandler(3);
        return;
    }
    // The list can be used only now, after the commit, when the lines have their rows in the
    // database.
    if (ui::PictureBox* pic = CmpCtrListPicture()) pic->SetEnabled(true);
    // The first copied competitor is the current one now: open flight windows follow it.
    RefreshWorkWindow(wrk::Flights);
    RefreshWorkWindow(wrk::Calculations);
}

}  // namespace kvr
