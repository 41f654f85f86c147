#pragma once
// The flight view CLC_SHW ("Flight"): one computed flight full screen. Its load lays the view
// out, checks the flight camera, zooms the logo in (retuning StpIst), draws the site with its
// ring, flies a point along a synthetic track from the launch point to the computed point and
// draws each station's sight line from the flight's readings and pair heights; then the site
// is navigated as in View3d, the track redrawn with every redraw. Closing writes the camera
// into the flight's kvr_fly row.
#include "ViewBase.h"
#include "views3d/engine/Flight.h"

#include <vector>

namespace kvr {

class ClcShw : public View3d {
public:
    ClcShw();

    // The load: returns with the view idle (or closed again).
    void ClcShwLodForm();
    // Plays the flight once (about 4.2 s), leaving the trail and the computed point's mark.
    void ClcShwShwRctFlight();
    void ClcShwSetRctTrack(int SETx);
    void ClcShwSetLncPoint(int SETx);
    void ClcShwSetGeoPoint(int SETx);
    // P: the printout of the flight.
    void ClcShwPrint() { Print(); }

    // The flight's own state (tests read it).
    view3d::Track track;                       // XxxTrk, HghTrk, ZzzTrk and the arc
    std::vector<view3d::ScreenPoint> trk;      // LftTrk, TopTrk, PrlTrk as last drawn
    std::vector<view3d::Point3> vis;           // XxxVis, HghVis (y), ZzzVis
    std::vector<int> stpVis;                   // StpVis; 0 for a station without a sight line
    // What the load noted of the flight: its contest, start number, flight and competitor line.
    int notedCnt = 0, notedStart = 0, notedFly = 0;
    QString notedLine;

    void DrwLncSite() override;
    void DrwVisLines() override;

protected:
    void OnLoad() override;
    bool HasLauncher() const override { return false; }
    QString HelpTag() const override { return QStringLiteral("05310248"); }
    QString PrintingText() const override {
        return QStringLiteral("Printing Flight    [ Esc ]  >> Cancel");
    }
    void SetRctTrack(bool set) override { ClcShwSetRctTrack(set ? 1 : 0); }
    void StepTrack(Step loop) override;
    void StoreCamera() override;
    void SaveCamera() override;

private:
    void LogoZoom();
    // Steps 11 to 14 of the load; the text of a failed read, empty when both reads went well.
    QString ReadSightLines();
};

ClcShw& CLC_SHW();

// The results and calculations windows' flight command, after they filled the flight camera
// and the computed point: shows the flight view non-modal and returns once it is idle.
void ShowFlightView();

}  // namespace kvr
