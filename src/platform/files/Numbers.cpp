/*
 * Rounds, clamps, prints and reads numbers by one set of rules. Conversions to integers round half
 * to even first and only then test or clamp the range. For floating-point values shortest makes
 * the digits, withSign puts a blank before a number without a minus sign, and the Print forms add
 * the trailing blank. Val goes the other way, from text to a number.
 */
#include "Numbers.h"

#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace kvr {

double RoundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    return std::nearbyint(x);  // the default floating-point environment rounds half to even
}

double Fix(double x) { return std::trunc(x); }
double Int(double x) { return std::floor(x); }

namespace {
template <typename T>
T clampRound(double x) {
    // NaN has to go first: it fails both comparisons below, and casting it to an integer is
    // undefined.
    if (std::isnan(x)) return 0;
    const double r = RoundHalfEven(x);
    // Comparing as double before the cast keeps the cast in range, infinities included: 40000
    // becomes 32767 for int16_t.
    if (r <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (r >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

template <typename T>
bool fits(double x) {
    if (!std::isfinite(x)) return false;
    // The range is tested after rounding: 32767.4 fits int16_t, while 32767.5 rounds to 32768 and
    // does not.
    const double r = RoundHalfEven(x);
    return r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max());
}

// Digits of |x| with the given number of significant digits in the run time's layout.
QString shortest(double x, int digits, double expHigh, double expLow) {
    if (x == 0 || std::isnan(x)) return QStringLiteral("0");
    const bool neg = x < 0;
    const double a = std::fabs(x);
    char buf[64];
    // Scientific form gives the mantissa rounded to 'digits' significant digits and the
    // exponent; to_chars and from_chars ignore the process locale.
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific,
                                   digits - 1);
    *res.ptr = 0;
    std::string s(buf);
    // For example, 0.29f with 7 digits prints as "2.900000e-01": digs ends up as "29", exp as -1,
    // and the text is ".29".
    const auto epos = s.find('e');
    std::string mant = s.substr(0, epos);
    int exp = std::atoi(s.c_str() + epos + 1);
    std::string digs;
    for (char c : mant)
        if (c != '.') digs += c;
    while (digs.size() > 1 && digs.back() == '0') digs.pop_back();
    // The rounded value chooses the form, not a itself: 999999999999999.9 with 15 digits rounds up
    // to 1e15 and so prints as "1E+15".
    double rounded = 0;
    std::from_chars(buf, res.ptr, rounded);
    std::string out;
    if (rounded >= expHigh || rounded < expLow) {
        out = digs.substr(0, 1);
        if (digs.size() > 1) out += "." + digs.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        out += e;
    } else if (exp < 0) {
        // 0.05 has exp -2, so one zero goes between the point and the digits: ".05".
        out = "." + std::string(size_t(-exp - 1), '0') + digs;
    } else {
        // 1500 has exp 3 and digs "15", so intLen is 4 and the two stripped zeros come back. 12.5
        // has exp 1, and "125" is split after two digits.
        const size_t intLen = size_t(exp) + 1;
        if (digs.size() <= intLen) {
            out = digs + std::string(intLen - digs.size(), '0');
        } else {
            out = digs.substr(0, intLen) + "." + digs.substr(intLen);
        }
    }
    if (neg) out = "-" + out;
    return QString::fromLatin1(out.c_str());
}
}  // namespace

int16_t ToInt16(double x) { return clampRound<int16_t>(x); }
int32_t ToInt32(double x) { return clampRound<int32_t>(x); }
bool FitsInt16(double x) { return fits<int16_t>(x); }
bool FitsInt32(double x) { return fits<int32_t>(x); }

QString SngText(float x) { return shortest(double(x), 7, 1e7, 1e-5); }
QString DblText(double x) { return shortest(x, 15, 1e15, 1e-5); }

// Zero gets the blank too: shortest returns "0" even for -0.0.
static QString withSign(const QString& s) { return s.startsWith('-') ? s : QStringLiteral(" ") + s; }

QString StrSng(float x) { return withSign(SngText(x)); }
QString StrDbl(double x) { return withSign(DblText(x)); }
QString StrInt(int64_t x) { return withSign(QString::number(x)); }
QString PrintInt(int64_t x) { return StrInt(x) + QLatin1Char(' '); }
QString PrintSng(float x) { return StrSng(x) + QLatin1Char(' '); }
QString PrintDbl(double x) { return StrDbl(x) + QLatin1Char(' '); }

double Val(const QString& text) {
    // Blanks, tabs and line feeds are skipped wherever they stand.
    std::string s;
    s.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        // A character outside ASCII becomes code 1, which no rule below accepts, so reading stops
        // there.
        s += c.unicode() < 128 ? char(c.unicode()) : '\x01';
    }
    size_t i = 0;
    // The prefix counts only at the very start: "-&H10" has no digit after its sign and gives 0.
    if (s.size() >= 2 && s[0] == '&') {
        const char k = char(std::toupper(static_cast<unsigned char>(s[1])));
        const int base = k == 'H' ? 16 : (k == 'O' ? 8 : 0);
        if (base == 0) return 0;
        i = 2;
        int64_t v = 0;
        bool any = false;
        for (; i < s.size(); ++i) {
            const char c = char(std::toupper(static_cast<unsigned char>(s[i])));
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0 || d >= base) break;
            v = v * base + d;
            any = true;
            // Keeps v from overflowing: it was at most 0xFFFFFFFF before this digit, so it is
            // still below 2^36.
            if (v > 0xFFFFFFFFLL) break;
        }
        if (!any) return 0;
        // Like the run time, a hexadecimal value that fills 16 (or 32) bits reads as negative.
        if (v <= 0xFFFF) return double(int16_t(uint16_t(v)));
        // From 0x10000 up the value reads as 32 bits: &H10000 gives 65536 and &HFFFFFFFF gives -1.
        return double(int32_t(uint32_t(v)));
    }
    std::string num;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) num += s[i++];
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            num += c;
            digits = true;
        } else if (c == '.' && !point) {
            num += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        // The exponent is collected apart and added only when it has digits, so "5E+" reads as 5.
        // D is turned into e for from_chars: "1.5D3" gives 1500.
        size_t j = i + 1;
        std::string e = "e";
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) e += s[j++];
        bool ed = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            e += s[j++];
            ed = true;
        }
        if (ed) num += e;
    }
    double v = 0;
    const char* b = num.c_str();
    // from_chars accepts a minus sign but no plus sign.
    if (*b == '+') ++b;
    std::from_chars(b, num.c_str() + num.size(), v);
    // A number too large for a double, such as "1E999", gives 0 and not infinity.
    return std::isfinite(v) ? v : 0;
}

}  // namespace kvr
