// The picker list LstPct: the stored models, engines and diagrams, sorted, painted, moved
// through by keys, mouse and autoscroll, deleted from and picked.
#include "Ascents.h"

#include "platform/files/Cp1252.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Host.h"

#include <algorithm>

namespace kvr {

namespace {

// Row 0 is a placeholder, so a full list has a size of 1000. The number is also written out in the
// notice of ShowRows.
constexpr int kMaxRows = 999;
constexpr int kListWidth = 4050;
const ui::Color kListBack = ui::Rgb(0, 64, 64), kListFill = ui::Rgb(128, 128, 128);
// A row is one string: name, kTab, description, kSep, file name. Painting shows the first two
// parts and SelectedFile reads the third.
const QChar kTab(9), kSep(20);

// Rows compare by their Windows-1252 codes, case counting.
bool RowBefore(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = Cp1252Code(a[i]), cb = Cp1252Code(b[i]);
        // A character outside the code page falls back to its Unicode value. The euro sign counts
        // as 0x80 and so sorts before ä (0xE4), although its Unicode value is larger.
        const int x = ca < 0 ? a[i].unicode() : ca, y = cb < 0 ? b[i].unicode() : cb;
        // Capitals have the lower codes, so "ZULU" stands before "alpha". The tab after the name
        // is lower than any printable character, so "A" comes before "A1"; equal names are ordered
        // by description and then by file.
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

QString Row(const QString& name, const QString& description, const QString& file) {
    return name + kTab + description + kSep + file;
}

}  // namespace

// Gives an empty string for a selection outside the rows, and for row 0, which holds no file.
QString ASCENTS::SelectedFile() const {
    if (SelRow < 1 || SelRow >= TxtRow.size()) return {};
    const QString& row = TxtRow[SelRow];
    const qsizetype at = row.indexOf(kSep);
    return at < 0 ? QString() : row.mid(at + 1);
}

void ASCENTS::MakeList() {
    LstPct.SetVisible(false);
    LstPct.SetAutoRedraw(true);
    LstPct.SetFont(ui::Font{QStringLiteral("Arial"), 8.25});
    LstPct.onKeyDown = [this](int& k, int shift) { ListKeys(k, shift); };
    // Releasing a key ends autoscroll: AscLstScrList looks at DirScr again after each wait and
    // stops at 0.
    LstPct.onKeyUp = [this](int&, int) { DirScr = 0; };
    LstPct.onMouseDown = [this](int b, int, double, double y) { ListMouse(0, b, y); };
    LstPct.onMouseMove = [this](int b, int, double, double y) { ListMouse(1, b, y); };
    // Releasing a button ends autoscroll as well, and takes away the preview that the right button
    // opened.
    LstPct.onMouseUp = [this](int, int, double, double) {
        DirScr = 0;
        DiaPct.SetVisible(false);
        DiaImg.SetVisible(false);
        EngValLbl[1].SetVisible(false);
        EngValLbl[3].SetVisible(false);
    };
    LstPct.onDblClick = [this] {
        // The list goes first, as with Enter in ListKeys, so that it neither covers what is loaded
        // nor takes another pick.
        LstPct.SetVisible(false);
        Pick();
    };
}

// Rows 1..NbrRow by their codes; a stable sort keeps equal rows in directory order.
static void SortRows(QStringList& rows) {
    // Starting at the second element keeps the placeholder in row 0. The list must contain at
    // least that placeholder; its callers start it with one.
    std::stable_sort(rows.begin() + 1, rows.end(), RowBefore);
}

namespace {

// What a row of a stored model or engine shows: its name key, and "<label><date> at <time>".
struct RowKeys {
    // name, date and time are option names to look up in the file; label is text that is shown as
    // it stands.
    QString name, label, date, time;
};

// The rows (from 1; row 0 stays empty) of the files of one kind that have a name; files past
// the list's room are only counted in skipped.
QStringList StoredRows(const QString& dir, const QString& pattern, const QString& section,
                       const RowKeys& keys, int& skipped) {
    // With the placeholder in front, index and row number agree and the count of rows is size() -
    // 1.
    QStringList rows{QString()};
    for (const QString& name : ListFiles(dir, pattern)) {
        const std::optional<QString> text = ReadTextFile(JoinPath(dir, name));
        if (!text) continue;
        const QString body = kvr::AscGetSection(*text, section);
        const QString nam = kvr::AscGetOption(body, keys.name);
        if (nam.isEmpty()) continue;
        // Tested after the name, so files without one do not count as skipped. With 1002 named
        // files 999 are listed and skipped ends at 3.
        if (rows.size() > kMaxRows) {
            ++skipped;
            continue;
        }
        rows << Row(AscShownText(nam),
                    keys.label + AscShownText(kvr::AscGetOption(body, keys.date)) +
                        QStringLiteral(" at ") + AscShownText(kvr::AscGetOption(body, keys.time)),
                    name);
    }
    return rows;
}

// The rows read, sorted and shown as a list of the kind; a notice when files were left out.
void ShowRows(ASCENTS& f, const QString& kind, int skipped) {
    // Sorting comes before AscLstLodList, which selects and paints row 1, and the kind is set
    // before it because it decides the position. The notice comes last, so the focus goes back to
    // the list when it is dismissed.
    SortRows(f.TxtRow);
    f.KndLst = kind;
    f.AscLstLodList();
    if (skipped > 0) {
        f.MsgPct.SetForeColor(0x00FFFF);
        f.MsgTmr.SetInterval(10000);
        QString t = QStringLiteral("- Only the first 999 files are listed -¤ ¤");
        f.AscShwMassage(600, 600, t);
    }
}

}  // namespace

// The model panel is locked while the list is open; ListLeft unlocks it when the list is left
// without a pick. With nothing to list, this is undone at once and icon 12, hidden by IconPressed,
// is shown again.
void ASCENTS::AscLstLodModels() {
    AscPct.SetEnabled(false);
    int skipped = 0;
    TxtRow = StoredRows(DirMdl, QStringLiteral("MDL?????.DAT"), QStringLiteral("ASCENTS-MODELS"),
                        {QStringLiteral("MDL_NAM"), QStringLiteral("Defined: "),
                         QStringLiteral("DEF_DTM"), QStringLiteral("DEF_TIM")},
                        skipped);
    NbrRow = static_cast<int>(TxtRow.size()) - 1;
    if (NbrRow == 0) {
        LstPct.SetVisible(false);
        MsgPct.SetForeColor(0x00FFFF);
        MsgTmr.SetInterval(30000);
        QString t = QStringLiteral("- No date stored about Models -¤ ¤");
        AscShwMassage(600, 4500, t);
        AscPct.SetEnabled(true);
        CtrImg[12].SetVisible(true);
        return;
    }
    ShowRows(*this, QStringLiteral("MDL"), skipped);
}

// Works as for the models, but clears an old message first and lets the screen catch up before the
// files are read.
void ASCENTS::AscLstLodEngines() {
    AscPct.SetEnabled(false);
    HideMessage();
    ui::DoEvents();
    int skipped = 0;
    TxtRow = StoredRows(DirEng, QStringLiteral("ENG?????.DAT"), QStringLiteral("ASCENTS-ENGINES"),
                        {QStringLiteral("ENG_TYP"), QStringLiteral("Scanned: "),
                         QStringLiteral("SCN_DTM"), QStringLiteral("SCN_TIM")},
                        skipped);
    NbrRow = static_cast<int>(TxtRow.size()) - 1;
    if (NbrRow == 0) {
        LstPct.SetVisible(false);
        MsgPct.SetForeColor(0x00FFFF);
        MsgTmr.SetInterval(30000);
        QString t = QStringLiteral("- No data stored for scanned ThrustDiagrams -¤");
        AscShwMassage(1200, 1500, t);
        AscPct.SetEnabled(true);
        // An engine is picked for a model, so icon 13 returns just when the model panel is open.
        if (AscPct.Visible()) CtrImg[13].SetVisible(true);
        return;
    }
    ShowRows(*this, QStringLiteral("ENG"), skipped);
}

// Merges two kinds of file into one list: bitmaps are named by their file, drawings by the ENG_TYP
// in the .INF beside them. Both share the 999 rows and bitmaps are read first, so drawings are the
// first to be left out.
void ASCENTS::AscLstLodDiags() {
    LstPct.SetVisible(false);
    DiaPct.SetEnabled(false);
    AscPct.SetEnabled(false);
    HideMessage();
    ui::DoEvents();
    TxtRow = {QString()};
    // The date shown is the file's change time; nothing is read from the diagram for it.
    const auto stamp = [this](const QString& name) {
        const QDateTime t = FileChangeTime(JoinPath(DirDia, name));
        return QStringLiteral("  Stored  ") + AscDateText(t) + QStringLiteral(" at ") + AscTimeText(t);
    };
    int skipped = 0;
    for (const QString& name : ListFiles(DirDia, QStringLiteral("*.BMP"))) {
        if (TxtRow.size() > kMaxRows) {
            ++skipped;
            continue;
        }
        TxtRow << Row(AscShownText(name.left(name.size() - 4)), stamp(name), name);
    }
    for (const QString& name : ListFiles(DirDia, QStringLiteral("*.DRW"))) {
        if (TxtRow.size() > kMaxRows) {
            ++skipped;
            continue;
        }
        // A missing or unreadable .INF does not drop the drawing: it is listed with an empty name
        // and can still be picked or deleted.
        const QString inf = FindFile(DirDia, name.left(name.size() - 4) + QStringLiteral(".INF"));
        const std::optional<QString> text = inf.isEmpty() ? std::nullopt : ReadTextFile(inf);
        // The line feed in front gives an option on the very first line a line break before it,
        // like the options on later lines.
        const QString typ = text ? kvr::AscGetOption(QChar(10) + *text, QStringLiteral("ENG_TYP")) : QString();
        TxtRow << Row(AscShownText(typ), stamp(name), name);
    }
    NbrRow = static_cast<int>(TxtRow.size()) - 1;
    if (NbrRow == 0) {
        MsgPct.SetForeColor(0x00FFFF);
        MsgTmr.SetInterval(10000);
        QString t = QStringLiteral("- No ThrustDiagrams or Drawings stored -¤");
        AscShwMassage(1200, 1500, t);
        // Icons 3 and 4 stay as they were: 4 would store an engine never digitized. The panels
        // are not left locked, and the list's own icon comes back.
        ShowIcons({1, 2}, {});
        DiaPct.SetEnabled(true);
        AscPct.SetEnabled(true);
        return;
    }
    ShowRows(*this, QStringLiteral("DIA"), skipped);
}

void ASCENTS::AscLstLodList() {
    LstPct.SetVisible(false);
    LstPct.SetBackColor(kListBack);
    LstPct.SetForeColor(0xFFFFFF);
    LstPct.SetFillColor(kListFill);
    const int left = KndLst == QLatin1String("DIA") ? 600 : KndLst == QLatin1String("ENG") ? 900 : 3000;
    const int top = KndLst == QLatin1String("DIA") ? 600 : KndLst == QLatin1String("ENG") ? 750 : 1800;
    const int H = ui::Host::Get().ScreenHeight();
    // Shown rows: with H = 10800 and models at 1800, 7800 / 330 = 23.6 gives 24, or fewer if fewer
    // are stored. The inner max keeps the upper bound of the clamp from falling below its lower
    // bound.
    NrwRow = std::clamp(static_cast<int>(RoundHalfEven((H - top - 1200) / 330.0)), 1, std::max(1, NbrRow));
    LstPct.Move(left, top, kListWidth, NrwRow * 330 + 15);
    SelRow = 1;
    // TopRow counts the rows scrolled off above, so rows TopRow + 1 to TopRow + NrwRow are on
    // view. The painting, the frame and the mouse all calculate with this.
    TopRow = 0;
    AscLstShwList();
    // The frame has to follow the rows, because painting them clears the list.
    AscLstDrwFrame(1, 1);
    LstPct.ZOrder(0);
    LstPct.SetVisible(true);
    // At start-up the list is filled before the window is shown, and then no focus is set.
    if (Visible()) LstPct.SetFocus();
}

void ASCENTS::AscLstShwList() {
    const double w = LstPct.Width();
    // Rules off the top and left edge of a row. For the first row y is 60, so the two dark lines
    // fall above the list's edge and the light one lies on it.
    const auto lines = [&](double y) {
        LstPct.Line(0, y - 90, w, y - 90, 0);
        LstPct.Line(0, y - 75, w, y - 75, 0);
        LstPct.Line(0, y - 60, w, y - 60, kListFill);
        LstPct.Line(0, y - 60, 0, y - 60 + 285, kListFill);
    };
    const auto print = [&](int row, double y) {
        const QString& t = TxtRow[row];
        const qsizetype tab = t.indexOf(kTab), sep = t.indexOf(kSep);
        const QString name = t.left(tab < 0 ? sep : tab);
        const QString desc = tab < 0 ? QString() : t.mid(tab + 1, (sep < 0 ? t.size() : sep) - tab - 1);
        LstPct.SetForeColor(0xFFFFFF);
        LstPct.SetCurrentX(150);
        LstPct.SetCurrentY(y);
        LstPct.Print(name);
        LstPct.SetCurrentX(1500);
        LstPct.SetCurrentY(y);
        LstPct.Print(desc);
        lines(y);
    };
    // The full painting clears everything and goes to the redraw buffer. The fast one below, used
    // during autoscroll, skips both and renews the list slot by slot.
    if (!fastPaint) {
        LstPct.SetAutoRedraw(true);
        LstPct.Cls();
        double lastY = -1;
        for (int d = 1; d <= NrwRow && TopRow + d <= NbrRow; ++d) {
            const double y = (d - 1) * 330.0 + 60;
            print(TopRow + d, y);
            lastY = y;
        }
        // Blackens what lies below the last row. With three rows the last y is 720, so the fill
        // starts at 960. It also covers the empty slot left when TopRow is NbrRow - NrwRow + 1.
        const double from = lastY < 0 ? 0 : lastY + 240;
        if (from < LstPct.Height()) LstPct.FilledBox(0, from, w, LstPct.Height(), 0);
        return;
    }
    LstPct.SetAutoRedraw(false);
    for (int d = 1; d <= NrwRow; ++d) {
        const double y = (d - 1) * 330.0 + 60;
        // Without Cls the old text of a slot must be painted over first; slots past the last row
        // are just cleared.
        LstPct.FilledBox(15, y - 30, w - 15, y + 285, kListBack);
        if (TopRow + d <= NbrRow && TopRow + d >= 1) print(TopRow + d, y);
    }
}

// SETx 1 draws the frame and anything else erases it with the background colour. With TopRow 10,
// row 12 is framed from 345 to 630. To erase, TopRow must still be the value the frame was drawn
// with.
void ASCENTS::AscLstDrwFrame(int RECx, int SETx) {
    const double y = (RECx - TopRow - 1) * 330.0 + 15;
    LstPct.SetDrawWidth(1);
    LstPct.Box(15, y, LstPct.Width() - 30, y + HghBar, SETx == 1 ? LstPct.ForeColor() : LstPct.BackColor());
}

// Scrolls in the direction of DirScr, 1 or -1, until a release, an end of the list or the hiding
// of the list stops it. The waits run events that call the handlers again, so scrolling_ keeps a
// second scroll from starting inside this one.
void ASCENTS::AscLstScrList() {
    if (NbrRow <= NrwRow || scrolling_) return;
    const int a = SelRow + DirScr;
    if (a < 1 || a > NbrRow) {
        DirScr = 0;
        return;
    }
    scrolling_ = true;
    AscLstDrwFrame(SelRow, 0);
    fastPaint = true;
    TopRow = std::clamp(TopRow + DirScr, 0, std::max(0, NbrRow - NrwRow + 1));
    SelRow = a;
    AscLstShwList();
    // The first wait is three times as long as those in the loop, so a short press moves one row
    // and a held one runs on.
    ui::WaitYielding(0.15);
    while (DirScr != 0 && LstPct.Visible()) {
        const int c = SelRow + DirScr;
        if (c < 1) break;
        if (c > NbrRow) {
            // Past the end the last row goes to the bottom slot: 50 rows with 24 on view give
            // TopRow 26, showing 27 to 50.
            TopRow = NbrRow - NrwRow;
            break;
        }
        // The selection advances even where the view cannot follow; the loop then ends and TopRow
        // is fitted to the selection below.
        SelRow = c;
        if (TopRow + DirScr >= 0 && TopRow + DirScr <= NbrRow - NrwRow) {
            TopRow += DirScr;
            AscLstShwList();
            ui::WaitYielding(0.05);
        } else {
            break;
        }
    }
    DirScr = 0;
    // The selection stays on a shown row.
    TopRow = std::clamp(TopRow, std::max(0, SelRow - NrwRow), SelRow - 1);
    // Back to the full painting before the last repaint, so the final state reaches the redraw
    // buffer and the frame is drawn over it.
    fastPaint = false;
    AscLstShwList();
    AscLstDrwFrame(SelRow, 1);
    scrolling_ = false;
}

// Keys are ignored during a scroll and with any modifier held. The paging cases may leave TopRow
// out of range, even negative; the line after the switch puts it right for them all.
void ASCENTS::ListKeys(int& keyCode, int shift) {
    if (scrolling_ || shift != 0) return;
    const int oldTop = TopRow, oldSel = SelRow;
    bool moved = false;
    switch (keyCode) {
    case 13:
        keyCode = 0;
        LstPct.SetVisible(false);
        Pick();
        return;
    case 27:
        keyCode = 0;
        LstPct.SetVisible(false);
        ListLeft();
        if (AscPct.Visible() && AscValTxt.Visible()) AscValTxt.SetFocus();
        return;
    case 33:  // Page Up
        if (SelRow > 1) {
            SelRow = std::max(1, SelRow - NrwRow);
            TopRow -= NrwRow;
            moved = true;
        }
        break;
    case 34:  // Page Down
        if (SelRow < NbrRow) {
            SelRow = std::min(NbrRow, SelRow + NrwRow);
            TopRow = std::min(TopRow + NrwRow, NbrRow - NrwRow + 1);
            moved = true;
        }
        break;
    case 35:  // End
        if (SelRow < NbrRow) {
            SelRow = NbrRow;
            if (NbrRow > NrwRow) TopRow = NbrRow - NrwRow + 1;
            moved = true;
        }
        break;
    case 36:  // Home
        // Setting the selection is enough: the correction below limits TopRow to SelRow - 1, which
        // is 0 here.
        if (SelRow > 1) {
            SelRow = 1;
            moved = true;
        }
        break;
    case 38:  // Up
        if (SelRow > 1) {
            // On the top slot of a long list the step becomes a scroll, which goes on while the
            // key is held and does its own painting. Elsewhere just the frame moves.
            if (SelRow - TopRow == 1 && NbrRow > NrwRow) {
                DirScr = -1;
                AscLstScrList();
                return;
            }
            --SelRow;
            moved = true;
        }
        break;
    case 40:  // Down
        if (SelRow < NbrRow) {
            if (SelRow - TopRow == NrwRow && NbrRow > NrwRow) {
                DirScr = 1;
                AscLstScrList();
                return;
            }
            ++SelRow;
            moved = true;
        }
        break;
    case 46:
        keyCode = 0;
        AscLstRmvRecord();
        return;
    default:
        ui::Beep();
        return;
    }
    keyCode = 0;
    if (!moved) return;
    // Keeps the selection on view. Page Down from row 1 of 50 with 24 shown gives SelRow 25 and
    // TopRow 24, so row 25 stands on top. Page Up from row 10 with TopRow 5 gives -19, which
    // becomes 0.
    TopRow = std::max(0, std::max(SelRow - NrwRow, std::min(TopRow, SelRow - 1)));
    // An unchanged view needs just the frame moved; otherwise the repaint removes the old frame
    // along with the rows.
    if (TopRow == oldTop) {
        AscLstDrwFrame(oldSel, 0);
        AscLstDrwFrame(SelRow, 1);
    } else {
        AscLstShwList();
        AscLstDrwFrame(SelRow, 1);
    }
}

// kind 0 is a press and 1 a move. Moves without a button just set the info line; with a button
// held they drag the selection or, at the upper or lower edge, scroll.
void ASCENTS::ListMouse(int kind, int button, double y) {
    const auto rowAt = [&](double yy) {
        // With y = 700 and TopRow 10, 670 / 330 is cut to 2, which is slot 3 and so row 13. A
        // pointer above or below the list counts as its first or last slot.
        int r = 1 + static_cast<int>(Fix((yy - 30) / 330));
        return std::clamp(r, 1, std::max(1, NrwRow)) + TopRow;
    };
    const auto moveTo = [&](int r) {
        // The empty slot below the last row selects nothing, and the row already selected needs no
        // new frame.
        if (r > NbrRow || r == SelRow) return;
        AscLstDrwFrame(SelRow, 0);
        SelRow = r;
        AscLstDrwFrame(SelRow, 1);
    };
    const auto preview = [&] {
        if (KndLst == QLatin1String("DIA")) AscLstShwDiags();
        else if (KndLst == QLatin1String("MDL")) AscLstShwModels();
        else AscLstShwEngines();
    };
    if (kind == 0) {
        moveTo(rowAt(y));
        if (button == ui::kRightButton) preview();
        return;
    }
    if (button == 0) {
        Hover(KndLst == QLatin1String("DIA") ? 201 : KndLst == QLatin1String("MDL") ? 1201 : 1301);
        return;
    }
    if (NbrRow > NrwRow) {
        const double h = LstPct.Height();
        // This call comes from inside the running scroll, so it just steers it: back over the
        // middle DirScr becomes 0 and the scroll ends.
        if (scrolling_) {
            DirScr = y < 60 ? -1 : y > h - 60 ? 1 : 0;
            return;
        }
        if (y < 60 || y > h - 60) {
            DirScr = y < 60 ? -1 : 1;
            AscLstScrList();
            return;
        }
    }
    const int before = SelRow;
    moveTo(rowAt(y));
    // Dragging with the right button opens a preview per row reached, not per mouse move.
    if ((button & ui::kRightButton) && SelRow != before) preview();
}

// Leaving without a pick, by Escape or after the last row was deleted: puts back the icons and
// unlocks the panels that were disabled when the list was filled.
void ASCENTS::ListLeft() {
    ShowIcons({2, 12}, {});
    if (AscPct.Visible()) CtrImg[13].SetVisible(true);
    // A release on the list hid the engine panel, and a preview may have drawn over it:
    // there is no curve left to digitize until a diagram is opened again.
    if (!DiaPct.Visible()) CtrImg[3].SetVisible(false);
    DiaPct.SetEnabled(true);
    AscPct.SetEnabled(true);
    AscSetInfText(1);
}

// A pick does not go through IconPressed, so an icon pressed while the loading waited for a
// message has to be started here.
void ASCENTS::Pick() {
    PickKind();
    RunPending();
}

void ASCENTS::PickKind() {
    if (KndLst == QLatin1String("DIA")) {
        AscLodDiags();
    } else if (KndLst == QLatin1String("ENG")) {
        AscLodEngines(IdxVal, QString());
    } else {
        AscLodModels();
        // If the model did not open, the window falls back to the icons of the start screen.
        if (!AscPct.Visible()) ShowIcons({1, 2, 11, 12}, {});
    }
}

void ASCENTS::AscLstRmvRecord() {
    const QString name = SelectedFile();
    const QString dir = KndLst == QLatin1String("DIA") ? DirDia : KndLst == QLatin1String("ENG") ? DirEng : DirMdl;
    const QString path = AscPlainName(name) ? FindFile(dir, name) : QString();
    // The row leaves the list after its file is gone; on failure the list stays as it was, with
    // the message below it.
    if (path.isEmpty() || !RemoveFile(path)) {
        ReportRed(LstPct.Left(), LstPct.Top() + LstPct.Height() + 300,
                  QStringLiteral("- The file ") + name + QStringLiteral(" could not be deleted -¤ ¤"));
        return;
    }
    if (KndLst == QLatin1String("DIA")) {
        // A diagram may have an .INF of the same name beside it, which goes with it. A failure
        // here is not reported.
        const QString inf = FindFile(DirDia, name.left(name.size() - 4) + QStringLiteral(".INF"));
        if (!inf.isEmpty()) RemoveFile(inf);
    }
    // The selection is a valid index at this point, since SelectedFile gave a name. TxtRow and
    // NbrRow change together to keep the count at size() - 1.
    TxtRow.removeAt(SelRow);
    --NbrRow;
    if (NbrRow <= 0) {
        LstPct.SetVisible(false);
        ListLeft();
        return;
    }
    const int H = ui::Host::Get().ScreenHeight();
    // Fits the height again with equal margins above and below: H = 10800 and a top of 1800 give
    // 7200 / 330, so at most 22 rows. The return above ensures that NbrRow is at least 1, as the
    // clamp needs.
    NrwRow = std::clamp(static_cast<int>(RoundHalfEven((H - 2.0 * LstPct.Top()) / 330.0)), 1, NbrRow);
    LstPct.SetHeight(NrwRow * 330 + 15);
    // The index stays, so the row after the deleted one is selected; after deleting the last row
    // it is the new last one.
    SelRow = std::min(SelRow, NbrRow);
    // With fewer rows the selection could lie above the view; this brings it to the top slot.
    if (TopRow >= SelRow) TopRow = SelRow - 1;
    AscLstShwList();
    AscLstDrwFrame(SelRow, 1);
    LstPct.SetFocus();
}

}  // namespace kvr
