/*
 * Converts between the raw bytes of a dBase table file and the schema, values and index keys the
 * rest of the program works with. ParseSchema checks a file image and derives each column's type
 * and its offset in the record; decoding, encoding and key building then rely on those offsets
 * without checking them again. Values going out pass through encodedBytes, which either yields the
 * unpadded bytes or throws, and encodeAny pads the result to the column width. BuildTableFile
 * writes the header form that ParseSchema reads back. The functions share no state; failures leave
 * as DbError.
 */
#include "DbfFile.h"

#include "platform/files/Cp1252.h"
#include "platform/files/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kvr::db {

namespace {

// The casts to uint8_t matter because char may be signed: a byte such as 0xF0 would otherwise be
// sign-extended and spoil the high bits. Assembling by shifts gives the same number on a machine
// of either byte order.
uint16_t le16(const char* p) { return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8)); }
uint32_t le32(const char* p) {
    // Each byte is widened to uint32_t before the shift, as a byte of 0x80 or more moved up 24
    // bits would not fit a signed int.
    return uint32_t(uint8_t(p[0])) | (uint32_t(uint8_t(p[1])) << 8) |
           (uint32_t(uint8_t(p[2])) << 16) | (uint32_t(uint8_t(p[3])) << 24);
}
// Bits above the lower 16 are dropped without notice, so the caller has to check the range first,
// as BuildTableFile does for the record length.
void put16(char* p, uint32_t v) {
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}
void put32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

// NUL counts as blank too, so a field filled with zero bytes reads as Null just like one filled
// with spaces.
bool isBlank(char c) { return c == ' ' || c == '\0'; }

// The field's bytes without surrounding blanks and NULs.
void trimmed(const char* p, int n, const char** b, int* len) {
    // For a field of blanks alone, s runs up to n and the length comes out as 0; callers take that
    // as Null.
    int s = 0, e = n;
    while (s < e && isBlank(p[s])) ++s;
    while (e > s && isBlank(p[e - 1])) --e;
    *b = p + s;
    *len = e - s;
}

QString typeName(ColType t) {
    switch (t) {
    case ColType::Integer: return QStringLiteral("Integer");
    case ColType::Long: return QStringLiteral("Long");
    case ColType::Single: return QStringLiteral("Single");
    case ColType::Date: return QStringLiteral("Date");
    case ColType::Boolean: return QStringLiteral("Boolean");
    case ColType::Text: return QStringLiteral("Text");
    }
    return {};
}

// The three numeric kinds share one wording, since the messages built from it tell the user what
// sort of value was refused, not how it was held.
QString kindName(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null: return QStringLiteral("Null");
    case Value::Kind::Int:
    case Value::Kind::Single:
    case Value::Kind::Double: return QStringLiteral("a number");
    case Value::Kind::Date: return QStringLiteral("a date");
    case Value::Kind::Bool: return QStringLiteral("a Boolean");
    case Value::Kind::Text: return QStringLiteral("a text");
    }
    return {};
}

QString bytesText(const char* p, int n) { return FromCp1252(QByteArray(p, n)); }

// A number of a Single column as short as our writer stores most of them: an optional minus,
// digits and at most one point, and no more than 2^24 as a whole number without the point.
// Both that number and the power of ten are exact as floats, so their quotient is the float
// nearest to the decimal, which is what from_chars gives. False for every other form.
bool QuickSingle(const char* p, const char* e, float* out) {
    // The table ends at 10^10 because that is the last power of ten a float holds exactly: 10^10
    // is 2^10 * 5^10, and 5^10 = 9765625 is below 2^24, while 5^11 is not.
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const bool neg = p < e && *p == '-';
    if (neg) ++p;
    uint64_t m = 0;
    // decimals stays -1 until a point is seen, which tells "12" from "12." and lets a second point
    // be noticed.
    int digits = 0, decimals = -1;
    for (; p < e; ++p) {
        if (*p == '.') {
            if (decimals >= 0) return false;
            decimals = 0;
            continue;
        }
        // Characters below '0' wrap round to large unsigned numbers, so one comparison refuses
        // everything that is not a digit. The limit of 18 digits, leading zeros included, keeps m
        // far from overflowing 64 bits.
        if (unsigned(uint8_t(*p) - '0') >= 10 || ++digits > 18) return false;
        m = m * 10 + uint64_t(*p - '0');
        if (decimals >= 0) ++decimals;
    }
    // "12.50" arrives here with m = 1250 and decimals = 2 and gives 1250 / 100 = 12.5. A lone "-"
    // or "." has no digits and is left to the caller's slower path, as is 2^24 itself.
    if (digits == 0 || m >= (uint64_t(1) << 24) || decimals > 10) return false;
    const float x = float(m) / kPow10[decimals < 0 ? 0 : decimals];
    *out = neg ? -x : x;
    return true;
}

// recno counts from 0; the message counts from 1. The offending bytes are quoted as they stand in
// the file, so a user can find them there.
[[noreturn]] void throwBadField(const DbfSchema& s, const DbfField& f, int64_t recno, const char* p,
                                int n, const char* what) {
    ThrowDamaged(s.path, QStringLiteral("record %1, column %2 holds \"%3\", which is not %4")
                             .arg(recno + 1)
                             .arg(f.name, bytesText(p, n), QString::fromLatin1(what)));
}

[[noreturn]] void throwMismatch(const DbfSchema& s, const DbfField& f, const Value& v) {
    throw DbError(QStringLiteral("Data type mismatch: %1 cannot be stored in the %2 column %3 "
                                 "of table %4.")
                      .arg(kindName(v), typeName(f.col), f.name, s.table));
}

[[noreturn]] void throwOverflow(const DbfSchema& s, const DbfField& f, const QString& value,
                                const QString& range) {
    throw DbError(QStringLiteral("Overflow: the value %1 does not fit the %2 column %3 of "
                                 "table %4 (%5).")
                      .arg(value, typeName(f.col), f.name, s.table, range));
}

// A number given as text ("12", "-3.5", " .5"), read without regard to the locale.
bool parseNumberText(const QString& t, double* out) {
    const QByteArray b = t.trimmed().toLatin1();
    const char* p = b.constData();
    const char* e = p + b.size();
    // std::from_chars does not accept a leading plus, so it is skipped here.
    if (p < e && *p == '+') ++p;
    if (p == e) return false;
    auto r = std::from_chars(p, e, *out);
    // The whole text must have been consumed, so "12abc" is refused although it starts with a
    // number. from_chars also reads "inf" and "nan", which the finiteness test turns away.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(*out);
}

// The number a value stands for in a numeric column.
double numericValue(const DbfSchema& s, const DbfField& f, const Value& v) {
    // A text is accepted if it spells a number; a date is a mismatch. Null would be one too, but
    // encodedBytes returns before it gets this far.
    switch (v.kind()) {
    case Value::Kind::Int:
    case Value::Kind::Single:
    case Value::Kind::Double:
    case Value::Kind::Bool: return v.toDouble();
    case Value::Kind::Text: {
        double d = 0;
        if (!parseNumberText(v.toString(), &d)) throwMismatch(s, f, v);
        return d;
    }
    default: throwMismatch(s, f, v);
    }
}

// The digits of a value for a numeric field, or an error when it does not fit. out holds
// 64 bytes; returns the count written.
int numberDigits(const DbfSchema& s, const DbfField& f, const Value& v, char* out) {
    // Two separate paths follow. A Single column tries up to three spellings until one fits the
    // width; a whole-number column rounds, checks the range of its type and then checks the width.
    char* const end = out + 64;
    if (f.col == ColType::Single) {
        float x = 0;
        if (v.kind() == Value::Kind::Single) {
            x = v.toFloat();
        } else {
            const double d = numericValue(s, f, v);
            if (!std::isfinite(d)) throwOverflow(s, f, DblText(d), QStringLiteral("a number"));
            // This test has to come before the cast: converting a double beyond the float range is
            // undefined behaviour, not a reliable infinity.
            if (std::fabs(d) > double(std::numeric_limits<float>::max()))
                throwOverflow(s, f, DblText(d), QStringLiteral("a 32-bit floating-point number"));
            x = float(d);
        }
        // Values from the other branch are finite by now, so this catches an infinity or NaN that
        // came in as a Single.
        if (!std::isfinite(x)) throwOverflow(s, f, SngText(x), QStringLiteral("a number"));
        // The shortest digits that read back as the same float, fixed where they fit.
        auto r = std::to_chars(out, end, x, std::chars_format::fixed);
        if (r.ec == std::errc() && r.ptr - out <= f.length) return int(r.ptr - out);
        r = std::to_chars(out, end, x, std::chars_format::scientific);
        if (r.ec == std::errc() && r.ptr - out <= f.length) return int(r.ptr - out);
        // A narrow column of another program: its own number of decimals.
        r = std::to_chars(out, end, x, std::chars_format::fixed, f.decimals);
        // Here digits may be lost to make the number fit. With length 4 and 1 decimal, 3.14159 is
        // too long both as "3.14159" and as "3.14159e+00", and is stored as "3.1". The test of ec
        // is needed as well, because a large number with many decimals can exceed the 64 bytes of
        // out.
        if (r.ec == std::errc() && r.ptr - out <= f.length) return int(r.ptr - out);
        throwOverflow(s, f, SngText(x), QStringLiteral("at most %1 characters").arg(f.length));
    }
    int64_t n = 0;
    if (v.kind() == Value::Kind::Int) {
        n = v.toInt();
    } else {
        const double d = numericValue(s, f, v);
        const double r = RoundHalfEven(d);
        // The bound 9.0e18 lies just under 2^63 (about 9.22e18), so the cast to int64_t below
        // stays defined.
        if (!std::isfinite(r) || std::fabs(r) > 9.0e18)
            throwOverflow(s, f, DblText(d), QStringLiteral("a whole number"));
        n = int64_t(r);
    }
    // The limits follow the column's type, not its width. A numeric column 3 characters wide lets
    // 1000 through here and refuses it at the length test below.
    const int64_t lo = f.col == ColType::Integer ? -32768 : std::numeric_limits<int32_t>::min();
    const int64_t hi = f.col == ColType::Integer ? 32767 : std::numeric_limits<int32_t>::max();
    if (n < lo || n > hi)
        throwOverflow(s, f, QString::number(n), QStringLiteral("%1 to %2").arg(lo).arg(hi));
    auto r = std::to_chars(out, end, n);
    if (r.ptr - out > f.length)
        throwOverflow(s, f, QString::number(n), QStringLiteral("at most %1 digits").arg(f.length));
    return int(r.ptr - out);
}

// Writes the bytes a value takes in the field (without padding) to out, which holds
// kFieldBuffer bytes; returns their count, 0 for Null. Nothing is allocated on the way for
// the common kinds: a row edit encodes every field it sets.
constexpr int kFieldBuffer = 256;
// Every value to be stored is judged here, whether for CheckField or for writing, so both accept
// and refuse the same values. The buffer is large enough because a column length comes from one
// byte of the header and is at most 255.
int encodedBytes(const DbfSchema& s, const DbfField& f, const Value& v, char* out) {
    if (v.isNull()) return 0;
    switch (f.type) {
    case 'C': {
        // An invalid date is treated as Null, the same as in a date column below.
        if (v.kind() == Value::Kind::Date && !v.toDate().isValid()) return 0;
        const QString t = v.toString();
        // Trailing spaces are dropped before the length test, so "ab   " fits a column of 2
        // characters. A text of spaces alone yields 0 bytes and therefore reads back as Null.
        qsizetype e = t.size();
        while (e > 0 && t[e - 1] == QLatin1Char(' ')) --e;
        if (e > f.length)
            throw DbError(QStringLiteral("The text \"%1\" is longer than the %2 characters of the "
                                         "column %3 of table %4.")
                              .arg(t.left(e))
                              .arg(f.length)
                              .arg(f.name, s.table));
        const QChar* c = t.constData();
        for (qsizetype i = 0; i < e; ++i) {
            const char16_t u = c[i].unicode();
            // Codes below 0x80 are the same in code page 1252 and need no lookup. A negative
            // result means the character has no code there, and the whole value is refused rather
            // than stored with a substitute.
            const int code = u < 0x80 ? int(u) : Cp1252Code(c[i]);
            if (code < 0)
                throw DbError(QStringLiteral("The text \"%1\" for the column %2 of table %3 holds "
                                             "the character \"%4\", which a dBase table (code "
                                             "page 1252) cannot store.")
                                  .arg(t.left(e), f.name, s.table, QString(c[i])));
            out[i] = char(code);
        }
        return int(e);
    }
    case 'N':
    case 'F': return numberDigits(s, f, v, out);
    case 'D': {
        // An empty or blank text clears a date column. Any other text is a mismatch, even one that
        // looks like a date.
        if (v.kind() == Value::Kind::Text && v.toString().trimmed().isEmpty()) return 0;
        if (v.kind() != Value::Kind::Date) throwMismatch(s, f, v);
        const QDate d = v.toDate();
        if (!d.isValid()) return 0;
        // The field has exactly four digits for the year, and QDate can hold years outside that.
        if (d.year() < 1 || d.year() > 9999)
            throwOverflow(s, f, v.toString(), QStringLiteral("the years 1 to 9999"));
        // The digits are written one by one as YYYYMMDD: for the year 2024, 2024 / 1000 = 2, 2024
        // / 100 % 10 = 0, 2024 / 10 % 10 = 2 and 2024 % 10 = 4.
        const int y = d.year(), m = d.month(), dd = d.day();
        out[0] = char('0' + y / 1000);
        out[1] = char('0' + y / 100 % 10);
        out[2] = char('0' + y / 10 % 10);
        out[3] = char('0' + y % 10);
        out[4] = char('0' + m / 10);
        out[5] = char('0' + m % 10);
        out[6] = char('0' + dd / 10);
        out[7] = char('0' + dd % 10);
        return 8;
    }
    case 'L': {
        switch (v.kind()) {
        case Value::Kind::Bool:
        case Value::Kind::Int:
        case Value::Kind::Single:
        case Value::Kind::Double: out[0] = v.toBool() ? 'T' : 'F'; return 1;
        // Texts are refused as well, even "T" or "F".
        default: throwMismatch(s, f, v);
        }
    }
    }
    throwMismatch(s, f, v);
}

}  // namespace

[[noreturn]] void ThrowDamaged(const QString& path, const QString& what) {
    throw DbError(QStringLiteral("The table file %1 is damaged: %2.").arg(path, what));
}

// Unlike the other errors thrown here, this one passes true as DbError's second argument, so
// callers can tell the two sorts apart.
[[noreturn]] void ThrowLost(const QString& what) {
    throw DbError(QStringLiteral("ODBC--call failed: %1.").arg(what), true);
}

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Returns the position of the column, or -1. ParseSchema calls it while the list is still growing,
// so it must work on a partly filled schema.
int DbfSchema::find(const QString& name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (SameName(fields[i].name, name)) return int(i);
    return -1;
}

// Checks nothing but the size; whether the numbers make sense is left to the caller. When it
// returns false, out has not been touched.
bool ReadHeaderInfo(const char* p, int64_t size, DbfHeaderInfo* out) {
    if (size < kDbfHeaderFixed) return false;
    out->recordCount = le32(p + 4);
    out->headerLen = le16(p + 8);
    out->recordLen = le16(p + 10);
    out->counter = le32(p + kDbfCounterOffset);
    return true;
}

// The checks run in an order that lets each later step trust the earlier ones: first that the
// header is all there, then the descriptors, then the record length, and last the size of the
// data. Any failure throws, so a returned schema has passed them all.
SchemaPtr ParseSchema(const QByteArray& image, const QString& path, const QString& table,
                      DbfHeaderInfo* info) {
    const char* p = image.constData();
    const int64_t size = image.size();
    DbfHeaderInfo h;
    if (!ReadHeaderInfo(p, size, &h))
        ThrowDamaged(path, QStringLiteral("the file is shorter than a dBase header"));
    const uint8_t version = uint8_t(p[0]);
    // Only the low three bits are compared, so variants with higher bits set pass as well: 0x83 &
    // 0x07 is 3.
    if ((version & 0x07) != 0x03)
        ThrowDamaged(path, QStringLiteral("the first byte 0x%1 is not that of a dBase III or IV "
                                          "table")
                               .arg(version, 2, 16, QLatin1Char('0')));
    if (h.headerLen < kDbfHeaderFixed + kDbfDescriptor + 1)
        ThrowDamaged(path, QStringLiteral("the header length %1 is too small").arg(h.headerLen));
    // Must stand before the loop below, which reads bytes up to headerLen without looking at the
    // size of the image.
    if (h.headerLen > size)
        ThrowDamaged(path, QStringLiteral("the header of %1 bytes is cut off after %2 bytes")
                               .arg(h.headerLen)
                               .arg(size));
    auto s = std::make_shared<DbfSchema>();
    s->path = path;
    s->table = table;
    s->version = version;
    s->headerLen = h.headerLen;
    s->recordLen = h.recordLen;
    int off = kDbfHeaderFixed;
    bool terminated = false;
    // Offset 0 of a record holds the deletion flag, so the first column starts at 1.
    int recOffset = 1;
    while (off < h.headerLen) {
        if (p[off] == 0x0D) {
            terminated = true;
            break;
        }
        // A descriptor that would run past the header ends the loop with terminated still false,
        // which is reported below as a missing end mark.
        if (off + kDbfDescriptor > h.headerLen) break;
        const char* d = p + off;
        DbfField f;
        // The name takes up to 11 bytes and ends at the first NUL; whatever follows the NUL is
        // ignored.
        int nameLen = 0;
        while (nameLen < 11 && d[nameLen] != 0) ++nameLen;
        for (int i = 0; i < nameLen; ++i)
            if (uint8_t(d[i]) <= 0x20 || uint8_t(d[i]) >= 0x7F)
                ThrowDamaged(path, QStringLiteral("field descriptor %1 has no valid column name")
                                       .arg(s->fields.size() + 1));
        if (nameLen == 0)
            ThrowDamaged(
                path,
                QStringLiteral("field descriptor %1 has no column name").arg(s->fields.size() + 1));
        f.name = QString::fromLatin1(d, nameLen);
        f.type = char(std::toupper(uint8_t(d[11])));
        // Read as unsigned, since a text column may be longer than 127.
        f.length = uint8_t(d[16]);
        f.decimals = uint8_t(d[17]);
        f.indexed = d[kDbfIndexFlagOffset] != 0;
        f.offset = recOffset;
        switch (f.type) {
        case 'C':
            f.col = ColType::Text;
            f.decimals = 0;
            if (f.length < 1)
                ThrowDamaged(path, QStringLiteral("the text column %1 has no length").arg(f.name));
            break;
        case 'N':
        case 'F':
            // The limit of 32 also keeps a number within the 40-byte buffer DecodeField copies it
            // to.
            if (f.length < 1 || f.length > 32 || f.decimals >= f.length)
                ThrowDamaged(path, QStringLiteral("the numeric column %1 has the impossible size "
                                                  "%2.%3")
                                       .arg(f.name)
                                       .arg(f.length)
                                       .arg(f.decimals));
            // The file does not distinguish the program's number types, so they are inferred from
            // the declared size: decimals or type F mean Single, and otherwise the width decides
            // between Integer and Long.
            if (f.type == 'F' || f.decimals > 0)
                f.col = ColType::Single;
            else if (f.length <= kIntegerWidth)
                f.col = ColType::Integer;
            else
                f.col = ColType::Long;
            break;
        case 'D':
            f.col = ColType::Date;
            if (f.length != 8)
                ThrowDamaged(path,
                             QStringLiteral("the date column %1 is not 8 bytes long").arg(f.name));
            break;
        case 'L':
            f.col = ColType::Boolean;
            if (f.length != 1)
                ThrowDamaged(
                    path, QStringLiteral("the logical column %1 is not 1 byte long").arg(f.name));
            break;
        default:
            ThrowDamaged(path, QStringLiteral("the column %1 has the type \"%2\", which this "
                                              "program does not read")
                                   .arg(f.name, QString::fromLatin1(&d[11], 1)));
        }
        // Has to run before the column is added, or it would find itself.
        if (s->find(f.name) >= 0)
            ThrowDamaged(path, QStringLiteral("two columns are named %1").arg(f.name));
        recOffset += f.length;
        s->fields.push_back(f);
        off += kDbfDescriptor;
    }
    if (!terminated) ThrowDamaged(path, QStringLiteral("the field descriptors have no end mark"));
    if (s->fields.empty()) ThrowDamaged(path, QStringLiteral("the table has no columns"));
    // Agreement here guarantees that every column lies inside its record. It also means recordLen
    // is at least 2, so the division in the message below cannot be by zero.
    if (recOffset != h.recordLen)
        ThrowDamaged(path, QStringLiteral("the record length %1 does not match the columns (%2)")
                               .arg(h.recordLen)
                               .arg(recOffset));
    // Computed in 64 bits, as count times length can exceed 32. A file longer than needed is
    // accepted, which leaves room for the end-of-file byte.
    const int64_t need = int64_t(h.headerLen) + h.recordCount * int64_t(h.recordLen);
    if (size < need)
        ThrowDamaged(path, QStringLiteral("the file holds %1 of its %2 records")
                               .arg((size - h.headerLen) / h.recordLen)
                               .arg(h.recordCount));
    // Keeps the rest of the header as it stood, including the end mark and any bytes after it.
    s->descriptors = image.mid(kDbfHeaderFixed, h.headerLen - kDbfHeaderFixed);
    if (info) *info = h;
    return s;
}

// Returns the complete image of an empty table: header, descriptors, end mark and the end-of-file
// byte. Nothing is written to disk here.
QByteArray BuildTableFile(const TableDef& def) {
    if (def.columns.empty())
        throw DbError(QStringLiteral("The table %1 needs at least one column.").arg(def.name));
    if (def.columns.size() > 255)
        throw DbError(QStringLiteral("The table %1 has too many columns.").arg(def.name));
    const int n = int(def.columns.size());
    const int headerLen = kDbfHeaderFixed + kDbfDescriptor * n + 1;
    // The zero fill matters: it ends each column name with a NUL and leaves every header byte not
    // set below at 0.
    QByteArray out(headerLen, '\0');
    char* p = out.data();
    p[0] = 0x03;
    // Starts at 1 for the deletion flag, matching recOffset in ParseSchema; the two sums must
    // agree or the new table would be refused as damaged.
    int recordLen = 1;
    std::vector<QString> seen;
    for (int i = 0; i < n; ++i) {
        const ColumnDef& c = def.columns[size_t(i)];
        // Raised to upper case before the checks, so "Name" and "NAME" count as the same column.
        const QString name = c.name.toUpper();
        // Ten characters leave one of the 11 name bytes for the NUL.
        bool ok = !name.isEmpty() && name.size() <= 10;
        for (QChar ch : name)
            if (!(ch.isDigit() || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
                  ch == QLatin1Char('_')))
                ok = false;
        if (!ok)
            throw DbError(QStringLiteral("The column name \"%1\" of table %2 is not a dBase column "
                                         "name (1 to 10 letters, digits or underscores).")
                              .arg(c.name, def.name));
        for (const QString& s : seen)
            if (s == name)
                throw DbError(
                    QStringLiteral("The table %1 has two columns named %2.").arg(def.name, c.name));
        seen.push_back(name);
        char* d = p + kDbfHeaderFixed + kDbfDescriptor * i;
        const QByteArray nb = name.toLatin1();
        std::memcpy(d, nb.constData(), size_t(nb.size()));
        // Integer, Long and Single all become type N. Their width and decimals are what
        // ParseSchema later uses to recover the type, so changing those constants changes how
        // tables are read.
        char type = 'N';
        int len = 0, dec = 0;
        switch (c.type) {
        case ColType::Integer: len = kIntegerWidth; break;
        case ColType::Long: len = kLongWidth; break;
        case ColType::Single:
            len = kSingleWidth;
            dec = kSingleDecimals;
            break;
        case ColType::Date:
            type = 'D';
            len = 8;
            break;
        case ColType::Boolean:
            type = 'L';
            len = 1;
            break;
        case ColType::Text:
            type = 'C';
            len = c.size;
            if (len < 1 || len > 254)
                throw DbError(QStringLiteral("The text column %1 of table %2 must hold 1 to 254 "
                                             "characters, not %3.")
                                  .arg(c.name, def.name)
                                  .arg(c.size));
            break;
        }
        d[11] = type;
        d[16] = char(len);
        d[17] = char(dec);
        recordLen += len;
    }
    // The header stores this length in 16 bits, and put16 would cut a larger number silently.
    if (recordLen > 65535)
        throw DbError(QStringLiteral("The rows of table %1 are too long.").arg(def.name));
    p[headerLen - 1] = 0x0D;
    put16(p + 8, uint32_t(headerLen));
    put16(p + 10, uint32_t(recordLen));
    p[29] = char(kDbfLanguage1252);
    StampHeader(p, 0, 0, QDate::currentDate());
    out.append(kDbfEof);
    return out;
}

// Sets the date of last change, the record count and the change counter, and leaves the rest of
// the header alone. The count and counter go where ReadHeaderInfo reads them.
void StampHeader(char* h, int64_t recordCount, uint32_t counter, const QDate& today) {
    const int y = today.isValid() ? today.year() - 1900 : 0;
    // One byte holds the years since 1900, so 2024 is stored as 124. An invalid date is stamped as
    // 1 January 1900.
    h[1] = char(std::clamp(y, 0, 255));
    h[2] = char(today.isValid() ? today.month() : 1);
    h[3] = char(today.isValid() ? today.day() : 1);
    put32(h + 4, uint32_t(recordCount));
    put32(h + kDbfCounterOffset, counter);
}

// Writes the number right-aligned with spaces in front: -42 in a width of 6 becomes three spaces
// and "-42". When it does not fit, the result is false and out is unchanged.
bool CanonicalInteger(int64_t v, int width, char* out) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    const int n = int(r.ptr - buf);
    if (n > width) return false;
    std::memset(out, ' ', size_t(width - n));
    std::memcpy(out + width - n, buf, size_t(n));
    return true;
}

// Returns 1 for a number, 0 for a blank field and -1 for anything else, such as "12.0", "1 2" or a
// sign without digits. out is set only when the result is 1.
int QuickIntegerSpelled(const char* p, int len, int64_t* out) {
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

// The flag is shown in hexadecimal because it may be any byte, printable or not.
void ThrowBadFlag(const DbfSchema& s, const char* rec, int64_t recno) {
    ThrowDamaged(s.path, QStringLiteral("record %1 has the deletion flag 0x%2")
                             .arg(recno + 1)
                             .arg(uint8_t(rec[0]), 2, 16, QLatin1Char('0')));
}

// Turns one field of a record into a value; blank fields become Null in every column type. recno
// serves only the error messages.
Value DecodeField(const DbfSchema& s, const DbfField& f, const char* rec, int64_t recno) {
    const char* p = rec + f.offset;
    switch (f.type) {
    case 'C': {
        // Only the trailing blanks go; leading ones belong to the text.
        int e = f.length;
        while (e > 0 && isBlank(p[e - 1])) --e;
        if (e == 0) return {};
        return Value(FromCp1252(QByteArray::fromRawData(p, e)));
    }
    case 'N':
    case 'F': {
        if (f.col != ColType::Single) {
            int64_t v = 0;
            // Plain whole numbers and blanks are settled here. Any other spelling falls through to
            // the slower reading below, which decides whether it is a number at all.
            const int q = QuickInteger(p, f.length, &v);
            if (q > 0) return Value(v);
            if (q == 0) return {};
        }
        const char* b;
        int n;
        trimmed(p, f.length, &b, &n);
        if (n == 0) return {};
        const char* e = b + n;
        bool stars = true;
        for (const char* q = b; q < e; ++q)
            if (*q != '*') stars = false;
        if (stars) return {};  // the Null mark of some other writers
        const char* q = b;
        if (*q == '+') ++q;
        if (f.col != ColType::Single) {
            int64_t v = 0;
            auto r = std::from_chars(q, e, v);
            if (r.ec == std::errc() && r.ptr == e) return Value(v);
        } else {
            float x = 0;
            if (QuickSingle(q, e, &x)) return Value(x);
        }
        char buf[40];
        if (n > int(sizeof buf)) throwBadField(s, f, recno, b, n, "a number");
        int m = 0;
        // A decimal comma is read as a point, so "3,5" gives 3.5. The copy is needed because the
        // record itself must not change.
        for (const char* c = q; c < e; ++c) buf[m++] = *c == ',' ? '.' : *c;
        if (f.col == ColType::Single) {
            float x = 0;
            auto r = std::from_chars(buf, buf + m, x);
            if (r.ec != std::errc() || r.ptr != buf + m || !std::isfinite(x))
                throwBadField(s, f, recno, b, n, "a number");
            return Value(x);
        }
        double x = 0;
        auto r = std::from_chars(buf, buf + m, x);
        // A whole-number column may spell its value with a point or an exponent: "12.0" gives 12
        // and "1e3" gives 1000, while "12.5" is reported as damage instead of being rounded.
        if (r.ec != std::errc() || r.ptr != buf + m || !std::isfinite(x) || x != std::trunc(x) ||
            std::fabs(x) > 9.0e18)
            throwBadField(s, f, recno, b, n, "a whole number");
        return Value(int64_t(x));
    }
    case 'D': {
        // A date of zeros, "00000000", counts as blank, as does a mix of zeros and blanks.
        bool blank = true;
        for (int i = 0; i < 8; ++i)
            if (!(isBlank(p[i]) || p[i] == '0')) blank = false;
        if (blank) return {};
        int v[8];
        for (int i = 0; i < 8; ++i) {
            if (p[i] < '0' || p[i] > '9') throwBadField(s, f, recno, p, 8, "a date");
            v[i] = p[i] - '0';
        }
        const QDate d(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5],
                      v[6] * 10 + v[7]);
        // Eight digits are not enough: "20230230" gets this far and is refused because there is no
        // 30 February.
        if (!d.isValid()) throwBadField(s, f, recno, p, 8, "a date");
        return Value(d);
    }
    case 'L':
        switch (p[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y': return Value(true);
        case 'F':
        case 'f':
        case 'N':
        case 'n': return Value(false);
        case '?':
        case ' ':
        case '\0': return {};
        default: throwBadField(s, f, recno, p, 1, "a logical value");
        }
    }
    return {};
}

// Encodes into a buffer that is thrown away, for the sake of the exceptions alone. A value that
// passes will therefore also be accepted when it is written.
void CheckField(const DbfSchema& s, const DbfField& f, const Value& v) {
    char buf[kFieldBuffer];
    encodedBytes(s, f, v, buf);
}

// Every other value, or a whole number that does not fit (which throws).
[[gnu::noinline]] static void encodeAny(const DbfSchema& s, const DbfField& f, char* p,
                                        const Value& v) {
    char buf[kFieldBuffer];
    // Encoded to the side first, so if the value is refused the exception leaves the record's
    // bytes as they were. For Null n is 0 and the field is filled with spaces.
    const int n = encodedBytes(s, f, v, buf);
    if (f.type == 'N' || f.type == 'F') {
        // Numbers stand right-aligned.
        const int pad = f.length - n;
        std::memset(p, ' ', size_t(pad));
        std::memcpy(p + pad, buf, size_t(n));
    } else {
        std::memcpy(p, buf, size_t(n));
        std::memset(p + n, ' ', size_t(f.length - n));
    }
}

// out points at the field itself, not at the record. Whole numbers that fit are written directly;
// when that fails, encodeAny takes over and raises the proper error.
void EncodeFieldBytes(const DbfSchema& s, const DbfField& f, char* out, const Value& v) {
    int64_t n = 0;
    if ((f.col == ColType::Integer || f.col == ColType::Long) && v.intValue(&n) &&
        EncodeWholeBytes(f, out, n))
        return;
    encodeAny(s, f, out, v);
}

void EncodeField(const DbfSchema& s, const DbfField& f, char* rec, const Value& v) {
    EncodeFieldBytes(s, f, rec + f.offset, v);
}

// Booleans fall under Number here and in the overload for column types, so a Boolean column may be
// compared with a number.
ValueClass ClassOf(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null: return ValueClass::Null;
    case Value::Kind::Date: return ValueClass::Date;
    case Value::Kind::Text: return ValueClass::Text;
    default: return ValueClass::Number;
    }
}

ValueClass ClassOf(ColType t) {
    switch (t) {
    case ColType::Date: return ValueClass::Date;
    case ColType::Text: return ValueClass::Text;
    default: return ValueClass::Number;
    }
}

namespace {
// Uses the float's bit pattern as the key, which is good for equality but not for order: 1.0 gives
// 1065353216 and -1.0 gives the larger 3212836864.
int64_t floatKey(float x) {
    if (x == 0) x = 0;  // -0 and +0 compare equal
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    return int64_t(bits);
}
}  // namespace

// Returns false for Null, which has no key. Text keys are the stored bytes without trailing
// blanks, with case kept and no conversion to Unicode.
bool FieldKey(const DbfSchema& s, const DbfField& f, const char* rec, int64_t recno,
              IndexKey* key) {
    if (f.type == 'C') {
        const char* p = rec + f.offset;
        int e = f.length;
        while (e > 0 && isBlank(p[e - 1])) --e;
        if (e == 0) return false;
        key->num = 0;
        key->text = QByteArray(p, e);
        return true;
    }
    const Value v = DecodeField(s, f, rec, recno);
    if (v.isNull()) return false;
    key->text.clear();
    switch (f.col) {
    case ColType::Single: key->num = floatKey(v.toFloat()); break;
    case ColType::Date: key->num = v.toDate().toJulianDay(); break;
    // True is -1 and False is 0; SearchKey accepts the same two numbers for a Boolean column.
    case ColType::Boolean: key->num = v.toBool() ? -1 : 0; break;
    default: key->num = v.toInt(); break;
    }
    return true;
}

// Builds the key to look for from a value in a condition. False means no stored key can equal it,
// so there is nothing to search; a value of the wrong class throws instead.
bool SearchKey(const DbfField& f, const Value& v, IndexKey* key) {
    const ValueClass vc = ClassOf(v);
    if (vc == ValueClass::Null) return false;
    if (vc != ClassOf(f.col))
        throw DbError(QStringLiteral("Data type mismatch in a condition: the column %1 is "
                                     "compared with %2.")
                          .arg(f.name, kindName(v)));
    key->text.clear();
    key->num = 0;
    switch (f.col) {
    case ColType::Text: {
        bool lossless = false;
        key->text = ToCp1252(v.toString(), &lossless);
        // A text the code page cannot express cannot be in the table, and an empty one is stored
        // as Null, which has no key.
        return lossless && !key->text.isEmpty();
    }
    case ColType::Date:
        if (!v.toDate().isValid()) return false;
        key->num = v.toDate().toJulianDay();
        return true;
    case ColType::Single:
        // A double is narrowed to float first, because the column holds floats: 0.1 as a double
        // would otherwise differ from the stored 0.1.
        key->num = floatKey(v.kind() == Value::Kind::Single ? v.toFloat() : float(v.toDouble()));
        return true;
    default: {
        if (v.kind() == Value::Kind::Int) {
            key->num = v.toInt();
            // A condition comparing a Boolean column with 1 therefore finds nothing.
            if (f.col == ColType::Boolean) return key->num == -1 || key->num == 0;
            return true;
        }
        const double d = v.toDouble();
        // A fraction such as 2.5 cannot equal any whole number, so it is no match rather than an
        // error.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18) return false;
        key->num = int64_t(d);
        if (f.col == ColType::Boolean) return key->num == -1 || key->num == 0;
        return true;
    }
    }
}

}  // namespace kvr::db
