// The stations work window STC_CTR on real table files: its layout and what it draws at the
// window's twips (columns, engraved headers, rows, the error panel, grey and white lists), the
// keys, mouse and hot spots, the resize, the view command's messages, the set-up warning on
// unload, the print animation, and the remove command as a table of cases (with and without
// readings, the last station, refusals, a statement failing half-way, input queued meanwhile).
#include "common/ContestRows.h"
#include "common/ModalSteps.h"
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/UiTesting.h"
#include "common/WindowTesting.h"
#include "core/Globals.h"
#include "core/HoverCodes.h"
#include "core/InfoPanel.h"
#include "core/KitSlots.h"
#include "core/KvrInf.h"
#include "core/WorkWindows.h"
#include "stations/StationArrays.h"
#include "stations/StationList.h"
#include "stations/StationsSlots.h"
#include "stations/StcCtr.h"

#include <QFile>
#include <QMouseEvent>
#include <QTimer>

#include <climits>

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Texts in the failure reports as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kvr;
using namespace kvr::uitest;
namespace key = kvr::ui::key;

namespace {

// Contest 8 holds the rows that must stay untouched, 0 takes stations cut loose from their contest
// and 99 is where finished cases are parked, so this number has to differ from those three. Some
// queries further down spell the 7 out in their text and must follow a change here.
constexpr int Contest = 7;
constexpr ui::Color DarkGreen = 0x008000;
// Twips from the list's left edge. Column k lies between kStops[k - 1] and kStops[k], so column 1
// runs from 150 to 450 and the type in column 2 from 450 to 1650. In window coordinates the list's
// left edge of 600 comes on top.
const int kStops[11] = {150, 450, 1650, 2250, 2850, 3510, 4110, 4920, 5670, 6390, 7290};

// Two stations 5 m out: closer than 10 m to each other, a set-up the check warns about.
void InsertCloseStations(int cnt) {
    for (int i = 1; i <= 2; ++i)
        test::TempDatabase::insert(QStringLiteral("kvr_stc"),
                                   {{"cnt_index", cnt}, {"stc_index", i}, {"stc_typ", "T"},
                                    {"hrz_rct", 90}, {"hrz_prc", 0.1f}, {"vtc_rct", 90},
                                    {"vtc_prc", 0.1f}, {"lft_stc", 45.0f}, {"rgt_stc", -45.0f},
                                    {"vtc_lnc", 0.0f}, {"dst_lnc", 5}});
}

int Count(const char* table, int cnt) {
    // The table name is put into the text and not bound, so pass literals. COUNT(*) yields one row
    // even when nothing matches, which is why the field is read without asking for the end first.
    auto r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cnt_index = %2").arg(QLatin1String(table)).arg(cnt));
    return int(r->Field(0).toInt());
}

// The stations of a contest in the table: (stc_index, dst_lnc) in index order.
std::vector<std::pair<int, int>> StationRows(int cnt) {
    // The distance tells which station a row originally was: the inserted test stations lie at 100
    // + 10 * index metres, so a pair {2, 130} is the former station 3 after renumbering. A contest
    // without stations gives an empty vector.
    std::vector<std::pair<int, int>> out;
    auto r = ObjDbs->OpenRecordset(
        QStringLiteral("SELECT stc_index, dst_lnc FROM kvr_stc WHERE cnt_index = %1 ORDER BY "
                       "stc_index")
            .arg(cnt));
    for (; !r->Eof(); r->MoveNext()) out.push_back({int(r->Field(0).toInt()), int(r->Field(1).toInt())});
    return out;
}

// Field k of a list line, counted from 1. Each field is closed by the character whose code is its
// own number, so in "01", char 1, "T", char 2 the second field starts just after char 1 and ends
// before char 2. The separators must be there: a missing one puts the start back to 0.
QString LineField(const QString& line, int k) {
    qsizetype from = 0;
    for (int j = 1; j < k; ++j) from = line.indexOf(QChar(char16_t(j)), from) + 1;
    return line.mid(from, line.indexOf(QChar(char16_t(k)), from) - from);
}

// Leftmost and rightmost x (twips, in steps of a pixel) of the pixels of the image within the
// band [x1, x2] x [y1, y2] whose colour differs from `back`; INT_MAX / INT_MIN when none.
std::pair<int, int> InkSpan(const QImage& img, double x1, double x2, double y1, double y2,
                            ui::Color back) {
    int lo = INT_MAX, hi = INT_MIN;
    // Both ends of the band belong to it. Pixels beyond the image are skipped, so a band may reach
    // over the right or lower edge, but its start must not be negative.
    for (int py = ui::TwipsToPixels(y1); py <= ui::TwipsToPixels(y2); ++py)
        for (int px = ui::TwipsToPixels(x1); px <= ui::TwipsToPixels(x2); ++px)
            if (px < img.width() && py < img.height() && ui::FromQRgb(img.pixel(px, py)) != back) {
                // A pixel is 15 twips wide, so results come in multiples of 15 and comparisons
                // with computed text widths need a tolerance.
                lo = std::min(lo, px * 15);
                hi = std::max(hi, px * 15);
            }
    return {lo, hi};
}

// Fixture over the program's global state: each test gets a fresh screen and a table directory of
// its own with one contest in it. Messages and questions end up in rec_, modal windows are closed
// by a timer, and the tests drive the real window through its widgets and then compare globals,
// tables and pixels.
class StationsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        wintest::FreshScreen();
        ZomStp = 1;
        LngKvr = QStringLiteral("ENG");
        // Questions take their answers from the front of answers_. Once it is empty the answer is
        // "-", a refusal, so a test that sets no answers can press Delete without losing a
        // station.
        rec_.answer = [this] { return answers_.isEmpty() ? QStringLiteral("-") : answers_.takeFirst(); };
        // The database must exist before the contest row is inserted, and the contest before a
        // test loads its stations.
        db_ = std::make_unique<test::TempDatabase>();
        test::InsertContest(Contest);
        IdxCnt = Contest;
        RegisterStationsWindow();
        // The editor and the tolerances window open modal: each that comes up is written down
        // and closed again, as a user would with Esc.
        modalCloser_.setInterval(10);
        // A timer is used because the call that opens a modal window does not return until that
        // window is closed; the timer still fires meanwhile. Modal windows with other captions are
        // left alone, for the test that opened them to close.
        QObject::connect(&modalCloser_, &QTimer::timeout, [this] {
            const auto& modal = ui::Host::Get().ModalForms();
            if (modal.empty() || modal.back() == &STC_CTR()) return;
            ui::Form* f = modal.back();
            if (f->Caption() != QLatin1String("StationData") &&
                f->Caption() != QLatin1String("STC_ERR"))
                return;
            // The caption is noted before the unload, while the form still has it. The tests
            // compare this list to see which window a command brought up.
            modals_ << f->Caption();
            f->Unload();
        });
        modalCloser_.start();
    }
    void TearDown() override {
        modalCloser_.stop();
        // With BsyCtr set the window unloads without checking the set-up, so tests with faulty
        // stations add no message here.
        BsyCtr = 1;  // no set-up warning
        for (ui::Form* f : {static_cast<ui::Form*>(&STC_CTR()), &flights_, &calculations_})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        Settle();
        // The database goes last, after the windows are unloaded and the queued events have run,
        // because both may still read from it.
        db_.reset();
    }
    StcCtr& w() { return STC_CTR(); }
    // The stations of the contest loaded, then the window shown and up.
    StcCtr& Open() {
        // The list is loaded before the window shows it. Messages that come up during opening are
        // dropped at the end, so a test sees just those caused by its own steps. Recorded
        // questions are not cleared here.
        StcCtrLodList();
        ShowWorkWindow(wrk::Stations);
        Settle();
        rec_.messages.clear();
        return w();
    }
    QImage ListImage() { return w().list.RecLstPct.PersistentImage(); }
    // Clicks row r of the list (it takes the focus for the keys that follow).
    void ClickRow(int r) {
        // Row r counts the visible rows from 1, not the stations. In a scrolled list station n is
        // at row n - IdxTop: with IdxTop 3, station 7 is clicked as row 4. The 100 twips put the
        // click inside the row.
        Click(w().list.RecLstPct.Widget(), 600, MrgLst + (r - 1) * HghRec + 100);
        w().list.RecLstPct.SetFocus();
        Settle();
    }
    void ClickIcon(int n) {
        // The pointer moves onto the icon before it clicks, as with a real mouse, so the hover
        // state is set when the press arrives.
        Move(w().icons.WrkCtrImg[n].Widget(), 60, 60);
        Click(w().icons.WrkCtrImg[n].Widget(), 60, 60);
        Settle();
    }
    // The pixels of the error panel in the rendered window.
    bool PanelHas(ui::Color c) {
        // The window is rendered anew on each call. Taking off 15 twips, one pixel, makes the band
        // end on the panel's last pixel and not on the one beyond.
        const ui::PictureBox& p = w().ErrOmgPct;
        return wintest::HasColour(w().Grab(), p.Left(), p.Top(), p.Left() + p.Width() - 15,
                                  p.Top() + p.Height() - 15, c);
    }
    bool InfoPanelHas(ui::Color c) {
        // The band is inset from the panel's corner and covers 4000 twips at most to the right,
        // enough to catch the ink of the text.
        const ui::PictureBox& p = w().InfPnlPct();
        return wintest::HasColour(w().Grab(), p.Left() + 120, p.Top() + 45, p.Left() + 4000,
                                  p.Top() + 255, c);
    }

    test::Recorder rec_;
    // Used up from the front, one for each question; a test fills it before the key that asks.
    QStringList answers_;
    QStringList modals_;     // the captions of the modal windows that came up
    QTimer modalCloser_;
    std::unique_ptr<test::TempDatabase> db_;
    // Plain forms that stand for other work windows. The remove tests register them as flights and
    // calculations; elsewhere flights_ serves to take the activation away from the stations
    // window.
    ui::Form flights_, calculations_;
};

// ---- layout and drawing ---------------------------------------------------------------------

TEST_F(StationsWindow, LayoutAtItsTwips) {
    // Seven stations are more than the five rows of the list, so the window opens scrolled and
    // with its scroll bar.
    test::InsertStations(Contest, 7);
    // The shared procedures leave a window that is not open alone.
    StcCtrLodList();
    for (auto f : {StcCtrShwRecList, StcCtrShwHrzError, StcCtrDrwScrBar, StcCtrShwEmptyList,
                   StcCtrEnableList})
        f();
    StcCtrShwRecord(1, MrgLst);
    // The calls above ran against a window that was not open; reaching into it must not have
    // loaded it.
    EXPECT_FALSE(w().IsLoaded());

    LstStcCtr.Lft = 14000;  // beyond the right edge of the screen
    StcCtr& s = Open();
    // Five rows, the list's margin and 60 twips of frame. Below the list's bottom the window has
    // 750 twips more for the error panel, the info panel and the grip.
    const int listH = 5 * HghRec + MrgLst + 60;
    const int H = 1290 + listH + 750;
    // The first character of OpnWrk belongs to this window: "*" while it is open, a blank after it
    // has closed.
    EXPECT_EQ(OpnWrk.left(1), QString("*"));
    // A stored left of 14000 would put the window past the edge, so it is shown flush with the
    // right side, one window width from it. The stored value itself must not be overwritten by
    // this correction.
    EXPECT_EQ(s.Left(), wintest::ScreenW - 8235);
    EXPECT_EQ(LstStcCtr.Lft, 14000) << "the stored place stays";
    EXPECT_EQ(s.Width(), 8235);
    EXPECT_EQ(s.Height(), H);
    const ui::PictureBox& l = s.list.RecLstPct;
    EXPECT_EQ(std::vector<int>({l.Left(), l.Top(), l.Width(), l.Height()}),
              std::vector<int>({600, 1290, 7500, listH}));
    EXPECT_EQ(s.HdrPct()->Left(), 210);
    EXPECT_EQ(s.HdrPct()->Top(), 120);
    EXPECT_EQ(s.WinCtrPct().Left(), 8235 - 390);
    const ui::PictureBox& strip = s.icons.WrkCtrPct;
    EXPECT_EQ(std::vector<int>({strip.Left(), strip.Top(), strip.Width()}),
              std::vector<int>({3315, 180, 4410}));
    // Icon number and left edge within the strip. The numbers are indices into WrkCtrImg and have
    // gaps, so the pairs cannot be replaced by a running count.
    const std::pair<int, int> iconLefts[] = {{1, 0},     {2, 960},   {3, 1530}, {4, 2190},
                                             {45, 2940}, {47, 3450}, {48, 3960}};
    for (auto [n, left] : iconLefts) EXPECT_EQ(s.icons.WrkCtrImg[n].Left(), left) << n;
    // A frame is 300 twips high and 17 * 300 = 5100. Showing frame n means moving the image up to
    // -300 * n, which is what the checks on Top() elsewhere rely on.
    EXPECT_EQ(s.icons.WrkCtrImg[45].Height(), 5100) << "the print icon's strip of 17 frames";
    const ui::PictureBox& e = s.ErrOmgPct;
    EXPECT_EQ(std::vector<int>({e.Left(), e.Top(), e.Width(), e.Height()}),
              std::vector<int>({8235 - 2700 - 150, 1290 + listH + 60, 2700, 195}));
    EXPECT_EQ(s.InfPnlPct().Top(), H - 390);
    EXPECT_EQ(s.list.SizImg.Top(), H - 90);
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(LstStcCtr.TabStp[size_t(k)], kStops[k]) << k;
    // The last station selected, the list scrolled to its end, the scroll bar shown.
    EXPECT_EQ(LstStcCtr.IdxSel, 7);
    // IdxTop is the number of stations scrolled out above. With 7 stations and IdxTop 3, stations
    // 4 to 7 fill four of the five rows and the fifth stays blank at the end of the list.
    EXPECT_EQ(LstStcCtr.IdxTop, 3);
    EXPECT_TRUE(s.list.ScrBarPct.Visible());
    EXPECT_EQ(s.TagFrm, QString("0201"));

    // The headers, engraved: black from the header's left, white 15 twips right and below;
    // their help targets over them with the text's width.
    const QImage img = s.Grab();
    // Distance of each header from the stop to its left; entry 0 is unused. Header 1 starts at 600
    // + 150 + 90 = 840 and header 5 at 600 + 2850 + 240 = 3690.
    const int offsets[11] = {0, 90, 90, 90, 90, 240, 90, 240, 90, 240, 90};
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const int x = 600 + kStops[k - 1] + offsets[k];
        const double tw = s.TextWidth(StcCtr::ColumnHeader(k));
        const ui::Image& c = s.CptImg[k];
        EXPECT_EQ(std::vector<int>({c.Left(), c.Top(), c.Width()}),
                  std::vector<int>({x, 1050, int(tw)}));
        // Within the column's stretch of the window, the ink starts at the header.
        const int from = 600 + kStops[k - 1], to = 600 + kStops[k];
        // Leftmost black and white pixel of this header. If a colour is not found its value stays
        // INT_MAX and the upper bounds below fail.
        int black = INT_MAX, white = INT_MAX;
        for (int px = ui::TwipsToPixels(from); px <= ui::TwipsToPixels(to); ++px)
            for (int py = 1050 / 15; py <= 1275 / 15; ++py) {
                const ui::Color col = ui::FromQRgb(img.pixel(px, py));
                if (col == 0) black = std::min(black, px * 15);
                if (col == 0xFFFFFF) white = std::min(white, px * 15);
            }
        EXPECT_GE(black, x);
        // Up to 60 twips are allowed because a letter's ink may begin a little to the right of
        // where its text was placed.
        EXPECT_LE(black, x + 60);
        // The white copy lies one pixel to the right and is partly covered by the black text, so
        // its first visible pixel comes one to three pixels after the first black one.
        EXPECT_GE(white, black + 15);
        EXPECT_LE(white, black + 45);
    }
}

TEST_F(StationsWindow, RowsPrintTheirFieldsAtTheColumnStops) {
    test::InsertStations(Contest, 2);
    StcCtr& s = Open();
    const QImage img = ListImage();
    ui::PictureBox& pic = s.list.RecLstPct;
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        const QString line = LstStcCtr.TxtRec[row];
        const double y = MrgLst + (row - 1) * HghRec;
        // Right-aligned fields with their units end at their stop.
        for (int k : {1, 3, 4, 5, 6, 7, 8, 9, 10}) {
            // Column 2 is missing from this loop because the type is left-aligned; it has its own
            // check below.
            SCOPED_TRACE(k);
            // The stored line carries bare numbers and the drawing adds the units: metres in
            // column 10, degrees in 3 to 9, nothing after the station number.
            const QString text = LineField(line, k) +
                                 (k == 10 ? QStringLiteral(" m") : k >= 3 ? QStringLiteral("°") : QString());
            // The band reaches 45 twips beyond the column's stop, so text that runs over its stop
            // is seen and fails the next check.
            const auto [lo, hi] = InkSpan(img, kStops[k - 1] + 15, kStops[k] + 45, y + 15, y + 180, ColLst);
            EXPECT_LE(hi, kStops[k]);
            EXPECT_GE(hi, kStops[k] - 60);
            // Right-aligned text starts its own width to the left of the stop. Three pixels of
            // tolerance cover the rounding and the space around the glyphs.
            EXPECT_NEAR(lo, kStops[k] - pic.TextWidth(text), 45) << text.toStdString();
        }
        // The type from 180 twips right of the number's stop.
        const auto [lo, hi] = InkSpan(img, kStops[1] + 15, kStops[2], y + 15, y + 180, ColLst);
        // The stop of column 1 is 450, so the type begins near 630.
        EXPECT_NEAR(lo, kStops[1] + 180, 45);
        EXPECT_LT(hi, kStops[1] + 180 + pic.TextWidth(QStringLiteral("T")) + 45);
    }
    // Row 3 has no line.
    const auto [lo, hi] = InkSpan(img, 150, 7350, MrgLst + 2 * HghRec + 15, MrgLst + 2 * HghRec + 180, ColLst);
    // INT_MAX as the left end means that no pixel in the row's band differs from the list's
    // colour.
    EXPECT_EQ(lo, INT_MAX);
}

TEST_F(StationsWindow, ErrorPanelAndEmptyList) {
    // No station leaves the panel without text, one station gives the bare label in black, and
    // from two on the total is written in green.
    const struct {
        int stations;
        bool green, black;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {5, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stations);
        // Moves the previous case's stations out of the contest, so that the number inserted next
        // is the number the window loads.
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_stc SET cnt_index = 0"));
        test::InsertStations(Contest, c.stations);
        StcCtr& s = Open();
        EXPECT_EQ(PanelHas(DarkGreen), c.green);
        EXPECT_EQ(PanelHas(0x000000), c.black);
        EXPECT_EQ(PanelHas(0xFFFFFF), c.stations > 0) << "the engraved copy";
        EXPECT_EQ(ErrCls, 0);
        if (c.stations > 0) {
            // The text ends where "Total Horizontal Error:  ± 0°" ends, or the bare label.
            const QImage panel = s.ErrOmgPct.PersistentImage();
            const ui::Color ink = c.green ? DarkGreen : 0x000000;
            // The right end of the ink over the whole panel. As the text starts at the panel's
            // left edge, this end equals the text's width to within two pixels.
            int right = -1;
            for (int py = 0; py < panel.height(); ++py)
                for (int px = 0; px < panel.width(); ++px)
                    if (ui::FromQRgb(panel.pixel(px, py)) == ink) right = std::max(right, px * 15);
            const QString text = c.green ? QStringLiteral("Total Horizontal Error:  ± 0°")
                                         : QStringLiteral("Total Horizontal Error:");
            EXPECT_NEAR(right, s.ErrOmgPct.TextWidth(text), 30);
        }
        EXPECT_EQ(s.list.RecLstPct.Enabled(), c.stations > 0);
        // The sample point lies within the list. A window opened without stations has a grey,
        // disabled list, unlike the white one that is left after the last station is removed.
        EXPECT_EQ(ui::ColorAt(s.Grab(), 1500, 1500), c.stations > 0 ? ColLst : 0x808080);
        s.Unload();
        Settle();
    }
}

// ---- keys, mouse and hot spots --------------------------------------------------------------

TEST_F(StationsWindow, KeysAndClicksReachTheirCommands) {
    test::InsertStations(Contest, 3);
    StcCtr& s = Open();
    int views = 0;
    // The view command is replaced by a counter, so the table can tell that F4 and the icon reach
    // it without a view being opened.
    StationsCalls().siteView = [&] { ++views; };
    // An empty modEdt means the command must not touch the edit mode, and an empty modal that no
    // window may come up.
    const struct {
        const char* what;
        std::function<void()> act;
        const char* modEdt;
        int views;
        const char* modal;  // the window that came up modal
    } cases[] = {
        {"Enter", [&] { Key(s, key::Return); }, "UPDATE", 0, "StationData"},
        {"double click", [&] { DoubleClick(s.list.RecLstPct.Widget(), 600, MrgLst + 100); }, "UPDATE", 0, "StationData"},
        {"edit icon", [&] { ClickIcon(2); }, "UPDATE", 0, "StationData"},
        {"Insert", [&] { Key(s, key::Insert); }, "INSERT", 0, "StationData"},
        {"add icon", [&] { ClickIcon(3); }, "INSERT", 0, "StationData"},
        {"F4", [&] { Key(s, key::F4); }, "", 1, ""},
        {"view icon", [&] { ClickIcon(1); }, "", 1, ""},
        {"F5", [&] { Key(s, key::F5); }, "", 0, "STC_ERR"},
        {"Alt+F5 does nothing", [&] { Key(s, key::F5, ui::kAltMask); }, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ModEdt keeps its value after the editor closes, so without clearing it a case could pass
        // on what the previous one left behind.
        ModEdt.clear();
        views = 0;
        modals_.clear();
        // The previous case may have left the focus elsewhere, and the keys need it on the list.
        s.list.RecLstPct.SetFocus();
        c.act();
        Settle();
        EXPECT_EQ(ModEdt, QString(c.modEdt));
        EXPECT_EQ(views, c.views);
        EXPECT_EQ(modals_, *c.modal ? QStringList{c.modal} : QStringList());
        EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.join("|").toStdString();
        // After each command the icons must be usable again and show their resting frame, at Top()
        // 0, not the hover frame at -300.
        for (int n : {1, 2, 3, 47}) {
            EXPECT_TRUE(s.icons.WrkCtrImg[n].Enabled()) << n;
            EXPECT_EQ(s.icons.WrkCtrImg[n].Top(), 0) << n;
        }
    }
    // Delete asks about the selected station; Esc closes the window.
    ClickRow(2);
    // No answers are set, so the question is refused and the station stays; the question's text is
    // what counts here.
    Key(s, key::Delete);
    EXPECT_EQ(rec_.questions, QStringList{"Are You shure that You want to Remove MeasuringStation 02?"});
    Key(s, key::Escape);
    Settle();
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(OpnWrk.left(1), QString(" "));
}

TEST_F(StationsWindow, AnEmptyListRefusesWithItsMessages) {
    StcCtr& s = Open();
    // Both keys must be without effect when there is no station: no edit mode, no question.
    Key(s, key::Insert);
    Key(s, key::Delete);
    Settle();
    EXPECT_EQ(ModEdt, QString()) << "Insert reaches nothing through an empty list";
    EXPECT_TRUE(rec_.questions.isEmpty());
    Key(s, key::Return);
    ClickIcon(4);
    Key(s, key::F4);
    LngKvr = QStringLiteral("GER");
    Key(s, key::Return);
    ClickIcon(4);
    Key(s, key::F4);
    // Two rounds of Enter, remove icon and F4, first in English and then in German, so the
    // messages come in that order, three for each language.
    EXPECT_EQ(rec_.messages,
              QStringList({"- No Station available to Edit -",
                           "- No Station Defined for current Contest -", "- No Stations to Show -",
                           "Es können Daten von Stationen geändert werden, die für diesen "
                           "Wettbewerb registriert wurden.",
                           "Welche MeßStation - bitte schön - wollten Sie löschen?!",
                           "Es wäre langweilig, nur die StartStelle zu zeigen."}));
    ClickIcon(3);
    EXPECT_EQ(ModEdt, QString("INSERT")) << "the add icon opens the editor still";
    // A resize keeps the empty list grey.
    Key(s, key::Add, ui::kAltMask);
    // One row more than the five the window opens with; the selection stays 0 because there is
    // nothing to select.
    EXPECT_EQ(LstStcCtr.NrwLst, 6);
    EXPECT_EQ(LstStcCtr.IdxSel, 0);
    // The sample lies in the part of the list that the resize added, which must be grey as well.
    EXPECT_EQ(ui::ColorAt(s.Grab(), 1500, 1290 + 6 * HghRec), 0x808080);
    EXPECT_FALSE(s.list.RecLstPct.Enabled());
}

TEST_F(StationsWindow, HelpTagsOfTheWindowItsHeadersAndTheErrorPanel) {
    test::InsertStations(Contest, 2);
    StcCtr& s = Open();
    QStringList tags;
    // Has to be called before the key or click that opens the info window, since that window is
    // modal and holds up the test. The queued call then notes the tag and closes the window with
    // Esc. If it did not come up, "not shown" is noted and the comparison fails.
    auto closeInfoSoon = [&] {
        QTimer::singleShot(0, [&] {
            tags << (KVR_INF().Visible() ? TagInf : QStringLiteral("not shown"));
            KVR_INF().SendKey(key::Escape, 0);
        });
    };
    QStringList expected;
    closeInfoSoon();
    Key(s, key::F1);
    Settle();
    expected << "02010248";
    for (int k = 1; k <= 10; ++k) {
        closeInfoSoon();
        Click(s.CptImg[k].Widget(), 30, 60);
        Settle();
        // The tags begin with the window's own 0201. Header k adds 05 and 10 + k, so header 1
        // gives 02010511 and header 10 gives 02010520.
        expected << QStringLiteral("020105%1").arg(10 + k);
    }
    closeInfoSoon();
    Click(s.ErrOmgPct.Widget(), 300, 90);
    Settle();
    expected << "02010701";
    EXPECT_EQ(tags, expected);
    EXPECT_EQ(s.icons.WrkCtrImg[48].Top(), 0);
}

TEST_F(StationsWindow, CtrlTabWalksTheHotSpotsAndCtrlEnterRunsThem) {
    test::InsertStations(Contest, 2);
    StcCtr& s = Open();
    int views = 0;
    StationsCalls().siteView = [&] { ++views; };
    // Screen position of the icon strip, since the cursor is compared in screen coordinates.
    const double strip = s.Left() + s.icons.WrkCtrPct.Left();
    // The icons in strip order with code 200 + icon number, then the close button with 300, and
    // then the first icon again to show that the walk wraps round. The pointer lands 150 twips
    // right of an icon's left edge, so icon 2 is met at strip + 960 + 150.
    const struct {
        int code;
        double x, y;
    } cycle[] = {{201, strip + 0 + 150, s.Top() + 300.0},    {202, strip + 960 + 150, s.Top() + 300.0},
                 {203, strip + 1530 + 150, s.Top() + 300.0}, {204, strip + 2190 + 150, s.Top() + 300.0},
                 {245, strip + 2940 + 150, s.Top() + 300.0}, {247, strip + 3450 + 150, s.Top() + 300.0},
                 {248, strip + 3960 + 150, s.Top() + 270.0},
                 {300, s.Left() + s.WinCtrPct().Left() + 90.0, s.Top() + 270.0},
                 {201, strip + 150, s.Top() + 300.0}};
    for (const auto& c : cycle) {
        SCOPED_TRACE(c.code);
        Key(s, key::Tab, ui::kCtrlMask);
        Settle();
        EXPECT_EQ(s.IdxHov, c.code);
        EXPECT_EQ(ui::GetCursorPos(), QPoint(int(c.x / 15), int(c.y / 15)));
    }
    // The walk has just come back to 201, the view icon, so Ctrl+Enter must run the view once.
    Key(s, key::Return, ui::kCtrlMask);
    Settle();
    EXPECT_EQ(views, 1);
}

TEST_F(StationsWindow, HoverTextsOfItsElements) {
    test::InsertStations(Contest, 2);
    StcCtr& s = Open();
    // The code is what IdxHov must hold while the pointer is over the element. The headers have a
    // text but no hot spot, hence 0.
    const struct {
        QWidget* at;
        int code;
        const char* text;
    } cases[] = {
        {s.icons.WrkCtrImg[1].Widget(), 201, "View LaunchingSite  [ F4 ]"},
        {s.icons.WrkCtrImg[2].Widget(), 202, "Edit StationData  [ Enter ]"},
        {s.icons.WrkCtrImg[3].Widget(), 203, "Add New Station  [ Insert ]"},
        {s.icons.WrkCtrImg[4].Widget(), 204, "Remove Selected Station  [ Delete ]"},
        {s.icons.WrkCtrImg[45].Widget(), 245, "Print Station Data  [ Ctrl + P ]"},
        {s.icons.WrkCtrImg[47].Widget(), 247, "Settings for ErrorHandling  [ F5 ]"},
        {s.icons.WrkCtrImg[48].Widget(), 248, "Info about StationList  [ F1 ]"},
        {s.WinCtrImg().Widget(), 300, "Close StationWindow  [ ALT + F4 ]"},
        {s.list.RecLstPct.Widget(), 501, "Click on MeasuringStation which Data You want to Edit or Delete"},
        {s.CptImg[3].Widget(), 0, "MeasuringStations ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A spot outside the tested elements, so that the next move enters the element anew and
        // its text is written afresh.
        Move(s.Widget(), 3000, 900);
        Move(c.at, 60, 60);
        Settle();
        EXPECT_EQ(s.IdxHov, c.code);
        // The panel shows what writing the text itself shows.
        const QImage shown = s.InfPnlPct().PersistentImage();
        // Writes the expected text over the panel, so the picture of what the hover showed has to
        // be taken before this line. Comparing the two pictures checks wording, colour and place
        // at once.
        WrtInfText(s, QString::fromUtf8(c.text));
        EXPECT_EQ(shown, s.InfPnlPct().PersistentImage());
        // Codes 201 to 248 belong to icons, and taking 200 off gives the icon's number. Under the
        // pointer an icon shows its second frame, at -300.
        if (c.code > 200 && c.code < 299) {
            EXPECT_EQ(s.icons.WrkCtrImg[c.code - 200].Top(), -300);
        }
    }
}

TEST_F(StationsWindow, TheInfoPanelWritesBlueAlsoWhileInactive) {
    test::InsertStations(Contest, 2);
    StcCtr& s = Open();
    EXPECT_TRUE(InfoPanelHas(InkBlue));
    // Showing another form takes the activation away from the stations window.
    flights_.Show();
    Settle();
    ASSERT_FALSE(s.IsActive());
    // The header picture has moved to its frame for an inactive window, which shows that the
    // window has noticed the change before its ink is checked.
    EXPECT_EQ(s.HdrImg().Top(), -900);
    EXPECT_TRUE(InfoPanelHas(InkBlue));
    EXPECT_FALSE(InfoPanelHas(InkGrey));
}

TEST_F(StationsWindow, ResizeSelectsTheFirstStationAndMovesThePanels) {
    test::InsertStations(Contest, 8);
    StcCtr& s = Open();
    ASSERT_EQ(LstStcCtr.IdxSel, 8);
    ASSERT_EQ(LstStcCtr.IdxTop, 4);
    // The places follow from the list's bottom edge: the error panel 60 twips below it, the info
    // panel 360, the grip 660, and the window's end 750. With these fixed distances a change of
    // rows moves all of them by the same amount.
    auto expectLayout = [&](int rows) {
        const int bottom = 1290 + rows * HghRec + MrgLst + 60;
        EXPECT_EQ(LstStcCtr.NrwLst, rows);
        EXPECT_EQ(s.list.RecLstPct.Height(), bottom - 1290);
        EXPECT_EQ(s.ErrOmgPct.Top(), bottom + 60);
        EXPECT_EQ(s.InfPnlPct().Top(), bottom + 360);
        EXPECT_EQ(s.list.SizImg.Top(), bottom + 660);
        EXPECT_EQ(s.Height(), bottom + 750);
    };
    Key(s, key::Add, ui::kAltMask);
    expectLayout(6);
    // A resize goes back to the first station and scrolls to the top, although the last one was
    // selected before.
    EXPECT_EQ(LstStcCtr.IdxSel, 1);
    EXPECT_EQ(LstStcCtr.IdxTop, 0);
    EXPECT_TRUE(PanelHas(DarkGreen)) << "the panel is still there";
    // Five steps down from 6 rows would give 1, but the list stops at its minimum of 3.
    for (int i = 0; i < 5; ++i) Key(s, key::Minus, ui::kAltMask);
    expectLayout(3);
    // The grip: dragged down by two rows and released.
    LstStcCtr.IdxSel = 5;
    QWidget* grip = s.list.SizImg.Widget();
    // The drag covers two row heights and 20 twips. The rest is too little for a third row, so the
    // list grows from 3 to 5.
    Press(grip, 600, 30);
    Move(grip, 600, 30 + 2 * HghRec + 20, ui::kLeftButton);
    Release(grip, 600, 30 + 2 * HghRec + 20);
    Settle();
    expectLayout(5);
    EXPECT_EQ(LstStcCtr.IdxSel, 1);
    EXPECT_EQ(s.IdxHov, hov::Grip);
    // At 99 rows Alt+plus does nothing.
    s.StcCtrSizForm(99);
    Key(s, key::Add, ui::kAltMask);
    // 99 rows are the upper limit, so the step is ignored.
    EXPECT_EQ(LstStcCtr.NrwLst, 99);
}

// ---- view and unload ------------------------------------------------------------------------

TEST_F(StationsWindow, ViewCommandMessages) {
    // The command's own text is the last message of a case. For the two close stations the
    // distance warning comes first and the command still goes on.
    const struct {
        int stations;  // -1: two stations too close
        const char* lang;
        QStringList messages;
    } cases[] = {
        {0, "ENG", {"- No Stations to Show -"}},
        {1, "ENG", {"You must define at least 2 Stations to see the LaunchingSite"}},
        {1, "GER", {"Für eine Visualisierung sind wenigsten 2 Stationen erforderlich."}},
        {4, "ENG", {"The view of the launching site is not available in this version."}},
        {4, "GER", {"Die Ansicht der StartStelle ist in dieser Version nicht verfügbar."}},
        {-1, "ENG",
         {"Distance between MeasuringStations  1&2  are less then 10 m. Calculations for this "
          "StationPairs will be extremly inaccurate.",
          "The view of the launching site is not available in this version."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stations << c.lang);
        // Keeps the stations of the earlier cases out of this one's count.
        ObjDbs->Execute(QStringLiteral("UPDATE kvr_stc SET cnt_index = 0"));
        if (c.stations < 0)
            InsertCloseStations(Contest);
        else
            test::InsertStations(Contest, c.stations, true);
        LngKvr = QString::fromLatin1(c.lang);
        StcCtr& s = Open();
        Key(s, key::F4);
        Settle();
        EXPECT_EQ(rec_.messages.size(), c.messages.size());
        // The warning is compared by its beginning only; the count above and the last message
        // below cover the rest.
        if (c.stations < 0) {
            EXPECT_TRUE(rec_.messages.value(0).startsWith("Distance between MeasuringStations"))
                << rec_.messages.value(0).toStdString();
        }
        EXPECT_EQ(rec_.messages.last(), c.messages.last());
        // The close pair would warn again on closing. The flag keeps that check from running
        // between the cases.
        BsyCtr = 1;
        s.Unload();
        BsyCtr = 0;
        Settle();
    }
}

TEST_F(StationsWindow, ClosingWarnsOfAFaultySetUpExceptWhileTheProgramEnds) {
    InsertCloseStations(Contest);
    StcCtr& s = Open();
    Key(s, key::Escape);
    Settle();
    // Closing with Esc runs the set-up check once. The warning informs but does not hold the
    // window open, as the check on IsLoaded() shows.
    ASSERT_EQ(rec_.messages.size(), 1);
    EXPECT_TRUE(rec_.messages[0].startsWith("Distance between MeasuringStations"));
    EXPECT_FALSE(s.IsLoaded());
    // The same two stations are still in the table and Open() clears the first warning, so a
    // message at the end could only come from the second unload.
    Open();
    BsyCtr = 1;
    s.Unload();
    BsyCtr = 0;
    Settle();
    EXPECT_TRUE(rec_.messages.isEmpty());
}

// ---- print ----------------------------------------------------------------------------------

// The printouts of these tests go to a PDF file of their own (or to a place that cannot be
// written, which is how a printer that does not answer shows).
using test::PrintTo;

// Follows the animation through the clock: each time the program reads it, time moves on by a
// small step and the icon's position is noted. The number of reads a frame stays is thus its
// duration, whatever the speed of the machine.
TEST_F(StationsWindow, PrintPlaysTheIconStripAndEndsWithItsText) {
    QTemporaryDir out;
    // Must live until the end of the test, because the printout goes to this file while the object
    // exists.
    const PrintTo pdf(out.filePath(QStringLiteral("sheet.pdf")));
    test::InsertStations(Contest, 2);
    StcCtr& s = Open();
    ui::Image& icon = s.icons.WrkCtrImg[45];
    std::vector<int> tops;
    bool redWhilePlaying = false, disabledWhilePlaying = true;
    test::SteppingClock(0.01, [&] {
        tops.push_back(icon.Top());
        // One frame from the middle of the animation is taken as the sample. Red ink has to be
        // seen at least once, while the window has to be disabled at each read. The second flag
        // starts as true and relies on the frame list below to prove that this frame came up.
        if (icon.Top() == -1500) {
            redWhilePlaying = redWhilePlaying || InfoPanelHas(InkRed);
            disabledWhilePlaying = disabledWhilePlaying && !s.Enabled();
        }
    });
    Key(s, 'P', ui::kCtrlMask);
    Settle();
    // Back to the normal clock before the results are examined; the callback refers to locals of
    // this test.
    ui::ResetClockSource();
    // The frames in order and how many clock reads each stayed.
    std::vector<std::pair<int, int>> play;
    // Joins equal neighbours into a frame and its count: -600, -600, -900 becomes {-600, 2},
    // {-900, 1}. The hover frame at -300 is left out because it shows before the animation and is
    // not part of it.
    for (int t : tops) {
        if (t == -300) continue;
        if (play.empty() || play.back().first != t) play.push_back({t, 0});
        ++play.back().second;
    }
    std::vector<int> frames;
    for (const auto& f : play) frames.push_back(f.first);
    // Fourteen frames in steps of 300, from -600 to -4500.
    EXPECT_EQ(frames, std::vector<int>({-600, -900, -1200, -1500, -1800, -2100, -2400, -2700,
                                        -3000, -3300, -3600, -3900, -4200, -4500}));
    // The durations are looked up by index, which is possible only if the frame list came out
    // complete.
    if (frames.size() == 14) {
        // Frames 0 to 7 are -600 to -2700 and stay about 8 reads each. Frame 8 at -3000 has 10
        // reads of pause added, and the next four, down to -4200, go faster with 6. The last
        // frame's duration is not checked.
        for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(play[i].second, 8, 1.5) << i;
        EXPECT_NEAR(play[8].second, 8 + 10, 2.5) << "the pause after -3000";
        for (size_t i = 9; i < 13; ++i) EXPECT_NEAR(play[i].second, 6, 1.5) << i;
    }
    EXPECT_TRUE(redWhilePlaying) << "\"Printing StationData ...\" in red";
    EXPECT_TRUE(disabledWhilePlaying);
    EXPECT_EQ(icon.Top(), 0);
    EXPECT_TRUE(s.Enabled());
    EXPECT_EQ(s.IdxHov, 0);
    EXPECT_TRUE(InfoPanelHas(InkBlue));
    EXPECT_FALSE(InfoPanelHas(InkRed));
    EXPECT_TRUE(rec_.messages.isEmpty());
    // The selection frame is back.
    const int y = MrgLst + (LstStcCtr.IdxSel - 1) * HghRec;
    // x = 90 lies left of the first column's stop at 150, so the sample meets the frame and not
    // the text of the selected row.
    EXPECT_EQ(ui::ColorAt(ListImage(), 90, y + 100), ColFrm);
}

TEST_F(StationsWindow, AFailedPrintoutShowsItsMessageAndPlaysNoStrip) {
    // The directory does not exist, so writing the file fails.
    const PrintTo pdf(QStringLiteral("/nonexistent-dir/x/sheet.pdf"));
    test::InsertStations(Contest, 2);
    StcCtr& s = Open();
    ui::Image& icon = s.icons.WrkCtrImg[45];
    // Collects the topmost position the icon reaches. The hover frame at -300 is allowed; the
    // animation would go to -600 and beyond.
    int lowest = 0;
    test::SteppingClock(0.01, [&] { lowest = std::min(lowest, int(icon.Top())); });
    Key(s, 'P', ui::kCtrlMask);
    Settle();
    EXPECT_EQ(rec_.messages, QStringList{"- No Response from Printer -"});
    EXPECT_GE(lowest, -300) << "no strip animation after a failure";
    EXPECT_EQ(icon.Top(), 0);
    EXPECT_TRUE(s.Enabled());
    EXPECT_FALSE(InfoPanelHas(InkRed)) << "the idle text in blue again";
}

// ---- remove ---------------------------------------------------------------------------------

// Competitors 1..n of a contest with results and places, and with readings a reading, a pair
// result and a flight each; their lines in LstCmpCtr when it is the current contest.
void InsertCompetitors(int cnt, int n, bool readings) {
    // The results are 301, 302 and so on, the places 1, 2 and so on. The readings all name station
    // 1 and the pair results stations 1 and 2, whichever station a test removes later.
    for (int i = 1; i <= n; ++i) {
        test::TempDatabase::insert(QStringLiteral("kvr_cmp"),
                                   {{"cnt_index", cnt}, {"cmp_index", i}, {"name", "N"},
                                    {"result", 300 + i}, {"place", i}});
        if (!readings) continue;
        test::TempDatabase::insert(QStringLiteral("kvr_msr"),
                                   {{"cnt_index", cnt}, {"cmp_index", i}, {"fly_index", 1},
                                    {"stc_index", 1}, {"hrz_angle", 10.0f}, {"vtc_angle", 20.0f}});
        test::TempDatabase::insert(QStringLiteral("kvr_clc"),
                                   {{"cnt_index", cnt}, {"cmp_index", i}, {"fly_index", 1},
                                    {"st1_index", 1}, {"st2_index", 2}, {"hgh", 300 + i},
                                    {"sts", "OK"}});
        test::TempDatabase::insert(QStringLiteral("kvr_fly"),
                                   {{"cnt_index", cnt}, {"cmp_index", i}, {"fly_index", 1},
                                    {"hgh", 300 + i}, {"sts", "OK"}});
    }
    // The list in memory belongs to the current contest, so rows for another contest must not
    // change it.
    if (cnt != Contest) return;
    LstCmpCtr.NbrRec = n;
    LstCmpCtr.IdxSel = n > 0 ? 1 : 0;
    for (int i = 1; i <= n; ++i) {
        QString line;
        // The fields of a list line, the first three being the competitor's own and the rest
        // results. The lines are fixed text; only the number differs between competitors.
        const QStringList f = {QStringLiteral("00%1").arg(i), "N", "Add", "301", "2", "OK", "", "",
                               "", "", "", "", "301", "1"};
        for (int k = 1; k <= 14; ++k) line += f[k - 1] + QChar(char16_t(k));
        LstCmpCtr.TxtRec[i] = line;
    }
}

// What a competitor's line must look like after its results are freed: number, name and address
// kept, fields 4 to 14 empty. Their separators stay, since a field is found by its separator.
QString CompetitorLineKept(int i) {
    QString line = QStringLiteral("00%1").arg(i) + QChar(char16_t(1)) + "N" + QChar(char16_t(2)) +
                   "Add" + QChar(char16_t(3));
    for (int k = 4; k <= 14; ++k) line += QChar(char16_t(k));
    return line;
}

// Adds what a removal touches outside its own window: a second contest that must stay as it is,
// the competitor list's reload and redraw as counters, and plain forms for the flights,
// calculations and results windows.
class StationsRemove : public StationsWindow {
protected:
    void SetUp() override {
        // The base comes first because it creates the database that the rows below are written to.
        StationsWindow::SetUp();
        // Another contest's readings, results and stations stay as they are.
        InsertCompetitors(8, 1, true);
        test::InsertStations(8, 2);
        StationsCalls().cmpCtrLodList = [this] { ++reloads_; };
        StationsCalls().cmpCtrShwRecList = [this] { ++redraws_; };
        test::RegisterPlainWorkWindow(wrk::Flights, &flights_);
        test::RegisterPlainWorkWindow(wrk::Calculations, &calculations_);
        test::RegisterPlainWorkWindow(wrk::Results, &results_);
    }
    // The window over `stations` stations with the results, flights and calculations windows
    // open, station `select` clicked.
    StcCtr& OpenAndSelect(int stations, int select) {
        test::InsertStations(Contest, stations);
        StcCtr& s = Open();
        ShowWorkWindow(wrk::Results);
        ShowWorkWindow(wrk::Flights);
        ShowWorkWindow(wrk::Calculations);
        // A value other than 0, so that the removal's reset of the flight list can be seen.
        LstMsrCtr.NbrRec = stations;
        LstMsrCtr.IdxSel = 1;
        // The windows opened last have taken the activation, and the click and the keys that
        // follow are meant for this one.
        s.SetFocus();
        Settle();
        // Turns the station number into a visible row: station 7 of 7 with IdxTop 3 is row 4.
        ClickRow(select - LstStcCtr.IdxTop);
        EXPECT_EQ(LstStcCtr.IdxSel, select);
        return s;
    }
    // Whether row r of the list shows any ink.
    bool RowInked(int r) {
        const double y = MrgLst + (r - 1) * HghRec;
        return InkSpan(ListImage(), 150, 7350, y + 15, y + 180, ColLst).first != INT_MAX;
    }
    void TearDown() override {
        // The base does not know this form, so it is unloaded here before the base drops the
        // database.
        if (results_.IsLoaded()) results_.Unload();
        StationsWindow::TearDown();
    }
    ui::Form results_;
    int reloads_ = 0, redraws_ = 0;
};

TEST_F(StationsRemove, TableOfCases) {
    // `removed` says whether the station goes, `freed` whether the contest's readings and results
    // go too. After a removal the selection keeps its number, now the next station, or falls to
    // the new last one: removing 2 of 4 leaves 2, removing 4 of 4 leaves 3, and the only station
    // leaves 0.
    const struct {
        const char* name;
        int stations, select, competitors;
        bool readingRows;
        QStringList answers;
        int questions;
        bool removed, freed;
        int idxSel, idxTop;
        bool scrollBar;
        bool german = false;
    } cases[] = {
        {"2 of 4 without competitors", 4, 2, 0, false, {"+"}, 1, true, false, 2, 0, false},
        {"2 of 4, competitors without readings", 4, 2, 2, false, {"+"}, 1, true, false, 2, 0, false},
        {"readings but no competitors: no second question", 4, 3, 0, true, {"+"}, 1, true, false, 3, 0, false, true},
        {"1 of 4 with readings", 4, 1, 2, true, {"+", "+"}, 2, true, true, 1, 0, false},
        {"4 of 4 with readings", 4, 4, 2, true, {"+", "+"}, 2, true, true, 3, 0, false},
        {"refused", 4, 2, 2, true, {"-"}, 1, false, false, 2, 0, false},
        {"readings question refused", 4, 2, 2, true, {"+", "-"}, 2, false, false, 2, 0, false},
        {"the last of 7, scrolled", 7, 7, 0, false, {"+"}, 1, true, false, 6, 2, true},
        {"6 of 6 leave a page: no scroll bar", 6, 6, 0, false, {"+"}, 1, true, false, 5, 0, false},
        {"the only station, with readings", 1, 1, 2, true, {"+", "+"}, 2, true, true, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears contest 7 and also contest 0, where the removal puts the station's row, so that
        // each case counts its own rows.
        for (const char* t : {"kvr_stc", "kvr_msr", "kvr_clc", "kvr_fly", "kvr_cmp"})
            ObjDbs->Execute(QStringLiteral("UPDATE %1 SET cnt_index = 99 WHERE cnt_index = %2 OR "
                                           "cnt_index = 0")
                                .arg(QLatin1String(t))
                                .arg(Contest));
        LstCmpCtr.NbrRec = 0;
        // Reading rows are made for two competitors even when the case has none, as the tables may
        // hold readings while the competitor list is empty.
        InsertCompetitors(Contest, std::max(c.competitors, c.readingRows ? 2 : 0), c.readingRows);
        // Must follow the insertion, which has just set the count itself. With 0 here the second
        // question must not come, and the readings stay.
        LstCmpCtr.NbrRec = c.competitors;
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        StcCtr& s = OpenAndSelect(c.stations, c.select);
        const QStringList linesBefore = {LstCmpCtr.TxtRec[1], LstCmpCtr.TxtRec[2]};
        // Counters and questions start at zero right before the key, so that opening the windows
        // and the earlier cases do not count.
        reloads_ = redraws_ = 0;
        rec_.questions.clear();
        answers_ = c.answers;

        Key(s, key::Delete);
        Settle();

        EXPECT_TRUE(rec_.messages.isEmpty()) << rec_.messages.join("|").toStdString();
        // Stops the test on a wrong count, since the texts are then read by index.
        ASSERT_EQ(rec_.questions.size(), c.questions);
        const QString number = QStringLiteral("0%1").arg(c.select);
        EXPECT_EQ(rec_.questions[0],
                  c.german ? "Sind Sie sicher, daß Sie die MeßStation " + number + " löschen möchten?"
                           : "Are You shure that You want to Remove MeasuringStation " + number + "?");
        if (c.questions == 2) {
            EXPECT_TRUE(rec_.questions[1].startsWith("For this MeasuringStation are already stored "
                                                     "MeasureData. Removing the Station is equal"));
        }
        const int n = c.removed ? c.stations - 1 : c.stations;
        std::vector<std::pair<int, int>> rows;
        for (int j = 1; j <= n; ++j) {
            // The station's number before the removal. With 2 of 4 removed, the new station 2 was
            // station 3 and must carry its distance of 130.
            const int was = c.removed && j >= c.select ? j + 1 : j;
            rows.push_back({j, 100 + 10 * was});
            EXPECT_EQ(LineField(LstStcCtr.TxtRec[j], 1), QStringLiteral("0%1").arg(j));
            EXPECT_EQ(LineField(LstStcCtr.TxtRec[j], 10),
                      QString::number(100 + 10 * was) + (c.german ? ",00" : ".00"));
            EXPECT_EQ(DstLnc[j], 100 + 10 * was) << j;
        }
        EXPECT_EQ(StationRows(Contest), rows);
        using Rows = std::vector<std::pair<int, int>>;
        // The removed row is not deleted but moved to contest 0 with its number kept: removing
        // station 2 leaves {2, 120} there.
        const Rows freedRows = c.removed ? Rows{{c.select, 100 + 10 * c.select}} : Rows{};
        EXPECT_EQ(StationRows(0), freedRows);
        EXPECT_EQ(LstStcCtr.NbrRec, n);
        EXPECT_EQ(LstStcCtr.IdxSel, c.idxSel);
        EXPECT_EQ(LstStcCtr.IdxTop, c.idxTop);
        EXPECT_EQ(s.list.ScrBarPct.Visible(), c.scrollBar);
        EXPECT_EQ(ErrCls, 0);
        if (n >= 2) {
            // The number of station pairs, so 3 stations give 3 and 6 give 15. A value left from
            // before the removal would be larger.
            EXPECT_EQ(NbrDuo, n * (n - 1) / 2) << "the geometry computed again";
        }
        // The list on the screen and the error panel.
        if (n == 0) {
            EXPECT_EQ(ui::ColorAt(s.Grab(), 1500, 1500), 0xFFFFFF) << "a white list";
            EXPECT_FALSE(s.list.RecLstPct.Enabled());
        } else {
            // The last station's row has to show ink and the one after it none, if the list has
            // such a row. With five stations in five rows there is none to check.
            EXPECT_TRUE(RowInked(n - LstStcCtr.IdxTop));
            if (n - LstStcCtr.IdxTop < LstStcCtr.NrwLst) {
                EXPECT_FALSE(RowInked(n - LstStcCtr.IdxTop + 1));
            }
        }
        EXPECT_EQ(PanelHas(DarkGreen), n >= 2);
        // Without stations after a removal the panel keeps its black label, whereas a window
        // opened on an empty contest shows none.
        EXPECT_TRUE(PanelHas(0x000000) || n >= 2) << "the bare label";
        // Flights and competitors.
        EXPECT_EQ(IsWorkWindowOpen(wrk::Flights), !c.removed);
        EXPECT_EQ(LstMsrCtr.NbrRec, c.removed ? 0 : c.stations);
        EXPECT_EQ(IsWorkWindowOpen(wrk::Calculations), !c.freed);
        EXPECT_EQ(reloads_, c.freed ? 1 : 0);
        EXPECT_EQ(redraws_, c.freed ? 1 : 0) << "the results window's rows";
        EXPECT_TRUE(IsWorkWindowOpen(wrk::Results));
        // Two reading rows stay in each table unless they were freed, which includes the case
        // where the competitor list was empty.
        const int left = c.readingRows && !c.freed ? 2 : 0;
        for (const char* t : {"kvr_msr", "kvr_clc", "kvr_fly"}) {
            EXPECT_EQ(Count(t, Contest), left) << t;
            EXPECT_EQ(Count(t, 8), 1) << t;
        }
        auto cmp = ObjDbs->OpenRecordset(QStringLiteral("SELECT result, place, cnt_index FROM kvr_cmp "
                                                        "WHERE cnt_index = 7 OR cnt_index = 8"));
        for (; !cmp->Eof(); cmp->MoveNext()) {
            // Freeing sets result and place to NULL but keeps the competitor's row. Contest 8 must
            // keep its values in each case.
            const bool freedRow = c.freed && cmp->Field(2).toInt() == Contest;
            EXPECT_EQ(cmp->Field(0).isNull(), freedRow);
            EXPECT_EQ(cmp->Field(1).isNull(), freedRow);
        }
        for (int i = 1; i <= c.competitors; ++i)
            EXPECT_EQ(LstCmpCtr.TxtRec[i], c.freed ? CompetitorLineKept(i) : linesBefore[i - 1]);
        // The remove icon and the strip have to be back in working order after a refusal just as
        // after a removal.
        EXPECT_EQ(s.icons.WrkCtrImg[4].Top(), 0);
        EXPECT_TRUE(s.icons.WrkCtrPct.Enabled());
        EXPECT_FALSE(ObjRst);

        // Ends the case with the windows closed and their open marks blank, so the next one opens
        // them again from the start.
        BsyCtr = 1;
        for (ui::Form* f : {static_cast<ui::Form*>(&s), &flights_, &calculations_, &results_})
            if (f->IsLoaded()) f->Unload();
        BsyCtr = 0;
        OpnWrk = QStringLiteral("     ");
        Settle();
    }
}

// The removal is one transaction: when a statement fails, the earlier ones are undone, and the
// lists in memory and the other windows must show no trace of it either.
TEST_F(StationsRemove, AStatementFailingHalfWayChangesNothing) {
    InsertCompetitors(Contest, 2, true);
    StcCtr& s = OpenAndSelect(4, 2);
    const QStringList lines = {LstStcCtr.TxtRec[1], LstStcCtr.TxtRec[2], LstStcCtr.TxtRec[3],
                               LstStcCtr.TxtRec[4]};
    const QString competitor = LstCmpCtr.TxtRec[1];
    // The third of the statements that free the readings meets a damaged table.
    ObjRst.reset();
    {
        // The table is damaged after the windows have been opened, so that opening them still
        // reads it whole. The block closes the file, which writes it out, before the removal
        // starts.
        QFile f(db_->path() + QStringLiteral("/KVR_FLY.DBF"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    answers_ = {"+", "+"};
    Key(s, key::Delete);
    Settle();
    ASSERT_EQ(rec_.questions.size(), 2);
    // The failure is reported once, with no further message from the removal.
    ASSERT_EQ(rec_.messages.size(), 1) << "the database's report";
    EXPECT_EQ(StationRows(Contest), (std::vector<std::pair<int, int>>{{1, 110}, {2, 120}, {3, 130}, {4, 140}}));
    EXPECT_TRUE(StationRows(0).empty());
    // These two tables come before the damaged one, so their rows had already been changed and
    // prove the rollback.
    EXPECT_EQ(Count("kvr_msr", Contest), 2);
    EXPECT_EQ(Count("kvr_clc", Contest), 2);
    auto cmp = ObjDbs->OpenRecordset(QStringLiteral("SELECT result FROM kvr_cmp WHERE cnt_index = 7"));
    EXPECT_EQ(cmp->Field(0).toInt(), 301);
    EXPECT_EQ(LstStcCtr.NbrRec, 4);
    EXPECT_EQ(LstStcCtr.IdxSel, 2);
    // Lines, selection and distances in memory must still match the tables, so they may change
    // only once the database work has succeeded.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(LstStcCtr.TxtRec[i], lines[i - 1]) << i;
    EXPECT_EQ(DstLnc[2], 120);
    EXPECT_EQ(LstCmpCtr.TxtRec[1], competitor);
    EXPECT_EQ(reloads_, 0);
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Flights));
    EXPECT_TRUE(IsWorkWindowOpen(wrk::Calculations));
    EXPECT_EQ(LstMsrCtr.NbrRec, 4);
    EXPECT_EQ(s.icons.WrkCtrImg[4].Top(), 0);
    EXPECT_TRUE(s.icons.WrkCtrPct.Enabled());
    // A transaction left open would take in the statements of whatever command comes next.
    EXPECT_FALSE(ObjDbs->InTransaction());
}

TEST_F(StationsRemove, InputQueuedWhileItRunsReachesNothing) {
    InsertCompetitors(Contest, 2, true);
    StcCtr& s = OpenAndSelect(4, 2);
    // While the competitors reload, a click on the first row and another Delete wait in the
    // queue.
    StationsCalls().cmpCtrLodList = [&] {
        // Runs in the middle of the removal. The events are posted and not sent, so they wait in
        // the queue, as a user's impatient click and key would, and the queue owns them from then
        // on.
        ++reloads_;
        QWidget* list = s.list.RecLstPct.Widget();
        const QPointF p = Px(600, MrgLst + 100);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                list, new QMouseEvent(t, p, list->mapToGlobal(p), Qt::LeftButton,
                                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                      Qt::NoModifier));
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(list, new QKeyEvent(t, Qt::Key_Delete, Qt::NoModifier));
    };
    // Four agreeing answers, though two are expected to be used. With just two, a second removal
    // would be refused by the default answer and the test could pass without the queued key being
    // held back.
    answers_ = {"+", "+", "+", "+"};
    Key(s, key::Delete);
    Settle();
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(rec_.questions.size(), 2) << "no second removal";
    EXPECT_EQ(LstStcCtr.NbrRec, 3);
    // Station 2 stays selected; the queued click on the first row would have made it 1.
    EXPECT_EQ(LstStcCtr.IdxSel, 2) << "the click moved nothing";
    // Input flows again afterwards.
    ClickRow(1);
    // Shows that input is blocked for the time of the removal and released afterwards.
    EXPECT_EQ(LstStcCtr.IdxSel, 1);
}

}  // namespace
