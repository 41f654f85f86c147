#pragma once
// The settings window KVR_SET: the look of the drawn record lists (row text colour and bold,
// background, frame colour and double frame) with a preview, the language of messages and help
// texts, and the database directory with its checks and the reconnection. Saving hands the list
// look to the open work windows; cancelling restores it.
#include "core/FormChrome.h"
#include "core/HoverCodes.h"
#include "core/WorkIcons.h"

#include <QString>

#include <array>

namespace kvr {

class KvrSet : public ChromeForm {
public:
    KvrSet();

    WorkIcons icons{*this};  // WrkCtrPct with the info icon WrkCtrImg(48)
    ui::PictureBox RecLstPct{*this};
    ui::ControlArray<ui::TextBox> InpTxt{*this};

private:
    // The fields are made here so that Tab goes list, Directory, Version, languages.
    bool fieldsMade_ = (InpTxt[1], InpTxt[2], true);

public:
    ui::PictureBox LcdPct{*this};
    ui::ControlArray<ui::Image> LcdImg{LcdPct};
    ui::Label FntBldLbl{*this};
    ui::Image ColImg{*this};
    ui::Image ColSetImg{*this};
    ui::ControlArray<ui::Image> ColSlcImg{*this};
    ui::ControlArray<ui::Image> CptImg{*this};
    ui::Timer ColSetTmr{*this};

    void KvrSetLodForm();
    void KvrSetShwList();
    void KvrSetSlcBorder(int ROWx, int SETx);
    void KvrSetSetAtrControls();
    void KvrSetShwLstAttributes();
    void KvrSetSetLanguage(int IDXx, int SETx);
    void KvrSetSetInfText(int IDXx);
    void KvrSetWrkHelp(const QString& TAGx);
    void KvrSetClose(int ENDx);

    void SetInfText(int code) override { KvrSetSetInfText(code); }

    // Window variables.
    int32_t ColLstOld = 0, ColFrmOld = 0, ColRecOld = 0;
    int BldFrmOld = 0, BldRecOld = 0;
    int SelRow = 1;
    int IdxCol = 0;
    int FrmCur = 0;
    int NbrLng = 0;
    int IdxLng = 0;
    QString LngLst;

    // Language k of the strip (the text between Chr(k) and Chr(k + 1) of LngLst).
    QString LanguageCode(int k) const;
    // Whether the directory was switched by the last save (the bar then shows the new title).
    bool DirectoryChanged() const { return dirChanged_; }

protected:
    void OnLoad() override { KvrSetLodForm(); }
    void OnUnload(bool& cancel) override;
    void OnActivate() override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnMouseDown(int button, int shift, double x, double y) override;
    void OnMouseMove(int button, int shift, double x, double y) override;
    void SetHoverLook(int, int) override {}

private:
    // The constructor's parts, one a panel of the window.
    void MakeBoxes();
    void MakeHoverTexts();
    void MakePreviewList();
    void MakeFields();
    void MakeLanguageStrip();
    void MakeColourControls();
    void MakeHelpTargets();
    void DrawPanel(double y, const QString& title, int cpt);
    void DrawField(int i, const QString& caption);
    void SelectRow(int r);
    void SetLabelBold(bool bold);
    void ToggleBold();
    void PaletteDown(int button, double x);
    void ListKey(int& keyCode, int shift);
    void LanguageKey(int& keyCode, int shift);
    void PickLanguage(int k);
    void MoveCursor();
    // The directory change of a save: false with the reason in TxtMsg, the old database kept.
    bool ChangeDirectory(const QString& dir);
    void AfterDirectoryChange();

    HoverCode hover_{IdxHov};
    std::array<double, 10> lcdLeft_{};
    bool listFocus_ = false;
    bool lcdFocus_ = false;
    bool dirChanged_ = false;
    bool closing_ = false;
    bool focusList_ = false;
};

// The directory field's value as it is compared and stored: blanks trimmed, one trailing
// separator ("\" or "/", a lone "/" kept) removed; the case is kept as typed.
QString KvrSetDirectoryText(const QString& typed);

// The one settings window of the program.
KvrSet& KVR_SET();

}  // namespace kvr
