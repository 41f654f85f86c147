/*
 * Draws the visible rows of a list record, moves a selection through them by mouse and keys, and
 * keeps the scroll bar, autoscroll and window height in step. The state is shared through lst:
 * IdxTop is the count of records above the view, IdxSel the selected record counted from 1, with 0
 * for none, and NrwLst the number of rows. Handlers change these first, then call ShwRecList,
 * SetScrPointer and DrwFrame to show them. ScrRecList blocks in a loop that pumps events, so other
 * handlers run inside it and steer or stop it through DirScr.
 */
#include "RecordList.h"

#include "core/Colours.h"
#include "core/FormChrome.h"
#include "core/HoverCodes.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kvr {

namespace {

using colour::Black;
using colour::Grey;
using colour::LightGrey;
using colour::White;
constexpr int TrackWidth = 135;
constexpr int ThumbWidth = 135;

int round(double x) { return int(RoundHalfEven(x)); }
}  // namespace

// Qt holds back the resize event of a hidden widget and marks it as pending. Sending it here at
// once lets drawing that follows use the new size. The mark is cleared afterwards, so that showing
// the widget does not deliver the same resize again.
void SyncPictureSize(ui::PictureBox& pic) {
    QWidget* w = pic.Widget();
    if (!w || !w->testAttribute(Qt::WA_PendingResizeEvent)) return;
    QResizeEvent e(w->size(), QSize());
    QCoreApplication::sendEvent(w, &e);
    w->setAttribute(Qt::WA_PendingResizeEvent, false);
}

// ScrPntPct is created inside ScrBarPct, so the track must be declared before the thumb in the
// class: members are built in declaration order. The handlers capture this, so the object has to
// stay at its address as long as its controls can raise events.
RecordList::RecordList(ui::Form& f, WrkLst& l, Options o)
    : form(f),
      lst(l),
      opt(o),
      RecLstPct(f),
      ScrBarPct(f),
      ScrPntPct(static_cast<ui::Container&>(ScrBarPct)),
      SizImg(f) {
    RecLstPct.SetBorderStyle(ui::BorderStyle::None);
    RecLstPct.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25});
    RecLstPct.SetAutoRedraw(true);
    RecLstPct.SetBackColor(ColLst);
    RecLstPct.SetTabStop(true);

    ScrBarPct.SetBorderStyle(ui::BorderStyle::None);
    ScrBarPct.SetTabStop(false);
    ScrBarPct.SetAutoRedraw(true);
    ScrBarPct.SetWidth(TrackWidth);
    ScrBarPct.SetVisible(false);
    ScrPntPct.SetBorderStyle(ui::BorderStyle::None);
    ScrPntPct.SetTabStop(false);
    ScrPntPct.SetAutoRedraw(true);
    // The thumb starts as a square. DrwScrBar later changes only its height and takes the width as
    // the smallest height allowed.
    ScrPntPct.Move(0, 0, ThumbWidth, ThumbWidth);
    ScrPntPct.SetMousePointer(ui::MousePointer::Arrow);

    RecLstPct.onMouseDown = [this](int b, int, double, double y) { ListMouseDown(b, y); };
    RecLstPct.onMouseMove = [this](int b, int, double, double y) { ListMouseMove(b, y); };
    // Releasing the left button ends an autoscroll: ScrRecList reads DirScr again after each round
    // of events.
    RecLstPct.onMouseUp = [this](int b, int, double, double) {
        if (b == ui::kLeftButton) DirScr = 0;
    };
    RecLstPct.onDblClick = [this] {
        if (defaultCommand) defaultCommand();
    };
    RecLstPct.onKeyDown = [this](int& k, int s) { ListKeyDown(k, s); };

    ScrBarPct.onMouseDown = [this](int b, int, double, double y) { TrackMouseDown(b, y); };
    ScrBarPct.onMouseMove = [this](int, int, double, double) { SetHover(hov::Track); };
    ScrBarPct.onMouseUp = [this](int, int, double, double) { RecLstPct.SetFocus(); };

    ScrPntPct.onMouseDown = [this](int b, int, double, double y) { ThumbMouseDown(b, y); };
    ScrPntPct.onMouseMove = [this](int b, int, double, double y) { ThumbMouseMove(b, y); };
    ScrPntPct.onMouseUp = [this](int b, int, double, double y) { ThumbMouseUp(b, y); };

    SizImg.SetStretch(true);
    SizImg.onMouseDown = [this](int b, int, double, double y) { GripMouseDown(b, y); };
    SizImg.onMouseMove = [this](int b, int, double, double y) { GripMouseMove(b, y); };
    SizImg.onMouseUp = [this](int b, int, double, double y) { GripMouseUp(b, y); };
}

void RecordList::SetHover(int code) {
    if (hover) hover->Set(code);
}

// ---- geometry -------------------------------------------------------------------------------

void RecordList::Place(double left, double top, double width, int gapBelow) {
    RecLstPct.Move(left, top, width, ListHeight(lst.NrwLst));
    const int bottom = int(top) + ListHeight(lst.NrwLst);
    if (placeBelow) placeBelow(bottom);
    PlaceBottom(bottom, gapBelow);
}

// Everything below the list hangs on the new window height H: the info panel starts 390 above it,
// and the grip covers H - 90 to H - 30. SizForm uses the same step after a row count change.
void RecordList::PlaceBottom(int listBottom, int gapBelow) {
    const int H = listBottom + gapBelow;
    if (infoPanel) infoPanel->SetTop(H - 390);
    SizImg.Move(0, H - 90, form.Width(), 60);
    form.SetHeight(H);
}

// Gives a row of the view, from 1 to NrwLst, not a record; callers add IdxTop. The 30 is there
// because a row's frame begins 30 twips above its text, so a click on the frame's upper edge still
// counts for that row. The clamp keeps a drag slightly outside on the first or last row.
int RecordList::RowAt(double y) const {
    int r = int(std::floor((y - MrgLst + 30) / HghRec)) + 1;
    if (r < 1) r = 1;
    if (r > lst.NrwLst) r = lst.NrwLst;
    return r;
}

int RecordList::Travel() const { return ScrBarPct.Height() - ScrPntPct.Height(); }

// Maps the thumb's travel onto the tops 0 to NbrRec - NrwLst + 1. With 100 records, 20 rows and a
// travel of 2700, a thumb at 1000 gives 1000 * 81 / 2700 = 30. No travel or a position at or above
// the track's start gives 0, which also avoids a division by zero.
int RecordList::TopFromThumb(double p) const {
    const int travel = Travel();
    const int maxTop = std::max(0, MaxTop());
    if (travel <= 0 || p <= 0) return 0;
    return std::clamp(round(p * (lst.NbrRec - lst.NrwLst + 1) / travel), 0, maxTop);
}

// The reverse of TopFromThumb: with the same 100 records, 20 rows and travel of 2700, top 30 gives
// 2700 * 30 / 81 = 1000. A list shorter than the view has no range, and the thumb stays at 0.
int RecordList::ThumbFromTop(int top) const {
    const int travel = std::max(0, Travel());
    const int range = lst.NbrRec - lst.NrwLst + 1;
    if (range <= 0) return 0;
    return std::clamp(round(double(travel) * top / range), 0, travel);
}

// ---- scroll bar -----------------------------------------------------------------------------

void DrwScrBar(RecordList& F, int NBRrec, int NRWlst, int IDXtop) {
    if (NBRrec - NRWlst <= 0) {
        F.ScrBarPct.SetVisible(false);
        return;
    }
    const ui::PictureBox& list = F.RecLstPct;
    const int width = F.ScrBarPct.Width();
    F.ScrBarPct.Move(list.Left() - width - 90, list.Top() + 15, width, list.Height() - 15);
    F.ScrBarPct.SetBackColor(F.form.BackColor());
    // The thumb takes the visible share of the track: 20 of 100 rows on a track of 3000 give 600.
    // Long lists would make it too thin to grab, so it is never lower than it is wide.
    const float share = float(NRWlst) / float(NBRrec) * float(F.ScrBarPct.Height());
    const int h = std::max(int(RoundHalfEven(share)), F.ScrPntPct.Width());
    F.ScrPntPct.Move(0, 0, F.ScrPntPct.Width(), h);
    SetScrPointer(F, NBRrec, NRWlst, IDXtop);
    DrwScrPointer(F, 0);
    F.ScrBarPct.SetVisible(true);
}

void SetScrPointer(RecordList& F, int NBRrec, int NRWlst, int IDXtop) {
    if (NBRrec - NRWlst < 0) {
        F.ScrBarPct.SetVisible(false);
        return;
    }
    const int travel = std::max(0, F.ScrBarPct.Height() - F.ScrPntPct.Height());
    // The + 1 matches the range of MaxTop and keeps the divisor at 1 when the records exactly fill
    // the rows.
    const int top = int(RoundHalfEven(double(travel) * IDXtop / (NBRrec - NRWlst + 1)));
    F.ScrPntPct.SetTop(std::clamp(top, 0, travel));
}

// SETx 0 draws the edges grey at the top left and white at the bottom right; 1 swaps the two
// colours and sets the arrow pointer; 2 changes only the pointer and draws nothing.
void DrwScrPointer(RecordList& F, int SETx) {
    ui::PictureBox& t = F.ScrPntPct;
    // DrwScrBar resizes the thumb while the bar may still be hidden, so the drawing area has to
    // catch up before the edges are drawn.
    SyncPictureSize(t);
    if (SETx == 0 || SETx == 1) {
        const double w = t.Width(), h = t.Height();
        const ui::Color topLeft = SETx == 0 ? Grey : White;
        const ui::Color bottomRight = SETx == 0 ? White : Grey;
        t.SetBackColor(LightGrey);
        t.Line(0, 0, w - 15, 0, topLeft);
        t.Line(0, 0, 0, h - 15, topLeft);
        t.Line(15, h - 15, w - 15, h - 15, bottomRight);
        t.Line(w - 15, h - 15, w - 15, 0, bottomRight);
        if (SETx == 1) t.SetMousePointer(ui::MousePointer::Arrow);
    } else if (SETx == 2) {
        t.SetMousePointer(ui::MousePointer::Custom);
    }
}

// ---- drawing --------------------------------------------------------------------------------

void RecordList::ShwRecList() {
    if (showRows)
        showRows();
    else
        OwnShwRecList();
}

void RecordList::DrwFrame(int RECx, int SETx) {
    if (drawFrame)
        drawFrame(RECx, SETx);
    else
        OwnDrwFrame(RECx, SETx);
}

// Prints records IdxTop + 1 onward, one per row. The selection frame is not part of this; callers
// draw it afterwards with DrwFrame.
void RecordList::OwnShwRecList() {
    ui::PictureBox& pic = RecLstPct;
    SyncPictureSize(pic);
    pic.SetForeColor(ColRec);
    pic.SetFontBold(BldRec == 1);
    const bool persistent = pic.AutoRedraw();
    if (persistent) pic.SetBackColor(ColLst);
    for (int k = 1; k <= lst.NrwLst; ++k) {
        const int line = lst.IdxTop + k;
        const int y = MrgLst + (k - 1) * HghRec;
        // Without persistence each row is painted over just before it is printed, instead of the
        // whole picture at once. This stands before the end-of-list test, so that the blank row
        // after the last record is wiped too.
        if (!persistent) pic.FilledBox(150, y - 30, pic.Width() - 120, y + HghFrm, ColLst);
        if (line > lst.NbrRec) break;
        if (showRecord) showRecord(line, y);
    }
}

void RecordList::OwnDrwFrame(int RECx, int SETx) {
    // The test is on the current selection, not on RECx. Code that clears IdxSel must therefore
    // erase the old frame first, as ThumbMouseDown does.
    if (lst.IdxSel <= 0) return;
    ui::PictureBox& pic = RecLstPct;
    SyncPictureSize(pic);
    const int y = MrgLst + (RECx - lst.IdxTop - 1) * HghRec;
    // SETx 0 erases by drawing the same box in the background colour, 1 draws the selection
    // colour, and other values draw black. The box must match the one drawn before, or traces of
    // it would remain.
    const ui::Color c = SETx == 0   ? (opt.eraseInBackColor ? pic.BackColor() : ColLst)
                        : SETx == 1 ? ColFrm
                                    : Black;
    const double w = pic.Width();
    pic.Box(90, y - 30, w - 120, y + HghFrm, c);
    if (BldFrm == 1) pic.Box(105, y - 15, w - 135, y + HghFrm - 15, c);
}

void RecordList::Redraw() {
    ShwRecList();
    SetScrPointer(*this, lst.NbrRec, lst.NrwLst, lst.IdxTop);
    DrwFrame(lst.IdxSel, 1);
}

void RecordList::ShowEmpty() {
    RecLstPct.SetEnabled(false);
    RecLstPct.SetBackColor(Grey);
    ScrBarPct.SetVisible(false);
}

void RecordList::Enable() { RecLstPct.SetEnabled(true); }

// ---- mouse on the list ----------------------------------------------------------------------

void RecordList::Select(int line) {
    if (line < 1 || line > lst.NbrRec || line == lst.IdxSel) return;
    DrwFrame(lst.IdxSel, 0);
    lst.IdxSel = line;
    DrwFrame(lst.IdxSel, 1);
}

void RecordList::ListMouseDown(int button, double y) {
    if (button != ui::kLeftButton) return;
    Select(RowAt(y) + lst.IdxTop);
}

// A drag inside the list selects the row under the mouse; a drag past its upper or lower edge
// starts the autoscroll. While the loop runs, moves arrive here through its events and only set
// DirScr: the far side reverses the scrolling, and coming back inside stops it.
void RecordList::ListMouseMove(int button, double y) {
    if (lst.NbrRec > 0) SetHover(hov::List);
    if (!(button & ui::kLeftButton)) return;
    const int bottom = lst.NrwLst * HghRec + MrgLst;
    if (DirScr != 0) {
        DirScr = y < MrgLst ? -1 : y > bottom ? 1 : 0;
        return;
    }
    // The loop has ended and only draws its last picture: no new one from inside it.
    if (scrolling_) return;
    if (y < MrgLst) {
        DirScr = -1;
        ScrRecList();
    } else if (y > bottom) {
        DirScr = 1;
        ScrRecList();
    } else {
        Select(RowAt(y) + lst.IdxTop);
    }
}

// ---- mouse on the scroll bar ----------------------------------------------------------------

void RecordList::TrackMouseDown(int button, double y) {
    if (button != ui::kLeftButton) return;
    const int p = std::clamp(round(y - ScrPntPct.Height() / 2.0), 0, std::max(0, Travel()));
    ScrPntPct.SetTop(p);
    const int t = TopFromThumb(p);
    // IdxTop still holds the old top here. Going up selects the first visible record, otherwise
    // the last: with 20 rows, 100 records and old top 50, a new top of 30 selects 31 and one of 70
    // selects 90. The minimum matters at top 81, where the last row is blank and 101 becomes 100.
    lst.IdxSel = t < lst.IdxTop ? t + 1 : std::min(t + lst.NrwLst, lst.NbrRec);
    lst.IdxTop = t;
    ShwRecList();
    DrwFrame(lst.IdxSel, 1);
}

void RecordList::ThumbMouseDown(int button, double y) {
    if (button != ui::kLeftButton) return;
    thumbDown_ = true;
    SetHover(hov::ThumbDrag);
    // The frame has to go while IdxSel still names its record. During the drag IdxSel is 0, and
    // the rows are drawn without persistence until ThumbMouseUp turns it on again.
    DrwFrame(lst.IdxSel, 0);
    TopDrg = round(y);
    lst.IdxSel = 0;
    RecLstPct.SetAutoRedraw(false);
}

void RecordList::ThumbMouseMove(int button, double y) {
    if (!(button & ui::kLeftButton)) {
        SetHover(hov::Thumb);
        return;
    }
    if (!thumbDown_) return;
    // y counts from the thumb's own top, which moves along. With the thumb at 600, grabbed at 100,
    // a y of 160 gives 600 + 160 - 100 = 660.
    const int p = std::clamp(round(ScrPntPct.Top() + y - TopDrg), 0, std::max(0, Travel()));
    if (p == ScrPntPct.Top()) return;
    ScrPntPct.SetTop(p);
    const int t = TopFromThumb(p);
    if (t != lst.IdxTop) {
        lst.IdxTop = t;
        ShwRecList();
    }
}

void RecordList::ThumbMouseUp(int button, double y) {
    if (button != ui::kLeftButton || !thumbDown_) return;
    thumbDown_ = false;
    // Puts the pointer back on the point where the thumb was grabbed, since the mouse may have
    // left the track while the thumb was held within its travel. The sums are in twips, and 15 of
    // them make a pixel.
    ui::SetCursorPos(round((form.Left() + ScrBarPct.Left() + 75) / 15.0),
                     round((form.Top() + ScrBarPct.Top() + ScrPntPct.Top() + TopDrg) / 15.0));
    SetHover(hov::Thumb);
    // The drag left no selection, so one is chosen from the final top: the last record at the very
    // bottom, otherwise the first visible one.
    lst.IdxSel = lst.IdxTop >= MaxTop() ? lst.NbrRec : lst.IdxTop + 1;
    RecLstPct.SetAutoRedraw(true);
    ShwRecList();
    DrwFrame(lst.IdxSel, 1);
    RecLstPct.SetFocus();
}

// ---- autoscroll -----------------------------------------------------------------------------

void RecordList::ScrRecList() {
    if (scrolling_) return;
    const auto clampTop = [this](int top) { return std::clamp(top, 0, std::max(0, MaxTop())); };
    const int d = DirScr;
    const int a = lst.IdxSel + d;
    if (d == 0 || a < 1 || a > lst.NbrRec) {
        DirScr = 0;
        return;
    }
    scrolling_ = true;
    ui::PictureBox& pic = RecLstPct;
    if (opt.modalAutoscroll) pic.SetAutoRedraw(false);
    lst.IdxTop = clampTop(lst.IdxTop + d);
    lst.IdxSel = a;
    ShwRecList();
    SetScrPointer(*this, lst.NbrRec, lst.NrwLst, lst.IdxTop);
    DrwFrame(lst.IdxSel, 1);

    // The window can close while events run (Esc reaches its own key handler): drawing on it
    // then would load it again, so the loop ends with it.
    const auto closed = [this] {
        if (form.IsLoaded()) return false;
        DirScr = 0;
        scrolling_ = false;
        return true;
    };
    // The pause tells a short press (one line) from a held one; no events during it.
    ui::WaitBusy(0.15);
    ui::DoEvents();
    if (closed()) return;
    if (!opt.modalAutoscroll) {
        // The key or button was released during the pause, so the single line already drawn, with
        // its frame, is the final result. Otherwise the frame is erased, because the loop shows
        // the rows without one.
        if (DirScr == 0) {
            scrolling_ = false;
            return;
        }
        DrwFrame(lst.IdxSel, 0);
        pic.SetAutoRedraw(false);
    }
    while (DirScr != 0) {
        const int e = lst.IdxSel + DirScr;
        if (e >= 1 && e <= lst.NbrRec) {
            lst.IdxSel = e;
            lst.IdxTop = clampTop(lst.IdxTop + DirScr);
            ShwRecList();
            SetScrPointer(*this, lst.NbrRec, lst.NrwLst, lst.IdxTop);
            ui::DoEvents();
            if (closed()) return;
            continue;
        }
        // The selection has reached the last record, so the view goes to its lowest top, which
        // leaves one blank row under that record.
        if (e > lst.NbrRec) lst.IdxTop = clampTop(MaxTop());
        DirScr = 0;
    }
    pic.SetAutoRedraw(true);
    // Persistence is back on before the final drawing, so rows and frame are drawn once more in
    // that mode.
    ui::DoEvents();
    if (closed()) return;
    ShwRecList();
    DrwFrame(lst.IdxSel, 1);
    SetScrPointer(*this, lst.NbrRec, lst.NrwLst, lst.IdxTop);
    scrolling_ = false;
}

// ---- size grip and row count ----------------------------------------------------------------

void RecordList::GripMouseDown(int button, double y) {
    if (button != ui::kLeftButton) return;
    gripDown_ = true;
    TopDrg = round(y);
    ui::DoEvents();
    ScrBarPct.SetVisible(false);
    RecLstPct.SetVisible(false);
    if (eraseFrame) eraseFrame();
    SetHover(hov::GripDrag);
}

void RecordList::GripMouseMove(int button, double y) {
    if (!(button & ui::kLeftButton)) {
        SetHover(hov::Grip);
        return;
    }
    if (!gripDown_) return;
    // y counts from the grip, which follows the window's bottom edge. L is the list height that
    // leaves the 750 twips SizForm keeps below the list. Heights with fewer than 3 full rows are
    // ignored, and the window stops shrinking there.
    const int H = round(form.Height() + y - TopDrg);
    const int L = round(H - RecLstPct.Top() - 750.0);
    if (int(std::floor(double(L - MrgLst - 60) / HghRec)) < 3) return;
    RecLstPct.SetHeight(L);
    if (placeBelow) placeBelow(RecLstPct.Top() + L);
    if (infoPanel) infoPanel->SetTop(H - 390);
    SizImg.SetTop(H - 90);
    form.SetHeight(H);
}

void RecordList::GripMouseUp(int button, double y) {
    if (button != ui::kLeftButton || !gripDown_) return;
    gripDown_ = false;
    // The reverse of ListHeight, rounded down: the drag moves freely, and the release snaps to
    // whole rows by dropping a started one.
    const int rows =
        std::max(3, int(std::floor(double(RecLstPct.Height() - MrgLst - 60) / HghRec)));
    const auto erase = eraseFrame;
    eraseFrame = nullptr;  // already erased at the press
    SizForm(rows);
    eraseFrame = erase;
    if (hover) {
        hover->SetInfText(hov::Idle);
        hover->IdxHov = hov::Grip;
    }
}

// The frame is erased before the height changes, because the erasing goes by the window's current
// size, and drawn again once the new height is set. The selection and the top go back to the start
// of the list. rowsChanged runs last, when the new layout is complete.
void RecordList::SizForm(int NRWlst) {
    if (eraseFrame) eraseFrame();
    lst.NrwLst = NRWlst;
    const int height = ListHeight(NRWlst);
    RecLstPct.SetHeight(height);
    const int bottom = RecLstPct.Top() + height;
    if (placeBelow) placeBelow(bottom);
    PlaceBottom(bottom, 750);
    if (drawFrameOfWindow) drawFrameOfWindow();
    form.SetAutoRedraw(false);
    RecLstPct.SetVisible(true);
    if (lst.NbrRec > 0) {
        lst.IdxSel = 1;
        lst.IdxTop = 0;
        ShwRecList();
        DrwFrame(lst.IdxSel, 1);
        DrwScrBar(*this, lst.NbrRec, lst.NrwLst, 0);
    } else if (opt.greyWhenEmpty) {
        ShowEmpty();
    }
    if (rowsChanged) rowsChanged();
}

bool RecordList::WindowKeyDown(int& keyCode, int shift) {
    // Ctrl together with Alt is left alone, since Windows reports AltGr that way and it is used
    // for typing characters.
    if (!(shift & ui::kAltMask) || (shift & ui::kCtrlMask)) return false;
    const bool plus = keyCode == ui::key::Add || keyCode == ui::key::Plus;
    const bool minus = keyCode == ui::key::Subtract || keyCode == ui::key::Minus;
    if (!plus && !minus) return false;
    // The key counts as consumed even when the row count is already at its limit of 3 or 99.
    keyCode = 0;
    if (plus && lst.NrwLst < 99) SizForm(lst.NrwLst + 1);
    if (minus && lst.NrwLst > 3) SizForm(lst.NrwLst - 1);
    return true;
}

// ---- keys on the list -----------------------------------------------------------------------

void RecordList::ListKeyDown(int& keyCode, int shift) {
    if (keyCode == 0 || DirScr != 0 || scrolling_) return;
    WrkLst& l = lst;
    if (l.NbrRec <= 0) {
        if (opt.beepOnEmpty && shift == 0) ui::Beep();
        return;
    }
    const int oldSel = l.IdxSel, oldTop = l.IdxTop;
    if (shift == 0) {
        switch (keyCode) {
        case ui::key::PageUp:
            if (l.IdxSel > 1) {
                l.IdxSel = std::max(1, l.IdxSel - l.NrwLst);
                // This may fall below 0 and is put right after the switch: from record 25 at top
                // 10 with 20 rows, the selection becomes 5 and the top -10, then 0.
                l.IdxTop -= l.NrwLst;
            } else {
                ui::Beep();
            }
            break;
        case ui::key::PageDown:
            if (l.IdxSel < l.NbrRec) {
                l.IdxSel = std::min(l.NbrRec, l.IdxSel + l.NrwLst);
                l.IdxTop = std::min(l.IdxTop + l.NrwLst, MaxTop());
            } else {
                ui::Beep();
            }
            break;
        case ui::key::End:
            if (l.IdxSel < l.NbrRec) {
                l.IdxSel = l.NbrRec;
                if (l.NrwLst < l.NbrRec) l.IdxTop = MaxTop();
            } else {
                ui::Beep();
            }
            break;
        case ui::key::Home:
            if (l.IdxSel > 1)
                l.IdxSel = 1;
            else
                ui::Beep();
            break;
        case ui::key::Up:
            if (l.IdxSel > 1) {
                // On the first visible row the step has to scroll, so the autoscroll takes over.
                // It moves one line and goes on while the key is held, as WindowKeyUp clears
                // DirScr. The Down key does the same on the last row.
                if (l.IdxSel == l.IdxTop + 1) {
                    DirScr = -1;
                    ScrRecList();
                    keyCode = 0;
                    return;
                }
                l.IdxSel -= 1;
            }
            break;
        case ui::key::Down:
            if (l.IdxSel < l.NbrRec) {
                if (l.IdxSel == l.IdxTop + l.NrwLst) {
                    DirScr = 1;
                    ScrRecList();
                    keyCode = 0;
                    return;
                }
                l.IdxSel += 1;
            } else {
                // Already on the last record, Down shows the blank row below it. In a short list
                // MaxTop is negative, and the limit after the switch makes it 0.
                l.IdxTop = MaxTop();
            }
            break;
        default:
            if (!(isWindowKey && isWindowKey(keyCode, shift))) ui::Beep();
            return;
        }
        // The view follows the selection.
        if (l.IdxSel < l.IdxTop + 1) l.IdxTop = l.IdxSel - 1;
        if (l.IdxSel > l.IdxTop + l.NrwLst) l.IdxTop = l.IdxSel - l.NrwLst;
        if (l.IdxTop < 0) l.IdxTop = 0;
        // With the same top the rows are still right, and moving the frame is enough.
        if (l.IdxTop == oldTop) {
            DrwFrame(oldSel, 0);
            DrwFrame(l.IdxSel, 1);
        } else {
            Redraw();
        }
        keyCode = 0;
        return;
    }
    if (shift != ui::kCtrlMask) return;
    const int c = MaxTop();
    switch (keyCode) {
    case ui::key::Home:
        if (l.IdxSel <= 1) {
            ui::Beep();
            break;
        }
        if (l.IdxTop <= 0) {
            l.IdxSel = 1;
        } else {
            // Keeps the row of the view: record 45 at top 40 is on row 5 and becomes record 5 at
            // top 0.
            l.IdxSel = l.IdxSel - l.IdxTop;
            l.IdxTop = 0;
        }
        break;
    case ui::key::Up:
        if (l.IdxSel > 1) {
            l.IdxSel -= 1;
            if (l.IdxTop > 0) l.IdxTop -= 1;
        }
        break;
    case ui::key::Down:
        if (l.IdxSel < l.NbrRec) {
            l.IdxSel += 1;
            if (l.IdxTop < c) l.IdxTop += 1;
        } else {
            l.IdxTop = c;
        }
        if (l.IdxTop < 0) l.IdxTop = 0;
        break;
    case ui::key::End:
        if (l.IdxSel == l.NbrRec) {
            ui::Beep();
            break;
        }
        if (l.IdxTop < c) {
            // Keeps the row here too: record 45 at top 40 becomes 86 at top 81. From the last row
            // the sum would be 101 of 100 records, hence the minimum.
            l.IdxSel = std::min(l.IdxSel - l.IdxTop + c, l.NbrRec);
            l.IdxTop = c;
        } else {
            l.IdxSel = l.NbrRec;
        }
        break;
    default:
        return;
    }
    Redraw();
    keyCode = 0;
}

// The callbacks hold references to the window and the list keeps a pointer to hover, so both must
// outlive the list's use of them. The erasing uses the window's size at the time of the call,
// which is why SizForm calls it before changing the height.
void AttachModalList(ChromeForm& window, RecordList& list, HoverCode& hover) {
    list.hover = &hover;
    list.infoPanel = &window.InfPnlPct();
    list.eraseFrame = [&window] {
        EraseRaisedFrame(window, window.Width(), window.Height());
        window.SetAutoRedraw(false);
    };
    list.drawFrameOfWindow = [&window] { DrawRaisedFrame(window); };
    for (ui::Control* c : {static_cast<ui::Control*>(&list.RecLstPct),
                           static_cast<ui::Control*>(&list.ScrBarPct),
                           static_cast<ui::Control*>(&list.SizImg)})
        SetCustomPointer(*c);
    SetCustomPointer(list.ScrPntPct);
    // Has to follow SetCustomPointer, so that the arrow is the pointer that remains on the thumb.
    list.ScrPntPct.SetMousePointer(ui::MousePointer::Arrow);
}

}  // namespace kvr
