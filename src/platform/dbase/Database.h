#pragma once
// The database: a directory of dBase table files, with statements, recordsets, table and index
// definitions and transactions. It stands in for the data-access objects the programs were
// written against: errors are DbError exceptions here and texts at the caller's surface.
#include "platform/dbase/TableDef.h"
#include "platform/dbase/Value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kvr::db {

enum class OpenMode {
    ReadOnly,    // a snapshot of the rows the statement selects
    Updatable,   // Edit/AddNew/Update write through to the table
    AppendOnly,  // a whole table opened for adding rows only
};

class DatabaseImpl;
class RecordsetImpl;

// The rows of one statement (or a table opened for appending). The current row moves with
// MoveFirst/MoveNext/...; field values of the current row are read by name or position.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool Eof() const;  // past the last row (also true when there is no row)
    bool Bof() const;  // before the first row (also true when there is no row)
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Rows of the recordset (the run time learnt the full count after MoveLast; here it is
    // always known).
    int RecordCount() const;

    int FieldCount() const;
    QString FieldName(int i) const;
    ColType FieldType(int i) const;
    int FieldSize(int i) const;
    Value Field(int i) const;
    Value Field(const QString& name) const;  // name without regard to case
    bool IsNull(const QString& name) const { return Field(name).isNull(); }

    // Editing: Edit starts changing the current row, AddNew a new row (every field Null);
    // SetField changes a value of that row; Update stores it. A value that does not fit its
    // column (range, text length) throws on SetField or Update and stores nothing.
    void Edit();
    void AddNew();
    void SetField(const QString& name, const Value& v);
    void SetField(int i, const Value& v);
    void Update();
    void CancelUpdate();
    // Edit, SetField for each field given and Update in one step, for the fields whose stored
    // bytes differ from what SetField would store (a row is checked and rewritten without
    // making its values); returns whether the row was written. Not inside Edit or AddNew.
    bool StoreFields(std::span<const int> fields, std::span<const Value> values);

    void Close();
    bool IsOpen() const;

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<RecordsetImpl> impl);
    std::unique_ptr<RecordsetImpl> d;
};

using RecordsetPtr = std::unique_ptr<Recordset>;

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the directory as a database. connect is the driver text the program passes
    // ("dBase 5.0", "dbase iv"); readOnly opens as a reader that never writes and never rolls
    // back (the result monitor). A writer that finds a journal left by a crashed writer rolls
    // it back first. Throws DbError when the directory cannot be opened.
    static std::unique_ptr<Database> Open(const QString& dir, const QString& connect = {},
                                          bool readOnly = false);

    QString Directory() const;
    bool ReadOnly() const;

    // UPDATE or INSERT statement; '?' marks take the params in order. Returns the rows changed.
    int Execute(const QString& sql, const Params& params = {});
    // SELECT statement (ReadOnly or Updatable), or a table name with OpenMode::AppendOnly.
    RecordsetPtr OpenRecordset(const QString& sqlOrTable, OpenMode mode = OpenMode::ReadOnly,
                               const Params& params = {});

    bool TableExists(const QString& name) const;
    QStringList TableNames() const;
    void CreateTable(const TableDef& def);  // replaces nothing: throws when the table exists
    void DropTable(const QString& name, bool ignoreMissing = false);
    // An ascending, non-unique index over one column, named like the column.
    void CreateIndex(const QString& table, const QString& column);

    // All-or-nothing changes, across a crash too.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;

private:
    friend void InsertFreeRow(Database& db, const QString& table,
                              const std::vector<std::pair<QString, Value>>& values);
    explicit Database(std::unique_ptr<DatabaseImpl> impl);
    std::unique_ptr<DatabaseImpl> d;
};

using DatabasePtr = std::unique_ptr<Database>;

// The insert of every table with cnt_index: reuse the first row (file order) whose cnt_index
// is 0, else append; then write every column given. Columns not given stay as they are in a
// reused row (Null in an appended one).
void InsertFreeRow(Database& db, const QString& table,
                   const std::vector<std::pair<QString, Value>>& values);

}  // namespace kvr::db
