#pragma once
// The bearing check plan STC_LOK: the launch site drawn from the station arrays and the
// geometry as they stand, modal. Every station at its surveyed position with the lines along
// which its neighbours' bearings point, the launch point on top, and for each doubtful station
// its tolerance circles and the position its neighbours' bearings give. The set-up check's
// warning shows when the plan first paints; almost any key closes it.
#include "core/FormChrome.h"

#include <QPointF>

namespace kvr {

class StcLok : public ChromeForm {
public:
    StcLok();

    // The plan's scale (twips per metre) and the launch point's place (twips in the window) of
    // the last load.
    double Scale() const { return k_; }
    QPointF LaunchPoint() const { return QPointF(Q_, R_); }

protected:
    void OnLoad() override;
    void OnPaint() override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnMouseMove(int button, int shift, double x, double y) override;

private:
    void DrawPlan();
    // The window place of site point (x, z), rounded; the point before it when it cannot be
    // computed.
    QPointF Map(double x, double z);
    QPointF Take(double x, double y);
    void Symbol(QPointF p, ui::Color centre);

    double k_ = 1, Q_ = 0, R_ = 0;
    QPointF last_;
    bool warningDue_ = false;
};

// The one check plan.
StcLok& STC_LOK();

// The header picture: the program's logo cut to 90 x 59 pixels (1350 x 885 twips).
const QImage& PictureStcLokHeader();

// Shows the plan modal; returns when it closed.
void ShowStcLok();

}  // namespace kvr
