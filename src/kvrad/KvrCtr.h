#pragma once
// The main bar KVR_CTR ("KVR-Altitude"): the program's start-up window and its one permanent
// window, with its header, the strip of command icons, the info panel and the pictures the
// other windows share. It runs the start-up sequence (KvrCtrLodForm) and the shutdown
// (KvrCtrWrkTerminate); every command goes through KvrCtrWorks.
#include "core/FormChrome.h"

#include <QPointF>
#include <QString>

#include <vector>

namespace kvr {

class KvrCtr : public ChromeForm {
public:
    KvrCtr();

    // Icon strip box and its icons CtrImg(n), n the command code.
    ui::PictureBox CtrPct{*this};
    ui::ControlArray<ui::Image> CtrImg{CtrPct};
    // Pictures held once for the whole program (hidden); other windows copy them.
    ui::Image WinCncImg{*this};
    ui::Image WinDonImg{*this};
    ui::Image WinIcoImg{*this};
    ui::Image WinEscImg{*this};
    ui::Image HlpImg{*this};
    ui::Image RmvImg{*this};
    ui::Image LodImg{*this};
    ui::Image SavImg{*this};
    ui::ControlArray<ui::Image> MouImg{*this};

    // 1 while the left button is held on an icon.
    int FlgBtn = 0;
    // The pointer position at program start (twips); the closing zoom shrinks toward it.
    int32_t LftOrg = 0, TopOrg = 0;

    // The icon codes in the order of the strip, an icon's left in the strip, its hover text.
    static const std::vector<int>& IconCodes();
    static int IconLeft(int code);
    static QString IconHint(int code);
    static bool IsIcon(int code);

    // Shows frame 0 (normal), 1 (lit) or 2 (pressed) of icon code's strip.
    void SetIconFrame(int code, int frame);
    bool IconPressed(int code);
    // The centre of the terminate icon on the screen (twips): the closing zoom of every work
    // window shrinks toward it while the program ends.
    QPointF TerminateIconCentre();

    // The start-up sequence.
    void KvrCtrLodForm();
    // The shutdown sequence; it ends the program. Called again while it runs (a second
    // Alt+F4 during its animations) it returns at once and the first run goes on.
    void KvrCtrWrkTerminate();
    // Runs the command of an icon code (clicks and keys).
    void KvrCtrWorks(int code);
    // After a command's modal window closed: the idle text when the icon of the hover code is
    // no longer lit.
    void AfterModalCommand();
    // The commands.
    void KvrCtrWrkIcons();
    void KvrCtrWrkPrint();
    void KvrCtrWrkMonitor();
    void KvrCtrWrkEdit();
    void KvrCtrWrkContests();
    void KvrCtrWrkStations();
    void KvrCtrWrkCompetitors();
    void KvrCtrWrkMeasure();
    void KvrCtrWrkCalculations();
    void KvrCtrWrkAdd();
    void KvrCtrWrkSettings();
    void KvrCtrWrkHelp(const QString& TAGx);
    // Makes code the hover code, lights its icon and writes its text into the info panel.
    void KvrCtrSetInfText(int code);
    void SetInfText(int code) override { KvrCtrSetInfText(code); }
    // The restore of a hidden program: backdrop, bar and the open work windows come back.
    void KvrCtrRestore();

    // The bar's size.
    static constexpr double BarWidth = 9000, BarHeight = 1200;

    // After another contest became current (or the current one was replaced): the results
    // window shows and the contest loads.
    void ChangeContest();

protected:
    void OnKeyDown(int& keyCode, int shift) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnMouseMove(int button, int shift, double x, double y) override;
    void OnMouseDown(int button, int shift, double x, double y) override;

private:
    void MakeIconStrip();
    void MakeSharedPictures();
    void LayOut();
    void OpenWorkWindows();
    void OpenWorkWindow(int k);
    void PointerTo(double xTw, double yTw);
    // Shows work window k non-modal (its icon stays pressed), or says it is missing.
    void ShowWork(int k);
    // Flights (3) and calculations (4): the checks before the window opens.
    void ShowFlightWindow(int k);
    void FirstImport();
    void PrintAnimation();
    void CtrlTab(bool toLeft);
    bool terminating_ = false;  // the shutdown runs
};

// The one bar.
KvrCtr& KVR_CTR();

// Ends Kvr_ad with the exit code (the program's only way out).
[[noreturn]] void EndKvrAd(int exitCode);

}  // namespace kvr
