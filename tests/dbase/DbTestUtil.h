/*
 * Sets up a database for a test and turns what the engine returns or throws into values that one
 * EXPECT_EQ can compare. CreateKvrTables runs first, so that later statements find their tables.
 * Query then opens a read-only recordset and hands it to Render, which walks it to its end, while
 * ErrorOf makes a refusal comparable by turning the exception into its text. The helpers keep no
 * state of their own: they work on the Database or Recordset the caller passes in.
 */
#pragma once
// Shared pieces of the database tests: the program's seven tables, and a rendering of
// recordsets as text so that expected rows read as one line.
#include "common/TestUtil.h"
#include "platform/dbase/Database.h"
#include "platform/files/Cp1252.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kvr::db {
// Stands in the namespace of Value because googletest finds PrintTo by argument-dependent lookup.
// The kind is printed too, since a whole number 5 and a text "5" would otherwise look alike in a
// failure.
inline void PrintTo(const Value& v, std::ostream* os) {
    *os << (v.isNull() ? std::string("Null") : v.toString().toStdString()) << " (kind "
        << int(v.kind()) << ")";
}
}  // namespace kvr::db

namespace kvr::db::test {

struct SchemaTable {
    TableDef def;
    // Names of columns in def; each gets an index of its own, not a part in a compound one.
    QStringList indexes;
};

// Column order matters to callers that address fields by position or byte: in kvr_clc, st1_index
// is field 3 and starts at byte 1 + 3 * 6 = 19 of a record, after three Integer columns of 6
// bytes. A column put before it would shift both.
inline std::vector<SchemaTable> KvrTables() {
    using C = ColType;
    // Gives the inner braces a definite type, a vector of ColumnDef, so that rows with and without
    // a width can stand in one list.
    auto cols = [](std::initializer_list<ColumnDef> c) { return std::vector<ColumnDef>(c); };
    return {
        {{"kvr_cnt", cols({{"cnt_index", C::Integer},
                           {"titel", C::Text, 64},
                           {"location", C::Text, 64},
                           {"date", C::Date},
                           {"category", C::Text, 32},
                           {"director", C::Text, 32},
                           {"jury", C::Text, 32},
                           {"hrz_err", C::Integer},
                           {"vtc_err", C::Integer},
                           {"min_duo", C::Integer},
                           {"nbr_ign", C::Integer},
                           {"hgh_err", C::Integer},
                           {"xxx_obs", C::Long},
                           {"zzz_obs", C::Long},
                           {"yyy_obs", C::Long},
                           {"wdt_foc", C::Single},
                           {"lft_scc", C::Single},
                           {"top_scc", C::Single},
                           {"div_001", C::Boolean}})},
         {"cnt_index", "titel", "date"}},
        {{"kvr_stc", cols({{"cnt_index", C::Integer},
                           {"stc_index", C::Integer},
                           {"stc_typ", C::Text, 10},
                           {"hrz_rct", C::Integer},
                           {"hrz_prc", C::Single},
                           {"vtc_rct", C::Integer},
                           {"vtc_prc", C::Single},
                           {"lft_stc", C::Single},
                           {"rgt_stc", C::Single},
                           {"vtc_lnc", C::Single},
                           {"dst_lnc", C::Integer}})},
         {"cnt_index", "stc_index"}},
        {{"kvr_msr", cols({{"cnt_index", C::Integer},
                           {"cmp_index", C::Integer},
                           {"fly_index", C::Integer},
                           {"stc_index", C::Integer},
                           {"hrz_angle", C::Single},
                           {"vtc_angle", C::Single}})},
         {"cnt_index", "cmp_index", "fly_index", "stc_index"}},
        {{"kvr_clc", cols({{"cnt_index", C::Integer},
                           {"cmp_index", C::Integer},
                           {"fly_index", C::Integer},
                           {"st1_index", C::Integer},
                           {"st2_index", C::Integer},
                           {"hgh", C::Integer},
                           {"hrz_err", C::Integer},
                           {"vtc_err", C::Integer},
                           {"sts", C::Text, 2}})},
         {"cnt_index", "cmp_index", "fly_index"}},
        {{"kvr_fly", cols({{"cnt_index", C::Integer},
                           {"cmp_index", C::Integer},
                           {"fly_index", C::Integer},
                           {"xxx", C::Integer},
                           {"zzz", C::Integer},
                           {"hgh", C::Integer},
                           {"err", C::Integer},
                           {"sts", C::Text, 2},
                           {"xxx_obs", C::Long},
                           {"zzz_obs", C::Long},
                           {"yyy_obs", C::Long},
                           {"wdt_foc", C::Single},
                           {"lft_scc", C::Single},
                           {"top_scc", C::Single}})},
         {"cnt_index", "cmp_index"}},
        {{"kvr_cmp", cols({{"cnt_index", C::Integer},
                           {"cmp_index", C::Integer},
                           {"name", C::Text, 32},
                           {"name_add", C::Text, 10},
                           {"result", C::Integer},
                           {"place", C::Integer}})},
         {"cnt_index", "cmp_index", "name"}},
        {{"kvr_lcd", cols({{"lcd", C::Text, 3}, {"ger", C::Text, 32}, {"eng", C::Text, 32}})},
         {"lcd"}},
    };
}

// A table has to exist before CreateIndex can name it, hence the order within the loop. kvr_clc,
// for example, ends up with three single-column indexes.
inline void CreateKvrTables(Database& db) {
    for (const SchemaTable& t : KvrTables()) {
        db.CreateTable(t.def);
        for (const QString& c : t.indexes) db.CreateIndex(t.def.name, c);
    }
}

// Rows as "a,b|c,d": values by toString, Null as "~".
inline QString Render(Recordset& rs) {
    QStringList rows;
    // Starts at the current row, without moving to the first, and leaves the recordset at its end.
    // No rows left gives an empty text.
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Value v = rs.Field(i);
            // The mark keeps a Null apart from an empty text: "1,~" against "1,".
            f << (v.isNull() ? QStringLiteral("~") : v.toString());
        }
        rows << f.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char('|'));
}

// Values in p fill the question marks in order. Rows come out in the recordset's order, so an
// expected text such as "166|167" checks the order as well.
inline QString Query(Database& db, const QString& sql, const Params& p = {}) {
    auto rs = db.OpenRecordset(sql, OpenMode::ReadOnly, p);
    return Render(*rs);
}

// The text of the error a call throws; empty when it throws none.
template <typename F>
QString ErrorOf(F&& f, bool* lost = nullptr) {
    // Only DbError is caught; any other exception passes through to the test.
    try {
        f();
    } catch (const DbError& e) {
        // Written only when a DbError arrives, so the caller must set the flag beforehand.
        if (lost) *lost = e.connectionLost();
        return e.text();
    }
    return {};
}

// Runs a Python script with Debian's interpreter; its standard output.
inline QByteArray Python(const QString& script, const QStringList& args = {}) {
    QByteArray out;
    const int rc = kvr::test::runProgram(kvr::test::debianPython(),
                                         QStringList{QStringLiteral("-c"), script} + args, &out);
    // EXPECT, not ASSERT, because ASSERT returns void and cannot stand in a function with a
    // result. After a failure the output gathered so far is still returned.
    EXPECT_EQ(rc, 0) << "python failed: " << out.constData();
    return out;
}

}  // namespace kvr::db::test
