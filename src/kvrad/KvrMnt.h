#pragma once
// The in-program result monitor KVR_MNT: the result list of the current contest full screen
// for a display at the launch site. It shows the competitor lines held in memory (LstCmpCtr),
// the contest title TtlMnt in large outlined letters and one page of rows; a timer turns the
// pages. Esc or F4 closes it. It reads no database and writes nothing.
#include "platform/ui/Ui.h"

#include <array>

namespace kvr {

class KvrMnt : public ui::Form {
public:
    KvrMnt();

    ui::Image HdrImg{*this};
    ui::PictureBox ClmNamPct{*this};
    ui::PictureBox RecLstPct{*this};
    ui::Timer MntTmr{*this};

    void MntCtrLodForm();
    void MntCtrShwCntTitel();
    void MntCtrShwRecList();
    // What the page timer does: the next page, or the first one with the title drawn again.
    void MntCtrNextPage();

    // Window variables: column stops (1..14, twips from the table's left edge), row pitch,
    // rows per page and the offset of the page shown.
    std::array<double, 15> TabMnt{};
    int HghMnt = 0;
    int NrwMnt = 0;
    int TopMnt = 0;

    // The row font size, the title's font size and the table's left edge, as laid out.
    double RowFontSize() const { return rowSize_; }
    double TitleFontSize() const { return titleSize_; }
    double TableLeft() const { return x0_; }

protected:
    void OnLoad() override { MntCtrLodForm(); }
    void OnKeyDown(int& keyCode, int shift) override;

private:
    double rowSize_ = 0;
    double titleSize_ = 0;
    double x0_ = 0;
};

// The one monitor window of the program.
KvrMnt& KvrMntForm();

}  // namespace kvr
