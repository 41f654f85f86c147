#pragma once
// The engine behind Database and Recordset: table caches, the reader and writer turns with
// their locks, commits through the journal, recovery, table definitions and statements.
#include "Journal.h"
#include "Sql.h"
#include "Table.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace kvr::db {

// Crash tests stop a writer at the steps of a commit: "journal" (journal synced), "write"
// (after each write into a table file), "synced" (table files synced, journal still live).
using CommitHook = void (*)(const char* step);
void SetCommitHook(CommitHook hook);

struct UpdatePlan;

// The rows a statement selected, as a recordset sees them.
struct ResultSet {
    std::shared_ptr<Table> table;  // the table (updatable and append-only recordsets)
    SchemaPtr schema;              // the schema the rows were selected with
    QByteArray image;              // the file image of a read-only recordset (its snapshot)
    std::vector<uint32_t> rows;
    std::vector<int> fields;  // projected fields of the table

    // Computed rows (DISTINCT, MAX, COUNT): names, types and values, row after row.
    bool computed = false;
    std::vector<QString> names;
    std::vector<ColType> types;
    std::vector<int> sizes;
    std::vector<Value> values;
};

class Core {
public:
    Core(const QString& dir, bool readOnly);
    ~Core();

    const QString dir;
    const bool readOnly;
    bool closed = false;

    // The table of a name, checked against its file in the current turn. Throws when the
    // table does not exist (connection lost when the directory is gone).
    std::shared_ptr<Table> table(const QString& name);
    bool tableFileExists(const QString& name) const;

    // Turns. A read turn shares the data lock for one statement (nothing while this writer
    // holds the writer slot). A write turn holds the writer slot for one statement, or
    // joins the open transaction.
    void beginRead();
    void endRead();
    void beginWrite();
    void endWrite(bool ok);  // commits an own turn when ok, drops its changes otherwise
    void touch(const std::shared_ptr<Table>& t);

    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTransaction() const { return explicitTxn_; }

    // Statements.
    int execute(const QString& sql, const Params& params);
    ResultSet select(const QString& sql, const Params& params, bool updatable);
    ResultSet appendOnly(const QString& table);
    void insertFreeRow(const QString& table, const std::vector<std::pair<QString, Value>>& values);

    // Table definitions (never inside a transaction).
    void createTable(const TableDef& def);
    void dropTable(const QString& name, bool ignoreMissing);
    void createIndex(const QString& table, const QString& column);

    // Recordset writes (one row): the fields set (positions in rs.fields) are taken from the
    // bytes of edited, a record laid out like the table's.
    void updateRow(ResultSet& rs, int64_t row, const char* edited, const std::vector<int>& set);
    int64_t addRow(ResultSet& rs, const char* edited, const std::vector<int>& set);

    void checkOpen() const;

private:
    LockFile lock_;
    std::unordered_map<QString, std::shared_ptr<Table>> tables_;
    QString lastName_, lastKey_;  // the name table() was last asked for, and its key
    uint64_t epoch_ = 1;
    bool writerTurn_ = false;  // this connection holds the writer slot
    bool explicitTxn_ = false;
    int readDepth_ = 0;
    std::vector<std::shared_ptr<Table>> touched_;
    std::optional<Journal> overlay_;  // a crashed writer's journal, read through by readers
    uint32_t overlayNonce_ = 0;
    QHash<QString, std::shared_ptr<const sql::Statement>> statements_;  // by shape
    QString shape_;
    // The texts run last, which come again and again (a statement with '?' marks, or the
    // same numbers): found without reading them for their shape.
    struct RecentText {
        QString text;
        std::shared_ptr<const sql::Statement> st;
        std::vector<Value> numbers;
    };
    RecentText recent_[8];
    int recentNext_ = 0;

    // UPDATE statements run last, bound to their tables (the ranking runs one statement for
    // every row): each is checked against the table and schema it was bound with before use,
    // and all go when tables are defined or changes are dropped.
    std::shared_ptr<UpdatePlan> plans_[4];
    int planNext_ = 0;
    std::vector<char> updateRows_;
    std::vector<int64_t> updateRowNos_;
    void dropPlans();

    // The parsed statement of a text, and the numbers of the text for its literals' slots.
    std::vector<char> scratch_;  // the record a recordset write puts together
    std::unique_ptr<char[]> commitBuf_;  // a commit's original bytes (journal, checks)
    size_t commitBufSize_ = 0;

    // The table of an updatable recordset, checked in this turn; throws when it was replaced.
    Table& editable(ResultSet& rs);
    std::shared_ptr<const sql::Statement> parse(const QString& sql, std::vector<Value>* numbers);
    void refresh(Table& t);
    void checkFile(Table& t, const struct stat& st);
    void recoverHotJournal();
    void commitChanges();
    void dropChanges();
    void lockData();
    void unlockData();
    void beginDefinition();
    void endDefinition();
};

// A read turn, or a write turn, for the length of one statement.
class ReadTurn {
public:
    explicit ReadTurn(Core& c) : c_(c) { c_.beginRead(); }
    ~ReadTurn() { c_.endRead(); }

private:
    Core& c_;
};

class WriteTurn {
public:
    explicit WriteTurn(Core& c) : c_(c) { c_.beginWrite(); }
    ~WriteTurn() {
        if (!done_) {
            try {
                c_.endWrite(false);
            } catch (...) {}
        }
    }
    void finish() {
        done_ = true;
        c_.endWrite(true);
    }

private:
    Core& c_;
    bool done_ = false;
};

}  // namespace kvr::db
