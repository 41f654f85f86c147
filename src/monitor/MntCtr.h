#pragma once
// The monitor's one window MNT_CTR: the whole screen on black, the header picture at the top
// right, the contest title in large outlined letters, the column headings and one page of
// result rows, turned by the page timer. At the end of every pass the contest is read again and
// now and then the top-flight show takes the screen until the next tick.
#include "platform/ui/Ui.h"

#include <array>

namespace kvr::mnt {

class MntCtr : public ui::Form {
public:
    MntCtr();

    ui::Image HdrImg{*this};
    ui::PictureBox ClmNamPct{*this};  // column headings; visible while the list is on screen
    ui::PictureBox RecLstPct{*this};  // the rows of one page
    ui::Timer MntTmr{*this};          // the paging cycle
    ui::PictureBox InfPnlPct{*this};  // text panel of the show
    ui::PictureBox HrzPct{*this};     // horizon strip of the show

    // The whole start-up: settings, database, first load, title and first page, the cycle.
    void MntCtrLodForm();
    // Font, row pitch, column stops, headings and rows per page for the loaded rows.
    void MntSetLayout();
    // Clears the window's drawing and writes the title letter by letter.
    void MntShwCntTitel();
    // The page that begins after IdxTop rows, after the half-second pause.
    void MntShwRecList();
    // What the page timer does; a tick due while a step, its show or a message runs is held
    // and runs once after it.
    void MntTmrTimer();
    // The display time of the page that begins after IdxTop rows (ms).
    int PageTime() const;
    // True while a step of the cycle or a show runs.
    bool Busy() const { return busy_; }
    // Unloads the window and forgets its layout and paging (the one reset of program state).
    void ResetWindow();

    // Layout and paging.
    int HghRec = 0;   // row pitch, twips
    int NrwLst = 0;   // rows per page
    int IdxTop = 0;   // rows before the page on screen
    std::array<int, 15> TabStp{};  // column stops 1..14 from the list's left edge, twips
    int NbrRot = 0;   // full passes since the last show
    int LstLft = 0;   // left edge of the list, twips

protected:
    void OnKeyDown(int& keyCode, int shift) override;

private:
    void CycleStep();
    void BringListBack();
    // Runs a step that holds the timer's ticks meanwhile.
    void Holding(void (MntCtr::*step)());
    void EnterShow();

    bool busy_ = false;
    bool held_ = false;
    int oldTab4_ = -1;
};

MntCtr& MNT_CTR();

// The design font of the window and of its pictures (Arial).
inline constexpr double MntWindowFontSize = 18, MntListFontSize = 8.25;

}  // namespace kvr::mnt
