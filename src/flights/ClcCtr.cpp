/*
 * Builds the station-pair window, lays it out at each load and turns mouse and key input into a
 * change of flight, competitor, row count or scroll position. The constructor paints the pictures
 * and attaches the handlers once; LodForm then sizes the window from the row count and the screen
 * and loads the pairs. The current flight and competitor are the shared globals IdxFly and
 * LstCmpCtr.IdxSel, so an operation writes the global first and then has this window and the
 * others redraw from it. Operations that let other windows or a view run hold back input until
 * they return, because a second change in between would work on half-updated state.
 */
#include "ClcCtr.h"

#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/WorkPictures.h"
#include "core/WorkWindows.h"

#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"
#include "results/ResultsSlots.h"
#include "stations/StationArrays.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kvr {

namespace {

// Window measures are in twips, 15 to a pixel, while the pictures below are built in pixels; this
// is why picture widths are multiplied by 15 and window widths divided by it.
constexpr double WindowWidth = 6135, ListLeft = 600, ListTop = 1350, ListWidth = 5400;
constexpr double CaptionTop = 1080;
constexpr double PanelWidth = 3300, PanelHeight = 240;
// Room below the list: arrows, competitor and flight number, info panel, size grip.
constexpr int GapBelow = 840;
// The column stops 1 to 5 inside the list picture.
constexpr std::array<int, 6> kStops{0, 1200, 1800, 3270, 4510, 5110};

// Navy marks the active half of the header and grey the inactive one.
QColor Ink(bool active) { return active ? QColor(0, 0, 128) : QColor(128, 128, 128); }

// The header picture strip: the active half on top, the inactive one below (220 x 120).
QImage MakeHeader() {
    QImage img = BlankPicture(220, 120, QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int half = 0; half < 2; ++half) {
        const bool active = half == 0;
        // The second pass repeats the same drawing 60 pixels lower, so both halves must keep
        // identical positions; otherwise the title would jump when the window changes between
        // active and inactive.
        const double y = 60.0 * half;
        const QColor ink = Ink(active);
        const QColor red = active ? QColor(200, 40, 40) : QColor(150, 150, 150);
        // Two bearing lines from the ground meeting at the apogee.
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(6, y + 52), QPointF(24, y + 14));
        p.drawLine(QPointF(42, y + 52), QPointF(24, y + 14));
        p.setPen(QPen(ink, 1));
        p.drawLine(QPointF(4, y + 53), QPointF(44, y + 53));
        p.setBrush(red);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(24, y + 14), 4, 4);
        p.setFont(PictureFace(18));
        p.setPen(QColor(255, 255, 255));
        // The white copy lies one pixel right and below and must be drawn first, as the coloured
        // text then covers it and leaves only a light edge.
        p.drawText(QRectF(51, y + 1, 169, 60), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Calculations"));
        p.setPen(ink);
        p.drawText(QRectF(50, y, 169, 60), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Calculations"));
    }
    return img;
}

// The flight number strip: the numbers 1, 2, 3 in cells of 20 pixels (30 x 60).
QImage MakeFlightNumbers() {
    QImage img = BlankPicture(30, 60, QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int f = 1; f <= 3; ++f) {
        // Each cell starts on a multiple of 20 pixels with a one-pixel margin: flight 2 begins at
        // 20 * 1 + 1 = 21 and is 18 high, so it ends inside its own 20 pixels.
        const QRectF cell(1, 20.0 * (f - 1) + 1, 28, 18);
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.setBrush(QColor(0, 0, 128));
        p.drawRoundedRect(cell, 3, 3);
        p.setFont(PictureFace(15));
        p.setPen(QColor(255, 255, 0));
        p.drawText(cell, Qt::AlignCenter, QString::number(f));
    }
    return img;
}

// The competitor arrows: up (previous) over down (next), 20 x 18.
QImage MakeArrows() {
    QImage img = BlankPicture(20, 18, QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(0, 0, 128));
    QPainterPath up, down;
    up.moveTo(10, 1);
    up.lineTo(18, 8);
    up.lineTo(2, 8);
    up.closeSubpath();
    down.moveTo(2, 10);
    down.lineTo(18, 10);
    down.lineTo(10, 17);
    down.closeSubpath();
    p.drawPath(up);
    p.drawPath(down);
    return img;
}

// The View Flight icon: the view icon's cells in a strip 45 pixels wide.
QImage MakeViewIcon() {
    // The icon is centred horizontally in the wider strip and keeps its full height, so its
    // stacked cells stay at their original vertical positions.
    const QImage& icon = WorkIconPicture(40);
    QImage img = BlankPicture(45, icon.height(), QColor(192, 192, 192));
    QPainter p(&img);
    p.drawImage(QPointF((45 - icon.width()) / 2.0, 0), icon);
    return img;
}

// A column caption as a picture: its text in black over a white shadow.
QImage MakeCaption(const QString& text) {
    QFont f = PictureFace(11);
    // The three extra pixels leave room for the shadow, which starts one pixel to the right.
    // CaptionLeft relies on this width to line the captions up by their right edges.
    const int w = QFontMetrics(f).horizontalAdvance(text) + 3;
    QImage img = BlankPicture(w, 14, QColor(192, 192, 192));
    QPainter p(&img);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(1, 1, w, 14), Qt::AlignVCenter | Qt::AlignLeft, text);
    p.setPen(QColor(0, 0, 0));
    p.drawText(QRectF(0, 0, w, 14), Qt::AlignVCenter | Qt::AlignLeft, text);
    return img;
}

// Painted on the first call and shared afterwards; the reference stays valid until the program
// ends.
const QImage& HeaderPicture() {
    static const QImage img = MakeHeader();
    return img;
}

// The number of station pairs of the loaded stations.
int PairCount() {
    // The count is limited to 0..MaxStc before it is used. Four stations give 4 * 3 / 2 = 6 pairs;
    // none or one gives 0, which LodForm raises to one row.
    const int n = std::clamp(LstStcCtr.NbrRec, 0, MaxStc);
    return n * (n - 1) / 2;
}

// A stored camera value times its scale: none for Null (the global keeps its value), 0 for a
// value that is not finite or does not fit 32 bits.
std::optional<double> CameraValue(const db::Value& v, double scale = 1) {
    if (v.isNull()) return std::nullopt;
    const double x = v.toDouble() * scale;
    // The range is tested after scaling, since a value that fits on its own may no longer fit once
    // multiplied by the screen size. The callers can therefore convert the result to an integer
    // without overflow.
    if (!std::isfinite(x) || !FitsInt32(x)) return 0.0;
    return RoundHalfEven(x);
}

}  // namespace

// ---- design state ---------------------------------------------------------------------------

ClcCtr::ClcCtr()
    : WorkWindow(wrk::Calculations, LstClcCtr, [] {
          RecordList::Options o;
          o.greyWhenEmpty = false;
          return o;
      }()) {
    // The help tag of the window is the same as that of its first caption, 500 + 1 padded to four
    // digits.
    TagFrm = QStringLiteral("0501");
    SetCaption(QStringLiteral("KVR-Calculations"));
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    refreshBeforeZoom = true;
    HdrImg().SetPicture(HeaderPicture());
    MakeIcons();
    MakeCaptions();
    MakePanels();
    WireList();
}

void ClcCtr::MakeIcons() {
    // Static, so the strip is built once and outlives the icon that shows it.
    static const QImage view = MakeViewIcon();
    icons.Add(40, view, 0);
    icons.Add(48, WorkIconPicture(48), 870);
}

QString ClcCtr::CaptionText(int k) {
    static const char* const texts[] = {"", "Stations", "Height", "HrzError", "VtcError",
                                        "Status"};
    return QString::fromLatin1(texts[k]);
}

int ClcCtr::CaptionLeft(int k) {
    // The caption pictures are made at the first call and not at program start, because measuring
    // text needs the running GUI application. They are used for their widths only; the visible
    // captions get their own pictures in MakeCaptions.
    static const std::array<QImage, 6> pictures = [] {
        std::array<QImage, 6> p;
        for (int j = 1; j <= 5; ++j) p[size_t(j)] = MakeCaption(CaptionText(j));
        return p;
    }();
    // The first caption is placed by its left edge. The others are right-aligned near their column
    // stop: caption 3 ends at 600 + 3270 + 150 = 4020, so a longer text grows to the left.
    if (k == 1) return 750;
    const int right = int(ListLeft) + kStops[size_t(k)] + (k == 2 ? 120 : 150);
    return right - pictures[size_t(k)].width() * 15;
}

void ClcCtr::MakeCaptions() {
    for (int k = 1; k <= 5; ++k) {
        ui::Image& c = CptImg[k];
        c.SetPicture(MakeCaption(CaptionText(k)));
        SetCustomPointer(c);
        c.onMouseMove = [this](int, int, double, double) { hover.Set(hov::Caption); };
        c.onClick = [this, k] {
            // The help tag is 500 plus the column number, padded with zeros to four digits: column
            // 3 asks for "0503".
            ClcCtrWrkHelp(QStringLiteral("%1").arg(500 + k, 4, 10, QLatin1Char('0')));
        };
    }
}

void ClcCtr::MakePanels() {
    CmpImg.SetPicture(MakeArrows());
    SetCustomPointer(CmpImg);
    CmpImg.onMouseMove = [this](int button, int, double, double) {
        // The hover text changes only while no button is held, so moving during a press leaves it
        // as it is.
        if (button == 0) hover.Set(251);
    };
    CmpImg.onMouseDown = [this](int button, int, double, double) {
        hover.Set(251);
        // The left button goes to the next line and any other button to the previous one. Unlike
        // the keys, a click past either end beeps.
        StepCompetitor(button == ui::kLeftButton ? 1 : -1, true);
    };

    CmpPct.SetBorderStyle(ui::BorderStyle::None);
    CmpPct.SetTabStop(false);
    CmpPct.SetAutoRedraw(true);
    CmpPct.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    SetCustomPointer(CmpPct);
    CmpPct.onMouseMove = [this](int, int, double, double) { hover.Set(252); };
    CmpPct.onMouseDown = [this](int button, int, double, double) {
        hover.Set(252);
        if (button == ui::kLeftButton) ClcCtrWrkHelp(QStringLiteral("0701"));
    };

    // The whole strip of three numbers lies inside FlyPct, which PlaceBottomParts makes 300 twips
    // or 20 pixels high, so exactly one cell fits in view.
    static const QImage numbers = MakeFlightNumbers();
    FlyPct.SetBorderStyle(ui::BorderStyle::None);
    FlyPct.SetTabStop(false);
    FlyImg.SetPicture(numbers);
    FlyImg.Move(0, 0);
    SetCustomPointer(FlyImg);
    FlyImg.onMouseMove = [this](int, int, double, double) { hover.Set(800); };
    FlyImg.onMouseDown = [this](int button, int, double, double) {
        hover.Set(800);
        FlightStep(button);
    };
}

void ClcCtr::WireList() {
    // The list is shared code that draws and reacts through these callbacks; they capture this
    // window, which must therefore outlive the list's use of them.
    list.showRows = [this] { ShwRecList(); };
    list.showRecord = [this](int RECx, int YY) { ShwRecord(RECx, YY); };
    // The list only displays: no selection frame, no selection by mouse or key.
    list.drawFrame = [](int, int) {};
    ui::PictureBox& pic = list.RecLstPct;
    pic.onMouseDown = nullptr;
    pic.onMouseUp = nullptr;
    pic.onDblClick = nullptr;
    pic.onKeyDown = nullptr;
    pic.onMouseMove = [this](int, int, double, double) {
        if (lst.NbrRec > 0) hover.Set(hov::List);
    };
    // The panels below the list hide while the size grip is dragged.
    const auto gripDown = list.SizImg.onMouseDown;
    list.SizImg.onMouseDown = [this, gripDown](int b, int s, double x, double y) {
        if (b == ui::kLeftButton) {
            // Set before the list's handler runs, because while it is true PlaceBottomParts moves
            // the panels without making them visible again.
            gripDrag_ = true;
            for (ui::Control* c : {static_cast<ui::Control*>(&CmpImg),
                                   static_cast<ui::Control*>(&CmpPct),
                                   static_cast<ui::Control*>(&FlyPct)})
                c->SetVisible(false);
        }
        // The press lets events run before the drag: no other input meanwhile.
        const ui::InputHold hold;
        gripDown(b, s, x, y);
    };
    const auto gripUp = list.SizImg.onMouseUp;
    list.SizImg.onMouseUp = [this, gripUp](int b, int s, double x, double y) {
        // Cleared before the list's handler runs, so that placing the parts afterwards shows the
        // panels again at their final position.
        if (b == ui::kLeftButton) gripDrag_ = false;
        gripUp(b, s, x, y);
        PlaceBottomParts(list.RecLstPct.Top() + list.RecLstPct.Height());
    };
    // A new row count keeps the window's room below the list.
    list.drawFrameOfWindow = [this] {
        // Everything below is derived from the list's bottom edge. With the bottom at 3000 the
        // window becomes 3840 high, the info panel starts at 3450 and the grip at 3750, leaving 30
        // twips for the frame.
        const int bottom = list.RecLstPct.Top() + list.RecLstPct.Height();
        const int H = bottom + GapBelow;
        SetHeight(H);
        InfPnlPct().SetTop(H - 390);
        list.SizImg.Move(0, H - 90, Width(), 60);
        DrawRaisedFrame(*this);
    };
}

// ---- layout ---------------------------------------------------------------------------------

void ClcCtr::LodForm() {
    for (int k = 1; k <= 5; ++k) lst.TabStp[size_t(k)] = kStops[size_t(k)];
    for (int n : icons.WrkCtrImg.Indexes()) icons.Release(n, 0);
    // IdxFly is shared with other windows, so it is forced into 1..3 before anything here uses it.
    if (IdxFly < 1 || IdxFly > 3) IdxFly = 1;
    // A drag or a typed number cut off when the window last closed must not carry over: a stale
    // drag flag would keep the panels hidden.
    gripDrag_ = false;
    bufCmp_.clear();

    // All pairs in view, unless an earlier resize of this run asked for more rows.
    if (lst.NrwLst <= 5) lst.NrwLst = std::max(PairCount(), 1);
    const double SW = ui::ScreenWidth(), SH = ui::ScreenHeight();
    const double W = WindowWidth;
    int L = RecordList::ListHeight(lst.NrwLst);
    double H = L + ListTop + GapBelow;
    // If the window is taller than the screen, the row count is cut to what fits, but never below
    // one, and the height is worked out again from it. The cut count stays in lst and is thus the
    // starting point of the next load.
    if (H > SH) {
        lst.NrwLst = std::max(1, int(std::floor((SH - ListTop - MrgLst - 870) / HghRec)));
        L = RecordList::ListHeight(lst.NrwLst);
        H = ListTop + L + 750;
    }
    double left = lst.Lft, top = lst.Top;
    // The saved position is pulled back only as far as the right and bottom edges of the screen
    // require.
    if (left + W > SW) left = SW - W;
    if (top + H > SH) top = SH - H;
    SetFrmFrame(*this, left, top, W, H);

    HdrPct()->Move(210, 120, 3300, 900);
    HdrImg().SetTop(0);
    PlaceCloseBox();
    for (int n : icons.WrkCtrImg.Indexes()) SetCustomPointer(icons.WrkCtrImg[n]);
    icons.Place(WinCtrPct().Left(), 300, BackColor());

    list.RecLstPct.SetBackColor(ColLst);
    // The last argument is the room left under the list, which is GapBelow in the normal case and
    // 750 after the row count was cut.
    list.Place(ListLeft, ListTop, ListWidth, int(H - ListTop - L));
    list.SizImg.SetPicture(SizeGripPicture(int(RoundHalfEven(W / 15))));
    PlaceCaptions();
    ShwCompetitor();
    ShwFlyNumber(IdxFly);
    DrwInfPanel(*this);
    list.RecLstPct.SetVisible(true);
    list.RecLstPct.SetEnabled(true);
    // The pairs are loaded last, when the list has its place, size and colour and is visible.
    LodFlightReporting();
}

void ClcCtr::PlaceCaptions() {
    for (int k = 1; k <= 5; ++k) {
        ui::Image& c = CptImg[k];
        c.Move(CaptionLeft(k), CaptionTop);
        c.SetVisible(true);
    }
}

void ClcCtr::PlaceBelowList(int listBottom) { PlaceBottomParts(listBottom); }

void ClcCtr::PlaceBottomParts(int listBottom) {
    // All three parts hang from the list's bottom edge. FlyPct is placed from the right edge of
    // the window, so its position depends on the picture width and not on the competitor panel.
    const double y = listBottom + 90;
    CmpImg.Move(780, y);
    CmpPct.Move(CmpImg.Left() + CmpImg.Width() + 120, y + 30, PanelWidth, PanelHeight);
    FlyPct.Move(WindowWidth - FlyImg.Width() - 450, y - 30, FlyImg.Width(), 300);
    if (gripDrag_) return;
    CmpImg.SetVisible(true);
    CmpPct.SetVisible(true);
    FlyPct.SetVisible(true);
}

void ClcCtr::HidePanels() {
    for (int k = 1; k <= 5; ++k) CptImg[k].SetVisible(false);
    CmpImg.SetVisible(false);
    CmpPct.SetVisible(false);
    FlyPct.SetVisible(false);
}

QPointF ClcCtr::ZoomTarget() {
    // Only one state uses the general target; otherwise the window zooms toward its flight's
    // button in the flights window, or to the screen origin when that window is not open, not
    // loaded or has no such button.
    if (BsyCtr == 1) return WorkWindow::ZoomTarget();
    // Toward the flights window's button of the current flight.
    if (IsWorkWindowOpen(wrk::Flights))
        if (auto* f = dynamic_cast<WorkWindow*>(WorkWindowForm(wrk::Flights));
            f && f->IsLoaded() && f->icons.Has(IdxFly)) {
            // The button's centre is relative to its window, so the window's own position is added
            // to get a screen point.
            const QPointF c = f->icons.Centre(IdxFly);
            return QPointF(f->Left() + c.x(), f->Top() + c.y());
        }
    return QPointF(0, 0);
}

void ClcCtr::Activated() { CmpCtrDrwFrame(LstCmpCtr.IdxSel, 2); }

// ---- hover texts, keys, hot spots -----------------------------------------------------------

std::optional<HoverText> ClcCtr::HoverTextOf(int code) {
    // Without a current competitor nothing is written.
    const int sel = LstCmpCtr.IdxSel;
    // The idle text below reads the selected line, so selection 0 has to be turned away first.
    if (sel == 0) return std::nullopt;
    const char* t = nullptr;
    switch (code) {
    case hov::Idle:
        return HoverText{QStringLiteral("Measure Results of Flight ") + QString::number(IdxFly) +
                         QStringLiteral(" for Competitor ") +
                         QString::number(int(Val(LineField(LstCmpCtr.TxtRec[sel], 1)))) +
                         QStringLiteral(" ...")};
    case 240: t = "View Flight  [ F4 ]"; break;
    case 248: t = "Info about MeasureResult-Display  [ F1 ]"; break;
    case 251: t = "Click to call next/previous Competitor in the ResultList  [PgDn/PgUp]"; break;
    case 252:
        t = "Press  [SHIFT]   and type StartNumber of Competitor wich Data You want to edit";
        break;
    case hov::Caption: t = "Click to get Information about Data in this Column"; break;
    case hov::CloseBox: t = "Close Window  [ALT + F4]"; break;
    case hov::List:
        if (lst.NbrRec <= 0) return std::nullopt;
        t = "";
        break;
    case 800: t = "Press the FlightNumber which Data You want to see"; break;
    default: return WorkWindow::HoverTextOf(code);
    }
    return HoverText{QString::fromLatin1(t)};
}

void ClcCtr::IconCommand(int n) {
    if (n == 40) ClcCtrWrkShow();
}

std::vector<HotSpot> ClcCtr::HotSpots() {
    return {IconSpot(icons, 40, 450), IconSpot(icons, 48, 450), BoxSpot(*this)};
}

// Returns true when the key was used and then also sets keyCode to 0. The Alt branch accepts
// further modifiers, while the later branches need exactly their one modifier, so Ctrl+Shift
// combinations fall through to false.
bool ClcCtr::WindowKey(int& keyCode, int shift) {
    namespace key = ui::key;
    const int k = keyCode;
    const auto consume = [&keyCode] {
        keyCode = 0;
        return true;
    };
    if (shift & ui::kAltMask) {
        const bool plus = k == key::Add || k == key::Plus;
        const bool minus = k == key::Subtract || k == key::Minus;
        if (!plus && !minus) return false;
        keyCode = 0;
        // The limits keep resizing by key within 3 to 99 rows: 98 may still grow and 4 may still
        // shrink. At a limit the key is consumed all the same.
        if (plus && lst.NrwLst <= 98) ClcCtrSizForm(lst.NrwLst + 1);
        if (minus && lst.NrwLst >= 4) ClcCtrSizForm(lst.NrwLst - 1);
        return true;
    }
    if (shift == 0) {
        switch (k) {
        case key::Return: return consume();
        case key::PageUp: StepCompetitor(-1, false); return consume();
        case key::PageDown: StepCompetitor(1, false); return consume();
        case key::Home:
        case key::End:
        case key::Up:
        case key::Down: {
            // Without a scroll bar these keys are left to others.
            if (!list.ScrBarPct.Visible()) return false;
            // The highest top index that still fills the view: 10 pairs in 6 rows give 4. Up at 0
            // or Down at 4 is clamped back, and ScrollTo then redraws nothing.
            const int last = std::max(0, lst.NbrRec - lst.NrwLst);
            const int top = k == key::Home ? 0
                            : k == key::End ? last
                            : k == key::Up  ? lst.IdxTop - 1
                                            : lst.IdxTop + 1;
            ScrollTo(std::clamp(top, 0, last));
            return consume();
        }
        case key::F4: ClcCtrWrkShow(); return consume();
        default:
            if (k >= key::D0 + 1 && k <= key::D0 + 3) {
                ClcCtrWrkFlight(k - key::D0);
                return consume();
            }
            return false;
        }
    }
    if (shift == ui::kShiftMask) {
        switch (k) {
        case key::Return: ShowWorkWindow(wrk::Results); return consume();
        // Pressing Shift starts a new number; the digits are gathered below and OnKeyUp looks the
        // competitor up when Shift is released.
        case key::Shift: bufCmp_.clear(); return consume();
        case key::Home: ClcCtrWrkCompetitor(1); return consume();
        case key::PageUp: StepCompetitor(-1, false); return consume();
        case key::PageDown: StepCompetitor(1, false); return consume();
        case key::End: ClcCtrWrkCompetitor(LstCmpCtr.NbrRec); return consume();
        default:
            if (k >= key::D0 && k <= key::D0 + 9) {
                // The key code is stored directly as a character, which relies on the digit keys
                // having the codes of the digits.
                bufCmp_ += QChar(char16_t(k));
                return consume();
            }
            return false;
        }
    }
    if (shift == ui::kCtrlMask) {
        if (k == key::Control) return consume();
        if (k == key::Tab) {
            // The pointer's move lets events run: no input meanwhile.
            const ui::InputHold hold;
            NextHotSpot(*this, IdxHov, HotSpots());
            return consume();
        }
        if (k >= key::D0 + 1 && k <= key::D0 + 3) {
            ClcCtrWrkFlight(k - key::D0);
            return consume();
        }
    }
    return false;
}

// Looks up the collected start number by value, so "017" finds competitor 17. The first matching
// line wins; with no match the current competitor stays.
void ClcCtr::OnKeyUp(int& keyCode, int shift) {
    WorkWindow::OnKeyUp(keyCode, shift);
    if (keyCode != ui::key::Shift) return;
    const QString typed = bufCmp_;
    // Emptied before the lookup, so that no way out of this method leaves digits for the next
    // number.
    bufCmp_.clear();
    const double number = Val(typed);
    if (typed.isEmpty() || number == 0) return;
    for (int i = 1; i <= LstCmpCtr.NbrRec; ++i) {
        if (Val(LineField(LstCmpCtr.TxtRec[i], 1)) == number) {
            ClcCtrWrkCompetitor(i);
            return;
        }
    }
}

void ClcCtr::ScrollTo(int top) {
    // The early return avoids a needless redraw. Otherwise the rows are drawn from the new top
    // index before the scroll pointer follows.
    if (top == lst.IdxTop) return;
    lst.IdxTop = top;
    ShwRecList();
    SetScrPointer(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
}

// ---- flight and competitor ------------------------------------------------------------------

void ClcCtr::FlightStep(int button) {
    // An invalid flight counts as 1. The left button steps forward and others step back, both in a
    // circle: from 3 the left gives 3 % 3 + 1 = 1, and from 1 another button gives (1 + 1) % 3 + 1
    // = 3.
    const int f = IdxFly < 1 || IdxFly > 3 ? 1 : IdxFly;
    ClcCtrWrkFlight(button == ui::kLeftButton ? f % 3 + 1 : (f + 1) % 3 + 1);
}

namespace {

// The flights window shows the current competitor's flight IdxFly; a failure it lets go is
// reported here.
void RefreshFlightsWindow() {
    try {
        RefreshWorkWindow(wrk::Flights);
    } catch (...) {
        // The failed read may have left the shared recordset open, so it is closed before the
        // error is reported.
        CloseSharedRecordset();
        DbsErrHandler(1);
    }
}

}  // namespace

void ClcCtr::ClcCtrWrkFlight(int IDXx) {
    if (IDXx < 1 || IDXx > 3 || IDXx == IdxFly) return;
    // The other windows redraw: no input meanwhile, and the change keeps its flight.
    const ui::InputHold hold;
    IdxFly = IDXx;
    RefreshFlightsWindow();
    // Written again because the refresh of the other window may change the shared flight number,
    // and the drawing below must show the requested one.
    IdxFly = IDXx;
    // The flight can be changed while this window is not loaded; the global and the flights window
    // are then already up to date.
    if (!IsLoaded()) return;
    ShwFlyNumber(IdxFly);
    LodFlightReporting();
}

void ClcCtr::StepCompetitor(int step, bool beepAtEnd) {
    const int row = LstCmpCtr.IdxSel + step;
    if (row < 1 || row > LstCmpCtr.NbrRec) {
        if (beepAtEnd) ui::Beep();
        return;
    }
    ClcCtrWrkCompetitor(row);
}

void ClcCtr::ClcCtrWrkCompetitor(int row) {
    // The old line is kept because the results window needs it to move its mark after IdxSel has
    // changed.
    const int old = LstCmpCtr.IdxSel;
    if (row < 1 || row > LstCmpCtr.NbrRec || row == old) return;
    const ui::InputHold hold;
    LstCmpCtr.IdxSel = row;
    ShwCompetitor();
    LodFlightReporting();
    CmpCtrShwCurrent(old);
    RefreshFlightsWindow();
}

// ---- View Flight ----------------------------------------------------------------------------

void ClcCtr::ClcCtrWrkShow() {
    // The message window and the view let events run: the view keeps the flight it began with.
    const ui::InputHold hold;
    icons.Hold(40, 1);
    const int sel = LstCmpCtr.IdxSel;
    const int fly = IdxFly;
    const auto done = [this] {
        // Events may have unloaded the window in the meantime, so the button is released only if
        // it still exists.
        if (IsLoaded()) icons.Release(40, 0);
    };
    // Without a positive altitude there is nothing to view; the status only decides which of the
    // two messages is shown.
    if (HghCmp(fly, sel) <= 0) {
        if (StsCmp(fly, sel) == QLatin1String("DQ"))
            ShowMessage(Lng("- Flight was disqualified -", "- Der Flug wurde disqualifiziert -"));
        else
            ShowMessage(Lng("- No AltitudeData -", "- Es gibt keine HöhenWerte für diesen Flug -"));
        done();
        return;
    }
    // The stored flight is keyed by the competitor's start number and not by the line in the list.
    const int start = int(Val(LineField(LstCmpCtr.TxtRec[sel], 1)));
    std::array<db::Value, 9> v;
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT xxx_obs, zzz_obs, yyy_obs, wdt_foc, lft_scc, top_scc, xxx, zzz, "
                           "hgh FROM kvr_fly WHERE cnt_index = %1 AND cmp_index = %2 AND "
                           "fly_index = %3")
                .arg(IdxCnt)
                .arg(start)
                .arg(fly),
            db::OpenMode::ReadOnly);
        const bool found = !ObjRst->Eof();
        // All fields are copied out so that the shared recordset can be closed before a message or
        // the view runs. Their order follows the SELECT, where zzz_obs comes before yyy_obs.
        if (found)
            for (int i = 0; i < 9; ++i) v[size_t(i)] = ObjRst->Field(i);
        CloseSharedRecordset();
        if (!found) {
            ShowMessage(Lng("- No FlightData -", "- Keine FlugDaten im Speicher -"));
            done();
            return;
        }
    } catch (...) {
        CloseSharedRecordset();
        DbsErrHandler(1);
        done();
        return;
    }

    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    auto take = [](const db::Value& value, auto& global, double scale = 1) {
        // The unary plus turns the reference into a plain value type, so the cast matches each
        // global's own number type. A Null leaves the global as it was.
        if (const auto x = CameraValue(value, scale)) global = decltype(+global)(*x);
    };
    take(v[0], XxxObsFly);
    take(v[1], ZzzObsFly);
    take(v[2], YyyObsFly);
    // Camera width and position are stored as fractions of the screen: 0.6 on a screen 15360 wide
    // gives 9216. The same view thus fits another resolution.
    take(v[3], WdtFocFly, sw);
    take(v[4], LftSccFly, sw);
    take(v[5], TopSccFly, sh);
    take(v[6], XxxFly);
    take(v[7], ZzzFly);
    take(v[8], HghFly);
    const double d =
        std::sqrt(XxxObsFly * XxxObsFly + YyyObsFly * YyyObsFly + ZzzObsFly * ZzzObsFly);
    // An observer closer than 1500 to the origin, including one at 0, 0, 0, is replaced by a fixed
    // point about 2317 away.
    if (RoundHalfEven(d) < 1500) {
        XxxObsFly = 1500;
        YyyObsFly = 1077;
        ZzzObsFly = 1400;
    }
    // Zero means there is no usable value, whether it was stored as zero or rejected by
    // CameraValue, and a default relative to the screen takes its place.
    if (WdtFocFly == 0) WdtFocFly = ToInt32(1.5 * sw);
    if (LftSccFly == 0) LftSccFly = ToInt32(0.6 * sw);
    if (TopSccFly == 0) TopSccFly = ToInt32(0.6 * sh);
    ResultsCalls().flightView();
    done();
}

// ---- what the others ask of the window ------------------------------------------------------

void ClcCtr::CalculationsClose() {
    if (IsLoaded()) Unload();
    // Done even when the window was not loaded, so the open mark is cleared in either case.
    MarkWorkWindow(wrk::Calculations, false);
}

void ClcCtr::ClcCtrRefresh() {
    // Needs both conditions, since a window may be loaded without being marked open, and then
    // nothing should be drawn.
    if (!IsLoaded() || !IsWorkWindowOpen(wrk::Calculations)) return;
    if (IdxFly < 1 || IdxFly > 3) IdxFly = 1;
    ShwFlyNumber(IdxFly);
    ShwCompetitor();
    LodFlightReporting();
}

// ---- the one window -------------------------------------------------------------------------

ClcCtr& CLC_CTR() {
    // Held by a pointer that is never deleted, so no destructor runs at program exit, when other
    // static objects may already be gone.
    static ClcCtr* w = new ClcCtr;
    return *w;
}

void RegisterCalculationsWindow() {
    ClcCtr& w = CLC_CTR();
    w.Register();
    // The stored callback keeps a reference to the window, which is valid only because the window
    // is never destroyed.
    KitCalls().work[size_t(wrk::Calculations)].refresh = [&w] { w.ClcCtrRefresh(); };
}

}  // namespace kvr
