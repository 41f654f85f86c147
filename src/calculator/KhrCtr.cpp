/*
 * Runs the calculator's main window: it lays out the controls, takes the six bearings through one
 * floating text box, and starts calculation, pictures, station data and the end of the program.
 * IdxStc and IdxVal name the cell under the editor, and the cell's label holds the text once
 * LeaveCell has written it back, so LeaveCell has to run before either index changes. A
 * calculation reads all six labels into Hr(), has the pairs computed and shows the results from
 * Hr(). IdxHot names the one highlighted icon. Mouse and keyboard both reach the icon commands
 * through IconCommand.
 */
#include "KhrCtr.h"

#include "HrEngine.h"
#include "HrIni.h"
#include "HrPictures.h"
#include "HrState.h"
#include "KhrStp.h"
#include "core/Pictures.h"
#include "platform/files/Numbers.h"

namespace kvr::hr {

namespace {

constexpr ui::Color LightGrey = ui::Rgb(192, 192, 192), Grey = ui::Rgb(128, 128, 128),
                    White = ui::Rgb(255, 255, 255);
constexpr int kFrameLeft = 330, kFrameWidth = 7500;
// The first entry is a filler, so that stations 1 to 3 index the table directly; the results frame
// takes its top from kResultTop.
constexpr int kStationTop[] = {0, 1230, 1860, 2490};
constexpr int kStationHeight = 540, kCellTop = 255;
constexpr int kCellLeft[] = {0, 2850, 6300};
constexpr int kResultTop = 3150, kResultHeight = 2460;
// Entry 0, the rating, has the largest offset, so it stands below the three pairs.
constexpr int kRowTop[] = {1560, 660, 930, 1200};  // rating, pairs 1..3
constexpr int kBarLeft = kCtrWidth - 120 - 3300, kBarTop = 420;

int Px(double twips) { return ui::TwipsToPixels(twips); }

ui::Font Plain() { return ui::Font{QStringLiteral("MS Sans Serif"), 8.25, false}; }
ui::Font Bold() { return ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true}; }

int StripHeight(int n) { return IconStrip(n).height() * ui::kTwipsPerPixel; }

}  // namespace

KhrCtr::KhrCtr() {
    SetCaption(German() ? QStringLiteral("KVR-HeightReckoner") : QStringLiteral("HeightReckoner"));
    SetBackColor(LightGrey);
    // With key preview OnKeyDown gets the keys typed while the editor has the focus.
    SetKeyPreview(true);
    SetFont(Bold());
    HdrImg.SetPicture(PictureLogo());
    HdrImg.Move(150, 150);
    drag_.Attach(*this, HdrImg, [this] {
        if (IdxHot) HrkCtrSetControl(0);
    });

    // Frames first: every label lies in front of them.
    for (int i = 0; i <= 3; ++i) {
        ui::Frame& f = MsrValBrd[i];
        f.SetFont(Bold());
        if (i == 0) {
            f.SetCaption(Txt(" Ergebnisse ", " Calculations "));
            f.Move(kFrameLeft, kResultTop, kFrameWidth, kResultHeight);
        } else {
            f.SetCaption(German() ? QStringLiteral(" Meßstelle %1 ").arg(i)
                                  : (i == 1 ? QStringLiteral("Station 1 ")
                                            : QStringLiteral(" Station %1 ").arg(i)));
            f.Move(kFrameLeft, kStationTop[i], kFrameWidth, kStationHeight);
        }
        // The frames cover much of the window, so a pointer that leaves an icon for a frame has to
        // end the highlight here as OnMouseMove does for the bare window.
        f.onMouseMove = [this](int, int, double, double) {
            if (IdxHot) HrkCtrSetControl(0);
        };
    }
    const auto label = [this](ui::ControlArray<ui::Label>& arr, int idx, const QString& text,
                              double left, double top, double width, bool bold) -> ui::Label& {
        ui::Label& l = arr[idx];
        l.SetFont(bold ? Bold() : Plain());
        l.SetCaption(text);
        l.Move(left, top, width, 195);
        return l;
    };
    for (int i = 1; i <= 3; ++i) {
        const int top = kStationTop[i] + kCellTop;
        label(MsrTxtLbl, 10 * i + 1, Txt("HorizontalWinkel zum Apogäum:", "Horizontal Angel:"),
              kFrameLeft + 150, top, 2600, false);
        label(MsrTxtLbl, 10 * i + 2, Txt("VertikalWinkel zum Apogäum:", "Vertical Angle:"),
              kFrameLeft + 3750, top, 2450, false);
        for (int v = 1; v <= 2; ++v) {
            // Cells are numbered 10 * station + value, with 1 for the horizontal and 2 for the
            // vertical angle: 32 is the vertical angle of station 3, and the handler splits it
            // again by / 10 and % 10.
            ui::Label& c = label(ValLbl, 10 * i + v, QStringLiteral("- -"),
                                 kFrameLeft + kCellLeft[v], top, 630, true);
            c.SetAlignment(ui::Alignment::Right);
            const int idx = 10 * i + v;
            c.onMouseDown = [this, idx](int, int, double, double) {
                // The old cell gets its text back first, since Cell() follows the two indices set
                // next.
                LeaveCell();
                IdxStc = idx / 10;
                IdxVal = idx % 10;
                PlaceEditor();
            };
            label(GrdLbl, 10 * i + v, QStringLiteral("°"), kFrameLeft + kCellLeft[v] + 660,
                  top - 30, 120, false);
        }
    }
    const int rt = kResultTop;
    label(DuoTxtLbl, 1, Txt("Höhe", "Altitude"), kFrameLeft + 1500, rt + 360, 1200, true);
    label(DuoTxtLbl, 2, Txt("Horizontaler Fehler", "Horizontal Error"), kFrameLeft + 2850,
          rt + 360, 1700, true);
    label(DuoTxtLbl, 3, Txt("Vertikaler Fehler", "Vertical Error"), kFrameLeft + 4650, rt + 360,
          1700, true);
    label(DuoTxtLbl, 4, QStringLiteral("Status"), kFrameLeft + 6450, rt + 360, 900, true);
    label(DuoTxtLbl, 11, QStringLiteral("1/2:"), kFrameLeft + 240, rt + kRowTop[1], 1000, true);
    label(DuoTxtLbl, 21, QStringLiteral("2/3:"), kFrameLeft + 240, rt + kRowTop[2], 1000, true);
    label(DuoTxtLbl, 31, QStringLiteral("3/1:"), kFrameLeft + 240, rt + kRowTop[3], 1000, true);
    label(DuoTxtLbl, 41, Txt("Wertung:", "Result:"), kFrameLeft + 240, rt + kRowTop[0], 1200,
          true);
    for (int k = 1; k <= 3; ++k) {
        label(DuoValLbl, 10 * k + 1, QStringLiteral("- -"), kFrameLeft + 1500, rt + kRowTop[k],
              600, true);
        label(DuoValLbl, 10 * k + 2, QStringLiteral("- -"), kFrameLeft + 3150, rt + kRowTop[k],
              600, true);
        label(DuoValLbl, 10 * k + 3, QStringLiteral("- -"), kFrameLeft + 4950, rt + kRowTop[k],
              600, true);
    }
    label(DuoValLbl, 1, QStringLiteral("- -"), kFrameLeft + 1500, rt + kRowTop[0], 600, true);
    label(DuoValLbl, 4, QStringLiteral("- -"), kFrameLeft + 4950, rt + kRowTop[0], 600, true);
    label(DuoValLbl, 5, QStringLiteral("- -"), kFrameLeft + 5700, rt + kRowTop[0], 300, true);
    // Each picture box shows one 255 by 255 field of a larger picture. The image's Left chooses
    // the column (0 for status 1, -255 otherwise) and its Top the row (0 while highlighted, -255
    // otherwise), so moving the image is all that changes the icon.
    for (int k = 0; k <= 3; ++k) {
        ui::PictureBox& p = DuoStsPct[k];
        p.SetTabStop(false);
        p.Move(kFrameLeft + 6600, rt + kRowTop[k] - 30, 255, 255);
        const int idx = k == 0 ? 0 : 10 * k + 1;
        ui::Image& img = DuoStsImg(idx);
        img.SetPicture(StatusIcons());
        img.Move(-255, -255);
        if (k > 0)
            img.onMouseMove = [this, idx](int, int, double, double) {
                if (IdxHot == idx) return;
                // HrkCtrSetControl puts back the icon highlighted before and sets IdxHot to 0, so
                // the new index is stored after it. It raises only icons of the bar, which is why
                // the status icon is moved here.
                HrkCtrSetControl(0);
                DuoStsImg(idx).SetTop(0);
                IdxHot = idx;
            };
    }

    // The icon bar.
    CtrPct.SetTabStop(false);
    CtrPct.SetBackColor(LightGrey);
    CtrPct.Move(kBarLeft, kBarTop, 3300, 360);
    CtrPct.onClick = [this] { ValInpTxt.SetFocus(); };
    for (int i = 0; i < 5; ++i) {
        const int n = kIcons[i];
        ui::Image& icon = CtrImg[n];
        icon.SetPicture(IconStrip(n));
        // The bar is 360 high and shows one field of each strip: Top 0 is the resting icon, -360
        // the highlighted and -720 the pressed one.
        icon.Move(kIconLeft[i], 0);
        icon.SetMouseIcon(PicturePointer(), PointerHotSpot().x(), PointerHotSpot().y());
        icon.SetMousePointer(ui::MousePointer::Custom);
        icon.onMouseMove = [this, n](int, int, double, double) {
            if (IdxHot != n) HrkCtrSetControl(n);
        };
        icon.onMouseDown = [this, n](int, int, double, double) {
            // Set before the command runs, because HrkCtrWrkTerminate is called from within this
            // press and asks whether the mouse started it.
            if (n == 99) mouseHeld_ = true;
            CtrImg[n].SetTop(-720);
            IconCommand(n);
            // The command can wait or open other windows, so the icon is touched again only while
            // this window is still loaded.
            if (IsLoaded()) CtrImg[n].SetTop(0);
        };
        icon.onMouseUp = [this](int, int, double, double) {
            mouseHeld_ = false;
            // After the minimise icon the window may no longer be visible, and then the focus is
            // left alone.
            if (IsLoaded() && Visible()) ValInpTxt.SetFocus();
        };
    }

    // The floating editor.
    ValFrmPct.SetTabStop(false);
    ValFrmPct.SetBackColor(LightGrey);
    ValFrmPct.Move(0, 0, 645, 225);
    ValInpPct.SetTabStop(false);
    ValInpPct.SetBackColor(White);
    // The 30 twips left free on each side hold the edge lines that OnLoad draws.
    ValInpPct.Move(30, 30, 585, 165);
    ValInpTxt.SetBorderStyle(ui::BorderStyle::None);
    ValInpTxt.SetFont(Bold());
    ValInpTxt.SetAlignment(ui::Alignment::Right);
    ValInpTxt.Move(0, 0, 585, 165);
    ValInpTxt.SetText(QStringLiteral("999,9"));
    ValInpTxt.onKeyDown = [this](int& keyCode, int shift) { HrkCtrInpTxtMove(keyCode, shift); };
    ValInpTxt.onKeyPress = [this](int& keyAscii) {
        // A space empties the cell down to the single leading space that PlaceEditor also sets,
        // with the caret behind it. Tab, line feed, return and escape are dropped as characters,
        // their keys being handled in the key-down methods.
        if (keyAscii == ' ') {
            ValInpTxt.SetText(QStringLiteral(" "));
            ValInpTxt.SetSelStart(1);
            keyAscii = 0;
        } else if (keyAscii == 9 || keyAscii == 10 || keyAscii == 13 || keyAscii == 27) {
            keyAscii = 0;
        }
    };
}

// Creates the icon on first use inside the picture box of its row, 31 / 10 giving box 3, and
// returns the same object afterwards. stsImg_ owns the icons and is declared last in the class, so
// they are destroyed before the boxes they sit in.
ui::Image& KhrCtr::DuoStsImg(int idx) {
    auto it = stsImg_.find(idx);
    if (it == stsImg_.end()) {
        const int k = idx == 0 ? 0 : idx / 10;
        it = stsImg_.emplace(idx, std::make_unique<ui::Image>(DuoStsPct[k])).first;
        it->second->SetIndex(idx);
    }
    return *it->second;
}

QString KhrCtr::HrkCtrFmtInpValue(const QString& text) { return FmtDecComma(text); }

// Adds up the offsets of window, bar and icon. The icon's Top is left out on purpose of the sum,
// since it only selects the field of the strip; the point is the same for a resting and a pressed
// icon.
QPointF KhrCtr::IconPoint(int n, double dx, double dy) const {
    auto& self = const_cast<KhrCtr&>(*this);
    return QPointF(Left() + self.CtrPct.Left() + self.CtrImg[n].Left() + dx,
                   Top() + self.CtrPct.Top() + dy);
}

QPointF KhrCtr::CellPoint(int idx) const {
    auto& self = const_cast<KhrCtr&>(*this);
    const ui::Label& l = self.ValLbl[idx];
    return QPointF(l.Left() + l.Width() / 2.0, l.Top() + l.Height() / 2.0);
}

void KhrCtr::OnLoad() {
    // Comes first because the position and the angles used below are read from Hr() after it. Its
    // message is kept aside and put into TxtMsg at the end, where HrkCtrLodForm looks for it.
    const QString msg = LodIniData(Hr().DirHom);
    Move(Hr().LFT_CTR, Hr().TOP_CTR, kCtrWidth, kCtrHeight);
    // Logo and bar stay hidden while the window grows; HrkCtrLodForm shows them once the frame is
    // drawn.
    HdrImg.SetVisible(false);
    CtrPct.SetVisible(false);
    for (int i = 1; i <= 3; ++i) {
        ValLbl[10 * i + 1].SetCaption(FmtDecComma(DblText(Hr().AlpApg[i])));
        ValLbl[10 * i + 2].SetCaption(FmtDecComma(DblText(Hr().GmaApg[i])));
    }
    // Grey at the top and left and white at the bottom and right make the editor look sunken; the
    // lines are drawn once and kept by the persistent picture.
    ValFrmPct.SetAutoRedraw(true);
    ValFrmPct.Line(0, 0, 630, 0, Grey);
    ValFrmPct.Line(0, 0, 0, 210, Grey);
    ValFrmPct.Line(0, 210, 645, 210, White);
    ValFrmPct.Line(630, 0, 630, 225, White);
    IdxStc = IdxVal = 1;
    IdxHot = 0;
    mouseHeld_ = false;
    PlaceEditor();
    Hr().TxtMsg = msg;
}

// Load has to come before the zoom, which needs the position that OnLoad takes from the settings.
// SetWinFrame follows the zoom, because its frame is drawn for the final size.
void KhrCtr::HrkCtrLodForm() {
    Load();
    ZomWinFrame(*this, Hr().LFT_CTR, Hr().TOP_CTR, kCtrWidth, kCtrHeight, 44, 1);
    SetWinFrame(*this, Hr().LFT_CTR, Hr().TOP_CTR, kCtrWidth, kCtrHeight);
    HdrImg.SetVisible(true);
    CtrPct.SetVisible(true);
    ValInpTxt.SetFocus();
    // A settings file that could not be read is told once the window stands.
    if (!Hr().TxtMsg.isEmpty()) ShowKhrStp();
}

// Lays the editor over the current cell, one pixel up and left of the label. The text gets a
// leading space with the caret behind it, so "12,5" becomes " 12,5"; the placeholder "- -" becomes
// an empty entry.
void KhrCtr::PlaceEditor() {
    ui::Label& l = Cell();
    ValFrmPct.Move(l.Left() - 15, l.Top() - 15);
    ValFrmPct.ZOrder(0);
    const QString t = l.Caption() == QStringLiteral("- -") ? QString() : l.Caption();
    ValInpTxt.SetText(QStringLiteral(" ") + t);
    ValInpTxt.SetSelStart(1);
    ValFrmPct.SetVisible(true);
    // During OnLoad the window is not shown yet, and HrkCtrLodForm sets the focus later.
    if (Visible()) ValInpTxt.SetFocus();
}

void KhrCtr::LeaveCell() { Cell().SetCaption(HrkCtrFmtInpValue(ValInpTxt.Text())); }

void KhrCtr::HrkCtrSetControl(int idx) {
    // The old icon is put back according to its kind: status icons rest at -255, icons of the bar
    // at 0. The numbers of the two kinds do not overlap, so one index serves both.
    if (IdxHot == 11 || IdxHot == 21 || IdxHot == 31) DuoStsImg(IdxHot).SetTop(-255);
    else if (IdxHot > 0) CtrImg[IdxHot].SetTop(0);
    IdxHot = idx;
    if (idx > 0 && CtrImg.Contains(idx)) CtrImg[idx].SetTop(-360);
}

void KhrCtr::OnMouseMove(int, int, double, double) {
    if (IdxHot) HrkCtrSetControl(0);
}

void KhrCtr::OnActivate() {
    if (GetWindowState() == ui::WindowState::Minimized) SetWindowState(ui::WindowState::Normal);
}

void KhrCtr::HrkCtrInpTxtMove(int& keyCode, int shift) {
    // The six cells count from 0 to 5, station by station. Adding 5 modulo 6 steps one back and
    // adding 4 goes one station up: from station 1 horizontal (0), Up gives 4, which is station 3
    // horizontal.
    int cell = 2 * (IdxStc - 1) + (IdxVal - 1);
    if (keyCode == ui::key::Tab && shift == 0) cell = (cell + 1) % 6;
    else if (keyCode == ui::key::Tab && shift == ui::kShiftMask) cell = (cell + 5) % 6;
    else if (keyCode == ui::key::Right && shift == ui::kCtrlMask) cell = (cell + 1) % 6;
    else if (keyCode == ui::key::Left && shift == ui::kCtrlMask) cell = (cell + 5) % 6;
    else if (keyCode == ui::key::Up && shift == 0) cell = (cell + 4) % 6;
    else if (keyCode == ui::key::Down && shift == 0) cell = (cell + 2) % 6;
    else return;
    LeaveCell();
    IdxStc = cell / 2 + 1;
    IdxVal = cell % 2 + 1;
    PlaceEditor();
    keyCode = 0;
}

void KhrCtr::OnKeyDown(int& keyCode, int shift) {
    if (shift & ui::kAltMask) {
        // Taken before MovWinByKey, which would merely unload the window; this way the position
        // and the settings are saved as with the end icon.
        if (keyCode == ui::key::F4 && !(shift & ui::kCtrlMask)) {
            keyCode = 0;
            HrkCtrWrkTerminate();
            return;
        }
        if (MovWinByKey(*this, keyCode, shift)) keyCode = 0;
        return;
    }
    if (keyCode == ui::key::Escape && shift == 0) {
        keyCode = 0;
        HrkCtrWrkTerminate();
    } else if (keyCode == ui::key::Return && shift == 0) {
        keyCode = 0;
        HrkCtrWrkCalculate();
    } else if (keyCode == ui::key::Tab && shift == ui::kCtrlMask) {
        keyCode = 0;
        // Without a highlighted icon of the bar i stays 0 and the first one is chosen; after 41
        // comes 91, and after 99 the first again. Only the pointer is moved, and the icon's own
        // mouse handler then highlights it.
        int i = 0;
        for (int j = 0; j < 5; ++j)
            if (kIcons[j] == IdxHot) i = (j + 1) % 5;
        const QPointF p = IconPoint(kIcons[i], 150, 210);
        ui::SetCursorPos(Px(p.x()), Px(p.y()));
    } else if (keyCode == ui::key::Return && shift == ui::kCtrlMask) {
        keyCode = 0;
        // IdxHot can also be 11, 21 or 31, a status icon without a command, and then the key only
        // beeps.
        if (IdxHot > 0 && CtrImg.Contains(IdxHot)) {
            // Copied because the pointer can change IdxHot while the command waits; the line after
            // it compares the two to choose between highlighted and resting.
            const int n = IdxHot;
            CtrImg[n].SetTop(-720);
            IconCommand(n);
            if (IsLoaded()) CtrImg[n].SetTop(IdxHot == n ? -360 : 0);
        } else {
            ui::Beep();
        }
    }
}

void KhrCtr::IconCommand(int n) {
    switch (n) {
    case 1: HrkCtrWrkCalculate(); break;
    case 2: HrkCtrWrkView(); break;
    case 41: HrkCtrWrkStations(); break;
    case 91: HrkCtrWrkIcons(); break;
    case 99: HrkCtrWrkTerminate(); break;
    default: break;
    }
}

void KhrCtr::ShowResults() {
    const HrState& h = Hr();
    const QString none = QStringLiteral("- -");
    for (int k = 1; k <= 3; ++k) {
        // An angle of 0 counts as not measured: a pair shows its values only when both its
        // stations have a vertical angle and the pair was calculated, otherwise three
        // placeholders.
        const bool given = h.GmaApg[PairA(k)] != 0 && h.GmaApg[PairB(k)] != 0 && h.DuoCalc[k];
        if (given) {
            DuoValLbl[10 * k + 1].SetCaption(DblText(h.DuoHgh[k]) + QStringLiteral(" m"));
            DuoValLbl[10 * k + 2].SetCaption(StrInt(h.DuoHrzErr[k]).trimmed() + QStringLiteral("°"));
            DuoValLbl[10 * k + 3].SetCaption(StrInt(h.DuoVtcErr[k]).trimmed() + QStringLiteral("°"));
            DuoStsImg(10 * k + 1).SetLeft(h.DuoSts[k] == 1 ? 0 : -255);
        } else {
            for (int c = 1; c <= 3; ++c) DuoValLbl[10 * k + c].SetCaption(none);
            DuoStsImg(10 * k + 1).SetLeft(-255);
        }
    }
    if (h.ResSts == 1) {
        DuoValLbl[1].SetCaption(DblText(h.ResHgh) + QStringLiteral(" m"));
        DuoValLbl[4].SetCaption(StrInt(h.ResVtcDev).trimmed() + QStringLiteral(" m"));
        DuoValLbl[5].SetCaption(StrInt(h.ResVtcPct).trimmed() + QStringLiteral("%"));
        DuoStsImg(0).SetLeft(0);
    } else {
        DuoValLbl[1].SetCaption(none);
        DuoValLbl[4].SetCaption(none);
        DuoValLbl[5].SetCaption(none);
        DuoStsImg(0).SetLeft(-255);
    }
}

// Takes the text still in the editor, reads all six cells into Hr(), calculates, shows the results
// and returns to the first cell. The icon is pressed here as well, since Return and the station
// command arrive without a click on it.
void KhrCtr::HrkCtrWrkCalculate() {
    CtrImg[1].SetTop(-720);
    LeaveCell();
    ValFrmPct.SetVisible(false);
    const double start = ui::Clock();
    for (int i = 1; i <= 3; ++i) {
        Hr().AlpApg[i] = ReadTyped(ValLbl[10 * i + 1].Caption());
        Hr().GmaApg[i] = ReadTyped(ValLbl[10 * i + 2].Caption());
    }
    const QString msg = ClcDuoAltitudes();
    ShowResults();
    IdxStc = IdxVal = 1;
    PlaceEditor();
    // The pressed icon stays long enough to be seen; no key starts anything meanwhile.
    {
        ui::InputHold hold;
        // The time used by the calculation counts toward the 0.3 seconds: after 0.05 the wait is
        // 0.25, and after 0.3 or more there is none.
        const double left = 0.3 - (ui::Clock() - start);
        if (left > 0) ui::WaitYielding(left);
    }
    if (IsLoaded()) CtrImg[1].SetTop(IdxHot == 1 ? -360 : 0);
    // Told last, when the block above has released the input, so that the message window can be
    // closed by key or click.
    if (!msg.isEmpty()) ShowKhrStp(msg);
}

void KhrCtr::HrkCtrWrkStations() {
    ValFrmPct.SetVisible(false);
    CalculatorCalls().showStations();
    // The station values enter the altitudes, so the results are calculated anew after the call,
    // also when the station window was cancelled.
    HrkCtrWrkCalculate();
}

void KhrCtr::HrkCtrWrkView() {
    ValFrmPct.SetVisible(false);
    HrkCtrWrkCalculate();
    // Needed a second time, because HrkCtrWrkCalculate ends by placing the editor visibly on the
    // first cell.
    ValFrmPct.SetVisible(false);
    CalculatorCalls().showView();
    IdxStc = IdxVal = 1;
    PlaceEditor();
}

void KhrCtr::HrkCtrWrkIcons() {
    ui::Image& icon = CtrImg[91];
    {
        ui::InputHold hold;
        // Runs through the fields below the pressed one. A strip 2400 twips high, for example,
        // would end at -1800 and show four of them: -720, -1080, -1440 and -1800.
        for (int top = -720; top >= -(StripHeight(91) - 600); top -= 360) {
            icon.SetTop(top);
            ui::WaitYielding(0.01);
        }
    }
    SetWindowState(ui::WindowState::Minimized);
    icon.SetTop(0);
}

void KhrCtr::HrkCtrWrkTerminate() {
    // Read at once, since a release of the button during the waits below would clear mouseHeld_.
    const bool byMouse = mouseHeld_;
    ui::InputHold hold;
    ValFrmPct.SetVisible(false);
    const double start = ui::Clock();
    const QPointF p = IconPoint(99, 90, 300);
    int px = Px(p.x()), py = Px(p.y());
    ui::SetCursorPos(px, py);
    ui::Image& icon = CtrImg[99];
    for (int top = -1065; top >= -(StripHeight(99) - 360); top -= 345) {
        icon.SetTop(top);
        ui::WaitYielding(0.05);
    }
    if (!byMouse) {
        const QImage frame = IconStrip(99).copy(0, 60, 32, 24);
        SetMouseIcon(frame, 16, 12);
        SetMousePointer(ui::MousePointer::Custom);
    }
    // Stored before the settings are written and before the closing zoom, which moves the window
    // toward its centre and would leave a wrong position.
    Hr().LFT_CTR = Left();
    Hr().TOP_CTR = Top();
    const QString msg = SavIniData();
    if (!msg.isEmpty()) ShowKhrStp(msg);
    // The pointer slides 8 pixels to the left and 16 down in all, with the events let through so
    // that each step is seen.
    for (int i = 0; i < 8; ++i) {
        px -= 1;
        py += 2;
        ui::SetCursorPos(px, py);
        ui::DoEvents();
    }
    icon.SetTop(-900);
    const double left = 0.3 - (ui::Clock() - start);
    if (left > 0) ui::WaitYielding(left);
    HdrImg.SetVisible(false);
    CtrPct.SetVisible(false);
    // With the frames gone as well, the window shrinks without its main contents.
    for (int i = 0; i <= 3; ++i) MsrValBrd[i].SetVisible(false);
    ZomWinFrame(*this, Left(), Top(), Width(), Height(), 33, 0);
    ui::EndProgram(0);
}

KhrCtr& KHR_CTR() {
    // One window per build: its texts are the build's from its design on.
    static KhrCtr* ctr[2] = {};
    KhrCtr*& c = ctr[German() ? 0 : 1];
    // Built on the first call for the language, since the constructor already chooses its texts by
    // German(); the window then stays for the rest of the run.
    if (!c) c = new KhrCtr;
    return *c;
}

}  // namespace kvr::hr
