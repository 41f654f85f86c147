#pragma once
// The info window KVR_INF and the info file of the language: looking a help tag up level by
// level, laying the title and the text out beside the logo, and the window that shows them
// until a key or a click closes it.
#include "core/FormChrome.h"

#include "platform/ui/Controls.h"

#include <QString>

#include <functional>
#include <vector>

namespace kvr {

// Looks TagInf up in the info file FLNinf and returns the entry's title and text. TagInf is
// padded with "9" to eight digits first (and keeps that form). A missing entry, title or text
// is replaced by the substitute texts of the language, so both always come back non-empty.
void KvrInfGetInfText(const QString& FLNinf, QString& CPTinf, QString& TXTinf);

// The path of the info file of the language: HomKvr/KVR_INFO.<LngKvr>, found without regard
// to case; the name as spelled when no such file exists.
QString KvrInfFilePath();

// One line of the laid-out text: its top, its width and whether it is an empty line.
struct InfoTextLine {
    QString text;
    int y = 0;
    double width = 0;
    bool empty = false;
};

// The layout of an info text, in twips: line widths b (full) and d (beside the logo), the block
// width f used for centring, the window size W x H and the lines with their tops.
struct InfoLayout {
    double b = 0, d = 0, f = 0;
    int W = 0, H = 0;
    std::vector<InfoTextLine> lines;  // the added empty line at the end included
};

// Cuts the text at its "¤" marks into paragraphs and each paragraph into lines that fit their
// width; a word that fits nowhere is broken between characters. widthOf measures a text in the
// window's font, boldWidthOf in its bold form (the title). With a screen size (twips) the
// window keeps on it: the line width is capped so that the window is no wider than the screen,
// and a text with more lines than its height holds ends with the line NoticeMoreLine(). The
// time grows with the part of the text laid out, not with the square of the text's length.
InfoLayout KvrInfLayText(const QString& title, const QString& text,
                         const std::function<double(const QString&)>& widthOf,
                         const std::function<double(const QString&)>& boldWidthOf,
                         int screenW = 0, int screenH = 0);

// The window position for a window of W x H twips on a screen of the given size: the stored
// LftInf and TopInf (0 in either: centred), pulled back where the window would leave the
// screen. Writes the result back into LftInf and TopInf.
void KvrInfPlace(int W, int H, int screenW, int screenH);

// KVR_INF: borderless, grey, white ink; the logo HdrImg (drag handle), the info picture InfImg
// seen through InfPct, and the timer InfTmr that plays the picture every 5 seconds.
class KvrInfForm : public ChromeForm {
public:
    KvrInfForm();

    ui::PictureBox InfPct{*this};
    ui::Image InfImg{InfPct};
    ui::Timer InfTmr{*this};

    // The title and the text shown now, and their layout (for tests).
    QString Title() const { return title_; }
    QString Text() const { return text_; }
    const InfoLayout& Layout() const { return layout_; }

    // Builds the window for TagInf: texts, layout, drawing. Run by Load.
    void KvrInfLodForm();
    // Plays the info picture once forward (true) or backward (false).
    void PlayPicture(bool forward);

protected:
    void OnLoad() override { KvrInfLodForm(); }
    void OnUnload(bool& cancel) override;
    void OnKeyDown(int& keyCode, int shift) override;
    void OnClick() override;

private:
    void Draw();
    QString title_, text_;
    InfoLayout layout_;
};

// The one info window of the program (made on first use).
KvrInfForm& KVR_INF();
// Shows KVR_INF modally for TagInf and returns when it has closed.
void ShowInfoWindow();

}  // namespace kvr
