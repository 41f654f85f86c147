#pragma once
// One table file as the database holds it in memory: the whole file image, its schema, the
// indexes of its indexed columns, and the changes not yet written.
#include "DbfFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kvr::db {

class Table;

// Rows by the value of one column, or (a compound index, made for statements that pin
// several indexed columns at once) by the values of several. Lists only grow while rows
// change: a row that leaves a key stays in its list until the list is compacted, so every
// hit is checked against the row itself (the statement's condition does that anyway). A
// compound key folds its columns' keys into one number, which different rows may share.
class Index {
public:
    explicit Index(int field) : fields_{field} {}
    explicit Index(std::vector<int> fields) : fields_(std::move(fields)) {}
    int field() const { return fields_[0]; }
    const std::vector<int>& fields() const { return fields_; }
    bool built() const { return built_; }

    // The key of a record (not deleted); false when it has none (a Null column).
    bool keyOf(const DbfSchema& s, const char* rec, int64_t recno, IndexKey* key) const;
    // The compound key of the columns' own keys, in the order of fields().
    static IndexKey fold(const IndexKey* parts, size_t n);

    void build(const Table& t);
    void reset();
    void add(const IndexKey& k, uint32_t rec);
    void left(const IndexKey& k);  // a row left the key
    // Rows that may hold the key, in file order.
    const std::vector<uint32_t>& lookup(const Table& t, const IndexKey& k);
    size_t estimate(const IndexKey& k) const;

private:
    struct Posting {
        std::vector<uint32_t> recs;
        uint32_t stale = 0;
        bool sorted = true;
    };
    std::vector<int> fields_;
    bool built_ = false;
    std::unordered_map<IndexKey, Posting> map_;
};

// What identifies a version of the file on disk.
struct FileState {
    uint64_t dev = 0, ino = 0;
    int64_t size = -1;
    int64_t mtimeSec = 0, mtimeNsec = 0;
    QByteArray header;     // the first 32 bytes: count, date and our change counter
    uint32_t overlay = 0;  // nonce of the crashed writer's journal the image was read through
    bool operator==(const FileState& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtimeSec == o.mtimeSec &&
               mtimeNsec == o.mtimeNsec && header == o.header && overlay == o.overlay;
    }
};

class Table {
public:
    QString key;       // the table name in lower case
    QString fileName;  // name of the file in the directory, as spelled there
    QString path;
    int fd = -1;
    bool writable = false;
    uint64_t fdDev = 0, fdIno = 0;
    FileState state;
    bool loaded = false;
    uint64_t epoch = 0;  // the writer turn in which the image was last checked against the file

    QByteArray image;  // header and the counted records (no end mark)
    SchemaPtr schema;
    int64_t count = 0;
    uint32_t counter = 0;
    std::vector<std::unique_ptr<Index>> indexes;  // one per field, null where none
    std::vector<std::unique_ptr<Index>> compounds;  // over indexed fields, made on demand
    std::vector<int> indexedFields;                  // the fields that have an index

    // Changes not yet written: records rewritten (below committedCount) and appended.
    int64_t committedCount = 0;
    std::vector<uint32_t> dirty;
    std::vector<bool> dirtyMark;
    bool changed = false;

    ~Table();

    const char* record(int64_t r) const {
        return image.constData() + schema->headerLen + r * int64_t(schema->recordLen);
    }
    // The index of a field, built on first use; null when the column has none.
    Index* index(int field);
    // The compound index of indexed fields (ascending, at least two), made and built on first
    // use; null when there are too many already.
    Index* compound(const int* fields, size_t n);

    // Replaces the image with a new one read from the file; indexes follow the records that
    // changed. The schema must already be parsed from the new image.
    void adopt(QByteArray newImage, SchemaPtr newSchema, int64_t newCount, uint32_t newCounter);

    // Changes in memory, kept for the next commit. setRecord returns false when the row
    // holds these bytes already (nothing changes then).
    bool setRecord(int64_t r, const char* bytes);
    // Fields of a record that have no index, changed in place: the bytes of the fields from
    // rec (a record laid out like this table's). Returns whether a byte changed.
    bool setFields(int64_t r, const char* rec, const int* fields, size_t n);
    bool indexed(int field) const {
        return size_t(field) < indexes.size() && indexes[size_t(field)] != nullptr;
    }
    void appendRecord(const char* bytes);
    void clearChanges();

    // An empty record: not deleted, every field blank (Null).
    QByteArray blankRecord() const;

private:
    void rekey(int64_t r, const char* oldRec, const char* newRec);
    void markDirty(int64_t r);
};

}  // namespace kvr::db
