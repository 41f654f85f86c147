/*
 * Runs the window for the station data: six values for each of three stations, edited through one
 * floating text box. Each accepted value goes straight into Hr() and the geometry is recalculated
 * at once, so the window keeps a copy from its opening for the cancel icon to restore. StoreCell
 * guards every way out of a cell by click, by key, to the location picture or through the accept
 * icon: a refused value is told in the message window and the editor stays where it is. IdxStc and
 * IdxVal name the edited cell, IdxHot the highlighted icon.
 */
#include "StcCtr.h"

#include "HrEngine.h"
#include "HrState.h"
#include "KhrStp.h"
#include "core/Pictures.h"
#include "HrPictures.h"
#include "platform/files/Numbers.h"

#include <cfloat>
#include <cmath>

namespace kvr::hr {

namespace {

constexpr ui::Color LightGrey = ui::Rgb(192, 192, 192), Grey = ui::Rgb(128, 128, 128),
                    White = ui::Rgb(255, 255, 255);

ui::Font Plain() { return ui::Font{QStringLiteral("MS Sans Serif"), 8.25, false}; }
ui::Font Bold() { return ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true}; }

int Px(double twips) { return ui::TwipsToPixels(twips); }

QString OutOfRange() {
    return Txt("Der Wert liegt außerhalb des zulässigen Bereichs.",
               "The value is out of the allowed range.");
}

}  // namespace

StcCtr::StcCtr() {
    SetCaption(QStringLiteral("HeightReckoner - Stations"));
    SetBackColor(LightGrey);
    SetKeyPreview(true);
    SetFont(Bold());
    SetShowInTaskbar(false);
    HdrImg.SetPicture(PictureLogo());
    HdrImg.Move(150, 150);
    drag_.Attach(*this, HdrImg, [this] { SetHot(0); });

    const auto label = [](ui::Label& l, const QString& text, double left, double top,
                          double width, bool bold) {
        l.SetFont(bold ? Bold() : Plain());
        l.SetCaption(text);
        l.Move(left, top, width, 195);
    };
    for (int s = 1; s <= 3; ++s)
        label(MsrStcLbl[s], Txt("MeßStation %1", "Station %1").arg(s), kStcColumn[s], 1080,
              1200, true);
    // Entry 0 is empty so that the texts share the row numbers 1 to 6 with the cells.
    const char* de[] = {nullptr, "Rechter Winkel der horizontalen Messung:",
                        "Rechter Winkel der vertikalen Messung:",
                        "HorizontalWinkel zur linken NachbarStation:",
                        "HorizontalWinkel zur rechten NachbarStation:",
                        "VertikalWinkel zur Startstelle:", "Abstand zur StartStelle:"};
    const char* en[] = {nullptr, "Horizontal Rectangle:", "Vertical Rectangle:",
                        "Hirizontal Angle to the left neighbour Station:",
                        "Hirizontal Angle to the right neighbour Station:",
                        "Vertical Angle to the LaunchPoint:", "Distance to the LaunchPoint:"};
    for (int r = 1; r <= 6; ++r) {
        label(ValTxtLbl[r], Txt(de[r], en[r]), 240, kStcRowTop[r], 3700, false);
        for (int s = 1; s <= 3; ++s) {
            // 10 * station + row, so 25 is row 5 of station 2. Index 0 is free for the difference
            // line below the table.
            const int idx = 10 * s + r;
            ui::Label& c = ValLbl[idx];
            label(c, QString(), kStcColumn[s], kStcRowTop[r], 630, true);
            c.SetAlignment(ui::Alignment::Right);
            c.onMouseDown = [this, idx](int, int, double, double) {
                // A refused value keeps the editor on its cell; the indices change only after the
                // store, which reads them.
                if (!StoreCell()) return;
                IdxStc = idx / 10;
                IdxVal = idx % 10;
                PlaceEditor();
            };
            // Row 6 is a distance in metres, the others are angles; the degree sign is set 30
            // twips higher.
            label(XxxLbl[idx], r == 6 ? QStringLiteral("m") : QStringLiteral("°"),
                  kStcColumn[s] + 660, kStcRowTop[r] - (r == 6 ? 0 : 30), 150, false);
        }
    }
    label(ValTxtLbl[0],
          Txt("WinkelDifferenz zum Volllkreis:", "Difference between HorizontalAngles and FullCircle:"),
          240, 3300, 5000, false);
    label(ValLbl[0], QString(), 7350, 3300, 630, true);
    ValLbl[0].SetAlignment(ui::Alignment::Right);
    label(XxxLbl[0], QStringLiteral("°"), 7350 + 660, 3270, 150, false);

    MsrLocPct.SetTabStop(false);
    // The box shows one field, 405 high, of the strip; SetHot moves the strip up by that height
    // for the highlighted picture.
    MsrLocPct.Move(2400, 300, 630, 405);
    MsrLocImg.SetPicture(LocationStrip());
    MsrLocImg.Move(0, 0);
    MsrLocImg.onMouseMove = [this](int, int, double, double) { SetHot(1); };
    MsrLocImg.onMouseDown = [this](int, int, double, double) { Location(); };

    WinCtrPct.SetTabStop(false);
    WinCtrPct.SetBackColor(LightGrey);
    WinCtrPct.Move(kWidth - 645 - 150, 150, 645, 255);
    WinCtrImg[2].SetPicture(PictureWinDonImg());
    WinCtrImg[2].Move(0, 0);
    WinCtrImg[9].SetPicture(PictureWinEscImg());
    WinCtrImg[9].Move(390, 0);
    for (ui::Image* i : {&MsrLocImg, &WinCtrImg[2], &WinCtrImg[9]}) {
        i->SetMouseIcon(PicturePointer(), PointerHotSpot().x(), PointerHotSpot().y());
        i->SetMousePointer(ui::MousePointer::Custom);
    }
    // The icon numbers are also the end codes of HrkStcClose: 2 accepts, 9 cancels.
    for (int n : {2, 9}) {
        WinCtrImg[n].onMouseMove = [this, n](int, int, double, double) { SetHot(n); };
        WinCtrImg[n].onMouseDown = [this, n](int, int, double, double) { HrkStcClose(n); };
    }
    WinCtrPct.onMouseUp = [this](int, int, double, double) { ValInpTxt.SetFocus(); };

    ValFrmPct.SetTabStop(false);
    ValFrmPct.SetBackColor(LightGrey);
    ValFrmPct.Move(0, 0, 645, 225);
    ValInpPct.SetTabStop(false);
    ValInpPct.SetBackColor(White);
    ValInpPct.Move(30, 30, 585, 165);
    ValInpTxt.SetBorderStyle(ui::BorderStyle::None);
    ValInpTxt.SetFont(Bold());
    ValInpTxt.SetAlignment(ui::Alignment::Right);
    ValInpTxt.Move(0, 0, 585, 165);
    ValInpTxt.onKeyDown = [this](int& keyCode, int shift) { HrkStcInpTxtMove(keyCode, shift); };
    ValInpTxt.onKeyPress = [this](int& keyAscii) {
        // A space empties the entry down to the leading space that PlaceEditor sets; the
        // characters of Tab and Return are dropped, as the key-down methods act on those keys.
        if (keyAscii == ' ') {
            ValInpTxt.SetText(QStringLiteral(" "));
            ValInpTxt.SetSelStart(1);
            keyAscii = 0;
        } else if (keyAscii == 9 || keyAscii == 10 || keyAscii == 13 || keyAscii == 27) {
            keyAscii = 0;
        }
    };
}

// Rows 3 to 5 are stored in single precision and use SngText for it. Widened to double, a stored
// 0.1 would be 0.100000001490116.
QString StcCtr::CellText(int stc, int row) {
    const HrState& h = Hr();
    switch (row) {
    case 1: return FmtDecComma(DblText(h.RctHrz[stc]));
    case 2: return FmtDecComma(DblText(h.RctVtc[stc]));
    case 3: return FmtDecComma(SngText(h.LftHrz[stc]));
    case 4: return FmtDecComma(SngText(h.RgtHrz[stc]));
    case 5: return FmtDecComma(SngText(h.GmaLnc[stc]));
    default: return FmtDecComma(DblText(h.DstLnc[stc]));
    }
}

void StcCtr::OnLoad() { HrkStcLodForm(); }

void StcCtr::HrkStcLodForm() {
    const HrState& h = Hr();
    SetWinFrame(*this, h.LFT_STC, h.TOP_STC, kWidth, kHeight);
    for (int s = 1; s <= 3; ++s) {
        // Taken on opening, before an edit can reach Hr(), with the values in the order of rows 1
        // to 6.
        copy_[s] = {h.RctHrz[s], h.RctVtc[s], h.LftHrz[s], h.RgtHrz[s], h.GmaLnc[s], h.DstLnc[s]};
        for (int r = 1; r <= 6; ++r) ValLbl[10 * s + r].SetCaption(CellText(s, r));
    }
    ShowDifference();
    ValFrmPct.SetAutoRedraw(true);
    ValFrmPct.Line(0, 0, 630, 0, Grey);
    ValFrmPct.Line(0, 0, 0, 210, Grey);
    ValFrmPct.Line(0, 210, 645, 210, White);
    ValFrmPct.Line(630, 0, 630, 225, White);
    IdxStc = IdxVal = 1;
    IdxHot = 0;
    PlaceEditor();
}

void StcCtr::ShowDifference() {
    const int d = Hr().DifCrc;
    // The sign is chosen apart from the number, which is why the absolute value is formatted: 0
    // gets the plus-minus sign instead of none.
    const QString sign = d > 0 ? QStringLiteral("+") : d < 0 ? QStringLiteral("-")
                                                             : QStringLiteral("±");
    ValLbl[0].SetCaption(sign + StrInt(std::abs(d)));
}

void StcCtr::PlaceEditor() {
    // The editor stands one pixel up and left of the label, and its caret starts behind the
    // leading space.
    ui::Label& l = ValLbl[10 * IdxStc + IdxVal];
    ValFrmPct.Move(l.Left() - 15, l.Top() - 15);
    ValFrmPct.ZOrder(0);
    ValInpTxt.SetText(QStringLiteral(" ") + l.Caption());
    ValInpTxt.SetSelStart(1);
    ValFrmPct.SetVisible(true);
    if (Visible()) ValInpTxt.SetFocus();
}

// Checks the editor's text for the given cell and stores it. On a refusal it returns false with
// the reason in TxtMsg and leaves both Hr() and the label as they were; otherwise it recalculates
// the geometry and shows the new difference.
bool StcCtr::HrkStcSetMsrValue(int stc, int row) {
    HrState& h = Hr();
    const QString typed = ValInpTxt.Text();
    const QString text = FmtDecComma(typed);
    const double v = ReadTypedCell(typed);
    // Cleared first, so that a message left from before cannot be taken for the result of this
    // check.
    h.TxtMsg.clear();
    const bool german = German();
    switch (row) {
    case 1:
    case 2:
        // Only the exact values 90 and 100 pass; 90,5 or an empty cell read as 0 is refused.
        if (v != 90 && v != 100) {
            h.TxtMsg = Txt("Als Werte für rechte Winkel sind nur 90° oder 100° zulässig.",
                           "This Programms news only rectangles as 90° or 100°.");
            return false;
        }
        (row == 1 ? h.RctHrz : h.RctVtc)[stc] = int(std::fabs(v));
        break;
    case 3:
    case 4:
        // Converting a double beyond the range of float is undefined in C++, so the check has to
        // come before the cast.
        if (std::fabs(v) > FLT_MAX) {
            h.TxtMsg = OutOfRange();
            return false;
        }
        (row == 3 ? h.LftHrz : h.RgtHrz)[stc] = float(v);
        break;
    case 5:
        // The limit of 30 degrees holds in the German build alone; the other one gets only the
        // range check below.
        if (german && std::fabs(v) > 30) {
            h.TxtMsg = QString::fromUtf8("Der HöhenWinkel zur StartStelle darf den Bereich von "
                                         "±30° nicht verlassen.");
            return false;
        }
        if (std::fabs(v) > FLT_MAX) {
            h.TxtMsg = OutOfRange();
            return false;
        }
        h.GmaLnc[stc] = float(v);
        break;
    default:
        // The minimum of 100 m also belongs to the German build alone, where it refuses negative
        // input too. The other build stores the magnitude, so -250 becomes 250.
        if (german && v < 100) {
            h.TxtMsg = QString::fromUtf8("Der Abstand zu StartStelle muß wenigstens 100 m "
                                         "betragen.");
            return false;
        }
        // The horizontal distance is a 16-bit whole number.
        if (std::fabs(v) > 32767) {
            h.TxtMsg = OutOfRange();
            return false;
        }
        h.DstLnc[stc] = std::fabs(v);
        break;
    }
    // Has to follow the store and precede ShowDifference, which would otherwise show the
    // difference of the old angles.
    ClcStcGeometry();
    ValLbl[10 * stc + row].SetCaption(text);
    ShowDifference();
    return true;
}

// Returns true when the caller may leave the cell. After a refusal the message window has had the
// focus, so it is given back to the editor if this window is still loaded.
bool StcCtr::StoreCell() {
    if (HrkStcSetMsrValue(IdxStc, IdxVal)) return true;
    ShowKhrStp();
    if (IsLoaded()) ValInpTxt.SetFocus();
    return false;
}

void StcCtr::HrkStcInpTxtMove(int& keyCode, int shift) {
    // The 18 cells count row by row across the stations. From station 3 in row 1 (2) one step
    // gives 3, which is station 1 in row 2; adding 17 modulo 18 steps back.
    int cell = 3 * (IdxVal - 1) + (IdxStc - 1);
    int row = IdxVal;
    if ((keyCode == ui::key::Tab && shift == 0) ||
        (keyCode == ui::key::Right && shift == ui::kCtrlMask))
        cell = (cell + 1) % 18;
    else if ((keyCode == ui::key::Tab && shift == ui::kShiftMask) ||
             (keyCode == ui::key::Left && shift == ui::kCtrlMask))
        cell = (cell + 17) % 18;
    else if (keyCode == ui::key::Up && shift == 0)
        row = row == 1 ? 6 : row - 1;
    else if (keyCode == ui::key::Down && shift == 0)
        row = row == 6 ? 1 : row + 1;
    else
        return;
    // Up and Down change the row only, wrapping between 1 and 6, and keep the station: Up from
    // station 2 in row 1 gives cell 16, station 2 in row 6.
    if (row != IdxVal) cell = 3 * (row - 1) + (IdxStc - 1);
    // Cleared before the check, so the key is used up even when the value is refused.
    keyCode = 0;
    if (!StoreCell()) return;
    IdxVal = cell / 3 + 1;
    IdxStc = cell % 3 + 1;
    PlaceEditor();
}

void StcCtr::HrkStcClose(int endCode) {
    HrState& h = Hr();
    // Cancelling drops the editor's text unchecked, writes the copy back and recalculates, so that
    // the derived geometry matches the restored values.
    if (endCode == 9) {
        for (int s = 1; s <= 3; ++s) {
            h.RctHrz[s] = copy_[s].rctHrz;
            h.RctVtc[s] = copy_[s].rctVtc;
            h.LftHrz[s] = copy_[s].lftHrz;
            h.RgtHrz[s] = copy_[s].rgtHrz;
            h.GmaLnc[s] = copy_[s].gmaLnc;
            h.DstLnc[s] = copy_[s].dstLnc;
        }
        ClcStcGeometry();
    } else {
        if (!StoreCell()) return;
        // Each cell was checked alone when it was left; this looks at the stations as a whole, and
        // a message keeps the window open.
        const QString msg = CheckStations();
        if (!msg.isEmpty()) {
            ShowKhrStp(msg);
            if (IsLoaded()) ValInpTxt.SetFocus();
            return;
        }
    }
    // Read before Unload, for both end codes, so the window opens next time where it was closed.
    h.LFT_STC = Left();
    h.TOP_STC = Top();
    Unload();
}

void StcCtr::SetHot(int n) {
    // Mouse moves arrive in numbers, so nothing is redrawn while the same icon stays highlighted.
    if (IdxHot == n) return;
    MsrLocImg.SetTop(0);
    WinCtrImg[2].SetTop(0);
    WinCtrImg[9].SetTop(0);
    IdxHot = n;
    if (n == 1) MsrLocImg.SetTop(-405);
    else if (n == 2 || n == 9) WinCtrImg[n].SetTop(-240);
}

void StcCtr::OnMouseMove(int, int, double, double) { SetHot(0); }

void StcCtr::Location() {
    if (!StoreCell()) return;
    ValFrmPct.SetVisible(false);
    CalculatorCalls().showLocation();
    // The location picture is a call outside this window, which is touched again only if it is
    // still loaded.
    if (!IsLoaded()) return;
    MsrLocImg.SetTop(0);
    IdxHot = 0;
    PlaceEditor();
}

void StcCtr::Act(int n) {
    if (n == 1) Location();
    else if (n == 2 || n == 9) HrkStcClose(n);
}

void StcCtr::OnKeyDown(int& keyCode, int shift) {
    if (shift & ui::kAltMask) {
        // Values stored so far remain in Hr() on this way out, since the copy is written back only
        // for end code 9.
        if (keyCode == ui::key::F4 && !(shift & ui::kCtrlMask)) {
            // Closed as it stands: no checks, no stored position.
            keyCode = 0;
            Unload();
            return;
        }
        if (MovWinByKey(*this, keyCode, shift)) keyCode = 0;
        return;
    }
    if (keyCode == ui::key::Escape && shift == 0) {
        keyCode = 0;
        HrkStcClose(9);
    } else if (keyCode == ui::key::Return && shift == 0) {
        keyCode = 0;
        HrkStcClose(2);
    } else if (keyCode == ui::key::Tab && shift == ui::kCtrlMask) {
        keyCode = 0;
        // Goes round from the location picture to accept, to cancel and back; without a highlight
        // it starts at the location picture. The moved pointer then sets the highlight through the
        // mouse handlers.
        const int next = IdxHot == 1 ? 2 : IdxHot == 2 ? 9 : 1;
        const double x = next == 1 ? Left() + MsrLocPct.Left() + 150
                                   : Left() + WinCtrPct.Left() + (next == 2 ? 120 : 510);
        const double y = Top() + (next == 1 ? MsrLocPct.Top() : WinCtrPct.Top()) + 150;
        ui::SetCursorPos(Px(x), Px(y));
    } else if (keyCode == ui::key::Return && shift == ui::kCtrlMask) {
        keyCode = 0;
        if (IdxHot) Act(IdxHot);
        else ui::Beep();
    }
}

StcCtr& STC_CTR() {
    static StcCtr* stc[2] = {};
    StcCtr*& c = stc[German() ? 0 : 1];
    // Built on first use for each language, because the constructor fixes the texts.
    if (!c) c = new StcCtr;
    return *c;
}

}  // namespace kvr::hr
