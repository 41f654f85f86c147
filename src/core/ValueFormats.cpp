/*
 * Checks and lays out field texts by a short format code: its first three characters choose the
 * branch, later ones give digit counts and padding. VerInpValue takes typed text, trims it, tests
 * its characters through GetInvChar, checks lengths and returns a normalised text. FmtValue lays
 * out stored values without checking them. For decimals both work on text with a point and put in
 * the German comma last. VerInpValue reports a failure through the shared TxtMsg, so a caller must
 * clear that before the call to tell a new error from an old one.
 */
#include "ValueFormats.h"

#include "core/Language.h"
#include "core/Globals.h"
#include "platform/files/Numbers.h"

#include <QRegularExpression>

namespace kvr {

const char* const DateErrorText = "Type mismatch";

namespace {

const QString InvalidCharacter = QStringLiteral("Invalid Character");
const QString Overflow = QStringLiteral("Overflow");

// Only blanks count, as the input fields trim them; a tab is a character like any other.
QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

// Character at a 1-based position of the code, or a null character beyond its end.
QChar codeAt(const QString& code, int pos) {
    return pos >= 1 && pos <= code.size() ? code[pos - 1] : QChar();
}

// A missing or non-digit character counts as 0, so a width read from a code is a single digit from
// 0 to 9.
int codeDigit(const QString& code, int pos) {
    const QChar c = codeAt(code, pos);
    return c.isDigit() ? c.digitValue() : 0;
}


// A number text in exponent form ("1E-06", "-1.5E+07") written out without the exponent, in
// the same shortest layout (".000001"); any other text is returned as it is.
QString withoutExponent(const QString& s) {
    const qsizetype e = s.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    if (e < 0) return s;
    QString mant = s.left(e);
    bool ok = false;
    const int exp = s.mid(e + 1).toInt(&ok);
    if (!ok) return s;
    QString sign;
    if (mant.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        mant.remove(0, 1);
    }
    qsizetype point = mant.indexOf(QLatin1Char('.'));
    if (point < 0) point = mant.size();
    QString digits = mant;
    digits.remove(QLatin1Char('.'));
    // The point moves by the exponent. "1E-06" has its point at 1, so newPoint is -5; five zeros
    // go in front and the result is ".000001". "-1.5E+07" gives digits "15" and newPoint 8, so six
    // zeros are appended and the result is "-15000000".
    qsizetype newPoint = point + exp;
    if (newPoint <= 0) {
        digits = QString(-newPoint, QLatin1Char('0')) + digits;
        newPoint = 0;
    } else if (newPoint > digits.size()) {
        digits += QString(newPoint - digits.size(), QLatin1Char('0'));
    }
    QString intPart = digits.left(newPoint);
    QString frac = digits.mid(newPoint);
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    while (intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
    QString out = intPart;
    if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
    // When only zeros were left, both halves are empty now; the sign is dropped with them, so
    // there is no "-0".
    if (out.isEmpty()) return QStringLiteral("0");
    return sign + out;
}

// The leading number of a decimal text ("-", digits, one point) in its shortest form.
QString shortestLeadingNumber(const QString& t) {
    return withoutExponent(DblText(Val(t)));
}

}  // namespace

int GetInvChar(const QString& TXTinp, const QString& SETchr, int MODchk) {
    for (qsizetype i = 0; i < TXTinp.size(); ++i) {
        const bool inSet = SETchr.contains(TXTinp[i]);
        if (MODchk != 0 ? !inSet : inSet) {
            TxtMsg = InvalidCharacter;
            return int(i + 1);
        }
    }
    return 0;
}

bool TextToDate(const QString& text, QDate* date) {
    static const QRegularExpression german(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString t = text.trimmed();
    int y = 0, m = 0, d = 0;
    if (const auto g = german.match(t); g.hasMatch()) {
        d = g.captured(1).toInt();
        m = g.captured(2).toInt();
        y = g.captured(3).toInt();
        // Only a year typed with two digits gets a century: "29" becomes 2029 and "30" becomes
        // 1930. A four-digit "0029" stays 29 and is refused by the lower limit of 100 below.
        if (g.captured(3).size() == 2) y += y < 30 ? 2000 : 1900;
    } else if (const auto i = iso.match(t); i.hasMatch()) {
        y = i.captured(1).toInt();
        m = i.captured(2).toInt();
        d = i.captured(3).toInt();
    } else {
        return false;
    }
    const QDate result(y, m, d);
    // The patterns check only the digit counts; QDate refuses days that do not exist, such as
    // 31.2. On failure *date keeps its old value.
    if (!result.isValid() || y < 100) return false;
    if (date) *date = result;
    return true;
}

// Positions in the code count from 1. In "NBR_4,2" position 5 is the number of integer digits,
// position 6 the kind of number and position 7 the number of decimals; in "NBR_3_0" position 7
// asks for leading zeros.
QString VerInpValue(const QString& TXTinp, const QString& FMTinp) {
    const QString t = trimBlanks(TXTinp);
    const QString kind = FMTinp.left(3);

    if (kind == QLatin1String("DTM")) {
        if (!TextToDate(t)) TxtMsg = QString::fromLatin1(DateErrorText);
        return t;
    }

    if (kind == QLatin1String("NBR") && codeAt(FMTinp, 6) == QLatin1Char('_')) {
        if (GetInvChar(t, QStringLiteral("0123456789"), 1) != 0) return t;
        const int n = codeDigit(FMTinp, 5);
        // The typed length is compared, leading zeros included, so "0007" overflows a width of 3.
        if (t.size() > n) {
            TxtMsg = Overflow;
            return t;
        }
        // With "NBR_3_0" the text "7" becomes "007". An empty text passes both checks and becomes
        // "000".
        if (codeAt(FMTinp, 7) == QLatin1Char('0')) return t.rightJustified(n, QLatin1Char('0'));
        return t;
    }

    if (kind == QLatin1String("NBR") && codeAt(FMTinp, 6) == QLatin1Char(',')) {
        if (GetInvChar(t, QStringLiteral("-0123456789.,"), 1) != 0) return t;
        QString typed = t;
        const qsizetype comma = typed.indexOf(QLatin1Char(','));
        if (comma >= 0) typed[comma] = QLatin1Char('.');
        QString s = shortestLeadingNumber(typed);
        const bool negative = s.startsWith(QLatin1Char('-'));
        qsizetype a = s.indexOf(QLatin1Char('.')) + 1;  // 1-based, 0 = none
        if (a == 0) {
            s += QLatin1Char('.');
            a = s.size();
        }
        const int n = codeDigit(FMTinp, 5);
        // Counts the digits before the point, without the sign. "12.5" has a = 3 and "-12.5" has a
        // = 4, and both give 2.
        if ((negative ? a - 2 : a - 1) > n) {
            TxtMsg = Overflow;
            return t;
        }
        if (a == 1) {
            s.prepend(QLatin1Char('0'));
            a = 2;
        }
        const int d = codeDigit(FMTinp, 7);
        if (s.size() - a > d) {
            TxtMsg = Overflow;
            return t;
        }
        // The check above keeps the number of zeros from going negative. With "NBR_4,2", "7,5" is
        // read as "7.5" with a = 2 and one decimal, so one zero is added: "7.50", or "7,50" in
        // German.
        s += QString(d - (s.size() - a), QLatin1Char('0'));
        if (German()) s[a - 1] = QLatin1Char(',');
        return s;
    }

    if (kind == QLatin1String("NAM")) {
        // The position is not needed: the trimmed text is returned either way, and TxtMsg carries
        // the error.
        GetInvChar(t, QStringLiteral("0123456789/:;+><=(){}@"), 0);
        return t;
    }

    if (kind == QLatin1String("LOV") && FMTinp.right(3) == QLatin1String("RCT")) {
        if (GetInvChar(t, QStringLiteral("0123456789,."), 1) != 0) return t;
        // The leading-number reader stops at the comma: "90,5" reads 90.
        const QString s = shortestLeadingNumber(t);
        // The comparison is made on the shortest form, so "090" and "100.0" are accepted and come
        // back as "90" and "100".
        if (s != QLatin1String("90") && s != QLatin1String("100")) {
            TxtMsg = QStringLiteral("Unknown RectangleValue");
            return t;
        }
        return s;
    }

    return t;
}

QString FmtValue(const QString& TXTval, const QString& FMTinp) {
    QString s = trimBlanks(TXTval);
    const QString kind = FMTinp.left(3);
    if (kind != QLatin1String("NBR")) return s;

    if (codeAt(FMTinp, 6) == QLatin1Char('_')) {
        if (codeAt(FMTinp, 7) == QLatin1Char('0'))
            return s.rightJustified(codeDigit(FMTinp, 5), QLatin1Char('0'));
        return s;
    }

    if (codeAt(FMTinp, 6) == QLatin1Char(',')) {
        // Must come before the search for the point and the cut, which expect plain digits.
        // "1E-06" becomes ".000001", then "0.000001", and with two decimals "0.00".
        s = withoutExponent(s);
        qsizetype a = s.indexOf(QLatin1Char('.')) + 1;
        if (a == 0) {
            s += QLatin1Char('.');
            a = s.size();
        }
        if (a == 1) {
            s.prepend(QLatin1Char('0'));
            a = 2;
        }
        const int d = codeDigit(FMTinp, 7);
        s = s.left(a + d);  // further decimals are cut, not rounded
        // After the cut at most d decimals are left, so the count cannot be negative. "-3" has
        // become "-3." and ends as "-3.00" with two decimals.
        s += QString(d - (s.size() - a), QLatin1Char('0'));
        if (German()) s[a - 1] = QLatin1Char(',');
        return s;
    }
    return s;
}

}  // namespace kvr
