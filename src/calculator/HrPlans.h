#pragma once
// The two plans of the site seen from above, at 10 twips a metre: MSR_SHW the last calculation
// (stations, pair points, bearing lines, rated point), STC_SHW the station set-up (directions
// to the neighbours and the zone where each station's neighbours place it).
#include "HrWindow.h"

#include <QPointF>

namespace kvr::hr {

class PlanWindow : public ui::Form {
public:
    ui::Image HdrImg{*this};
    ui::PictureBox WinCtrPct{*this};
    ui::Image WinCtrImg{static_cast<ui::Container&>(WinCtrPct)};

    // Places the window at its stored position with its size and draws the plan.
    void HrkStcLodForm();
    // Screen twips of a plan point (x, z metres) within the window.
    QPointF At(double x, double z) const;

protected:
    PlanWindow();
    void OnLoad() override { HrkStcLodForm(); }
    void OnUnload(bool& cancel) override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnMouseMove(int button, int shift, double x, double y) override;

    virtual bool WithRatedPoint() const { return false; }
    virtual void DrawPlan() = 0;
    virtual int& StoredLeft() = 0;
    virtual int& StoredTop() = 0;
    void DrawStations();

private:
    HeaderDrag drag_;
    double x0_ = 0, y0_ = 0;
};

class MsrShw : public PlanWindow {
public:
    MsrShw();

protected:
    bool WithRatedPoint() const override;
    void DrawPlan() override;
    int& StoredLeft() override;
    int& StoredTop() override;
};

class StcShw : public PlanWindow {
public:
    StcShw();

protected:
    void DrawPlan() override;
    int& StoredLeft() override;
    int& StoredTop() override;
};

MsrShw& MSR_SHW();
StcShw& STC_SHW();

// Colours of the plans.
inline constexpr ui::Color kPlanGreen = ui::Rgb(0, 128, 0), kPlanBrightGreen = ui::Rgb(0, 255, 0),
                           kPlanRed = ui::Rgb(255, 0, 0), kPlanBlue = ui::Rgb(0, 0, 255),
                           kPlanMagenta = ui::Rgb(255, 0, 255);

}  // namespace kvr::hr
