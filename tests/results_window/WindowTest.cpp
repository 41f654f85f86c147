// The results window's layout and what it draws at its twips (captions, rows, the grey empty
// list, the frame by activation), its hover texts, keys, hot spots and help tags, the commands'
// messages on an empty or filled list, the printout's icon animation, and what it offers the
// flight calculation.
#include "ResultsFixture.h"
#include "common/ModalSteps.h"

#include "core/HoverCodes.h"
#include "core/InfoPanel.h"
#include "core/KvrInf.h"
#include "platform/ui/Keys.h"

#include <QTemporaryDir>

using namespace kvr;
using namespace kvr::resultstest;
namespace key = kvr::ui::key;

namespace {

// Each stop sits at its own number; element 0 is only a filler, so that the loop from 1 to 14 can
// use the same index here and in TabStp.
const int kStops[15] = {0,    450,  510,  510,  3210, 3630, 3690, 4590,
                        5010, 5070, 5970, 6390, 6450, 7410, 7770};

TEST_F(ResultsWindow, LayoutAtItsTwips) {
    InsertField(Contest, 3);
    // Its parts reach nothing before the window is loaded.
    EXPECT_EQ(ResultsCalls().listPicture(), nullptr);
    LstCmpCtr.Lft = 14000;  // beyond the right edge of the screen
    CmpCtr& s = Open();
    // Twelve rows, the list's margin and 60 twips. The list starts at 1290 and 750 twips lie below
    // it, which makes the window listH + 2040 high.
    const int listH = 12 * HghRec + MrgLst + 60;
    EXPECT_EQ(OpnWrk.mid(1, 1), QString("*"));
    EXPECT_EQ(s.Caption(), QString("KVR-Results"));
    EXPECT_EQ(std::vector<int>({s.Left(), s.Top(), s.Width(), s.Height()}),
              std::vector<int>({wintest::ScreenW - 8655, 1635, 8655, listH + 2040}));
    EXPECT_EQ(LstCmpCtr.Lft, 14000) << "the stored place stays";
    const ui::PictureBox& l = s.list.RecLstPct;
    EXPECT_EQ(std::vector<int>({l.Left(), l.Top(), l.Width(), l.Height()}),
              std::vector<int>({600, 1290, 7920, listH}));
    EXPECT_EQ(std::vector<int>({s.HdrPct()->Left(), s.HdrPct()->Top(), s.HdrPct()->Width(),
                                s.HdrPct()->Height()}),
              std::vector<int>({210, 120, 2640, 900}));
    // The header picture is twice as high as its box of 900: the upper half is for the active
    // window, the lower for the inactive one, switched by moving Top between 0 and -900.
    EXPECT_EQ(s.HdrImg().Height(), 1800);
    EXPECT_EQ(s.WinCtrPct().Left(), 8655 - 390);
    const ui::PictureBox& strip = s.icons.WrkCtrPct;
    EXPECT_EQ(std::vector<int>({strip.Left(), strip.Top(), strip.Width(), strip.Height()}),
              std::vector<int>({3945, 180, 4020, 300}));
    // Left edges inside the icon strip, by icon number. The numbers have gaps because they are not
    // positions: added to 200 they give the hover code, so icon 45 answers as 245.
    const std::pair<int, int> iconLefts[] = {{1, 0},     {2, 870},   {3, 1560},
                                             {4, 2220},  {45, 2970}, {48, 3570}};
    for (auto [n, left] : iconLefts) EXPECT_EQ(s.icons.WrkCtrImg[n].Left(), left) << n;
    EXPECT_EQ(s.icons.WrkCtrImg.Indexes().size(), 6u);
    // 17 frames of 300 twips make 5100, and the strip's box is 300 high, so one frame shows at a
    // time. Top is 0 for the idle frame, -300 for the lit one and lower still while printing.
    EXPECT_EQ(s.icons.WrkCtrImg[45].Height(), 5100) << "the print strip of 17 frames";
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(LstCmpCtr.TabStp[size_t(k)], kStops[k]) << k;
    EXPECT_EQ(s.InfPnlPct().Top(), s.Height() - 390);
    EXPECT_EQ(s.list.SizImg.Top(), s.Height() - 90);
    EXPECT_EQ(s.TagFrm, QString("0301"));

    // The embossed captions above the list: black text with a white copy 15 twips right and
    // down, each with its click area as wide as its text.
    const QImage img = s.Grab();
    const struct {
        const char* text;
        int x;
    } captions[] = {{"Competitor", 990}, {"Flight 1", 3570}, {"Flight 2", 4950},
                    {"Flight 3", 6330},  {"Result", 7770}};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(captions[k - 1].text);
        const int x = captions[k - 1].x;
        const ui::Image& area = s.CptImg[k];
        EXPECT_EQ(std::vector<int>({area.Left(), area.Top(), area.Height()}),
                  std::vector<int>({x, 1050, 210}));
        EXPECT_NEAR(area.Width(), s.TextWidth(QString::fromLatin1(captions[k - 1].text)), 15);
        // Black must occur inside the area and white in the area grown by the copy's shift. The
        // strip to the left must hold no black, which would mean that the text starts before its
        // click area.
        EXPECT_TRUE(wintest::HasColour(img, x, 1050, x + area.Width(), 1260, 0x000000));
        EXPECT_TRUE(wintest::HasColour(img, x, 1050, x + area.Width() + 15, 1275, 0xFFFFFF));
        EXPECT_FALSE(wintest::HasColour(img, x - 150, 1050, x - 15, 1260, 0x000000));
    }
    // Three rows in the list's ink, the fourth empty; the frame of the current competitor.
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(RowInked(r)) << r;
    EXPECT_FALSE(RowInked(4));
    EXPECT_TRUE(s.list.RecLstPct.Enabled());
    EXPECT_TRUE(FrameAt(1, ColFrm));
    EXPECT_FALSE(s.list.ScrBarPct.Visible());

    // The list's parts belong to the window while it is loaded.
    EXPECT_EQ(ResultsCalls().listPicture(), &s.list.RecLstPct);
    s.Unload();
    Settle();
    EXPECT_EQ(ResultsCalls().listPicture(), nullptr);
    EXPECT_EQ(OpnWrk.mid(1, 1), QString(" "));
    EXPECT_EQ(LstCmpCtr.Lft, wintest::ScreenW - 8655);
}

TEST_F(ResultsWindow, ActivationFramesTheCurrentCompetitorAndDeactivationErasesIt) {
    InsertField(Contest, 3);
    CmpCtr& s = Open();
    ClickList(1000, 2);
    ASSERT_TRUE(FrameAt(2, ColFrm));
    flights_.Show();
    Settle();
    ASSERT_FALSE(s.IsActive());
    EXPECT_EQ(s.HdrImg().Top(), -900);
    // Erasing means drawing the frame again in the list's own colour. The current competitor stays
    // what it was, which is why the frame returns to row 2 with the focus.
    EXPECT_TRUE(FrameAt(2, ColLst));
    EXPECT_TRUE(InfoPanelHas(InkBlue)) << "the idle text stays blue";
    s.SetFocus();
    Settle();
    EXPECT_EQ(s.HdrImg().Top(), 0);
    EXPECT_TRUE(FrameAt(2, ColFrm));
}

TEST_F(ResultsWindow, AnEmptyListIsGreyAndTheCommandsSayWhy) {
    CmpCtr& s = Open();
    EXPECT_FALSE(s.list.RecLstPct.Enabled());
    EXPECT_EQ(ui::ColorAt(s.Grab(), 1500, 1500), 0x808080);
    // The list's keys do nothing without competitors; the icons and Enter still answer.
    const int beeps = ui::BeepCount();
    for (int k : {int(key::Insert), int(key::Delete), int(key::Down), int('A')}) Key(s, k);
    Key(s, 'P', ui::kCtrlMask);
    Settle();
    EXPECT_EQ(ui::BeepCount(), beeps);
    EXPECT_TRUE(ModEdt.isEmpty());
    EXPECT_TRUE(rec_.questions.isEmpty());
    // Each round gives two messages, first the one of Enter for editing, then the one of icon 4
    // for removing, which fixes the order of the four texts below.
    for (const char* lang : {"ENG", "GER"}) {
        LngKvr = QString::fromLatin1(lang);
        Key(s, key::Return);
        ClickIcon(4);
    }
    EXPECT_EQ(rec_.messages,
              QStringList({"No Competitor in current Contest wich Data You could Edit.",
                           "- No Competitors stored to Remove -",
                           "- Es sind keine Wettkämpfer für den aktuellen Wettbewerb registriert.",
                           "Es ist kein Wettkämpfer registriert, der gelöscht werden könnte."}));
    rec_.messages.clear();
    ClickIcon(1);
    EXPECT_TRUE(rec_.messages.isEmpty()) << "the copy list opens for an empty list";
    ClickIcon(3);
    EXPECT_EQ(ModEdt, QString("INSERT"));
    for (int n : {1, 3, 4}) {
        EXPECT_TRUE(s.icons.WrkCtrImg[n].Enabled()) << n;
        EXPECT_EQ(s.icons.WrkCtrImg[n].Top(), 0) << n;
    }
    EXPECT_TRUE(s.icons.WrkCtrPct.Enabled());
    // A resize keeps the empty list grey.
    Key(s, key::Add, ui::kAltMask);
    EXPECT_EQ(LstCmpCtr.NrwLst, 13);
    EXPECT_EQ(LstCmpCtr.IdxSel, 0);
    // The probe lies 13 row heights below the top of the list, near its new bottom edge, so the
    // part gained by the resize is checked as well.
    EXPECT_EQ(ui::ColorAt(s.Grab(), 1500, 1290 + 13 * HghRec), 0x808080);
    EXPECT_TRUE(refreshes_.isEmpty());
}

TEST_F(ResultsWindow, KeysAndClicksReachTheirCommands) {
    InsertField(Contest, 3);
    CmpCtr& s = Open();
    const struct {
        const char* what;
        std::function<void()> act;
        const char* modEdt;
        int messages;
    } cases[] = {
        {"Enter", [&] { Key(s, key::Return); }, "UPDATE", 0},
        {"double click on the name", [&] { DoubleClick(ListWidget(), 1500, RowY(1) + 100); },
         "UPDATE", 0},
        {"edit icon", [&] { ClickIcon(2); }, "UPDATE", 0},
        {"Insert", [&] { Key(s, key::Insert); }, "INSERT", 0},
        {"add icon", [&] { ClickIcon(3); }, "INSERT", 0},
        {"load icon with competitors", [&] { ClickIcon(1); }, "", 1},
        {"Shift+Insert does nothing", [&] { Key(s, key::Insert, ui::kShiftMask); }, "", 0},
    };
    QStringList messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are emptied before each entry, so a mode or message left by the previous
        // one cannot pass for the result of this one.
        ModEdt.clear();
        rec_.messages.clear();
        s.list.RecLstPct.SetFocus();
        c.act();
        Settle();
        EXPECT_EQ(ModEdt, QString(c.modEdt));
        EXPECT_EQ(rec_.messages.size(), c.messages);
        messages << rec_.messages;
        for (int n : {1, 2, 3}) {
            EXPECT_TRUE(s.icons.WrkCtrImg[n].Enabled()) << n;
            EXPECT_EQ(s.icons.WrkCtrImg[n].Top(), 0) << n;
        }
    }
    EXPECT_EQ(messages, QStringList{"You can import Competitors from another Contest, when "
                                         "for the current Contest no Competitors are "
                                         "registered."});
    LngKvr = QStringLiteral("GER");
    ClickIcon(1);
    EXPECT_EQ(rec_.messages.last(),
              QString("Wettkämpfer können nur dann aus einem anderen gespeicherten Wettbewerb "
                      "übernommen werden, wenn für den aktuellen Wettbewerb noch keine "
                      "Wettkämpfer eingetragen sind."));
    // Delete asks about the current competitor; Esc closes the window.
    ClickList(1000, 2);
    s.list.RecLstPct.SetFocus();
    Key(s, key::Delete);
    EXPECT_EQ(rec_.questions, QStringList{"Sind Sie sicher, daß Sie den Wettkämpfer mit der "
                                          "StartNummer 002 aus diesem Wettbewerb entfernen "
                                          "möchten?"});
    Key(s, key::Escape);
    Settle();
    EXPECT_FALSE(s.IsLoaded());
}

TEST_F(ResultsWindow, ListKeysWithTheWindowsDifferences) {
    InsertField(Contest, 20);
    CmpCtr& s = Open();
    OpenOthers();
    s.list.RecLstPct.SetFocus();
    // This becomes the second part of each refresh entry: with competitor 14 current, F14.2 and
    // C14.2 are noted.
    IdxFly = 2;
    // IdxTop counts the lines scrolled away above the twelve visible ones. PageDown takes the
    // selection from 2 to 14, and the top stops at 9, where competitor 20 stands on row 11. End
    // then changes only the selection, while Ctrl+Down moves selection and top by one.
    const struct {
        int key, shift;
        int sel, top;
        bool beep;
    } steps[] = {
        {key::Home, 0, 1, 0, false},   // on the first line: no beep
        {key::Down, 0, 2, 0, false},   {key::PageDown, 0, 14, 9, false},
        {key::End, 0, 20, 9, false},   {key::Down, 0, 20, 9, false},  // scrolled to the end
        {key::Home, 0, 1, 0, false},   {'A', 0, 1, 0, true},          // any other key beeps
        {'X', ui::kCtrlMask, 1, 0, false}, {'X', ui::kShiftMask, 1, 0, false},
        {key::Down, ui::kCtrlMask, 2, 1, false},
    };
    // This list grows over the steps and the recorded one is not emptied, so a step that keeps the
    // current competitor fails if it announces it again.
    QStringList expected;
    for (const auto& st : steps) {
        SCOPED_TRACE(testing::Message() << st.key << "/" << st.shift);
        const int beeps = ui::BeepCount();
        const int before = LstCmpCtr.IdxSel;
        Key(s, st.key, st.shift);
        Settle();
        EXPECT_EQ(LstCmpCtr.IdxSel, st.sel);
        EXPECT_EQ(LstCmpCtr.IdxTop, st.top);
        EXPECT_EQ(ui::BeepCount() - beeps, st.beep ? 1 : 0);
        if (st.sel != before)
            expected << QStringLiteral("F%1.2").arg(st.sel) << QStringLiteral("C%1.2").arg(st.sel);
        EXPECT_EQ(refreshes_, expected) << "the others follow every new current competitor";
    }
}

TEST_F(ResultsWindow, RowCountByKeysAndGripMakesTheFirstCompetitorCurrent) {
    InsertField(Contest, 20);
    CmpCtr& s = Open();
    OpenOthers();
    // Everything below the list hangs on its lower edge: the text panel 360 twips under it, the
    // grip 660 and the window's own edge 750. One row more shifts all three by HghRec.
    auto expectLayout = [&](int rows) {
        const int bottom = 1290 + rows * HghRec + MrgLst + 60;
        EXPECT_EQ(LstCmpCtr.NrwLst, rows);
        EXPECT_EQ(s.list.RecLstPct.Height(), bottom - 1290);
        EXPECT_EQ(s.InfPnlPct().Top(), bottom + 360);
        EXPECT_EQ(s.list.SizImg.Top(), bottom + 660);
        EXPECT_EQ(s.Height(), bottom + 750);
    };
    // The row counts build on one another from the twelve at the start, so the order of the
    // entries matters.
    const struct {
        int key, shift, rows;
    } keys[] = {{key::Add, ui::kAltMask, 13},
                {key::Plus, ui::kAltMask | ui::kShiftMask, 14},
                {key::Add, ui::kAltMask | ui::kCtrlMask, 15},
                {key::Minus, ui::kAltMask | ui::kCtrlMask, 14},
                {key::Subtract, ui::kAltMask, 13}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.rows);
        // Another current competitor is set directly, so that the return to 1 and the single pair
        // of refreshes can be seen after every key.
        LstCmpCtr.IdxSel = 5;
        refreshes_.clear();
        Key(s, k.key, k.shift);
        Settle();
        expectLayout(k.rows);
        EXPECT_EQ(LstCmpCtr.IdxSel, 1);
        EXPECT_EQ(LstCmpCtr.IdxTop, 0);
        EXPECT_EQ(refreshes_, QStringList({"F1.1", "C1.1"}));
    }
    EXPECT_EQ(s.Left(), 6690) << "no move by those keys";
    // The grip: dragged down by two rows and released.
    LstCmpCtr.IdxSel = 5;
    refreshes_.clear();
    QWidget* grip = s.list.SizImg.Widget();
    Press(grip, 600, 30);
    // The 20 twips beyond two row heights show that the drag is brought to whole rows: 13 become
    // 15, with no part of a row left over.
    Move(grip, 600, 30 + 2 * HghRec + 20, ui::kLeftButton);
    Release(grip, 600, 30 + 2 * HghRec + 20);
    Settle();
    expectLayout(15);
    EXPECT_EQ(LstCmpCtr.IdxSel, 1);
    EXPECT_EQ(refreshes_, QStringList({"F1.1", "C1.1"}));
    // The limits: 99 and 3 rows.
    s.CmpCtrSizForm(99);
    Key(s, key::Add, ui::kAltMask);
    EXPECT_EQ(LstCmpCtr.NrwLst, 99);
    s.CmpCtrSizForm(3);
    Key(s, key::Minus, ui::kAltMask);
    EXPECT_EQ(LstCmpCtr.NrwLst, 3);
}

TEST_F(ResultsWindow, HoverTextsOfItsElements) {
    InsertField(Contest, 2);
    CmpCtr& s = Open();
    RecordHoverTexts();
    // Codes from 201 to 248 are 200 plus the icon number; the others belong to the header, the
    // grip, the captions, the close button and the list. The last member says whether the pointer
    // switches an icon to its lit frame.
    const struct {
        QWidget* at;
        int code;
        const char* text;
        bool lit;
    } cases[] = {
        {s.icons.WrkCtrImg[1].Widget(), 201, "Option only available for an empty CompetitorList",
         false},
        {s.icons.WrkCtrImg[2].Widget(), 202, "Edit CompetitorData  [ Enter ]", true},
        {s.icons.WrkCtrImg[3].Widget(), 203, "Add Competitor  [ Insert ]", true},
        {s.icons.WrkCtrImg[4].Widget(), 204, "Remove Competitor  [ Delete ]", true},
        {s.icons.WrkCtrImg[45].Widget(), 245, "Print ResultList  [ Ctrl + P ]", true},
        {s.icons.WrkCtrImg[48].Widget(), 248, "Info about ResultList  [ F1 ]", true},
        {s.WinCtrImg().Widget(), 300, "Close Window  [ALT + F4]", false},
        {s.CptImg[3].Widget(), 299, "Click to get Information about Data in this Column", false},
        {ListWidget(), 501,
         "Click on Competitor which Data You want to Edit or Delete - DoubleClick on result "
         "which fly You want to see",
         false},
        {s.list.SizImg.Widget(), 111, "Change Size of the DataWindow  [ Alt +/- ]", false},
        {s.HdrPct()->Widget(), 101, "Move Window  [ Alt + <- | -> ]", false},
    };
    const auto last = [&] { return LastHoverText(); };
    // Another text goes in first, so the idle text expected in the first round must have been
    // written by the move over the bare window.
    s.SetInfText(hov::Header);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Move(s.Widget(), 3000, 1000);
        Settle();
        EXPECT_EQ(last(), QString("List of Competitors and Results for current Contest ..."));
        EXPECT_TRUE(InfoPanelHas(InkBlue));
        Move(c.at, 60, 60);
        Settle();
        EXPECT_EQ(s.IdxHov, c.code);
        EXPECT_EQ(last(), QString(c.text));
        // The range leaves out the codes that belong to no icon of the strip, for which the
        // subtraction would give a wrong index, such as 301 for the list.
        if (c.code > 200 && c.code < 299) {
            EXPECT_EQ(s.icons.WrkCtrImg[c.code - 200].Top(), c.lit ? -300 : 0);
        }
        EXPECT_EQ(InfoPanelHas(InkRed), c.code == 201) << "the hint on icon 1 is red";
    }
    // The text of the grip's drag, and icon 1 lit over an empty list.
    s.SetInfText(hov::GripDrag);
    EXPECT_EQ(last(), QString("Move Mouse to Change Size of the DataWindow"));
    // Only the count is set to 0 and the list is not reloaded: the hover text and the lit frame go
    // by the count at the moment the pointer arrives.
    LstCmpCtr.NbrRec = 0;
    Move(s.Widget(), 3000, 1000);
    Move(s.icons.WrkCtrImg[1].Widget(), 60, 60);
    Settle();
    EXPECT_EQ(last(), QString("Load Competitors from other Contest"));
    EXPECT_EQ(s.icons.WrkCtrImg[1].Top(), -300);
    EXPECT_TRUE(InfoPanelHas(InkBlue));
}

TEST_F(ResultsWindow, CtrlTabWalksTheHotSpotsAndCtrlEnterRunsThem) {
    InsertField(Contest, 2);
    CmpCtr& s = Open();
    const double strip = s.Left() + s.icons.WrkCtrPct.Left();
    const double iconY = s.Top() + 450.0;
    // Screen places in twips where the pointer must land. Icon 45 is aimed at 180 twips from its
    // left edge, the other icons of the strip at 150. The last entry repeats 201 because the walk
    // starts over after the close button.
    const struct {
        int code;
        double x, y;
    } cycle[] = {{201, strip + 0 + 150, iconY},    {202, strip + 870 + 150, iconY},
                 {203, strip + 1560 + 150, iconY}, {204, strip + 2220 + 150, iconY},
                 {245, strip + 2970 + 180, iconY}, {248, strip + 3570 + 150, iconY},
                 {300, s.Left() + s.WinCtrPct().Left() + 90.0, s.Top() + 270.0},
                 {201, strip + 150, iconY}};
    for (const auto& c : cycle) {
        SCOPED_TRACE(c.code);
        Key(s, key::Tab, ui::kCtrlMask);
        Settle();
        EXPECT_EQ(s.IdxHov, c.code);
        // 15 twips make one pixel. With the window at 6690, icon 1 is met at 6690 + 3945 + 150 =
        // 10785 twips, which is pixel 719.
        EXPECT_EQ(ui::GetCursorPos(), QPoint(int(c.x / 15), int(c.y / 15)));
    }
    // On icon 3: the add command.
    Key(s, key::Tab, ui::kCtrlMask);
    Key(s, key::Tab, ui::kCtrlMask);
    Settle();
    // The walk ended on icon 1, so two more steps reach icon 3. A wrong place ends the test here,
    // as Ctrl+Enter would run another command.
    ASSERT_EQ(s.IdxHov, 203);
    Key(s, key::Return, ui::kCtrlMask);
    Settle();
    EXPECT_EQ(ModEdt, QString("INSERT"));
    // On the bare window: the keyboard hint.
    Move(s.Widget(), 3000, 1000);
    Settle();
    Key(s, key::Return, ui::kCtrlMask);
    Settle();
    // With no message recorded, value(0) gives an empty string, where a plain index would run past
    // the end. Only the first sentence, 40 characters, is compared.
    EXPECT_EQ(rec_.messages.value(0).left(40), QString("MousePointer is not placed on a HotSpot."));
}

TEST_F(ResultsWindow, HelpTagsOfTheWindowAndItsCaptions) {
    InsertField(Contest, 2);
    CmpCtr& s = Open();
    QStringList tags;
    bool iconLit = true;
    // Queued before the action that opens the info window, so that it runs while that window is
    // up: it notes the tag, looks at the icon and closes the window with Esc. If nothing opened,
    // "not shown" spoils the comparison at the end.
    auto closeInfoSoon = [&] {
        QTimer::singleShot(0, [&] {
            tags << (KVR_INF().Visible() ? TagInf : QStringLiteral("not shown"));
            iconLit = iconLit && s.icons.WrkCtrImg[48].Top() == -300;
            KVR_INF().SendKey(key::Escape, 0);
        });
    };
    QStringList expected;
    closeInfoSoon();
    s.list.RecLstPct.SetFocus();
    Key(s, key::F1);
    Settle();
    // The window's tag 0301 followed by the info icon's hover code 248 in four digits; F1 and the
    // icon lead to the same tag.
    expected << "03010248";
    closeInfoSoon();
    ClickIcon(48);
    expected << "03010248";
    for (int k = 1; k <= 5; ++k) {
        closeInfoSoon();
        Click(s.CptImg[k].Widget(), 30, 60);
        Settle();
        // The five captions give 11 to 15 behind 030105, so a click on "Flight 2" (k = 3) asks for
        // 03010513.
        expected << QStringLiteral("030105%1").arg(10 + k);
    }
    EXPECT_EQ(tags, expected);
    EXPECT_TRUE(iconLit) << "the info icon is lit while the info window is up";
    EXPECT_EQ(s.icons.WrkCtrImg[48].Top(), 0);
}

// ---- print ----------------------------------------------------------------------------------

// The printouts of these tests go to a PDF file of their own (or to a place that cannot be
// written, which is how a printer that does not answer shows).
using test::PrintTo;

TEST_F(ResultsWindow, PrintPlaysTheIconStripAndEndsWithItsText) {
    QTemporaryDir out;
    const PrintTo pdf(out.filePath(QStringLiteral("results.pdf")));
    InsertField(Contest, 3);
    CmpCtr& s = Open();
    ClickList(1000, 2);
    s.list.RecLstPct.SetFocus();
    RecordHoverTexts();
    ui::Image& icon = s.icons.WrkCtrImg[45];
    std::vector<int> tops;
    bool redWhilePlaying = false, disabledWhilePlaying = true, frameWhilePlaying = false;
    // The replaced clock runs the lambda at each reading, so the strip is sampled in step with its
    // own time and not with the machine's speed. Panel, window and list frame are looked at only
    // on frame -1500, in the middle of the play.
    test::SteppingClock(0.01, [&] {
        tops.push_back(icon.Top());
        if (icon.Top() == -1500) {
            redWhilePlaying = redWhilePlaying || InfoPanelHas(InkRed);
            disabledWhilePlaying = disabledWhilePlaying && !s.Enabled();
            frameWhilePlaying = frameWhilePlaying || FrameAt(2, ColFrm);
        }
    });
    Key(s, 'P', ui::kCtrlMask);
    Settle();
    // The lambda refers to variables of this test, so the clock must be given back before they go
    // out of scope.
    ui::ResetClockSource();
    // The frames in order and how many clock reads each stayed.
    std::vector<std::pair<int, int>> play;
    // Turns the samples into runs: -600, -600, -900 becomes {-600, 2} and {-900, 1}. The lit frame
    // -300 is no part of the play and is skipped; empty() is asked first because back() needs an
    // element.
    for (int t : tops) {
        if (t == -300) continue;
        if (play.empty() || play.back().first != t) play.push_back({t, 0});
        ++play.back().second;
    }
    std::vector<int> frames;
    for (const auto& f : play) frames.push_back(f.first);
    EXPECT_EQ(frames, std::vector<int>({-600, -900, -1200, -1500, -1800, -2100, -2400, -2700,
                                        -3000, -3300, -3600, -3900, -4200, -4500}));
    // EXPECT_EQ does not stop the test, so the count is checked again before the runs are indexed.
    // At 0.01 per reading, 8 readings are 0.08 and the pause adds 0.1. The last frame is not
    // timed.
    if (frames.size() == 14) {
        for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(play[i].second, 8, 1.5) << i;
        EXPECT_NEAR(play[8].second, 8 + 10, 2.5) << "the pause after -3000";
        for (size_t i = 9; i < 13; ++i) EXPECT_NEAR(play[i].second, 6, 1.5) << i;
    }
    EXPECT_TRUE(redWhilePlaying) << "\"Printing ResultList ...\" in red";
    EXPECT_TRUE(disabledWhilePlaying);
    EXPECT_FALSE(frameWhilePlaying) << "the frame is erased meanwhile";
    EXPECT_TRUE(rec_.messages.isEmpty());
    EXPECT_EQ(icon.Top(), 0);
    EXPECT_TRUE(s.Enabled());
    EXPECT_EQ(s.IdxHov, 0);
    // The text is compared as a picture: the panel is kept as it looks after printing, then
    // written again with the expected words, and the two must be equal.
    const QImage shown = s.InfPnlPct().PersistentImage();
    WrtInfText(s, QStringLiteral("ResultList was printed."));
    EXPECT_EQ(shown, s.InfPnlPct().PersistentImage());
    EXPECT_TRUE(FrameAt(2, ColFrm));
    // The text stays over the bare window until the pointer reaches something.
    written_.clear();
    Move(s.Widget(), 3000, 1000);
    Settle();
    EXPECT_EQ(written_, QStringList());
    Move(s.icons.WrkCtrImg[2].Widget(), 60, 60);
    Move(s.Widget(), 3000, 1000);
    Settle();
    EXPECT_EQ(written_, QStringList({"Edit CompetitorData  [ Enter ]",
                                    "List of Competitors and Results for current Contest ..."}));
}

TEST_F(ResultsWindow, AFailedPrintoutShowsItsMessageAndPlaysNoStrip) {
    const PrintTo pdf(QStringLiteral("/nonexistent-dir/x/results.pdf"));
    InsertField(Contest, 2);
    CmpCtr& s = Open();
    ui::Image& icon = s.icons.WrkCtrImg[45];
    // Keeps the lowest Top seen. -300 is allowed, being the lit frame, while the animation would
    // bring -600 or lower.
    int lowest = 0;
    test::SteppingClock(0.01, [&] { lowest = std::min(lowest, int(icon.Top())); });
    ClickIcon(45);
    Settle();
    ui::ResetClockSource();
    EXPECT_EQ(rec_.messages, QStringList{"- No Response from Printer -"});
    EXPECT_GE(lowest, -300) << "no strip animation after a failure";
    EXPECT_EQ(icon.Top(), 0);
    EXPECT_TRUE(s.Enabled());
    EXPECT_FALSE(InfoPanelHas(InkRed)) << "the idle text in blue again";
}

// ---- what the flight calculation asks of the window -----------------------------------------

TEST_F(ResultsWindow, TheCallsOfTheFlightCalculation) {
    InsertField(Contest, 20);
    CmpCtrLodList();
    CmpCtr& s = w();
    // A window that is not loaded stays so.
    s.ResultsSetEnabled(false);
    s.ResultsSetFocus();
    s.ResultsEnableList();
    s.ResultsDrwScrBar();
    s.ResultsSetScrPointer();
    EXPECT_FALSE(s.IsLoaded());
    s.ResultsShow();
    Settle();
    ASSERT_TRUE(s.IsLoaded());
    EXPECT_EQ(OpnWrk.mid(1, 1), QString("*"));
    s.ResultsSetEnabled(false);
    EXPECT_FALSE(s.Enabled());
    s.ResultsSetEnabled(true);
    EXPECT_TRUE(s.Enabled());
    // Switched off by hand first, so that the call has something to restore. The scroll bar below
    // is hidden for the same reason; 20 competitors in twelve rows need it.
    s.list.RecLstPct.SetEnabled(false);
    s.ResultsEnableList();
    EXPECT_TRUE(s.list.RecLstPct.Enabled());
    s.list.ScrBarPct.SetVisible(false);
    s.ResultsDrwScrBar();
    EXPECT_TRUE(s.list.ScrBarPct.Visible());
    const int top = s.list.ScrPntPct.Top();
    LstCmpCtr.IdxTop = 9;
    s.ResultsSetScrPointer();
    EXPECT_GT(s.list.ScrPntPct.Top(), top);
    // Another window takes the activation first, so that ResultsSetFocus has to win it back.
    flights_.Show();
    Settle();
    s.ResultsSetFocus();
    Settle();
    EXPECT_TRUE(s.IsActive());
}

}  // namespace
