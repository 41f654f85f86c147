// The import window's list: which files of a directory it lists and how, its place and layout
// read from the rendered window, the directory box by real keys, deleting a file, the hover
// texts and the keys.
#include "ImportTesting.h"

#include "core/FormChrome.h"
#include "core/InfoPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>

using namespace kvr;
using namespace kvr::imptest;

namespace {

// The smallest file: contest "A", category "B" without location, with the start-up tolerances
// and camera of a 1920 x 1080 screen.
QByteArray SmallestFile() {
    // The row leaves out location and director, so both stay unset; the helper Contest() would
    // always name a director. The contest index 1 is both the row's and the one asked for in
    // FileOf; they have to agree or there is no contest to write.
    const QByteArray f = ImportTest::FileOf(1, [] {
        Insert("kvr_cnt", {{"cnt_index", 1}, {"titel", "A"}, {"date", QDate(2007, 9, 1)},
                           {"category", "B"}, {"hrz_err", 5}, {"vtc_err", 5}, {"min_duo", 0},
                           {"nbr_ign", 5}, {"hgh_err", 10}, {"xxx_obs", 1500},
                           {"zzz_obs", 1400}, {"yyy_obs", 1077}, {"wdt_foc", 1.5f},
                           {"lft_scc", 0.55f}, {"top_scc", 0.65f}});
    });
    // The exact size is pinned, so a change in how a contest is written shows up here first and
    // not in the tests that use this file as their smallest valid input.
    EXPECT_EQ(f.size(), 996);
    return f;
}

using ImportList = ImportTest;

// Eight directory entries go in and three come out; each of the other five breaks a different
// condition for being listed, so a failure points to the condition that changed.
TEST_F(ImportList, ListsTheContestFilesOfTheDirectoryByName) {
    // The files are not created in name order, so the sorted rows expected below cannot simply be
    // the order of creation. The next one also has its extension in lower case and must still be
    // found.
    OnA("14052005.CNT", SpringCup());
    OnA("01092007.cnt", SmallestFile());
    // The title contains square brackets, which must not be taken for a section heading, and the
    // Null category must leave no " - " in the row: "Cup [Stations]   Hall".
    OnA("Z.CNT", FileOf(2, [] { Contest(2, "Cup [Stations]", Value(), QDate(2006, 1, 2), "Hall"); }));
    // The four values are all present, but the [CONTEST] heading before them is not.
    OnA("BAD.CNT", "[KVR-CONTEST-DATA]\r\n\r\nDTM=01.01.2001\r\nTTL=X\r\nCTG=\r\nLOC=\r\n");
    // Only the LOC= line is absent here. The 2000 line feeds make the file larger than the 996
    // bytes of the smallest valid one, so its size is no reason to leave it out.
    OnA("NOLOC.CNT", "[CONTEST]\r\nDTM=01.01.2001\r\nTTL=X\r\nCTG=\r\n" + QByteArray(2000, '\n'));
    // A complete contest file follows, but only after a first line of 2 + 1000 + 2 = 1004 bytes.
    // It is not listed, so valid contents alone are not enough when they start that far in.
    OnA("LATE.CNT", "X=" + QByteArray(1000, 'x') + "\r\n" + SpringCup());
    // These two separate name from kind: valid contents under another extension, then a directory
    // whose name ends in .CNT.
    OnA("NOTES.TXT", SpringCup());
    QDir().mkpath(drive_->onA("DIR.CNT"));
    InWindow([&](CntImp& w) {
        EXPECT_EQ(Lines(w),
                  QStringList({Line("A:\\01092007.cnt", "01.09.2007", "A - B"),
                               Line("A:\\14052005.CNT", "14.05.2005", "Spring Cup - S6A   Field"),
                               Line("A:\\Z.CNT", "02.01.2006", "Cup [Stations]   Hall")}));
        // FilImp and HdrImp count from 1 in step with the rows, so index 2 is the second file by
        // name. The stored path keeps the drive form and not the real directory behind drive A:.
        EXPECT_EQ(w.FilImp[2], "A:\\14052005.CNT");
        EXPECT_TRUE(w.HdrImp[2].contains("TTL=Spring Cup\r\n"));
        // The selected row counts from 1 and the top position from 0, so a fresh list starts with
        // 1 and 0.
        EXPECT_EQ(w.lst.IdxSel, 1);
        EXPECT_EQ(w.lst.IdxTop, 0);
        EXPECT_FALSE(w.list.ScrBarPct.Visible());
        EXPECT_TRUE(w.list.RecLstPct.Enabled());
        EXPECT_TRUE(w.list.RecLstPct.HasFocus());
        EXPECT_EQ(w.InpTxt.Text(), "A:\\");
    });
    // The checks above sit in a callback; without this line the test would also pass if the
    // callback were never called.
    EXPECT_TRUE(ran_);
    EXPECT_EQ(rec_.messages, QStringList());
}

TEST_F(ImportList, AtMost999FilesTheFirstByName) {
    const QByteArray f = SmallestFile();
    // The numbers are padded to four digits so that name order equals number order; unpadded, F10
    // would come before F2. With 1001 files the list has to drop exactly F1000 and F1001.
    for (int i = 1; i <= 1001; ++i) OnA(QStringLiteral("F%1.CNT").arg(i, 4, 10, QChar('0')), f);
    InWindow([&](CntImp& w) {
        EXPECT_EQ(w.lst.NbrRec, 999);
        EXPECT_EQ(w.FilImp[1], "A:\\F0001.CNT");
        EXPECT_EQ(w.FilImp[999], "A:\\F0999.CNT");
        EXPECT_TRUE(w.list.ScrBarPct.Visible());
        // The last page, by real keys.
        uitest::Key(w, key::End);
        EXPECT_EQ(w.lst.IdxSel, 999);
    });
    EXPECT_TRUE(ran_);
}

TEST_F(ImportList, PlaceLayoutAndRowsOnTheScreen) {
    // The row text and the list's ground get clearly different colours, because the pixel checks
    // below compare with ColRec exactly to tell text from background.
    ColRec = 0x00FFFF;
    ColLst = 0x000000;
    NrwCntImp = 12;
    OnA("14052005.CNT", SpringCup());
    struct Case {
        const char* name;
        int left, top;
        int contestListWidth;  // 0: the contest list is not open
    };
    const Case cases[] = {{"from the bar", 3930, 2460, 0},
                          {"beside the screen's edges", 14000, 10000, 0},
                          {"above the contest list", 1000, 500, 9000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The import window takes its place from the contest list's stored position even when that
        // list is not open: 900 to the right and 1200 below, so 3930 and 2460 give 4830 and 3660,
        // unless the screen's edge stops it.
        LftCntLst = c.left;
        TopCntLst = c.top;
        // A plain form with the contest list's caption plays the open list. It is shown only in
        // the case that gives it a width; in the others it is never loaded.
        ChromeForm contests;
        contests.SetCaption(QStringLiteral("List of Contests"));
        contests.SetBackColor(colour::LightGrey);
        if (c.contestListWidth) {
            contests.Show();
            contests.Move(c.left, c.top, c.contestListWidth, 3000);
            DrwInfPanel(contests);
            // The panel's text starts out red, so blue found there later can only come from
            // opening the import window.
            contests.InfPnlPct().SetForeColor(colour::Red);
            WrtInfText(contests, "Searching for ContestData on Disk A");
        }
        InWindow([&](CntImp& w) {
            // An open contest list passes its own width on: 9000 gives a list of 9000 - 735 = 8265
            // and a window of 8265 + 735 = 9000. Without one the list is 6390 wide and the window
            // 7125.
            const int listW = c.contestListWidth ? c.contestListWidth - 735 : 6390;
            const int L = 12 * HghRec + MrgLst + 60, W = listW + 735, H = L + 1890;
            EXPECT_EQ(w.Width(), W);
            EXPECT_EQ(w.Height(), H);
            // The smaller value wins, which keeps the right and bottom edges of the window on the
            // screen.
            EXPECT_EQ(w.Left(), std::min(c.left + 900, wintest::ScreenW - W));
            EXPECT_EQ(w.Top(), std::min(c.top + 1200, wintest::ScreenH - H));
            const auto rect = [](const ui::Control& k) {
                return QRect(k.Left(), k.Top(), k.Width(), k.Height());
            };
            EXPECT_EQ(rect(w.HdrImg()), QRect(210, 120, 3450, 510));
            EXPECT_EQ(rect(w.WinCtrPct()), QRect(W - 390, 120, 255, 255));
            EXPECT_EQ(rect(w.icons.WrkCtrPct), QRect(W - 390 - 300 - 2100, 180, 2100, 300));
            EXPECT_EQ(w.icons.WrkCtrImg[12].Left(), 0);
            EXPECT_EQ(w.icons.WrkCtrImg[13].Left(), 870);
            EXPECT_EQ(w.icons.WrkCtrImg[48].Left(), 1650);
            EXPECT_EQ(rect(w.DirImg), QRect(810, 930, 255, 255));
            EXPECT_EQ(rect(w.InpTxt), QRect(1200, 930, 4515, 240));
            EXPECT_EQ(w.InpTxt.MaxLength(), 64);
            EXPECT_EQ(rect(w.list.RecLstPct), QRect(600, 1290, listW, L));
            EXPECT_EQ(w.InfPnlPct().Top(), H - 390);
            EXPECT_EQ(rect(w.list.SizImg), QRect(0, H - 90, W, 60));
            ui::PictureBox& pic = w.list.RecLstPct;
            // The description's column is measured from a date of nines in the list's own font:
            // the date starts at 150, its width follows, and 240 remain as space, which makes up
            // the 390.
            EXPECT_EQ(w.LftTxt, int(RoundHalfEven(390 + pic.TextWidth("99.99.9999"))));
            EXPECT_EQ(w.TagFrm, "0112");

            // Row 1: the date from x 150, the description from LftTxt; the path is not shown.
            const QImage img = w.Grab();
            // A column counts as ink if any of 13 heights within the first row, 15 units apart,
            // shows the text colour. 600 and 1290 are the list's left and top within the window,
            // as checked above.
            const auto inkAt = [&](double x) {
                for (double y = MrgLst; y < MrgLst + 195; y += 15)
                    if (uitest::PixelAt(img, 600 + x, 1290 + y) == ColRec) return true;
                return false;
            };
            // The scan begins at 120, before the date's place at 150, so text that starts too far
            // left is seen as well.
            std::vector<double> ink;
            for (double x = 120; x < listW - 150; x += 15)
                if (inkAt(x)) ink.push_back(x);
            ASSERT_FALSE(ink.empty());
            // After the loop, gap is the index of the last column of the date. With ink at 885,
            // 900 and 1215, the step of 15 is passed over and the step of 315 ends the loop at
            // 900; gap + 1 is then the description's first column.
            size_t gap = 0;  // the first gap wider than the characters' own
            while (gap + 1 < ink.size() && ink[gap + 1] - ink[gap] <= 150) ++gap;
            // If no wide gap is found, gap + 1 is past the end, so the test has to stop here
            // before ink[gap + 1] is read.
            ASSERT_LT(gap + 1, ink.size());
            // The tolerances are two or three sampling steps of 15, since a character's first or
            // last ink seldom lies exactly at the edge of its measured width.
            EXPECT_NEAR(ink.front(), 150, 30);
            EXPECT_NEAR(ink[gap], 150 + pic.TextWidth("14.05.2005"), 45);
            EXPECT_NEAR(ink[gap + 1], w.LftTxt, 30);
            // x 90 lies to the left of the date, so no character can cover this pixel.
            EXPECT_EQ(uitest::PixelAt(img, 600 + 90, 1290 + MrgLst + 100), ColFrm);
            // The contest list's panel asks for the file in blue.
            if (c.contestListWidth) {
                // The strip from 2640 to 2880 lies at the foot of the form, which is 3000 high.
                // The red must be gone too: the new text replaces the old one and is not written
                // over it.
                EXPECT_TRUE(wintest::HasColour(contests.Grab(), 150, 2640, 3000, 2880,
                                               colour::Blue));
                EXPECT_FALSE(wintest::HasColour(contests.Grab(), 150, 2640, 3000, 2880,
                                                colour::Red));
            }
        });
        EXPECT_TRUE(ran_);
        // The form is closed before the next case, so that no open contest list affects the width
        // there.
        if (contests.IsLoaded()) contests.Unload();
    }
}

TEST_F(ImportList, AnEmptyDirectoryGivesAnEmptyDisabledList) {
    // The directory holds a file, only not a contest file, so the list is empty because of the
    // selection by name.
    OnA("NOTES.TXT", "text");
    InWindow([&](CntImp& w) {
        EXPECT_EQ(w.lst.NbrRec, 0);
        // Index 0 stands for no selected row. The disabled list cannot take the keyboard, so the
        // directory box has it instead.
        EXPECT_EQ(w.lst.IdxSel, 0);
        EXPECT_FALSE(w.list.RecLstPct.Enabled());
        EXPECT_TRUE(w.InpTxt.HasFocus());
        EXPECT_EQ(uitest::PixelAt(w.Grab(), 600 + 300, 1290 + 300), ColLst);
        // Import and delete on an empty list only beep.
        const int beeps = ui::BeepCount();
        uitest::Click(w.icons.WrkCtrImg[12].Widget(), 150, 150);
        uitest::Click(w.icons.WrkCtrImg[13].Widget(), 150, 150);
        // One beep for each of the two clicks; that neither of them asks or reports anything is
        // checked after the window has closed.
        EXPECT_EQ(ui::BeepCount(), beeps + 2);
        // F1 in the directory box.
        CloseInfoSoon();
        uitest::Key(w, key::F1);
        uitest::Settle();
    });
    // The tag is the window's TagFrm "0112" followed by a four-digit code, here 0601 for the
    // directory box.
    EXPECT_EQ(tags_, QStringList{"01120601"});
    EXPECT_EQ(rec_.messages, QStringList());
    EXPECT_EQ(rec_.questions, QStringList());
}

TEST_F(ImportList, TheDirectoryBoxByRealKeys) {
    OnA("14052005.CNT", SpringCup());
    // The path has a blank and mixed case, so it fails to open if typing drops the blank or
    // changes a letter.
    const QString disk = drive_->home() + QStringLiteral("/Disk Two/Cups");
    QDir().mkpath(disk);
    test::writeBytes(disk + "/X.CNT", SmallestFile());
    InWindow([&](CntImp& w) {
        ASSERT_EQ(w.lst.NbrRec, 1);
        // A letter becomes upper case; Enter reads the drive, which maps to nothing: the
        // list stays as it was.
        TypeDirectory(w, "c");
        EXPECT_EQ(w.InpTxt.Text(), "C");
        uitest::Key(w, key::Return);
        uitest::Settle();
        // The typed drive is completed to "C:\" and kept in DirImp although it could not be read;
        // only the rows stay those of the last directory that was read.
        EXPECT_EQ(DirImp, "C:\\");
        EXPECT_EQ(w.InpTxt.Text(), "C:\\");
        ASSERT_EQ(rec_.messages.size(), 1);
        EXPECT_EQ(rec_.messages[0],
                  "No Access to  C:\\. Please insert disk with contest data in drive A or type "
                  "path for directory where are stored contest data for import.");
        EXPECT_EQ(w.lst.NbrRec, 1);
        EXPECT_TRUE(w.InpTxt.HasFocus());

        // The refused characters beep; "\" and ":" are typed.
        TypeDirectory(w, "");
        // The count is taken after the box has been emptied, so the 13 beeps belong to the 13
        // characters typed next, one for each.
        const int beeps = ui::BeepCount();
        uitest::Type(w, ";+><=(){}.*|'");
        EXPECT_EQ(ui::BeepCount(), beeps + 13);
        EXPECT_EQ(w.InpTxt.Text(), "");
        uitest::Type(w, "d:\\x");
        EXPECT_EQ(w.InpTxt.Text(), "D:\\X");

        // A path beginning with "/" keeps its letters; Enter adds the final "/".
        TypeDirectory(w, disk);
        EXPECT_EQ(w.InpTxt.Text(), disk);
        uitest::Key(w, key::Return);
        uitest::Settle();
        EXPECT_EQ(DirImp, disk + "/");
        EXPECT_EQ(Lines(w), QStringList{Line(disk + "/X.CNT", "01.09.2007", "A - B")});
        EXPECT_TRUE(w.list.RecLstPct.HasFocus());

        // A paste is typed character by character: the same rules.
        QApplication::clipboard()->setText("/Mixed;Case");
        TypeDirectory(w, "");
        uitest::Key(w, 'V', ui::kCtrlMask);
        EXPECT_EQ(w.InpTxt.Text(), "/MixedCase");
        QApplication::clipboard()->setText("a:");
        TypeDirectory(w, "");
        uitest::Key(w, 'V', ui::kCtrlMask);
        EXPECT_EQ(w.InpTxt.Text(), "A:");

        // The read-directory icon reads the box (blanks at its ends dropped).
        w.InpTxt.SetText("  a:  ");
        uitest::Press(w.DirImg.Widget(), 100, 100);
        uitest::Release(w.DirImg.Widget(), 100, 100);
        uitest::Settle();
        EXPECT_EQ(DirImp, "a:\\");
        EXPECT_EQ(Lines(w), QStringList{Line("a:\\14052005.CNT", "14.05.2005",
                                             "Spring Cup - S6A   Field")});
    });
    EXPECT_TRUE(ran_);
    // The only message is still the one about drive C:; the later reads succeeded without a word.
    EXPECT_EQ(rec_.messages.size(), 1);
    // The directory lives on until the program ends.
    EXPECT_EQ(DirImp, "a:\\");
}

TEST_F(ImportList, ADirectoryThatCannotBeReadInGerman) {
    LngKvr = QStringLiteral("GER");
    // DirImp is set before the window opens, so the first read uses it. It has no final "/", which
    // both the box and the message must then show.
    DirImp = drive_->home() + "/missing";
    InWindow([&](CntImp& w) {
        EXPECT_EQ(w.lst.NbrRec, 0);
        EXPECT_EQ(w.InpTxt.Text(), drive_->home() + "/missing/");
    });
    ASSERT_EQ(rec_.messages.size(), 1);
    EXPECT_EQ(rec_.messages[0],
              "Kein Zugriff auf  " + drive_->home() +
                  "/missing/  möglich. Bitte legen Sie die Diskette mit den gespeicherten "
                  "Wettbewerbsdaten in Laufwerk A ein oder geben Sie den Pfad für das "
                  "Verzeichnis der gespeicherten Wettbewerbsdaten an.");
}

TEST_F(ImportList, DeletingFiles) {
    const QByteArray f = SmallestFile();
    // The three files have the same contents, so their rows and the question's text are alike;
    // only the paths in FilImp tell which one was deleted.
    for (const char* n : {"A.CNT", "B.CNT", "C.CNT"}) OnA(n, f);
    OnA("S.CNT", SpringCup());
    InWindow([&](CntImp& w) {
        ASSERT_EQ(w.lst.NbrRec, 4);
        // Declined: nothing changes.
        uitest::Key(w, key::Down);
        uitest::Key(w, key::Delete);
        EXPECT_EQ(rec_.questions,
                  QStringList{"Are You shure that You want to DELETE DataFile of Contest »A - "
                              "B« ?"});
        EXPECT_EQ(w.lst.NbrRec, 4);
        EXPECT_TRUE(QFileInfo::exists(drive_->onA("B.CNT")));
        // Declining must also put the icon back to its normal picture and leave the icons usable.
        EXPECT_EQ(w.icons.WrkCtrImg[13].Top(), 0);
        EXPECT_TRUE(w.icons.WrkCtrPct.Enabled());

        // Confirmed, in German: the file and its line go, the next line takes its place.
        answer_ = "+";
        LngKvr = QStringLiteral("GER");
        uitest::Key(w, key::Delete);
        EXPECT_EQ(rec_.questions.last(),
                  "Sind Sie ganz sicher, daß Sie das DatenFile für den Wettbewerb »A - B« "
                  "LÖSCHEN möchten?");
        EXPECT_FALSE(QFileInfo::exists(drive_->onA("B.CNT")));
        // The selection stays at index 2 while the rows close up, so it now points to C.CNT.
        EXPECT_EQ(w.lst.NbrRec, 3);
        EXPECT_EQ(w.lst.IdxSel, 2);
        EXPECT_EQ(w.FilImp[2], "A:\\C.CNT");
        EXPECT_TRUE(w.list.RecLstPct.HasFocus());

        // A file that survives its delete keeps its line.
        onQuestion = [&] {
            QFile::remove(drive_->onA("C.CNT"));
            QDir().mkpath(drive_->onA("C.CNT/inside"));
        };
        uitest::Key(w, key::Delete);
        // The handler must go before the next delete, which asks a question of its own and is
        // meant to succeed.
        onQuestion = nullptr;
        EXPECT_EQ(rec_.messages,
                  QStringList{"- Die Datei  A:\\C.CNT  konnte nicht gelöscht werden -"});
        EXPECT_EQ(w.lst.NbrRec, 3);
        EXPECT_EQ(w.FilImp[2], "A:\\C.CNT");

        // The last line: the new last line is selected.
        LngKvr = QStringLiteral("ENG");
        // The rows are now A.CNT, C.CNT and S.CNT. Deleting row 3 leaves no row at that index, so
        // the selection has to step back to 2.
        uitest::Key(w, key::End);
        uitest::Press(w.icons.WrkCtrImg[13].Widget(), 150, 150);
        uitest::Release(w.icons.WrkCtrImg[13].Widget(), 150, 150);
        uitest::Settle();
        EXPECT_EQ(w.lst.NbrRec, 2);
        EXPECT_EQ(w.lst.IdxSel, 2);
        EXPECT_FALSE(QFileInfo::exists(drive_->onA("S.CNT")));
    });
    EXPECT_TRUE(ran_);
}

TEST_F(ImportList, DeletingTheOnlyFileLeavesAnEmptyList) {
    OnA("S.CNT", SpringCup());
    answer_ = "+";
    InWindow([&](CntImp& w) {
        // With its last row gone, the list must reach the same state as one opened on an empty
        // directory: no selection, disabled, and the keyboard in the directory box.
        uitest::Key(w, key::Delete);
        EXPECT_EQ(w.lst.NbrRec, 0);
        EXPECT_EQ(w.lst.IdxSel, 0);
        EXPECT_FALSE(w.list.RecLstPct.Enabled());
        EXPECT_TRUE(w.InpTxt.HasFocus());
        EXPECT_EQ(drive_->filesOnA(), QStringList());
    });
    EXPECT_TRUE(ran_);
}

TEST_F(ImportList, HoverTextsAndKeys) {
    OnA("S.CNT", SpringCup());
    // Together with S.CNT this makes 15 rows, more than the 12 the list is enlarged to further
    // down.
    for (int i = 0; i < 14; ++i) OnA(QStringLiteral("T%1.CNT").arg(i, 2, 10, QChar('0')), SpringCup());
    InWindow([&](CntImp& w) {
        HoverTexts panel(w.hover);
        struct Case {
            int code;
            const char* text;
        };
        // The codes from 200 on are 200 plus the icon's number, so 212 belongs to WrkCtrImg[12];
        // the icon checks below build them in the same way.
        const Case cases[] = {
            {0, "List of Contest DataFiles for Import ..."},
            {101, "Move Window  [ Alt + <- | -> ]"},
            {102, "Move Mouse to Move Window"},
            {111, "Change Size of the DataWindow  [ Alt +/- ]"},
            {112, "Move Mouse to Change Size of the DataWindow "},
            {212, "Import ContestData  [ Enter ]"},
            {213, "Delete DataFile  [ Delete]"},
            {248, "Info about Importing Contest  [ F1 ]"},
            {300, "Cancel Action  [ Esc ]"},
            {501, "Click on ContestFile wich Data you want to Import or Delete"},
            {601, "Click to Read Files in the typed Directory  [ Enter ]"},
            {602, "Write full PathName where are located DataFiles - then press Enter"},
            {902, "Press left MouseButton to Scroll"},
            {903, "Move Mouse to Scroll"},
            {904, "Click to Jump"},
        };
        for (const Case& c : cases) {
            // The texts are cleared before every call, so the comparison also fails if one change
            // of hover writes two texts or none.
            panel.texts.clear();
            w.SetInfText(c.code);
            EXPECT_EQ(panel.texts, QStringList{QString::fromLatin1(c.text)}) << c.code;
        }
        // The looks: an icon's lower half, the close box moved up.
        for (int n : {12, 13, 48}) {
            w.SetInfText(200 + n);
            EXPECT_EQ(w.icons.WrkCtrImg[n].Top(), -300) << n;
        }
        // The loop left icon 48 raised. Going to the close box must first lower that icon again,
        // then move the box's own picture.
        w.SetInfText(300);
        EXPECT_EQ(w.icons.WrkCtrImg[48].Top(), 0);
        EXPECT_EQ(w.WinCtrImg(0).Top(), -240);
        w.SetInfText(0);
        EXPECT_EQ(w.WinCtrImg(0).Top(), 0);
        // Real moves.
        uitest::Move(w.list.RecLstPct.Widget(), 600, 150);
        EXPECT_EQ(w.IdxHov, 501);
        uitest::Move(w.DirImg.Widget(), 100, 100);
        EXPECT_EQ(w.IdxHov, 601);
        uitest::Move(w.InpTxt.Widget(), 100, 100);
        EXPECT_EQ(w.IdxHov, 602);
        uitest::Move(w.HdrImg().Widget(), 30, 30);
        EXPECT_EQ(w.IdxHov, 101);
        uitest::Move(w.Widget(), 4000, 700);
        EXPECT_EQ(w.IdxHov, 0);

        // Ctrl+Tab: import, delete, help, close box, import.
        for (int code : {212, 213, 248, 300, 212}) {
            uitest::Key(w, key::Tab, ui::kCtrlMask);
            uitest::Settle();
            EXPECT_EQ(w.IdxHov, code);
        }
        // Help: Ctrl+Enter on the help icon, F1 in the list, a click on the help icon.
        for (int i = 0; i < 2; ++i) uitest::Key(w, key::Tab, ui::kCtrlMask);
        uitest::Settle();
        ASSERT_EQ(w.IdxHov, 248);
        CloseInfoSoon();
        uitest::Key(w, key::Return, ui::kCtrlMask);
        uitest::Settle();
        w.list.RecLstPct.SetFocus();
        CloseInfoSoon();
        uitest::Key(w, key::F1);
        uitest::Settle();
        CloseInfoSoon();
        uitest::Press(w.icons.WrkCtrImg[48].Widget(), 150, 150);
        uitest::Release(w.icons.WrkCtrImg[48].Widget(), 150, 150);
        uitest::Settle();
        // Three different ways to the help give the same tag, which ends in the help icon's code
        // 248.
        EXPECT_EQ(tags_, QStringList({"01120248", "01120248", "01120248"}));

        // Ctrl+Enter on the bare window: the keyboard hint; the window stays.
        uitest::Move(w.Widget(), 4000, 700);
        uitest::Key(w, key::Return, ui::kCtrlMask);
        ASSERT_EQ(rec_.messages.size(), 1);
        EXPECT_TRUE(rec_.messages[0].startsWith("MousePointer is not placed on a HotSpot."));

        // Rows: Alt with + and -, within 3 and 99, kept in NrwCntImp.
        w.list.RecLstPct.SetFocus();
        // Both plus keys are tried, the one of the number pad and the one of the main keyboard.
        uitest::Key(w, key::Add, ui::kAltMask);
        uitest::Key(w, key::Plus, ui::kAltMask);
        EXPECT_EQ(w.lst.NrwLst, 12);
        EXPECT_EQ(NrwCntImp, 12);
        EXPECT_EQ(w.list.RecLstPct.Height(), 12 * HghRec + MrgLst + 60);
        EXPECT_EQ(w.Height(), 1290 + 12 * HghRec + MrgLst + 60 + 750);
        // Twelve presses from 12 rows would end at 0 with one row a press; the list has to stop at
        // 3.
        for (int i = 0; i < 12; ++i) uitest::Key(w, key::Subtract, ui::kAltMask);
        EXPECT_EQ(w.lst.NrwLst, 3);
        // Other Alt keys move the window.
        const int left = w.Left();
        uitest::Key(w, key::Right, ui::kAltMask);
        EXPECT_EQ(w.Left(), left + 60);

        // Ctrl+Enter on the close box closes the window.
        for (int i = 0; i < 5 && w.IdxHov != 300; ++i) {
            uitest::Key(w, key::Tab, ui::kCtrlMask);
            uitest::Settle();
        }
        ASSERT_EQ(w.IdxHov, 300);
        uitest::Key(w, key::Return, ui::kCtrlMask);
        uitest::Settle();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_TRUE(ran_);
    // IdxImp names the imported contest, so 0 means that nothing in this test started an import.
    EXPECT_EQ(IdxImp, 0);
    // Nothing of the window's place is kept.
    EXPECT_EQ(LftCntLst, 3930);
}

TEST_F(ImportList, EscAndTheCloseBoxClose) {
    OnA("S.CNT", SpringCup());
    // The second way opens the window anew within the same test, so a close that left something
    // behind would also show here.
    for (int way = 0; way < 2; ++way) {
        InWindow([&](CntImp& w) {
            if (way == 0) {
                uitest::Key(w, key::Escape);
            } else {
                uitest::Press(w.WinCtrImg(0).Widget(), 120, 120);
                uitest::Release(w.WinCtrImg(0).Widget(), 120, 120);
            }
            uitest::Settle();
            EXPECT_FALSE(w.IsLoaded());
        });
        EXPECT_TRUE(ran_);
        EXPECT_EQ(IdxImp, 0);
        // Closing must not touch the file that was selected, whichever way was taken.
        EXPECT_EQ(drive_->filesOnA(), QStringList{"S.CNT"});
    }
}

}  // namespace
