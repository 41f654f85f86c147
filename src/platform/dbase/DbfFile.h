#pragma once
// The dBase III/IV table file: header and field descriptors, the text form of every field
// type, and the keys the in-memory indexes use. Pure functions over byte buffers; the
// caching and locking live in Table and Journal.
#include "platform/dbase/Database.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kvr::db {

inline constexpr int kDbfHeaderFixed = 32;  // bytes before the field descriptors
inline constexpr int kDbfDescriptor = 32;   // bytes per field descriptor
inline constexpr char kDbfEof = 0x1A;
// Windows ANSI (code page 1252) in the header's language-driver byte.
inline constexpr uint8_t kDbfLanguage1252 = 0x03;
// Our change counter lives in the header's bytes reserved for multi-user dBase, which
// other readers ignore; it tells a cached reader that the file changed.
inline constexpr int kDbfCounterOffset = 20;
// Field descriptor byte that dBase IV sets for a column with an index tag.
inline constexpr int kDbfIndexFlagOffset = 31;
// Widths of our own numeric columns.
inline constexpr int kIntegerWidth = 6;
inline constexpr int kLongWidth = 11;
inline constexpr int kSingleWidth = 20;
inline constexpr int kSingleDecimals = 9;

struct DbfField {
    QString name;     // as stored in the file
    char type = 'C';  // C, N, F, D, L
    int length = 0;
    int decimals = 0;
    int offset = 0;  // within the record; the deletion flag is byte 0
    ColType col = ColType::Text;
    bool indexed = false;
};

struct DbfSchema {
    QString path;   // the file, for error texts
    QString table;  // table name for error texts (the file's base name)
    uint8_t version = 0x03;
    int headerLen = 0;
    int recordLen = 0;
    std::vector<DbfField> fields;
    QByteArray descriptors;  // header bytes [32, headerLen): a schema's identity

    int find(const QString& name) const;  // without regard to case, -1 when missing
};

using SchemaPtr = std::shared_ptr<const DbfSchema>;

// Fixed header values read from the first 32 bytes.
struct DbfHeaderInfo {
    int64_t recordCount = 0;
    int headerLen = 0;
    int recordLen = 0;
    uint32_t counter = 0;
};

// Reads the 32 fixed bytes; false when fewer are given.
bool ReadHeaderInfo(const char* data, int64_t size, DbfHeaderInfo* out);

// Checks and parses header and descriptors of a whole file image. A damaged file (bad header,
// unknown field types, a record length that does not match the fields, records cut off)
// throws DbError with a text that names the file.
SchemaPtr ParseSchema(const QByteArray& image, const QString& path, const QString& table,
                      DbfHeaderInfo* info);

// Builds the bytes of a new, empty table file (header, descriptors, terminator, end mark).
QByteArray BuildTableFile(const TableDef& def);

// Writes record count, last-update date and change counter into the fixed header bytes.
void StampHeader(char* header, int64_t recordCount, uint32_t counter, const QDate& today);

// The whole number of a numeric field as our writer and most others store it: blanks, an
// optional sign, at most 18 digits, blanks. Returns 1 with *out set, 0 for a blank field, and
// -1 for anything else, which DecodeField reads (or refuses) in full.
inline int QuickInteger(const char* p, int len, int64_t* out) {
    int i = 0;
    while (i < len && (p[i] == ' ' || p[i] == '\0')) ++i;
    if (i == len) return 0;
    bool neg = false;
    if (p[i] == '-' || p[i] == '+') neg = p[i++] == '-';
    const int first = i;
    int64_t v = 0;
    while (i < len && p[i] >= '0' && p[i] <= '9') v = v * 10 + (p[i++] - '0');
    if (i == first || i - first > 18) return -1;
    while (i < len && (p[i] == ' ' || p[i] == '\0')) ++i;
    if (i != len) return -1;
    *out = neg ? -v : v;
    return 1;
}

// Field value of a record (rec points at the deletion flag). A malformed field throws a
// damaged-file DbError naming the file and record (recno counted from 0).
Value DecodeField(const DbfSchema& s, const DbfField& f, const char* rec, int64_t recno);
// True when the record is marked deleted; a flag that is neither ' ' nor '*' throws.
bool RecordDeleted(const DbfSchema& s, const char* rec, int64_t recno);

// Writes a value into the field of a record. A value that does not fit the column (range,
// text length, a character outside code page 1252, a type that cannot convert) throws a
// DbError and leaves the record unchanged.
void EncodeField(const DbfSchema& s, const DbfField& f, char* rec, const Value& v);
// Checks that a value fits the column without writing it (same errors as EncodeField).
void CheckField(const DbfSchema& s, const DbfField& f, const Value& v);

// The key of a field in an index: numbers as integers or float bits, dates as day numbers,
// texts as their stored bytes. A Null field has no key.
struct IndexKey {
    int64_t num = 0;
    QByteArray text;
    bool operator==(const IndexKey& o) const { return num == o.num && text == o.text; }
};
inline size_t qHash(const IndexKey& k, size_t seed = 0) {
    return ::qHash(k.text, seed) ^ ::qHash(k.num, seed * 31 + 7);
}

// Key of the field of a record; false when the field is Null.
bool FieldKey(const DbfSchema& s, const DbfField& f, const char* rec, int64_t recno, IndexKey* key);
// Key that a value compared for equality with the column would have. Returns false when no
// stored value can equal it (Null, a fraction for an integer column, a character outside
// 1252); throws the comparison's type mismatch where the comparison would.
bool SearchKey(const DbfField& f, const Value& v, IndexKey* key);

// Comparison classes of values: numbers (with Booleans), dates, texts.
enum class ValueClass { Null, Number, Date, Text };
ValueClass ClassOf(const Value& v);
ValueClass ClassOf(ColType t);

// A DbError for a damaged file.
[[noreturn]] void ThrowDamaged(const QString& path, const QString& what);
// A DbError that means the database cannot be reached any more; its text carries "ODBC" so
// that the program reconnects.
[[noreturn]] void ThrowLost(const QString& what);
// The system's text for errno.
QString ErrnoText(int err);

}  // namespace kvr::db

template <>
struct std::hash<kvr::db::IndexKey> {
    size_t operator()(const kvr::db::IndexKey& k) const noexcept { return kvr::db::qHash(k); }
};
