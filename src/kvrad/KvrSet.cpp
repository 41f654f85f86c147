/*
 * Edits the look of the record lists directly in the shared values ColLst, ColFrm, BldFrm, ColRec
 * and BldRec, so the preview draws with what the work windows will use; copies taken on load are
 * what a cancel puts back. Palette, bold switch and arrow keys end in KvrSetShwLstAttributes,
 * which stores the selected row's values and redraws the preview. Language and directory wait for
 * KvrSetClose(1). A changed directory goes through ChangeDirectory, and after its success the
 * window unloads before AfterDirectoryChange loads the contest. The flag closing_ keeps late
 * events from acting on a window that is going away.
 */
#include "KvrSet.h"

#include "kvrad/BarPictures.h"
#include "kvrad/ContestLoad.h"

#include "flights/ClcCtr.h"
#include "flights/MsrCtr.h"
#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/NoticeLayout.h"
#include "core/Globals.h"
#include "core/HelpKeys.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/RecordList.h"
#include "core/WorkPictures.h"
#include "core/WorkWindows.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "results/CompetitorList.h"
#include "stations/StcCtr.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>

namespace kvr {

namespace {

constexpr int kWidth = 7500, kHeight = 5100;
// The language strip's room, from its left at 1200 to 300 twips before the window's edge: the
// LANGUAGE panel's frame lies beyond.
constexpr double kStripRoom = 6000;
// Also the highest index used in lcdLeft_, whose ten entries leave 0 unused; a larger number here
// needs a larger array there.
constexpr int kMaxLanguages = 9;

const QString kEmptyTitle = QStringLiteral("DataBase is empty - Start with Open New Contest");

// Row texts of the preview.
const QString kRowText[4] = {QString(), QStringLiteral("ForeColor DataRows"),
                             QStringLiteral("B a c k C o l o r  D a t a W i n d o w s"),
                             QStringLiteral("Frame Color")};


// Callers print a text twice for a raised look: first in white, 15 twips to the right and down,
// then in its ink on top. The order matters, since the later print covers the earlier one.
void PrintAt(ui::Surface& s, double x, double y, const QString& text, ui::Color c) {
    s.SetForeColor(c);
    s.SetCurrentX(x);
    s.SetCurrentY(y);
    s.Print(text);
}

bool Plain(int shift) { return shift == 0; }

}  // namespace

QString KvrSetDirectoryText(const QString& typed) {
    QString dir = typed.trimmed();
    if (dir.endsWith(QLatin1Char('\\')) || (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))))
        dir.chop(1);
    return dir;
}

KvrSet::KvrSet() : ChromeForm(ChromeParts{false, 2, true}) {
    SetCaption(QStringLiteral("KVR-Settings"));
    SetBackColor(colour::LightGrey);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    // OnKeyDown has to see keys before the focused control does, so that Enter, Esc, F1 and the
    // Alt keys work from the list, the fields and the language strip alike.
    SetKeyPreview(true);
    SetShowInTaskbar(false);

    HdrImg().SetPicture(PictureSetHeader());
    HdrImg().Move(210, 120);

    MakeBoxes();
    MakeHoverTexts();
    MakePreviewList();
    MakeFields();
    MakeLanguageStrip();
    MakeColourControls();
    MakeHelpTargets();
}

// The info icon, the save box (WinCtrImg(1), left) and the cancel box (WinCtrImg(0)).
void KvrSet::MakeBoxes() {
    icons.hover = &hover_;
    icons.WrkCtrPct.SetBackColor(colour::LightGrey);
    icons.WrkCtrPct.Move(6075, 120, 450, 300);
    ui::Image& help = icons.Add(48, WorkIconPicture(48), 0);
    SetCustomPointer(help);
    help.onMouseDown = [this](int, int, double, double) {
        KvrSetSetInfText(248);
        KvrSetWrkHelp(QStringLiteral("0248"));
    };
    WinCtrPct().SetBackColor(colour::LightGrey);
    WinCtrPct().Move(6825, 120, 540, 255);
    WinCtrImg(1).SetPicture(PictureWinDonImg());
    WinCtrImg(1).Move(0, 0);
    WinCtrImg(0).SetPicture(PictureWinEscImg());
    WinCtrImg(0).Move(285, 0);
    WinCtrImg(0).ZOrder(0);
    // The index does triple duty: box number, hover code 300 + i and the argument of KvrSetClose.
    // So 0 means cancel and 1 means save in all three places, and they must be changed together.
    for (int i : {0, 1}) {
        ui::Image& box = WinCtrImg(i);
        box.onMouseMove = [this, i](int held, int, double, double) {
            if (held == 0) SetHover(300 + i);
        };
        box.onMouseDown = [this, i](int button, int, double, double) {
            if (button != ui::kLeftButton) return;
            SetHover(300 + i);
            KvrSetClose(i);
        };
        // With no release handler a box acts on the press alone.
        box.onMouseUp = nullptr;
    }
    // A press that lands on the picture rather than on a box goes by the current hover code: 300
    // cancels, any other code saves.
    WinCtrPct().onMouseDown = [this](int button, int, double, double) {
        if (button == ui::kLeftButton) KvrSetClose(IdxHov == 300 ? 0 : 1);
    };
}

// The hover code and its texts.
void KvrSet::MakeHoverTexts() {
    hover_.panel = &InfPnlPct();
    hover_.icons = &icons;
    hover_.boxCount = 2;
    // Look 1 slides the picture up 240 twips behind its 255-twip-high holder, so a lower part of
    // it shows; the other looks bring the top back.
    hover_.boxLook = [this](int i, int look) { WinCtrImg(i).SetTop(look == 1 ? -240 : 0); };
    hover_.write = [this](const QString& t) { WrtInfText(*this, t); };
    // The codes here must match those passed to SetHover. A code without a text returns nullopt
    // rather than an empty string, which keeps "no such code" apart from "nothing to say".
    hover_.textOf = [](int c) -> std::optional<HoverText> {
        switch (c) {
        case 0: return HoverText{QStringLiteral("KVR-Settings ...")};
        case 101: return HoverText{QStringLiteral("Move Window  [ Alt + <- | -> ]")};
        case 248: return HoverText{QStringLiteral("Info about KVR-Settings")};
        case 300: return HoverText{QStringLiteral("Cancel  [ Esc ]")};
        case 301: return HoverText{QStringLiteral("Save Settings  [ Enter ]")};
        case 501:
            return HoverText{QStringLiteral("Click on Row which Settings You want to change")};
        case 701: return HoverText{QStringLiteral("Click to set Bold  [ Space ]")};
        case 702: return HoverText{QStringLiteral("Click to Reset Bold  [ Space ]")};
        case 801: return HoverText{QStringLiteral("Click to select Color  [ <- -> ]")};
        default: return std::nullopt;
        }
    };
}

// The preview list.
void KvrSet::MakePreviewList() {
    RecLstPct.SetBorderStyle(ui::BorderStyle::FixedSingle);
    RecLstPct.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, false});
    RecLstPct.SetAutoRedraw(true);
    // Row r is printed at MrgLst + (r - 1) * HghRec, and the 45 moves each row's boundary that far
    // above its text. With a pitch of 300, a press at MrgLst + 255 gives 300 / 300 + 1 = row 2.
    // Presses outside the rows are brought to row 1 or 3 by SelectRow.
    RecLstPct.onMouseDown = [this](int button, int, double, double y) {
        if (button == ui::kLeftButton) SelectRow(int(Int((y - MrgLst + 45) / HghRec)) + 1);
    };
    // Dragging with the left button held moves the selection along; SelectRow ignores a move
    // within the same row, so this does not redraw at every step.
    RecLstPct.onMouseMove = [this](int held, int, double, double y) {
        if (held & ui::kLeftButton)
            SelectRow(int(Int((y - MrgLst + 45) / HghRec)) + 1);
        else if (held == 0)
            SetHover(501);
    };
    RecLstPct.onKeyDown = [this](int& k, int s) { ListKey(k, s); };
    // Focus events can arrive while the window closes, or after: they must not load it again.
    RecLstPct.onGotFocus = [this] {
        if (closing_ || !IsLoaded()) return;
        listFocus_ = true;
        KvrSetSlcBorder(SelRow, 1);
        FntBldLbl.SetForeColor(colour::Blue);
        // The colour cursor blinks and the bold label turns blue just while the list has the
        // keyboard, because that is when the arrow keys and Space change the colours and bold.
        ColSetImg.SetPicture(ColSlcImg[FrmCur].Picture());
        ColSetTmr.SetInterval(300);
    };
    RecLstPct.onLostFocus = [this] {
        listFocus_ = false;
        if (closing_ || !IsLoaded()) return;
        KvrSetSlcBorder(SelRow, 0);
        ColSetTmr.SetInterval(0);
        ColSetImg.SetPicture(ColSlcImg[0].Picture());
        FntBldLbl.SetForeColor(colour::Black);
    };
}

// The fields: Directory (up to 64 characters) and the read-only Version.
void KvrSet::MakeFields() {
    for (int i : {1, 2}) {
        ui::TextBox& t = InpTxt[i];
        t.SetBorderStyle(ui::BorderStyle::None);
        t.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
        // Enter (13), Ctrl+Enter (10) and Esc (27) must not arrive as characters in the field.
        // Saving and cancelling are done by OnKeyDown from the key codes.
        t.onKeyPress = [](int& k) {
            if (k == 13 || k == 10 || k == 27) k = 0;
        };
    }
    InpTxt[1].Move(1350, 3100, 4335, 195);
    InpTxt[1].SetMaxLength(64);
    InpTxt[1].SetBackColor(colour::White);
    InpTxt[2].Move(6105, 3100, 1050, 195);
    InpTxt[2].SetBackColor(colour::LightGrey);
    // Read-only is built from three handlers, so the field can still take the focus and offer its
    // F1 help. This one replaces the handler set in the loop above and drops every typed
    // character; the next drops Delete and Backspace.
    InpTxt[2].onKeyPress = [](int& k) { k = 0; };
    InpTxt[2].onKeyDown = [](int& k, int) {
        if (k == ui::key::Delete || k == ui::key::Back) k = 0;
    };
    // Catches changes that come by another way than typing, such as pasting. The comparison is
    // needed: SetText can raise onChange again, and equal texts end the round.
    InpTxt[2].onChange = [this] {
        if (InpTxt[2].Text() != ConDbs) InpTxt[2].SetText(ConDbs);
    };
}

// The language strip with its press targets.
void KvrSet::MakeLanguageStrip() {
    LcdPct.SetBorderStyle(ui::BorderStyle::None);
    LcdPct.SetBackColor(colour::LightGrey);
    LcdPct.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    LcdPct.SetAutoRedraw(true);
    LcdPct.onKeyDown = [this](int& k, int s) { LanguageKey(k, s); };
    LcdPct.onGotFocus = [this] {
        // Set before the early return, so PickLanguage knows which colour to use. The chosen code
        // is red while the strip has the keyboard and blue otherwise.
        lcdFocus_ = true;
        if (closing_ || !IsLoaded()) return;
        if (IdxLng > 0) KvrSetSetLanguage(IdxLng, 2);
    };
    LcdPct.onLostFocus = [this] {
        lcdFocus_ = false;
        if (closing_ || !IsLoaded()) return;
        if (IdxLng > 0) KvrSetSetLanguage(IdxLng, 1);
    };
    // The targets stay hidden until KvrSetLodForm knows how many languages there are and lays one
    // over each code.
    for (int k = 1; k <= kMaxLanguages; ++k) {
        ui::Image& t = LcdImg[k];
        t.SetVisible(false);
        SetCustomPointer(t);
        t.onMouseDown = [this, k](int, int, double, double) {
            // Focus comes first so that PickLanguage finds lcdFocus_ set and draws the new code in
            // red.
            LcdPct.SetFocus();
            PickLanguage(k);
        };
    }
}

// Bold switch, palette and colour cursor.
void KvrSet::MakeColourControls() {
    // Sized by hand for its longer caption: an auto-sized label can wrap its last word away.
    FntBldLbl.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 9.75, true});
    FntBldLbl.SetCaption(QStringLiteral("Bold Off"));
    {
        // TextWidth and TextHeight measure in the window's own font, so the window borrows the
        // label's font for the measurement and gets its own back afterwards.
        const ui::Font keep = GetFont();
        SetFont(FntBldLbl.GetFont());
        FntBldLbl.Move(600, 0, TextWidth(QStringLiteral("Bold Off")) + 60,
                       TextHeight(QStringLiteral("Bold Off")));
        SetFont(keep);
    }
    SetCustomPointer(FntBldLbl);
    FntBldLbl.onMouseDown = [this](int button, int, double, double) {
        RecLstPct.SetFocus();
        if (button == ui::kLeftButton)
            ToggleBold();
        else
            KvrSetWrkHelp(QStringLiteral("0701"));
    };
    FntBldLbl.onMouseMove = [this](int, int, double, double) {
        // The text offers what a click would do: 702 resets bold when it is on, 701 sets it when
        // it is off.
        const int code = FntBldLbl.GetFont().bold ? 702 : 701;
        SetHover(code);
    };
    ColImg.SetPicture(PicturePalette());
    SetCustomPointer(ColImg);
    ColImg.onMouseDown = [this](int button, int, double x, double) { PaletteDown(button, x); };
    ColImg.onMouseMove = [this](int, int, double, double) {
        SetHover(801);
    };
    // The cursor lies over the palette: a press on it counts where the palette lies beneath.
    ColSetImg.SetPicture(PictureColorCursor(0));
    SetCustomPointer(ColSetImg);
    // Turns a point inside the cursor into a palette position. With colour 3 chosen the cursor
    // starts 3 * 240 - 15 = 705 twips into the palette, so a press at x = 100 counts as 805. The
    // cursor's rim can stick out over the palette's edge; points there return false and are
    // ignored.
    auto underCursor = [this](double x, double y, double* px) {
        *px = ColSetImg.Left() + x - ColImg.Left();
        const double py = ColSetImg.Top() + y - ColImg.Top();
        return *px >= 0 && *px < ColImg.Width() && py >= 0 && py < ColImg.Height();
    };
    ColSetImg.onMouseDown = [this, underCursor](int button, int, double x, double y) {
        double px;
        if (underCursor(x, y, &px)) PaletteDown(button, px);
    };
    ColSetImg.onMouseMove = [this, underCursor](int, int, double x, double y) {
        double px;
        if (underCursor(x, y, &px)) SetHover(801);
    };
    // Hidden images serve as the store of the cursor's frames: 0 is the one at rest, 1 to 5 are
    // the blinking ones.
    for (int f = 0; f <= 5; ++f) {
        ColSlcImg[f].SetPicture(PictureColorCursor(f));
        ColSlcImg[f].SetVisible(false);
    }
    ColSetTmr.SetInterval(0);
    ColSetTmr.onTimer = [this] {
        // Runs 1, 2, 3, 4, 5, 1 and so on. Frame 0 is just the starting value and is left out of
        // the cycle.
        FrmCur = FrmCur > 4 ? 1 : FrmCur + 1;
        ColSetImg.SetPicture(ColSlcImg[FrmCur].Picture());
    };
}

// Help targets over the panel titles and the field captions.
void KvrSet::MakeHelpTargets() {
    // Index k gives the help topic 0600 + k: 0 for the DATABASE title, 1 and 2 for the two field
    // captions, 3 for LANGUAGE. DrawPanel and DrawField move the targets over their texts.
    for (int k = 0; k <= 3; ++k) {
        ui::Image& c = CptImg[k];
        SetCustomPointer(c);
        c.onMouseDown = [this, k](int, int, double, double) {
            KvrSetWrkHelp(QStringLiteral("0") + QString::number(600 + k));
        };
    }
}

// Each code stands between its own number as a character and the next number. For Chr(1) ENG
// Chr(2) GER Chr(3), k = 2 finds a = 4 and b = 8 and returns the three characters from 5, "GER".
// An index of 0 or beyond the last language gives an empty text, which callers take as no
// language.
QString KvrSet::LanguageCode(int k) const {
    const qsizetype a = LngLst.indexOf(QChar(k));
    const qsizetype b = LngLst.indexOf(QChar(k + 1));
    if (k < 1 || a < 0 || b < a) return {};
    return LngLst.mid(a + 1, b - a - 1);
}

void KvrSet::KvrSetLodForm() {
    ColLstOld = ColLst;
    ColFrmOld = ColFrm;
    BldFrmOld = BldFrm;
    ColRecOld = ColRec;
    BldRecOld = BldRec;
    // The window object outlives its closing, so the flags of the last session must be reset here.
    // A closing_ left at true would make the window ignore its keys and focus changes.
    dirChanged_ = false;
    closing_ = false;
    listFocus_ = lcdFocus_ = false;
    FrmCur = 0;

    double left = LftSet, top = TopSet;
    // Pulls a stored position back so the right and bottom edges stay on the screen. At a screen
    // width of 15360, a left of 9000 would end at 16500 and becomes 15360 - 7500 = 7860.
    if (left + kWidth > ui::ScreenWidth()) left = ui::ScreenWidth() - kWidth;
    if (top + kHeight > ui::ScreenHeight()) top = ui::ScreenHeight() - kHeight;
    PlaceOnScreen(LftSet, TopSet, left, top, kWidth, kHeight);
    SetFrmFrame(*this, left, top, kWidth, kHeight);

    RecLstPct.Move(450, 900, kWidth - 585, 3 * HghRec + MrgLst + 60);
    SyncPictureSize(RecLstPct);
    KvrSetShwList();
    const double listBottom = RecLstPct.Top() + RecLstPct.Height();
    FntBldLbl.Move(600, listBottom + 180);
    ColImg.Move(FntBldLbl.Left() + FntBldLbl.Width() + 1500, FntBldLbl.Top());
    MoveCursor();

    // What is drawn with AutoRedraw on is kept in the window's picture, so panels and captions
    // need no paint handler. It goes off again once the last fixed part is drawn.
    SetAutoRedraw(true);
    DrawPanel(2650, QStringLiteral("DATABASE"), 0);
    DrawPanel(3660, QStringLiteral("LANGUAGE"), 3);
    DrawField(1, QStringLiteral("Directory"));
    DrawField(2, QStringLiteral("Version"));
    InpTxt[1].SetText(DbsKvr);
    InpTxt[2].SetText(ConDbs);

    // Languages: the info files of the home directory, at most nine. Only a code of three
    // characters names a language; other files of that name are none.
    QStringList files;
    // For "kvr_info.ger" this is 12 - 8 - 1 = 3 characters after the dot.
    for (const QString& name : ListFiles(HomKvr, QStringLiteral("kvr_info.*")))
        if (name.size() - name.indexOf(QLatin1Char('.')) - 1 == 3) files << name;
    if (files.size() > kMaxLanguages) files = files.mid(0, kMaxLanguages);
    NbrLng = 0;
    IdxLng = 0;
    LngLst.clear();
    // 750 twips a code while they fit inside the panel; closer together when more do not.
    const double pitch =
        files.size() * 750.0 > kStripRoom ? std::floor(kStripRoom / double(files.size())) : 750;
    // Eight codes at 750 twips just fill the 6000; nine are set floor(6000 / 9) = 666 apart. The
    // strip gets its full width for drawing and is narrowed to the codes in use after the loop.
    LcdPct.Move(1200, 4050, kStripRoom, 210);
    SyncPictureSize(LcdPct);
    for (const QString& name : files) {
        const int k = ++NbrLng;
        // Upper case as start-up takes it: "kvr_info.ger" is German, LngKvr "GER".
        LngLst += QChar(k) + name.mid(name.indexOf(QLatin1Char('.')) + 1).toUpper();
    }
    // The closing mark: LanguageCode needs a Chr(k + 1) behind the last code too, and must have it
    // before the loop below asks for the codes.
    LngLst += QChar(NbrLng + 1);
    for (int k = 1; k <= NbrLng; ++k) {
        const QString code = LanguageCode(k);
        const double w = LcdPct.TextWidth(code);
        // Centres code k at pitch * (k - 0.4). At a pitch of 750 the first centre is 450, so a
        // code 330 wide starts at 285.
        lcdLeft_[size_t(k)] = pitch * k - pitch * 0.4 - w / 2;
        // If no file matches LngKvr, IdxLng stays 0: no code is marked, and a save leaves LngKvr
        // alone until the user picks one.
        if (code == LngKvr) IdxLng = k;
        KvrSetSetLanguage(k, code == LngKvr ? 1 : 0);
        LcdImg[k].Move(lcdLeft_[size_t(k)], 0, w, 210);
        LcdImg[k].SetVisible(true);
    }
    LcdPct.SetWidth(pitch * NbrLng);

    InfPnlPct().Move(120, kHeight - 390, kWidth - 240, 300);
    SyncPictureSize(InfPnlPct());
    DrwInfPanel(*this);
    SetAutoRedraw(false);
    TagFrm = QStringLiteral("0102");
    IdxHov = 0;
    KvrSetSetInfText(0);
    SelRow = 1;
    KvrSetSetAtrControls();
    focusList_ = true;
}

void KvrSet::OnActivate() {
    // The window opens with the keyboard on the preview list.
    if (focusList_) {
        // Cleared at once, so that coming back to the window later leaves the keyboard where the
        // user had it.
        focusList_ = false;
        RecLstPct.SetFocus();
    }
}

// Two boxes, grey and then white 15 twips further right and down, make an engraved frame. Bold is
// set before measuring, as the title's width decides both the gap in the frame and the size of the
// help target.
void KvrSet::DrawPanel(double y, const QString& title, int cpt) {
    Box(900, y, 7335, y + 780, colour::Grey);
    Box(915, y + 15, 7350, y + 795, colour::White);
    SetFontBold(true);
    const double w = TextWidth(title);
    // Wipes the grey and the white top line behind the title, with 30 twips to spare on either
    // side.
    FilledBox(1020, y, 1080 + w, y + 15, BackColor());
    PrintAt(*this, 1065, y - 75, title, colour::White);
    PrintAt(*this, 1050, y - 90, title, colour::Black);
    CptImg[cpt].Move(1050, y - 90, w, TextHeight(title));
}

// Grey on the top and left and white on the bottom and right make the field look sunken. The text
// box has no border of its own and starts 150 twips inside the frame; filling that gap in the
// box's colour makes the two look like one field.
void KvrSet::DrawField(int i, const QString& caption) {
    ui::TextBox& t = InpTxt[i];
    const double L = t.Left() - 150, T = t.Top() - 30;
    const double R = t.Left() + t.Width() + 15, B = t.Top() + t.Height() + 15;
    FilledBox(L + 15, T + 15, R - 15, B - 15, t.BackColor());
    Line(L, T, R, T, colour::Grey);
    Line(L, T, L, B - 15, colour::Grey);
    Line(L, B, R, B, colour::White);
    Line(R, B, R, T, colour::White);
    SetFontBold(false);
    PrintAt(*this, L + 105, T - 210, caption, colour::White);
    PrintAt(*this, L + 90, T - 225, caption, colour::Black);
    CptImg[i].Move(L + 90, T - 225, TextWidth(caption), TextHeight(caption));
    SetFontBold(true);
}

void KvrSet::KvrSetShwList() {
    ui::PictureBox& p = RecLstPct;
    // Nothing else here clears the list, so the redraw relies on this call to wipe the old texts
    // and the selection frame.
    p.SetBackColor(ColLst);
    const double w = p.ScaleWidth();
    for (int r = 1; r <= 3; ++r) {
        const double y = MrgLst + double(r - 1) * HghRec;
        ui::Color c = ColRec;
        bool bold = BldRec == 1;
        if (r == 2) {
            // This row has no text colour of its own: black, or light grey on a black background,
            // where black could not be read.
            c = ColLst == 0 ? colour::LightGrey : colour::Black;
            bold = false;
        } else if (r == 3) {
            c = ColFrm;
            bold = BldFrm == 1;
        }
        p.SetFontBold(bold);
        PrintAt(p, (w - p.TextWidth(kRowText[r])) / 2, y, kRowText[r], c);
    }
    p.SetFontBold(false);
}

// SETx 1 draws the frame, 0 removes it by drawing over it in the background colour. Removal works
// only while ColLst and BldFrm are as they were when the frame was drawn; after a change of either
// the whole list has to be redrawn.
void KvrSet::KvrSetSlcBorder(int ROWx, int SETx) {
    ui::PictureBox& p = RecLstPct;
    const double y = MrgLst + double(ROWx - 1) * HghRec;
    const double w = p.ScaleWidth();
    const ui::Color c = SETx == 1 ? ColFrm : SETx == 0 ? ColLst : colour::Black;
    p.Box(120, y - 30, w - 120, y + HghFrm, c);
    if (BldFrm == 1) p.Box(135, y - 15, w - 135, y + HghFrm - 15, c);
}

// The label's font is the place where the bold state is kept: ToggleBold and
// KvrSetShwLstAttributes read it from there. Font and caption must therefore change together.
void KvrSet::SetLabelBold(bool bold) {
    FntBldLbl.SetFontBold(bold);
    FntBldLbl.SetCaption(bold ? QStringLiteral("Bold On") : QStringLiteral("Bold Off"));
}

// Goes from the stored values to the controls, the reverse of KvrSetShwLstAttributes, and has to
// run after every change of SelRow. Otherwise the next key would give the new row the colour and
// bold of the old one.
void KvrSet::KvrSetSetAtrControls() {
    int32_t c = ColRec;
    switch (SelRow) {
    case 2:
        c = ColLst;
        // A background has no bold. ListKey also takes the hidden label as the sign that Space has
        // nothing to switch.
        FntBldLbl.SetVisible(false);
        break;
    case 3:
        c = ColFrm;
        SetLabelBold(BldFrm == 1);
        FntBldLbl.SetVisible(true);
        break;
    default:
        SetLabelBold(BldRec == 1);
        FntBldLbl.SetVisible(true);
        break;
    }
    // A stored colour that is not in the palette leaves IdxCol, and so the cursor, where it was.
    for (int i = 0; i < 16; ++i)
        if (PaletteColor(i) == c) IdxCol = i;
    MoveCursor();
}

void KvrSet::KvrSetShwLstAttributes() {
    MoveCursor();
    const int32_t c = PaletteColor(IdxCol);
    const int bold = FntBldLbl.GetFont().bold ? 1 : 0;
    switch (SelRow) {
    case 1:
        ColRec = c;
        BldRec = bold;
        break;
    case 2: ColLst = c; break;
    case 3:
        ColFrm = c;
        BldFrm = bold;
        break;
    }
    // The list goes first, since its redraw wipes the selection frame; the frame is then drawn in
    // the new colour, single or double.
    KvrSetShwList();
    KvrSetSlcBorder(SelRow, 1);
}

void KvrSet::MoveCursor() {
    // Colours are 240 twips wide, and the cursor begins 15 twips outside its colour: colour 15
    // puts it at 3600 - 15 = 3585.
    ColSetImg.Move(ColImg.Left() + 240.0 * IdxCol - 15, ColImg.Top() - 15);
}

void KvrSet::SelectRow(int r) {
    r = std::clamp(r, 1, 3);
    if (r == SelRow) return;
    // The old frame must go while SelRow still names the old row.
    KvrSetSlcBorder(SelRow, 0);
    SelRow = r;
    KvrSetSlcBorder(SelRow, 1);
    KvrSetSetAtrControls();
}

void KvrSet::ToggleBold() {
    // The label is switched first because KvrSetShwLstAttributes takes the new bold value from it.
    SetLabelBold(!FntBldLbl.GetFont().bold);
    KvrSetShwLstAttributes();
}

void KvrSet::PaletteDown(int button, double x) {
    RecLstPct.SetFocus();
    if (button != ui::kLeftButton) return;
    // A press at 805 gives 805 / 240, rounded down to colour 3. The clamp keeps a press on the
    // very edge, such as 3840 / 240 = 16, within the sixteen colours.
    IdxCol = std::clamp(int(Int(x / 240)), 0, 15);
    KvrSetShwLstAttributes();
}

void KvrSet::ListKey(int& keyCode, int shift) {
    namespace key = ui::key;
    switch (keyCode) {
    case key::Up:
    case key::Down:
    case key::Home:
    case key::End: {
        const int to = keyCode == key::Up     ? SelRow - 1
                       : keyCode == key::Down ? SelRow + 1
                       : keyCode == key::Home ? 1
                                              : 3;
        // Up and Down stop at the ends with a beep, while the colours below go round from 15 to 0
        // and back.
        if (to < 1 || to > 3 || to == SelRow)
            ui::Beep();
        else
            SelectRow(to);
        break;
    }
    case key::Left:
        IdxCol = IdxCol == 0 ? 15 : IdxCol - 1;
        KvrSetShwLstAttributes();
        break;
    case key::Right:
        IdxCol = IdxCol == 15 ? 0 : IdxCol + 1;
        KvrSetShwLstAttributes();
        break;
    case key::Space:
        if (FntBldLbl.Visible())
            ToggleBold();
        else
            ui::Beep();
        break;
    default:
        // Unknown keys keep their code and are passed on; with Shift, Ctrl or Alt held they do so
        // without a beep.
        if (Plain(shift)) ui::Beep();
        return;
    }
    keyCode = 0;
}

// SETx is 0 for black, 1 for blue and 2 for red. Drawing over the old code without clearing is
// enough, as the same letters fall on the same spot.
void KvrSet::KvrSetSetLanguage(int IDXx, int SETx) {
    const QString code = LanguageCode(IDXx);
    if (code.isEmpty()) return;
    const double x = lcdLeft_[size_t(std::clamp(IDXx, 0, kMaxLanguages))];
    PrintAt(LcdPct, x + 15, 15, code, colour::White);
    PrintAt(LcdPct, x, 0, code, SETx == 2 ? colour::Red : SETx == 1 ? colour::Blue : colour::Black);
}

void KvrSet::PickLanguage(int k) {
    // Keys may ask for 0 or NbrLng + 1. The old code is turned black before IdxLng moves on, or
    // two codes would stay marked.
    if (k < 1 || k > NbrLng) return;
    if (IdxLng > 0) KvrSetSetLanguage(IdxLng, 0);
    IdxLng = k;
    KvrSetSetLanguage(IdxLng, lcdFocus_ ? 2 : 1);
}

void KvrSet::LanguageKey(int& keyCode, int shift) {
    namespace key = ui::key;
    int to = -1;
    switch (keyCode) {
    case key::Left: to = IdxLng - 1; break;
    case key::Right: to = IdxLng + 1; break;
    case key::Home: to = 1; break;
    case key::End: to = NbrLng; break;
    default:
        if (Plain(shift)) ui::Beep();
        return;
    }
    // Steps past either end are ignored without a beep. With no language chosen yet (IdxLng 0),
    // Right picks the first one.
    if (to >= 1 && to <= NbrLng && to != IdxLng) PickLanguage(to);
    keyCode = 0;
}

void KvrSet::KvrSetSetInfText(int IDXx) {
    hover_.SetInfText(IDXx);
}

void KvrSet::KvrSetWrkHelp(const QString& TAGx) { WrkHelp(TagFrm, TAGx, &icons); }

void KvrSet::OnKeyDown(int& keyCode, int shift) {
    namespace key = ui::key;
    if (closing_) return;
    const bool alt = shift & ui::kAltMask;
    if (keyCode == key::Return && !alt && !(shift & ui::kCtrlMask)) {
        keyCode = 0;
        KvrSetClose(1);
    } else if (keyCode == key::Escape && !alt) {
        keyCode = 0;
        KvrSetClose(0);
    } else if (keyCode == key::F4 && alt) {
        keyCode = 0;
        KvrSetClose(0);
    } else if (alt) {
        MovFrmByKey(*this, keyCode, shift);
    } else if (keyCode == key::F1 && shift == 0) {
        keyCode = 0;
        const ui::Control* at = ActiveControl();
        KvrSetWrkHelp(at == &RecLstPct   ? QStringLiteral("0501")
                      : at == &LcdPct    ? QStringLiteral("0603")
                      : at == &InpTxt[1] ? QStringLiteral("0601")
                      : at == &InpTxt[2] ? QStringLiteral("0602")
                                         : QStringLiteral("0248"));
    }
}

void KvrSet::OnMouseDown(int, int, double, double) {
    SetHover(0);
}

void KvrSet::OnMouseMove(int, int, double, double) {
    SetHover(0);
}

void KvrSet::KvrSetClose(int ENDx) {
    // A second call while the window closes, or when it is not loaded, does nothing.
    if (closing_ || !IsLoaded()) return;
    if (ENDx == 0) {
        // The work windows need no redraw here: changes in this window redraw just the preview.
        ColLst = ColLstOld;
        ColFrm = ColFrmOld;
        BldFrm = BldFrmOld;
        ColRec = ColRecOld;
        BldRec = BldRecOld;
        closing_ = true;
        Unload();
        return;
    }

    if (IsWorkWindowOpen(wrk::Stations)) StcCtrShwRecList();
    if (IsWorkWindowOpen(wrk::Results)) CmpCtrShwRecList();
    // A redraw, not a reload: a value being typed in the flights window stays.
    MsrCtrShwRecList();
    ClcCtrShwRecList();
    if (IdxLng > 0) LngKvr = LanguageCode(IdxLng);

    const QString dir = KvrSetDirectoryText(InpTxt[1].Text());
    // The comparison respects case, so the same path typed in other letters counts as a new
    // directory and is connected again.
    if (dir == DbsKvr) {
        closing_ = true;
        Unload();
        return;
    }

    SetMousePointer(ui::MousePointer::Hourglass);
    InfPnlPct().SetForeColor(InkRed);
    // ChangeDirectory lets waiting events run while it connects. A disabled window takes no keys
    // or presses then, so a save cannot start inside a save.
    SetEnabled(false);
    if (ChangeDirectory(dir)) {
        dirChanged_ = true;
        closing_ = true;
        // The text is put aside because the steps that follow may use TxtMsg for themselves; it is
        // shown last, over the new contest.
        const QString iniFailure = TxtMsg;
        TxtMsg.clear();
        Unload();
        AfterDirectoryChange();
        if (!iniFailure.isEmpty()) {
            TxtMsg = iniFailure;
            ShowMessage();
        }
        return;
    }
    SetMousePointer(ui::MousePointer::Default);
    ShowMessage();
    SetEnabled(true);
    // The window was disabled when the message gave the keyboard back: the directory to
    // correct takes it, or no key would reach the window.
    InpTxt[1].SetFocus();
    InfPnlPct().SetForeColor(InkBlue);
    KvrSetSetInfText(0);
}

// The new connection stays in the local fresh until all tables are found, so a return of false
// before that leaves ObjDbs, DbsKvr and IdxCnt as they were.
bool KvrSet::ChangeDirectory(const QString& dir) {
    TxtMsg.clear();
    if (dir.isEmpty()) {
        TxtMsg = QStringLiteral("Path for KVR-DataBase not set.");
        return false;
    }
    const DbsProbe probe = ProbeDbsDirectory(dir, HomKvr);
    switch (probe.place) {
    case DbsPlace::FloppyDrive:
        TxtMsg = QStringLiteral("Can not Work with DataBase on temporary Drive  [") + probe.drive +
                 QStringLiteral("].");
        return false;
    case DbsPlace::NoDrive:
        TxtMsg = QStringLiteral("Drive  [") + probe.drive +
                 QStringLiteral("]  for DataBase Access not available.");
        return false;
    case DbsPlace::NotFound:
        TxtMsg = QStringLiteral("Path for KVR-DataBase  [") + dir + QStringLiteral("]  not found.");
        return false;
    case DbsPlace::WriteProtected:
        TxtMsg = QStringLiteral("Directory for KVR-DataBase  [") + dir +
                 QStringLiteral("]  is write protected for this User.") +
                 QStringLiteral(" Can not open KVR-DataBase!");
        return false;
    case DbsPlace::Usable: break;
    }
    const QString& path = probe.path;

    WrtInfText(*this, QStringLiteral("Connecting DataBase ..."));
    ui::DoEvents();
    // A creation there that was cut off is made again, as at start-up.
    if (IsInterruptedCreation(path)) ClearInterruptedCreation(path);
    db::DatabasePtr fresh;
    try {
        fresh = db::Database::Open(path, QStringLiteral("dbase iv"), false);
    } catch (const std::exception& e) {
        TxtMsg = DbsErrorText(e);
        return false;
    }

    // Three cases follow from the count: all tables present means connect, none means create them,
    // and some means refuse without touching them.
    const int present = CountKvrTables(path);
    const int all = int(KvrSchema().size());

    if (present == all) {
        // MAX over an empty table yields one row holding null, so the null test is what recognises
        // a database without contests. Otherwise the contest with the highest index becomes the
        // current one.
        int64_t maxCnt = 0;
        try {
            db::RecordsetPtr rs = fresh->OpenRecordset(
                QStringLiteral("SELECT MAX(cnt_index) FROM kvr_cnt"), db::OpenMode::ReadOnly);
            if (!rs->Eof()) {
                const db::Value v = rs->Field(0);
                maxCnt = v.isNull() ? 0 : v.toInt();
            }
            rs->Close();
        } catch (const std::exception& e) {
            TxtMsg = DbsErrorText(e);
            return false;
        }
        if (maxCnt > 0) {
            IdxCnt = int(maxCnt);
            StsDbs = 2;
        } else {
            IdxCnt = 0;
            StsDbs = 1;
        }
        // Recordsets still held are let go before the database object is replaced.
        ObjRst.reset();
        ObjRst2.reset();
        ObjDbs = std::move(fresh);
        DbsKvr = dir;
        // A settings file that cannot be written is reported once the window has closed.
        TxtMsg.clear();
        // A failure to write does not undo the switch: the result is still true, and KvrSetClose
        // picks up whatever text is left in TxtMsg.
        SavIniFile();
        return true;
    }

    if (present == 0) {
        // The tables are made in the new directory, the old database stays the current one:
        // a second save switches to the new one.
        if (CrtKvrTables(*fresh, dir))
            TxtMsg = QStringLiteral("KVR-DataBase in  [") + dir + QStringLiteral("]  not found.");
        return false;
    }

    TxtMsg = QStringLiteral("KVR-DataBase in  [") + dir +
             QStringLiteral("]  is corrupt. Please copy your DataBase-BackUp") +
             QStringLiteral(" to this Directory and start again.");
    return false;
}

void KvrSet::AfterDirectoryChange() {
    // No window may keep the rows of the old database's contest.
    for (int k : {4, 3, 2, 1}) UnloadWorkWindow(k);
    // Zero counts are enough to make the lists empty. This happens before the load, so a database
    // without a contest also ends up with empty lists.
    for (WrkLst* l : {&LstStcCtr, &LstCmpCtr, &LstMsrCtr, &LstClcCtr}) {
        l->NbrRec = 0;
        l->IdxSel = 0;
        l->IdxTop = 0;
    }
    if (StsDbs == 2) {
        LodContest();
    } else {
        IdxCnt = 0;
        TtlCnt = kEmptyTitle;
        WrtMntFile();
    }
}

void KvrSet::OnUnload(bool& cancel) {
    // Set here as well for an unload that does not come from KvrSetClose, since hiding the
    // controls below can move the focus and raise their handlers.
    closing_ = true;
    // The position is read before ZomFrmClose works on the window; KvrSetLodForm starts from it
    // next time.
    LftSet = Left();
    TopSet = Top();
    ColSetTmr.SetInterval(0);
    HdrImg().SetVisible(false);
    icons.WrkCtrPct.SetVisible(false);
    WinCtrPct().SetVisible(false);
    RecLstPct.SetVisible(false);
    ColImg.SetVisible(false);
    ColSetImg.SetVisible(false);
    FntBldLbl.SetVisible(false);
    InpTxt[1].SetVisible(false);
    InpTxt[2].SetVisible(false);
    LcdPct.SetVisible(false);
    InfPnlPct().SetVisible(false);
    ZomFrmClose(*this, 0, 0);
}

// Made on first use and kept after closing, so members hold their last values until KvrSetLodForm
// sets them anew.
KvrSet& KVR_SET() {
    static KvrSet* form = new KvrSet;
    return *form;
}

}  // namespace kvr
