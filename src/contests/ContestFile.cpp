/*
 * Turns one contest stored in the database into a text file of six sections and turns such a file
 * back into table rows. On export the whole text is built in memory first, and the disk is touched
 * only once every value has been accepted. On import the text is split into sections, then keys,
 * then cells checked against the table schema; storing takes those cells without checking them
 * again. Text cells are offsets into the file's bytes, so the bytes and the blocks of a read file
 * must stay together. Storing runs in one transaction, so a failure leaves the old rows in place.
 */
#include "ContestFile.h"

#include "core/DataBase.h"
#include "core/FormChrome.h"
#include "core/Globals.h"
#include "core/HoverCodes.h"
#include "core/InfoPanel.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/ValueFormats.h"

#include "platform/files/Cp1252.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/ui/Env.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace kvr {

namespace {

// The position in this array joins a header to its table in kSectionTables. It is also the order
// of writing, and the order a large file must keep. Positions 0 and 1 get checks of their own in
// RedCntFile.
const char* const kHeaders[CntSectionCount] = {"[CONTEST]",  "[STATIONS]", "[RESULTS]",
                                               "[FLIGHTS]",  "[MEASURES]", "[CALCULATIONS]"};
const char* const kSectionTables[CntSectionCount] = {"kvr_cnt", "kvr_stc", "kvr_cmp",
                                                     "kvr_fly", "kvr_msr", "kvr_clc"};

// A file up to this size is read as one text; a larger one section after section.
constexpr int64_t kWholeFileLimit = 44443;
// The head keys of a large file come from its first characters; the import list reads more.
constexpr int kLargeHeadChars = 333;
constexpr int kListHeadChars = 999;

// Closes each value of a row, the last one too, so an empty value still shows as a terminator of
// its own.
constexpr char kTerminator = 15;

// Changes ASCII letters only; an accented Cp1252 letter is compared byte for byte.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// `at` may equal the size of the text but not exceed it; a rest shorter than `what` gives false.
bool startsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView what) {
    if (text.size() - at < what.size()) return false;
    for (qsizetype i = 0; i < what.size(); ++i)
        if (upper(text[at + i]) != upper(what[i])) return false;
    return true;
}

bool sameNoCase(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && startsWithNoCase(a, 0, b);
}

// Blanks (only blanks) off both ends.
QByteArrayView trimBlanks(QByteArrayView v) {
    // For a text of blanks alone b runs up to e and the second loop stops at once, so the result
    // is empty and its length is not negative.
    qsizetype b = 0, e = v.size();
    while (b < e && v[b] == ' ') ++b;
    while (e > b && v[e - 1] == ' ') --e;
    return v.sliced(b, e - b);
}

QString trimBlanks(const QString& t) {
    qsizetype b = 0, e = t.size();
    while (b < e && t[b] == QLatin1Char(' ')) ++b;
    while (e > b && t[e - 1] == QLatin1Char(' ')) --e;
    return t.mid(b, e - b);
}

QString FromFileText(QByteArrayView v) { return FromCp1252(v.toByteArray()); }

// The letter of a column type in the COLUMNS line.
char letterOf(db::ColType t) {
    // Whole numbers, Singles and Booleans share the N. readColumns compares this letter with the
    // table's own, so it tells dates, texts and numbers apart but not one number type from
    // another.
    switch (t) {
    case db::ColType::Date: return 'D';
    case db::ColType::Text: return 'T';
    default: return 'N';
    }
}

// Writes exactly ten bytes, day first: 5 March 2004 becomes 05.03.2004. The date must be valid,
// and only the last four digits of the year are written.
void appendDate(char*& p, const QDate& d) {
    const int day = d.day(), month = d.month(), year = d.year();
    const char b[10] = {char('0' + day / 10),        char('0' + day % 10),
                        '.',                         char('0' + month / 10),
                        char('0' + month % 10),      '.',
                        char('0' + year / 1000 % 10), char('0' + year / 100 % 10),
                        char('0' + year / 10 % 10),  char('0' + year % 10)};
    std::memcpy(p, b, 10);
    p += 10;
}

// Copies without an end mark and moves the cursor on; the caller has to have made the room.
void appendAscii(char*& p, const char* s, size_t n) {
    std::memcpy(p, s, n);
    p += n;
}

// The shortest text of a Single (SngText's, seven significant digits) written straight into a
// row: the readings come by the ten thousand.
void putSingle(char*& p, float x) {
    // The digits are worked out from the magnitude; the sign is put in front later.
    const double a = std::fabs(double(x));
    // Infinity and NaN have no digits to pick apart below, so their text comes from SngText.
    if (!std::isfinite(a)) {
        const QByteArray t = SngText(x).toLatin1();
        appendAscii(p, t.constData(), size_t(t.size()));
        return;
    }
    // Negative zero ends here as well and is written without a sign.
    if (a == 0) {
        *p++ = '0';
        return;
    }
    char buf[32];
    // Precision 6 gives one digit before the point and six after it, seven in all. The Single 0.1
    // gives 1.000000e-01; its trailing zeros are dropped and .1 is written.
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 6);
    // d.dddddde[+-]xx: seven digits and the exponent.
    char digs[7];
    int n = 0;
    const char* q = buf;
    for (; q < r.ptr && *q != 'e'; ++q)
        if (*q != '.') digs[n++] = *q;
    const int exp = std::atoi(q + 1);
    while (n > 1 && digs[n - 1] == '0') --n;
    // The form is chosen by the rounded value, not by x. The Single nearest to 0.00001 lies
    // slightly below it but rounds to 1.000000e-05, so it is written as .00001 and not as 1E-05.
    double rounded = 0;
    std::from_chars(buf, r.ptr, rounded);
    if (x < 0) *p++ = '-';
    if (rounded >= 1e7 || rounded < 1e-5) {
        *p++ = digs[0];
        // 1.5E+10 has the digits 15 and so gets a point; a single digit such as in 2E+10 gets
        // none.
        if (n > 1) {
            *p++ = '.';
            appendAscii(p, digs + 1, size_t(n - 1));
        }
        char e[16];
        const int len = std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        appendAscii(p, e, size_t(len));
    } else if (exp < 0) {
        *p++ = '.';
        // No zero stands before the point. 0.00125 has the digits 125 and exponent -3, so two
        // zeros are filled in: .00125.
        std::memset(p, '0', size_t(-exp - 1));
        p += -exp - 1;
        appendAscii(p, digs, size_t(n));
    } else if (n <= exp + 1) {
        // The digits end before the units place, so zeros fill up to it: 1200 has the digits 12
        // and exponent 3, which asks for two zeros.
        appendAscii(p, digs, size_t(n));
        std::memset(p, '0', size_t(exp + 1 - n));
        p += exp + 1 - n;
    } else {
        // The point falls inside the digits: 12.5 has 125 and exponent 1, so two digits go before
        // it and one after.
        appendAscii(p, digs, size_t(exp + 1));
        *p++ = '.';
        appendAscii(p, digs + exp + 1, size_t(n - exp - 1));
    }
}

// The most bytes one value takes in a row: a text of the widest column a dBase table can have
// (254 characters), a number, a date.
constexpr int kValueRoom = 256;

// The text of a value at p; false for a text that a reader would cut short or end its line at
// (a line break, Chr(15), "'."), or that is wider than any column.
bool putValue(char*& p, const db::Value& v) {
    // A Null writes nothing, like an empty text; on reading, the column type decides which of them
    // comes back. After false the cursor may have moved past part of the value, so the caller must
    // drop the line.
    switch (v.kind()) {
    case db::Value::Kind::Null: return true;
    case db::Value::Kind::Int: p = std::to_chars(p, p + 24, v.toInt()).ptr; return true;
    case db::Value::Kind::Single: putSingle(p, v.toFloat()); return true;
    case db::Value::Kind::Bool: appendAscii(p, v.toBool() ? "-1" : "0", v.toBool() ? 2 : 1); return true;
    case db::Value::Kind::Date:
        // An invalid date is written as an empty value, which reads back as Null.
        if (v.toDate().isValid()) appendDate(p, v.toDate());
        return true;
    case db::Value::Kind::Double: {
        const QByteArray t = DblText(v.toDouble()).toLatin1();
        appendAscii(p, t.constData(), size_t(t.size()));
        return true;
    }
    case db::Value::Kind::Text: {
        const QString& t = *v.textValue();
        const QChar* c = t.constData();
        const qsizetype n = t.size();
        // Each character becomes one byte, so this bound also keeps the text inside the room the
        // caller made.
        if (n > kValueRoom) return false;  // no dBase column holds it
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = c[i].unicode();
            // CntKeys ends a line at a line feed and a value at a carriage return, CntRowCells
            // splits at Chr(15), and Clean cuts at an apostrophe followed by a point. An
            // apostrophe without the point passes, also as the last character, since a terminator
            // or line end follows it.
            if (u == 13 || u == 10 || u == 15 ||
                (u == '\'' && i + 1 < n && c[i + 1] == QLatin1Char('.')))
                return false;
            if (u < 0x80) {
                *p++ = char(u);
            } else {
                // A character outside Cp1252 is written as a question mark, so an import cannot
                // bring it back.
                const int code = Cp1252Code(c[i]);
                *p++ = char(code < 0 ? '?' : code);
            }
        }
        return true;
    }
    }
    return true;
}

// The file as it grows: room is made before each line, the bytes are written through a cursor.
class FileBuffer {
public:
    // Works directly on the caller's array, which is longer than its content until Finish is
    // called.
    explicit FileBuffer(QByteArray& bytes) : b_(bytes) {}
    // The pointer holds only until the next call, as growing may move the bytes. With 1000 of 1200
    // bytes used and 500 asked for, the array grows to the larger of 2400 and 67036.
    char* Room(qsizetype n) {
        if (b_.size() - used_ < n) b_.resize(std::max<qsizetype>(2 * b_.size(), used_ + n + 65536));
        return b_.data() + used_;
    }
    // `end` must come from the latest Room. What was written without a Done does not count, and
    // the next line overwrites it.
    void Done(const char* end) { used_ = end - b_.data(); }
    void Line(QByteArrayView t) {
        char* p = Room(t.size() + 2);
        appendAscii(p, t.data(), size_t(t.size()));
        appendAscii(p, "\r\n", 2);
        Done(p);
    }
    // Cuts off the spare room; without this the unused bytes at the end would go into the file.
    void Finish() { b_.resize(used_); }

private:
    QByteArray& b_;
    qsizetype used_ = 0;
};

QString refusalText(const QString& table, const QString& column) {
    const QString at = table + QLatin1Char('.') + column;
    return Lng(QStringLiteral("- ExportFile not written: ") + at +
                   QStringLiteral(" holds a line break, Chr(15) or '. -"),
               QStringLiteral("- ExportDatei nicht geschrieben: ") + at +
                   QStringLiteral(" enthält Zeilenumbruch, Chr(15) oder '. -"));
}

}  // namespace

// ---- the parts of the file ------------------------------------------------------------------

QString CntSectionHeader(int s) { return QString::fromLatin1(kHeaders[s]); }
// s must lie between 0 and CntSectionCount - 1, as the array is indexed without a check.
QString CntSectionTable(int s) { return QString::fromLatin1(kSectionTables[s]); }

// An invalid date gives an empty text.
QString CntDateText(const QDate& date) {
    if (!date.isValid()) return {};
    char b[10];
    char* p = b;
    appendDate(p, date);
    return QString::fromLatin1(b, 10);
}

// The points are taken out: 05.03.2004 becomes 05032004.CNT. An invalid date would leave the bare
// extension, so the export tests the date first.
QString CntFileName(const QDate& date) {
    QString t = CntDateText(date);
    t.remove(QLatin1Char('.'));
    return t + QStringLiteral(".CNT");
}

// 1 becomes 000001 and 1000000 keeps its seven digits; rowNumber reads just these spellings.
QString CntRowKey(int k) {
    return QStringLiteral("%1").arg(k, k > 999999 ? 7 : 6, 10, QLatin1Char('0'));
}

// ---- writing --------------------------------------------------------------------------------

CntFileText WrtCntFile(int CNTx) {
    // Ends in one of three ways: a thrown error when the database is not open, cannot be read or
    // lacks the contest; a refusal with no bytes when a value does not fit the format; or the
    // complete text with its row count.
    if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
    CntFileText out;
    FileBuffer b(out.bytes);
    // Clears what was written so that no part of a file gets out. The buffer's cursor no longer
    // fits the array after this, so the caller must return at once.
    const auto refuse = [&out](const QString& table, const QString& column) {
        out.bytes.clear();
        out.refusal = refusalText(table, column.toLower());
        return out;
    };
    {
        db::RecordsetPtr head = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT date, titel, category, location FROM kvr_cnt WHERE "
                           "cnt_index = %1")
                .arg(CNTx));
        if (head->Eof())
            throw db::DbError(QStringLiteral("The contest %1 is not stored.").arg(CNTx));
        b.Line("[KVR-CONTEST-DATA]");
        b.Line("");
        b.Line("[CONTEST]");
        // The keys stand in the order of the SELECT above, since field i is written under key i;
        // change both together.
        const char* keys[4] = {"DTM=", "TTL=", "CTG=", "LOC="};
        for (int i = 0; i < 4; ++i) {
            // The eight extra bytes cover the four of the key and the two of the line end.
            char* p = b.Room(kValueRoom + 8);
            appendAscii(p, keys[i], 4);
            if (!putValue(p, head->Field(i)))
                return refuse(QStringLiteral("kvr_cnt"), head->FieldName(i));
            appendAscii(p, "\r\n", 2);
            b.Done(p);
        }
    }
    for (int s = 0; s < CntSectionCount; ++s) {
        const QString table = CntSectionTable(s);
        // The header of section 0 already stands above the head keys, so its TABLE and COLUMNS
        // lines simply follow them in the same section.
        if (s > 0) b.Line(kHeaders[s]);
        b.Line(QByteArray("TABLE=") + kSectionTables[s]);
        // No order is asked for, so the row keys number the rows just as the query delivers them.
        db::RecordsetPtr rs = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE cnt_index = %2").arg(table).arg(CNTx));
        // The columns in the table's order, without the contest index.
        std::vector<int> fields;
        QByteArray columns("COLUMNS=");
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QByteArray name = rs->FieldName(i).toUpper().toLatin1();
            // The index belongs to this database; BlockStore puts in the one given at import.
            if (name == "CNT_INDEX") continue;
            fields.push_back(i);
            // The comma also follows the last entry; readColumns drops the empty piece behind it.
            columns += name + '(' + letterOf(rs->FieldType(i)) + "),";
        }
        b.Line(columns);
        // 16 bytes cover the key, the equals sign and the line end, at most ten together; each
        // field adds its widest value and a terminator. The writes into the row rely on this and
        // test nothing.
        const qsizetype rowRoom = 16 + qsizetype(fields.size()) * (kValueRoom + 1);
        // Room for the block at once, as its rows mostly need it: no copying as it grows.
        b.Room(qsizetype(rs->RecordCount()) * qsizetype(10 + 5 * fields.size()) + rowRoom);
        int k = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++k;
            char* p = b.Room(rowRoom);
            const int width = k > 999999 ? 7 : 6;
            // The digits are set from the right: for 42 the 2 goes to place 5, the 4 to place 4,
            // and zeros fill the rest, giving 000042.
            for (int d = width - 1, v = k; d >= 0; --d, v /= 10) p[d] = char('0' + v % 10);
            p += width;
            *p++ = '=';
            for (const int f : fields) {
                // The unfinished row needs no undoing, as Done was not called for it and refuse
                // clears the whole text.
                if (!putValue(p, rs->Field(f))) return refuse(table, rs->FieldName(f));
                *p++ = kTerminator;
            }
            appendAscii(p, "\r\n", 2);
            b.Done(p);
        }
        out.rows += k;
        // The blank line holds no equals sign, so CntKeys passes over it.
        b.Line("");
    }
    b.Finish();
    return out;
}

// ---- the export command ---------------------------------------------------------------------

void CntLstWrkExport(ChromeForm& FRMx, int CNTx) {
    // Index 0 stands for a list line without a contest.
    if (CNTx <= 0) {
        ui::Beep();
        return;
    }
    // The export lets events run: no key or click reaches the list meanwhile.
    const ui::InputHold hold;
    // From here on each way out must set the pointer back: rest and failedRead do so, and the
    // successful end does it itself.
    ui::SetScreenMousePointer(ui::MousePointer::Hourglass);
    ui::DoEvents();
    const auto panel = [&FRMx](ui::Color ink, const QString& text) {
        if (!FRMx.HasInfoPanel()) return;
        FRMx.InfPnlPct().SetForeColor(ink);
        WrtInfText(FRMx, text);
    };
    // Back to rest after a failure or a declined overwrite, with the message when there is one.
    const auto rest = [&FRMx](const QString& message) {
        // The pointer goes back first, so that the message is not answered under an hourglass.
        ui::SetScreenMousePointer(ui::MousePointer::Default);
        if (!message.isEmpty()) ShowMessage(message);
        FRMx.SetInfText(hov::Idle);
    };
    // Called from within catch blocks, so the exception is still the current one while
    // DbsErrHandler runs.
    const auto failedRead = [&FRMx] {
        ui::SetScreenMousePointer(ui::MousePointer::Default);
        DbsErrHandler(1);
        FRMx.SetInfText(hov::Idle);
    };

    // The drive letter is only looked up here; the directory that MapDrive gives is used for the
    // search and the writing below.
    const DrivePath drive = MapDrive(QStringLiteral("A:\\"), HomKvr);
    if (!drive.available || !DirExists(drive.path) || !QDir(drive.path).isReadable()) {
        rest(Lng("- In FloppyDrive A is no Disk available -",
                 "- Das Laufwerk A: wartet auf eine Diskette -"));
        return;
    }

    QDate date;
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
        // The date is read ahead of everything else because it names the file, and the name
        // decides whether to ask about overwriting. The full read waits for that answer.
        db::RecordsetPtr rs = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT date FROM kvr_cnt WHERE cnt_index = %1").arg(CNTx));
        if (rs->Eof())
            throw db::DbError(QStringLiteral("The contest %1 is not stored.").arg(CNTx));
        date = rs->Field(0).toDate();
    } catch (...) {
        failedRead();
        return;
    }
    // A file without a date could never be read back (nor named).
    if (!date.isValid()) {
        rest(Lng("- ExportFile not written: kvr_cnt.date holds no date -",
                 "- ExportDatei nicht geschrieben: kvr_cnt.date enthält kein Datum -"));
        return;
    }

    const QString name = CntFileName(date);
    // A path found here is also the one written to, so the file the question is about is the file
    // replaced.
    const QString existing = FindFile(drive.path, name);
    if (!existing.isEmpty()) {
        // TxtAsk carries the question in and the answer out; an answer other than "+" counts as
        // no.
        TxtAsk = Lng("On Disk A already stored KVR-ContestData with the same Date - Overwrite?",
                     "Auf der Diskette existiert bereits ein KVR-DatenFile für das selbe "
                     "WettbewerbsDatum. Soll die Datei überschrieben werden?");
        AskQuestion();
        if (TxtAsk != QLatin1String("+")) {
            rest({});
            return;
        }
    }

    panel(InkRed, QStringLiteral("Exporting ContestData ..."));
    ui::DoEvents();
    CntFileText file;
    try {
        // The text is complete in memory before the disk is written, so a read error or a refusal
        // cannot harm an old export.
        file = WrtCntFile(CNTx);
    } catch (...) {
        failedRead();
        return;
    }
    if (!file.refusal.isEmpty()) {
        rest(file.refusal);
        return;
    }

    // The file goes to a temporary one beside it and takes the name only when it is complete:
    // a failure leaves no part of a file and keeps an old one.
    QSaveFile out(existing.isEmpty() ? JoinPath(drive.path, name) : existing);
    // Unbuffered passes the bytes on within write itself, so a full disk can already show in its
    // count.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        rest(Lng("- Disk in FloppyDrive A: is WriteProtected -",
                 "- Die Diskette im Laufwerk A: ist SCHREIBGESCHÜTZT!"));
        return;
    }
    // commit runs only when every byte was taken; it is the step that gives the temporary file its
    // final name.
    if (out.write(file.bytes) != file.bytes.size() || !out.commit()) {
        out.cancelWriting();
        rest(Lng("ExportFile could not be finished - may be there is not enough DiskSpace.",
                 "Die ExportDatei konnte nicht vollendet werden. Vermutlich ist die Diskette "
                 "voll."));
        return;
    }
    ui::SetScreenMousePointer(ui::MousePointer::Default);
    panel(InkBlue, QStringLiteral("ContestData exported to Disk A"));
}

// ---- reading --------------------------------------------------------------------------------

CntSpan FindCntSection(QByteArrayView text, QByteArrayView header, qsizetype from) {
    // Headers are looked for at line starts only, so `from` must itself be one. The body runs from
    // the line after the header to the next section; without a match the span stays as
    // constructed.
    CntSpan span;
    const qsizetype n = text.size();
    const char* d = text.data();
    const auto lineEnd = [&](qsizetype at) -> qsizetype {
        // At the end of the text there is nothing to search, which counts as no line feed.
        const void* lf = std::memchr(d + at, '\n', size_t(n - at));
        return lf ? static_cast<const char*>(lf) - d : -1;
    };
    qsizetype pos = from;
    while (pos <= n) {
        // Only the start of the line has to match; what follows the bracket on that line is
        // ignored.
        if (startsWithNoCase(text, pos, header)) {
            span.header = pos;
            const qsizetype lf = lineEnd(pos);
            if (lf < 0) {
                // A header on a last line without a line feed is found, with an empty body.
                span.begin = span.end = n;
                return span;
            }
            span.begin = lf + 1;
            qsizetype q = span.begin;
            // Moves from line start to line start, so a bracket inside a line, as in TTL=[x], does
            // not end the section.
            while (q < n && d[q] != '[') {
                const qsizetype next = lineEnd(q);
                q = next < 0 ? n : next + 1;
            }
            span.end = q;
            return span;
        }
        if (pos == n) break;
        const qsizetype lf = lineEnd(pos);
        if (lf < 0) break;
        pos = lf + 1;
    }
    return span;
}

namespace {
const char* const kNames[6] = {"TABLE", "COLUMNS", "DTM", "TTL", "CTG", "LOC"};

// The number of a row key line (six digits, or seven from 1,000,000 on); 0 for any other key.
int rowNumber(const char* key, qsizetype size) {
    // 0 can stand for "no row" because rows count from 1; the key 000000 is thus no row either.
    if (size != 6 && size != 7) return 0;
    int n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // As an unsigned number a character below '0' becomes huge, so one comparison refuses both
        // sides of the digits.
        const unsigned digit = unsigned(key[i] - '0');
        if (digit > 9) return 0;
        n = n * 10 + int(digit);
    }
    // Seven digits with a leading zero are refused, so each row number has one spelling: 42 is
    // 000042 and not 0000042.
    if (size == 7 && n < 1000000) return 0;
    return n;
}
}  // namespace

// Goes through the body once and keeps views into it, so the text must outlive this object.
// Numbered lines become rows in the order of their numbers, and known names go to their places in
// kNames.
CntKeys::CntKeys(QByteArrayView body) {
    // Rows that come before the ones they follow wait here (a file written otherwise).
    std::unordered_map<int, QByteArrayView> ahead;
    const auto take = [&](int k, QByteArrayView v) {
        const int next = int(rows_.size()) + 1;
        // A repeated row number is dropped; the first line with it counts, as it does for the
        // names.
        if (k < next) return;  // its first line came earlier
        if (k > next) {
            ahead.emplace(k, v);
            return;
        }
        if (auto it = ahead.find(k); it != ahead.end()) {
            v = it->second;
            ahead.erase(it);
        }
        rows_.push_back(v);
        // Brings in the waiting rows that now follow on: with the keys 1, 3, 2 row 3 waits until 2
        // is taken. The rows end before the first missing number, so 1, 2, 4 gives two.
        while (!ahead.empty()) {
            auto it = ahead.find(int(rows_.size()) + 1);
            if (it == ahead.end()) break;
            rows_.push_back(it->second);
            ahead.erase(it);
        }
    };
    const char* d = body.data();
    const qsizetype n = body.size();
    qsizetype pos = 0;
    while (pos < n) {
        const void* lf = std::memchr(d + pos, '\n', size_t(n - pos));
        const qsizetype end = lf ? static_cast<const char*>(lf) - d : n;
        // The first equals sign divides key from value, so a value may hold more of them. A line
        // without one is skipped.
        const void* eqp = std::memchr(d + pos, '=', size_t(end - pos));
        if (eqp) {
            const qsizetype eq = static_cast<const char*>(eqp) - d;
            qsizetype keyEnd = eq;
            while (keyEnd > pos && d[keyEnd - 1] == ' ') --keyEnd;
            // The value ends at the carriage return, or at the line end where there is none, so
            // lines with a bare line feed read as well.
            const void* cr = std::memchr(d + eq + 1, '\r', size_t(end - eq - 1));
            const qsizetype valueEnd = cr ? static_cast<const char*>(cr) - d : end;
            const QByteArrayView value(d + eq + 1, valueEnd - eq - 1);
            if (const int k = rowNumber(d + pos, keyEnd - pos)) {
                take(k, value);
            } else if (keyEnd - pos <= 7) {
                // Seven letters is the length of COLUMNS, the longest name, so longer keys are not
                // even compared.
                const QByteArrayView key(d + pos, keyEnd - pos);
                for (size_t i = 0; i < named_.size(); ++i)
                    if (!named_[i] && sameNoCase(key, kNames[i])) named_[i] = value;
            }
        }
        pos = end + 1;
    }
}

// Drops the outer blanks, then everything from the first "'." on. putValue refuses texts with that
// pair because they would come back shortened.
QByteArrayView CntKeys::Clean(QByteArrayView raw) {
    const QByteArrayView v = trimBlanks(raw);
    const char* d = v.data();
    for (qsizetype i = 0; i + 1 < v.size(); ++i)
        if (d[i] == '\'' && d[i + 1] == '.') return v.first(i);
    return v;
}

// A known key with nothing behind its equals sign gives an empty text, a missing key gives no
// value. The readers count on this: they demand the line but accept an empty title.
std::optional<QString> CntKeys::Value(QByteArrayView key) const {
    for (size_t i = 0; i < named_.size(); ++i)
        if (sameNoCase(key, kNames[i]))
            return named_[i] ? std::optional<QString>(FromFileText(Clean(*named_[i])))
                             : std::nullopt;
    return std::nullopt;
}

// Reads just the start of the file and returns the body of the contest section as text, from which
// CntHeadValue picks single values. All four head keys must be there, but the date is not parsed
// here.
std::optional<QString> RedCntHeader(const QString& nativePath) {
    QFile f(nativePath);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // A longer section is cut at this length, so a key that stands behind it counts as missing.
    const QByteArray head = f.read(kListHeadChars);
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    const CntSpan span = FindCntSection(head, "[CONTEST]");
    if (!span.found()) return std::nullopt;
    const QByteArrayView body = QByteArrayView(head).sliced(span.begin, span.end - span.begin);
    const CntKeys keys(body);
    for (const char* k : {"DTM", "TTL", "CTG", "LOC"})
        if (!keys.Value(k)) return std::nullopt;
    return FromFileText(body);
}

QString CntHeadValue(const QString& header, QByteArrayView key) {
    // The converted bytes live until the end of this statement, and Value has made its own text by
    // then. Keeping the CntKeys for longer would leave its views without their bytes.
    return CntKeys(ToCp1252(header)).Value(key).value_or(QString());
}

// The contest's own row counts too, as it does in the total of WrtCntFile.
int CntFile::rowCount() const {
    int n = 0;
    for (const CntBlock& b : blocks) n += b.rows;
    return n;
}

// The name must match the schema's spelling exactly; an unknown name or a block without rows gives
// Null.
db::Value CntFile::ContestValue(const char* column) const {
    const CntBlock& b = blocks[0];
    for (size_t j = 0; j < b.columns.size(); ++j)
        if (b.rows > 0 && b.table->def.columns[size_t(b.columns[j])].name == QLatin1String(column))
            return Value(b, 0, int(j));
    return {};
}

// Undoes the packing of pieceCell. A text is its offset times 256 plus its length: offset 1000
// with length 5 is 256005. A date is its Julian day, a Single its bit pattern, any other cell the
// number itself.
db::Value CntFile::Value(const CntBlock& b, int row, int entry) const {
    const int64_t c = b.cells[size_t(row) * b.columns.size() + size_t(entry)];
    if (c == CntBlock::kNull) return {};
    switch (b.table->def.columns[size_t(b.columns[size_t(entry)])].type) {
    case db::ColType::Text:
        return FromFileText(QByteArrayView(bytes).sliced(qsizetype(c >> 8), qsizetype(c & 0xFF)));
    case db::ColType::Date: return QDate::fromJulianDay(c);
    case db::ColType::Single: {
        const uint32_t bits = uint32_t(c);
        float x;
        std::memcpy(&x, &bits, 4);
        return x;
    }
    case db::ColType::Boolean: return c != 0;
    default: return c;
    }
}

namespace {

// A number as the file writes it: a minus sign, digits with at most one point, an exponent.
// The text goes into buf (room for 63 characters and the end mark).
bool numberText(QByteArrayView p, char* buf, int* len) {
    // Checks and copies in one pass; the limit leaves room for the end mark. "-.5E-03" passes,
    // while "1-2" fails at the second character and "E5" at the first, having no digit before the
    // exponent.
    if (p.size() > 63) return false;
    int digits = 0;
    bool point = false, exponent = false, expDigits = false;
    const char* d = p.data();
    for (qsizetype k = 0; k < p.size(); ++k) {
        const char c = d[k];
        const bool afterE = k > 0 && (d[k - 1] == 'E' || d[k - 1] == 'e');
        if (c >= '0' && c <= '9') {
            if (exponent)
                expDigits = true;
            else
                ++digits;
        } else if (c == '-' && (k == 0 || (exponent && afterE))) {
        } else if (c == '+' && exponent && afterE) {
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'E' || c == 'e') && !exponent && digits > 0) {
            exponent = true;
        } else {
            return false;
        }
        buf[k] = c;
    }
    // Refuses what has the right characters but no number in it, such as "-", "." or "1E".
    if (digits == 0 || (exponent && !expDigits)) return false;
    buf[p.size()] = 0;
    *len = int(p.size());
    return true;
}

// Piece p (at offset `at` of the file) for column c, as its cell; false when the column cannot
// take it.
bool pieceCell(const db::ColumnDef& c, QByteArrayView p, qsizetype at, int64_t* cell) {
    // `at` must be the place of p in the file's bytes, because a text cell keeps only that place
    // and a length. An empty piece is Null for dates and numbers, but an empty text for a text
    // column.
    switch (c.type) {
    case db::ColType::Text: {
        // The table drops blanks at a text's end; so does its cell.
        qsizetype e = p.size();
        while (e > 0 && p[e - 1] == ' ') --e;
        // The second limit guards the packing: the length has just the low eight bits of the cell.
        if (e > c.size || e > 0xFF) return false;
        *cell = (int64_t(at) << 8) | int64_t(e);
        return true;
    }
    case db::ColType::Date: {
        if (p.isEmpty()) {
            *cell = CntBlock::kNull;
            return true;
        }
        QDate d;
        if (!TextToDate(QString::fromLatin1(p), &d)) return false;
        *cell = d.toJulianDay();
        return true;
    }
    default: break;
    }
    if (p.isEmpty()) {
        *cell = CntBlock::kNull;
        return true;
    }
    // Whole numbers, by far the most, in their plain spelling.
    int64_t n = 0;
    // Eighteen characters cannot overflow 64 bits, so the loop below needs no test for it.
    bool plain = p.size() <= 18;
    {
        const char* d = p.data();
        qsizetype k = d[0] == '-' ? 1 : 0;
        // A minus sign alone has no digits; it goes on to numberText, which refuses it.
        if (k == p.size()) plain = false;
        for (; plain && k < p.size(); ++k) {
            const unsigned digit = unsigned(d[k] - '0');
            // n is of no use after this, but the loop ends and the slower way below works the
            // number out anew or refuses it.
            if (digit > 9) plain = false;
            n = n * 10 + int64_t(digit);
        }
        if (d[0] == '-') n = -n;
    }
    // A Single comes here even when spelled plainly, since its cell holds bits and not a whole
    // number.
    if (!plain || c.type == db::ColType::Single) {
        char buf[64];
        int len = 0;
        if (!numberText(p, buf, &len)) return false;
        if (c.type == db::ColType::Single) {
            float x = 0;
            const auto r = std::from_chars(buf, buf + len, x);
            // The whole text must be used up, and a number outside the range of a Single is
            // refused rather than stored as infinity.
            if (r.ec != std::errc() || r.ptr != buf + len || !std::isfinite(x)) return false;
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            *cell = int64_t(bits);
            return true;
        }
        // A whole number in another spelling (1E+02); a fraction is no value of these columns.
        double x = 0;
        const auto r = std::from_chars(buf, buf + len, x);
        // Up to 9e15 a double holds whole numbers exactly, so the conversion loses nothing.
        // 1.5E+01 is taken as 15, while 1E-01 is refused as a fraction.
        if (r.ec != std::errc() || r.ptr != buf + len || !std::isfinite(x) ||
            x != std::trunc(x) || std::fabs(x) > 9e15)
            return false;
        n = int64_t(x);
    }
    switch (c.type) {
    case db::ColType::Integer:
        // 40000 is refused here although a Long column would take it; nothing is cut to fit.
        if (n < -32768 || n > 32767) return false;
        break;
    case db::ColType::Long:
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return false;
        break;
    // The -1 written for True becomes 1, as does any other number but 0.
    case db::ColType::Boolean: n = n != 0; break;
    default: return false;
    }
    *cell = n;
    return true;
}

}  // namespace

// Splits one row into b.columns.size() cells. Each piece needs its terminator and nothing may
// follow the last one. On false *column names the entry at fault, and the cells before it may
// already be filled. base must be the start of the bytes that row points into.
bool CntRowCells(const CntBlock& b, const char* base, QByteArrayView row, int64_t* cells,
                 int* column) {
    const QByteArrayView v = CntKeys::Clean(row);
    const std::vector<db::ColumnDef>& cols = b.table->def.columns;
    const int n = int(b.columns.size());
    const char* d = v.data();
    const qsizetype size = v.size();
    qsizetype pos = 0;
    for (int j = 0; j < n; ++j) {
        // A row that was cut short runs out of terminators here, and the first column without one
        // is reported.
        const void* t = std::memchr(d + pos, kTerminator, size_t(size - pos));
        if (!t) {
            *column = j;
            return false;
        }
        const qsizetype stop = static_cast<const char*>(t) - d;
        // The offset is counted from the start of the file and not of the row, because
        // CntFile::Value slices the file's bytes.
        if (!pieceCell(cols[size_t(b.columns[size_t(j)])], v.sliced(pos, stop - pos),
                       (d + pos) - base, &cells[j])) {
            *column = j;
            return false;
        }
        pos = stop + 1;
    }
    // Characters left over belong to no column, so the last one is named as the place.
    if (pos != size) {
        *column = n - 1;
        return false;
    }
    return true;
}

namespace {

QString missingText(const QString& path, const QString& header) {
    return Lng(QStringLiteral("- DataFile  ") + path + QStringLiteral("  is corrupt: Section  ") +
                   header + QStringLiteral("  not found."),
               QStringLiteral("Das DatenFile  ") + path +
                   QStringLiteral("  ist fehlerhaft. Die Sektion  ") + header +
                   QStringLiteral("  konnte nicht ermittelt werden."));
}

// `place` is a head key, a word such as COLUMNS, or a row key, mostly with a column name behind
// it.
QString damageText(const QString& path, const QString& header, const QString& place) {
    return Lng(QStringLiteral("- DataFile  ") + path + QStringLiteral("  is corrupt: Section  ") +
                   header + QStringLiteral("  at  ") + place + QLatin1Char('.'),
               QStringLiteral("Das DatenFile  ") + path +
                   QStringLiteral("  ist fehlerhaft: Sektion  ") + header +
                   QStringLiteral("  bei  ") + place + QLatin1Char('.'));
}

// The COLUMNS entries of a block against its table; the place of a fault, or empty.
QString readColumns(CntBlock& b, const QString& list) {
    // Entries may come in any order, but each table column except the first must be named exactly
    // once with the right letter. b.columns then holds, for each piece of a row, its position in
    // the schema.
    const std::vector<db::ColumnDef>& cols = b.table->def.columns;
    QStringList entries = list.split(QLatin1Char(','));
    if (!entries.isEmpty() && entries.last().trimmed().isEmpty()) entries.removeLast();
    std::vector<bool> used(cols.size(), false);
    for (const QString& raw : entries) {
        const QString e = raw.trimmed();
        // The shortest entry is a one-letter name with its bracketed letter. In TITEL(T) the
        // bracket stands third from the end and the name is what precedes it.
        if (e.size() < 4 || e.back() != QLatin1Char(')') || e[e.size() - 3] != QLatin1Char('('))
            return QStringLiteral("COLUMNS");
        const QString name = e.left(e.size() - 3);
        const QChar letter = e[e.size() - 2].toUpper();
        int found = -1;
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) found = int(i);
        // -1 is an unknown name and 0 the contest index, which a file must not bring along; a
        // second mention of a column is refused too.
        if (found <= 0 || used[size_t(found)] ||
            QLatin1Char(letterOf(cols[size_t(found)].type)) != letter)
            return QStringLiteral("COLUMNS");
        used[size_t(found)] = true;
        b.columns.push_back(found);
    }
    // Starts at 1 to leave out the contest index. A missing column would otherwise stay unset in
    // the stored rows.
    for (size_t i = 1; i < cols.size(); ++i)
        if (!used[i]) return QStringLiteral("COLUMNS");
    return {};
}

// row counts from 0 while the keys count from 1, so row 2 is shown as 000003.
QString placeOf(const CntBlock& b, int row, int column) {
    return CntRowKey(row + 1) + QLatin1Char(' ') +
           b.table->def.columns[size_t(b.columns[size_t(column)])].name.toUpper();
}

// Callers use the result as an index without a test. After readColumns has passed, -1 can only
// mean a name that the schema lacks.
int entryOf(const CntBlock& b, const char* column) {
    for (size_t j = 0; j < b.columns.size(); ++j)
        if (b.table->def.columns[size_t(b.columns[j])].name == QLatin1String(column))
            return int(j);
    return -1;
}

// The contest row: exactly one, with the head's key.
QString checkContestRow(const CntFile& f, const CntBlock& b) {
    // Without a row the missing key 000001 is named, with too many the first surplus one, 000002.
    if (b.rows != 1) return CntRowKey(b.rows == 0 ? 1 : 2);
    const struct {
        const char* column;
        const QString* head;
    } texts[] = {{"titel", &f.ttl}, {"location", &f.loc}, {"category", &f.ctg}};
    for (const auto& t : texts) {
        const int j = entryOf(b, t.column);
        // Clean trimmed the head value at both ends, but the cell lost only the blanks at its end,
        // so the cell is trimmed before comparing.
        if (trimBlanks(f.Value(b, 0, j).toString()) != *t.head) return placeOf(b, 0, j);
    }
    const int j = entryOf(b, "date");
    if (f.Value(b, 0, j).toDate() != f.date) return placeOf(b, 0, j);
    return {};
}

// The stations: numbered 1..N without gaps, N at most 99.
QString checkStations(const CntBlock& b) {
    // N different numbers, each from 1 to N, leave no gap, so no further test is needed. With
    // three rows numbered 1, 3, 3 the third is reported.
    const int j = entryOf(b, "stc_index");
    const size_t width = b.columns.size();
    std::vector<bool> seen(100, false);
    for (int r = 0; r < b.rows; ++r) {
        const int64_t k = b.cells[size_t(r) * width + size_t(j)];
        // The range is tested before `seen` is indexed; its hundred places cover 0 to 99.
        if (k < 1 || k > std::min(b.rows, 99) || seen[size_t(k)]) return placeOf(b, r, j);
        seen[size_t(k)] = true;
    }
    return {};
}

}  // namespace

// Stops at the first fault: Unreadable comes without a message, Damaged with one naming the
// section and mostly the place. `shown` serves the messages only. A file returned here has all its
// rows converted, which StoCntFile relies on.
CntReading RedCntFile(const QString& nativePath, const QString& shown) {
    CntReading result;
    CntFile f;
    {
        QFile in(nativePath);
        if (!in.open(QIODevice::ReadOnly)) {
            result.fault = CntFault::Unreadable;
            return result;
        }
        f.bytes = in.readAll();
        // readAll returns what it got even when reading broke off, so the error has to be asked
        // for.
        if (in.error() != QFileDevice::NoError) {
            result.fault = CntFault::Unreadable;
            return result;
        }
    }
    f.size = f.bytes.size();
    const QByteArrayView text(f.bytes);
    // base and text must point into the same bytes, since the text offsets are differences from
    // base. Nothing may change f.bytes from here on.
    const char* base = f.bytes.constData();
    const bool whole = f.size <= kWholeFileLimit;
    const auto damaged = [&](const QString& message) {
        result.fault = CntFault::Damaged;
        result.message = message;
        return result;
    };

    // The head keys: of the whole [CONTEST] section, or of its first characters in a large file.
    const QString contest = CntSectionHeader(0);
    {
        // In a large file a head key that begins after these characters counts as missing, even
        // though the section holds it.
        const QByteArrayView headText = whole ? text : text.first(std::min<qsizetype>(text.size(), kLargeHeadChars));
        const CntSpan span = FindCntSection(headText, kHeaders[0]);
        if (!span.found()) return damaged(missingText(shown, contest));
        const CntKeys keys(headText.sliced(span.begin, span.end - span.begin));
        QString* heads[4] = {&f.dtm, &f.ttl, &f.ctg, &f.loc};
        const char* names[4] = {"DTM", "TTL", "CTG", "LOC"};
        for (int i = 0; i < 4; ++i) {
            const auto v = keys.Value(names[i]);
            if (!v) return damaged(damageText(shown, contest, QString::fromLatin1(names[i])));
            *heads[i] = *v;
        }
        if (!TextToDate(f.dtm, &f.date))
            return damaged(damageText(shown, contest, QStringLiteral("DTM")));
    }

    // The end of the section found last. In a small file the search starts at 0 each time, so its
    // sections may stand in any order; in a large one a section placed too early is not found.
    qsizetype from = 0;
    for (int s = 0; s < CntSectionCount; ++s) {
        const QString header = CntSectionHeader(s);
        // A large file is read in the written order: each section after the one before.
        const CntSpan span = FindCntSection(text, kHeaders[s], whole ? 0 : from);
        if (!span.found()) return damaged(missingText(shown, header));
        from = span.end;
        const CntKeys keys(text.sliced(span.begin, span.end - span.begin));
        CntBlock& b = f.blocks[size_t(s)];
        b.table = KvrSchemaTable(CntSectionTable(s));
        const auto table = keys.Value("TABLE");
        // The section must name the table it is stored in, so rows cannot end up under another
        // header's table.
        if (!table || table->compare(CntSectionTable(s), Qt::CaseInsensitive) != 0)
            return damaged(damageText(shown, header, QStringLiteral("TABLE")));
        const auto columns = keys.Value("COLUMNS");
        if (!columns) return damaged(damageText(shown, header, QStringLiteral("COLUMNS")));
        if (const QString place = readColumns(b, *columns); !place.isEmpty())
            return damaged(damageText(shown, header, place));
        // Every row converted once, here: the store only takes the cells.
        const std::vector<QByteArrayView>& rows = keys.Rows();
        // The cells lie in one flat array with row r starting at r * width; Value and Fill count
        // on the same layout.
        const size_t width = b.columns.size();
        b.rows = int(rows.size());
        b.cells.resize(rows.size() * width);
        int column = 0;
        for (size_t r = 0; r < rows.size(); ++r)
            if (!CntRowCells(b, base, rows[r], &b.cells[r * width], &column))
                return damaged(damageText(shown, header, placeOf(b, int(r), column)));
        QString place;
        // These checks read the finished cells, so they come after the conversion of the block.
        if (s == 0) place = checkContestRow(f, b);
        if (s == 1) place = checkStations(b);
        if (!place.isEmpty()) return damaged(damageText(shown, header, place));
    }
    // The cells hold offsets and not pointers, so they stay right when the file moves.
    result.file = std::move(f);
    return result;
}

// ---- storing --------------------------------------------------------------------------------

namespace {

// Writes the rows of one block into its table: over the rows of the replaced contest first
// (those left over are freed), then into free rows, then appended.
class BlockStore {
public:
    // kind follows the operation under way (1 reading, 3 writing a row, 4 freeing a row).
    BlockStore(db::Database& dbs, const CntFile& file, const CntBlock& b, const QString& table,
               int index, int& kind)
        : dbs_(dbs), file_(file), b_(b), table_(table), index_(index), kind_(kind) {}

    // r is the next file row to place and runs on through all three sources. With five rows, an
    // old contest of three and one free row, three are overwritten, one takes the free row and one
    // is appended. With two rows against three old ones, the third old row is freed.
    void Store(bool replace) {
        int r = 0;
        if (replace) {
            db::RecordsetPtr old = Open(QStringLiteral("SELECT * FROM %1 WHERE cnt_index = %2")
                                            .arg(table_)
                                            .arg(index_));
            for (; !old->Eof(); old->MoveNext()) {
                if (r < b_.rows) {
                    Fill(r++);
                    kind_ = 3;
                    old->StoreFields(fields_, values_);
                } else {
                    kind_ = 4;
                    // Only the contest index is set, to the 0 that marks a free row; the other
                    // columns keep their old content.
                    const int cnt[1] = {fields_[0]};
                    const db::Value freed[1] = {db::Value(0)};
                    old->StoreFields(cnt, freed);
                }
            }
        }
        if (r == b_.rows) return;
        // Rows freed above are not met here: freeing starts only after the last file row is
        // placed, and then the method has already returned.
        db::RecordsetPtr free =
            Open(QStringLiteral("SELECT * FROM %1 WHERE cnt_index = 0").arg(table_));
        kind_ = 3;
        for (; r < b_.rows && !free->Eof(); free->MoveNext()) {
            Fill(r++);
            free->StoreFields(fields_, values_);
        }
        if (r == b_.rows) return;
        kind_ = 1;
        // The field numbers found in Open are used here as well, so the table must deliver its
        // columns in the order of SELECT *.
        db::RecordsetPtr append = dbs_.OpenRecordset(table_, db::OpenMode::AppendOnly);
        kind_ = 3;
        for (; r < b_.rows; ++r) {
            Fill(r);
            append->AddNew();
            for (size_t j = 0; j < fields_.size(); ++j) append->SetField(fields_[j], values_[j]);
            append->Update();
        }
    }

private:
    db::RecordsetPtr Open(const QString& sql) {
        // Set before the query so that a failure counts as reading; the caller sets the kind for
        // writing afterwards.
        kind_ = 1;
        db::RecordsetPtr rs = dbs_.OpenRecordset(sql, db::OpenMode::Updatable);
        // Done once, as both queries ask for all columns of the same table.
        if (fields_.empty()) Map(*rs);
        return rs;
    }
    // The recordset field of the contest index and of each COLUMNS entry.
    void Map(const db::Recordset& rs) {
        // Columns are matched by name, so the stored table may order them differently from the
        // schema. A missing one throws, and StoCntFile rolls back.
        const std::vector<db::ColumnDef>& cols = b_.table->def.columns;
        std::vector<int> field(cols.size(), -1);
        for (int i = 0; i < rs.FieldCount(); ++i)
            for (size_t c = 0; c < cols.size(); ++c)
                if (rs.FieldName(i).compare(cols[c].name, Qt::CaseInsensitive) == 0) field[c] = i;
        for (size_t c = 0; c < cols.size(); ++c)
            if (field[c] < 0)
                throw db::DbError(
                    QStringLiteral("The table %1 has no column %2.").arg(table_, cols[c].name));
        // Slot 0 is the contest index and slot j + 1 belongs to COLUMNS entry j; Fill and the
        // freeing of rows depend on this shift.
        fields_.push_back(field[0]);
        types_.push_back(cols[0].type);
        for (const int c : b_.columns) {
            fields_.push_back(field[size_t(c)]);
            types_.push_back(cols[size_t(c)].type);
        }
        values_.assign(fields_.size(), db::Value());
        lastText_.assign(fields_.size(), CntBlock::kNull);
    }
    // The values of row r: the contest index, then its cells.
    void Fill(int r) {
        // The values are reused from row to row. Each slot is set again or deliberately left with
        // an equal text, so nothing of another row remains.
        values_[0] = index_;
        const size_t width = b_.columns.size();
        const int64_t* cells = &b_.cells[size_t(r) * width];
        for (size_t j = 0; j < width; ++j) {
            const int64_t c = cells[j];
            db::Value& v = values_[j + 1];
            if (c == CntBlock::kNull) {
                v = db::Value();
            } else if (types_[j + 1] == db::ColType::Integer || types_[j + 1] == db::ColType::Long) {
                v = c;
            } else if (types_[j + 1] == db::ColType::Text) {
                // A status repeats row after row: the same text is made once.
                if (c != lastText_[j + 1] && !SameText(c, lastText_[j + 1])) {
                    v = file_.Value(b_, r, int(j));
                    lastText_[j + 1] = c;
                }
                // A Null in between empties the slot while lastText_ still names the text before
                // it, so the text is made again.
                if (v.kind() != db::Value::Kind::Text) v = file_.Value(b_, r, int(j));
            } else {
                v = file_.Value(b_, r, int(j));
            }
        }
    }
    // Lengths are compared first, then the bytes. Null is ruled out beforehand because it cannot
    // be taken apart into an offset and a length.
    bool SameText(int64_t a, int64_t b) const {
        if (a == CntBlock::kNull || b == CntBlock::kNull || (a & 0xFF) != (b & 0xFF)) return false;
        return std::memcmp(file_.bytes.constData() + (a >> 8), file_.bytes.constData() + (b >> 8),
                           size_t(a & 0xFF)) == 0;
    }

    db::Database& dbs_;
    // The file and the block are only referred to, so both must outlive this object.
    const CntFile& file_;
    const CntBlock& b_;
    QString table_;
    int index_;
    std::vector<int> fields_;
    std::vector<db::ColType> types_;
    std::vector<db::Value> values_;
    // For each slot the cell of the text made last; the Null at the start forces the first text to
    // be made.
    std::vector<int64_t> lastText_;
    // Refers to the variable in StoCntFile, which can still tell the step under way after an
    // exception has destroyed this object.
    int& kind_;
};

}  // namespace

// Stores a file checked by RedCntFile under the contest index IDXcnt. Without a value it
// succeeded; otherwise the failure tells the kind of step and the error text, and the transaction
// has been rolled back where possible.
std::optional<CntStoreFailure> StoCntFile(const CntFile& file, int IDXcnt, bool replace) {
    db::Database* dbs = ObjDbs.get();
    int kind = 1;
    try {
        if (!dbs) throw db::DbError(QStringLiteral("The database is not open."));
        dbs->BeginTrans();
        // A replaced contest's rows are freed and the file's rows take free rows first: its
        // own rows are overwritten in place, the rest of them freed, before other free rows.
        for (int s = 0; s < CntSectionCount; ++s) {
            const CntBlock& b = file.blocks[size_t(s)];
            // When replacing, an empty section still has to run, since the old contest's rows in
            // that table must be freed.
            if (b.rows == 0 && !replace) continue;
            // A new store for each section, because field numbers and remembered texts belong to
            // one table and block.
            BlockStore(*dbs, file, b, CntSectionTable(s), IDXcnt, kind).Store(replace);
        }
        // A failure while committing is reported as one of writing.
        kind = 3;
        dbs->CommitTrans();
        return std::nullopt;
    } catch (const std::exception& e) {
        // Taken before the rollback, so the kind and the text are those of the first failure.
        CntStoreFailure failure{kind, DbsErrorText(e)};
        // An error in the rollback itself is dropped, so that the caller still gets the failure
        // that led to it. Without an open transaction there is nothing to undo.
        try {
            if (dbs && dbs->InTransaction()) dbs->Rollback();
        } catch (...) {
        }
        return failure;
    }
}

}  // namespace kvr
