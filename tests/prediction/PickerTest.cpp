// The picker list: rows of models, engines and diagrams sorted by their codes, the keys and
// the frame over 20 rows with 8 visible, picking, deleting and the empty lists.
#include "AscTesting.h"

#include "platform/ui/Host.h"

#include <gtest/gtest.h>

// Runs the picker list over models, engines and diagrams, from loading to picking and deleting. A
// load call fills TxtRow from the files of one folder, sorts it and shows LstPct; keys and clicks
// then move SelRow and TopRow, and Enter or Delete acts on the file named in the selected row.
// Rows count from 1, and a row is shown in slot SelRow - TopRow. Because the rows are held in
// memory, a file may vanish while its row is still listed, and several tests remove files at that
// point.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kvr;
using namespace kvr::asctest;
using namespace kvr::uitest;

namespace {

// The name ends at the first tab. A row without one comes back whole, since left() treats -1 as
// the full length.
QString NameOf(const QString& row) { return row.left(row.indexOf(QChar(9))); }

QStringList Names(const ASCENTS& f) {
    QStringList out;
    for (int r = 1; r <= f.NbrRow; ++r) out << NameOf(f.TxtRow[r]);
    return out;
}

// The frame's white line at the top of slot d (from 1).
bool FrameOnSlot(ASCENTS& f, int d) {
    // Slots are 330 units high and the probe lies 15 units, one pixel, below the top edge: slot 7
    // is probed at 6 x 330 + 15 = 1995.
    const QImage img = f.LstPct.PersistentImage();
    return PixelAt(img, 600, (d - 1) * 330.0 + 15) == 0xFFFFFF;
}

}  // namespace

TEST(AscPicker, EnginesSortByTheirCodesAndSkipFilesWithoutTheSection) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), OwnEngine("C6-3"));
    h.put(QStringLiteral("ENGINES/ENG00002.DAT"), OwnEngine("a1"));
    h.put(QStringLiteral("ENGINES/ENG00003.DAT"), OwnEngine("B4-4"));
    h.put(QStringLiteral("ENGINES/ENG00004.DAT"), OwnEngine("A8-3"));
    h.put(QStringLiteral("ENGINES/ENG00005.DAT"), "ENG_TYP = NoSection\r\n");
    h.put(QStringLiteral("ENGINES/ENG6.DAT"), OwnEngine("Z0"));  // not of the pattern
    auto f = StartWindow();
    f->AscLstLodEngines();
    // Character codes put all capitals before small letters, so "a1" follows "C6-3".
    EXPECT_EQ(Names(*f), (QStringList{"A8-3", "B4-4", "C6-3", "a1"}));
    EXPECT_EQ(f->KndLst, QStringLiteral("ENG"));
    // The file name travels in the row behind character 20. After sorting, row 1 belongs to file
    // 4, so the row number says nothing about the file.
    EXPECT_EQ(f->TxtRow[1], QStringLiteral("A8-3\tScanned: 01.02.2024 at 10:00:00") + QChar(20) +
                                QStringLiteral("ENG00004.DAT"));
    EXPECT_TRUE(f->LstPct.Visible());
    EXPECT_EQ(f->LstPct.Left(), 900);
    EXPECT_EQ(f->LstPct.Top(), 750);
    // The list is as tall as its four rows plus one pixel: 1335 units.
    EXPECT_EQ(f->LstPct.Height(), 4 * 330 + 15);
    EXPECT_TRUE(FrameOnSlot(*f, 1));
    Move(f->LstPct.Widget(), 600, 400);
    EXPECT_EQ(f->IdxInf, 1301);
}

TEST(AscPicker, DiagramsListPicturesAndDrawingsWithTheirDates) {
    wintest::FreshScreen();
    AscHome h;
    // An empty picture is enough for the list, which shows its name and date; it fails later, when
    // it is opened.
    h.put(QStringLiteral("DIAGS/C6.BMP"), "");
    h.put(QStringLiteral("DIAGS/ENG00001.DRW"), "");
    h.put(QStringLiteral("DIAGS/ENG00001.INF"), "ENG_TYP = B4-4\r\n\r\n");
    h.put(QStringLiteral("DIAGS/ENG00002.DRW"), "");  // no scales file: an empty name
    for (const char* n : {"C6.BMP", "ENG00001.DRW", "ENG00002.DRW"}) {
        QFile f(h.file(QStringLiteral("DIAGS/") + QLatin1String(n)));
        // Qt can set a file time on an open file alone.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(8, 9, 10)), QFileDevice::FileModificationTime);
    }
    auto f = StartWindow();
    f->AscLstLodDiags();
    // Drawings take their name from the scales file beside them, pictures from their own file name
    // without the ending. An empty name sorts first.
    EXPECT_EQ(Names(*f), (QStringList{"", "B4-4", "C6"}));
    EXPECT_TRUE(f->TxtRow[3].contains(QStringLiteral("\t  Stored  06.05.2024 at 08:09:10")));
    // The empty picture opens nothing.
    MessageAnswers answers(*f);
    f->LstPct.SetFocus();
    f->SelRow = 3;
    Key(*f, ui::key::Return);
    EXPECT_EQ(answers.seen, QStringList{QStringLiteral("- Image can not be loaded -¤C6.BMP")});
    EXPECT_FALSE(f->LstPct.Visible());
    EXPECT_FALSE(f->DiaPct.Visible());
}

TEST(AscPicker, TwentyRowsEightVisibleKeysMoveTheFrameAndScroll) {
    wintest::FreshScreen();
    ui::Host::Get().SetScreenSize(1024, 376);  // (5640 - 1800 - 1200) / 330 = 8 rows
    AscHome h;
    // The names run from M101 to M120 with equal length, so sorting by codes keeps them in number
    // order.
    for (int i = 1; i <= 20; ++i)
        h.put(QStringLiteral("MODELS/MDL%1.DAT").arg(i, 5, 10, QLatin1Char('0')),
              OneStageModel(QByteArray("M") + QByteArray::number(100 + i), "X"));
    auto f = StartWindow();
    f->AscLstLodModels();
    ASSERT_EQ(f->NbrRow, 20);
    EXPECT_EQ(f->NrwRow, 8);
    EXPECT_EQ(f->LstPct.Left(), 3000);
    f->LstPct.SetFocus();
    Key(*f, 35);  // End
    EXPECT_EQ(f->SelRow, 20);
    // End leaves one slot free below the last row: 20 - 13 puts the frame in slot 7, and slot 8 is
    // painted black.
    EXPECT_EQ(f->TopRow, 13);  // rows 14 to 20, the last slot empty
    EXPECT_TRUE(FrameOnSlot(*f, 7));
    EXPECT_EQ(PixelAt(f->LstPct.PersistentImage(), 600, 7 * 330.0 + 200), 0);  // the black rest
    Key(*f, 33);  // Page Up
    // Page Up takes 8 from both values, 20 to 12 and 13 to 5, so the frame stays in slot 7.
    EXPECT_EQ(f->SelRow, 12);
    EXPECT_EQ(f->TopRow, 5);
    EXPECT_TRUE(FrameOnSlot(*f, 7));
    Key(*f, 36);  // Home
    EXPECT_EQ(f->SelRow, 1);
    EXPECT_EQ(f->TopRow, 0);
    Key(*f, 40);
    EXPECT_EQ(f->SelRow, 2);
    EXPECT_TRUE(FrameOnSlot(*f, 2));
    EXPECT_FALSE(FrameOnSlot(*f, 1));
    // Down on the last visible row scrolls while the key is held (released at once here).
    test::SteppingClock(0.05);
    // Six steps lead from row 2 to row 8, the last visible one while TopRow is 0. The next Down
    // has to scroll.
    for (int i = 0; i < 6; ++i) Key(*f, 40);
    EXPECT_EQ(f->SelRow, 8);
    Key(*f, 40);
    // Scrolling repeats with the clock while the key is held, so the test sets bounds instead of
    // exact rows. The frame must still lie within the 8 visible slots.
    EXPECT_GE(f->SelRow, 9);
    EXPECT_GE(f->TopRow, 1);
    EXPECT_LE(f->SelRow - f->TopRow, 8);
    // Taken as a difference, because the counter may already hold beeps from earlier keys.
    const int beeps = ui::BeepCount();
    Key(*f, 'A');
    EXPECT_EQ(ui::BeepCount(), beeps + 1);
    // A click on slot 3 selects its row; Enter loads it.
    Click(f->LstPct.Widget(), 600, 2 * 330 + 100);
    // The click at y = 760 falls in slot 3, which covers 660 to 990; the row follows from adding
    // TopRow.
    EXPECT_EQ(f->SelRow, f->TopRow + 3);
    // Remembered before Enter, which closes the list and loads the model.
    const QString picked = NameOf(f->TxtRow[f->SelRow]);
    Key(*f, ui::key::Return);
    EXPECT_FALSE(f->LstPct.Visible());
    EXPECT_EQ(f->mdl.MdlNam, picked);
    EXPECT_TRUE(f->AscPct.Visible());
}

TEST(AscPicker, DeletingRemovesTheFileAndTheRowOrSaysWhyNot) {
    wintest::FreshScreen();
    AscHome h;
    // The file numbers run against the sort order: row 2 is "B" from file 1. Deleting by row
    // number would remove the wrong file.
    h.put(QStringLiteral("MODELS/MDL00001.DAT"), OneStageModel("B", "X"));
    h.put(QStringLiteral("MODELS/MDL00002.DAT"), OneStageModel("A", "X"));
    h.put(QStringLiteral("MODELS/MDL00003.DAT"), OneStageModel("", "X"));  // no name: not listed
    auto f = StartWindow();
    f->AscLstLodModels();
    ASSERT_EQ(Names(*f), (QStringList{"A", "B"}));
    f->LstPct.SetFocus();
    Key(*f, 35);
    Key(*f, 46);  // Delete the last row: the new last is selected
    EXPECT_FALSE(QFile::exists(h.file(QStringLiteral("MODELS/MDL00001.DAT"))));
    EXPECT_EQ(Names(*f), QStringList{"A"});
    EXPECT_EQ(f->SelRow, 1);
    // The count of visible rows shrinks with the list, otherwise an empty slot would remain.
    EXPECT_EQ(f->NrwRow, 1);

    // A file gone meanwhile: the row stays and the message says so in red.
    QFile::remove(h.file(QStringLiteral("MODELS/MDL00002.DAT")));
    Key(*f, 46);
    EXPECT_EQ(f->NbrRow, 1);
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- The file MDL00002.DAT could not be deleted -¤ ¤"));
    EXPECT_EQ(f->MsgPct.ForeColor(), 0x0000FF);
    // With the file back in place the same row can be deleted after all, which shows that the
    // failed attempt left it usable.
    h.put(QStringLiteral("MODELS/MDL00002.DAT"), OneStageModel("A", "X"));
    // The message came up in between, so the list gets the focus again before the next key.
    f->LstPct.SetFocus();
    Key(*f, 46);
    EXPECT_EQ(f->NbrRow, 0);
    // Without rows there is nothing to select, and the list closes by itself.
    EXPECT_FALSE(f->LstPct.Visible());
}

TEST(AscPicker, EmptyListsSayThereIsNothing) {
    wintest::FreshScreen();
    AscHome h;
    auto f = StartWindow();
    f->AscLstLodModels();
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- No date stored about Models -¤ ¤"));
    EXPECT_EQ(f->MsgTmr.Interval(), 30000);
    EXPECT_EQ(f->MsgPct.ForeColor(), 0x00FFFF);
    f->AscLstLodEngines();
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- No data stored for scanned ThrustDiagrams -¤"));
    // Both icons are hidden beforehand, so that the check on icon 4 would notice the empty list
    // switching it on.
    f->CtrImg[3].SetVisible(false);
    f->CtrImg[4].SetVisible(false);
    f->AscLstLodDiags();
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- No ThrustDiagrams or Drawings stored -¤"));
    EXPECT_EQ(f->MsgTmr.Interval(), 10000);
    EXPECT_TRUE(f->CtrImg[1].Visible());
    EXPECT_FALSE(f->CtrImg[4].Visible());  // nothing digitized to store
    EXPECT_FALSE(f->LstPct.Visible());
}

TEST(AscPicker, AnEngineRowFillsTheStageOfTheFieldBeingEdited) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), OwnEngine("T5-2"));
    auto f = StartWindow();
    f->AscLodNewModel();
    f->GoToModelField(3);
    // The count must be 2 before the engine field of stage 2 can be used.
    f->AscValTxt.SetText(QStringLiteral("2"));
    f->AscSetMdlValue(3);
    // A height other than 0, so that the reset after the engine change can be seen. The height
    // belongs to the old engine and is no longer true.
    f->mdl.HghEjc = 77;
    f->GoToModelField(10);
    // The click starts from field 10 to prove that it moves to field 11 itself. The picked engine
    // goes to the stage of that field, here stage 2.
    Click(f->AscValLbl[11].Widget(), 100, 100, ui::kRightButton);  // field 11, then the engine list
    ASSERT_TRUE(f->LstPct.Visible());
    EXPECT_EQ(f->IdxVal, 11);
    Key(*f, ui::key::Return);
    EXPECT_EQ(f->mdl.stg.EngStg[2], QStringLiteral("T5-2"));
    EXPECT_EQ(f->mdl.stg.TimWrkStg[2], 0.5f);
    EXPECT_EQ(f->AscValLbl[11].Caption(), QStringLiteral("T5-2"));
    // The label shows dashes instead of a height until one is known again.
    EXPECT_EQ(f->AscValLbl[5].Caption(), QStringLiteral("- - "));
    EXPECT_EQ(f->mdl.HghEjc, 0);
    EXPECT_TRUE(f->CtrImg[15].Visible());
}

TEST(AscPicker, ARowWhoseFileVanishedSaysSoAndLeavesTheModelAsItWas) {
    wintest::FreshScreen();
    AscHome h;
    h.put(QStringLiteral("ENGINES/ENG00001.DAT"), OwnEngine("T5-2"));
    h.put(QStringLiteral("MODELS/MDL00001.DAT"), OneStageModel("Gone", "T5-2"));
    auto f = StartWindow();
    f->AscLodNewModel();
    // An engine row whose file went after the list was shown.
    Click(f->AscValLbl[8].Widget(), 100, 100, ui::kRightButton);
    ASSERT_TRUE(f->LstPct.Visible());
    // Removed after the list was filled, so the row still names a file that no longer exists.
    ASSERT_TRUE(QFile::remove(h.file(QStringLiteral("ENGINES/ENG00001.DAT"))));
    Key(*f, ui::key::Return);
    EXPECT_TRUE(f->MsgPct.Visible());
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- The Engine file could not be read -¤ ¤"));
    // The stage must not be left half filled: its engine name is still empty, as in a new model.
    EXPECT_EQ(f->mdl.stg.EngStg[1], QString());
    // Opening the list must not leave the panel locked when the pick fails.
    EXPECT_TRUE(f->AscPct.Enabled());
    // The first message is cleared so that the check below can only be met by a new one.
    f->HideMessage();
    // A model row likewise: the open model stays, its panel usable, the load icon back.
    f->IconPressed(12);
    ASSERT_TRUE(f->LstPct.Visible());
    ASSERT_TRUE(QFile::remove(h.file(QStringLiteral("MODELS/MDL00001.DAT"))));
    Key(*f, ui::key::Return);
    EXPECT_TRUE(f->MsgPct.Visible());
    EXPECT_EQ(f->MsgTxt, QStringLiteral("- The Model file could not be read -¤ ¤"));
    // "NewModell" is the name the model had before the pick, so the failed load replaced nothing.
    EXPECT_EQ(f->mdl.MdlNam, QStringLiteral("NewModell"));
    EXPECT_TRUE(f->AscPct.Enabled());
    EXPECT_TRUE(f->CtrImg[12].Visible());
}
