/*
 * Runs the board as a cycle of timer ticks: load the contest, lay out the columns, draw one page
 * of rows, wait, draw the next. The loader fills the global rows and calls MntSetLayout back, so
 * font, stops and rows per page are settled before anything is drawn. After the last page the
 * contest is read again, and either the top-flight show or page one follows. Whether the headings
 * are visible tells the list and the show apart. The steps run one at a time, guarded by a busy
 * flag, because messages and DoEvents let further events in.
 */
#include "MntCtr.h"

#include "monitor/MntLoad.h"
#include "monitor/MntShow.h"
#include "monitor/MntStart.h"
#include "monitor/MntState.h"

#include "core/BoardTitle.h"
#include "core/Colours.h"
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/Pictures.h"
#include "core/RecordList.h"
#include "platform/base/ProgramState.h"
#include "platform/files/Numbers.h"

namespace kvr::mnt {

namespace {

// Field k ends at the character of code k, so the search passes closers 1 to k-1 in turn. For k =
// 3 it skips past codes 1 and 2 and returns the text up to code 3; a missing closer gives an empty
// string.
QString Field(const QString& line, int k) {
    int start = 0;
    for (int j = 1; j < k; ++j) {
        const int end = int(line.indexOf(QChar(j), start));
        if (end < 0) return {};
        start = end + 1;
    }
    const int end = int(line.indexOf(QChar(k), start));
    return end < 0 ? QString() : line.mid(start, end - start);
}

void PrintAt(ui::Surface& s, double x, double y, const QString& text, ui::Color c) {
    s.SetForeColor(c);
    s.SetCurrentX(x);
    s.SetCurrentY(y);
    s.Print(text);
}

// A text that ends at the stop.
void PrintTo(ui::Surface& s, double stop, double y, const QString& text, ui::Color c) {
    // The width is measured in the surface's current font, so bold and size must be set before the
    // call or the text misses its stop.
    PrintAt(s, stop - s.TextWidth(text), y, text, c);
}

ui::Font Arial(double size, bool bold = false) { return ui::Font{QStringLiteral("Arial"), size, bold}; }

}  // namespace

MntCtr::MntCtr() {
    SetCaption(QStringLiteral("KVR-Monotor"));
    SetBackColor(0x404040);
    SetForeColor(colour::Cyan);
    SetFont(Arial(MntWindowFontSize));
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    SetAutoRedraw(true);
    SetMousePointer(ui::MousePointer::Hourglass);
    HdrImg.SetPicture(MntLogoPicture());
    ClmNamPct.SetVisible(false);
    ClmNamPct.SetFont(Arial(MntListFontSize, true));
    RecLstPct.SetFont(Arial(MntListFontSize));
    for (ui::PictureBox* p : {&ClmNamPct, &RecLstPct}) {
        p->SetBackColor(colour::Black);
        p->SetForeColor(colour::Yellow);
        p->SetBorderStyle(ui::BorderStyle::None);
        p->SetAutoRedraw(true);
        p->SetTabStop(false);
        SetCustomPointer(*p);
    }
    InfPnlPct.SetVisible(false);
    InfPnlPct.SetBackColor(colour::White);
    InfPnlPct.SetBorderStyle(ui::BorderStyle::None);
    InfPnlPct.SetFont(Arial(18));
    InfPnlPct.SetAutoRedraw(true);
    InfPnlPct.SetTabStop(false);
    HrzPct.SetVisible(false);
    HrzPct.SetBackColor(colour::Grey);
    HrzPct.SetBorderStyle(ui::BorderStyle::None);
    HrzPct.SetTabStop(false);
    HrzPct.Move(0, 0, 9000, 30);
    MntTmr.SetInterval(5000);
    MntTmr.SetEnabled(false);
    MntTmr.onTimer = [this] { MntTmrTimer(); };
}

void MntCtr::MntCtrLodForm() {
    MntIniProgram();

    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    Load();
    SetBackColor(colour::Black);
    Move(0, 0, sw, sh);
    HdrImg.Move(sw - HdrImg.Width(), 0);
    Show();
    Refresh();
    ui::DoEvents();

    // Once the headings are visible, DoEvents below could deliver a Return key; the flag keeps it
    // from starting a show in the middle of start-up.
    busy_ = true;
    MntLodContest(RecLstPct, [this] { MntSetLayout(); });
    // Only the first load ends the program when it fails, since there is no earlier board to keep.
    if (!TxtMsg.isEmpty()) {
        ShowMessage();
        ui::EndProgram(0);
    }
    SetCustomPointer(*this);
    // Without a complete load the screen stays black with the header picture only.
    if (NbrRec > 0) {
        MntShwCntTitel();
        Refresh();
        ClmNamPct.SetVisible(true);
        ui::DoEvents();
        MntShwRecList();
    }
    busy_ = false;
    MntTmr.SetInterval(PageTime());
    // Forgetting the leader makes the reload after the first pass see a new one, so the show
    // follows that pass if somebody is placed first. Until then the Return key finds no leader and
    // shows nothing.
    IdxCmpWin = QStringLiteral("0");
    MntTmr.SetEnabled(true);
}

// Half a second for each row really on the page. With 30 rows, 12 to a page and IdxTop 24, six
// rows remain and the page stays 3000 ms.
int MntCtr::PageTime() const {
    return 500 * std::max(0, std::min(NrwLst, NbrRec - IdxTop));
}

void MntCtr::MntSetLayout() {
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    const QString row = QStringLiteral("999   ") + NamMax +
                        QStringLiteral("      9999 m  999%  WW   9999 m  999%  WW   9999 m  "
                                       "999%  WW") +
                        QStringLiteral("     9999 m 99.");
    // The size goes down from 48 until the widest possible row, built with the longest name of
    // this load, fits the screen. It stops at BoardSmallestFontSize even if the row is still too
    // wide.
    double size = 48;
    SetFontSize(size);
    while (TextWidth(row) >= sw && size > BoardSmallestFontSize) SetFontSize(--size);
    HghRec = int(Fix(1.3 * TextHeight(QStringLiteral("Ä"))));

    // Piece k-1 is the space between stop k-1 and stop k. Stops 4 to 6, 7 to 9 and 10 to 12 serve
    // the three flights, 13 the result and 14 the place, matching the field numbers of a row.
    const QString pieces[14] = {
        QStringLiteral("999   "),      NamMax,
        QStringLiteral("   "),         QStringLiteral("   9999 m"),
        QStringLiteral("  999%"),      QStringLiteral("  "),
        QStringLiteral("WW   9999 m"), QStringLiteral("  999%"),
        QStringLiteral("  "),          QStringLiteral("WW   9999 m"),
        QStringLiteral("  999%"),      QStringLiteral("  "),
        QStringLiteral("WW     9999 m"), QStringLiteral(" 99.")};
    TabStp[0] = 0;
    for (int k = 1; k <= 14; ++k)
        TabStp[size_t(k)] = int(RoundHalfEven(TabStp[size_t(k - 1)] + TextWidth(pieces[k - 1])));
    LstLft = int(Fix((sw - TabStp[14]) / 2));

    const double top = HdrImg.Height() + HghRec;
    // Stop 4 moves with the font size and the longest name, so an unchanged value means the
    // headings still fit and needn't be drawn again. The initial -1 forces the first drawing.
    if (TabStp[4] != oldTab4_) {
        oldTab4_ = TabStp[4];
        // "Competitor" stands back by "99" in the row picture's font before this layout.
        const double back99 = RecLstPct.TextWidth(QStringLiteral("99"));
        ClmNamPct.SetFontSize(Fix(1.3 * size));
        ClmNamPct.SetFontBold(false);
        ClmNamPct.Cls();
        ClmNamPct.Move(LstLft, top, TabStp[14], ClmNamPct.TextHeight(QStringLiteral("Ä")));
        SyncPictureSize(ClmNamPct);
        const double w99 = ClmNamPct.TextWidth(QStringLiteral("99"));
        PrintAt(ClmNamPct, TabStp[1] - back99, 0, Lng("Competitor", "Wettkämpfer"), colour::Cyan);
        for (int f = 1; f <= 3; ++f)
            PrintAt(ClmNamPct, TabStp[size_t(3 * f + 1)] - w99, 0,
                    Lng("Flight ", "Flug ") + QString::number(f), colour::White);
        ClmNamPct.SetFontBold(true);
        PrintTo(ClmNamPct, TabStp[14], 0, Lng("Result", "Resultat"), colour::Yellow);
        ClmNamPct.SetFontBold(false);
    }

    // Uses the position and height the headings kept from their last drawing, so it also holds
    // when the block above was skipped.
    const double listTop = RoundHalfEven(ClmNamPct.Top() + ClmNamPct.Height() + HghRec);
    // Only whole rows count: 9000 twips of free height with a pitch of 700 give 12 rows, not
    // 12.86.
    NrwLst = HghRec > 0 ? int(Fix((sh - listTop) / HghRec)) : 0;
    // A page of no rows would stop the cycle for good.
    NrwLst = std::max(1, NrwLst);
    RecLstPct.Move(LstLft, listTop, sw, double(NrwLst) * HghRec + 60);
    // MntShwCntTitel takes its size from this picture, so the title has to be drawn after the
    // layout. The next load also measures its names in this font.
    RecLstPct.SetFontSize(size);
    SyncPictureSize(RecLstPct);
}

void MntCtr::MntShwCntTitel() {
    DrawBoardTitle(*this, TtlMnt, RecLstPct.FontSize(), HdrImg.Width(), HdrImg.Height());
}

void MntCtr::MntShwRecList() {
    ui::PictureBox& pic = RecLstPct;
    pic.Cls();
    pic.Refresh();
    ui::WaitBusy(0.5);
    for (int i = 1; i <= NrwLst; ++i) {
        const int b = IdxTop + i;
        // The last page may hold fewer rows than NrwLst.
        if (b > NbrRec) break;
        const QString line = TxtRec[b];
        const double y = double(i - 1) * HghRec;
        pic.SetFontBold(true);
        PrintTo(pic, TabStp[1], y, Field(line, 1), colour::Cyan);
        pic.SetFontBold(false);
        PrintAt(pic, TabStp[1], y, QStringLiteral("   ") + Field(line, 2), colour::Cyan);
        PrintTo(pic, TabStp[2], y, Field(line, 3), colour::Cyan);
        for (int f = 1; f <= 3; ++f) {
            // Flight f uses fields and stops 3f+1 to 3f+3: flight 2 has altitude 7, deviation 8
            // and status 9.
            const auto k = size_t(3 * f);
            const QString alt = Field(line, int(k) + 1);
            // Dashes and empty fields have no value above 0 and so get no unit.
            const bool flown = Val(alt) > 0;
            PrintTo(pic, TabStp[k + 1], y, flown ? alt + QStringLiteral(" m") : alt, colour::White);
            const QString dev = Field(line, int(k) + 2);
            PrintTo(pic, TabStp[k + 2], y, flown ? dev + QStringLiteral("%") : dev, colour::White);
            PrintAt(pic, TabStp[k + 3], y, Field(line, int(k) + 3), colour::White);
        }
        pic.SetFontBold(true);
        const QString res = Field(line, 13);
        PrintTo(pic, TabStp[13], y, Val(res) > 0 ? res + QStringLiteral(" m") : res, colour::Yellow);
        const QString plc = Field(line, 14);
        PrintTo(pic, TabStp[14], y, Val(plc) > 0 ? plc + QStringLiteral(".") : plc, colour::Yellow);
        pic.SetFontBold(false);
        // Refreshing after each row makes the page appear row by row.
        pic.Refresh();
    }
}

// However many ticks arrive during a step, they leave one flag and so cause one further CycleStep.
// The flag is cleared before each run, so a tick during that run counts again.
void MntCtr::Holding(void (MntCtr::*step)()) {
    busy_ = true;
    try {
        do {
            held_ = false;
            (this->*step)();
            step = &MntCtr::CycleStep;  // a tick held meanwhile runs once
        } while (held_);
    } catch (...) {
        // Without this an escaping error would leave the cycle busy, and all later ticks would
        // only be held.
        busy_ = false;
        throw;
    }
    busy_ = false;
}

void MntCtr::MntTmrTimer() {
    if (busy_) {
        held_ = true;
        return;
    }
    Holding(&MntCtr::CycleStep);
}

void MntCtr::BringListBack() {
    InfPnlPct.SetVisible(false);
    HrzPct.SetVisible(false);
    MntShwCntTitel();
    ClmNamPct.SetVisible(true);
    RecLstPct.Cls();
    RecLstPct.SetVisible(true);
}

void MntCtr::CycleStep() {
    // With 30 rows and 12 to a page, IdxTop goes 0, 12, 24; at 24 the sum is 36 and the pass is
    // over.
    if (IdxTop + NrwLst < NbrRec) {
        if (ClmNamPct.Visible())
            IdxTop += NrwLst;
        else
            BringListBack();  // the page shown before the show comes again
        MntShwRecList();
        MntTmr.SetInterval(PageTime());
        return;
    }
    IdxTop = 0;
    // Taken before the reload, which replaces the leader the comparison below needs.
    const LeaderValues before = CurrentLeader();
    MntLodContest(RecLstPct, [this] { MntSetLayout(); });
    TxtMsg.clear();  // a failed reload keeps the board
    ++NbrRot;
    // The show comes when the leader or his best flight has changed, or on the sixth pass since
    // the last show, which sets NbrRot back to 0. If it can't be built, the list goes on as usual.
    if (IdxCmpWin != QLatin1String("0") &&
        (IdxCmpWin != before.IdxCmpWin || IdxFlyWin != before.IdxFlyWin || NbrRot > 5) &&
        MntShwTopFlight(*this))
        return;
    // A list that fits on one page comes here with the show still up, since it doesn't take the
    // paging branch above.
    if (!ClmNamPct.Visible())
        BringListBack();
    else
        MntShwCntTitel();
    MntShwRecList();
    MntTmr.SetInterval(PageTime());
}

// Drops the result so that the show fits Holding's step type. Without a show the timer and the
// list stay as they were.
void MntCtr::EnterShow() { MntShwTopFlight(*this); }

void MntCtr::OnKeyDown(int& keyCode, int shift) {
    (void)shift;
    if (keyCode == ui::key::Escape || keyCode == ui::key::F4) {
        keyCode = 0;
        ui::EndProgram(0);
    }
    if (keyCode == ui::key::Return) {
        keyCode = 0;
        if (ClmNamPct.Visible() && !busy_) Holding(&MntCtr::EnterShow);
    }
}

void MntCtr::ResetWindow() {
    if (IsLoaded()) Unload();
    HghRec = NrwLst = IdxTop = NbrRot = LstLft = 0;
    TabStp = {};
    busy_ = held_ = false;
    // Makes the next layout draw the headings anew, even if stop 4 comes out the same.
    oldTab4_ = -1;
}

namespace {
MntCtr* g_form = nullptr;
const StateReset kReset{[] {
    // A reset before the first use must not create the window.
    if (g_form) g_form->ResetWindow();
}};
}  // namespace

MntCtr& MNT_CTR() {
    if (!g_form) g_form = new MntCtr;
    return *g_form;
}

}  // namespace kvr::mnt
