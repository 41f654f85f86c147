// Drawn record lists: row geometry, the selection frame and the scroll thumb read from the
// rendered window; keys, mouse, track clicks, thumb drag, autoscroll and the size grip driven
// by real events, checked on IdxTop and IdxSel.
#include "ListTesting.h"

#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace kvr;
using namespace kvr::listtest;
using namespace kvr::uitest;
namespace key = kvr::ui::key;

namespace {

constexpr ui::Color Grey = 0x808080, White = 0xFFFFFF, LightGrey = 0xC0C0C0;

class Lists : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ui::Host::Get().SetScreenSize(1024, 768);
        // Waits pass at once: every read of the clock moves it on by 50 ms.
        ui::SetClockSource([t = 0.0]() mutable { return t += 0.05; });
    }
    void TearDown() override { ui::ResetClockSource(); }
    std::unique_ptr<ListForm> open(int lines, int rows) {
        auto f = std::make_unique<ListForm>(lines, rows);
        f->Show();
        Settle();
        return f;
    }
};

TEST_F(Lists, SelectionFrameAndRowsStandAtTheirPlaces) {
    auto f = open(10, 5);
    const double w = ListForm::ListWidth;
    for (int r : {1, 3, 5}) {
        f->lst.IdxSel = r;
        f->list.Redraw();
        const QImage img = f->Grab();
        const int y = MrgLst + (r - 1) * HghRec;
        EXPECT_EQ(f->ListPixel(img, 90, y - 30), ColFrm) << r;
        EXPECT_EQ(f->ListPixel(img, w - 120, y + HghFrm), ColFrm) << r;
        EXPECT_EQ(f->ListPixel(img, 90, y + 100), ColFrm) << r;
        EXPECT_EQ(f->ListPixel(img, w - 120, y + 100), ColFrm) << r;
        EXPECT_EQ(f->ListPixel(img, 75, y + 100), ColLst) << r;
        EXPECT_EQ(f->ListPixel(img, 105, y + 100), ColLst) << r;
        // No frame on the other rows.
        const int other = MrgLst + (r == 1 ? 1 : 0) * HghRec;
        EXPECT_EQ(f->ListPixel(img, 90, other + 100), ColLst) << r;
    }
    // Rows print in the row ink; the picture is 5 rows high.
    const QImage img = f->Grab();
    for (int row = 1; row <= 5; ++row) EXPECT_TRUE(RowHasInk(*f, img, row)) << row;
    EXPECT_EQ(f->list.RecLstPct.Height(), 5 * HghRec + MrgLst + 60);

    // A double frame.
    BldFrm = 1;
    f->list.DrwFrame(f->lst.IdxSel, 1);
    const QImage bold = f->Grab();
    const int y = MrgLst + (f->lst.IdxSel - f->lst.IdxTop - 1) * HghRec;
    EXPECT_EQ(f->ListPixel(bold, 105, y + 100), ColFrm);
    EXPECT_EQ(f->ListPixel(bold, w - 135, y - 15), ColFrm);
}

TEST_F(Lists, ScrollThumbSizeLooksAndRange) {
    auto f = open(10, 5);
    RecordList& l = f->list;
    ASSERT_TRUE(l.ScrBarPct.Visible());
    // Beside the list: left = list left - track width - 90, top + 15, 15 shorter.
    EXPECT_EQ(l.ScrBarPct.Left(), ListForm::ListLeft - 135 - 90);
    EXPECT_EQ(l.ScrBarPct.Top(), ListForm::ListTop + 15);
    EXPECT_EQ(l.ScrBarPct.Height(), l.RecLstPct.Height() - 15);
    // Half the rows: half the track (742.5 rounds to even).
    EXPECT_EQ(l.ScrPntPct.Height(), 742);
    EXPECT_EQ(l.ScrPntPct.Top(), 0);

    const double tx = l.ScrBarPct.Left(), ty = l.ScrBarPct.Top();
    const double h = l.ScrPntPct.Height(), w = l.ScrPntPct.Width();
    QImage img = f->Grab();
    EXPECT_EQ(ui::ColorAt(img, tx, ty), Grey);                   // top and left edges grey
    EXPECT_EQ(ui::ColorAt(img, tx, ty + 300), Grey);
    EXPECT_EQ(ui::ColorAt(img, tx + 60, ty + h - 15), White);    // bottom and right white
    EXPECT_EQ(ui::ColorAt(img, tx + w - 15, ty + 300), White);
    EXPECT_EQ(ui::ColorAt(img, tx + 60, ty + 300), LightGrey);

    // Pointing at the thumb lights it the other way round; leaving it puts it back to rest.
    Move(l.ScrPntPct.Widget(), 60, 300);
    Settle();
    EXPECT_EQ(f->hover.IdxHov, hov::Thumb);
    img = f->Grab();
    EXPECT_EQ(ui::ColorAt(img, tx, ty + 300), White);
    EXPECT_EQ(ui::ColorAt(img, tx + w - 15, ty + 300), Grey);
    Move(f->ListWidget(), 600, 300);
    Settle();
    EXPECT_EQ(f->hover.IdxHov, hov::List);
    EXPECT_EQ(ui::ColorAt(f->Grab(), tx, ty + 300), Grey);

    // End: the last line on the fourth row, the fifth empty, the thumb at the end of its travel.
    f->Key(key::End);
    EXPECT_EQ(f->lst.IdxSel, 10);
    EXPECT_EQ(f->lst.IdxTop, 6);
    EXPECT_EQ(l.ScrPntPct.Top(), l.ScrBarPct.Height() - 742);
    img = f->Grab();
    EXPECT_TRUE(RowHasInk(*f, img, 4));
    EXPECT_FALSE(RowHasInk(*f, img, 5));
    EXPECT_EQ(f->ListPixel(img, 90, MrgLst + 3 * HghRec + 100), ColFrm);
}

TEST_F(Lists, NoScrollBarWhenEveryLineIsShown) {
    auto f = open(5, 5);
    EXPECT_FALSE(f->list.ScrBarPct.Visible());
    f->Key(key::End);
    EXPECT_EQ(f->lst.IdxSel, 5);
    EXPECT_EQ(f->lst.IdxTop, 0);
    // An empty work list is grey and takes no input.
    auto e = open(0, 5);
    EXPECT_EQ(ui::ColorAt(e->Grab(), ListForm::ListLeft + 600, ListForm::ListTop + 300), Grey);
    EXPECT_FALSE(e->list.RecLstPct.Enabled());
}

TEST_F(Lists, KeysMoveSelectionAndView) {
    struct Step {
        int code, shift;
        int sel, top;  // expected afterwards
        bool beep;
    };
    struct Case {
        const char* name;
        int sel, top;  // start
        std::vector<Step> steps;
    };
    const int C = 2;  // Ctrl
    const Case cases[] = {
        {"pages", 1, 0,
         {{key::PageDown, 0, 6, 5, false},
          {key::PageDown, 0, 11, 10, false},
          {key::End, 0, 20, 16, false},
          {key::End, 0, 20, 16, true},
          {key::PageDown, 0, 20, 16, true},
          {key::PageUp, 0, 15, 11, false},
          {key::Home, 0, 1, 0, false},
          {key::Home, 0, 1, 0, true},
          {key::PageUp, 0, 1, 0, true}}},
        {"arrows", 3, 0,
         {{key::Down, 0, 4, 0, false},
          {key::Up, 0, 3, 0, false},
          {key::Up, 0, 2, 0, false},
          {key::Up, 0, 1, 0, false},
          {key::Up, 0, 1, 0, false}}},
        {"down on the last line shows the empty row", 20, 15,
         {{key::Down, 0, 20, 16, false}}},
        {"ctrl keys keep the screen row", 8, 5,
         {{key::Home, C, 3, 0, false},
          {key::Home, C, 1, 0, false},
          {key::Home, C, 1, 0, true},
          {key::End, C, 17, 16, false},
          {key::End, C, 20, 16, false},
          {key::End, C, 20, 16, true},
          {key::Up, C, 19, 15, false},
          {key::Down, C, 20, 16, false},
          {key::Down, C, 20, 16, false}}},
        {"ctrl arrows scroll with the selection", 5, 2,
         {{key::Down, C, 6, 3, false}, {key::Up, C, 5, 2, false}}},
        {"other keys beep or do nothing", 4, 1,
         {{ui::key::A, 0, 4, 1, true},
          {key::F5, 0, 4, 1, true},
          {ui::key::A, C, 4, 1, false},
          {key::Down, 1, 4, 1, false}}},
    };
    for (const Case& c : cases) {
        auto f = open(20, 5);
        f->lst.IdxSel = c.sel;
        f->lst.IdxTop = c.top;
        f->list.Redraw();
        int n = 0;
        for (const Step& s : c.steps) {
            const int beeps = ui::BeepCount();
            f->Key(s.code, s.shift);
            ++n;
            EXPECT_EQ(f->lst.IdxSel, s.sel) << c.name << " step " << n;
            EXPECT_EQ(f->lst.IdxTop, s.top) << c.name << " step " << n;
            EXPECT_EQ(ui::BeepCount() - beeps, s.beep ? 1 : 0) << c.name << " step " << n;
        }
        // The thumb stands where IdxTop puts it.
        EXPECT_EQ(f->list.ScrPntPct.Top(), f->list.ThumbFromTop(f->lst.IdxTop)) << c.name;
    }
}

TEST_F(Lists, AutoscrollByKeys) {
    // A short press on the first visible row: one step, one line.
    auto f = open(20, 5);
    f->lst.IdxSel = 6;
    f->lst.IdxTop = 5;
    f->list.Redraw();
    f->PostKeyUp(key::Up);
    f->Key(key::Up);
    EXPECT_EQ(f->lst.IdxSel, 5);
    EXPECT_EQ(f->lst.IdxTop, 4);
    EXPECT_EQ(f->list.DirScr, 0);
    EXPECT_TRUE(f->list.RecLstPct.AutoRedraw());
    // The frame is drawn where the selection now stands (first row).
    EXPECT_EQ(f->ListPixel(f->Grab(), 90, MrgLst + 100), ColFrm);

    // A held key runs to the end: the selection stays on the edge row, the end shows the empty
    // last row.
    f->lst.IdxSel = 5;
    f->lst.IdxTop = 0;
    f->list.Redraw();
    uitest::KeyDown(*f, key::Down);
    EXPECT_EQ(f->lst.IdxSel, 20);
    EXPECT_EQ(f->lst.IdxTop, 16);
    EXPECT_EQ(f->list.DirScr, 0);
    uitest::KeyUp(*f, key::Down);
}

TEST_F(Lists, AWindowClosedWhileItsListAutoscrollsStaysClosed) {
    // Esc reaches the window's own key handler while the list scrolls; the loop must not draw
    // on the closed window, which would load it again behind the user's back.
    auto f = open(50, 5);
    f->lst.IdxSel = 5;
    f->list.Redraw();
    QTimer::singleShot(0, [&f] { f->Unload(); });
    uitest::KeyDown(*f, key::Down);
    EXPECT_FALSE(f->IsLoaded());
    EXPECT_EQ(f->list.DirScr, 0);
    EXPECT_LT(f->lst.IdxSel, 50) << "the scrolling stopped with the window";
}

TEST_F(Lists, MouseSelectsAndAutoscrollsWhileHeld) {
    auto f = open(20, 5);
    f->lst.IdxSel = 1;
    f->lst.IdxTop = 5;
    f->list.Redraw();
    // Row 3 of the list, then a drag within the list follows the pointer.
    Press(f->ListWidget(), 600, MrgLst + 2 * HghRec + 100);
    EXPECT_EQ(f->lst.IdxSel, 8);
    Move(f->ListWidget(), 600, MrgLst + 3 * HghRec + 100, ui::kLeftButton);
    EXPECT_EQ(f->lst.IdxSel, 9);
    Release(f->ListWidget(), 600, MrgLst + 3 * HghRec + 100);
    EXPECT_EQ(f->hover.IdxHov, hov::List);

    // Dragging above the list scrolls up line by line until the pointer comes back.
    f->lst.IdxSel = 6;
    f->list.Redraw();
    int steps = 0;
    f->list.showRecord = [&, print = f->list.showRecord](int rec, int y) {
        if (y == MrgLst) {
            ++steps;
            if (steps == 3)
                f->PostMouse(f->ListWidget(), QEvent::MouseMove, 600, MrgLst + 300, true);
        }
        print(rec, y);
    };
    Move(f->ListWidget(), 600, 30, ui::kLeftButton);
    EXPECT_EQ(f->list.DirScr, 0);
    EXPECT_EQ(f->lst.IdxSel, 3);
    EXPECT_EQ(f->lst.IdxTop, 2);
    Release(f->ListWidget(), 600, MrgLst + 300);

    // Double click: the window's default command.
    DoubleClick(f->ListWidget(), 600, MrgLst + 100);
    EXPECT_EQ(f->defaults, 1);
}

TEST_F(Lists, TrackClicksJumpAPage) {
    auto f = open(20, 5);
    RecordList& l = f->list;
    const int travel = l.Travel();
    // Below the thumb: the new last visible line is selected.
    Press(l.ScrBarPct.Widget(), 60, l.ScrBarPct.Height() - 30);
    Release(l.ScrBarPct.Widget(), 60, l.ScrBarPct.Height() - 30);
    EXPECT_EQ(l.ScrPntPct.Top(), travel);
    EXPECT_EQ(f->lst.IdxTop, 16);
    EXPECT_EQ(f->lst.IdxSel, 20);
    // Above it: the new first visible line.
    Press(l.ScrBarPct.Widget(), 60, 0);
    Release(l.ScrBarPct.Widget(), 60, 0);
    EXPECT_EQ(f->lst.IdxTop, 0);
    EXPECT_EQ(f->lst.IdxSel, 1);
    EXPECT_TRUE(l.RecLstPct.HasFocus());
}

TEST_F(Lists, ThumbDragScrollsAndSelectsOnRelease) {
    auto f = open(20, 5);
    RecordList& l = f->list;
    const int travel = l.Travel();
    QWidget* thumb = l.ScrPntPct.Widget();
    Press(thumb, 60, 150);
    EXPECT_EQ(f->hover.IdxHov, hov::ThumbDrag);
    EXPECT_EQ(f->lst.IdxSel, 0);
    EXPECT_FALSE(l.RecLstPct.AutoRedraw());
    // Half the travel down: IdxTop from the thumb's top.
    Move(thumb, 60, 150 + travel / 2.0, ui::kLeftButton);
    const int p = l.ScrPntPct.Top();
    EXPECT_NEAR(p, travel / 2.0, 15);
    EXPECT_EQ(f->lst.IdxTop, int(RoundHalfEven(p * 16.0 / travel)));
    const int top = f->lst.IdxTop;
    Release(thumb, 60, 150);
    EXPECT_EQ(f->lst.IdxSel, top + 1);
    EXPECT_TRUE(l.RecLstPct.AutoRedraw());
    EXPECT_EQ(f->hover.IdxHov, hov::Thumb);
    // The pointer is put back on the thumb where it was grabbed.
    const QPoint pos = ui::GetCursorPos();
    EXPECT_EQ(pos.x(), int(RoundHalfEven((f->Left() + l.ScrBarPct.Left() + 75) / 15.0)));
    EXPECT_EQ(pos.y(),
              int(RoundHalfEven((f->Top() + l.ScrBarPct.Top() + l.ScrPntPct.Top() + 150) / 15.0)));

    // Dragged to the end of the travel: the last line is selected.
    Press(thumb, 60, 150);
    Move(thumb, 60, 150 + travel + 600, ui::kLeftButton);
    EXPECT_EQ(l.ScrPntPct.Top(), travel);
    EXPECT_EQ(f->lst.IdxTop, 16);
    Release(thumb, 60, 150);
    EXPECT_EQ(f->lst.IdxSel, 20);
    EXPECT_EQ(f->ListPixel(f->Grab(), 90, MrgLst + 3 * HghRec + 100), ColFrm);
}

TEST_F(Lists, SizeGripAndRowCountKeys) {
    auto f = open(20, 5);
    RecordList& l = f->list;
    const int H = f->Height();
    EXPECT_EQ(H, ListForm::ListTop + RecordList::ListHeight(5) + 750);
    EXPECT_EQ(l.SizImg.Top(), H - 90);
    QWidget* grip = l.SizImg.Widget();
    // Up by three rows would leave two: refused during the move.
    Press(grip, 600, 30);
    EXPECT_FALSE(l.RecLstPct.Visible());
    Move(grip, 600, 30 - 3 * HghRec, ui::kLeftButton);
    EXPECT_EQ(f->Height(), H);
    // Down by two rows and a half.
    Move(grip, 600, 30 + 2 * HghRec + 135, ui::kLeftButton);
    EXPECT_EQ(f->Height(), H + 2 * HghRec + 135);
    Release(grip, 600, 30);
    EXPECT_EQ(f->lst.NrwLst, 7);
    EXPECT_EQ(f->Height(), ListForm::ListTop + RecordList::ListHeight(7) + 750);
    EXPECT_EQ(f->lst.IdxSel, 1);
    EXPECT_EQ(f->lst.IdxTop, 0);
    EXPECT_TRUE(l.RecLstPct.Visible());
    EXPECT_EQ(f->hover.IdxHov, hov::Grip);

    // Alt with + and - change the rows one at a time within 3 to 99.
    f->Key(key::Plus, ui::kAltMask);
    EXPECT_EQ(f->lst.NrwLst, 8);
    f->Key(key::Subtract, ui::kAltMask);
    f->Key(key::Minus, ui::kAltMask);
    EXPECT_EQ(f->lst.NrwLst, 6);
    f->list.SizForm(3);
    f->Key(key::Minus, ui::kAltMask);
    EXPECT_EQ(f->lst.NrwLst, 3);
    f->list.SizForm(99);
    f->Key(key::Add, ui::kAltMask);
    EXPECT_EQ(f->lst.NrwLst, 99);
}

}  // namespace
