#pragma once
// KHR_CTR, the calculator's main window: the six bearings typed into a floating editor over
// their cells, the results of the three pairs and the rating, and the icons that calculate,
// show the tracking picture, open the station data, minimise and end the program.
#include "HrWindow.h"

#include <functional>
#include <map>
#include <memory>

namespace kvr::hr {

class KhrCtr : public ui::Form {
public:
    KhrCtr();

    ui::Image HdrImg{*this};
    ui::PictureBox CtrPct{*this};
    ui::ControlArray<ui::Image> CtrImg{static_cast<ui::Container&>(CtrPct)};
    ui::ControlArray<ui::Frame> MsrValBrd{*this};
    ui::ControlArray<ui::Label> ValLbl{*this};
    ui::ControlArray<ui::Label> DuoValLbl{*this};
    ui::ControlArray<ui::PictureBox> DuoStsPct{*this};
    // The status icon of the rating (0) and of pair k (10 k + 1), inside DuoStsPct(0..3).
    ui::Image& DuoStsImg(int idx);
    ui::PictureBox ValFrmPct{*this};
    ui::PictureBox ValInpPct{static_cast<ui::Container&>(ValFrmPct)};
    ui::TextBox ValInpTxt{static_cast<ui::Container&>(ValInpPct)};

    // Start: the settings, the opening zoom, the editor over station 1's horizontal bearing.
    void HrkCtrLodForm();
    void HrkCtrSetControl(int idx);
    void HrkCtrInpTxtMove(int& keyCode, int shift);
    void HrkCtrWrkIcons();
    void HrkCtrWrkTerminate();
    void HrkCtrWrkCalculate();
    void HrkCtrWrkStations();
    void HrkCtrWrkView();
    static QString HrkCtrFmtInpValue(const QString& text);

    int IdxStc = 1, IdxVal = 1, IdxHot = 0;

    // Screen position (twips) of a point of a control of the window, for tests and pointer moves.
    QPointF IconPoint(int n, double dx, double dy) const;
    QPointF CellPoint(int idx) const;

protected:
    void OnLoad() override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnMouseMove(int button, int shift, double x, double y) override;
    void OnActivate() override;

private:
    void IconCommand(int n);
    void PlaceEditor();
    void LeaveCell();
    void ShowResults();
    ui::Label& Cell() { return ValLbl[10 * IdxStc + IdxVal]; }
    bool mouseHeld_ = false;
    HeaderDrag drag_;
    ui::ControlArray<ui::Label> MsrTxtLbl{*this};
    ui::ControlArray<ui::Label> GrdLbl{*this};
    ui::ControlArray<ui::Label> DuoTxtLbl{*this};
    std::map<int, std::unique_ptr<ui::Image>> stsImg_;
};

KhrCtr& KHR_CTR();

// Layout of the window (twips).
inline constexpr int kCtrWidth = 8160, kCtrHeight = 5850;
inline constexpr int kIconLeft[] = {0, 600, 1410, 2220, 2820};
inline constexpr int kIcons[] = {1, 2, 41, 91, 99};

}  // namespace kvr::hr
