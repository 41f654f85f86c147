#pragma once
// STC_CTR, the calculator's station data window: the six set-up values of the three stations in
// a grid with a floating editor, the difference of the angle sum from the full circle, the
// location picture, accept (with the circle and position checks) and cancel (every value back).
#include "HrWindow.h"

#include <functional>

namespace kvr::hr {

class StcCtr : public ui::Form {
public:
    StcCtr();

    ui::Image HdrImg{*this};
    ui::ControlArray<ui::Label> MsrStcLbl{*this};
    ui::ControlArray<ui::Label> ValTxtLbl{*this};
    ui::ControlArray<ui::Label> XxxLbl{*this};
    ui::ControlArray<ui::Label> ValLbl{*this};
    ui::PictureBox MsrLocPct{*this};
    ui::Image MsrLocImg{static_cast<ui::Container&>(MsrLocPct)};
    ui::PictureBox WinCtrPct{*this};
    ui::ControlArray<ui::Image> WinCtrImg{static_cast<ui::Container&>(WinCtrPct)};
    ui::PictureBox ValFrmPct{*this};
    ui::PictureBox ValInpPct{static_cast<ui::Container&>(ValFrmPct)};
    ui::TextBox ValInpTxt{static_cast<ui::Container&>(ValInpPct)};

    void HrkStcClose(int endCode);
    void HrkStcInpTxtMove(int& keyCode, int shift);
    // Checks and stores the editor's text as value `row` of station `stc`; false with the
    // message in TxtMsg when the value is refused.
    bool HrkStcSetMsrValue(int stc, int row);
    void HrkStcLodForm();

    int IdxStc = 1, IdxVal = 1, IdxHot = 0;

    // The text of a value in its cell.
    static QString CellText(int stc, int row);

    static constexpr int kWidth = 8700, kHeight = 3750;

protected:
    void OnLoad() override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnMouseMove(int button, int shift, double x, double y) override;

private:
    // Stores the cell under the editor; a refusal is shown at once. False when refused.
    bool StoreCell();
    void PlaceEditor();
    void ShowDifference();
    void SetHot(int n);
    void Location();
    void Act(int n);
    HeaderDrag drag_;
    struct Copy {
        int rctHrz, rctVtc;
        float lftHrz, rgtHrz, gmaLnc;
        double dstLnc;
    } copy_[4] = {};
};

StcCtr& STC_CTR();

inline constexpr int kStcColumn[] = {0, 4050, 5670, 7350};
inline constexpr int kStcRowTop[] = {0, 1350, 1590, 1950, 2190, 2550, 2790};

}  // namespace kvr::hr
