#pragma once
// The database of Kvr_ad: the directory and its checks, the schema of the seven tables with the
// nation rows, and the report of database errors with its reconnection.
#include "platform/dbase/Database.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <vector>

namespace kvr {

// One table of the schema: its name (file <NAME>.DBF), its columns in order, and the columns
// that carry an index of their own, in the order they are created.
struct SchemaTable {
    db::TableDef def;
    QStringList indexes;
    QString fileName() const { return def.name.toUpper() + QStringLiteral(".DBF"); }
};

// The seven tables in the order they are created: kvr_cnt, kvr_stc, kvr_msr, kvr_clc, kvr_fly,
// kvr_cmp, kvr_lcd.
const std::vector<SchemaTable>& KvrSchema();
// The table of that name (without regard to case), or nullptr.
const SchemaTable* KvrSchemaTable(const QString& name);

// The nation rows of kvr_lcd in the order they are inserted.
struct NationRow {
    QString lcd, ger, eng;
};
const std::vector<NationRow>& KvrNations();

// The native directory that the text of DbsKvr names (a drive letter mapped, a relative path
// taken under the home directory); empty for a drive letter that maps to nothing.
QString DbsDirectory(const QString& dbsKvr, const QString& homKvr);

// Creates, closes and deletes a file in dir to see that the program may write there. The file
// "QQQ.DIR" is created exclusively: an existing one is never touched, a unique name stands in.
bool DbsWriteTest(const QString& dir);

// What a database directory text names, as start-up and the settings window check it: in this
// order a floppy drive (A: or B:), a drive letter that maps to no directory, a directory that
// does not exist, one the program may not write in, else a usable one. `path` is the native
// directory (empty for a drive without a directory), `drive` the letter of a drive path.
enum class DbsPlace { Usable, FloppyDrive, NoDrive, NotFound, WriteProtected };
struct DbsProbe {
    DbsPlace place = DbsPlace::NotFound;
    QString path;
    QChar drive;
};
DbsProbe ProbeDbsDirectory(const QString& dbsKvr, const QString& homKvr);
// How many of the seven table files the directory holds.
int CountKvrTables(const QString& dir);

// Closes the shared recordset ObjRst, a failure of the close ignored, and lets it go: what the
// readers do however their reading ends.
void CloseSharedRecordset();

// The text a failure shows the user: a database error's own text, else the exception's.
QString DbsErrorText(const std::exception& e);
// The same for an error a window's handler let escape; empty for one that is no exception.
QString DbsErrorText(const std::exception_ptr& error);

// Checks and normalises DbsKvr, opens the database into ObjDbs, creates the tables when none
// exists, and sets StsDbs (0 no usable database, 1 empty, 2 contests present). Shows its own
// messages; may set IdxCnt to 0.
void OpnDataBase();

// (Re)creates the seven tables in ObjDbs and fills kvr_lcd; StsDbs = 1. When that fails it
// leaves StsDbs at 0 and the reason in TxtMsg (not shown) for the caller to show.
void CrtDataBase();
// (Re)creates the seven tables in the database and fills kvr_lcd. False when that fails, with
// the reason naming `named` in TxtMsg and no partial set of tables left behind (the settings
// window makes them in a directory that is not DbsKvr yet).
bool CrtKvrTables(db::Database& dbs, const QString& named);

// The file that stands in the database directory while CrtKvrTables makes the set of tables.
inline constexpr const char* KvrCreationMark = "KVR_DBS.NEW";
// Whether the directory holds what a creation cut off by a kill leaves: the mark, and besides
// it nothing but tables of the schema (or their files being written) and the journal.
bool IsInterruptedCreation(const QString& dir);
// Removes what IsInterruptedCreation found, the mark last. False when a file stays.
bool ClearInterruptedCreation(const QString& dir);
// Called by CrtKvrTables before each of its steps (0 the mark, 1 to 7 the tables, 8 the rows
// of kvr_lcd, 9 the mark's removal); for the tests that cut a creation off.
extern void (*KvrCreationStepHook)(int step);

// The report of a failed database read or write; kind 1 access, 2 update, 3 insert, 4 remove.
// Shows the error text, or, when the text holds "ODBC", reopens the database and shows the
// failed operation (or that the database is gone). Shows the message window itself and leaves
// TxtMsg empty; never ends the program and never changes StsDbs.
void DbsErrHandler(int kind, const QString& errorText);
void DbsErrHandler(int kind, const db::DbError& e);
// The same for the exception being handled: call it inside a catch block.
void DbsErrHandler(int kind);

}  // namespace kvr
