#pragma once
// The contest data file: one contest with its rows of the six tables as a text file, written
// by the contest list's export command and read by the import window.
//
// The file, Windows-1252 with CR LF: "[KVR-CONTEST-DATA]", an empty line, "[CONTEST]" with the
// head keys DTM, TTL, CTG, LOC, then one block per table (kvr_cnt under [CONTEST], then
// [STATIONS], [RESULTS], [FLIGHTS], [MEASURES], [CALCULATIONS]): "TABLE=" name, "COLUMNS="
// NAME(L), ... and one line per row, its key (six digits, seven past row 999,999), "=" and every
// value followed by the character with code 15; an empty line ends the block.
#include "core/DataBase.h"

#include "platform/dbase/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace kvr {
class ChromeForm;

// The export command of the contest list FRMx for its contest CNTx: the file DDMMYYYY.CNT of
// the contest's date, with its questions and messages; the panel of FRMx tells the progress.
// CNTx 0 (no line selected) only beeps. The caller holds its export icon pressed and its strip
// disabled around the call; this command shows the hourglass while it works, leaves the
// default pointer and, after a failure or a declined overwrite, hover code 0.
void CntLstWrkExport(ChromeForm& FRMx, int CNTx);

// ---- the parts of the file ------------------------------------------------------------------

inline constexpr int CntSectionCount = 6;
// The header of section s (0 "[CONTEST]" ... 5 "[CALCULATIONS]") and its table (0 "kvr_cnt"
// ... 5 "kvr_clc").
QString CntSectionHeader(int s);
QString CntSectionTable(int s);
// The date text of the file, the import list and the contest key: dd.mm.yyyy.
QString CntDateText(const QDate& date);
// The file of a contest date: DDMMYYYY.CNT.
QString CntFileName(const QDate& date);
// The key of row k of a block: six digits with leading zeros, seven from row 1,000,000 on.
QString CntRowKey(int k);
// The value terminator, the character with code 15.
inline constexpr QChar CntTerminator = QChar(char16_t(15));

// ---- writing --------------------------------------------------------------------------------

struct CntFileText {
    QByteArray bytes;  // the whole file as it goes to the disk
    QString refusal;   // a text the file cannot carry: the message, and no bytes
    int rows = 0;      // row lines of the six blocks
};
// The file of contest CNTx as the database holds it. A text holding a line break, Chr(15) or
// "'." (where the readers cut) is refused. Throws the database's error when a reading fails,
// and a DbError when the contest is not stored.
CntFileText WrtCntFile(int CNTx);

// ---- reading --------------------------------------------------------------------------------

// The readers work on the file's Windows-1252 bytes; texts become Unicode where they are taken.

// A section of a file text: its header line lies at a line start (the text's start or after a
// line feed, without regard to case); its body runs from the next line to the next line that
// begins with "[" (end: the start of that line, or the end of the text).
struct CntSpan {
    qsizetype header = -1;  // start of the header line; -1 when the section is missing
    qsizetype begin = 0, end = 0;
    bool found() const { return header >= 0; }
};
// The first such section whose header line starts at or after `from` (a line start).
CntSpan FindCntSection(QByteArrayView text, QByteArrayView header, qsizetype from = 0);

// The keys of one section text, found in one walk over its lines. A key line is the key, "="
// and the value; the value runs to the line's end, loses the blanks at both ends and is cut
// before an apostrophe followed by a period. The first line of a key counts.
class CntKeys {
public:
    explicit CntKeys(QByteArrayView body);
    // TABLE, COLUMNS, DTM, TTL, CTG or LOC; nullopt when the section lacks it.
    std::optional<QString> Value(QByteArrayView key) const;
    // The raw texts after "=" of the row keys 1, 2, ... up to the first key that is missing.
    const std::vector<QByteArrayView>& Rows() const { return rows_; }
    // A value as the key reader gives it.
    static QByteArrayView Clean(QByteArrayView raw);

private:
    std::array<std::optional<QByteArrayView>, 6> named_;
    std::vector<QByteArrayView> rows_;
};

// The head of a file as the import list shows it: the [CONTEST] text of its first 999
// characters when it holds the four head keys DTM, TTL, CTG and LOC. nullopt for any other
// file, and for one that cannot be read.
std::optional<QString> RedCntHeader(const QString& nativePath);
// A head key of such a text; empty when missing.
QString CntHeadValue(const QString& header, QByteArrayView key);

// One block of a file read and checked: its schema table, the schema column of each COLUMNS
// entry, and per row one cell per entry with the value converted for its column: kNull, a
// whole number (Integer, Long; Boolean 0 or 1), a Single's bits, a date's Julian day, or a
// text's place in the file (offset << 8 | length, blanks at its end dropped).
struct CntBlock {
    static constexpr int64_t kNull = std::numeric_limits<int64_t>::min();
    const SchemaTable* table = nullptr;
    std::vector<int> columns;
    int rows = 0;
    std::vector<int64_t> cells;
};
// A file read whole and checked: its head keys and its six blocks, whose texts lie in `bytes`.
struct CntFile {
    QByteArray bytes;
    QString dtm, ttl, ctg, loc;
    QDate date;
    std::array<CntBlock, CntSectionCount> blocks;
    int64_t size = 0;  // bytes on the disk
    int rowCount() const;
    // A column of the contest row as it will be stored (kvr_cnt keeps a text's leading
    // blanks, which the head keys lose).
    db::Value ContestValue(const char* column) const;
    // The value of COLUMNS entry `entry` of row `row` of a block, as its column takes it.
    db::Value Value(const CntBlock& b, int row, int entry) const;
};

enum class CntFault { None, Unreadable, Damaged };
struct CntReading {
    std::optional<CntFile> file;
    CntFault fault = CntFault::None;
    QString message;  // the message of a damaged file
};
// Reads the file at nativePath and checks all of it: a file up to 44443 bytes as one text, a
// larger one section after section in the written order. `shown` is the path its messages
// name.
CntReading RedCntFile(const QString& nativePath, const QString& shown);

// The cells of a row text of block b (base: the start of the file's bytes); false when the
// row is not one value per column or a piece does not fit its column (`column` then tells
// which entry).
bool CntRowCells(const CntBlock& b, const char* base, QByteArrayView row, int64_t* cells,
                 int* column);

// Stores the contest of a checked file under the index IDXcnt in one transaction: the rows of
// a contest of that index are freed first when `replace`; each table's free rows take the
// file's rows first (every column written), the rest are appended. On a failure everything is
// rolled back and the kind of the failed operation (1 access, 2 update, 3 insert, 4 remove)
// and the error's text come back.
struct CntStoreFailure {
    int kind = 1;
    QString text;
};
std::optional<CntStoreFailure> StoCntFile(const CntFile& file, int IDXcnt, bool replace);

}  // namespace kvr
