// Importing a contest data file through the window: the new index, free rows first, the
// overwrite question of the contest key, every kind of damage and a write failing half-way
// with the table files byte-identical afterwards, a vanished file and a vanished disk, input
// queued while it runs.
#include "ImportTesting.h"

#include "core/KitSlots.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>

using namespace kvr;
using namespace kvr::imptest;

namespace {

// Fixture for the whole-window runs: each test puts files on drive A: and rows into the tables,
// then lets Run() open the window, start the import and compare. The outcome is read from three
// places: the returned Outcome, the globals IdxImp and StsDbs, and what rec_ collected of messages
// and questions. Questions are answered from answer_, so a test that expects one sets it before
// calling Run().
class Import : public ImportTest {
protected:
    // Lists drive A:, replaces the file by `bytes` when given (a file changed after listing),
    // imports the first line by `start` and returns the table files before and after.
    struct Outcome {
        // Table files by name with their full bytes, so a test can demand that a refused import
        // left them identical, which is stricter than comparing row counts.
        QMap<QString, QByteArray> before, after;
        // Whether the window was still loaded once the import had settled. A successful import
        // closes it; a refused or failed one leaves it up for another choice.
        bool open = false;
    };
    // The order matters: the table files are read before the window opens, the file is exchanged
    // only once the window has listed it, and the second reading comes after the window is done.
    // `start` runs inside the open window and may also spoil something there before it triggers
    // the import.
    Outcome Run(const std::function<void(CntImp&)>& start,
                const QByteArray& bytes = QByteArray()) {
        Outcome o;
        o.before = DbfFiles(db_->path());
        InWindow([&](CntImp& w) {
            // The test is for null, not for empty: the default argument leaves the file alone,
            // while an empty but non-null array would still replace it.
            if (!bytes.isNull()) OnA("14052005.CNT", bytes);
            start(w);
            uitest::Settle();
            o.open = w.IsLoaded();
            // The state at rest can only be looked at while the window exists, so these checks are
            // skipped after an import that closed it.
            if (o.open) {
                // At rest again: the icon released, the strip enabled, the panel's red
                // progress text gone.
                EXPECT_EQ(w.icons.WrkCtrImg[12].Top(), 0);
                EXPECT_TRUE(w.icons.WrkCtrPct.Enabled());
                EXPECT_FALSE(w.Busy());
                const QImage img = w.Grab();
                EXPECT_FALSE(wintest::HasColour(img, 150, w.Height() - 360, w.Width() - 150,
                                                w.Height() - 120, colour::Red));
            }
        });
        // Without this check a window that never came up would leave `open` at false and look just
        // like a successful import.
        EXPECT_TRUE(ran_);
        o.after = DbfFiles(db_->path());
        return o;
    }
    static void Enter(CntImp& w) { uitest::Key(w, key::Return); }
};

// Four ways to start the import must all end in the same result, so one set of expectations serves
// for each.
TEST_F(Import, ANewContestTakesTheNextIndexAndTheFreeRowsFirst) {
    struct Way {
        const char* name;
        std::function<void(CntImp&)> start;
    };
    const Way ways[] = {
        {"Enter", Enter},
        {"a double click", [](CntImp& w) {
             uitest::DoubleClick(w.list.RecLstPct.Widget(), 600, MrgLst + 100);
         }},
        {"the import icon", [](CntImp& w) {
             uitest::Click(w.icons.WrkCtrImg[12].Widget(), 150, 150);
         }},
        {"Ctrl+Enter on the import icon", [](CntImp& w) {
             uitest::Move(w.Widget(), 4000, 700);
             uitest::Key(w, key::Tab, ui::kCtrlMask);
             uitest::Settle();
             // A failed ASSERT leaves only this lambda, so Ctrl+Enter is not sent when the
             // keyboard did not land on the import icon; the expectations after Run() then fail as
             // well.
             ASSERT_EQ(w.IdxHov, 212);
             uitest::Key(w, key::Return, ui::kCtrlMask);
         }},
    };
    const QByteArray file = SpringCup();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way needs its own start. With the contest of the previous pass still stored, the
        // same file would meet its own key and raise the overwrite question, and index 3 would be
        // taken.
        Fresh();
        OnA("14052005.CNT", file);
        // Contests 1 and 2 live, the largest one (3) deleted: its index comes back.
        Contest(1, "Old", "S6A", QDate(2004, 1, 1));
        Contest(2, "Older", "S6A", QDate(2003, 1, 1));
        // Index 0 marks a freed row. The largest live index is 2, so the import has to arrive at 2
        // + 1 = 3.
        Contest(0, "Deleted", "S6A", QDate(2002, 1, 1));
        Competitor(0, 1, "Freed");
        // Eight free readings against the six the file brings: 8 - 6 = 2 must be left over, which
        // shows that rows are taken singly and that the surplus stays free.
        for (int i = 0; i < 8; ++i) Reading(0, 1, 1, i + 1, 1.0f, 1.0f);
        // Set to 1 so that the 2 expected afterwards must have been written during the run.
        StsDbs = 1;
        const Outcome o = Run(way.start);
        EXPECT_FALSE(o.open);
        EXPECT_EQ(IdxImp, 3);
        EXPECT_EQ(StsDbs, 2);
        EXPECT_EQ(rec_.messages, QStringList());
        EXPECT_EQ(rec_.questions, QStringList());
        // The free rows were taken first; of the readings two stay free.
        EXPECT_EQ(Rows("kvr_cmp", 0), 0);
        EXPECT_EQ(Rows("kvr_msr", 0), 2);
        EXPECT_EQ(Rows("kvr_cnt", 0), 0);
        // Row counts under the new index 3, in the order of kTables. Together with the counts of
        // free rows above they show that each row of the file arrived once.
        const int expected[6] = {1, 3, 2, 2, 6, 3};
        for (int t = 0; t < 6; ++t) EXPECT_EQ(Rows(kTables[t], 3), expected[t]) << kTables[t];
    }
}

// With no contest stored there is no largest index to add 1 to, and numbering must begin at 1, not
// at 0, which marks free rows.
TEST_F(Import, IntoAnEmptyDatabaseTheIndexIs1) {
    OnA("14052005.CNT", SpringCup());
    StsDbs = 1;
    const Outcome o = Run(Enter);
    EXPECT_FALSE(o.open);
    EXPECT_EQ(IdxImp, 1);
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(Rows("kvr_cmp", 1), 2);
}

// Each asking case runs the import twice on the same rows, first declined and then accepted. The
// second run relies on the first having changed nothing.
TEST_F(Import, TheSameContestKeyAsksBeforeItReplaces) {
    struct Case {
        const char* name;
        Value location;   // of the stored contest and of the file
        const char* category;  // of the stored contest
        bool german;
        bool asks;
    };
    // All four parts must agree for the question to come. A missing location on both sides counts
    // as equal, leading blanks count as part of the value, and the category is compared with its
    // case, so s6a and S6A are two contests.
    const Case cases[] = {
        {"title, location, date and category", "Field", "S6A", false, true},
        {"in German", "Field", "S6A", true, true},
        {"without location", Value(), "S6A", false, true},
        // The head key loses the blanks, the stored row keeps them: the key is the row's.
        {"a location with leading blanks", "  Field", "S6A", false, true},
        {"a category of other case", "Field", "s6a", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        // Index 9 serves only to make the file and is not left among the stored contests: the case
        // that does not ask gets 7, one above the largest stored index 6, and not 10.
        OnA("14052005.CNT", FileOf(9, [&] {
                Contest(9, "Spring Cup", "S6A", QDate(2005, 5, 14), c.location);
                Competitor(9, 104, "Mira Holt", "POL");
                Competitor(9, 105, "Ann Berg", "SWE");
            }));
        // The neighbours guard the search: contest 1 differs from the file's key in its title,
        // contest 6 in title and date. Contest 6 also lies above 4, so an import that wrongly took
        // a new index would give 7 and could not be mistaken for a replacement.
        Contest(1, "Other", "S6A", QDate(2005, 5, 14));
        Contest(4, "Spring Cup", c.category, QDate(2005, 5, 14), c.location);
        // Three stored competitors against two in the file, and two stations against none: after
        // replacing, 3 - 2 = 1 competitor row and both station rows must be free.
        for (const char* n : {"Stored One", "Stored Two", "Stored Three"})
            Competitor(4, 1, n, "XYZ", 9, 9);
        Station(4, 1);
        Station(4, 2);
        Contest(6, "Last", "S6A", QDate(2005, 5, 15));

        // Declined: nothing changes, the window stays.
        answer_ = "-";
        Outcome o = Run(Enter);
        const QString question =
            c.german ? QStringLiteral("In der Datenbank ist bereits ein Wettbewerb mit den "
                                      "selben Angaben in den in den SchlüsselFeldern "
                                      "gespeichert. Sollen die Daten dieses Wettbewerbs mit "
                                      "denen aus dem DatenFile überschrieben werden?")
                     : QStringLiteral("In the KVR-Database is already stored a Contest with the "
                                      "same KeyData. Overwrite ContestData with Data from "
                                      "DataFile?");
        // Another key means a new contest: no question, the window closes, and the index is 6 + 1
        // = 7. There is nothing to decline or replace, so the case ends here.
        if (!c.asks) {
            EXPECT_EQ(rec_.questions, QStringList());
            EXPECT_FALSE(o.open);
            EXPECT_EQ(IdxImp, 7);
            continue;
        }
        EXPECT_EQ(rec_.questions, QStringList{question});
        EXPECT_TRUE(o.open);
        EXPECT_EQ(IdxImp, 0);
        EXPECT_EQ(o.after, o.before);

        // Replaced: the stored contest's rows are freed and the file's take its index.
        answer_ = "+";
        // While the question is up the hover code stays as the hourglass froze it.
        int hoverBefore = -1, hoverAfter = -1;
        // Runs while the question is showing. SetInfText(501) is a call that could change the
        // hover code; reading IdxHov on both sides of it shows whether it did.
        onQuestion = [&] {
            hoverBefore = CNT_IMP().IdxHov;
            CNT_IMP().SetInfText(501);
            hoverAfter = CNT_IMP().IdxHov;
        };
        o = Run(Enter);
        // The hook refers to local variables of this pass, so it must be gone before the next case
        // raises its own question.
        onQuestion = nullptr;
        EXPECT_EQ(hoverAfter, hoverBefore);
        EXPECT_FALSE(o.open);
        EXPECT_EQ(IdxImp, 4);
        EXPECT_EQ(rec_.messages, QStringList());
        EXPECT_EQ(Rows("kvr_cnt", 4), 1);
        EXPECT_EQ(Rows("kvr_cmp", 4), 2);
        // The contents are compared too, because rows are used again: nothing of the stored
        // competitors, such as XYZ or the 9s, may remain in a row the file has taken over.
        EXPECT_EQ(DbfreadRows(db_->path(), "kvr_cmp", 4),
                  QStringList({"104|Mira Holt|POL|~|~", "105|Ann Berg|SWE|~|~"}));
        EXPECT_EQ(Rows("kvr_cnt", 1) + Rows("kvr_cnt", 6), 2);
        // What the file has fewer rows for stays freed.
        EXPECT_EQ(Rows("kvr_cmp", 0), 1);
        EXPECT_EQ(Rows("kvr_stc", 4), 0);
        EXPECT_EQ(Rows("kvr_stc", 0), 2);
    }
}

// Every case spoils one thing in a file that is otherwise importable, so the single message must
// name just that spot: the section, then the head key or the row number with its column.
TEST_F(Import, ADamagedFileChangesNothing) {
    const QByteArray good = SpringCup();
    // Works on a copy, so `good` stays whole for the other cases. The contains() check keeps a
    // case from quietly testing an undamaged file if the layout written by SpringCup() ever
    // changes; every occurrence of the text is replaced.
    const auto replace = [&](const char* from, const char* to) {
        QByteArray b = good;
        EXPECT_TRUE(b.contains(from)) << from;
        return b.replace(QByteArray(from), QByteArray(to));
    };
    const QByteArray T15 = T;
    // A second contest row, a copy of the first.
    QByteArray twoRows = good;
    {
        // Cuts out the row including its line end, hence the + 2 for \r\n, overwrites the six
        // digits of its number and inserts it directly behind the original. The numbering stays
        // gapless, so only the surplus row itself is wrong.
        const qsizetype a = twoRows.indexOf("000001=Spring Cup");
        const qsizetype e = twoRows.indexOf("\r\n", a) + 2;
        QByteArray row = twoRows.mid(a, e - a);
        row.replace(0, 6, "000002");
        twoRows.insert(e, row);
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
        bool german = false;
    };
    // Some cases fix which spot is blamed. A header counts only at the start of a line. A value
    // too few and one too many are both reported at the last column, PLACE. 31.02.2005 has the
    // form of a date but is none. A contest row that is valid in itself is still refused when its
    // title or date differs from the head keys. Station numbers must run on without gap or repeat:
    // 4 or 2 in the third row gives the same message.
    const Case cases[] = {
        {"a section missing", replace("[MEASURES]", "[MEASURE]"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [MEASURES]  not found."},
        {"a section missing, German", replace("[MEASURES]", "[MEASURE]"),
         "Das DatenFile  A:\\14052005.CNT  ist fehlerhaft. Die Sektion  [MEASURES]  konnte "
         "nicht ermittelt werden.",
         true},
        {"the head section missing", replace("[CONTEST]", "[CONTESTS]"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [CONTEST]  not found."},
        {"a header inside a line", replace("\r\n[FLIGHTS]", " [FLIGHTS]"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [FLIGHTS]  not found."},
        {"no TABLE", replace("TABLE=kvr_stc\r\n", ""),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [STATIONS]  at  TABLE."},
        {"the TABLE of another section", replace("TABLE=kvr_stc", "TABLE=kvr_cmp"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [STATIONS]  at  TABLE.", },
        {"a damaged section, German", replace("TABLE=kvr_stc", "TABLE=kvr_cmp"),
         "Das DatenFile  A:\\14052005.CNT  ist fehlerhaft: Sektion  [STATIONS]  bei  TABLE.",
         true},
        {"no COLUMNS", replace("COLUMNS=CMP_INDEX(N),NAME(T)", "COLUMN=CMP_INDEX(N),NAME(T)"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  COLUMNS."},
        {"a column the table lacks", replace("NAME(T),NAME_ADD", "NAMES(T),NAME_ADD"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  COLUMNS."},
        {"a column twice", replace("NAME(T),NAME_ADD(T)", "NAME(T),NAME(T)"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  COLUMNS."},
        {"the contest index", replace("COLUMNS=CMP_INDEX(N),NAME(T)", "COLUMNS=CNT_INDEX(N),NAME(T)"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  COLUMNS."},
        {"a wrong letter", replace("NAME(T),NAME_ADD", "NAME(N),NAME_ADD"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  COLUMNS."},
        {"a column missing", replace("RESULT(N),PLACE(N),", "RESULT(N),"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  COLUMNS."},
        {"a value too few", replace("Mira Holt" + T15 + "POL" + T15 + T15 + T15,
                                    "Mira Holt" + T15 + "POL" + T15 + T15),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  000001 PLACE."},
        {"a value too many", replace("Mira Holt" + T15 + "POL" + T15 + T15 + T15,
                                     "Mira Holt" + T15 + "POL" + T15 + T15 + T15 + T15),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  000001 PLACE."},
        {"a text too long", replace("Mira Holt", "Mira Holt of the Thirty-Three Letters"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  000001 NAME."},
        {"a text cut by '.", replace("Mira Holt", "Mira '.Holt"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  000001 NAME."},
        {"no number", replace("=104" + T15, "=1O4" + T15),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  000001 CMP_INDEX."},
        {"a number out of range", replace("=104" + T15, "=40000" + T15),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  000001 CMP_INDEX."},
        {"a fraction for a whole number", replace("=104" + T15, "=104.5" + T15),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [RESULTS]  at  000001 CMP_INDEX."},
        {"no date", replace(T15 + "14.05.2005" + T15, T15 + "31.02.2005" + T15),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [CONTEST]  at  000001 DATE."},
        {"a second contest row", twoRows,
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [CONTEST]  at  000002."},
        {"no contest row", replace("000001=Spring Cup", "000007=Spring Cup"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [CONTEST]  at  000001."},
        {"a row of another title", replace("000001=Spring Cup", "000001=Autumn Cup"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [CONTEST]  at  000001 TITEL."},
        {"a row of another date", replace(T15 + "14.05.2005" + T15, T15 + "15.05.2005" + T15),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [CONTEST]  at  000001 DATE."},
        {"DTM no date", replace("DTM=14.05.2005", "DTM=14.05.200x"),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [CONTEST]  at  DTM."},
        {"a head key missing", replace("CTG=S6A\r\n", ""),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [CONTEST]  at  CTG."},
        {"a gap in the stations", replace("000003=3" + T15, "000003=4" + T15),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [STATIONS]  at  000003 STC_INDEX."},
        {"a station twice", replace("000003=3" + T15, "000003=2" + T15),
         "- DataFile  A:\\14052005.CNT  is corrupt: Section  [STATIONS]  at  000003 STC_INDEX."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        // The intact file is what gets listed; Run() puts the damaged bytes in its place
        // afterwards, so the damage has to be found by the import itself and not while listing.
        OnA("14052005.CNT", good);
        Contest(1, "Stored", "S6A", QDate(2001, 1, 1));
        // A free row is what an import takes first, so a write begun before the damage was noticed
        // would show in the bytes of this table.
        Competitor(0, 1, "Freed");
        const Outcome o = Run(Enter, c.bytes);
        EXPECT_EQ(rec_.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rec_.questions, QStringList());
        EXPECT_TRUE(o.open);
        EXPECT_EQ(IdxImp, 0);
        EXPECT_EQ(StsDbs, 2);
        EXPECT_EQ(o.after, o.before);
    }
}

// The file passes every check here and the database refuses a row only after others have been
// written, so the import has to take back work already done.
TEST_F(Import, AWriteFailingHalfWayChangesNothing) {
    // The program's flights table takes a status of one letter only: its rows come after the
    // contest, its stations and competitors.
    for (const SchemaTable& t : KvrSchema()) ObjDbs->DropTable(t.def.name);
    for (const SchemaTable& t : KvrSchema()) {
        // A copy, so that narrowing the column does not touch the schema other tests build from.
        db::TableDef def = t.def;
        if (def.name == QLatin1String("kvr_fly"))
            for (db::ColumnDef& c : def.columns)
                if (c.name == QLatin1String("sts")) c.size = 1;
        ObjDbs->CreateTable(def);
    }
    OnA("14052005.CNT", SpringCup());
    // The panel's ink at the question ("Analysing stored contests ...") and at the failure
    // ("Importing ContestData ..."): red, and no blue.
    const auto red = [] {
        CntImp& w = CNT_IMP();
        const QImage img = w.Grab();
        const double y1 = w.Height() - 360, y2 = w.Height() - 120, x2 = w.Width() - 150;
        return wintest::HasColour(img, 150, y1, x2, y2, colour::Red) &&
               !wintest::HasColour(img, 150, y1, x2, y2, colour::Blue);
    };
    std::vector<bool> inks;
    onQuestion = [&] { inks.push_back(red()); };
    // Wraps the handler already in place: the colour is sampled while the message is due, then the
    // previous handler still runs and records it.
    KitCalls().showMessage = [&, shown = KitCalls().showMessage] {
        inks.push_back(red());
        shown();
    };
    // Both passes share the narrowed tables without a Fresh() between them, so the records are
    // cleared by hand. The second pass adds its contest to what the first left unchanged.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replacing a stored contest" : "a new contest");
        rec_.messages.clear();
        inks.clear();
        if (replace) {
            Contest(5, "Spring Cup", "S6A", QDate(2005, 5, 14), "Field");
            Competitor(5, 1, "Stored");
            answer_ = "+";
        }
        const Outcome o = Run(Enter);
        // One sample for a new contest, from the failure message; two when replacing, from the
        // question and the message. Each must have been red.
        EXPECT_EQ(inks, std::vector<bool>(replace ? 2 : 1, true));
        ASSERT_EQ(rec_.messages.size(), 1);
        // The text must name the column that refused the value, so that the user sees the
        // database's reason and not a general failure.
        EXPECT_TRUE(rec_.messages[0].contains("sts", Qt::CaseInsensitive)) << rec_.messages[0].toStdString();
        EXPECT_TRUE(o.open);
        EXPECT_EQ(IdxImp, 0);
        EXPECT_EQ(StsDbs, 2);
        EXPECT_EQ(o.after, o.before);
        // In the replacing pass the stored competitor's row had been freed for the file; it must
        // be back under index 5. In the first pass that index never existed.
        EXPECT_EQ(Rows("kvr_cmp", 5), replace ? 1 : 0);
    }
}

// The contest table is dropped once the window is open, so the file is still good and the search
// for its key is what fails. The message must therefore not blame the DataFile, and no question
// may follow. The table files are not compared, since the test itself alters them.
TEST_F(Import, AFailingContestKeyTestIsReported) {
    OnA("14052005.CNT", SpringCup());
    const Outcome o = Run([](CntImp& w) {
        ObjDbs->DropTable("kvr_cnt");
        Enter(w);
    });
    ASSERT_EQ(rec_.messages.size(), 1);
    EXPECT_FALSE(rec_.messages[0].contains("DataFile"));
    EXPECT_TRUE(o.open);
    EXPECT_EQ(IdxImp, 0);
    EXPECT_EQ(StsDbs, 2);
    EXPECT_EQ(rec_.questions, QStringList());
}

// The file or the whole drive folder disappears between listing and Enter. Removing the folder
// takes the file along, yet the message must speak of the disk, so the drive has to be tested
// before the file.
TEST_F(Import, AVanishedFileOrDisk) {
    struct Case {
        const char* name;
        std::function<void(DriveHome&)> vanish;
        bool german;
        const char* message;
    };
    const Case cases[] = {
        {"the file", [](DriveHome& d) { QFile::remove(d.onA("14052005.CNT")); }, false,
         "- DataFile  A:\\14052005.CNT  is not available -"},
        {"the file, German", [](DriveHome& d) { QFile::remove(d.onA("14052005.CNT")); }, true,
         "- Die Datei  A:\\14052005.CNT  ist nicht mehr verfügbar -"},
        {"the disk", [](DriveHome& d) { QDir(d.driveA()).removeRecursively(); }, false,
         "- In FloppyDrive A is no Disk available -"},
        {"the disk, German", [](DriveHome& d) { QDir(d.driveA()).removeRecursively(); }, true,
         "- Das Laufwerk A: wartet auf eine Diskette -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        LngKvr = c.german ? QStringLiteral("GER") : QStringLiteral("ENG");
        OnA("14052005.CNT", SpringCup());
        const Outcome o = Run([&](CntImp& w) {
            c.vanish(*drive_);
            Enter(w);
        });
        EXPECT_EQ(rec_.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(o.open);
        EXPECT_EQ(IdxImp, 0);
        EXPECT_EQ(o.after, o.before);
    }
}

// Keys typed during the import must not act on the list afterwards: Down would move to B.CNT and
// Delete would ask to remove a file.
TEST_F(Import, InputQueuedWhileItRunsReachesNothing) {
    OnA("A.CNT", SpringCup());
    OnA("B.CNT", SpringCup("Autumn Cup"));
    Contest(4, "Spring Cup", "S6A", QDate(2005, 5, 14), "Field");
    answer_ = "+";
    // While the question is up, a Down and a Delete for the list wait in the queue.
    onQuestion = [] {
        QWidget* list = CNT_IMP().list.RecLstPct.Widget();
        for (const int k : {int(Qt::Key_Down), int(Qt::Key_Delete)})
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(list, new QKeyEvent(t, k, Qt::NoModifier));
    };
    // The count runs on across tests, so only its change during this run is meaningful.
    const int beeps = ui::BeepCount();
    const Outcome o = Run(Enter);
    EXPECT_FALSE(o.open);
    EXPECT_EQ(rec_.questions.size(), 1) << "no question to delete a file";
    EXPECT_EQ(ui::BeepCount(), beeps) << "the keys never reached the list";
    EXPECT_EQ(drive_->filesOnA(), QStringList({"A.CNT", "B.CNT"}));
    // The file of the line selected when the import began.
    EXPECT_EQ(IdxImp, 4);
    // Had the Down got through, B.CNT with its other title would have come in as a new contest
    // under 4 + 1 = 5; that index must stay empty while contest 4 holds the two competitors of
    // A.CNT.
    EXPECT_EQ(Rows("kvr_cmp", 4), 2);
    EXPECT_EQ(Rows("kvr_cnt", 5), 0);
}

}  // namespace
