#pragma once
// The database: a directory of dBase table files, with statements, recordsets, table and index
// definitions and transactions. It stands in for the data-access objects the programs were
// written against: errors are DbError exceptions here and texts at the caller's surface.
#include <QDate>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <variant>
#include <vector>

namespace kvr::db {

// Column types of the schema.
enum class ColType { Integer, Long, Single, Date, Boolean, Text };

// A field value or a statement parameter. Integer and Long columns read as Int, Single as
// Single (a float), Date as Date, Boolean as Bool, Text as Text; a blank field reads as Null.
class Value {
public:
    enum class Kind { Null, Int, Single, Double, Date, Bool, Text };

    Value() = default;
    static Value Null() { return {}; }
    Value(int v) : v_(int64_t(v)) {}
    Value(int64_t v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(v) {}
    Value(const QDate& v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    // Assignments of exactly these kinds go straight into the value (a value reused row by
    // row); every other type converts through the constructors as before.
    template <typename T>
        requires std::same_as<T, int> || std::same_as<T, int64_t> || std::same_as<T, QString>
    Value& operator=(const T& v) {
        if constexpr (std::same_as<T, QString>)
            v_ = v;
        else
            v_ = int64_t(v);
        return *this;
    }

    Kind kind() const { return Kind(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    // The text of a Text value as it is (null for every other kind).
    const QString* textValue() const { return std::get_if<QString>(&v_); }
    // The number of an Int value as it is (false for every other kind).
    bool intValue(int64_t* out) const {
        if (const int64_t* p = std::get_if<int64_t>(&v_)) {
            *out = *p;
            return true;
        }
        return false;
    }

    // Conversions as the run time made them: numbers from any numeric kind (Bool true = -1),
    // Null gives 0, "" or an invalid date. toInt rounds half to even.
    int64_t toInt() const;
    double toDouble() const;
    float toFloat() const;
    bool toBool() const;
    QDate toDate() const;
    // A number as its shortest text (Single with 7 digits, like SngText), a text as itself,
    // a date as dd.MM.yyyy, a Boolean as "True"/"False", Null as "".
    QString toString() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, int64_t, float, double, QDate, bool, QString> v_;
};

using Params = std::vector<Value>;

// Every failure of the layer. text() is what the user is shown; a failure that means the
// database can no longer be reached (directory gone, file unreadable, lock timeout) carries
// "ODBC" in its text so that the program reconnects.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, bool connectionLost = false);
    const QString& text() const { return text_; }
    bool connectionLost() const { return lost_; }

private:
    QString text_;
    bool lost_;
};

struct ColumnDef {
    QString name;
    ColType type = ColType::Integer;
    int size = 0;  // Text(n): the most characters
};

struct TableDef {
    QString name;  // file <NAME>.DBF in the database directory
    std::vector<ColumnDef> columns;
};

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
