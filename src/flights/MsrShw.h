#pragma once
// The plan view MSR_SHW of a measurement: the current flight of the current competitor seen
// from above. The launch point, the stations with their numbers, each station's bearing up to
// where it reaches the greatest height its pairs gave, and the computed point (XxxFly, ZzzFly)
// with a dotted line from the launch point. Modal; plain keys close it, Alt keys move it.
#include "core/FormChrome.h"
#include "stations/StationArrays.h"

#include <QPointF>

namespace kvr {

// Where the plan view stands, kept from one opening to the next within the run (0: centred).
extern int& LftMsrShw;
extern int& TopMsrShw;

class MsrShw : public ChromeForm {
public:
    MsrShw();

    // Reads the readings of the current competitor's current flight into HrzAng/VtcAng and
    // the greatest pair height of each station. A read failure is reported (kind 1) and gives
    // false; HrzAng/VtcAng are then left as they were.
    bool MsrShwLodFlight();
    // What the form's load runs: bearing ends, extent, scale, size and place, frame, drawing.
    void MsrShwLodForm();

    // The scale of the last load (twips per metre), the launch point's place (E, F) in the
    // window, the x and z extents (m) and the window place of world point (x, z), rounded.
    double Scale() const { return k_; }
    QPointF LaunchPoint() const { return QPointF(E_, F_); }
    double ExtentX() const { return extX_; }
    double ExtentZ() const { return extZ_; }
    QPointF Place(double x, double z) const;
    // Station i's greatest pair height, whether its bearing reaches a finite end, and the end.
    double PairHeight(int i) const { return hgh_.at(size_t(i)); }
    bool HasReach(int i) const { return reach_.at(size_t(i)); }
    QPointF BearingEnd(int i) const { return QPointF(xxxEnd_.at(size_t(i)), zzzEnd_.at(size_t(i))); }

protected:
    void OnLoad() override;
    void OnUnload(bool& cancel) override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnMouseMove(int button, int shift, double x, double y) override;
    void OnHeaderOtherButton(int button) override;

private:
    void Symbol(QPointF p, ui::Color centre);

    StcArray<double> hgh_{}, xxxEnd_{}, zzzEnd_{};
    StcArray<bool> reach_{};
    double k_ = 1, E_ = 0, F_ = 0, extX_ = 1, extZ_ = 1;
};

// The one plan view.
MsrShw& MSR_SHW();

// Shows the plan view modal for the current competitor's current flight (its stored readings
// and pairs, the computed point the caller put into XxxFly/ZzzFly/HghFly); returns when it
// closed. A flight that cannot be read is reported and nothing opens.
void ShowMsrShw();

}  // namespace kvr
