#pragma once
// The site view STC_SHW ("Measure Location"): the launch site full screen. Its load lays the
// view out, checks the camera, plays the intro (which retunes StpIst), lets the stations walk out
// of the launch point and leaves the finished site idle for the navigation of View3d. Closing
// writes the camera into the contest's kvr_cnt row.
#include "ViewBase.h"

namespace kvr {

class StcShw : public View3d {
public:
    StcShw();

    ui::Image RctLocImg{*this};
    ui::Image RctImg{*this};

    // The load: layout, camera check, intro, walk, the finished site; returns once idle.
    void StcShwLodForm();
    // The scene from the station arrays (N = LstStcCtr.NbrRec).
    static view3d::Scene SiteScene();

protected:
    void OnLoad() override;
    QString HelpTag() const override { return QStringLiteral("02310248"); }
    QString PrintingText() const override {
        return QStringLiteral("Printing LaunchingSite     [ Esc ]  >> Cancel");
    }
    void StoreCamera() override;
    void SaveCamera() override;

private:
    void Intro();
    void Walk();
};

StcShw& STC_SHW();

// The stations window's view command: shows the site view non-modal and returns once it is
// idle (or closed again).
void ShowSiteView();

}  // namespace kvr
