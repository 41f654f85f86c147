/*
 * Shows the distinct station types stored in the database in a modal list and copies the chosen
 * one into the station editor. ShowStcLst reads the types first and opens the window only if there
 * are some. Each type is held as one text line whose five fields end in the characters 1 to 5;
 * StcLineField takes them apart again for drawing and for copying. Enter, the use box and the
 * list's default command all end in StcLstWrkLoad. Closing saves the position and empties the
 * lines, so each opening reads them anew.
 */
#include "StcLst.h"

#include "StcEdt.h"

#include "core/Colours.h"
#include "core/DataBase.h"
#include "core/InfoPanel.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/ValueFormats.h"
#include "core/WorkPictures.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"
#include "platform/ui/Keys.h"

#include <QPainter>

#include <algorithm>

namespace kvr {

namespace {

// Measures are in twips, 15 to a pixel, as the division in the size grip's width shows.
constexpr double kWidth = 4785;
constexpr double kListLeft = 600, kListTop = 1050, kListWidth = 4050;
constexpr double kBoxesWidth = 540, kUseBoxLeft = 0, kCancelBoxLeft = 285;

// The columns: caption, width and the caption's offset from its column's start.
struct Column {
    const char* caption;
    int width;
    int offset;
};
// With a first stop of 150 these widths put the following stops at 1350, 1950, 2550, 3210 and
// 3810, which stay within the list's width of 4050.
constexpr Column kColumns[5] = {
    {"Typ", 1200, 90}, {"Hrct", 600, 90}, {"Hprc", 600, 90}, {"Vrct", 660, 240}, {"Vprc", 600, 90}};

// Built once and kept. The white title lies one pixel right of and below the blue one and must be
// drawn first to appear as its edge.
const QImage& HeaderPicture() {
    static const QImage img = [] {
        QImage i = BlankPicture(180, 40, QColor(192, 192, 192));
        QPainter p(&i);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(PictureFace(19));
        const QString title = QStringLiteral("StationTypes");
        p.setPen(QColor(255, 255, 255));
        p.drawText(QRectF(5, 1, 175, 40), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.setPen(QColor(0, 0, 128));
        p.drawText(QRectF(4, 0, 175, 40), Qt::AlignVCenter | Qt::AlignLeft, title);
        return i;
    }();
    return img;
}

// The character that ends field k. A field's own text must not contain the characters 1 to 5, or
// StcLineField would cut it in the wrong place.
QString closer(int k) { return QString(QChar(char16_t(k))); }

// A scale value of the table as the list shows it; Null gives an empty field.
QString scaleText(const db::Value& v) {
    if (v.isNull()) return QString();
    return FmtValue(v.toString(), QStringLiteral("NBR_4,2"));
}

// The whole-number part of a list value (90,00 and 90.00 both give 90).
QString wholePart(const QString& t) {
    // Blank stays blank instead of becoming 0, and decimals are cut off, not rounded: 90.75 gives
    // 90.
    if (t.trimmed().isEmpty()) return QString();
    return QString::number(int64_t(Fix(Val(t))));
}

}  // namespace

// Finds the character k that ends the field, then searches back from there for k-1 to get its
// start. For k = 2 that is the text between characters 1 and 2; field 1 starts at the beginning of
// the line. A missing end character gives an empty text.
QString StcLineField(const QString& line, int k) {
    const qsizetype end = line.indexOf(QChar(char16_t(k)));
    if (end < 0) return QString();
    qsizetype begin = 0;
    if (k > 1) {
        const qsizetype before = line.lastIndexOf(QChar(char16_t(k - 1)), end);
        if (before >= 0) begin = before + 1;
    }
    return line.mid(begin, end - begin);
}

// Sets up what stays the same between openings: pictures, hover texts and handlers. Size, position
// and column stops are worked out at each load in StcLstLodForm.
StcLst::StcLst()
    : ChromeForm(ChromeParts{false, 2, true}),
      list(*this, lst, RecordList::Options{false, false, false, false}) {
    SetCaption(QStringLiteral("StationList"));
    SetBackColor(colour::LightGrey);
    SetFont(ui::Font{QStringLiteral("MS Sans Serif"), 8.25, true});
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetCustomPointer(*this);
    TagFrm = QStringLiteral("0222");
    dragRules.dragHover = true;

    HdrImg().SetPicture(HeaderPicture());
    HdrImg().Move(210, 120);

    // The use box WinCtrImg(1) at the left of the frame, the cancel box WinCtrImg(0) beside it.
    WinCtrPct().SetBackColor(colour::LightGrey);
    WinCtrImg(1).SetPicture(PictureWinDonImg());
    WinCtrImg(1).Move(kUseBoxLeft, 0);
    WinCtrImg(0).SetPicture(PictureWinEscImg());
    WinCtrImg(0).Move(kCancelBoxLeft, 0);
    WinCtrImg(0).ZOrder(0);
    // The box index is also the offset from hov::CloseBox: 0 cancels, 1 uses the selection. The
    // same index reaches the Ctrl+Enter handler in OnKeyDown.
    for (int i : {0, 1}) {
        ui::Image& box = WinCtrImg(i);
        box.onMouseMove = [this, i](int held, int, double, double) {
            // With a button held down the hover state is left alone.
            if (held == 0) hover.Set(hov::CloseBox + i);
        };
        // The boxes act on the press of the left button; the release has no handler.
        box.onMouseDown = [this, i](int button, int, double, double) {
            if (button != ui::kLeftButton) return;
            hover.Set(hov::CloseBox + i);
            if (i == 1)
                StcLstWrkLoad();
            else
                Unload();
        };
        box.onMouseUp = nullptr;
    }

    hover.textOf = [this](int c) { return TextOf(c); };
    hover.write = [this](const QString& t) { WrtInfText(*this, t); };
    hover.panel = &InfPnlPct();
    hover.icons = &icons;
    hover.boxCount = 2;
    // Look 1 slides the picture up by 240 inside its 255 high frame, so that a lower part of it
    // becomes visible.
    hover.boxLook = [this](int i, int look) { WinCtrImg(i).SetTop(look == 1 ? -240 : 0); };
    hover.thumbLook = [this](int look) { DrwScrPointer(list, look); };

    icons.hover = &hover;
    icons.command = [this](int n) {
        if (n == 48) StcLstWrkHelp(QStringLiteral("0248"));
    };
    icons.onStripDown = [this] { list.RecLstPct.SetFocus(); };

    AttachModalList(*this, list, hover);
    list.showRecord = [this](int r, int y) { StcLstShwRecord(r, y); };
    list.defaultCommand = [this] { StcLstWrkLoad(); };
    list.isWindowKey = [](int code, int shift) {
        return shift == 0 && (code == ui::key::Return || code == ui::key::F1);
    };
    // Keeps the changed number of rows in the global, from which the next opening takes its
    // height.
    list.rowsChanged = [this] { NrwStcLst = lst.NrwLst; };
    // F1 in the list is the list's own: the window's help.
    list.RecLstPct.onKeyDown = [this](int& k, int s) {
        if (k == ui::key::F1 && s == 0) {
            k = 0;
            StcLstWrkHelp(QStringLiteral("0248"));
            return;
        }
        list.ListKeyDown(k, s);
    };

    // The caption images are clickable areas over the printed captions; n is captured by value so
    // that each one opens the help of its own column.
    for (int n = 1; n <= 5; ++n) {
        ui::Image& cpt = CptImg[n];
        SetCustomPointer(cpt);
        cpt.onClick = [this, n] { StcLstWrkHelp(ColumnItemTag(n)); };
        cpt.onMouseMove = [this](int, int, double, double) { hover.Set(hov::Idle); };
    }
}

// Codes without a text of their own give nullopt.
std::optional<HoverText> StcLst::TextOf(int code) {
    switch (code) {
    case hov::Idle: return HoverText{QStringLiteral("Select Type of MeasuringStation ...")};
    case hov::Header: return HoverText{QStringLiteral("Move Window  [ALT + <-|->]")};
    case hov::HeaderDrag: return HoverText{QStringLiteral("Move Mouse to Move Window")};
    case hov::Grip:
        return HoverText{QStringLiteral("Change Size of the DataWindow  [ Alt +/- ]")};
    case hov::GripDrag:
        return HoverText{QStringLiteral("Move Mouse to Change Size of the DataWindow ")};
    case hov::IconBase + 48: return HoverText{QStringLiteral("Info about Station List  [ F1 ]")};
    case hov::CloseBox: return HoverText{QStringLiteral("Cancel  [ Esc ]")};
    case hov::SecondBox: return HoverText{QStringLiteral("Use Selected StationType  [ Enter ]")};
    case hov::List: return HoverText{QStringLiteral("DoubleClick to copy StationType into Editor")};
    case hov::Thumb:
        return HoverText{QStringLiteral("Press left MouseButton to scroll in the List")};
    case hov::ThumbDrag:
        return HoverText{QStringLiteral("Move Mouse UpDown to scroll in the List")};
    case hov::Track:
        return HoverText{QStringLiteral("Click to Jump to another Page in the List")};
    default: return std::nullopt;
    }
}

// ---- the types ------------------------------------------------------------------------------

bool StcLst::StcLstReadTypes() {
    lst.TxtRec.clear();
    lst.NbrRec = 0;
    lst.IdxSel = 0;
    lst.IdxTop = 0;
    int n = 0;
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        // DISTINCT works on all five columns together: a type stored with two different precisions
        // appears as two lines.
        ObjRst = ObjDbs->OpenRecordset(
            QStringLiteral(" SELECT DISTINCT") + QStringLiteral(" stc_typ,") +
                QStringLiteral(" hrz_rct, hrz_prc,") + QStringLiteral(" vtc_rct, vtc_prc") +
                QStringLiteral(" FROM kvr_stc WHERE stc_typ is not null") +
                QStringLiteral(" ORDER BY stc_typ"),
            db::OpenMode::ReadOnly);
        for (; !ObjRst->Eof(); ObjRst->MoveNext()) {
            ++n;
            // Lines are numbered from 1. A Null value still gets its end character, so the fields
            // after it keep their numbers.
            lst.TxtRec[n] = ObjRst->Field(0).toString() + closer(1) +
                            scaleText(ObjRst->Field(1)) + closer(2) +
                            scaleText(ObjRst->Field(2)) + closer(3) +
                            scaleText(ObjRst->Field(3)) + closer(4) +
                            scaleText(ObjRst->Field(4)) + closer(5);
        }
        CloseSharedRecordset();
    } catch (...) {
        // The recordset is closed and the lines read so far are dropped before the error is
        // reported.
        CloseSharedRecordset();
        lst.TxtRec.clear();
        DbsErrHandler(1);
        return false;
    }
    if (n == 0) {
        ShowMessage(Lng("- No MeasuringStations stored -",
                        "- Es sind noch keine MeßStationen gespeichert -"));
        return false;
    }
    // The first line starts out selected; IdxSel 0 would mean no selection, which StcLstWrkLoad
    // ignores.
    lst.NbrRec = n;
    lst.IdxSel = 1;
    lst.IdxTop = 0;
    return true;
}

// ---- layout ---------------------------------------------------------------------------------

void StcLst::StcLstLodForm() {
    IdxHov = 0;
    // At least three rows are shown, even if the global holds a smaller number.
    lst.NrwLst = std::max(3, NrwStcLst);
    const double H = kListTop + RecordList::ListHeight(lst.NrwLst) + 600;
    double left = LftStcLst, top = TopStcLst;
    // A window that would pass the right or lower edge is moved back to it. On a screen 15360
    // wide, a stored left of 12000 would end at 16785, so left becomes 10575.
    if (left + kWidth > ui::ScreenWidth()) left = ui::ScreenWidth() - kWidth;
    if (top + H > ui::ScreenHeight()) top = ui::ScreenHeight() - H;
    SetFrmFrame(*this, left, top, kWidth, H);

    WinCtrPct().Move(kWidth - 675, 120, kBoxesWidth, 255);
    WinCtrImg(1).Move(kUseBoxLeft, 0);
    WinCtrImg(0).Move(kCancelBoxLeft, 0);
    // The window object is reused, so the icon is added at the first load and only placed again
    // later.
    if (!icons.Has(48)) icons.Add(48, WorkIconPicture(48), 0);
    SetCustomPointer(icons.WrkCtrImg[48]);
    icons.Place(WinCtrPct().Left(), 300, BackColor());

    // The column stops and the embossed captions, each covered by its help target.
    lst.TabStp[0] = 150;
    SetAutoRedraw(true);
    for (int n = 1; n <= 5; ++n) {
        const Column& c = kColumns[n - 1];
        // Each stop is the previous one plus the column's width. The caption starts at the left
        // stop plus its offset: for column 4 that is 600 + 2550 + 240 = 3390.
        lst.TabStp[size_t(n)] = lst.TabStp[size_t(n - 1)] + c.width;
        const double x = kListLeft + lst.TabStp[size_t(n - 1)] + c.offset;
        const QString text = QString::fromLatin1(c.caption);
        // The white copy is printed 15 twips right and below, then the black one over it; the
        // reverse order would put the light edge on top of the letters.
        SetForeColor(colour::White);
        SetCurrentX(x + 15);
        SetCurrentY(825);
        Print(text, false);
        SetForeColor(colour::Black);
        SetCurrentX(x);
        SetCurrentY(810);
        Print(text, false);
        CptImg[n].Move(x, 810, TextWidth(text), TextHeight(text));
    }

    list.Place(kListLeft, kListTop, kListWidth, 600);
    list.SizImg.SetPicture(SizeGripPicture(int(RoundHalfEven(kWidth / 15))));
    DrwInfPanel(*this);
    DrwScrBar(list, lst.NbrRec, lst.NrwLst, 0);
    list.ShwRecList();
    list.DrwFrame(lst.IdxSel, 1);
    SetAutoRedraw(false);
    SetInfText(hov::Idle);
}

// Draws line RECx at height YY, the type from the first stop rightwards and the four values
// right-aligned.
void StcLst::StcLstShwRecord(int RECx, int YY) {
    ui::PictureBox& pic = list.RecLstPct;
    const QString line = lst.TxtRec[RECx];
    pic.SetCurrentX(lst.TabStp[0]);
    pic.SetCurrentY(YY);
    pic.Print(StcLineField(line, 1), false);
    for (int k = 2; k <= 5; ++k) {
        // The degree sign is part of the measured text, so a value 450 wide in column 2 starts at
        // 1950 - 450 = 1500. An empty value shows the sign alone.
        const QString t = StcLineField(line, k) + QStringLiteral("°");
        pic.SetCurrentX(lst.TabStp[size_t(k)] - pic.TextWidth(t));
        pic.SetCurrentY(YY);
        pic.Print(t, false);
    }
}

// ---- commands -------------------------------------------------------------------------------

void StcLst::StcLstWrkLoad() {
    if (lst.IdxSel >= 1 && lst.IdxSel <= lst.NbrRec) {
        const QString line = lst.TxtRec[lst.IdxSel];
        StcEdt& e = STC_EDT();
        if (e.IsLoaded()) {
            // List field k goes to editor box k + 1. Fields 2 and 4 lose their decimals on the
            // way, so 400.00 arrives as 400; the others are copied as shown.
            e.InpTxt[2].SetText(StcLineField(line, 1));
            e.InpTxt[3].SetText(wholePart(StcLineField(line, 2)));
            e.InpTxt[4].SetText(StcLineField(line, 3));
            e.InpTxt[5].SetText(wholePart(StcLineField(line, 4)));
            e.InpTxt[6].SetText(StcLineField(line, 5));
        }
    }
    // Must come after the copying, since unloading empties the lines.
    Unload();
}

void StcLst::StcLstWrkHelp(const QString& TAGx) { WrkHelp(TagFrm, TAGx, &icons); }

// Positions are taken from the current place of the box frame, so the list is built anew at each
// request.
std::vector<HotSpot> StcLst::HotSpots() {
    const double boxes = WinCtrPct().Left();
    return {IconSpot(icons, 48, 300),
            HotSpot{hov::SecondBox, QPointF(boxes + kUseBoxLeft + 90, 270)},
            HotSpot{hov::CloseBox, QPointF(boxes + kCancelBoxLeft + 90, 270)}};
}

// A keyCode of 0 means the key has already been used. Escape, Enter and the Ctrl combinations need
// exactly the given shift state, while the last branch accepts Alt together with other shift keys.
void StcLst::OnKeyDown(int& keyCode, int shift) {
    if (keyCode == 0) return;
    if (shift == 0 && keyCode == ui::key::Escape) {
        keyCode = 0;
        Unload();
        return;
    }
    if (shift == 0 && keyCode == ui::key::Return) {
        keyCode = 0;
        StcLstWrkLoad();
        return;
    }
    if (shift == ui::kCtrlMask && keyCode == ui::key::Tab) {
        keyCode = 0;
        NextHotSpot(*this, IdxHov, HotSpots());
        return;
    }
    if (shift == ui::kCtrlMask && keyCode == ui::key::Return) {
        keyCode = 0;
        HotSpotAction(
            IdxHov,
            [this](int n) {
                if (n == 48) StcLstWrkHelp(QStringLiteral("0248"));
            },
            [this](int index) {
                if (index == 1)
                    StcLstWrkLoad();
                else
                    Unload();
            });
        return;
    }
    if (shift & ui::kAltMask) {
        // The list is asked first; the key can move the window only if the list has not taken it.
        if (list.WindowKeyDown(keyCode, shift)) return;
        MovFrmByKey(*this, keyCode, shift);
    }
}

// Rounds the position into the globals that the next load starts from. cancel is left untouched,
// so nothing here holds up the closing.
void StcLst::OnUnload(bool& cancel) {
    LftStcLst = int(RoundHalfEven(Left()));
    TopStcLst = int(RoundHalfEven(Top()));
    // The lines live only while the list is shown.
    lst.TxtRec.clear();
    lst.NbrRec = 0;
    lst.IdxSel = 0;
    lst.IdxTop = 0;
}

// ---- the one list ---------------------------------------------------------------------------

StcLst& STC_LST() {
    // Created on first use and kept, so the handlers that captured this remain valid.
    static StcLst* l = new StcLst;
    return *l;
}

void ShowStcLst() {
    StcLst& l = STC_LST();
    // A failed or empty read has already told the user, so the window is simply not opened.
    if (!l.StcLstReadTypes()) return;
    l.ShowModal();
}

}  // namespace kvr
