#pragma once
// What the contest data file's tests and the import window's tests share: a home with its
// drive A:, contests in real table files, the table files' bytes, and the rows of a table as
// python3-dbfread reads them.
#include "common/ProgramTesting.h"
#include "common/TempDatabase.h"
#include "common/TestUtil.h"
#include "core/Globals.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <gtest/gtest.h>

#include <ostream>

// Texts print as text in the failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

namespace kvr::cnttest {

using db::Value;
using test::TempDatabase;

// The character that ends every value of a row line.
inline const QByteArray T("\x0F");

// A temporary home (the current directory, HomKvr) with its drive A:, the directory
// KVR_DRIVE_A names while the object lives.
class DriveHome {
public:
    DriveHome() : before_(qgetenv("KVR_DRIVE_A")), hadBefore_(qEnvironmentVariableIsSet("KVR_DRIVE_A")) {
        HomKvr = home_.path();
        driveA_ = home_.file(QStringLiteral("A"));
        QDir().mkpath(driveA_);
        qputenv("KVR_DRIVE_A", QFile::encodeName(driveA_));
    }
    ~DriveHome() {
        if (hadBefore_)
            qputenv("KVR_DRIVE_A", before_);
        else
            qunsetenv("KVR_DRIVE_A");
        qunsetenv("KVR_DRIVE_C");
    }
    DriveHome(const DriveHome&) = delete;
    DriveHome& operator=(const DriveHome&) = delete;
    QString home() const { return home_.path(); }
    QString driveA() const { return driveA_; }
    QString onA(const QString& name) const { return QDir(driveA_).filePath(name); }
    QStringList filesOnA() const {
        return QDir(driveA_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    test::ProgramHome home_;
    QString driveA_;
    QByteArray before_;
    bool hadBefore_;
};

inline void Insert(const char* table, const std::vector<std::pair<QString, Value>>& values) {
    TempDatabase::insert(QString::fromLatin1(table), values);
}

// A contest row; location and the others Null unless given.
inline void Contest(int cnt, const Value& titel, const Value& category, const QDate& date,
                    const Value& location = {}) {
    Insert("kvr_cnt", {{"cnt_index", cnt},
                       {"titel", titel},
                       {"location", location},
                       {"date", date},
                       {"category", category},
                       {"director", "Ann Lee"},
                       {"hrz_err", 3},
                       {"vtc_err", 4},
                       {"min_duo", 2},
                       {"nbr_ign", 5},
                       {"hgh_err", 10},
                       {"xxx_obs", 1500},
                       {"zzz_obs", 1400},
                       {"yyy_obs", 1077},
                       {"wdt_foc", 1.5f},
                       {"lft_scc", 0.55f},
                       {"top_scc", 0.65f}});
}

inline void Station(int cnt, int idx, float lft = 45, float rgt = -45, int dst = 120) {
    Insert("kvr_stc", {{"cnt_index", cnt},
                       {"stc_index", idx},
                       {"stc_typ", "Theo"},
                       {"hrz_rct", 90},
                       {"hrz_prc", 0.1f},
                       {"vtc_rct", 100},
                       {"vtc_prc", 0.05f},
                       {"lft_stc", lft},
                       {"rgt_stc", rgt},
                       {"vtc_lnc", 0.0f},
                       {"dst_lnc", dst}});
}

inline void Competitor(int cnt, int idx, const char* name, const Value& add = {},
                       const Value& result = {}, const Value& place = {}) {
    Insert("kvr_cmp", {{"cnt_index", cnt},
                       {"cmp_index", idx},
                       {"name", name},
                       {"name_add", add},
                       {"result", result},
                       {"place", place}});
}

inline void Flight(int cnt, int cmp, int fly, const char* sts, int hgh, float foc = 0) {
    std::vector<std::pair<QString, Value>> v = {{"cnt_index", cnt}, {"cmp_index", cmp},
                                                {"fly_index", fly}, {"xxx", 12},
                                                {"zzz", -7},        {"hgh", hgh},
                                                {"err", 2},         {"sts", sts}};
    if (foc != 0) {
        v.push_back({"xxx_obs", 1510});
        v.push_back({"zzz_obs", -1400});
        v.push_back({"yyy_obs", 300});
        v.push_back({"wdt_foc", foc});
        v.push_back({"lft_scc", 0.5123457f});
        v.push_back({"top_scc", 0.6666667f});
    }
    Insert("kvr_fly", v);
}

inline void Reading(int cnt, int cmp, int fly, int stc, const Value& hrz, const Value& vtc) {
    Insert("kvr_msr", {{"cnt_index", cnt},
                       {"cmp_index", cmp},
                       {"fly_index", fly},
                       {"stc_index", stc},
                       {"hrz_angle", hrz},
                       {"vtc_angle", vtc}});
}

inline void Pair(int cnt, int cmp, int fly, int st1, int st2, int hgh, const char* sts) {
    Insert("kvr_clc", {{"cnt_index", cnt},
                       {"cmp_index", cmp},
                       {"fly_index", fly},
                       {"st1_index", st1},
                       {"st2_index", st2},
                       {"hgh", hgh},
                       {"hrz_err", 1},
                       {"vtc_err", -2},
                       {"sts", sts}});
}

// A contest with rows in all six tables: three stations, two competitors, flights with and
// without a camera, readings (one lost: Null), pair results.
inline void FullContest(int cnt, const Value& titel = "Spring Cup") {
    Contest(cnt, titel, "S6A", QDate(2005, 5, 14), "Field");
    for (int s = 1; s <= 3; ++s) Station(cnt, s, 40.5f + s, -45.25f, 100 + 10 * s);
    Competitor(cnt, 104, "Mira Holt", "POL");
    Competitor(cnt, 7, "Jan Novak", "CZE", 412, 1);
    Flight(cnt, 7, 1, "OK", 412, 1.4999999f);
    Flight(cnt, 7, 2, "TL", 0);
    for (int s = 1; s <= 3; ++s) {
        Reading(cnt, 7, 1, s, -0.5f + float(s) / 3, 30.25f + s);
        Reading(cnt, 7, 2, s, s == 2 ? Value() : Value(12.75f), Value());
    }
    Pair(cnt, 7, 1, 1, 2, 410, "OK");
    Pair(cnt, 7, 1, 1, 3, 415, "MX");
    Pair(cnt, 7, 1, 2, 3, 408, "MN");
}

// The bytes of every table file of a directory, by name.
inline QMap<QString, QByteArray> DbfFiles(const QString& dir) {
    QMap<QString, QByteArray> out;
    for (const QString& f : QDir(dir).entryList({QStringLiteral("*.DBF")}, QDir::Files))
        out[f] = test::readBytes(QDir(dir).filePath(f));
    return out;
}

// The rows of a table of contest cnt as python3-dbfread reads the file, each as its values
// after cnt_index joined by "|", numbers with a fraction to 7 significant digits; file order.
inline QStringList DbfreadRows(const QString& dir, const QString& table, int cnt) {
    const QString file = QDir(dir).filePath(table.toUpper() + QStringLiteral(".DBF"));
    QByteArray out;
    const int rc = test::runProgram(
        test::debianPython(),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import dbfread, sys\n"
             "def text(v):\n"
             "    if v is None: return '~'\n"
             "    if isinstance(v, float): return '%.7g' % v\n"
             "    if hasattr(v, 'isoformat'): return v.isoformat()\n"
             "    return str(v)\n"
             "for r in dbfread.DBF(sys.argv[1]):\n"
             "    v = list(r.values())\n"
             "    if v[0] == int(sys.argv[2]):\n"
             "        print('|'.join(text(x) for x in v[1:]))\n"),
         file, QString::number(cnt)},
        &out);
    EXPECT_EQ(rc, 0) << out.constData();
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline const char* const kTables[6] = {"kvr_cnt", "kvr_stc", "kvr_cmp",
                                       "kvr_fly", "kvr_msr", "kvr_clc"};

}  // namespace kvr::cnttest
