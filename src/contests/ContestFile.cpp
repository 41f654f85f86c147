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
#include <limits>
#include <unordered_map>

namespace kvr {

namespace {

const char* const kHeaders[CntSectionCount] = {"[CONTEST]",  "[STATIONS]", "[RESULTS]",
                                               "[FLIGHTS]",  "[MEASURES]", "[CALCULATIONS]"};
const char* const kSectionTables[CntSectionCount] = {"kvr_cnt", "kvr_stc", "kvr_cmp",
                                                     "kvr_fly", "kvr_msr", "kvr_clc"};

// A file up to this size is read as one text; a larger one section after section.
constexpr int64_t kWholeFileLimit = 44443;
// The head keys of a large file come from its first characters; the import list reads more.
constexpr int kLargeHeadChars = 333;
constexpr int kListHeadChars = 999;

const QChar kLf(10), kCr(13);

char16_t upper(char16_t c) { return c >= 'a' && c <= 'z' ? char16_t(c - 32) : c; }

bool startsWithNoCase(QStringView text, qsizetype at, QStringView what) {
    if (text.size() - at < what.size()) return false;
    for (qsizetype i = 0; i < what.size(); ++i) {
        const QChar a = text[at + i], b = what[i];
        if (a == b) continue;
        if (a.unicode() < 128 && b.unicode() < 128) {
            if (upper(a.unicode()) != upper(b.unicode())) return false;
        } else if (a.toUpper() != b.toUpper()) {
            return false;
        }
    }
    return true;
}

bool sameNoCase(QStringView a, QStringView b) {
    return a.size() == b.size() && startsWithNoCase(a, 0, b);
}

// Blanks (only blanks) off both ends.
QStringView trimBlanks(QStringView v) {
    qsizetype b = 0, e = v.size();
    while (b < e && v[b] == QLatin1Char(' ')) ++b;
    while (e > b && v[e - 1] == QLatin1Char(' ')) --e;
    return v.mid(b, e - b);
}

// The letter of a column type in the COLUMNS line.
QChar letterOf(db::ColType t) {
    switch (t) {
    case db::ColType::Date: return QLatin1Char('D');
    case db::ColType::Text: return QLatin1Char('T');
    default: return QLatin1Char('N');
    }
}

void appendDate(QByteArray& out, const QDate& d) {
    const int day = d.day(), month = d.month(), year = d.year();
    char b[10] = {char('0' + day / 10), char('0' + day % 10), '.', char('0' + month / 10),
                  char('0' + month % 10), '.', char('0' + year / 1000 % 10),
                  char('0' + year / 100 % 10), char('0' + year / 10 % 10), char('0' + year % 10)};
    out.append(b, 10);
}

void appendInt(QByteArray& out, int64_t n) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, n);
    out.append(b, r.ptr - b);
}

void appendText(QByteArray& out, QStringView t) {
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
        } else {
            const int code = Cp1252Code(c);
            out.append(char(code < 0 ? '?' : code));
        }
    }
}

void appendLine(QByteArray& out, QStringView t) {
    appendText(out, t);
    out.append("\r\n", 2);
}

// Where a reader would cut the text short or end its line.
bool cutsShort(QStringView t) {
    for (const QChar c : t)
        if (c == kCr || c == kLf || c == CntTerminator) return true;
    return t.contains(QLatin1String("'."));
}

QString refusalText(const QString& table, const QString& column) {
    const QString at = table + QLatin1Char('.') + column;
    return Lng(QStringLiteral("- ExportFile not written: ") + at +
                   QStringLiteral(" holds a line break, Chr(15) or '. -"),
               QStringLiteral("- ExportDatei nicht geschrieben: ") + at +
                   QStringLiteral(" enthält Zeilenumbruch, Chr(15) oder '. -"));
}

// The text of one value in a row line or head key.
void appendValue(QByteArray& out, const db::Value& v) {
    switch (v.kind()) {
    case db::Value::Kind::Null: return;
    case db::Value::Kind::Int: appendInt(out, v.toInt()); return;
    case db::Value::Kind::Bool: out.append(v.toBool() ? "-1" : "0"); return;
    case db::Value::Kind::Date:
        if (v.toDate().isValid()) appendDate(out, v.toDate());
        return;
    case db::Value::Kind::Single: appendText(out, SngText(v.toFloat())); return;
    case db::Value::Kind::Double: appendText(out, DblText(v.toDouble())); return;
    case db::Value::Kind::Text: appendText(out, *v.textValue()); return;
    }
}

}  // namespace

// ---- the parts of the file ------------------------------------------------------------------

QString CntSectionHeader(int s) { return QString::fromLatin1(kHeaders[s]); }
QString CntSectionTable(int s) { return QString::fromLatin1(kSectionTables[s]); }

QString CntDateText(const QDate& date) {
    if (!date.isValid()) return {};
    QByteArray b;
    appendDate(b, date);
    return QString::fromLatin1(b);
}

QString CntFileName(const QDate& date) {
    QString t = CntDateText(date);
    t.remove(QLatin1Char('.'));
    return t + QStringLiteral(".CNT");
}

QString CntRowKey(int k) {
    return QStringLiteral("%1").arg(k, k > 999999 ? 7 : 6, 10, QLatin1Char('0'));
}

// ---- writing --------------------------------------------------------------------------------

CntFileText WrtCntFile(int CNTx) {
    if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
    CntFileText out;
    QByteArray& b = out.bytes;
    {
        db::RecordsetPtr head = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT date, titel, category, location FROM kvr_cnt WHERE "
                           "cnt_index = %1")
                .arg(CNTx));
        if (head->Eof())
            throw db::DbError(QStringLiteral("The contest %1 is not stored.").arg(CNTx));
        appendLine(b, u"[KVR-CONTEST-DATA]");
        appendLine(b, u"");
        appendLine(b, u"[CONTEST]");
        const char* keys[4] = {"DTM=", "TTL=", "CTG=", "LOC="};
        const int fields[4] = {0, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            b.append(keys[i]);
            appendValue(b, head->Field(fields[i]));
            b.append("\r\n", 2);
        }
    }
    for (int s = 0; s < CntSectionCount; ++s) {
        const QString table = CntSectionTable(s);
        if (s > 0) appendLine(b, CntSectionHeader(s));
        appendLine(b, QStringLiteral("TABLE=") + table);
        db::RecordsetPtr rs = ObjDbs->OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE cnt_index = %2").arg(table).arg(CNTx));
        // The columns in the table's order, without the contest index.
        std::vector<int> fields;
        std::vector<bool> text;
        QString columns = QStringLiteral("COLUMNS=");
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QString name = rs->FieldName(i).toUpper();
            if (name == QLatin1String("CNT_INDEX")) continue;
            fields.push_back(i);
            text.push_back(rs->FieldType(i) == db::ColType::Text);
            columns += name + QLatin1Char('(') + letterOf(rs->FieldType(i)) +
                       QStringLiteral("),");
        }
        appendLine(b, columns);
        int k = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++k;
            appendText(b, CntRowKey(k));
            b.append('=');
            for (size_t j = 0; j < fields.size(); ++j) {
                const db::Value v = rs->Field(fields[j]);
                if (text[j]) {
                    if (const QString* t = v.textValue(); t && cutsShort(*t)) {
                        out.bytes.clear();
                        out.refusal = refusalText(table, rs->FieldName(fields[j]).toLower());
                        return out;
                    }
                }
                appendValue(b, v);
                b.append(char(15));
            }
            b.append("\r\n", 2);
        }
        out.rows += k;
        appendLine(b, u"");
    }
    return out;
}

// ---- the export command ---------------------------------------------------------------------

void CntLstWrkExport(ChromeForm& FRMx, int CNTx) {
    if (CNTx <= 0) {
        ui::Beep();
        return;
    }
    // The export lets events run: no key or click reaches the list meanwhile.
    const ui::InputHold hold;
    ui::SetScreenMousePointer(ui::MousePointer::Hourglass);
    ui::DoEvents();
    const auto panel = [&FRMx](ui::Color ink, const QString& text) {
        if (!FRMx.HasInfoPanel()) return;
        FRMx.InfPnlPct().SetForeColor(ink);
        WrtInfText(FRMx, text);
    };
    // Back to rest after a failure or a declined overwrite, with the message when there is one.
    const auto rest = [&FRMx](const QString& message) {
        ui::SetScreenMousePointer(ui::MousePointer::Default);
        if (!message.isEmpty()) ShowMessage(message);
        FRMx.SetInfText(hov::Idle);
    };
    const auto failedRead = [&FRMx] {
        ui::SetScreenMousePointer(ui::MousePointer::Default);
        DbsErrHandler(1);
        FRMx.SetInfText(hov::Idle);
    };

    const DrivePath drive = MapDrive(QStringLiteral("A:\\"), HomKvr);
    if (!drive.available || !DirExists(drive.path) || !QDir(drive.path).isReadable()) {
        rest(Lng("- In FloppyDrive A is no Disk available -",
                 "- Das Laufwerk A: wartet auf eine Diskette -"));
        return;
    }

    QDate date;
    try {
        if (!ObjDbs) throw db::DbError(QStringLiteral("The database is not open."));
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
    const QString existing = FindFile(drive.path, name);
    if (!existing.isEmpty()) {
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
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        rest(Lng("- Disk in FloppyDrive A: is WriteProtected -",
                 "- Die Diskette im Laufwerk A: ist SCHREIBGESCHÜTZT!"));
        return;
    }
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

CntSpan FindCntSection(QStringView text, QStringView header, qsizetype from) {
    CntSpan span;
    const qsizetype n = text.size();
    qsizetype pos = from;
    while (pos <= n) {
        if (startsWithNoCase(text, pos, header)) {
            span.header = pos;
            const qsizetype lf = text.indexOf(kLf, pos);
            if (lf < 0) {
                span.begin = span.end = n;
                return span;
            }
            span.begin = lf + 1;
            qsizetype q = span.begin;
            while (q < n && text[q] != QLatin1Char('[')) {
                const qsizetype next = text.indexOf(kLf, q);
                q = next < 0 ? n : next + 1;
            }
            span.end = q;
            return span;
        }
        const qsizetype lf = text.indexOf(kLf, pos);
        if (lf < 0) break;
        pos = lf + 1;
    }
    return span;
}

namespace {
const char16_t* const kNames[6] = {u"TABLE", u"COLUMNS", u"DTM", u"TTL", u"CTG", u"LOC"};

// The number of a row key line (six digits, or seven from 1,000,000 on); 0 for any other key.
int rowNumber(QStringView key) {
    if (key.size() != 6 && key.size() != 7) return 0;
    int n = 0;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    if (key.size() == 7 && n < 1000000) return 0;
    return n;
}
}  // namespace

CntKeys::CntKeys(QStringView body) {
    // Rows that come before the ones they follow wait here (a file written otherwise).
    std::unordered_map<int, QStringView> ahead;
    const auto take = [&](int k, QStringView v) {
        const int next = int(rows_.size()) + 1;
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
        while (!ahead.empty()) {
            auto it = ahead.find(int(rows_.size()) + 1);
            if (it == ahead.end()) break;
            rows_.push_back(it->second);
            ahead.erase(it);
        }
    };
    const qsizetype n = body.size();
    const QChar* d = body.data();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = body.indexOf(kLf, pos);
        if (end < 0) end = n;
        qsizetype eq = pos;
        while (eq < end && d[eq] != QLatin1Char('=')) ++eq;
        if (eq < end) {
            qsizetype keyEnd = eq;
            while (keyEnd > pos && d[keyEnd - 1] == QLatin1Char(' ')) --keyEnd;
            const QStringView key = body.mid(pos, keyEnd - pos);
            qsizetype valueEnd = eq + 1;
            while (valueEnd < end && d[valueEnd] != kCr) ++valueEnd;
            const QStringView value = body.mid(eq + 1, valueEnd - eq - 1);
            if (const int k = rowNumber(key)) {
                take(k, value);
            } else if (key.size() <= 7) {
                for (size_t i = 0; i < named_.size(); ++i)
                    if (!named_[i] && sameNoCase(key, QStringView(kNames[i]))) named_[i] = value;
            }
        }
        pos = end + 1;
    }
}

QStringView CntKeys::Clean(QStringView raw) {
    QStringView v = trimBlanks(raw);
    const qsizetype cut = v.indexOf(QLatin1String("'."));
    return cut >= 0 ? v.left(cut) : v;
}

std::optional<QString> CntKeys::Value(QStringView key) const {
    for (size_t i = 0; i < named_.size(); ++i)
        if (sameNoCase(key, QStringView(kNames[i])))
            return named_[i] ? std::optional<QString>(Clean(*named_[i]).toString())
                             : std::nullopt;
    return std::nullopt;
}

std::optional<QString> RedCntHeader(const QString& nativePath) {
    QFile f(nativePath);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray head = f.read(kListHeadChars);
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    const QString text = FromCp1252(head);
    const CntSpan span = FindCntSection(text, u"[CONTEST]");
    if (!span.found()) return std::nullopt;
    const QString body = text.mid(span.begin, span.end - span.begin);
    const CntKeys keys(body);
    for (const char16_t* k : {u"DTM", u"TTL", u"CTG", u"LOC"})
        if (!keys.Value(QStringView(k))) return std::nullopt;
    return body;
}

QString CntHeadValue(const QString& header, QStringView key) {
    return CntKeys(header).Value(key).value_or(QString());
}

int CntFile::rowCount() const {
    int n = 0;
    for (const CntBlock& b : blocks) n += int(b.rows.size());
    return n;
}

namespace {

// A number as the file writes it: a minus sign, digits with at most one point, an exponent.
// The ASCII text goes into buf (with room for 63 characters).
bool numberText(QStringView p, char* buf, int* len) {
    if (p.size() > 63) return false;
    int i = 0, digits = 0;
    bool point = false, exponent = false, expDigits = false;
    for (qsizetype k = 0; k < p.size(); ++k) {
        const char16_t c = p[k].unicode();
        if (c >= '0' && c <= '9') {
            if (exponent)
                expDigits = true;
            else
                ++digits;
        } else if (c == '-' && (k == 0 || (exponent && (p[k - 1] == QLatin1Char('E') ||
                                                        p[k - 1] == QLatin1Char('e'))))) {
        } else if (c == '+' && exponent &&
                   (p[k - 1] == QLatin1Char('E') || p[k - 1] == QLatin1Char('e'))) {
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'E' || c == 'e') && !exponent && digits > 0) {
            exponent = true;
        } else {
            return false;
        }
        buf[i++] = char(c);
    }
    if (digits == 0 || (exponent && !expDigits)) return false;
    buf[i] = 0;
    *len = i;
    return true;
}

// A whole number of the text (no point, no exponent), or false.
bool wholeNumber(const char* buf, int len, int64_t* out) {
    int k = 0;
    const bool neg = len > 0 && buf[0] == '-';
    if (neg) k = 1;
    if (len - k > 18 || len - k == 0) return false;
    int64_t v = 0;
    for (; k < len; ++k) {
        if (buf[k] < '0' || buf[k] > '9') return false;
        v = v * 10 + (buf[k] - '0');
    }
    *out = neg ? -v : v;
    return true;
}

// Piece p for column c; false when the column cannot take it.
bool pieceValue(const db::ColumnDef& c, QStringView p, db::Value& out) {
    switch (c.type) {
    case db::ColType::Text: {
        qsizetype e = p.size();
        while (e > 0 && p[e - 1] == QLatin1Char(' ')) --e;
        if (e > c.size) return false;
        out = p.toString();
        return true;
    }
    case db::ColType::Date: {
        if (p.isEmpty()) {
            out = db::Value();
            return true;
        }
        QDate d;
        if (!TextToDate(p.toString(), &d)) return false;
        out = db::Value(d);
        return true;
    }
    default: break;
    }
    if (p.isEmpty()) {
        out = db::Value();
        return true;
    }
    char buf[64];
    int len = 0;
    if (!numberText(p, buf, &len)) return false;
    if (c.type == db::ColType::Single) {
        float x = 0;
        const auto r = std::from_chars(buf + (buf[0] == '+'), buf + len, x);
        if (r.ec != std::errc() || r.ptr != buf + len || !std::isfinite(x)) return false;
        out = db::Value(x);
        return true;
    }
    int64_t n = 0;
    if (!wholeNumber(buf, len, &n)) {
        // A whole number in another spelling (1E+02); a fraction is no value of these columns.
        double x = 0;
        const auto r = std::from_chars(buf, buf + len, x);
        if (r.ec != std::errc() || r.ptr != buf + len || !std::isfinite(x) ||
            x != std::trunc(x) || std::fabs(x) > 9e15)
            return false;
        n = int64_t(x);
    }
    switch (c.type) {
    case db::ColType::Integer:
        if (n < -32768 || n > 32767) return false;
        out = n;
        return true;
    case db::ColType::Long:
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return false;
        out = n;
        return true;
    case db::ColType::Boolean: out = db::Value(n != 0); return true;
    default: return false;
    }
}

}  // namespace

bool CntRowValues(const CntBlock& b, QStringView row, std::vector<db::Value>& out,
                  int* column) {
    const QStringView v = CntKeys::Clean(row);
    const std::vector<db::ColumnDef>& cols = b.table->def.columns;
    const int n = int(b.columns.size());
    out.resize(size_t(n));
    qsizetype pos = 0;
    for (int j = 0; j < n; ++j) {
        const qsizetype stop = v.indexOf(CntTerminator, pos);
        if (stop < 0 || !pieceValue(cols[size_t(b.columns[size_t(j)])], v.mid(pos, stop - pos),
                                    out[size_t(j)])) {
            *column = j;
            return false;
        }
        pos = stop + 1;
    }
    if (pos != v.size()) {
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

QString damageText(const QString& path, const QString& header, const QString& place) {
    return Lng(QStringLiteral("- DataFile  ") + path + QStringLiteral("  is corrupt: Section  ") +
                   header + QStringLiteral("  at  ") + place + QLatin1Char('.'),
               QStringLiteral("Das DatenFile  ") + path +
                   QStringLiteral("  ist fehlerhaft: Sektion  ") + header +
                   QStringLiteral("  bei  ") + place + QLatin1Char('.'));
}

// The COLUMNS entries of a block against its table; the place of a fault, or empty.
QString readColumns(CntBlock& b, const QString& list) {
    const std::vector<db::ColumnDef>& cols = b.table->def.columns;
    QStringList entries = list.split(QLatin1Char(','));
    if (!entries.isEmpty() && entries.last().trimmed().isEmpty()) entries.removeLast();
    std::vector<bool> used(cols.size(), false);
    for (const QString& raw : entries) {
        const QString e = raw.trimmed();
        if (e.size() < 4 || e.back() != QLatin1Char(')') || e[e.size() - 3] != QLatin1Char('('))
            return QStringLiteral("COLUMNS");
        const QString name = e.left(e.size() - 3);
        const QChar letter = e[e.size() - 2].toUpper();
        int found = -1;
        for (size_t i = 0; i < cols.size(); ++i)
            if (sameNoCase(cols[i].name, name)) found = int(i);
        if (found <= 0 || used[size_t(found)] || letterOf(cols[size_t(found)].type) != letter)
            return QStringLiteral("COLUMNS");
        used[size_t(found)] = true;
        b.columns.push_back(found);
    }
    for (size_t i = 1; i < cols.size(); ++i)
        if (!used[i]) return QStringLiteral("COLUMNS");
    return {};
}

QString placeOf(const CntBlock& b, int row, int column) {
    return CntRowKey(row + 1) + QLatin1Char(' ') +
           b.table->def.columns[size_t(b.columns[size_t(column)])].name.toUpper();
}

int entryOf(const CntBlock& b, const char* column) {
    for (size_t j = 0; j < b.columns.size(); ++j)
        if (b.table->def.columns[size_t(b.columns[j])].name == QLatin1String(column))
            return int(j);
    return -1;
}

// The contest row: exactly one, with the head's key.
QString checkContestRow(const CntFile& f, const CntBlock& b) {
    if (b.rows.size() != 1) return CntRowKey(b.rows.empty() ? 1 : 2);
    std::vector<db::Value> v;
    int column = 0;
    CntRowValues(b, b.rows[0], v, &column);
    const struct {
        const char* column;
        const QString* head;
    } texts[] = {{"titel", &f.ttl}, {"location", &f.loc}, {"category", &f.ctg}};
    for (const auto& t : texts) {
        const int j = entryOf(b, t.column);
        if (trimBlanks(v[size_t(j)].toString()) != *t.head) return placeOf(b, 0, j);
    }
    const int j = entryOf(b, "date");
    if (v[size_t(j)].toDate() != f.date) return placeOf(b, 0, j);
    return {};
}

// The stations: numbered 1..N without gaps, N at most 99.
QString checkStations(const CntBlock& b) {
    const int j = entryOf(b, "stc_index");
    const int n = int(b.rows.size());
    std::vector<bool> seen(100, false);
    std::vector<db::Value> v;
    int column = 0;
    for (int r = 0; r < n; ++r) {
        CntRowValues(b, b.rows[size_t(r)], v, &column);
        const int64_t k = v[size_t(j)].isNull() ? 0 : v[size_t(j)].toInt();
        if (k < 1 || k > std::min(n, 99) || seen[size_t(k)]) return placeOf(b, r, j);
        seen[size_t(k)] = true;
    }
    return {};
}

}  // namespace

CntReading RedCntFile(const QString& nativePath, const QString& shown) {
    CntReading result;
    QFile in(nativePath);
    if (!in.open(QIODevice::ReadOnly)) {
        result.fault = CntFault::Unreadable;
        return result;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        result.fault = CntFault::Unreadable;
        return result;
    }
    in.close();

    CntFile f;
    f.size = bytes.size();
    f.text = FromCp1252(bytes);
    const QStringView text(f.text);
    const bool whole = f.size <= kWholeFileLimit;
    const auto damaged = [&](const QString& message) {
        result.fault = CntFault::Damaged;
        result.message = message;
        return result;
    };

    // The head keys: of the whole [CONTEST] section, or of its first characters in a large file.
    const QString contest = CntSectionHeader(0);
    {
        const QStringView headText = whole ? text : text.left(kLargeHeadChars);
        const CntSpan span = FindCntSection(headText, contest);
        if (!span.found()) return damaged(missingText(shown, contest));
        const CntKeys keys(headText.mid(span.begin, span.end - span.begin));
        QString* heads[4] = {&f.dtm, &f.ttl, &f.ctg, &f.loc};
        const char16_t* names[4] = {u"DTM", u"TTL", u"CTG", u"LOC"};
        for (int i = 0; i < 4; ++i) {
            const auto v = keys.Value(QStringView(names[i]));
            if (!v) return damaged(damageText(shown, contest, QString::fromUtf16(names[i])));
            *heads[i] = *v;
        }
        if (!TextToDate(f.dtm, &f.date))
            return damaged(damageText(shown, contest, QStringLiteral("DTM")));
    }

    qsizetype from = 0;
    for (int s = 0; s < CntSectionCount; ++s) {
        const QString header = CntSectionHeader(s);
        // A large file is read in the written order: each section after the one before.
        const CntSpan span = FindCntSection(text, header, whole ? 0 : from);
        if (!span.found()) return damaged(missingText(shown, header));
        from = span.end;
        const CntKeys keys(text.mid(span.begin, span.end - span.begin));
        CntBlock& b = f.blocks[size_t(s)];
        b.table = KvrSchemaTable(CntSectionTable(s));
        const auto table = keys.Value(u"TABLE");
        if (!table || !sameNoCase(*table, CntSectionTable(s)))
            return damaged(damageText(shown, header, QStringLiteral("TABLE")));
        const auto columns = keys.Value(u"COLUMNS");
        if (!columns) return damaged(damageText(shown, header, QStringLiteral("COLUMNS")));
        if (const QString place = readColumns(b, *columns); !place.isEmpty())
            return damaged(damageText(shown, header, place));
        b.rows = keys.Rows();
        std::vector<db::Value> values;
        int column = 0;
        for (size_t r = 0; r < b.rows.size(); ++r)
            if (!CntRowValues(b, b.rows[r], values, &column))
                return damaged(damageText(shown, header, placeOf(b, int(r), column)));
        QString place;
        if (s == 0) place = checkContestRow(f, b);
        if (s == 1) place = checkStations(b);
        if (!place.isEmpty()) return damaged(damageText(shown, header, place));
    }
    result.file = std::move(f);
    return result;
}

// ---- storing --------------------------------------------------------------------------------

std::optional<CntStoreFailure> StoCntFile(const CntFile& file, int IDXcnt, bool replace) {
    db::Database* dbs = ObjDbs.get();
    int kind = 1;
    try {
        if (!dbs) throw db::DbError(QStringLiteral("The database is not open."));
        dbs->BeginTrans();
        if (replace) {
            kind = 4;
            for (int s = 0; s < CntSectionCount; ++s)
                dbs->Execute(QStringLiteral("UPDATE %1 SET cnt_index = 0 WHERE cnt_index = %2")
                                 .arg(CntSectionTable(s))
                                 .arg(IDXcnt));
        }
        std::vector<db::Value> values;
        for (int s = 0; s < CntSectionCount; ++s) {
            const CntBlock& b = file.blocks[size_t(s)];
            if (b.rows.empty()) continue;
            kind = 1;
            const QString table = CntSectionTable(s);
            db::RecordsetPtr free = dbs->OpenRecordset(
                QStringLiteral("SELECT * FROM %1 WHERE cnt_index = 0").arg(table),
                db::OpenMode::Updatable);
            db::RecordsetPtr append;
            // The recordset field of each schema column.
            const std::vector<db::ColumnDef>& cols = b.table->def.columns;
            std::vector<int> field(cols.size(), -1);
            for (int i = 0; i < free->FieldCount(); ++i)
                for (size_t c = 0; c < cols.size(); ++c)
                    if (sameNoCase(free->FieldName(i), cols[c].name)) field[c] = i;
            for (size_t c = 0; c < cols.size(); ++c)
                if (field[c] < 0)
                    throw db::DbError(QStringLiteral("The table %1 has no column %2.")
                                          .arg(table, cols[c].name));
            std::vector<int> targets;
            for (const int c : b.columns) targets.push_back(field[size_t(c)]);

            kind = 3;
            int column = 0;
            for (const QStringView row : b.rows) {
                CntRowValues(b, row, values, &column);
                db::Recordset* target = free.get();
                if (!free->Eof()) {
                    free->Edit();
                } else {
                    if (!append) append = dbs->OpenRecordset(table, db::OpenMode::AppendOnly);
                    target = append.get();
                    target->AddNew();
                }
                target->SetField(field[0], db::Value(IDXcnt));
                for (size_t j = 0; j < targets.size(); ++j) target->SetField(targets[j], values[j]);
                target->Update();
                if (target == free.get()) free->MoveNext();
            }
        }
        kind = 3;
        dbs->CommitTrans();
        return std::nullopt;
    } catch (const std::exception& e) {
        CntStoreFailure failure{kind, DbsErrorText(e)};
        try {
            if (dbs && dbs->InTransaction()) dbs->Rollback();
        } catch (...) {
        }
        return failure;
    }
}

}  // namespace kvr
