#include "MsrCtr.h"

#include "AltitudeCalc.h"
#include "FlightReadings.h"
#include "FlightsSlots.h"
#include "MsrShw.h"

#include "core/DataBase.h"
#include "core/Globals.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/WorkPictures.h"
#include "core/WorkWindows.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvr {

namespace {

constexpr double WindowWidth = 6735, ListLeft = 600, ListTop = 1350, ListWidth = 6000;
constexpr int EditorWidth = 630, EditorHeight = 210, FrameWidth = 690;
const QString kTL = QStringLiteral("TL");
const QString kDQ = QStringLiteral("DQ");

// ---- pictures -------------------------------------------------------------------------------

QColor Ink(bool active) { return active ? QColor(0, 0, 128) : QColor(128, 128, 128); }

// The header strip: the active half on top, the inactive one below (176 x 120).
QImage MakeHeader() {
    QImage img = BlankPicture(176, 120, QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int half = 0; half < 2; ++half) {
        const bool active = half == 0;
        const double y = 60.0 * half;
        // A bearing line from a station up to the apogee.
        p.setPen(QPen(Ink(active), 2));
        p.drawLine(QPointF(8, y + 52), QPointF(36, y + 12));
        p.setBrush(active ? QColor(230, 180, 0) : QColor(170, 170, 170));
        p.drawEllipse(QRectF(32, y + 8, 8, 8));
        p.drawRect(QRectF(4, y + 48, 10, 6));
        p.setFont(PictureFace(20));
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRectF(47, y + 1, 129, 60), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Flights"));
        p.setPen(Ink(active));
        p.drawText(QRectF(46, y, 129, 60), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Flights"));
    }
    return img;
}

// A button strip of three 20-pixel cells (normal, lit, pressed) with a label drawn on each.
QImage MakeButton(int widthPx, const std::function<void(QPainter&, QRectF, QColor)>& label) {
    QImage img = BlankPicture(widthPx, 60, QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int cell = 0; cell < 3; ++cell) {
        const QRectF r(0, 20.0 * cell, widthPx, 20);
        const bool pressed = cell == 2;
        p.fillRect(r, cell == 1 ? QColor(224, 224, 224) : QColor(192, 192, 192));
        p.setPen(pressed ? QColor(128, 128, 128) : QColor(255, 255, 255));
        p.drawLine(r.topLeft(), r.topRight() - QPointF(1, 0));
        p.drawLine(r.topLeft(), r.bottomLeft() - QPointF(0, 1));
        p.setPen(pressed ? QColor(255, 255, 255) : QColor(64, 64, 64));
        p.drawLine(r.bottomLeft() - QPointF(0, 1), r.bottomRight() - QPointF(1, 1));
        p.drawLine(r.topRight() - QPointF(1, 0), r.bottomRight() - QPointF(1, 1));
        label(p, r.adjusted(2, 2, -2, -2), pressed ? QColor(200, 0, 0) : QColor(0, 0, 128));
    }
    return img;
}

QImage TextButton(int widthPx, const QString& text, double size = 13) {
    return MakeButton(widthPx, [text, size](QPainter& p, QRectF r, QColor ink) {
        p.setFont(PictureFace(size));
        p.setPen(ink);
        p.drawText(r, Qt::AlignCenter, text);
    });
}

const QImage& FlightButton(int k) {
    static const QImage b[4] = {QImage(), TextButton(30, QStringLiteral("1"), 15),
                                TextButton(30, QStringLiteral("2"), 15),
                                TextButton(30, QStringLiteral("3"), 15)};
    return b[k];
}

const QImage& ViewIcon() {
    static const QImage img = MakeButton(51, [](QPainter& p, QRectF r, QColor ink) {
        // Two bearing lines meeting in the apogee, seen from above.
        p.setPen(QPen(ink, 1.5));
        const QPointF top(r.center().x(), r.top() + 2);
        p.drawLine(QPointF(r.left() + 4, r.bottom() - 1), top);
        p.drawLine(QPointF(r.right() - 4, r.bottom() - 1), top);
        p.drawEllipse(top, 2, 2);
    });
    return img;
}

const QImage& StatusButton(int k) {
    static const QImage b[3] = {TextButton(30, QStringLiteral("X"), 12),
                                TextButton(30, QStringLiteral("TL"), 11),
                                TextButton(30, QStringLiteral("DQ"), 11)};
    return b[k];
}

// The competitor arrows: next above, previous below (16 x 16).
const QImage& ArrowsPicture() {
    static const QImage img = [] {
        QImage i = BlankPicture(16, 16, QColor(192, 192, 192));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(14, 7), QPointF(2, 7)}));
        p.drawPolygon(QPolygonF({QPointF(8, 15), QPointF(14, 9), QPointF(2, 9)}));
        return i;
    }();
    return img;
}

// A column caption as a picture with its white shadow.
QImage CaptionPicture(const QString& text) {
    const QFont f = PictureFace(11);
    const int w = QFontMetrics(f).horizontalAdvance(text) + 2;
    QImage img = BlankPicture(w, 14, QColor(192, 192, 192));
    QPainter p(&img);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(1, 1, w, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.setPen(QColor(0, 0, 0));
    p.drawText(QRectF(0, 0, w, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
    return img;
}

MsrCtr* g_window = nullptr;

MsrCtr* OpenWindow() {
    if (!g_window || !g_window->IsLoaded() || !IsWorkWindowOpen(wrk::Flights)) return nullptr;
    return g_window;
}

}  // namespace

// ---- design state ---------------------------------------------------------------------------

MsrCtr::MsrCtr() : WorkWindow(wrk::Flights, LstMsrCtr) {
    TagFrm = QStringLiteral("0401");
    SetCaption(QStringLiteral("KVR-Flights"));
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    refreshBeforeZoom = true;
    static const QImage header = MakeHeader();
    HdrImg().SetPicture(header);
    list.showRecord = [this](int row, int Y) { MsrCtrShwRecord(row, Y); };
    // Only the editor takes the focus by Tab: Tab is its key.
    list.RecLstPct.SetTabStop(false);
    icons.Add(1, FlightButton(1), 0);
    icons.Add(2, FlightButton(2), 570);
    icons.Add(3, FlightButton(3), 1140);
    icons.Add(40, ViewIcon(), 1980);
    icons.Add(48, WorkIconPicture(48), 2820);
    icons.command = [this](int n) { RunIcon(n); };
    MakeControls();
    WireList();
    WireEditor();
    g_window = this;
}

void MsrCtr::MakeControls() {
    static const char* const captions[] = {"", "MeasuringStation", "Horizontal", "Vertical"};
    for (int k = 1; k <= 3; ++k) {
        ui::Image& c = CptImg[k];
        if (k > 1) c.SetPicture(CaptionPicture(QString::fromLatin1(captions[k])));
        SetCustomPointer(c);
        c.onMouseMove = [this](int, int, double, double) { hover.Set(hov::Caption); };
        c.onClick = [this, k] { MsrCtrWrkHelp(QStringLiteral("050%1").arg(k)); };
    }

    ValFrmPct.SetBorderStyle(ui::BorderStyle::None);
    ValFrmPct.SetTabStop(false);
    ValFrmPct.SetAutoRedraw(true);
    ValFrmPct.SetBackColor(0xFFFFFF);
    ValFrmPct.Move(0, 0, FrameWidth, EditorHeight);
    ValFrmPct.SetVisible(false);
    ValInpTxt.SetBorderStyle(ui::BorderStyle::None);
    ValInpTxt.SetForeColor(0);
    ValInpTxt.SetBackColor(0xFFFFFF);
    ValInpTxt.SetMaxLength(8);
    ValInpTxt.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    ValInpTxt.Move(30, 0, EditorWidth, EditorHeight);
    ValInpTxt.onMouseMove = [this](int, int, double, double) { hover.Set(601); };

    CmpImg.SetPicture(ArrowsPicture());
    SetCustomPointer(CmpImg);
    CmpImg.onMouseMove = [this](int b, int, double, double) {
        if (b == 0) hover.Set(251);
    };
    CmpImg.onMouseDown = [this](int b, int, double, double) {
        hover.Set(251);
        StepCompetitor(b == ui::kLeftButton ? 1 : -1, true);
    };

    CmpPct.SetBorderStyle(ui::BorderStyle::None);
    CmpPct.SetTabStop(false);
    CmpPct.SetAutoRedraw(true);
    CmpPct.SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    CmpPct.Move(0, 0, 3300, 240);
    CmpPct.onMouseMove = [this](int, int, double, double) { hover.Set(252); };
    CmpPct.onMouseDown = [this](int b, int, double, double) {
        hover.Set(252);
        if (b != ui::kLeftButton) return;
        MsrCtrWrkHelp(QStringLiteral("0701"));
        if (IsLoaded() && ValFrmPct.Visible()) ValInpTxt.SetFocus();
    };

    SetPct.SetBorderStyle(ui::BorderStyle::None);
    SetPct.SetTabStop(false);
    SetPct.Move(4905, 0, 1560, 300);
    struct Status {
        ui::Image* img;
        int code;
        double left;
    };
    const Status status[] = {{&FlyRmvImg, 401, 0}, {&FlyTrkImg, 402, 540}, {&FlyDsqImg, 403, 1080}};
    for (int k = 0; k < 3; ++k) {
        ui::Image& img = *status[k].img;
        const int code = status[k].code;
        img.SetPicture(StatusButton(k));
        img.Move(status[k].left, 0);
        SetCustomPointer(img);
        img.onMouseMove = [this, code](int, int, double, double) { hover.Set(code); };
        img.onMouseDown = [this, code](int, int, double, double) {
            hover.Set(code);
            const QString sts = FlightStatus();
            if (code == 401 && !sts.isEmpty())
                MsrCtrRmvFlight();
            else if (code == 402 && sts != kTL)
                MsrCtrSetFlyLost();
            else if (code == 403 && sts != kDQ)
                MsrCtrDsqFlight();
            else
                return;
            if (IsLoaded()) MsrCtrSetInfText(code);
        };
    }
}

// ---- layout ---------------------------------------------------------------------------------

void MsrCtr::LodForm() {
    const int N = std::clamp(LstStcCtr.NbrRec, 0, MaxStc);
    lst.NbrRec = N;
    lst.IdxTop = 0;
    lst.IdxSel = N > 0 ? 1 : 0;
    // One row per station, as many as the screen has room for; the count is not kept.
    lst.NrwLst = std::max(N, 1);
    if (ListTop + RecordList::ListHeight(lst.NrwLst) + 750 > ui::ScreenHeight())
        lst.NrwLst = std::max(
            1, int(std::floor((ui::ScreenHeight() - ListTop - MrgLst - 870) / double(HghRec))));
    lst.TabStp[1] = 1200;
    lst.TabStp[2] = lst.TabStp[1] + 2400;
    lst.TabStp[3] = lst.TabStp[2] + 1800;
    if (IdxFly < 1 || IdxFly > 3) IdxFly = 1;
    for (int n : icons.WrkCtrImg.Indexes()) icons.Release(n, 0);
    // Lines of the stations before the flight is read, so that the layout draws no stale ones.
    for (int i = 1; i <= N; ++i) StationLine(i, QString(), QString());

    WorkLayout L;
    L.width = WindowWidth;
    L.headerWidth = 2640;
    L.listLeft = ListLeft;
    L.listTop = ListTop;
    L.listWidth = ListWidth;
    L.iconGap = 150;
    LayWorkWindow(L);
    MsrCtrSetFlyButtons(IdxFly);
    PrintCaption();

    // The editor's frame: four lines over its height.
    ValFrmPct.SetVisible(false);
    SyncPictureSize(ValFrmPct);
    for (double x : {0.0, 15.0, FrameWidth - 15.0, FrameWidth - 30.0})
        ValFrmPct.Line(x, 0, x, EditorHeight, ColFrm);
    ValInpTxt.SetText(QStringLiteral(" "));
    ValInpTxt.SetSelStart(1);
    MsrCtrShwCompetitor();
    LoadShown();
}

void MsrCtr::PrintCaption() {
    const QString text = QStringLiteral("MeasuringStation");
    SetForeColor(0xFFFFFF);
    SetCurrentX(765);
    SetCurrentY(1125);
    Print(text, false);
    SetForeColor(0);
    SetCurrentX(750);
    SetCurrentY(1110);
    Print(text, false);
    CptImg[1].Move(750, 1110, TextWidth(text), 210);
    CptImg[2].Move(ListLeft + lst.TabStp[2] + 120 - CptImg[2].Width(), 1110);
    CptImg[3].Move(ListLeft + lst.TabStp[3] + 150 - CptImg[3].Width(), 1110);
}

void MsrCtr::PlaceBelowList(int listBottom) {
    CmpImg.Move(780, listBottom + 90);
    CmpPct.Move(CmpImg.Left() + CmpImg.Width() + 120, CmpImg.Top() + 30);
    SetPct.Move(4905, CmpImg.Top());
}

void MsrCtr::HidePanels() {
    ValFrmPct.SetVisible(false);
    CmpImg.SetVisible(false);
    CmpPct.SetVisible(false);
    SetPct.SetVisible(false);
}

void MsrCtr::MsrCtrSizForm(int NRWlst) { list.SizForm(std::clamp(NRWlst, 1, 99)); }

void MsrCtr::ShowEditor(bool visible) {
    if (!IsLoaded()) return;
    ValFrmPct.SetVisible(visible && lst.NbrRec > 0 && lst.IdxSel > 0);
}

// The current competitor's flight read and shown; a read failure is reported here.
void MsrCtr::LoadShown() {
    try {
        MsrCtrLodFlight();
    } catch (const db::DbError& e) {
        DbsErrHandler(1, e.text());
    }
}

void MsrCtr::MsrCtrRefresh() {
    if (!IsLoaded()) return;
    MsrCtrShwCompetitor();
    LoadShown();
    MsrCtrSetFlyButtons(IdxFly);
    if (IsActive()) {
        MsrCtrDrwFrame(lst.IdxSel, 1);
        ShowEditor(true);
    }
}

void MsrCtr::FlightsSetEnabled(bool enabled) {
    if (IsLoaded()) SetEnabled(enabled);
}

// ---- activation -----------------------------------------------------------------------------

void MsrCtr::Activated() {
    ShowEditor(true);
    if (ValFrmPct.Visible() && !ValInpTxt.HasFocus()) ValInpTxt.SetFocus();
    if (IsWorkWindowOpen(wrk::Results)) CmpCtrDrwFrame(LstCmpCtr.IdxSel, 2);
}

void MsrCtr::Deactivated() { ShowEditor(false); }

void MsrCtr::OnHeaderDragEnd() {
    if (ValFrmPct.Visible()) ValInpTxt.SetFocus();
}

// ---- hover codes ----------------------------------------------------------------------------

void MsrCtr::SetInfText(int code) {
    if (LstCmpCtr.IdxSel == 0) return;
    const QString sts = FlightStatus();
    hover.SetInfText(code);
    if (!IsLoaded()) return;
    // The looks the codes leave: the current flight's button stays pressed, the status buttons
    // show the flight's status, and the one under the pointer is lit where it can act.
    for (int k = 1; k <= 3; ++k)
        if (k == IdxFly) icons.WrkCtrImg[k].SetTop(-600);
    FlyRmvImg.SetTop(code == 401 && !sts.isEmpty() ? -300 : 0);
    FlyTrkImg.SetTop(sts == kTL ? -600 : code == 402 ? -300 : 0);
    FlyDsqImg.SetTop(sts == kDQ ? -600 : code == 403 ? -300 : 0);
}

std::optional<HoverText> MsrCtr::HoverTextOf(int code) {
    const QString sts = FlightStatus();
    auto text = [](const QString& t) { return HoverText{t}; };
    switch (code) {
    case hov::Idle:
        return text(QStringLiteral("Measure Results of Flight") + StrInt(IdxFly) +
                    QStringLiteral(" for Competitor") + StrInt(StartNumber()) +
                    QStringLiteral(" ..."));
    case 201:
    case 202:
    case 203: {
        const int k = code - 200;
        if (k == IdxFly) return text(QStringLiteral("Selected Flight is Flight %1").arg(k));
        return text(QStringLiteral("Select Flight Number %1  [CTRL + %1]").arg(k));
    }
    case 240: return text(QStringLiteral("View Tracking  [ F4 ]"));
    case 248: return text(QStringLiteral("Info about FlightsWindow  [ F1 ]"));
    case 251:
        return text(QStringLiteral(
            "Click to call next/previous Competitor in the ResultList  [PgDn/PgUp]"));
    case 252:
        return text(QStringLiteral("Press  [SHIFT]   and type StartNumber of Competitor wich Data "
                                   "You want to edit"));
    case hov::Caption:
        return text(QStringLiteral("Click to get Information about Data in this Column"));
    case hov::CloseBox: return text(QStringLiteral("Close Window  [ALT + F4]"));
    case 401:
        return text(sts.isEmpty() ? QStringLiteral("Current Flight is Deleted")
                                  : QStringLiteral("Delete Flight  [CTRL + SPACE]"));
    case 402:
        return text(sts == kTL ? QStringLiteral("Current Flight is TrackLost")
                               : QStringLiteral("Set TrackLost for current Flight  [CTRL + T]"));
    case 403:
        return text(sts == kDQ ? QStringLiteral("Current Flight is Disqualified")
                               : QStringLiteral("Disqualify current Flight  [CTRL + D]"));
    case hov::List:
        if (lst.NbrRec <= 0) return std::nullopt;
        return text(QStringLiteral("Click on Station or AngleValue which Data You want to Edit  "
                                   "[TAB / CTRL + <- | ->]"));
    case 601:
        return text(QStringLiteral(
            "Write TL for TrackLost of the Station or Press Enter for new Calculation"));
    default: return WorkWindow::HoverTextOf(code);
    }
}

// ---- hot spots ------------------------------------------------------------------------------

std::vector<HotSpot> MsrCtr::HotSpots() {
    const int f = IdxFly;
    auto icon = [this](int n, double dx) {
        return HotSpot{hov::IconBase + n,
                       QPointF(icons.WrkCtrPct.Left() + icons.WrkCtrImg[n].Left() + dx, 450)};
    };
    switch (IdxHov) {
    case 201: return {f == 2 ? icon(3, 150) : icon(2, 150)};
    case 202: return {f == 3 ? icon(40, 150) : icon(3, 150)};
    case 203: return {icon(40, 300)};
    case 240: return {icon(48, 150)};
    case 248: return {HotSpot{hov::CloseBox, QPointF(WinCtrPct().Left() + 90, 270)}};
    default: return {f == 1 ? icon(2, 150) : icon(1, 150)};
    }
}

// ---- commands -------------------------------------------------------------------------------

bool MsrCtr::Commit() {
    MsrCtrSetMsrValue(IdxInp, 1);
    return TxtMsg.isEmpty();
}

// The commit of the commands: a refused value shows at once and the command does not go on.
bool MsrCtr::CommitShowing() {
    if (Commit()) return true;
    ShowMessage();
    return false;
}

void MsrCtr::RunIcon(int n) {
    if (!CommitShowing() || !IsLoaded()) return;
    if (n >= 1 && n <= 3) {
        if (n != IdxFly) MsrCtrWrkFlight(n);
    } else if (n == 40) {
        MsrCtrWrkShow();
    } else if (n == 48) {
        MsrCtrWrkHelp(QStringLiteral("0248"));
    }
}

void MsrCtr::IconCommand(int n) { RunIcon(n); }

void MsrCtr::MsrCtrWrkFlight(int IDXx) {
    if (IDXx == IdxFly || IDXx < 1 || IDXx > 3) return;
    MsrCtrSetFlyButton(IdxFly, 0);
    IdxFly = IDXx;
    MsrCtrSetFlyButton(IdxFly, -600);
    LoadShown();
    RefreshWorkWindow(wrk::Calculations);
    IdxInp = 0;
    MsrCtrDrwFrame(1, 1);
    SetInfText(IdxHov);
}

void MsrCtr::StepCompetitor(int d, bool beepAtEnd) {
    const int old = LstCmpCtr.IdxSel;
    const int next = old + d;
    if (next < 1 || next > LstCmpCtr.NbrRec) {
        if (beepAtEnd) ui::Beep();
        return;
    }
    if (!CommitShowing() || !IsLoaded()) return;
    // The results window's redraw lets events run: input waits, the step keeps its competitor.
    const ui::InputHold hold;
    ChangeCompetitor(old, next);
    MsrCtrDrwFrame(1, 1);
}

void MsrCtr::ChangeCompetitor(int oldRow, int newRow) {
    LstCmpCtr.IdxSel = newRow;
    CmpCtrShwCurrent(oldRow);
    ui::DoEvents();
    if (!IsLoaded()) return;
    MsrCtrShwCompetitor();
    LoadShown();
    RefreshWorkWindow(wrk::Calculations);
    IdxInp = 0;
}

void MsrCtr::JumpToStartNumber() {
    const double wanted = Val(startBuffer_);
    startBuffer_.clear();
    if (wanted == 0) return;
    for (int k = 1; k <= LstCmpCtr.NbrRec; ++k) {
        if (Val(LineField(LstCmpCtr.TxtRec[k], 1)) != wanted) continue;
        const ui::InputHold hold;
        ChangeCompetitor(LstCmpCtr.IdxSel, k);
        MsrCtrDrwFrame(1, 1);
        return;
    }
}

void MsrCtr::MsrCtrWrkShow() {
    ui::Image& icon = icons.WrkCtrImg[40];
    icon.SetTop(-300);
    const int row = LstCmpCtr.IdxSel;
    const int fly = IdxFly;
    [&] {
        if (row < 1) return;
        if (HghCmp(fly, row) == 0) {
            if (StsCmp(fly, row) == kDQ)
                ShowMessage(Lng("- Flight was disqualified -", "- Der Flug wurde disqualifiziert -"));
            else
                ShowMessage(Lng("- No AltitudeData -",
                                "- Es gibt keinen HöhenWert für diesen Flug -"));
            return;
        }
        db::Value v[3];
        try {
            if (!ObjDbs) throw db::DbError(QStringLiteral("- The DataBase is not open -"));
            ObjRst = ObjDbs->OpenRecordset(
                QStringLiteral("SELECT xxx, zzz, hgh FROM kvr_fly WHERE cnt_index = %1 AND "
                               "cmp_index = %2 AND fly_index = %3")
                    .arg(IdxCnt)
                    .arg(CmpIndexOfRow(row))
                    .arg(fly),
                db::OpenMode::ReadOnly);
            const bool found = !ObjRst->Eof();
            if (found)
                for (int i = 0; i < 3; ++i) v[i] = ObjRst->Field(i);
            CloseSharedRecordset();
            if (!found) {
                ShowMessage(Lng("- No FlightData stored -", "- Keine FlugDaten im Speicher -"));
                return;
            }
        } catch (...) {
            CloseSharedRecordset();
            DbsErrHandler(1);
            return;
        }
        if (!v[0].isNull()) XxxFly = v[0].toDouble();
        if (!v[1].isNull()) ZzzFly = v[1].toDouble();
        if (!v[2].isNull()) HghFly = v[2].toDouble();
        // The plan view draws the readings the flight was calculated from.
        ResetFlightReadings();
        for (int k = 1; k <= std::clamp(LstStcCtr.NbrRec, 0, MaxStc); ++k) {
            HrzAng[size_t(k)] = MsrHrz[size_t(k)];
            VtcAng[size_t(k)] = MsrVtc[size_t(k)];
        }
        ShowMsrShw();
    }();
    if (IsLoaded()) icon.SetTop(0);
}

// ---- keys -----------------------------------------------------------------------------------

bool MsrCtr::WindowKey(int& keyCode, int shift) {
    using namespace ui;
    const int k = keyCode;
    auto consume = [&] {
        keyCode = 0;
        return true;
    };
    if (shift & kAltMask) {
        // Alt+Backspace is the editor's: the stored text back.
        if (k == key::Back && shift == kAltMask) return false;
        if (k != key::Alt && !CommitShowing()) return consume();
        if (!IsLoaded()) return consume();
        const bool plus = k == key::Add || k == key::Plus;
        const bool minus = k == key::Subtract || k == key::Minus;
        if (plus || minus) {
            if (plus && lst.NrwLst <= 98) MsrCtrSizForm(lst.NrwLst + 1);
            if (minus && lst.NrwLst >= 4) MsrCtrSizForm(lst.NrwLst - 1);
            return consume();
        }
        int code = k;
        MovFrmByKey(*this, code, shift);
        return consume();
    }
    if (shift == 0) {
        switch (k) {
        case key::Return:
            Commit();
            MsrCtrDrwFrame(lst.IdxSel, 1);
            return consume();
        case key::Escape:
            consume();
            Unload();
            return true;
        case key::PageUp:
        case key::PageDown:
            consume();
            StepCompetitor(k == key::PageDown ? 1 : -1, false);
            return true;
        case key::F4:
            consume();
            MsrCtrWrkShow();
            return true;
        case key::F1:
            consume();
            if (ValInpTxt.HasFocus())
                MsrCtrWrkHelp(IdxInp == 0 ? QStringLiteral("0601") : QStringLiteral("0602"));
            else
                MsrCtrWrkHelp(QStringLiteral("0248"));
            return true;
        default: return false;
        }
    }
    if (shift == kShiftMask) {
        if (k == key::Shift) {
            shiftDown_ = true;
            startBuffer_.clear();
            return consume();
        }
        if (k >= key::D0 && k <= key::D0 + 9) {
            if (startBuffer_.size() < 16) startBuffer_ += QChar(char16_t(k));
            return consume();
        }
        if (k == key::Return) {
            consume();
            ShowWorkWindow(wrk::Results);
            return true;
        }
        return false;  // Shift+Tab: the base gives the focus on
    }
    if (shift == kCtrlMask) {
        switch (k) {
        case key::Control: return consume();
        case key::Tab:
            consume();
            NextSpot();
            return true;
        case key::Return: {
            consume();
            if (!CommitShowing() || !IsLoaded()) return true;
            MsrCtrDrwFrame(lst.IdxSel, 1);
            const int code = IdxHov;
            if (code == hov::Idle || code == hov::Header || code == hov::HeaderDrag) {
                SetMouHint(code);
                ShowMessage();
            } else if (code >= 201 && code <= 203) {
                if (code - 200 != IdxFly) MsrCtrWrkFlight(code - 200);
            } else if (code == 240) {
                MsrCtrWrkShow();
            } else if (code == 248) {
                MsrCtrWrkHelp(QStringLiteral("0248"));
            } else if (code == hov::CloseBox) {
                Unload();
            }
            return true;
        }
        case '1':
        case '2':
        case '3':
            consume();
            if (!CommitShowing() || !IsLoaded()) return true;
            if (k - '0' != IdxFly) MsrCtrWrkFlight(k - '0');
            return true;
        case key::Space:
        case 'D':
        case 'T':
            consume();
            if (k == key::Space)
                MsrCtrRmvFlight();
            else if (k == 'D')
                MsrCtrDsqFlight();
            else
                MsrCtrSetFlyLost();
            MsrCtrDrwFrame(lst.IdxSel, 1);
            return true;
        default: return false;
        }
    }
    return false;
}

void MsrCtr::OnKeyUp(int& keyCode, int shift) {
    WorkWindow::OnKeyUp(keyCode, shift);
    if (keyCode == ui::key::Shift && shiftDown_) {
        shiftDown_ = false;
        JumpToStartNumber();
    }
}

void MsrCtr::NextSpot() {
    // The moves of the pointer let events run: input waits until it stands.
    const ui::InputHold hold;
    NextHotSpot(*this, IdxHov, HotSpots());
}

// ---- the editor -----------------------------------------------------------------------------

void MsrCtr::WireEditor() {
    ValInpTxt.onKeyDown = [this](int& k, int s) { EditorKeyDown(k, s); };
    ValInpTxt.onKeyPress = [this](int& a) { EditorKeyPress(a); };
}

void MsrCtr::MoveTo(int row, int top, int column) {
    if (row < 1 || row > lst.NbrRec) return;
    const int sel = LstCmpCtr.IdxSel;
    const QString before = FlightStatus();
    const bool rowChanges = row != lst.IdxSel;
    MsrCtrSetMsrValue(IdxInp, rowChanges ? 1 : 0);
    if (!TxtMsg.isEmpty()) {
        ShowMessage();
        return;
    }
    if (!IsLoaded() || LstCmpCtr.IdxSel != sel) return;
    const QString after = FlightStatus();
    if (after != before && (after.isEmpty() || after == kTL || after == kDQ)) return;
    top = std::clamp(top, 0, std::max(0, lst.NbrRec - 1));
    if (top != lst.IdxTop) {
        lst.IdxTop = top;
        MsrCtrShwRecList();
        SetScrPointer(list, lst.NbrRec, lst.NrwLst, lst.IdxTop);
    } else if (rowChanges) {
        MsrCtrDrwFrame(lst.IdxSel, 0);
    }
    lst.IdxSel = row;
    MsrCtrDrwFrame(lst.IdxSel, 1);
    MsrCtrSetFocus(column);
}

void MsrCtr::EditorKeyDown(int& keyCode, int shift) {
    using namespace ui;
    const int k = keyCode;
    const int sel = lst.IdxSel, n = lst.NbrRec, top = lst.IdxTop, rows = lst.NrwLst;
    if (n <= 0 || sel < 1) return;
    auto down = [&](int row) { return row > top + rows ? top + 1 : top; };
    auto up = [&](int row) { return row <= top ? row - 1 : top; };
    auto consume = [&] { keyCode = 0; };
    if (shift == 0) {
        switch (k) {
        case key::Tab:
            consume();
            if (IdxInp == 0)
                MoveTo(sel, top, 1);
            else if (sel < n)
                MoveTo(sel + 1, down(sel + 1), 0);
            else
                MoveTo(1, 0, 0);
            return;
        case key::Home: {
            consume();
            const QString t = ValInpTxt.Text();
            ValInpTxt.SetSelStart(int(t.size() - t.trimmed().size()));
            return;
        }
        default: break;
        }
    }
    if (shift == 0 || shift == kCtrlMask) {
        if (k == key::Up) {
            consume();
            if (sel <= 1)
                Beep();
            else
                MoveTo(sel - 1, up(sel - 1), IdxInp);
            return;
        }
        if (k == key::Down) {
            consume();
            if (sel >= n)
                Beep();
            else
                MoveTo(sel + 1, down(sel + 1), IdxInp);
            return;
        }
    }
    if (shift == kCtrlMask) {
        switch (k) {
        case key::End:
            consume();
            if (sel >= n)
                Beep();
            else
                MoveTo(n, std::max(0, n - rows), 1);
            return;
        case key::Home:
            consume();
            if (sel <= 1)
                Beep();
            else
                MoveTo(1, 0, 0);
            return;
        case key::Left:
            consume();
            if (IdxInp == 1)
                MoveTo(sel, top, 0);
            else if (sel <= 1)
                Beep();
            else
                MoveTo(sel - 1, up(sel - 1), 1);
            return;
        case key::Right:
            consume();
            if (IdxInp == 0)
                MoveTo(sel, top, 1);
            else if (sel >= n)
                Beep();
            else
                MoveTo(sel + 1, down(sel + 1), 0);
            return;
        default: break;
        }
    }
    if (shift == kAltMask && k == key::Back) {
        consume();
        MsrCtrSetFocus(IdxInp);
    }
}

void MsrCtr::EditorKeyPress(int& keyAscii) {
    const int a = keyAscii;
    if (a == ' ') {
        keyAscii = 0;
        ValInpTxt.SetText(QStringLiteral(" "));
        ValInpTxt.SetSelStart(1);
        return;
    }
    if (a == 9 || a == 10 || a == 13 || a == 27) {
        keyAscii = 0;
        return;
    }
    if (a < 32) return;
    QChar c = a < 256 ? QChar(char16_t(a)) : QChar();
    c = c.toUpper();
    const QString now = ValInpTxt.Text().trimmed().toUpper();
    if (now == QLatin1String("T") || now == QLatin1String("D")) {
        if (c != (now == QLatin1String("T") ? QLatin1Char('L') : QLatin1Char('Q'))) {
            ui::Beep();
            keyAscii = 0;
            return;
        }
    } else {
        if (c == QLatin1Char('"') || QStringLiteral("§$%&/()=").contains(c)) {
            keyAscii = 0;
            return;
        }
        if (c.isNull() || !QStringLiteral("TD-0123456789.,").contains(c)) {
            ui::Beep();
            keyAscii = 0;
            return;
        }
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            c = German() ? QLatin1Char(',') : QLatin1Char('.');
    }
    keyAscii = c.unicode();
}

// ---- the list's mouse -----------------------------------------------------------------------

void MsrCtr::WireList() {
    ui::PictureBox& pic = list.RecLstPct;
    pic.onMouseDown = [this](int b, int, double x, double y) {
        if (b != ui::kLeftButton || lst.NbrRec <= 0) return;
        const int row = list.RowAt(y) + lst.IdxTop;
        if (row > lst.NbrRec) return;
        const int column = x < lst.TabStp[1] ? IdxInp : x < lst.TabStp[2] ? 0 : 1;
        if (row == lst.IdxSel && column == IdxInp) return;
        MoveTo(row, lst.IdxTop, column);
    };
    const auto move = pic.onMouseMove;
    pic.onMouseMove = [this, move](int b, int s, double x, double y) {
        const int before = lst.IdxSel;
        const bool scrolls = (b & ui::kLeftButton) && list.DirScr == 0 &&
                             (y < MrgLst || y > lst.NrwLst * HghRec + MrgLst);
        if (scrolls) ShowEditor(false);
        move(b, s, x, y);
        if (!IsLoaded()) return;
        if (scrolls || lst.IdxSel != before) {
            MsrCtrSetFocus(IdxInp);
            ShowEditor(true);
        }
    };
    const auto up = pic.onMouseUp;
    pic.onMouseUp = [this, up](int b, int s, double x, double y) {
        up(b, s, x, y);
        if (IsLoaded() && ValFrmPct.Visible()) ValInpTxt.SetFocus();
    };
    const auto keys = pic.onKeyDown;
    pic.onKeyDown = [this, keys](int& k, int s) {
        const int before = lst.IdxSel;
        keys(k, s);
        if (IsLoaded() && lst.IdxSel != before) MsrCtrSetFocus(IdxInp);
    };

    const auto track = list.ScrBarPct.onMouseDown;
    list.ScrBarPct.onMouseDown = [this, track](int b, int s, double x, double y) {
        track(b, s, x, y);
        if (!IsLoaded() || b != ui::kLeftButton) return;
        MsrCtrSetFocus(IdxInp);
        ShowEditor(true);
    };
    list.ScrBarPct.onMouseUp = [this](int, int, double, double) {
        if (IsLoaded() && ValFrmPct.Visible()) ValInpTxt.SetFocus();
    };
    const auto thumbDown = list.ScrPntPct.onMouseDown;
    list.ScrPntPct.onMouseDown = [this, thumbDown](int b, int s, double x, double y) {
        if (b == ui::kLeftButton) ShowEditor(false);
        thumbDown(b, s, x, y);
    };
    const auto thumbUp = list.ScrPntPct.onMouseUp;
    list.ScrPntPct.onMouseUp = [this, thumbUp](int b, int s, double x, double y) {
        const bool held = b == ui::kLeftButton && lst.IdxSel == 0;
        thumbUp(b, s, x, y);
        if (!held || !IsLoaded()) return;
        MsrCtrSetFocus(IdxInp);
        ShowEditor(true);
        if (ValFrmPct.Visible()) ValInpTxt.SetFocus();
    };
    const auto gripDown = list.SizImg.onMouseDown;
    list.SizImg.onMouseDown = [this, gripDown](int b, int s, double x, double y) {
        gripDown(b, s, x, y);
        if (b != ui::kLeftButton || !IsLoaded()) return;
        HidePanels();
    };
    // A new row count (size grip, Alt with + and -): the controls back, the editor on row 1.
    list.rowsChanged = [this] {
        CmpImg.SetVisible(true);
        CmpPct.SetVisible(true);
        SetPct.SetVisible(true);
        MsrCtrSetFocus(IdxInp);
        ShowEditor(IsActive());
        if (ValFrmPct.Visible()) ValInpTxt.SetFocus();
    };
}

// ---- the one window -------------------------------------------------------------------------

MsrCtr& MSR_CTR() {
    static MsrCtr* w = new MsrCtr;
    return *w;
}

void MsrCtrShwRecList() {
    if (MsrCtr* w = OpenWindow()) w->MsrCtrShwRecList();
}

void RegisterFlightsWindow() {
    MsrCtr& w = MSR_CTR();
    w.beforeCommit = nullptr;
    w.Register();
    KitCalls().work[wrk::Flights].refresh = [&w] { w.MsrCtrRefresh(); };
    FlightsSlots& f = FlightsCalls();
    f.flightsSetEnabled = [&w](bool e) { w.FlightsSetEnabled(e); };
    f.msrCtrShwCompetitor = [&w] { w.MsrCtrShwCompetitor(); };
    f.msrCtrLodFlight = [&w] { w.MsrCtrLodFlight(); };
    f.msrCtrSetFlyButtons = [&w](int flight) { w.MsrCtrSetFlyButtons(flight); };
    f.msrCtrSetFlyButton = [&w](int flight, int top) { w.MsrCtrSetFlyButton(flight, top); };
}

}  // namespace kvr
