/*
 * Converts between Windows-1252 bytes and Unicode text, one byte for one UTF-16 unit in both
 * directions, so the result has as many elements as the input. Both directions rest on kHigh:
 * decoding indexes it by byte, encoding searches it by character through Cp1252Code.
 */
#include "Cp1252.h"

namespace kvr {
namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five undefined codes (kept as C1 controls).
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QString FromCp1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80]) d[i] = QChar(kHigh[b - 0x80]);
        else d[i] = QChar(b);
    }
    return out;
}

int Cp1252Code(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // U+20AC stands at index 0 and so gives 0x80. A zero entry cannot match, because u is at least
    // 0x80 here.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] == 0) return u;  // undefined codes round-trip
    return -1;
}

QByteArray ToCp1252(const QString& text, bool* lossless) {
    QByteArray out;
    out.resize(text.size());
    bool ok = true;
    // A character outside the basic plane is two UTF-16 units and becomes two question marks.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int c = Cp1252Code(text[i]);
        if (c < 0) ok = false;
        out[i] = char(c < 0 ? '?' : c);
    }
    if (lossless) *lossless = ok;
    return out;
}

}  // namespace kvr
