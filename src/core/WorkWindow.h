#pragma once
// The four work windows (stations, results, flights, calculations) share this base: one record
// list of the current contest kept in a list record that outlives the window, the register
// OpnWrk, the active and inactive looks, the size by rows, the unload sequence with its closing
// zoom, Shift+Tab from window to window, and hiding and restoring with the main bar.
#include "core/FormChrome.h"
#include "core/HelpKeys.h"
#include "core/HoverCodes.h"
#include "core/RecordList.h"
#include "core/WorkIcons.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace kvr {

// The places of a work window's parts (twips).
struct WorkLayout {
    double width = 8000;                                    // window width
    double headerLeft = 210, headerTop = 120, headerWidth = 2745, headerHeight = 900;
    double listLeft = 600, listTop = 1290, listWidth = 7000;
    double iconGap = 120;  // the icon strip ends this far left of the close box frame
};

class WorkWindow : public ChromeForm {
public:
    // Work window k (1 stations, 2 results, 3 flights, 4 calculations) over list record lst.
    WorkWindow(int k, WrkLst& lst, RecordList::Options options = {});
    // A window that goes empties the slots it filled: nobody reaches it through them any more.
    ~WorkWindow() override;

    const int Number;
    WrkLst& lst;
    WorkIcons icons{*this};
    HoverCode hover{IdxHov};
    RecordList list;

    void SetInfText(int code) override { hover.SetInfText(code); }
    // WrkHelp of the window: its FormTag and the ItemTag.
    void WrkHelp(const QString& TAGx) { kvr::WrkHelp(TagFrm, TAGx, &icons); }
    // Redraws the rows, the scroll bar and the frame (or the grey empty list) when the window
    // is open; the list record is the caller's to update in every case.
    void ShowList();
    // Fills the window's slots of the kit (form, show, unload): from then on the bar, start-up and
    // the other windows reach it.
    void Register();

protected:
    // The print icon 45's strip played after a printout went out: steps of 300 twips; it stops
    // where the window was closed meanwhile.
    void PrintAnimation();
    // What each window supplies.
    // The window's layout: LayWorkWindow with its places, then its own panels and captions.
    virtual void LodForm() = 0;
    // Texts of the hover codes; the default knows those that every work window shares.
    virtual std::optional<HoverText> HoverTextOf(int code);
    // The command of icon n (a press on it, or Ctrl+Enter over it).
    virtual void IconCommand(int n) {}
    // The window's own keys (seen before the list); true when the key was handled.
    virtual bool WindowKey(int& keyCode, int shift) { return false; }
    // Keys the list leaves to the window or that start one of its commands (Insert, Delete).
    virtual bool ListCommandKey(int keyCode, int shift) {
        return keyCode == 13 || keyCode == 112;
    }
    // The default command (double click on a row).
    virtual void DefaultCommand() {}
    // The Ctrl+Tab cycle; the default: the icons in their order at y 300, then the close box.
    virtual std::vector<HotSpot> HotSpots();
    // The window's panels below the list follow its bottom.
    virtual void PlaceBelowList(int listBottom) {}
    // Steps of the unload sequence that windows add or change.
    virtual void BeforeUnload() {}
    virtual void HidePanels() {}
    virtual QPointF ZoomTarget();
    // Activation and deactivation beyond the common steps.
    virtual void Activated() {}
    virtual void Deactivated() {}
    virtual bool FrameOnActivate() { return true; }
    virtual void EraseFrameOnDeactivate();

    // The stations and results windows take the focus before their zoom only when visible;
    // the results, flights and calculations windows repaint before it.
    bool focusNeedsVisible = false;
    bool refreshBeforeZoom = false;

    // The common layout: the window at its stored place (kept on the screen at the right and
    // bottom), framed; header, close box, icon strip, list, info panel, rows and scroll bar.
    void LayWorkWindow(const WorkLayout& L);

    void OnLoad() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnUnload(bool& cancel) override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnKeyUp(int& keyCode, int shift) override;
    void OnMouseMove(int button, int shift, double x, double y) override;
    void OnHeaderDragEnd() override;

private:
    void EraseRaisedFrame();
    void RunIcon(int n);
};

// Shift+Tab from work window k (0: the main bar): the focus goes to the first open work window
// with a higher number, else to the main bar; false when there is nowhere to go.
bool FocusNextWorkWindow(int k);
// The main bar hides everything / restores: the open work windows are hidden and shown again
// in the order stations, results, flights, calculations; errors are ignored.
void HideOpenWorkWindows();
void RestoreOpenWorkWindows();

}  // namespace kvr
