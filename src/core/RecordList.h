#pragma once
// A drawn record list: the rows of a list record printed into the picture box RecLstPct, the
// drawn scroll bar (track ScrBarPct holding the thumb ScrPntPct), the size grip SizImg along
// the window's bottom edge, selection by mouse and keys, the autoscroll loop and the row count
// keys Alt+ and Alt-. A list window owns one RecordList and routes its window keys to it.
#include "core/Globals.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <functional>

namespace kvr {

class HoverCode;

// The shared scroll-bar procedures, for a window whose list is a RecordList.
class RecordList;
class ChromeForm;
void DrwScrBar(RecordList& FRMx, int NBRrec, int NRWlst, int IDXtop);
void SetScrPointer(RecordList& FRMx, int NBRrec, int NRWlst, int IDXtop);
void DrwScrPointer(RecordList& FRMx, int SETx);

// Makes a picture box's drawing area follow a size set while it was hidden (the window layer
// otherwise keeps drawing into the old size until the box is shown).
void SyncPictureSize(ui::PictureBox& pic);

class RecordList {
public:
    struct Options {
        // The modal lists (contest, import, competitor-copy) draw without persistence during
        // the whole autoscroll, without its early stop; their frame erases in the picture's back
        // colour; a key on their empty list beeps (contest list).
        bool modalAutoscroll = false;
        bool eraseInBackColor = false;
        bool beepOnEmpty = false;
        // A work window without lines paints its list grey.
        bool greyWhenEmpty = true;
    };

    // The list of window form, drawing the list record lst.
    RecordList(ui::Form& form, WrkLst& lst, Options options);
    RecordList(ui::Form& form, WrkLst& lst) : RecordList(form, lst, Options{}) {}

    ui::Form& form;
    WrkLst& lst;
    Options opt;

    ui::PictureBox RecLstPct;
    ui::PictureBox ScrBarPct;
    ui::PictureBox ScrPntPct;
    ui::Image SizImg;

    // Window variables of a list window: autoscroll direction (-1 up, 1 down, 0 none) and the
    // grab point of the thumb and of the size grip.
    int DirScr = 0;
    int TopDrg = 0;

    // What the window supplies.
    HoverCode* hover = nullptr;
    // Prints line RECx at y (ShwRecord). Needed unless showRows is given.
    std::function<void(int RECx, int YY)> showRecord;
    // The window's own ShwRecList and DrwFrame, when its subsystem draws the rows (the work
    // windows); the list's own drawing otherwise.
    std::function<void()> showRows;
    std::function<void(int RECx, int SETx)> drawFrame;
    // The default command (double click; the window's Enter).
    std::function<void()> defaultCommand;
    // A key that starts a command of the window, or that the window acts on without consuming
    // it: the list leaves it alone instead of beeping.
    std::function<bool(int keyCode, int shift)> isWindowKey;
    // The window's panels below the list follow its bottom (twips, list top + list height).
    std::function<void(int listBottom)> placeBelow;
    // Erases / draws the window's raised frame (before and after a height change).
    std::function<void()> eraseFrame, drawFrameOfWindow;
    // After the row count changed (a modal list keeps it in its setting).
    std::function<void()> rowsChanged;
    // The info panel, which follows the window's bottom edge.
    ui::PictureBox* infoPanel = nullptr;

    // Places the list picture at (left, top) with the given width and the height of NrwLst rows,
    // and the grip across the window; gapBelow is the room under the list (750 for the work
    // windows, 600 at the load of a modal list), which decides the window's height.
    void Place(double left, double top, double width, int gapBelow);
    // Height of the list picture for a row count.
    static int ListHeight(int rows) { return rows * HghRec + MrgLst + 60; }

    // ShwRecList, DrwFrame and the list's own drawing of them.
    void ShwRecList();
    void DrwFrame(int RECx, int SETx);
    void OwnShwRecList();
    void OwnDrwFrame(int RECx, int SETx);
    // Redraws the rows and the thumb and draws the frame of the selection.
    void Redraw();
    // The list without lines (grey, disabled, no scroll bar) or with them (enabled).
    void ShowEmpty();
    void Enable();

    // The thumb's size and travel, and the two mappings between thumb top and IdxTop.
    int Travel() const;
    int TopFromThumb(double p) const;
    int ThumbFromTop(int top) const;
    // Row under a y of the list picture.
    int RowAt(double y) const;

    // The autoscroll loop (ScrRecList) in direction DirScr.
    void ScrRecList();
    // SizForm: the row count and the layout that follows it.
    void SizForm(int NRWlst);

    // Keys of the window that belong to the list: Alt with + and - (row count). True when
    // consumed (keyCode is then 0).
    bool WindowKeyDown(int& keyCode, int shift);
    // Any key released in the window ends an autoscroll.
    void WindowKeyUp() { DirScr = 0; }
    // Keys on the list picture.
    void ListKeyDown(int& keyCode, int shift);

private:
    void SetHover(int code);
    void Select(int line);
    void ListMouseDown(int button, double y);
    void ListMouseMove(int button, double y);
    void TrackMouseDown(int button, double y);
    void ThumbMouseDown(int button, double y);
    void ThumbMouseMove(int button, double y);
    void ThumbMouseUp(int button, double y);
    void GripMouseDown(int button, double y);
    void GripMouseMove(int button, double y);
    void GripMouseUp(int button, double y);
    void PlaceBottom(int listBottom, int gapBelow);
    int MaxTop() const { return lst.NbrRec - lst.NrwLst + 1; }
    bool scrolling_ = false;
    bool gripDown_ = false;
    bool thumbDown_ = false;
};

// Wires the list of a modal list window to the window's chrome: the hover code, the info panel,
// the raised frame erased and drawn again around a height change, and the window's pointer over
// the list's parts (the arrow over the thumb).
void AttachModalList(ChromeForm& window, RecordList& list, HoverCode& hover);

}  // namespace kvr
