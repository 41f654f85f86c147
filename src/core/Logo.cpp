/*
 * Turns the bytes of a logo file into horizontal runs and back, and prints them. PrnLogo fills
 * TxtPct from the file when it is empty, ParseLogo turns that text into runs, and each run becomes
 * one printer line. EncodeLogo is the reverse of ParseLogo for a prefix without byte 161.
 */
#include "Logo.h"

#include "Globals.h"
#include "platform/files/FileSys.h"
#include "platform/files/Numbers.h"
#include "platform/print/Printer.h"

#include <QFile>

#include <algorithm>
#include <cmath>

#include "platform/base/ProgramState.h"

namespace kvr {

namespace {
struct LogoState {
    QString TxtPct;
};
LogoState g;
// The reset assigns to g in place, so the reference TxtPct stays valid and the next PrnLogo reads
// the file again.
const StateReset kReset{[] { g = LogoState{}; }};
}  // namespace

QString& TxtPct = g.TxtPct;

namespace {

constexpr int kMarker = 161;
constexpr int kLow = 50;
constexpr int kHigh = 249;

// The number at text[p], text[p + 1]; -1 when a byte lies outside the code.
int NumberAt(const QString& text, qsizetype p) {
    const int b1 = text.at(p).unicode();
    const int b2 = text.at(p + 1).unicode();
    if (b1 < kLow || b1 > kHigh || b2 < kLow || b2 > kHigh) return -1;
    // 10050 is 200 x 50 + 50, the offset of both digits: bytes 51 and 60 give 10200 + 60 - 10050 =
    // 210.
    return 200 * b1 + b2 - 10050;
}

void AppendNumber(QByteArray& out, int v) {
    out.append(char(kLow + v / 200));
    out.append(char(kLow + v % 200));
}

}  // namespace

bool ParseLogo(const QString& text, std::vector<LogoRun>* runs) {
    runs->clear();
    const QString marker(2, QChar(kMarker));
    const qsizetype at = text.indexOf(marker);
    if (at < 0) return false;
    qsizetype p = at + 2;
    const qsizetype n = text.size();
    int k = 0;
    // A single byte left at the end is no row; everything else must be whole rows.
    while (p + 1 < n) {
        const int len = NumberAt(text, p);
        // A bad length or a row past the end also drops the rows already read, so the caller gets
        // the whole picture or none.
        if (len < 0 || p + 2 + len > n) {
            runs->clear();
            return false;
        }
        for (qsizetype s = p + 2; s + 4 <= p + 2 + len; s += 4) {
            const int x1 = NumberAt(text, s);
            const int x2 = NumberAt(text, s + 2);
            if (x1 < 0 || x2 < 0) {
                runs->clear();
                return false;
            }
            runs->push_back({k, x1, x2});
        }
        p += len + 2;
        ++k;
    }
    return true;
}

QByteArray EncodeLogo(const std::vector<LogoRun>& runs, const QByteArray& prefix) {
    QByteArray out = prefix;
    out.append(char(kMarker));
    out.append(char(kMarker));
    const int rows = runs.empty() ? 0 : runs.back().row + 1;
    size_t i = 0;
    for (int k = 0; k < rows; ++k) {
        QByteArray row;
        while (i < runs.size() && runs[i].row == k) {
            AppendNumber(row, runs[i].x1);
            AppendNumber(row, runs[i].x2);
            ++i;
        }
        AppendNumber(out, int(row.size()));
        out.append(row);
    }
    return out;
}

void PrnLogo(int32_t LFTprn, int32_t TOPprn, double SCLprn) {
    // A damaged text stays in TxtPct and fails in ParseLogo at each call, without the file being
    // read again.
    if (TxtPct.isEmpty()) {
        const QString path = FindFile(HomKvr, QStringLiteral("KVR.PCT"));
        if (path.isEmpty()) return;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return;
        TxtPct = QString::fromLatin1(f.readAll());
    }
    print::Printer& prn = print::Printer::Get();
    prn.SetDrawWidth(std::max(1, int(RoundHalfEven(3 * SCLprn))));
    std::vector<LogoRun> runs;
    if (!ParseLogo(TxtPct, &runs)) return;
    for (const LogoRun& r : runs) {
        // At scale 0.5, row 4 lies 0.5 x 15 x 4 = 30 twips below TOPprn.
        const double y = RoundHalfEven(TOPprn + SCLprn * 15 * r.row);
        const double x1 = RoundHalfEven(LFTprn + SCLprn * r.x1);
        const double x2 = RoundHalfEven(LFTprn + SCLprn * r.x2);
        prn.Line(x1, y, x2, y);
    }
}

}  // namespace kvr
