// The statements of the programs, parameters, recordsets, table definitions and errors.
#include "DbTestUtil.h"

#include <QFile>

#include <set>

using namespace kvr::db;
using namespace kvr::db::test;
using kvr::test::readBytes;

namespace {

// The seven tables with a few contests, free rows, Nulls and look-alike texts.
void FillContests(Database& db) {
    // The tables have to exist before the first INSERT. The rows below are deliberately stored out
    // of key order, with free rows (cnt_index 0) among them, so a query without ORDER BY shows
    // file order and a missing cnt_index condition shows up as an extra "Freed" row. Expected
    // texts throughout the tests depend on these values and on this order, so changing a row here
    // means recalculating them.
    CreateKvrTables(db);
    // Ten of the nineteen values are parameters. The others are literals shared by the four
    // contests, which is why the tests can expect 5 for hrz_err or 1400 for zzz_obs in whichever
    // contest they read.
    const char* cnt =
        "INSERT INTO kvr_cnt (cnt_index, titel, location, date, category, director, jury, hrz_err, "
        "vtc_err, min_duo, nbr_ign, hgh_err, xxx_obs, zzz_obs, yyy_obs, wdt_foc, lft_scc, top_scc, "
        "div_001) VALUES (?, ?, ?, ?, ?, ?, ?, 5, 6, 2, 4, 10, ?, 1400, 1077, ?, 0.6, 0.6, ?)";
    // 0.5500001f needs seven significant digits. It has to come back as .5500001, so a column or
    // conversion that kept fewer digits would be noticed.
    db.Execute(cnt, {1, "Alpha Cup", "Berlin", QDate(2023, 5, 1), "S6A", "Dir", "Jury", 1500,
                     0.5500001f, true});
    // Contest 2 carries the Null category and the negative xxx_obs for the IS NULL and "=-1500"
    // conditions. It also gets no row in kvr_cmp, so the EXISTS query leaves it out and the NOT
    // EXISTS query finds it.
    db.Execute(cnt,
               {2, "Beta", "Prag", QDate(2022, 4, 2), Value(), "Dir", "Jury", -1500, 0.29f, false});
    // The free contest sits between 2 and 3 in the file. Its director and jury are empty texts,
    // which read back as Null: the tests expect ~ for both, no match for director = '' and a match
    // for director IS NULL.
    db.Execute(cnt, {0, "Freed", "Nowhere", QDate(2020, 1, 1), "S6A", "", "", 0, 1.5f, Value()});
    db.Execute(cnt,
               {3, "Gamma", "Wien", QDate(2024, 1, 15), "S6A", "Dir", "Jury", 0, 1.5f, Value()});
    const char* cmp =
        "INSERT INTO kvr_cmp (cnt_index, cmp_index, name, name_add, result, place) VALUES "
        "(?,?,?,?,?,?)";
    db.Execute(cmp, {1, 1, "Anna", "GER", 412, 1});
    // Competitor 3 is stored before competitor 2, so file order is 1, 3, 2 and differs from the
    // order by cmp_index. The row also has a quote in its name and Nulls in name_add, result and
    // place.
    db.Execute(cmp, {1, 3, "Bob O'Neil", Value(), Value(), Value()});
    db.Execute(cmp, {1, 2, "Cara", "CZE", 380, 2});
    // This is the one free row of kvr_cmp. InsertFreeRow takes it over before the table grows, and
    // statements that must skip free rows are expected not to return it.
    db.Execute(cmp, {0, 9, "Freed", "X", 1, 1});
    db.Execute(cmp, {3, 1, "Dan", "POL", 0, 0});
    const char* stc =
        "INSERT INTO kvr_stc (cnt_index, stc_index, stc_typ, hrz_rct, hrz_prc, vtc_rct, vtc_prc, "
        "lft_stc, rgt_stc, vtc_lnc, dst_lnc) VALUES (?, ?, ?, ?, ?, ?, ?, 10.5, 20.25, 1.5, ?)";
    db.Execute(stc, {1, 2, "Kern", 100, 0.1f, 100, 0.1f, 300});
    // The two Theo rows of contest 1 agree in type and precision fields and differ in dst_lnc, so
    // DISTINCT over the former merges them into one row. The theo row of contest 2 differs in case
    // and in precision and has to stay separate.
    db.Execute(stc, {1, 1, "Theo", 90, 0.01f, 90, 0.01f, 250});
    db.Execute(stc, {1, 3, "Theo", 90, 0.01f, 90, 0.01f, 280});
    db.Execute(stc, {2, 1, "theo", 90, 0.5f, 90, 0.5f, 100});
    db.Execute(stc, {0, 1, "Zeiss", 100, 0.01f, 100, 0.01f, 100});
    // A station without a type, there for the "is not null" condition: without that condition the
    // DISTINCT list of types would gain a Null row.
    db.Execute(stc, {3, 1, Value(), 90, 0.01f, 90, 0.01f, 100});
    const char* fly =
        "INSERT INTO kvr_fly (cnt_index, cmp_index, fly_index, xxx, zzz, hgh, err, sts) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?)";
    // The INSERT names eight columns of kvr_fly. The six that are left out become Null, which is
    // why SELECT * on a flight ends in six ~ fields.
    db.Execute(fly, {1, 1, 2, 10, -20, 412, 3, "OK"});
    db.Execute(fly, {1, 1, 1, Value(), Value(), Value(), Value(), "TL"});
    db.Execute(fly, {1, 2, 1, 5, 6, 380, 8, "NC"});
    const char* clc =
        "INSERT INTO kvr_clc (cnt_index, cmp_index, fly_index, st1_index, st2_index, hgh, hrz_err, "
        "vtc_err, sts) VALUES (1, 1, 2, ?, ?, ?, 1, 2, ?)";
    // The station pairs are stored as 2-3, 1-3, 1-2, the reverse of their sorted order, so a query
    // with ORDER BY st1_index, st2_index and one without it give visibly different results.
    db.Execute(clc, {2, 3, 420, "OK"});
    db.Execute(clc, {1, 3, 400, "MN"});
    db.Execute(clc, {1, 2, 430, "MX"});
    const char* msr =
        "INSERT INTO kvr_msr (cnt_index, cmp_index, fly_index, stc_index, hrz_angle, vtc_angle) "
        "VALUES "
        "(1, 1, 2, ?, ?, ?)";
    db.Execute(msr, {1, 10.25f, 45.5f});
    db.Execute(msr, {2, 300.75f, 0.29f});
    db.Execute(msr, {3, Value(), Value()});
    db.Execute("INSERT INTO kvr_lcd (lcd,ger,eng) VALUES ('CHN','China','China')");
    // The ß lies outside ASCII, so this text checks that the character survives the way into the
    // file and back.
    db.Execute(
        "INSERT INTO kvr_lcd (lcd,ger,eng) VALUES ('GBR','Großbritannien','United Kingdom')");
}

// One statement with its expected outcome. In the expected texts a comma separates fields, a bar
// separates rows and ~ stands for Null; an empty text means that no row was found. For example
// "1,10.25|2,300.75|3,~" is three rows of two fields, the last one with a Null.
struct Case {
    const char* sql;
    Params params;
    const char* expect;           // the rows, or the number of rows changed
    // Left at nullptr, the statement's own result is the whole test. When it is set, checkRows has
    // to be given too, in the same notation as expect.
    const char* check = nullptr;  // for UPDATE and INSERT: a query and its rows after it,
    const char* checkRows = nullptr;
};

// Runs each case on its own freshly filled directory, so an UPDATE in one case cannot affect the
// next and the cases may be reordered or removed freely. The price is that the seven tables are
// built again for every case.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Declared before the connection, so it is destroyed after it: the files are closed by the
        // time the directory is removed.
        QTemporaryDir dir;
        auto db = Database::Open(dir.path());
        FillContests(*db);
        const QString sql = QString::fromUtf8(c.sql);
        // Chooses between reading rows and counting changed ones. The text is trimmed and compared
        // without case because some cases begin with a blank and one is written in lower-case
        // keywords; without this they would go to Execute, which refuses a SELECT.
        const bool select = sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
        QString got;
        // ErrorOf turns a thrown error into its text, so one failing statement does not end the
        // loop. The error needs its own check below: after a failure got is still empty, which for
        // a case that expects no rows would look like success.
        const QString err = ErrorOf([&] {
            got = select ? Query(*db, sql, c.params) : QString::number(db->Execute(sql, c.params));
        });
        EXPECT_TRUE(err.isEmpty()) << c.sql << "\n  " << err.toStdString();
        EXPECT_EQ(got, QString::fromUtf8(c.expect)) << c.sql;
        if (c.check) {
            // Checked through a new connection: the change is in the files.
            auto again = Database::Open(dir.path());
            EXPECT_EQ(Query(*again, QString::fromUtf8(c.check)), QString::fromUtf8(c.checkRows))
                << c.sql;
        }
    }
}

}  // namespace

// Reading, searching and freeing contests. A contest is freed by setting cnt_index to 0 in each
// table rather than by deleting rows, so the counts after such an UPDATE include the rows that
// were free before: kvr_stc ends with 4, the three stations of contest 1 and the Zeiss row.
TEST(DbaseStatements, TheContestAndSettingsStatements) {
    // MAX over no matching rows gives one row holding Null, not an empty result, hence "~" for
    // cnt_index > 5. The key search with "alpha cup" finds nothing because = on texts respects
    // case. A Null category cannot be passed as a parameter to =, so that search uses IS NULL
    // instead.
    RunCases({
        {"SELECT * FROM kvr_cnt WHERE cnt_index > 0 ",
         {},
         "1,Alpha Cup,Berlin,01.05.2023,S6A,Dir,Jury,5,6,2,4,10,1500,1400,1077,.5500001,.6,.6,True|"
         "2,Beta,Prag,02.04.2022,~,Dir,Jury,5,6,2,4,10,-1500,1400,1077,.29,.6,.6,False|"
         "3,Gamma,Wien,15.01.2024,S6A,Dir,Jury,5,6,2,4,10,0,1400,1077,1.5,.6,.6,~"},
        {"SELECT MAX(cnt_index) FROM kvr_cnt", {}, "3"},
        {"SELECT max(cnt_index) FROM kvr_cnt", {}, "3"},
        {"SELECT max(cnt_index) FROM kvr_cnt WHERE cnt_index > 5", {}, "~"},
        {"SELECT titel, location, date, category, director, jury FROM kvr_cnt WHERE cnt_index =2",
         {},
         "Beta,Prag,02.04.2022,~,Dir,Jury"},
        {"SELECT * FROM kvr_cnt WHERE cnt_index =3",
         {},
         "3,Gamma,Wien,15.01.2024,S6A,Dir,Jury,5,6,2,4,10,0,1400,1077,1.5,.6,.6,~"},
        {"SELECT * FROM kvr_cnt WHERE cnt_index = 0",
         {},
         "0,Freed,Nowhere,01.01.2020,S6A,~,~,5,6,2,4,10,0,1400,1077,1.5,.6,.6,~"},
        {"SELECT titel, category, hrz_err, vtc_err, min_duo, nbr_ign, hgh_err, xxx_obs, zzz_obs, "
         "yyy_obs, wdt_foc, lft_scc, top_scc FROM kvr_cnt WHERE cnt_index = 1",
         {},
         "Alpha Cup,S6A,5,6,2,4,10,1500,1400,1077,.5500001,.6,.6"},
        {"SELECT cnt_index, date, titel, category, location FROM kvr_cnt WHERE cnt_index > 0 "
         "ORDER BY date",
         {},
         "2,02.04.2022,Beta,~,Prag|1,01.05.2023,Alpha Cup,S6A,Berlin|3,15.01.2024,Gamma,S6A,Wien"},
        {"SELECT date, titel, category, location FROM kvr_cnt WHERE cnt_index = 3",
         {},
         "15.01.2024,Gamma,S6A,Wien"},
        {"SELECT titel, location, date FROM kvr_cnt WHERE cnt_index = 1",
         {},
         "Alpha Cup,Berlin,01.05.2023"},
        // The contest key, with its four values as parameters.
        {"SELECT cnt_index FROM kvr_cnt WHERE cnt_index > 0 AND titel = ? AND location = ? AND "
         "date = ? "
         "AND category = ?",
         {"Alpha Cup", "Berlin", QDate(2023, 5, 1), "S6A"},
         "1"},
        {"SELECT cnt_index FROM kvr_cnt WHERE cnt_index > 0 AND titel = ? AND location = ? AND "
         "date = ? "
         "AND category = ?",
         {"alpha cup", "Berlin", QDate(2023, 5, 1), "S6A"},
         ""},
        {"SELECT cnt_index FROM kvr_cnt WHERE cnt_index > 0 AND titel = ? AND date = ? AND "
         "category IS NULL",
         {"Beta", QDate(2022, 4, 2)},
         "2"},
        // Freeing a contest, one statement per table.
        {"UPDATE kvr_cnt SET cnt_index = 0 WHERE cnt_index = 1",
         {},
         "1",
         "SELECT cnt_index, titel FROM kvr_cnt",
         "0,Alpha Cup|2,Beta|0,Freed|3,Gamma"},
        {"UPDATE kvr_stc SET cnt_index = 0 WHERE cnt_index = 1",
         {},
         "3",
         "SELECT COUNT(*) FROM kvr_stc WHERE cnt_index = 0",
         "4"},
        {"UPDATE kvr_cmp SET cnt_index = 0 WHERE cnt_index = 1",
         {},
         "3",
         "SELECT cnt_index, name FROM kvr_cmp WHERE cnt_index = 0",
         "0,Anna|0,Bob O'Neil|0,Cara|0,Freed"},
        {"UPDATE kvr_fly SET cnt_index = 0 WHERE cnt_index = 1",
         {},
         "3",
         "SELECT COUNT(*) FROM kvr_fly WHERE cnt_index > 0",
         "0"},
        {"UPDATE kvr_msr SET cnt_index = 0 WHERE cnt_index = 1",
         {},
         "3",
         "SELECT stc_index, hrz_angle FROM kvr_msr WHERE cnt_index = 0",
         "1,10.25|2,300.75|3,~"},
        {"UPDATE kvr_clc SET cnt_index = 0 WHERE cnt_index = 1",
         {},
         "3",
         "SELECT MAX(st2_index) FROM kvr_clc WHERE cnt_index = 0",
         "3"},
        {"INSERT INTO kvr_lcd (lcd,ger,eng) VALUES ('CZE','Tschechien','Czech Republik')",
         {},
         "1",
         "SELECT * FROM kvr_lcd",
         "CHN,China,China|GBR,Großbritannien,United Kingdom|CZE,Tschechien,Czech Republik"},
    });
}

// The same kinds of statement for stations, competitors, flights, measurements and results. Where
// there is no ORDER BY the expected rows are in file order, such as 1, 3, 2 for the competitors of
// contest 1.
TEST(DbaseStatements, TheStationCompetitorAndFlightStatements) {
    // Sorting and comparing treat case differently. ORDER BY stc_typ puts theo between Theo and
    // Zeiss, where plain character codes would put it last, while stc_typ = 'Theo' matches two
    // rows and not the theo row. Equal sort keys keep file order: after station 3 is renumbered to
    // 2, the rows come as 2,300 and then 2,280. That case also shows that a duplicate station
    // number is accepted.
    RunCases({
        {" SELECT DISTINCT stc_typ, hrz_rct, hrz_prc, vtc_rct, vtc_prc FROM kvr_stc WHERE stc_typ "
         "is not "
         "null ORDER BY stc_typ",
         {},
         "Kern,100,.1,100,.1|Theo,90,.01,90,.01|theo,90,.5,90,.5|Zeiss,100,.01,100,.01"},
        {"SELECT cnt_index, stc_index, stc_typ, hrz_rct, hrz_prc, vtc_rct, vtc_prc, lft_stc, "
         "rgt_stc, "
         "vtc_lnc, dst_lnc FROM kvr_stc WHERE cnt_index = 1 ORDER BY stc_index",
         {},
         "1,1,Theo,90,.01,90,.01,10.5,20.25,1.5,250|1,2,Kern,100,.1,100,.1,10.5,20.25,1.5,300|"
         "1,3,Theo,90,.01,90,.01,10.5,20.25,1.5,280"},
        {"SELECT COUNT(*) FROM kvr_msr WHERE cnt_index = 1", {}, "3"},
        {"SELECT COUNT(*) FROM kvr_fly WHERE cnt_index = 7", {}, "0"},
        {"SELECT * FROM kvr_stc WHERE cnt_index = 0",
         {},
         "0,1,Zeiss,100,.01,100,.01,10.5,20.25,1.5,100"},
        {"SELECT hrz_rct, hrz_prc, vtc_rct, vtc_prc FROM kvr_stc WHERE cnt_index <> 0 AND stc_typ "
         "= ?",
         {"Theo"},
         "90,.01,90,.01|90,.01,90,.01"},
        {"SELECT stc_typ, dst_lnc FROM kvr_stc WHERE cnt_index = ? AND stc_index = ?",
         {1, 3},
         "Theo,280"},
        {"UPDATE kvr_stc SET cnt_index = 0 WHERE cnt_index = 1 AND stc_index = 2",
         {},
         "1",
         "SELECT stc_index FROM kvr_stc WHERE cnt_index = 1",
         "1|3"},
        {"UPDATE kvr_stc SET stc_index = 2 WHERE cnt_index = 1 AND stc_index = 3",
         {},
         "1",
         "SELECT stc_index, dst_lnc FROM kvr_stc WHERE cnt_index = 1 ORDER BY stc_index",
         "1,250|2,300|2,280"},
        {"UPDATE kvr_cmp SET result = Null, place = Null WHERE cnt_index = 1",
         {},
         "3",
         "SELECT cmp_index, result, place FROM kvr_cmp WHERE cnt_index = 1",
         "1,~,~|3,~,~|2,~,~"},
        {"SELECT cmp_index, name, name_add, result, place FROM kvr_cmp WHERE cnt_index = 1 ORDER "
         "BY "
         "cmp_index",
         {},
         "1,Anna,GER,412,1|2,Cara,CZE,380,2|3,Bob O'Neil,~,~,~"},
        {" SELECT  cmp_index, name, name_add FROM kvr_cmp WHERE cnt_index =1 ORDER BY cmp_index",
         {},
         "1,Anna,GER|2,Cara,CZE|3,Bob O'Neil,~"},
        {" SELECT max(cmp_index) FROM kvr_cmp WHERE cnt_index =1", {}, "3"},
        {" SELECT max(cmp_index) FROM kvr_cmp WHERE cnt_index =2", {}, "~"},
        {"SELECT * FROM kvr_cmp WHERE cnt_index = 0", {}, "0,9,Freed,X,1,1"},
        {"SELECT name FROM kvr_cmp WHERE cnt_index = 1 AND cmp_index = 2", {}, "Cara"},
        {"SELECT cmp_index FROM kvr_cmp WHERE cnt_index = 1 AND name = ? AND name_add IS NULL",
         {"Bob O'Neil"},
         "3"},
        {"SELECT cmp_index FROM kvr_cmp WHERE cnt_index = 1 AND cmp_index <> 2 AND name = ? AND "
         "name_add = ?",
         {"Anna", "GER"},
         "1"},
        {"SELECT cmp_index FROM kvr_cmp WHERE cnt_index = 1 AND cmp_index <> 1 AND name = ? AND "
         "name_add = ?",
         {"Anna", "GER"},
         ""},
        {" SELECT a.cnt_index, a.date, a.titel, a.category FROM kvr_cnt a WHERE a.cnt_index >0  "
         "AND EXISTS "
         "(SELECT * FROM kvr_cmp b WHERE b.cnt_index = a.cnt_index) ORDER BY date",
         {},
         "1,01.05.2023,Alpha Cup,S6A|3,15.01.2024,Gamma,S6A"},
        {"UPDATE kvr_cmp SET cnt_index = 0 WHERE cnt_index = 1 AND cmp_index = ?",
         {2},
         "1",
         "SELECT name FROM kvr_cmp WHERE cnt_index = 0",
         "Cara|Freed"},
        {"UPDATE kvr_msr SET cmp_index = 7 WHERE cnt_index = 1 AND cmp_index = 1",
         {},
         "3",
         "SELECT DISTINCT cmp_index FROM kvr_msr",
         "7"},
        {"UPDATE kvr_cmp SET result = 415 WHERE cnt_index = 1 AND cmp_index = 1",
         {},
         "1",
         "SELECT result FROM kvr_cmp WHERE cnt_index = 1 AND cmp_index = 1",
         "415"},
        {"UPDATE kvr_cmp SET place = 3 WHERE cnt_index = 1 AND cmp_index = 2",
         {},
         "1",
         "SELECT place FROM kvr_cmp WHERE cmp_index = 2",
         "3"},
        {"SELECT fly_index, hgh, err, sts FROM kvr_fly WHERE cnt_index = 1 AND cmp_index = 1 "
         "ORDER BY fly_index",
         {},
         "1,~,~,TL|2,412,3,OK"},
        {"SELECT * FROM kvr_fly WHERE cnt_index = 1 AND cmp_index = 2 AND fly_index = 1",
         {},
         "1,2,1,5,6,380,8,NC,~,~,~,~,~,~"},
        {"SELECT xxx_obs, zzz_obs, yyy_obs, wdt_foc, lft_scc, top_scc, xxx, zzz, hgh FROM kvr_fly "
         "WHERE "
         "cnt_index = 1 AND cmp_index = 1 AND fly_index = 2",
         {},
         "~,~,~,~,~,~,10,-20,412"},
        {"SELECT xxx, zzz, hgh FROM kvr_fly WHERE cnt_index = 1 AND cmp_index = 2 AND "
         "fly_index = 1",
         {},
         "5,6,380"},
        {"SELECT stc_index, hrz_angle, vtc_angle FROM kvr_msr WHERE cnt_index = 1 AND cmp_index = "
         "1 AND "
         "fly_index = 2",
         {},
         "1,10.25,45.5|2,300.75,.29|3,~,~"},
        {"SELECT st1_index, st2_index, hgh FROM kvr_clc WHERE cnt_index = 1 AND cmp_index = 1 AND "
         "fly_index = 2",
         {},
         "2,3,420|1,3,400|1,2,430"},
        {"SELECT st1_index, st2_index, hgh, hrz_err, vtc_err, sts FROM kvr_clc WHERE cnt_index = "
         "1 AND "
         "cmp_index = 1 AND fly_index = 2 ORDER BY st1_index, st2_index",
         {},
         "1,2,430,1,2,MX|1,3,400,1,2,MN|2,3,420,1,2,OK"},
        {"UPDATE kvr_clc SET cnt_index = 0 WHERE cnt_index = 1 AND cmp_index = 1 AND fly_index = 2",
         {},
         "3",
         "SELECT COUNT(*) FROM kvr_clc WHERE cnt_index = 0",
         "3"},
        {"UPDATE kvr_msr SET cnt_index = 0 WHERE cnt_index = 1 AND cmp_index = 1 AND fly_index = "
         "2 AND "
         "stc_index = 2",
         {},
         "1",
         "SELECT stc_index FROM kvr_msr WHERE cnt_index = 1",
         "1|3"},
        {"UPDATE kvr_fly SET cnt_index = 0 WHERE cnt_index = 1 AND cmp_index = 1 AND fly_index = 1",
         {},
         "1",
         "SELECT fly_index FROM kvr_fly WHERE cnt_index = 1 AND cmp_index = 1",
         "2"},
        {"SELECT lcd, ger, eng FROM kvr_lcd ORDER BY lcd",
         {},
         "CHN,China,China|GBR,Großbritannien,United Kingdom"},
    });
}

// Checks the parser and the evaluation of conditions apart from the program's usual statements:
// number spellings, Null logic, name qualifiers, subqueries, and arithmetic in UPDATE.
TEST(DbaseStatements, SpellingsNumbersAndConditions) {
    // In the arithmetic cases the old value of each row is used once: stations 2, 1, 3 become 1,
    // 1, 2, and two rows count as changed. Adding to Null leaves Null, so results 412, Null, 380
    // turn into 422, Null, 390 and all three rows still count. COUNT(name_add) skips the Null of
    // Bob O'Neil and gives 2. The literal 0.29 has to match a value stored from the float 0.29f,
    // so a comparison at full double precision would miss it.
    RunCases({
        // Numbers with and without blanks, negative numbers, case of keywords and names.
        {"select CNT_INDEX from KVR_CNT where Cnt_Index=2", {}, "2"},
        {"SELECT cnt_index FROM kvr_cnt WHERE cnt_index =-1500 OR xxx_obs =-1500", {}, "2"},
        {"SELECT cnt_index FROM kvr_cnt WHERE xxx_obs = - 1500", {}, "2"},
        {"SELECT titel FROM kvr_cnt WHERE cnt_index = 3 ", {}, "Gamma"},
        {"SELECT titel FROM kvr_cnt WHERE hgh_err = 10.0 AND cnt_index >= 3", {}, "Gamma"},
        {"SELECT titel FROM kvr_cnt WHERE wdt_foc = 0.29", {}, "Beta"},
        {"SELECT titel FROM kvr_cnt WHERE wdt_foc = ?", {0.5500001f}, "Alpha Cup"},
        {"SELECT titel FROM kvr_cnt WHERE wdt_foc > .5 AND wdt_foc < 1", {}, "Alpha Cup"},
        {"SELECT titel FROM kvr_cnt WHERE date <= ? AND date > ?",
         {QDate(2023, 5, 1), QDate(2020, 1, 1)},
         "Alpha Cup|Beta"},
        {"SELECT titel FROM kvr_cnt WHERE date = ?", {QDate(2023, 5, 2)}, ""},
        // Booleans: True, False and two Nulls, which match neither.
        {"SELECT titel FROM kvr_cnt WHERE div_001 = ?", {true}, "Alpha Cup"},
        {"SELECT titel FROM kvr_cnt WHERE div_001 = ?", {false}, "Beta"},
        {"SELECT titel FROM kvr_cnt WHERE div_001 <> ?", {true}, "Beta"},
        {"SELECT titel FROM kvr_cnt WHERE NOT div_001 = ?", {false}, "Alpha Cup"},
        // Three-valued logic: Null is neither equal nor unequal.
        {"SELECT titel FROM kvr_cnt WHERE category <> 'S6A'", {}, ""},
        {"SELECT titel FROM kvr_cnt WHERE NOT (category = 'S6A')", {}, ""},
        {"SELECT titel FROM kvr_cnt WHERE category IS NULL OR NOT category = 'S6A'", {}, "Beta"},
        {"SELECT titel FROM kvr_cnt WHERE (cnt_index = 1 OR cnt_index = 3) AND NOT titel = 'Gamma'",
         {},
         "Alpha Cup"},
        {"SELECT titel FROM kvr_cnt WHERE cnt_index = 1 OR cnt_index = 3 AND titel = 'Alpha Cup'",
         {},
         "Alpha Cup"},
        {"SELECT titel FROM kvr_cnt WHERE director = ''", {}, ""},
        {"SELECT titel FROM kvr_cnt WHERE director IS NULL", {}, "Freed"},
        // Texts compare exactly; a quote doubles inside a quoted text.
        {"SELECT cmp_index FROM kvr_cmp WHERE name = 'Bob O''Neil'", {}, "3"},
        {"SELECT cmp_index FROM kvr_cmp WHERE name = 'anna'", {}, ""},
        {"SELECT cmp_index FROM kvr_cmp WHERE name < 'B' AND cnt_index = 1", {}, "1"},
        {"SELECT kvr_cmp.name FROM kvr_cmp WHERE kvr_cmp.cmp_index = 2", {}, "Cara"},
        {"SELECT c.name FROM kvr_cmp AS c WHERE c.cmp_index = 2;", {}, "Cara"},
        {"SELECT titel FROM kvr_cnt a WHERE NOT EXISTS (SELECT * FROM kvr_cmp b WHERE b.cnt_index "
         "= "
         "a.cnt_index) AND a.cnt_index > 0",
         {},
         "Beta"},
        {"SELECT name FROM kvr_cmp ORDER BY cnt_index DESC, name",
         {},
         "Dan|Anna|Bob O'Neil|Cara|Freed"},
        {"SELECT COUNT(name_add) FROM kvr_cmp WHERE cnt_index = 1", {}, "2"},
        // UPDATE forms.
        {"UPDATE kvr_stc SET stc_index = stc_index - 1 WHERE cnt_index = 1 AND stc_index > 1",
         {},
         "2",
         "SELECT stc_index FROM kvr_stc WHERE cnt_index = 1",
         "1|1|2"},
        {"UPDATE kvr_cmp SET result = result + 10, place = ? WHERE cnt_index = 1",
         {7},
         "3",
         "SELECT result, place FROM kvr_cmp WHERE cnt_index = 1",
         "422,7|~,7|390,7"},
        {"UPDATE kvr_cnt SET wdt_foc = 0.29, titel = ? WHERE cnt_index = 3",
         {"New"},
         "1",
         "SELECT titel, wdt_foc FROM kvr_cnt WHERE wdt_foc = 0.29",
         "Beta,.29|New,.29"},
        {"UPDATE kvr_cnt SET xxx_obs = 5", {}, "4", "SELECT DISTINCT xxx_obs FROM kvr_cnt", "5"},
        {"UPDATE kvr_cnt SET hrz_err = 1 WHERE cnt_index = 99",
         {},
         "0",
         "SELECT DISTINCT hrz_err FROM kvr_cnt",
         "5"},
        {"INSERT INTO kvr_cmp (cnt_index, cmp_index, name) VALUES (3, -2, NULL)",
         {},
         "1",
         "SELECT cmp_index, name FROM kvr_cmp WHERE cnt_index = 3",
         "1,Dan|-2,~"},
    });
}

// Texts that look like SQL, wildcards or placeholders have to be stored and found unchanged when
// they are passed as parameters.
TEST(DbaseStatements, ParametersStayDataWhateverTheyHold) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillContests(*db);
    // The entries differ from each other, so a search by name can match one row at most. The
    // longest, with the UPDATE in it, has 32 characters and exactly fills the name column.
    const QStringList nasty = {
        QStringLiteral("O'Brien"), QStringLiteral("' OR '1'='1"),
        QStringLiteral("100%"),    QStringLiteral("x');UPDATE kvr_cmp SET place=0--"),
        QStringLiteral("?"),       QStringLiteral("SELECT * FROM kvr_cnt WHERE"),
        QStringLiteral("%_*"),     QStringLiteral("\"q\"")};
    // Contest 5 does not occur in the fixture, which keeps these rows apart from the others.
    // cmp_index is the list position plus one, so the search below can tell which text it found.
    for (int i = 0; i < nasty.size(); ++i)
        InsertFreeRow(*db, QStringLiteral("kvr_cmp"),
                      {{QStringLiteral("cnt_index"), 5},
                       {QStringLiteral("cmp_index"), i + 1},
                       {QStringLiteral("name"), nasty[i]},
                       {QStringLiteral("name_add"), nasty[i].left(10)}});
    for (int i = 0; i < nasty.size(); ++i) {
        // Exactly one row with the matching number must come back. If % or * worked as a wildcard,
        // or a quote ended the text early, the result would hold other rows or an error instead.
        EXPECT_EQ(
            Query(*db,
                  QStringLiteral("SELECT cmp_index FROM kvr_cmp WHERE name = ? AND cnt_index = 5"),
                  {nasty[i]}),
            QString::number(i + 1))
            << nasty[i].toStdString();
        // Gives every text its own place value, 100 plus its list position, with the text used in
        // the condition of an UPDATE this time. The text at position 1 therefore gets 101, which
        // is checked after the loop.
        db->Execute(QStringLiteral("UPDATE kvr_cmp SET place = ? WHERE name = ?"),
                    {i + 100, nasty[i]});
    }
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT COUNT(*) FROM kvr_cmp WHERE cnt_index = 1")),
              QStringLiteral("3"));
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT name, place FROM kvr_cmp WHERE cnt_index = 5 AND "
                                        "cmp_index = 2")),
              QStringLiteral("' OR '1'='1,101"));
    // The free row of the fixture was reused by the first insert.
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT COUNT(*) FROM kvr_cmp WHERE cnt_index = 0")),
              QStringLiteral("0"));
    // A text parameter never matches a number column by accident: it is a mismatch.
    EXPECT_TRUE(ErrorOf([&] {
                    Query(*db, "SELECT * FROM kvr_cmp WHERE cmp_index = ?", {"1"});
                }).contains(QLatin1String("mismatch")));
    // The statement has one ? and no value is supplied. This must be an error and not be taken as
    // Null, which would quietly return no rows.
    EXPECT_TRUE(ErrorOf([&] {
                    Query(*db, "SELECT * FROM kvr_cmp WHERE cmp_index = ?", {});
                }).contains(QLatin1String("parameter")));
}

// Covers errors of syntax, of unknown names and of types. The messages are compared by a
// characteristic fragment, so the rest of their wording may change, but these fragments may not.
TEST(DbaseStatements, TextsThatAreNoStatementAreRefusedWithTheirSpot) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillContests(*db);
    // Hides the Case of the enclosing namespace within this test; here expect is a part of the
    // error message and not a result.
    struct Case {
        const char* sql;
        const char* expect;
    } cases[] = {
        {"SELEC * FROM kvr_cnt", "SELECT, UPDATE or INSERT"},
        {"SELECT * FROM", "a table name"},
        {"SELECT * FROM kvr_cnt WHERE", "at the end"},
        {"SELECT * FROM kvr_cnt WHERE titel = 'open", "not closed"},
        {"SELECT * FROM kvr_cnt WHERE cnt_index == 1", "near \"= 1\""},
        {"SELECT * FROM kvr_cnt WHERE cnt_index = 1 extra", "should end here"},
        {"SELECT titel, MAX(cnt_index) FROM kvr_cnt", "MAX or COUNT"},
        {"SELECT * FROM kvr_xyz", "does not exist"},
        {"SELECT nope FROM kvr_cnt", "no column nope"},
        {"SELECT b.titel FROM kvr_cnt a", "neither a table nor an alias"},
        {"UPDATE kvr_cnt SET titel = titel WHERE cnt_index = 1", "\"+\" or \"-\""},
        {"UPDATE kvr_cnt SET nope = 1", "no column nope"},
        {"INSERT INTO kvr_lcd (lcd, ger) VALUES ('X')", "2 columns are named but 1 values"},
        {"INSERT INTO kvr_lcd (lcd) VALUES (lcd)", "a number, a quoted text, NULL or ?"},
        {"SELECT * FROM kvr_cnt WHERE titel = 5", "mismatch"},
        {"SELECT * FROM kvr_cnt WHERE cnt_index = 1 # 2", "has no meaning"},
    };
    // A statement that is wrongly accepted fails too, because its error text is empty and contains
    // no fragment. The misspelt SELEC does not begin with SELECT and so goes to Execute, whose
    // message has to list the statements it knows. In "cnt_index == 1" the first = is read as the
    // operator, so the reported spot starts at the second one.
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        const QString err = ErrorOf([&] {
            if (sql.startsWith(QLatin1String("SELECT")))
                Query(*db, sql);
            else
                db->Execute(sql);
        });
        EXPECT_TRUE(err.contains(QLatin1String(c.expect))) << c.sql << "\n  " << err.toStdString();
    }
    // Execute is for statements that change rows. A valid SELECT is refused there instead of being
    // run with its rows dropped.
    EXPECT_FALSE(ErrorOf([&] { db->Execute(QStringLiteral("SELECT * FROM kvr_cnt")); }).isEmpty());
}

// Follows the cursor through its positions: before the first row (Bof), on a row, and after the
// last (Eof). Stepping onto either end is allowed, while reading a field or moving on from Eof is
// an error.
TEST(DbaseRecordsets, MovingCountingAndReadingFields) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillContests(*db);
    // A new recordset stands on its first row, here Anna. No open mode is given, and the default
    // does not allow editing, as the Edit call further down shows.
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT cmp_index, name FROM kvr_cmp WHERE cnt_index = 1"));
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->FieldCount(), 2);
    // Lowered before comparing, so the test does not depend on the case in which the column name
    // is returned. Looking up a field by name ignores case as well, hence "NAME" below.
    EXPECT_EQ(rs->FieldName(1).toLower(), QStringLiteral("name"));
    EXPECT_EQ(rs->FieldType(1), ColType::Text);
    EXPECT_EQ(rs->FieldSize(1), 32);
    EXPECT_EQ(rs->Field(QStringLiteral("NAME")).toString(), QStringLiteral("Anna"));  // file order
    // The last row in file order is Cara with cmp_index 2, not the row with the highest number.
    rs->MoveLast();
    EXPECT_EQ(rs->Field(0).toInt(), 2);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(ErrorOf([&] { rs->Field(0); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { rs->MoveNext(); }).isEmpty());
    // The first step back leaves Eof for the last row, Cara; the second reaches Bob O'Neil. The
    // failed MoveNext before this must not have moved the position, or the count of steps would be
    // off.
    rs->MovePrevious();
    rs->MovePrevious();
    EXPECT_TRUE(rs->IsNull(QStringLiteral("name")) == false);
    EXPECT_EQ(rs->Field(1).toString(), QStringLiteral("Bob O'Neil"));
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(ErrorOf([&] { rs->Field(QStringLiteral("nope")); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { rs->Edit(); }).isEmpty());  // read-only

    // A read-only recordset is a snapshot: a change after it was opened does not show in it.
    rs->MoveFirst();
    // Both recordsets are opened before the UPDATE. second is read completely after it and rs is
    // asked for its current row, so neither the remaining rows nor the current one may be fetched
    // from the changed file.
    auto second = db->OpenRecordset(QStringLiteral("SELECT name FROM kvr_cmp WHERE cnt_index = 1"));
    db->Execute(QStringLiteral("UPDATE kvr_cmp SET name = 'Changed' WHERE cnt_index = 1"));
    EXPECT_EQ(Render(*second), QStringLiteral("Anna|Bob O'Neil|Cara"));
    EXPECT_EQ(rs->Field(1).toString(), QStringLiteral("Anna"));
    rs->Close();
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_FALSE(ErrorOf([&] { rs->MoveFirst(); }).isEmpty());

    // With no rows Bof and Eof are both true, and MoveFirst is an error. A caller has to test Eof
    // before moving to the first row.
    auto none = db->OpenRecordset(QStringLiteral("SELECT * FROM kvr_cmp WHERE cnt_index = 77"));
    EXPECT_TRUE(none->Eof());
    EXPECT_TRUE(none->Bof());
    EXPECT_EQ(none->RecordCount(), 0);
    EXPECT_FALSE(ErrorOf([&] { none->MoveFirst(); }).isEmpty());
}

// Covers the ways a row gets written through a recordset: Edit on an existing row, AddNew on an
// append-only recordset, and InsertFreeRow, which chooses between reusing and appending by itself.
// The row counts at the end depend on all the steps before them.
TEST(DbaseRecordsets, EditAddNewAndTheFreeRowInsert) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillContests(*db);
    // The flight store of the program: the free rows edited one after another, then appends.
    db->Execute(
        QStringLiteral("UPDATE kvr_clc SET cnt_index = 0 WHERE cnt_index = 1 AND cmp_index = 1 "
                       "AND fly_index = 2"));
    // Holds the three rows just freed, in file order, still with their old contents: pairs 2-3,
    // 1-3 and 1-2.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM kvr_clc WHERE cnt_index = 0"),
                                OpenMode::Updatable);
    ASSERT_EQ(rs->RecordCount(), 3);
    // Two of the three rows are taken. The third stays free with its old values 1, 2 and 430, and
    // InsertFreeRow relies on finding it later.
    for (int p = 1; p <= 2; ++p) {
        rs->Edit();
        rs->SetField(QStringLiteral("cnt_index"), 4);
        rs->SetField(QStringLiteral("st1_index"), p);
        // Needs to be cleared explicitly, since Edit keeps the fields that are not set. For the
        // same reason st2_index, hrz_err and sts still show the old 3, 1 and OK in the first row
        // checked below.
        rs->SetField(QStringLiteral("hgh"), Value());
        EXPECT_EQ(rs->Field(QStringLiteral("st1_index")).toInt(), p);  // the edited value shows
        rs->Update();
        // After Update the row remains the current one, although its cnt_index of 4 no longer
        // meets the recordset's condition. The selection is not evaluated again, so MoveNext goes
        // on to the second freed row and skips none.
        EXPECT_EQ(rs->Field(QStringLiteral("cnt_index")).toInt(), 4);
        rs->MoveNext();
    }
    rs->Close();
    // Opened by table name rather than by a SELECT. The recordset starts at Eof although the table
    // has three rows, because existing rows are not offered in this mode.
    auto app = db->OpenRecordset(QStringLiteral("kvr_clc"), OpenMode::AppendOnly);
    EXPECT_TRUE(app->Eof());
    EXPECT_EQ(app->FieldCount(), 9);
    app->AddNew();
    app->SetField(QStringLiteral("cnt_index"), 4);
    app->SetField(QStringLiteral("st1_index"), 3);
    app->SetField(QStringLiteral("sts"), QStringLiteral("TL"));
    app->Update();
    app->AddNew();
    app->SetField(QStringLiteral("cnt_index"), 4);
    // Discards the row begun by AddNew. Update then has nothing pending and must fail, and the row
    // count of 4 checked below confirms that nothing was appended for it.
    app->CancelUpdate();
    EXPECT_FALSE(ErrorOf([&] { app->Update(); }).isEmpty());
    app->Close();
    auto again = Database::Open(dir.path());
    // The first two rows are the edited ones with their kept fields; the third was appended, so
    // the fields it was not given are Null.
    EXPECT_EQ(Query(*again,
                    QStringLiteral("SELECT cnt_index, st1_index, st2_index, hgh, hrz_err, sts FROM "
                                   "kvr_clc WHERE cnt_index = 4")),
              QStringLiteral("4,1,3,~,1,OK|4,2,3,~,1,MN|4,3,~,~,~,TL"));
    // Three original rows plus the one append. Reusing free rows does not make the table longer.
    EXPECT_EQ(Query(*again, QStringLiteral("SELECT COUNT(*) FROM kvr_clc")), QStringLiteral("4"));

    // InsertFreeRow: the first free row in file order keeps what is not given...
    InsertFreeRow(*db, QStringLiteral("kvr_clc"),
                  {{QStringLiteral("cnt_index"), 6}, {QStringLiteral("sts"), "NC"}});
    EXPECT_EQ(
        Query(*db, QStringLiteral(
                       "SELECT st1_index, st2_index, hgh, sts FROM kvr_clc WHERE cnt_index = 6")),
        QStringLiteral("1,2,430,NC"));
    // ...and without a free row the table grows by a row whose other fields are Null.
    InsertFreeRow(*db, QStringLiteral("kvr_clc"), {{QStringLiteral("cnt_index"), 7}});
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT st1_index, sts FROM kvr_clc WHERE cnt_index = 7")),
              QStringLiteral("~,~"));
    // One more than before, although InsertFreeRow ran twice: the call for contest 6 reused the
    // last free row and the call for contest 7 appended.
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT COUNT(*) FROM kvr_clc")), QStringLiteral("5"));
    // kvr_lcd has no cnt_index column that could mark a row as free, so the call is refused.
    EXPECT_FALSE(ErrorOf([&] { InsertFreeRow(*db, QStringLiteral("kvr_lcd"), {}); }).isEmpty());
}

// Compares the bytes of the file before and after two updates, to show that untouched rows are
// left exactly as they were.
TEST(DbaseRecordsets, AChangeRewritesOnlyItsRowsAndTheHeader) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillContests(*db);
    const QString path = dir.filePath(QStringLiteral("KVR_CLC.DBF"));
    // The numbers are spread so that the two updates hit known rows. cnt_index 4 with cmp_index 20
    // needs i % 5 = 2 and i from 60 to 62, which is i = 62. cnt_index 3 with cmp_index above 60
    // needs i % 5 = 1 and i from 183 up, which is 186, 191 and 196. The three fixture rows come
    // first, so these are rows 65, 189, 194 and 199 of the file.
    for (int i = 0; i < 200; ++i)
        db->Execute(QStringLiteral("INSERT INTO kvr_clc (cnt_index, cmp_index, fly_index, sts) "
                                   "VALUES (?, ?, ?, 'OK')"),
                    {2 + i % 5, i / 3, 1 + i % 3});
    const QByteArray before = readBytes(path);
    EXPECT_EQ(db->Execute(QStringLiteral(
                  "UPDATE kvr_clc SET cnt_index = 0 WHERE cnt_index = 4 AND cmp_index = 20")),
              1);
    EXPECT_EQ(db->Execute(QStringLiteral(
                  "UPDATE kvr_clc SET cnt_index = 0 WHERE cnt_index = 3 AND cmp_index > 60")),
              3);
    const QByteArray after = readBytes(path);
    // Has to stop the test on failure, because the loop below reads both arrays up to the same
    // index.
    ASSERT_EQ(before.size(), after.size());
    // The dBase header stores its own length in bytes 8 and 9 and the record length in bytes 10
    // and 11, low byte first. The casts are needed because char may be signed: a byte of 200 would
    // otherwise become -56 and spoil the sum.
    const int hl = uint8_t(before[8]) | uint8_t(before[9]) << 8;
    const int rl = uint8_t(before[10]) | uint8_t(before[11]) << 8;
    std::set<int> rows;
    // Turns each differing byte into its row number. The first 32 bytes are left out, since the
    // file header may change with a write. The column descriptions after them are compared: a
    // difference there would add an entry of its own to the set and break the count of 4.
    for (int i = 32; i < after.size(); ++i)
        if (before[i] != after[i]) rows.insert((i - hl) / rl);
    // The one row of the first statement and the three of the second, nothing else.
    EXPECT_EQ(rows.size(), 4u);
    for (int r : rows) {
        // The 1 skips the deletion flag at the start of each record. The six characters after it
        // are cnt_index, padded with blanks, so they are trimmed before comparing with 0.
        EXPECT_EQ(QByteArray(after.constData() + hl + r * rl + 1, 6).trimmed(), QByteArray("0"))
            << r;
    }
}

// Creating, listing and dropping tables, the index marks, and the rules for names, transactions
// and read-only connections. The steps build on each other: kvr_lcd is gone after the drop, and
// kvr_cmp is renamed near the end.
TEST(DbaseSchema, TablesIndexesAndTheirErrors) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path(), QStringLiteral("dBase 5.0"));
    CreateKvrTables(*db);
    // The names come back in upper case and sorted, whatever the order or case used in creating
    // the tables.
    EXPECT_EQ(db->TableNames(), QStringList({"KVR_CLC", "KVR_CMP", "KVR_CNT", "KVR_FLY", "KVR_LCD",
                                             "KVR_MSR", "KVR_STC"}));
    EXPECT_TRUE(db->TableExists(QStringLiteral("KVR_cnt")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("KVR_CNT.DBF"))));
    EXPECT_TRUE(ErrorOf([&] {
                    db->CreateTable(KvrTables()[0].def);
                }).contains(QLatin1String("already exists")));
    EXPECT_TRUE(ErrorOf([&] {
                    // CreateKvrTables has already put an index on titel, so a second one on the
                    // same column is refused.
                    db->CreateIndex(QStringLiteral("kvr_cnt"), QStringLiteral("titel"));
                }).contains(QLatin1String("already has an index")));
    EXPECT_TRUE(ErrorOf([&] {
                    db->CreateIndex(QStringLiteral("kvr_cnt"), QStringLiteral("nope"));
                }).contains(QLatin1String("no column")));
    // The index marks live in the file: another connection finds them.
    const QByteArray f = readBytes(dir.filePath(QStringLiteral("KVR_CNT.DBF")));
    // After the 32-byte file header each column has a description of 32 bytes whose last byte, at
    // offset 31, is the index mark. The three columns are therefore checked at bytes 63, 95 and
    // 127.
    EXPECT_EQ(f[32 + 31], 1);       // cnt_index
    EXPECT_EQ(f[32 + 32 + 31], 1);  // titel
    EXPECT_EQ(f[32 + 64 + 31], 0);  // location

    db->DropTable(QStringLiteral("kvr_lcd"));
    EXPECT_FALSE(db->TableExists(QStringLiteral("kvr_lcd")));
    // The table is already gone here. With true as the second argument that is accepted quietly;
    // without it, the next call reports the missing table.
    db->DropTable(QStringLiteral("kvr_lcd"), true);
    EXPECT_TRUE(ErrorOf([&] {
                    db->DropTable(QStringLiteral("kvr_lcd"));
                }).contains(QLatin1String("does not exist")));
    EXPECT_TRUE(ErrorOf([&] {
                    Query(*db, QStringLiteral("SELECT * FROM kvr_lcd"));
                }).contains(QLatin1String("does not exist")));
    // The name has 18 characters, while a dBase column name holds at most 10. It is refused rather
    // than cut, since cutting could make two columns collide.
    TableDef bad{QStringLiteral("bad"), {{QStringLiteral("much_too_long_name"), ColType::Integer}}};
    EXPECT_TRUE(ErrorOf([&] { db->CreateTable(bad); }).contains(QLatin1String("column name")));
    // Column names ignore case, so a and A are duplicates. The check after it makes sure that the
    // refused definition leaves no table behind.
    TableDef twice{QStringLiteral("twice"),
                   {{QStringLiteral("a"), ColType::Integer}, {QStringLiteral("A"), ColType::Long}}};
    EXPECT_FALSE(ErrorOf([&] { db->CreateTable(twice); }).isEmpty());
    EXPECT_FALSE(db->TableExists(QStringLiteral("twice")));
    // Dropping a table is refused while a transaction is open. The refusal does not end the
    // transaction, so it is closed by the Rollback below.
    db->BeginTrans();
    EXPECT_TRUE(ErrorOf([&] {
                    db->DropTable(QStringLiteral("kvr_cnt"));
                }).contains(QLatin1String("transaction")));
    db->Rollback();

    // A table found without regard to case, and a reader that may not write.
    QFile::rename(dir.filePath(QStringLiteral("KVR_CMP.DBF")),
                  dir.filePath(QStringLiteral("kvr_cmp.dbf")));
    // The third argument opens the connection read-only, and the format name is accepted in lower
    // case. Such a connection refuses both a change and the start of a transaction.
    auto reader = Database::Open(dir.path(), QStringLiteral("dbase iv"), true);
    EXPECT_TRUE(reader->ReadOnly());
    EXPECT_EQ(Query(*reader, QStringLiteral("SELECT COUNT(*) FROM KVR_CMP")), QStringLiteral("0"));
    EXPECT_FALSE(ErrorOf([&] {
                     reader->Execute(QStringLiteral("UPDATE kvr_cmp SET place = 1"));
                 }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { reader->BeginTrans(); }).isEmpty());
}

// One connection works while a second, read-only one and the raw file bytes show what has reached
// the disk. The part with the rollback has to leave the table as it was, because the commit part
// starts from the same rows.
TEST(DbaseTransactions, CommitAndRollbackAreAllOrNothing) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    FillContests(*db);
    const QString path = dir.filePath(QStringLiteral("KVR_CMP.DBF"));
    // The reference for "nothing written": the file must equal these bytes during the transaction
    // and again after the rollback.
    const QByteArray original = readBytes(path);

    db->BeginTrans();
    EXPECT_TRUE(db->InTransaction());
    db->Execute(QStringLiteral("UPDATE kvr_cmp SET cnt_index = 0 WHERE cnt_index = 1"));
    // Takes the first free row, which is Anna's, freed one statement earlier within the same
    // transaction. The search for free rows must therefore see uncommitted changes. The INSERT
    // after it appends at the end, so the names come out as New and then Appended.
    InsertFreeRow(*db, QStringLiteral("kvr_cmp"),
                  {{QStringLiteral("cnt_index"), 8}, {QStringLiteral("name"), "New"}});
    db->Execute(QStringLiteral("INSERT INTO kvr_cmp (cnt_index, name) VALUES (8, 'Appended')"));
    // Inside the transaction its changes show; outside it nothing is written yet.
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT name FROM kvr_cmp WHERE cnt_index = 8")),
              QStringLiteral("New|Appended"));
    EXPECT_EQ(readBytes(path), original);
    auto reader = Database::Open(dir.path(), {}, true);
    EXPECT_EQ(Query(*reader, QStringLiteral("SELECT COUNT(*) FROM kvr_cmp WHERE cnt_index = 1")),
              QStringLiteral("3"));
    db->Rollback();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(readBytes(path), original);
    // The connection must forget its pending changes too. The unchanged file alone would not show
    // whether it still answers from rows it kept in memory.
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT name FROM kvr_cmp WHERE cnt_index = 8")),
              QString());
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT COUNT(*) FROM kvr_cmp WHERE cnt_index = 1")),
              QStringLiteral("3"));

    db->BeginTrans();
    // Transactions do not nest. The refused call leaves the first one open, and the two updates
    // that follow belong to it.
    EXPECT_FALSE(ErrorOf([&] { db->BeginTrans(); }).isEmpty());
    db->Execute(QStringLiteral("UPDATE kvr_cmp SET cnt_index = 0 WHERE cnt_index = 1"));
    db->Execute(QStringLiteral("UPDATE kvr_stc SET cnt_index = 0 WHERE cnt_index = 1"));
    // A failing statement inside changes nothing and leaves the transaction open.
    EXPECT_FALSE(ErrorOf([&] {
                     // The smallest dst_lnc is 100, so every row would need 40100 or more, which
                     // the column does not take. The highest value is still 300 after the commit,
                     // so no part of this statement was kept, while the earlier updates go
                     // through.
                     db->Execute(QStringLiteral("UPDATE kvr_stc SET dst_lnc = dst_lnc + 40000"));
                 }).isEmpty());
    EXPECT_TRUE(db->InTransaction());
    db->CommitTrans();
    // The reader was opened before the commit and still sees its result, so a connection has to
    // notice that a file has changed and must not keep answering from rows read earlier.
    EXPECT_EQ(Query(*reader, QStringLiteral("SELECT COUNT(*) FROM kvr_cmp WHERE cnt_index = 1")),
              QStringLiteral("0"));
    EXPECT_EQ(Query(*reader, QStringLiteral("SELECT MAX(dst_lnc) FROM kvr_stc")),
              QStringLiteral("300"));
    // Without an open transaction both commit and rollback are errors, not calls without effect.
    EXPECT_FALSE(ErrorOf([&] { db->CommitTrans(); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { db->Rollback(); }).isEmpty());

    // A connection closed inside a transaction rolls it back.
    db->BeginTrans();
    db->Execute(QStringLiteral("UPDATE kvr_cmp SET name = 'Gone' WHERE cnt_index = 3"));
    // Destroying the connection ends it without a commit. The reader then has to find the old name
    // Dan, so the pending UPDATE did not reach the file.
    db.reset();
    EXPECT_EQ(Query(*reader, QStringLiteral("SELECT name FROM kvr_cmp WHERE cnt_index = 3")),
              QStringLiteral("Dan"));
}
