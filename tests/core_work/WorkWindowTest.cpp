// The work-window convention on small test windows: load place and OpnWrk, the active and
// inactive looks, the unload sequence with its zoom target for BsyCtr 0 and 1, Shift+Tab from
// window to window, hide and restore, the hover texts and icons, the ink rules of the info
// panel, the help and hint keys.
#include "core/KitSlots.h"
#include "core/Globals.h"
#include "core/KvrDmy.h"
#include "core/KvrInf.h"
#include "core/Messages.h"
#include "core/WorkPictures.h"
#include "core/WorkWindow.h"
#include "core/WorkWindows.h"
#include "common/UiTesting.h"

#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvr;
using namespace kvr::uitest;
namespace key = kvr::ui::key;

namespace {

struct TestWork : WorkWindow {
    std::vector<int> commands;
    int checks = 0;
    bool openAtCheck = false;
    TestWork(int k, WrkLst& l) : WorkWindow(k, l) {
        TagFrm = QStringLiteral("0%1").arg(k) + QStringLiteral("01");
        icons.Add(1, WorkIconPicture(1), 0);
        icons.Add(2, WorkIconPicture(2), 510);
        Register();
    }
    void LodForm() override {
        WorkLayout L;
        L.width = 6000;
        L.listLeft = 450;
        L.listTop = 1290;
        L.listWidth = 5100;
        LayWorkWindow(L);
    }
    std::optional<HoverText> HoverTextOf(int code) override {
        if (code == 0) return HoverText{QStringLiteral("Idle %1").arg(Number)};
        if (code == 201) return HoverText{QStringLiteral("First icon")};
        if (code == 202) return HoverText{QStringLiteral("Second icon"), true};
        return WorkWindow::HoverTextOf(code);
    }
    void IconCommand(int n) override { commands.push_back(n); }
    void DefaultCommand() override { commands.push_back(0); }
    void BeforeUnload() override {
        ++checks;
        openAtCheck = IsWorkWindowOpen(Number);
    }
    QPointF Target() { return ZoomTarget(); }
    void Fill(int n) {
        lst.NbrRec = n;
        for (int i = 1; i <= n; ++i) lst.TxtRec[i] = QStringLiteral("Line %1").arg(i);
        lst.IdxSel = n > 0 ? 1 : 0;
        lst.IdxTop = 0;
        list.showRecord = [this](int rec, int y) {
            list.RecLstPct.SetCurrentX(300);
            list.RecLstPct.SetCurrentY(y);
            list.RecLstPct.Print(lst.TxtRec[rec], false);
        };
    }
    // Whether the info panel shows any pixel of the ink.
    bool PanelHasInk(ui::Color ink) {
        const QImage img = Grab();
        for (double x = InfPnlPct().Left() + 120; x < InfPnlPct().Left() + 3000; x += 15)
            for (double y = InfPnlPct().Top() + 45; y < InfPnlPct().Top() + 255; y += 15)
                if (ui::ColorAt(img, x, y) == ink) return true;
        return false;
    }
};

class WorkWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ui::Host::Get().SetScreenSize(1024, 768);
        OpnWrk = QStringLiteral("     ");
        LngKvr = QStringLiteral("ENG");
        KitCalls().showMessage = [this] {
            messages.push_back(TxtMsg);
            TxtMsg.clear();
        };
        // The bar as the kit sees it: a window to pass the focus to, a point to shrink toward
        // while the program ends, and the icons that follow the windows that close.
        bar.SetCaption(QStringLiteral("Bar"));
        bar.Move(3000, 0, 9000, 1200);
        KitCalls().focusBar = [this] { bar.SetFocus(); };
        KitCalls().closingZoomTarget = [] { return QPointF(9500, 450); };
        KitCalls().workWindowClosed = [this](int k) { closedIcons.push_back(k); };
        for (int k = 1; k <= 4; ++k) {
            lists[k].Lft = 300 + 900 * k;
            lists[k].Top = 300 + 600 * k;
            lists[k].NrwLst = 4;
            windows[k] = std::make_unique<TestWork>(k, lists[k]);
            windows[k]->Fill(8);
        }
    }
    void TearDown() override {
        for (int k = 1; k <= 4; ++k)
            if (windows[k]->IsLoaded()) windows[k]->Unload();
        if (bar.IsLoaded()) bar.Unload();
        BsyCtr = 0;
    }
    TestWork& open(int k) {
        windows[k]->Show();
        Settle();
        return *windows[k];
    }
    // Closes the info window right after it has opened, noting what it was asked for and how
    // the info icon of window w looked meanwhile.
    void closeInfoSoon(TestWork& w) {
        QTimer::singleShot(0, [this, &w] {
            tags.push_back(KVR_INF().Visible() ? TagInf : QStringLiteral("not shown"));
            infoIconTops.push_back(int(w.icons.WrkCtrImg[48].Top()));
            KVR_INF().SendKey(key::Escape, 0);
        });
    }
    WrkLst lists[5];
    std::unique_ptr<TestWork> windows[5];
    ui::Form bar;
    std::vector<int> closedIcons;
    std::vector<QString> messages, tags;
    std::vector<int> infoIconTops;
};

TEST_F(WorkWindows, LoadPlacesTheWindowAndMarksItOpen) {
    lists[1].Lft = 14000;  // beyond the right edge: moved back onto the screen
    lists[1].Top = -300;   // a negative top stays
    TestWork& w = open(1);
    EXPECT_EQ(OpnWrk, QString("*    "));
    EXPECT_EQ(w.Left(), 15360 - 6000);
    EXPECT_EQ(w.Top(), -300);
    EXPECT_EQ(w.Height(), 1290 + 4 * HghRec + MrgLst + 60 + 750);
    EXPECT_EQ(w.InfPnlPct().Top(), w.Height() - 390);
    EXPECT_EQ(w.list.SizImg.Top(), w.Height() - 90);
    EXPECT_EQ(w.icons.WrkCtrPct.Left() + w.icons.WrkCtrPct.Width(), w.WinCtrPct().Left() - 120);
    EXPECT_TRUE(w.icons.Has(48));
    EXPECT_FALSE(w.AutoRedraw());
    EXPECT_EQ(w.IdxHov, 0);
    EXPECT_TRUE(w.PanelHasInk(InkBlue));
    // A second show only brings it to the front.
    open(1);
    EXPECT_EQ(w.checks, 0);

    // A work window without lines shows its list grey and disabled.
    windows[2]->Fill(0);
    TestWork& e = open(2);
    EXPECT_FALSE(e.list.RecLstPct.Enabled());
    EXPECT_EQ(ui::ColorAt(e.Grab(), 1000, 1500), 0x808080);
    EXPECT_EQ(OpnWrk, QString("**   "));
}

// The window drew its whole face before it was shown; its first exposure is still a repaint.
TEST_F(WorkWindows, FirstPaintHidesTheGreyCover) {
    // The cover stands under the window while it is placed and framed; the window's first
    // paint takes it away, whether the opening zoom let it come or the window system does
    // later. The wait ends with that paint; its limit only keeps a broken build from hanging.
    windows[1]->Show();
    EXPECT_TRUE(QTest::qWaitFor([] { return !KVR_DMY().Visible(); }, 30000));
}

TEST_F(WorkWindows, ActiveAndInactiveLooks) {
    TestWork& a = open(1);
    const int y = MrgLst + (lists[1].IdxSel - 1) * HghRec;
    auto framePixel = [&] {
        const ui::PictureBox& l = a.list.RecLstPct;
        return ui::ColorAt(a.Grab(), l.Left() + 90, l.Top() + y + 100);
    };
    EXPECT_EQ(a.HdrImg().Top(), 0);
    EXPECT_EQ(framePixel(), ColFrm);
    open(2);
    EXPECT_EQ(a.HdrImg().Top(), -900);
    EXPECT_EQ(a.InfPnlPct().ForeColor(), InkGrey);
    EXPECT_TRUE(a.PanelHasInk(InkGrey));
    EXPECT_EQ(framePixel(), ColLst);
    a.SetFocus();
    Settle();
    EXPECT_EQ(a.HdrImg().Top(), 0);
    EXPECT_EQ(a.InfPnlPct().ForeColor(), InkBlue);
    EXPECT_EQ(framePixel(), ColFrm);
}

TEST_F(WorkWindows, HoverCodesLightIconsAndWriteTexts) {
    TestWork& w = open(1);
    Move(w.icons.WrkCtrImg[1].Widget(), 60, 60);
    EXPECT_EQ(w.IdxHov, 201);
    EXPECT_EQ(w.icons.WrkCtrImg[1].Top(), -300);
    // Icon 2's text is a warning: red ink, the icon stays unlit; icon 1 goes back.
    Move(w.icons.WrkCtrImg[2].Widget(), 60, 60);
    EXPECT_EQ(w.IdxHov, 202);
    EXPECT_EQ(w.icons.WrkCtrImg[1].Top(), 0);
    EXPECT_EQ(w.icons.WrkCtrImg[2].Top(), 0);
    EXPECT_TRUE(w.PanelHasInk(InkRed));
    // A press runs the icon's command.
    Click(w.icons.WrkCtrImg[1].Widget(), 60, 60);
    EXPECT_EQ(w.commands, std::vector<int>{1});
    // The bare window: the idle text, no icon lit; a code without a text keeps the panel.
    Move(w.Widget(), 3000, 900);
    EXPECT_EQ(w.IdxHov, 0);
    EXPECT_EQ(w.icons.WrkCtrImg[1].Top(), 0);
    const QImage before = w.InfPnlPct().PersistentImage();
    Move(w.list.RecLstPct.Widget(), 600, 300);
    EXPECT_EQ(w.IdxHov, 501);
    EXPECT_EQ(w.InfPnlPct().PersistentImage(), before);
    // Ctrl+Tab walks icons 1, 2, 48 and the close box; Ctrl+Enter runs the one under it.
    const int cycle[] = {201, 202, 248, 300, 201};
    for (int code : cycle) {
        Key(w, key::Tab, ui::kCtrlMask);
        Settle();
        EXPECT_EQ(w.IdxHov, code);
    }
    Key(w, key::Return, ui::kCtrlMask);
    EXPECT_EQ(w.commands, (std::vector<int>{1, 1}));
}

TEST_F(WorkWindows, InfoPanelInkFollowsTheWindowsRule) {
    // Window 1 sets blue on every call, window 2 keeps the ink that activation, deactivation
    // or a warning left; window 3 takes the focus from both.
    windows[1]->hover.blueEveryCall = true;
    TestWork& blue = open(1);
    TestWork& plain = open(2);
    open(3);
    ASSERT_FALSE(blue.IsActive());
    ASSERT_FALSE(plain.IsActive());
    // Inactive, the idle text: blue in window 1, grey in window 2.
    EXPECT_TRUE(blue.PanelHasInk(InkBlue));
    EXPECT_FALSE(blue.PanelHasInk(InkGrey));
    EXPECT_TRUE(plain.PanelHasInk(InkGrey));
    EXPECT_FALSE(plain.PanelHasInk(InkBlue));
    // Two hover calls, a warning and the bare window: both warn in red; afterwards window 1
    // writes blue again, window 2 keeps the red.
    for (TestWork* w : {&blue, &plain}) {
        Move(w->icons.WrkCtrImg[2].Widget(), 60, 60);
        EXPECT_EQ(w->IdxHov, 202);
        EXPECT_TRUE(w->PanelHasInk(InkRed)) << w->Number;
        Move(w->Widget(), 3000, 900);
        EXPECT_EQ(w->IdxHov, 0);
    }
    EXPECT_TRUE(blue.PanelHasInk(InkBlue));
    EXPECT_FALSE(blue.PanelHasInk(InkRed));
    EXPECT_TRUE(plain.PanelHasInk(InkRed));
    EXPECT_FALSE(plain.PanelHasInk(InkBlue));
}

TEST_F(WorkWindows, HelpKeysOpenTheInfoWindowWithTheWindowsTag) {
    TestWork& w = open(2);
    ASSERT_EQ(w.TagFrm, QString("0201"));
    // F1, a press on the info icon, and Ctrl+Enter with the pointer on it.
    closeInfoSoon(w);
    Key(w, key::F1);
    Settle();
    closeInfoSoon(w);
    Click(w.icons.WrkCtrImg[48].Widget(), 60, 60);
    Settle();
    Move(w.icons.WrkCtrImg[48].Widget(), 60, 60);
    ASSERT_EQ(w.IdxHov, 248);
    closeInfoSoon(w);
    Key(w, key::Return, ui::kCtrlMask);
    Settle();
    EXPECT_EQ(tags, std::vector<QString>(3, QString("02010248")));
    // The info icon is lit exactly while the info window is open.
    EXPECT_EQ(infoIconTops, std::vector<int>(3, -300));
    EXPECT_EQ(w.icons.WrkCtrImg[48].Top(), 0);
    EXPECT_FALSE(KVR_INF().IsLoaded());
    EXPECT_TRUE(w.commands.empty());
    EXPECT_TRUE(w.IsLoaded());
}

TEST_F(WorkWindows, CtrlEnterShowsTheKeyboardHintOfHeaderAndBareWindow) {
    TestWork& w = open(1);
    const struct {
        QWidget* at;
        double x, y;
        int code;
        const char* ends;
    } cases[] = {
        {w.HdrPct()->Widget(), 600, 300, 101, "please press  [ALT+Left/Right/Up/Down]."},
        {w.Widget(), 3000, 900, 0, "please press  [CTRL+TAB]."},
    };
    for (const auto& c : cases) {
        messages.clear();
        Move(c.at, c.x, c.y);
        ASSERT_EQ(w.IdxHov, c.code);
        Key(w, key::Return, ui::kCtrlMask);
        Settle();
        ASSERT_EQ(messages.size(), 1u) << c.code;
        EXPECT_TRUE(messages[0].endsWith(QString::fromLatin1(c.ends))) << messages[0].toStdString();
        EXPECT_TRUE(w.IsLoaded());
    }
    // The key is consumed: the list's Enter (the default command) does not run.
    EXPECT_TRUE(w.commands.empty());
}

TEST_F(WorkWindows, UnloadKeepsThePlaceAndShrinksTowardItsTarget) {
    TestWork& w = open(1);
    w.Move(2400, 1800);
    const double cx = 2400 + w.Width() / 2.0, cy = 1800 + w.Height() / 2.0;
    ASSERT_EQ(w.Target(), QPointF(0, 0));
    w.Unload();
    Settle();
    EXPECT_EQ(w.checks, 1);
    EXPECT_TRUE(w.openAtCheck);
    EXPECT_EQ(OpnWrk, QString("     "));
    EXPECT_EQ(lists[1].Lft, 2400);
    EXPECT_EQ(lists[1].Top, 1800);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(closedIcons, std::vector<int>{1}) << "the bar's icon follows at the end of the unload";
    // Shrunk about its own centre.
    EXPECT_NEAR(w.Left() + w.Width() / 2.0, cx, 60);
    EXPECT_NEAR(w.Top() + w.Height() / 2.0, cy, 60);
    // The list record lives on: opened again, the window stands where it was closed.
    open(1);
    EXPECT_EQ(w.Left(), 2400);
    EXPECT_EQ(w.Top(), 1800);

    // While the bar ends the program the window shrinks toward the point the bar gives.
    BsyCtr = 1;
    const QPointF t = w.Target();
    EXPECT_EQ(t, QPointF(9500, 450));
    w.Unload();
    Settle();
    EXPECT_EQ(OpnWrk, QString("     "));
    EXPECT_NEAR(w.Left() + w.Width() / 2.0, t.x(), 120);
    EXPECT_NEAR(w.Top() + w.Height() / 2.0, t.y(), 120);
    EXPECT_LT(w.Width(), 600);
}

TEST_F(WorkWindows, ShiftTabPassesTheFocusOnAndHideRestoreKeepsTheOpenOnes) {
    bar.Show();
    open(1);
    open(2);
    open(4);
    windows[1]->SetFocus();
    Settle();
    const struct {
        int from;
        ui::Form* to;
    } steps[] = {{1, windows[2].get()}, {2, windows[4].get()}, {4, &bar}};
    for (const auto& s : steps) {
        windows[s.from]->SetFocus();
        Settle();
        Key(*windows[s.from], key::Tab, ui::kShiftMask);
        Settle();
        EXPECT_EQ(ui::Host::Get().ActiveForm(), s.to) << s.from;
    }
    EXPECT_TRUE(FocusNextWorkWindow(0));
    EXPECT_EQ(ui::Host::Get().ActiveForm(), windows[1].get());

    HideOpenWorkWindows();
    for (int k : {1, 2, 4}) EXPECT_FALSE(windows[k]->Visible()) << k;
    EXPECT_EQ(OpnWrk, QString("** * "));
    RestoreOpenWorkWindows();
    for (int k : {1, 2, 4}) EXPECT_TRUE(windows[k]->Visible()) << k;
    EXPECT_FALSE(windows[3]->IsLoaded());
    bar.Hide();
}

TEST_F(WorkWindows, AWindowThatGoesEmptiesItsSlots) {
    WrkLst l;
    auto gone = std::make_unique<TestWork>(3, l);  // takes work window 3's slots from windows[3]
    ASSERT_EQ(WorkWindowForm(3), gone.get());
    gone.reset();
    EXPECT_FALSE(WorkWindowRegistered(3));
    EXPECT_EQ(WorkWindowForm(3), nullptr);
    EXPECT_EQ(WorkWindowForm(2), windows[2].get()) << "the other windows keep theirs";
    windows[3]->Register();
    EXPECT_EQ(WorkWindowForm(3), windows[3].get());
}

TEST_F(WorkWindows, RowCountAndRefreshRules) {
    TestWork& w = open(1);
    const int H = w.Height();
    Key(w, key::Add, ui::kAltMask);
    EXPECT_EQ(lists[1].NrwLst, 5);
    EXPECT_EQ(w.Height(), H + HghRec);
    EXPECT_EQ(w.InfPnlPct().Top(), w.Height() - 390);
    // The frame is drawn again around the new height, and the old one is gone without a trace
    // (its grey edge at the old bottom ran across the window's face).
    EXPECT_EQ(ui::ColorAt(w.Grab(), 0, w.Height() - 15), 0);
    const QImage face = w.PersistentImage();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ui::ColorAt(face, 3000, H - 15 - 15 * i), 0xC0C0C0) << "old bottom, pixel " << i;
    // A closed window's list record changes without drawing.
    w.Unload();
    lists[1].NbrRec = 3;
    w.ShowList();
    EXPECT_FALSE(w.IsLoaded());
}

}  // namespace
