/*
 * Shows the competitors' results as a full-screen board that turns its own pages. MntCtrLodForm
 * fits the font to the screen, derives the column stops and the rows per page from it, draws the
 * headings and the first page, and only then starts the timer. Each tick runs MntCtrNextPage,
 * which moves TopMnt and has MntCtrShwRecList draw the page from the global competitor list. The
 * stops in TabMnt, the row height HghMnt and the row count NrwMnt are set during that layout, so
 * it must run before a page is drawn.
 */
#include "KvrMnt.h"

#include "kvrad/BarPictures.h"

#include "core/BoardTitle.h"
#include "core/Colours.h"
#include "core/FitText.h"
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Pictures.h"
#include "core/RecordList.h"
#include "platform/files/Numbers.h"
#include "results/CompetitorArrays.h"
#include "results/CompetitorList.h"

namespace kvr {

namespace {

// Below this size a font no longer shrinks: a title that does not fit is drawn at it.
constexpr double kSmallestSize = BoardSmallestFontSize;

const ui::Font kArial{QStringLiteral("Arial"), 8.25, false};


// The colour and print position set here stay on the surface afterwards.
void PrintAt(ui::Surface& s, double x, double y, const QString& text, ui::Color c) {
    s.SetForeColor(c);
    s.SetCurrentX(x);
    s.SetCurrentY(y);
    s.Print(text);
}

// A text that ends at the stop.
void PrintTo(ui::Surface& s, double stop, double y, const QString& text, ui::Color c) {
    PrintAt(s, stop - s.TextWidth(text), y, text, c);
}

}  // namespace

KvrMnt::KvrMnt() {
    SetCaption(QStringLiteral("KVR-Monotor"));
    SetBackColor(colour::Black);
    SetFont(kArial);
    SetKeyPreview(true);
    SetShowInTaskbar(false);
    HdrImg.SetPicture(MntLogoPicture());
    for (ui::PictureBox* p : {&ClmNamPct, &RecLstPct}) {
        p->SetBackColor(colour::Black);
        p->SetBorderStyle(ui::BorderStyle::None);
        p->SetFont(kArial);
        p->SetAutoRedraw(true);
        p->SetTabStop(false);
    }
    ClmNamPct.SetVisible(false);
    // With interval 0 the timer stays off until the layout is done and the first page is drawn.
    MntTmr.SetInterval(0);
    MntTmr.onTimer = [this] { MntCtrNextPage(); };
}

void KvrMnt::MntCtrLodForm() {
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    TopMnt = 0;

    const QString row = QStringLiteral(
        "999   W Wwwwwwwwwwwwwwwwwwwwwwwww    9999 m  999%  WW    9999 m  999%  WW    "
        "9999 m  999%  WW    9999 m  99.");
    // The size drops from 48 in steps of 1 until the sample row is narrower than the screen or the
    // smallest size is reached; s and the form's font stay equal, as the measurements below rely
    // on that font.
    double s = 48;
    SetFontSize(s);
    while (TextWidth(row) >= sw && s > kSmallestSize) SetFontSize(--s);
    rowSize_ = s;
    HghMnt = int(Fix(1.3 * TextHeight(QStringLiteral("Ä"))));

    static const char* const pieces[] = {
        "999  ",   "W Wwwwwwwwwwwwwwwwwwwwwwwww", "   ", "   9999 m", "  999%",
        "  ",      "WW   9999 m",                 "  999%", "  ",    "WW   9999 m",
        "  999%",  "  ",                          "WW     9999 m", " 99."};
    // Each stop is the sum of the piece widths before it, so column k runs from TabMnt[k - 1] to
    // TabMnt[k] and TabMnt[14] is the width of the whole table.
    TabMnt[0] = 0;
    for (int k = 1; k <= 14; ++k)
        TabMnt[k] = TabMnt[k - 1] + TextWidth(QString::fromLatin1(pieces[k - 1]));

    SetBackColor(colour::Black);
    Move(0, 0, sw, sh);
    HdrImg.Move(sw - HdrImg.Width(), 0);

    x0_ = RoundHalfEven((sw - TabMnt[14]) / 2);

    // Headings. "Competitor" stands back by "99" in the row picture's design font.
    const double back99 = RecLstPct.TextWidth(QStringLiteral("99"));
    ClmNamPct.SetFontSize(Fix(1.3 * s));
    ClmNamPct.SetFontBold(false);
    const double headH = ClmNamPct.TextHeight(QStringLiteral("Ä"));
    ClmNamPct.Move(x0_, HdrImg.Height() + HghMnt, TabMnt[14], headH);
    SyncPictureSize(ClmNamPct);
    const double L = ClmNamPct.TextWidth(QStringLiteral("99"));
    const bool ger = German();
    PrintAt(ClmNamPct, TabMnt[1] - back99, 0,
            ger ? QStringLiteral("Wettkämpfer") : QStringLiteral("Competitor"), colour::Cyan);
    // The flight headings start one "99" left of stops 4, 7 and 10, the stops where the altitudes
    // of flights 1 to 3 end.
    for (int f = 1; f <= 3; ++f)
        PrintAt(ClmNamPct, TabMnt[3 * f + 1] - L, 0,
                (ger ? QStringLiteral("Flug ") : QStringLiteral("Flight ")) + QString::number(f),
                colour::White);
    ClmNamPct.SetFontBold(true);
    PrintTo(ClmNamPct, TabMnt[14], 0, ger ? QStringLiteral("Resultat") : QStringLiteral("Result"),
            colour::Yellow);

    const double y0 = ClmNamPct.Top() + ClmNamPct.Height() + HghMnt;
    // Only whole rows count: 10000 of free height with rows of 900 gives 11. A row height of 0
    // would divide by zero, hence the test.
    NrwMnt = HghMnt > 0 ? int(Fix((sh - y0) / HghMnt)) : 0;
    if (NrwMnt < 0) NrwMnt = 0;
    RecLstPct.Move(x0_, y0, sw, double(NrwMnt) * HghMnt + MrgLst + 60);
    RecLstPct.SetFontSize(s);
    SyncPictureSize(RecLstPct);

    SetCustomPointer(*this);
    MntCtrShwCntTitel();
    Refresh();
    ClmNamPct.SetVisible(true);
    // Lets the title and headings appear before the first page, which begins with a half-second
    // wait.
    ui::DoEvents();
    MntCtrShwRecList();
    // A page lasts one second per row; a page of no rows still turns every second.
    MntTmr.SetInterval(std::max(1, NrwMnt) * 1000);
}

// The form's font is set back to the row size afterwards, whatever size the title was drawn in.
void KvrMnt::MntCtrShwCntTitel() {
    titleSize_ = DrawBoardTitle(*this, TtlMnt, rowSize_, HdrImg.Width(), HdrImg.Height());
    SetFontSize(rowSize_);
}

// Draws the page that starts after record TopMnt, records counting from 1. The box is cleared and
// left empty for half a second, then refreshed after each row so that the rows appear one by one.
// The last page may be shorter.
void KvrMnt::MntCtrShwRecList() {
    ui::PictureBox& pic = RecLstPct;
    pic.Cls();
    pic.Refresh();
    ui::WaitBusy(0.5);
    for (int i = 1; i <= NrwMnt; ++i) {
        const int b = TopMnt + i;
        if (b > LstCmpCtr.NbrRec) break;
        const QString line = LstCmpCtr.TxtRec[b];
        const double y = MrgLst + double(i - 1) * HghMnt;
        // Each field is cut where the next column's text starts (its right end for the fields
        // that end at a stop), so that a long name never prints over the addition or flight 1.
        const auto endingAt = [&pic](double stop, double columnStart, const QString& t) {
            // Gives the left edge of a text that ends at stop, measured in the picture's current
            // font; call it with the same bold setting the text will be printed in.
            return stop - pic.TextWidth(FitText(pic, t, stop - columnStart));
        };
        pic.SetFontBold(true);
        PrintFittedTo(pic, 0, TabMnt[1], y, LineField(line, 1), colour::Cyan);
        // A competitor with 0 here gets neither result nor place, and the last field of flight 3
        // may then run on to stop 13.
        const bool scored = ResCmp(b) != 0;
        const QString res = LineField(line, 13);
        const QString resText = Val(res) > 0 ? res + QStringLiteral(" m") : res;
        // Must be worked out while bold is still on, because the result is printed in bold further
        // down.
        const double resStart = scored ? endingAt(TabMnt[13], TabMnt[12], resText) : TabMnt[13];
        pic.SetFontBold(false);
        const QString add = LineField(line, 3);
        PrintFitted(pic, TabMnt[1], y, LineField(line, 2) + QStringLiteral("    "),
                    endingAt(TabMnt[2], TabMnt[1], add), colour::Cyan);
        PrintFittedTo(pic, TabMnt[1], TabMnt[2], y, add, colour::Cyan);
        const auto altText = [&line](int f) {
            // Flight f owns fields 3f + 1 to 3f + 3, so flight 2 reads 7, 8 and 9; fields 13 and
            // 14 hold result and place. The unit is added only to a value above 0, and other text
            // is shown as it stands.
            const QString alt = LineField(line, 3 * f + 1);
            return Val(alt) > 0 ? alt + QStringLiteral(" m") : alt;
        };
        for (int f = 1; f <= 3; ++f) {
            const int k = 3 * f;
            const bool flown = Val(LineField(line, k + 1)) > 0;
            PrintFittedTo(pic, TabMnt[k], TabMnt[k + 1], y, altText(f), colour::White);
            const QString dev = LineField(line, k + 2);
            PrintFittedTo(pic, TabMnt[k + 1], TabMnt[k + 2], y,
                          flown ? dev + QStringLiteral("%") : dev, colour::White);
            // The flight's last field shares its column with the next altitude, so it may reach
            // only to where that altitude begins: for flight 1 it starts at stop 6 and the
            // altitude of flight 2 ends at stop 7.
            const double next =
                f < 3 ? endingAt(TabMnt[k + 4], TabMnt[k + 3], altText(f + 1)) : resStart;
            PrintFitted(pic, TabMnt[k + 3], y, LineField(line, k + 3), next, colour::White);
        }
        if (scored) {
            pic.SetFontBold(true);
            PrintFittedTo(pic, TabMnt[12], TabMnt[13], y, resText, colour::Yellow);
            const QString plc = LineField(line, 14);
            PrintFittedTo(pic, TabMnt[13], TabMnt[14], y,
                          Val(plc) > 0 ? plc + QStringLiteral(".") : plc, colour::Yellow);
            pic.SetFontBold(false);
        }
        pic.Refresh();
    }
}

// With 10 rows a page and 25 records TopMnt goes 0, 10, 20 and back to 0; with 20 records it goes
// back after 10, so no empty page is shown. The title is redrawn only on the return to the first
// page.
void KvrMnt::MntCtrNextPage() {
    if (TopMnt + NrwMnt < LstCmpCtr.NbrRec) {
        TopMnt += NrwMnt;
    } else {
        TopMnt = 0;
        MntCtrShwCntTitel();
    }
    MntCtrShwRecList();
}

// F4 closes the board with or without Alt, since shift is not looked at.
void KvrMnt::OnKeyDown(int& keyCode, int shift) {
    if (keyCode == ui::key::Escape || keyCode == ui::key::F4) {
        keyCode = 0;
        Unload();
    }
}

// The one board is made on the first call and never deleted, so its destructor does not run at
// program end.
KvrMnt& KvrMntForm() {
    static KvrMnt* form = new KvrMnt;
    return *form;
}

}  // namespace kvr
