#pragma once
// The dBase III/IV table file: header and field descriptors, the text form of every field
// type, and the keys the in-memory indexes use. Pure functions over byte buffers; the
// caching and locking live in Table and Journal.
#include "TableDef.h"
#include "Value.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <cstring>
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

// Names of tables and columns compare without regard to case; most differ in length or in
// ASCII letters, which are decided here without Qt's full case folding.
inline bool SameName(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t u = x[i].unicode(), v = y[i].unicode();
        if (u == v) continue;
        if (u >= 0x80 || v >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        if ((u | 0x20) != (v | 0x20) || unsigned((u | 0x20) - 'a') >= 26) return false;
    }
    return true;
}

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

// True when the n bytes at p are all blanks (' ').
inline bool AllBlank(const char* p, int n) {
    constexpr uint64_t k8 = 0x2020202020202020ull;
    if (n >= 8) {
        uint64_t w;
        for (int i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            if (w != k8) return false;
        }
        std::memcpy(&w, p + n - 8, 8);
        return w == k8;
    }
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        return a == 0x20202020u && b == 0x20202020u;
    }
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ') return false;
    return true;
}

// True when the n bytes at a and b are the same (for the few bytes of a field).
inline bool SameBytes(const char* a, const char* b, int n) {
    if (n >= 8) {
        uint64_t x, y;
        for (int i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) return false;
        }
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return x == y;
    }
    if (n >= 4) {
        uint32_t x0, y0, x1, y1;
        std::memcpy(&x0, a, 4);
        std::memcpy(&y0, b, 4);
        std::memcpy(&x1, a + n - 4, 4);
        std::memcpy(&y1, b + n - 4, 4);
        return x0 == y0 && x1 == y1;
    }
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Copies the n bytes of a field (a few bytes, inline).
inline void CopyBytes(char* to, const char* from, int n) {
    if (n >= 8) {
        uint64_t x;
        for (int i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&x, from + i, 8);
            std::memcpy(to + i, &x, 8);
        }
        std::memcpy(&x, from + n - 8, 8);
        std::memcpy(to + n - 8, &x, 8);
        return;
    }
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
        return;
    }
    for (int i = 0; i < n; ++i) to[i] = from[i];
}

// Writes a whole number into a whole-number column (Integer, Long) as EncodeField does, the
// most common write: the field's bytes at out, or (EncodeWhole) in its place in a record.
// False, with nothing written, when it is out of range or too wide.
inline bool EncodeWholeBytes(const DbfField& f, char* out, int64_t n) {
    const bool small = f.col == ColType::Integer;
    if (small ? (n < -32768 || n > 32767) : (n < INT32_MIN || n > INT32_MAX)) return false;
    const int w = f.length;
    if (w > 32) return false;
    static constexpr char kBlanks[33] = "                                ";
    char field[32];
    std::memcpy(field, kBlanks, 32);
    uint32_t u = n < 0 ? uint32_t(-n) : uint32_t(n);
    int k = w;
    do {
        if (k == 0) return false;
        field[--k] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (n < 0) {
        if (k == 0) return false;
        field[--k] = '-';
    }
    CopyBytes(out, field, w);
    return true;
}
inline bool EncodeWhole(const DbfField& f, char* rec, int64_t n) {
    return EncodeWholeBytes(f, rec + f.offset, n);
}

// Whether the bytes of a whole-number field (w of them at p) are those EncodeWhole writes for n.
inline bool HoldsWhole(const char* p, int w, int64_t n) {
    uint64_t u = n < 0 ? uint64_t(-n) : uint64_t(n);
    int k = w;
    do {
        if (k == 0 || p[--k] != char('0' + u % 10)) return false;
        u /= 10;
    } while (u);
    if (n < 0 && (k == 0 || p[--k] != '-')) return false;
    return AllBlank(p, k);
}

// Whether the bytes of a text field (w of them at p) are those EncodeField writes for the text:
// 1 they are, 0 they are not, -1 undecided (characters beyond ASCII, or too long: encoding
// tells, or throws).
inline int HoldsText(const char* p, int w, const QString& t) {
    qsizetype e = t.size();
    const QChar* c = t.constData();
    while (e > 0 && c[e - 1] == QLatin1Char(' ')) --e;
    if (e > w) return -1;
    for (qsizetype i = 0; i < e; ++i) {
        const char16_t u = c[i].unicode();
        if (u >= 0x80) return -1;
        if (p[i] != char(u)) return 0;
    }
    return AllBlank(p + e, w - int(e)) ? 1 : 0;
}

// The bytes our writer gives a whole number in a numeric field of the width (right-aligned
// digits behind blanks); false when they do not fit.
bool CanonicalInteger(int64_t v, int width, char* out);

// The slow half of QuickInteger: any blanks (' ' or NUL) around an optional sign and digits.
int QuickIntegerSpelled(const char* p, int len, int64_t* out);

// The whole number of a numeric field as our writer and most others store it: blanks, an
// optional sign, at most 18 digits, blanks. Returns 1 with *out set, 0 for a blank field, and
// -1 for anything else, which DecodeField reads (or refuses) in full. Our own form (digits
// to the end of the field behind blanks and a minus) is read without a loop over the blanks.
inline int QuickInteger(const char* p, int len, int64_t* out) {
    const char* const e = p + len;
    const char* d = e;
    const char* const stop = len > 18 ? e - 18 : p;
    while (d > stop && unsigned(uint8_t(d[-1]) - '0') < 10) --d;
    if (d < e) {
        const char* s = d;
        const bool neg = s > p && s[-1] == '-';
        if (neg) --s;
        if (AllBlank(p, int(s - p))) {
            int64_t v = 0;
            for (const char* c = d; c < e; ++c) v = v * 10 + (*c - '0');
            *out = neg ? -v : v;
            return 1;
        }
    }
    return QuickIntegerSpelled(p, len, out);
}

// Field value of a record (rec points at the deletion flag). A malformed field throws a
// damaged-file DbError naming the file and record (recno counted from 0).
Value DecodeField(const DbfSchema& s, const DbfField& f, const char* rec, int64_t recno);
// True when the record is marked deleted; a flag that is neither ' ' nor '*' throws.
[[noreturn]] void ThrowBadFlag(const DbfSchema& s, const char* rec, int64_t recno);
inline bool RecordDeleted(const DbfSchema& s, const char* rec, int64_t recno) {
    if (rec[0] == ' ') return false;
    if (rec[0] == '*') return true;
    ThrowBadFlag(s, rec, recno);
}

// Writes a value into the field of a record. A value that does not fit the column (range,
// text length, a character outside code page 1252, a type that cannot convert) throws a
// DbError and leaves the record unchanged.
void EncodeField(const DbfSchema& s, const DbfField& f, char* rec, const Value& v);
// The same for the field's bytes alone: f.length bytes at out.
void EncodeFieldBytes(const DbfSchema& s, const DbfField& f, char* out, const Value& v);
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
