// The table files: exact values, refused values, other dBase readers and writers, damage.
#include "DbTestUtil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <shapefil.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace kvr::db;
using namespace kvr::db::test;
using kvr::test::readBytes;
using kvr::test::writeBytes;

namespace {

// The column order is relied on further down: tests read fields by number (2 is the Single, 5 the
// Text) and add up byte offsets from the widths 6, 11, 20, 8, 1 and 12.
TableDef AllTypes() {
    return {QStringLiteral("types"),
            {{QStringLiteral("i"), ColType::Integer},
             {QStringLiteral("l"), ColType::Long},
             {QStringLiteral("s"), ColType::Single},
             {QStringLiteral("d"), ColType::Date},
             {QStringLiteral("b"), ColType::Boolean},
             {QStringLiteral("t"), ColType::Text, 12}}};
}

// One value for each column of AllTypes, in the same order, because EdgeRows fills it by position.
// A default Value stands for Null.
struct Row {
    Value i, l, s, d, b, t;
};

// Values at the edges of every type, and Nulls.
std::vector<Row> EdgeRows() {
    const QString german = QString::fromUtf8("Großbritann");
    // Some rows have a special purpose. The text with the euro sign is 9 characters: 9 bytes in
    // code page 1252 but 16 in UTF-8, so it fits a 12 byte field only when converted. 16777217.0f
    // is one more than a float can hold exactly there and is already 16777216 before it is stored.
    // The all-Null row must stay at index 7, where the layout check looks for a blank record.
    return {
        {-32768, int64_t(std::numeric_limits<int32_t>::min()), 0.29f, QDate(2024, 5, 17), true,
         german},
        {32767, int64_t(std::numeric_limits<int32_t>::max()), 0.5500001f, QDate(1, 1, 1), false,
         QString::fromUtf8("€‚…ÿ a'b%")},
        {0, 0, -0.0f, QDate(9999, 12, 31), true, QStringLiteral("  lead")},
        {-1, -1, 1e-30f, Value(), Value(), QStringLiteral("x")},
        {Value(), Value(), std::numeric_limits<float>::max(), QDate(1999, 2, 28), false, Value()},
        {5, 123456789, std::numeric_limits<float>::denorm_min(), Value(), true,
         QStringLiteral("trail")},
        {7, 8, 16777217.0f, QDate(2000, 2, 29), false, QStringLiteral("12 chars....")},
        {Value(), Value(), Value(), Value(), Value(), Value()},
    };
}

void Insert(Database& db, const Row& r) {
    db.Execute(QStringLiteral("INSERT INTO types (i, l, s, d, b, t) VALUES (?, ?, ?, ?, ?, ?)"),
               {r.i, r.l, r.s, r.d, r.b, r.t});
}

QString FilePath(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QString::fromLatin1(name));
}

// Compares floats by representation, since -0.0f == 0.0f would hide a lost sign. memcpy reads the
// bits without breaking the aliasing rules.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

}  // namespace

TEST(DbaseFormat, EveryTypeRoundTripsExactlyThroughAStandardFile) {
    QTemporaryDir dir;
    {
        // The inner block ends the writing connection before the file is opened again.
        auto db = Database::Open(dir.path());
        db->CreateTable(AllTypes());
        for (const Row& r : EdgeRows()) Insert(*db, r);
    }
    // A new connection reads the file, not a cache.
    auto db = Database::Open(dir.path());
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM types"));
    const auto rows = EdgeRows();
    // Stops here on a wrong count, so the loop below can't step past the last row.
    ASSERT_EQ(rs->RecordCount(), int(rows.size()));
    for (const Row& r : rows) {
        // Goes through toInt because EdgeRows builds some Long values as int64_t; the expected
        // value is then an int like the one in the Integer column.
        EXPECT_EQ(rs->Field("i"), r.i.isNull() ? Value() : Value(r.i.toInt()));
        EXPECT_EQ(rs->Field("l"), r.l.isNull() ? Value() : Value(r.l.toInt()));
        const Value s = rs->Field("s");
        if (r.s.isNull()) {
            EXPECT_TRUE(s.isNull());
        } else {
            ASSERT_EQ(s.kind(), Value::Kind::Single);
            EXPECT_EQ(Bits(s.toFloat()), Bits(r.s.toFloat())) << r.s.toFloat();
        }
        EXPECT_EQ(rs->Field("d"), r.d);
        EXPECT_EQ(rs->Field("b"), r.b);
        EXPECT_EQ(rs->Field("t"), r.t);
        rs->MoveNext();
    }
    EXPECT_EQ(rs->FieldType(2), ColType::Single);
    EXPECT_EQ(rs->FieldType(0), ColType::Integer);
    EXPECT_EQ(rs->FieldSize(5), 12);

    // The layout other dBase readers expect.
    const QByteArray f = readBytes(FilePath(dir, "TYPES.DBF"));
    // Guards the fixed header offsets read next. Note that the table "types" lives in a file with
    // an upper case name.
    ASSERT_GT(f.size(), 32);
    EXPECT_EQ(uint8_t(f[0]), 0x03);
    EXPECT_EQ(uint8_t(f[29]), 0x03);  // Windows ANSI
    // Both lengths are 16 bit, low byte first. The casts to uint8_t matter: the header length here
    // is 225, or 0xE1, which a signed char would turn into -31.
    const int hl = uint8_t(f[8]) | uint8_t(f[9]) << 8, rl = uint8_t(f[10]) | uint8_t(f[11]) << 8;
    // 32 bytes of file header, 32 for each of the six columns and one end mark: 225.
    EXPECT_EQ(hl, 32 + 6 * 32 + 1);
    // The leading 1 is the deletion flag, which counts as part of the record: 59 bytes in all.
    EXPECT_EQ(rl, 1 + 6 + 11 + 20 + 8 + 1 + 12);
    EXPECT_EQ(f[hl - 1], '\x0D');
    // 225 + 59 * 8 + 1 = 698; the last byte is the end of file mark.
    EXPECT_EQ(f.size(), hl + rl * int(rows.size()) + 1);
    EXPECT_EQ(f.back(), '\x1A');
    const char types[] = {'N', 'N', 'N', 'D', 'L', 'C'};
    const int widths[] = {6, 11, 20, 8, 1, 12};
    for (int k = 0; k < 6; ++k) {
        // Descriptor k starts at 32 + 32 * k, with its type at byte 11 and its width at byte 16.
        // For the Single column, k = 2, that is bytes 107 and 112.
        EXPECT_EQ(f[32 + 32 * k + 11], types[k]);
        EXPECT_EQ(uint8_t(f[32 + 32 * k + 16]), widths[k]);
    }
    // 0.29 is stored as its shortest digits, a blank field is Null, texts are 1252.
    const char* rec = f.constData() + hl;
    // Skips the deletion flag, i and l, 18 bytes, to reach s in the first record.
    EXPECT_EQ(QByteArray(rec + 1 + 6 + 11, 20).trimmed(), QByteArray("0.29"));
    // The text starts at byte 47 and runs to the end of the 59 byte record. The literal is split
    // because b is a hex digit and would otherwise be read as part of the \xDF escape. The 11
    // characters are padded with one blank.
    EXPECT_EQ(QByteArray(rec + 1 + 6 + 11 + 20 + 8 + 1, 12), QByteArray("Gro\xDF"
                                                                        "britann "));
    const char* blank = f.constData() + hl + rl * 7;
    // The deletion flag is compared too: a blank there means the record is live, so an all-Null
    // row is 59 blanks.
    EXPECT_EQ(QByteArray(blank, rl), QByteArray(rl, ' '));
}

TEST(DbaseFormat, ValuesThatDoNotFitAreRefusedAndStoreNothing) {
    QTemporaryDir dir;
    auto db = Database::Open(dir.path());
    db->CreateTable(AllTypes());
    // Each case sets a single column and leaves the others out, so the error can only come from
    // the value under test.
    struct Case {
        const char* column;
        Value value;
        const char* expect;  // part of the error text
    } cases[] = {
        {"i", 32768, "Overflow"},
        {"i", -32769, "-32768 to 32767"},
        {"i", 40000.4, "Overflow"},
        {"l", int64_t(1) << 31, "Overflow"},
        {"s", 1e39, "Overflow"},
        {"s", std::nan(""), "Overflow"},
        {"t", QStringLiteral("thirteen chrs"), "longer than the 12 characters"},
        {"t", QString::fromUtf8("Łukasz"), "code page 1252"},
        {"d", QDate(10000, 1, 1), "Overflow"},
        {"i", QStringLiteral("abc"), "Data type mismatch"},
        {"d", 5, "Data type mismatch"},
        {"b", QStringLiteral("yes"), "Data type mismatch"},
    };
    // The message must give both the reason and the table name, so that a user can tell where the
    // value was refused.
    for (const Case& c : cases) {
        const QString sql = QStringLiteral("INSERT INTO types (%1) VALUES (?)").arg(c.column);
        const QString err = ErrorOf([&] { db->Execute(sql, {c.value}); });
        EXPECT_TRUE(err.contains(QLatin1String(c.expect))) << c.column << ": " << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String("types"))) << err.toStdString();
    }
    // Checked after all the refused inserts, so a row left behind by just one of them would show.
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT COUNT(*) FROM types")), QStringLiteral("0"));

    // A text that fits once its trailing blanks go, and a number given as text, are stored.
    db->Execute(QStringLiteral("INSERT INTO types (i, t) VALUES ('12', ?)"),
                {QStringLiteral("twelve chars   ")});
    // The bound text has 15 characters, three of them trailing blanks, and is stored as 12.
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT i, t FROM types")),
              QStringLiteral("12,twelve chars"));

    // One row of an UPDATE that overflows leaves every row as it was.
    db->Execute(QStringLiteral("INSERT INTO types (i) VALUES (32767)"));
    // 12 + 1 would fit but 32767 + 1 does not. The first row must still read 12 afterwards, which
    // shows the statement is applied as a whole or not at all.
    EXPECT_TRUE(ErrorOf([&] {
                    db->Execute(QStringLiteral("UPDATE types SET i = i + 1"));
                }).contains(QLatin1String("32768")));
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT i FROM types")), QStringLiteral("12|32767"));

    // SetField refuses at once; Update then stores the values that were accepted.
    auto rs = db->OpenRecordset(QStringLiteral("types"), OpenMode::AppendOnly);
    rs->AddNew();
    // The failed SetField must neither end the AddNew nor leave a value behind: the row is stored
    // with l = 5, and i reads as Null, which Query prints as "~".
    EXPECT_FALSE(ErrorOf([&] { rs->SetField("i", 99999); }).isEmpty());
    rs->SetField("l", 5);
    rs->Update();
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT i, l FROM types WHERE l = 5")),
              QStringLiteral("~,5"));
}

TEST(DbaseInterop, PythonDbfreadReadsOurValues) {
    QTemporaryDir dir;
    {
        auto db = Database::Open(dir.path());
        db->CreateTable(AllTypes());
        for (const Row& r : EdgeRows()) Insert(*db, r);
    }
    // The script sends floats as their repr text, so JSON number handling can't alter digits, and
    // dates as ISO text. Blank fields become JSON null.
    const QByteArray out = Python(
        QStringLiteral(
            "import dbfread, json, sys\n"
            "t = dbfread.DBF(sys.argv[1])\n"
            "print(json.dumps([[None if v is None else (v.isoformat() if hasattr(v, 'isoformat') "
            "else (repr(v) if isinstance(v, float) else v)) for v in r.values()] for r in t]))\n"),
        {FilePath(dir, "TYPES.DBF")});
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    const auto expect = EdgeRows();
    // Prints the raw script output on a mismatch, since a failed script shows up here as an empty
    // array.
    ASSERT_EQ(rows.size(), qsizetype(expect.size())) << out.constData();
    for (size_t k = 0; k < expect.size(); ++k) {
        const QJsonArray r = rows[qsizetype(k)].toArray();
        const Row& e = expect[k];
        EXPECT_EQ(r[0].isNull(), e.i.isNull());
        if (!e.i.isNull()) {
            EXPECT_EQ(r[0].toInteger(), e.i.toInt());
        }
        if (!e.l.isNull()) {
            EXPECT_EQ(r[1].toInteger(), e.l.toInt());
        }
        if (e.s.isNull()) {
            EXPECT_TRUE(r[2].isNull());
        } else {
            // dbfread reads a double; as a float it is the value written.
            const std::string txt =
                r[2].isString() ? r[2].toString().toStdString() : std::to_string(r[2].toInteger());
            double d = 0;
            // from_chars ignores the locale, so the point is read as the decimal sign on any
            // machine.
            std::from_chars(txt.data(), txt.data() + txt.size(), d);
            // Compared by value and not through Bits, because 0 and -0.0f are equal this way.
            EXPECT_EQ(float(d), e.s.toFloat()) << txt;  // dbfread reads "-0" as the integer 0
        }
        // A Null date is compared as an invalid QDate on both sides.
        EXPECT_EQ(r[3].isNull() ? QDate() : QDate::fromString(r[3].toString(), Qt::ISODate),
                  e.d.toDate());
        EXPECT_EQ(r[4].isNull(), e.b.isNull());
        if (!e.b.isNull()) {
            EXPECT_EQ(r[4].toBool(), e.b.toBool());
        }
        EXPECT_EQ(r[5].isNull() ? QString() : r[5].toString(), e.t.toString());
    }
}

TEST(DbaseInterop, ShapelibReadsOurFileAndWeReadShapelibs) {
    QTemporaryDir dir;
    {
        auto db = Database::Open(dir.path());
        db->CreateTable(AllTypes());
        for (const Row& r : EdgeRows()) Insert(*db, r);
    }
    // The writing connection is already gone, so shapelib reads the finished file.
    DBFHandle h = DBFOpen(FilePath(dir, "TYPES.DBF").toLocal8Bit().constData(), "rb");
    ASSERT_TRUE(h);
    ASSERT_EQ(DBFGetRecordCount(h), int(EdgeRows().size()));
    ASSERT_EQ(DBFGetFieldCount(h), 6);
    const auto rows = EdgeRows();
    for (int k = 0; k < int(rows.size()); ++k) {
        const Row& e = rows[size_t(k)];
        EXPECT_EQ(bool(DBFIsAttributeNULL(h, k, 0)), e.i.isNull());
        if (!e.i.isNull()) {
            EXPECT_EQ(DBFReadIntegerAttribute(h, k, 0), e.i.toInt());
        }
        if (!e.l.isNull()) {
            EXPECT_EQ(DBFReadIntegerAttribute(h, k, 1), e.l.toInt());
        }
        EXPECT_EQ(bool(DBFIsAttributeNULL(h, k, 2)), e.s.isNull());
        if (!e.s.isNull()) {
            // Narrowing shapelib's double must give back the very same float, the sign of -0.0f
            // included.
            EXPECT_EQ(Bits(float(DBFReadDoubleAttribute(h, k, 2))), Bits(e.s.toFloat()));
        }
        // shapelib gives a blank date and a blank logical as empty values.
        const QString date = QString::fromLatin1(DBFReadStringAttribute(h, k, 3)).trimmed();
        EXPECT_EQ(date,
                  e.d.isNull() ? QString() : e.d.toDate().toString(QStringLiteral("yyyyMMdd")));
        const QString logical = QString::fromLatin1(DBFReadLogicalAttribute(h, k, 4)).trimmed();
        EXPECT_EQ(logical, e.b.isNull() ? QString() : QString(e.b.toBool() ? 'T' : 'F'));
        EXPECT_EQ(bool(DBFIsAttributeNULL(h, k, 5)), e.t.isNull());
        if (!e.t.isNull()) {
            // Copied at once, because shapelib hands out a buffer that its next read may
            // overwrite. Both sides are trimmed below, so blank padding and leading blanks don't
            // count in this comparison.
            const QByteArray raw = DBFReadStringAttribute(h, k, 5);
            EXPECT_EQ(kvr::FromCp1252(raw).trimmed(), e.t.toString().trimmed());
        }
    }
    DBFClose(h);

    // A file shapelib writes, with its own Null marks, reads as the same values here.
    const QString other = FilePath(dir, "SHP.DBF");
    h = DBFCreate(other.toLocal8Bit().constData());
    ASSERT_TRUE(h);
    // CNT_INDEX and HGH are both FTInteger; the checks below expect width 6 to come back as
    // Integer and width 11 as Long.
    DBFAddField(h, "CNT_INDEX", FTInteger, 6, 0);
    DBFAddField(h, "HGH", FTInteger, 11, 0);
    DBFAddField(h, "WDT_FOC", FTDouble, 20, 9);
    DBFAddField(h, "DATE", FTDate, 8, 0);
    DBFAddField(h, "DIV_001", FTLogical, 1, 0);
    DBFAddField(h, "NAME", FTString, 32, 0);
    // Writing to the record number just past the end appends that record, so this call creates
    // record 0 and the Null loop below creates record 1.
    DBFWriteIntegerAttribute(h, 0, 0, -12);
    DBFWriteIntegerAttribute(h, 0, 1, 2000000000);
    DBFWriteDoubleAttribute(h, 0, 2, 0.55);
    // The date goes in as its eight digits, year first, and is printed below as 31.01.2023.
    char date[] = "20230131";
    DBFWriteAttributeDirectly(h, 0, 3, date);
    DBFWriteLogicalAttribute(h, 0, 4, 'T');
    DBFWriteStringAttribute(h, 0, 5, "M\xFCller");
    for (int f = 0; f < 6; ++f) DBFWriteNULLAttribute(h, 1, f);
    // Closing writes out the pending record and the header, so it must come before our engine
    // opens the file.
    DBFClose(h);

    auto db = Database::Open(dir.path());
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT * FROM shp")),
              QString::fromUtf8("-12,2000000000,.55,31.01.2023,True,Müller|~,~,~,~,~,~"));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM shp"));
    EXPECT_EQ(rs->FieldType(0), ColType::Integer);
    EXPECT_EQ(rs->FieldType(1), ColType::Long);
    EXPECT_EQ(rs->FieldType(2), ColType::Single);
    EXPECT_EQ(rs->FieldType(3), ColType::Date);
    EXPECT_EQ(rs->FieldType(4), ColType::Boolean);
    EXPECT_EQ(rs->FieldType(5), ColType::Text);
    // Lets go of the recordset before the table under it is changed.
    rs.reset();

    // Our change to its file is what shapelib reads back.
    db->Execute(QStringLiteral("UPDATE shp SET hgh = hgh - 1, wdt_foc = ? WHERE cnt_index = -12"),
                {0.5500001f});
    h = DBFOpen(other.toLocal8Bit().constData(), "rb");
    ASSERT_TRUE(h);
    EXPECT_EQ(DBFGetRecordCount(h), 2);
    // 2000000000 - 1, while the name below and the Null record must come through the update
    // untouched.
    EXPECT_EQ(DBFReadIntegerAttribute(h, 0, 1), 1999999999);
    EXPECT_EQ(Bits(float(DBFReadDoubleAttribute(h, 0, 2))), Bits(0.5500001f));
    EXPECT_STREQ(DBFReadStringAttribute(h, 0, 5), "M\xFCller");
    EXPECT_TRUE(DBFIsAttributeNULL(h, 1, 0));
    DBFClose(h);
}

namespace {

// A valid table of a few rows, as bytes.
QByteArray ValidTable(const QTemporaryDir& dir) {
    {
        // The block closes the connection before the bytes are read back.
        auto db = Database::Open(dir.path());
        db->CreateTable({QStringLiteral("kvr_clc"),
                         {{QStringLiteral("cnt_index"), ColType::Integer},
                          {QStringLiteral("cmp_index"), ColType::Integer},
                          {QStringLiteral("hgh"), ColType::Integer},
                          {QStringLiteral("wdt"), ColType::Single},
                          {QStringLiteral("date"), ColType::Date},
                          {QStringLiteral("ok"), ColType::Boolean},
                          {QStringLiteral("sts"), ColType::Text, 2}}});
        db->CreateIndex(QStringLiteral("kvr_clc"), QStringLiteral("cnt_index"));
        db->BeginTrans();
        // Forty rows, ten for each cnt_index from 0 to 3. A record is 50 bytes (flag, 6, 6, 6, 20,
        // 8, 1, 2) and the header 257, numbers the damage offsets below depend on.
        for (int i = 0; i < 40; ++i)
            db->Execute(
                QStringLiteral("INSERT INTO kvr_clc (cnt_index, cmp_index, hgh, wdt, date, ok, "
                               "sts) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {i % 4, i, 100 + i, float(i) / 7, QDate(2020, 1, 1).addDays(i), i % 2 == 0,
                 QStringLiteral("OK")});
        db->CommitTrans();
    }
    return readBytes(dir.filePath(QStringLiteral("KVR_CLC.DBF")));
}

// Every statement kind the program runs on a table; errors are caught, crashes are not.
void Exercise(Database& db) {
    // Wraps each statement on its own, so one failure doesn't skip the rest. Only DbError is
    // caught; another exception type would escape and fail the test.
    auto tryIt = [](auto&& f) {
        try {
            f();
        } catch (const DbError&) {}
    };
    tryIt([&] {
        // Reads each field and drops the value: the point is to make the engine decode the bytes.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM kvr_clc"));
        for (; !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i) rs->Field(i);
    });
    tryIt([&] {
        Query(db, QStringLiteral("SELECT hgh, sts FROM kvr_clc WHERE cnt_index = 2 ORDER BY date"));
    });
    tryIt([&] { Query(db, QStringLiteral("SELECT MAX(hgh) FROM kvr_clc")); });
    tryIt([&] {
        // The changes come after the reads, so the reads meet the file as it was damaged.
        db.Execute(QStringLiteral("UPDATE kvr_clc SET cnt_index = 0 WHERE cnt_index = 3"));
    });
    tryIt([&] {
        db.Execute(QStringLiteral("INSERT INTO kvr_clc (cnt_index, sts) VALUES (9, 'NC')"));
    });
    tryIt([&] {
        InsertFreeRow(db, QStringLiteral("kvr_clc"), {{QStringLiteral("cnt_index"), 5}});
    });
}

}  // namespace

TEST(DbaseDamaged, EachDamageGivesAClearErrorNamingTheFile) {
    QTemporaryDir dir;
    const QByteArray good = ValidTable(dir);
    const QString path = dir.filePath(QStringLiteral("KVR_CLC.DBF"));
    const int hl = uint8_t(good[8]) | uint8_t(good[9]) << 8;
    const int rl = uint8_t(good[10]) | uint8_t(good[11]) << 8;
    // Works on a copy, so each case carries its own damage and none from the cases before it.
    auto with = [&](auto&& change) {
        QByteArray b = good;
        change(b);
        return b;
    };
    // The expected texts follow from the cuts. The first case keeps the header, ten whole records
    // and 5 bytes of the eleventh, hence "10 of its 40".
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expect;
    } cases[] = {
        {"truncated records", good.left(hl + rl * 10 + 5), "holds 10 of its 40 records"},
        {"truncated header", good.left(20), "shorter than a dBase header"},
        {"header cut", good.left(hl - 10), "cut off"},
        {"wrong record length", with([](QByteArray& b) { b[10] = char(b[10] + 1); }),
         "does not match the columns"},
        {"garbage header", with([](QByteArray& b) {
             // A fixed formula fills the whole 32 byte file header, giving the same bytes on each
             // run: 0xA5 for i = 0, 0x80 for i = 1. Values above 255 keep only their low byte.
             for (int i = 0; i < 32; ++i) b[i] = char(0xA5 ^ (i * 37));
         }),
         "damaged"},
        {"no descriptor end", with([&](QByteArray& b) { b[hl - 1] = 'X'; }), "no end mark"},
        {"unknown field type", with([](QByteArray& b) { b[32 + 11] = 'M'; }), "type \"M\""},
        {"bad number",
         with([&](QByteArray& b) { std::memcpy(b.data() + hl + rl * 3 + 1, "  x1zz", 6); }),
         "not a whole number"},
        {"bad date", with([&](QByteArray& b) {
             // 1 for the flag, 18 for the three Integer columns and 20 for the Single lead to the
             // date. Its digits are well formed but name month 13.
             std::memcpy(b.data() + hl + rl * 5 + 1 + 18 + 20, "20231340", 8);
         }),
         "not a date"},
        {"bad deletion flag", with([&](QByteArray& b) { b[hl + rl * 2] = 'Q'; }), "deletion flag"},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        auto db = Database::Open(dir.path());
        // Starts as true so that the check below passes only if ErrorOf really cleared it.
        bool lost = true;
        const QString err = ErrorOf(
            [&] {
                // Opening and reading share one lambda, because some damage may be noticed only
                // when a record or field is reached.
                auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM kvr_clc"));
                for (; !rs->Eof(); rs->MoveNext())
                    for (int i = 0; i < rs->FieldCount(); ++i) rs->Field(i);
            },
            &lost);
        EXPECT_TRUE(err.contains(path)) << c.name << ": " << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.expect))) << c.name << ": " << err.toStdString();
        // "ODBC" in a message marks a lost connection, and the program reconnects on it.
        // Reconnecting can't mend a damaged file, so the word must be absent here.
        EXPECT_FALSE(err.contains(QLatin1String("ODBC"))) << c.name;
        EXPECT_FALSE(lost) << c.name;
    }
}

TEST(DbaseDamaged, RandomMutationsOfAValidFileNeverCrash) {
    QTemporaryDir dir;
    const QByteArray good = ValidTable(dir);
    const QString path = dir.filePath(QStringLiteral("KVR_CLC.DBF"));
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 rng(20240517);
    for (int round = 0; round < 600; ++round) {
        QByteArray b = good;
        // 0 only shortens the file; 1 appends bytes and then falls through to the byte changes; 2
        // and 3 only change bytes.
        switch (rng() % 4) {
        // The new length is between 0 and one less than the old, so an empty file can occur.
        case 0: b.truncate(qsizetype(rng() % uint32_t(b.size()))); break;
        case 1: b.append(QByteArray(int(rng() % 300), char(rng()))); [[fallthrough]];
        default: {
            const int n = 1 + int(rng() % 8);
            for (int k = 0; k < n; ++k) {
                // Mostly the header, where a byte changes the meaning of everything after it.
                const uint32_t span = (rng() % 2) ? 300u : uint32_t(b.size());
                // A span of 300 covers the 257 byte header and the first 43 bytes of record 0. The
                // min keeps the index inside the file should the table ever be smaller than that.
                b[qsizetype(rng() % std::min<uint32_t>(span, uint32_t(b.size())))] = char(rng());
            }
        }
        }
        // Exercise may change the file, so each round writes it anew from the bytes held in
        // memory.
        writeBytes(path, b);
        auto db = Database::Open(dir.path());
        Exercise(*db);
    }
    // The table still works once it is whole again.
    writeBytes(path, good);
    auto db = Database::Open(dir.path());
    // Exactly 40 also shows that no row inserted by Exercise in an earlier round comes back.
    EXPECT_EQ(Query(*db, QStringLiteral("SELECT COUNT(*) FROM kvr_clc")), QStringLiteral("40"));
}
