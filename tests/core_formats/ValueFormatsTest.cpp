/*
 * Checks how typed texts are validated and normalised, and how stored values become display texts,
 * with a code such as NBR_3,2 choosing the rule. Most tests are tables whose rows the fixture runs
 * once in English and once in German, because the decimal sign of a result follows the global
 * language. A rejected text is reported through the global TxtMsg while the trimmed input still
 * comes back, so the message has to be emptied between calls. The remaining checks call the date,
 * display and character search functions directly.
 */
#include "core/Globals.h"
#include "core/ValueFormats.h"
#include "platform/files/Numbers.h"

#include <gtest/gtest.h>

using namespace kvr;

namespace {

// One typed text, a code, and what comes back in each language; an error case names the
// message (and then the returned text is the trimmed typed text in both languages).
struct Case {
    const char* typed;
    const char* code;
    // Error rows leave eng and ger empty because check() never reads them when error is set.
    const char* eng;
    const char* ger;
    const char* error;  // nullptr: no error
};

// Language and message are globals shared by all tests, so each test starts from a reset;
// otherwise the result would depend on which test ran before.
class ValueFormats : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    // Runs one row in both languages. The expectations are non-fatal, so one run reports every
    // failing row, and ctx names the text, code and language that failed.
    void check(const Case& c) {
        for (const char* lng : {"ENG", "GER"}) {
            LngKvr = QString::fromLatin1(lng);
            // Needed for each call: a successful check leaves an old message standing, so an error
            // from the previous row would otherwise be blamed on this one.
            TxtMsg.clear();
            // Typed and expected texts are read as UTF-8 because the name rows contain umlauts;
            // codes and messages are plain ASCII.
            const QString typed = QString::fromUtf8(c.typed);
            const QString got = VerInpValue(typed, QString::fromLatin1(c.code));
            const QString ctx = QStringLiteral("'%1' %2 %3").arg(typed, c.code, lng);
            if (c.error) {
                EXPECT_EQ(TxtMsg, QString::fromLatin1(c.error)) << qPrintable(ctx);
                EXPECT_EQ(got, typed.trimmed()) << qPrintable(ctx);
            } else {
                // A cleared string and a default QString compare equal, so this simply means that
                // no message was written.
                EXPECT_EQ(TxtMsg, QString()) << qPrintable(ctx);
                const char* want = LngKvr == "GER" ? c.ger : c.eng;
                EXPECT_EQ(got, QString::fromUtf8(want)) << qPrintable(ctx);
            }
        }
    }
};

}  // namespace

// For NBR_3,2 the first figure limits the digits before the decimal sign and the second those
// after it. Either sign is accepted in both languages, and only the output follows the language.
// Surplus decimals pass if they are zero: 1,100 gives 1.10, but 1,234 is an Overflow and not
// rounded. Reading stops at a second decimal sign or an inner minus, so 1.2.3 gives 1.20 and 12-5
// gives 12.00. A negative fraction loses its leading zero, as in -.50, while a positive one gains
// it.
TEST_F(ValueFormats, DecimalNumbersAreNormalisedAndLimited) {
    // The 0.29 row guards against cutting a binary product: 0.29 * 100 is slightly below 29 in
    // double arithmetic, and truncating it would give 0.28.
    const Case cases[] = {
        {"12,5", "NBR_3,2", "12.50", "12,50", nullptr},
        {"12.5", "NBR_3,2", "12.50", "12,50", nullptr},
        {".5", "NBR_3,2", "0.50", "0,50", nullptr},
        {",5", "NBR_3,2", "0.50", "0,50", nullptr},
        {"-0,5", "NBR_3,2", "-.50", "-,50", nullptr},
        {"1,100", "NBR_3,2", "1.10", "1,10", nullptr},
        {"-123", "NBR_3,2", "-123.00", "-123,00", nullptr},
        {"", "NBR_3,2", "0.00", "0,00", nullptr},
        {"-", "NBR_3,2", "0.00", "0,00", nullptr},
        {"  7,25 ", "NBR_3,2", "7.25", "7,25", nullptr},
        {"999,99", "NBR_3,2", "999.99", "999,99", nullptr},
        {"1.2.3", "NBR_3,2", "1.20", "1,20", nullptr},
        {"1,2,3", "NBR_3,2", "1.20", "1,20", nullptr},
        {"12-5", "NBR_3,2", "12.00", "12,00", nullptr},
        {"0.29", "NBR_3,2", "0.29", "0,29", nullptr},
        {"1,234", "NBR_3,2", "", "", "Overflow"},
        {"1234", "NBR_3,2", "", "", "Overflow"},
        {"-1234", "NBR_3,2", "", "", "Overflow"},
        {"0,001", "NBR_3,2", "", "", "Overflow"},
        {"12345678901234567890", "NBR_3,2", "", "", "Overflow"},
        {"12a", "NBR_3,2", "", "", "Invalid Character"},
        {"1 2", "NBR_3,2", "", "", "Invalid Character"},
        {"+5", "NBR_3,2", "", "", "Invalid Character"},
        {"1e3", "NBR_3,2", "", "", "Invalid Character"},
        {"5", "NBR_1,2", "5.00", "5,00", nullptr},
        {"0,050", "NBR_1,2", "0.05", "0,05", nullptr},
        {"10", "NBR_1,2", "", "", "Overflow"},
        {"0,005", "NBR_1,2", "", "", "Overflow"},
        {"9999,99", "NBR_4,2", "9999.99", "9999,99", nullptr},
        {"-9999", "NBR_4,2", "-9999.00", "-9999,00", nullptr},
        {"10000", "NBR_4,2", "", "", "Overflow"},
    };
    for (const auto& c : cases) check(c);
}

// NBR_3_0 pads with zeros to three digits, so 7 becomes 007 and empty input becomes 000. NBR_2_
// has the same kind of length limit but no padding, so 05 stays 05 and empty stays empty. Signs
// and decimal points are invalid characters here, unlike in the decimal codes.
TEST_F(ValueFormats, WholeNumbersArePaddedOrKeptAsTyped) {
    const Case cases[] = {
        {"7", "NBR_3_0", "007", "007", nullptr},
        {" 7 ", "NBR_3_0", "007", "007", nullptr},
        {"", "NBR_3_0", "000", "000", nullptr},
        {"999", "NBR_3_0", "999", "999", nullptr},
        {"1000", "NBR_3_0", "", "", "Overflow"},
        {"+7", "NBR_3_0", "", "", "Invalid Character"},
        {"7a", "NBR_3_0", "", "", "Invalid Character"},
        {"-7", "NBR_3_0", "", "", "Invalid Character"},
        {"7.0", "NBR_3_0", "", "", "Invalid Character"},
        {"3", "NBR_2_0", "03", "03", nullptr},
        {"05", "NBR_2_", "05", "05", nullptr},
        {"", "NBR_2_", "", "", nullptr},
        {"99", "NBR_2_", "99", "99", nullptr},
        {"100", "NBR_2_", "", "", "Overflow"},
    };
    for (const auto& c : cases) check(c);
}

// The result is the plain number, so 090 and 90.0 both give 90. Point and comma differ here: what
// follows a comma is ignored, so 90,5 is accepted as 90, while 90.5 is read as a fraction and
// rejected. Empty input counts as an unknown value, not as a default.
TEST_F(ValueFormats, RightAngleUnitsAcceptOnly90And100) {
    const Case cases[] = {
        {"90", "LOV_RCT", "90", "90", nullptr},
        {"090", "LOV_RCT", "90", "90", nullptr},
        {"90,0", "LOV_RCT", "90", "90", nullptr},
        {"90,5", "LOV_RCT", "90", "90", nullptr},
        {"90.0", "LOV_RCT", "90", "90", nullptr},
        {"100.", "LOV_RCT", "100", "100", nullptr},
        {" 100 ", "LOV_RCT", "100", "100", nullptr},
        {"90.5", "LOV_RCT", "", "", "Unknown RectangleValue"},
        {"95", "LOV_RCT", "", "", "Unknown RectangleValue"},
        {"0", "LOV_RCT", "", "", "Unknown RectangleValue"},
        {"", "LOV_RCT", "", "", "Unknown RectangleValue"},
        {"90a", "LOV_RCT", "", "", "Invalid Character"},
        {"-90", "LOV_RCT", "", "", "Invalid Character"},
    };
    for (const auto& c : cases) check(c);
}

// Names refuse digits and the listed signs but keep hyphen, apostrophe, inner spaces and umlauts.
// The other codes in this table accept any of their texts and only trim them, including LOV_XYZ,
// which shares just its prefix with LOV_RCT.
TEST_F(ValueFormats, NamesFreeTextAndUncheckedCodes) {
    const Case cases[] = {
        {"Anna-Lena O'Neil", "NAM_FNM", "Anna-Lena O'Neil", "Anna-Lena O'Neil", nullptr},
        {"  Jörg Müller ", "NAM_FNM", "Jörg Müller", "Jörg Müller", nullptr},
        {"R2D2", "NAM_FNM", "", "", "Invalid Character"},
        {"a/b", "NAM_FNM", "", "", "Invalid Character"},
        {"a:b", "NAM_FNM", "", "", "Invalid Character"},
        {"a;b", "NAM_FNM", "", "", "Invalid Character"},
        {"a+b", "NAM_FNM", "", "", "Invalid Character"},
        {"a>b", "NAM_FNM", "", "", "Invalid Character"},
        {"a<b", "NAM_FNM", "", "", "Invalid Character"},
        {"a=b", "NAM_FNM", "", "", "Invalid Character"},
        {"a(b", "NAM_FNM", "", "", "Invalid Character"},
        {"a)b", "NAM_FNM", "", "", "Invalid Character"},
        {"a{b", "NAM_FNM", "", "", "Invalid Character"},
        {"a}b", "NAM_FNM", "", "", "Invalid Character"},
        {"a@b", "NAM_FNM", "", "", "Invalid Character"},
        {" 12 = (x) ", "TXT_SRW", "12 = (x)", "12 = (x)", nullptr},
        {"anything@1", "LIC", "anything@1", "anything@1", nullptr},
        {"5", "LOV_XYZ", "5", "5", nullptr},
    };
    for (const auto& c : cases) check(c);
}

// The conversion only decides whether the text is accepted; the result keeps the typed spelling,
// so 1.2.1999 is not padded. Calendar rules apply: 29.02 passes for 2000, a leap year, and fails
// for 1999. Empty input is an error here, unlike in the number codes.
TEST_F(ValueFormats, DatesAreReturnedAsTypedWhenTheyConvert) {
    const Case cases[] = {
        {"11.11.1999", "DTM_NBR", "11.11.1999", "11.11.1999", nullptr},
        {" 1.2.1999 ", "DTM_NBR", "1.2.1999", "1.2.1999", nullptr},
        {"01.02.99", "DTM_NBR", "01.02.99", "01.02.99", nullptr},
        {"29.02.2000", "DTM_NBR", "29.02.2000", "29.02.2000", nullptr},
        {"1999-11-11", "DTM_NBR", "1999-11-11", "1999-11-11", nullptr},
        {"29.02.1999", "DTM_NBR", "", "", "Type mismatch"},
        {"32.1.2000", "DTM_NBR", "", "", "Type mismatch"},
        {"1.13.2000", "DTM_NBR", "", "", "Type mismatch"},
        {"11/11/1999", "DTM_NBR", "", "", "Type mismatch"},
        {"gestern", "DTM_NBR", "", "", "Type mismatch"},
        {"", "DTM_NBR", "", "", "Type mismatch"},
    };
    for (const auto& c : cases) check(c);

    // Two-digit years turn at 30: 29 becomes 2029 and 30 becomes 1930. The point form is read as
    // day, month, year and the hyphen form as year, month, day.
    QDate d;
    ASSERT_TRUE(TextToDate(QStringLiteral("1.2.29"), &d));
    EXPECT_EQ(d, QDate(2029, 2, 1));
    ASSERT_TRUE(TextToDate(QStringLiteral("1.2.30"), &d));
    EXPECT_EQ(d, QDate(1930, 2, 1));
    ASSERT_TRUE(TextToDate(QStringLiteral("2001-9-3"), &d));
    EXPECT_EQ(d, QDate(2001, 9, 3));
}

TEST_F(ValueFormats, ChecksNeverClearAnEarlierMessage) {
    // Callers can run several checks in a row and still find the first error, provided that none
    // of the successful ones touches the message.
    TxtMsg = QStringLiteral("earlier");
    EXPECT_EQ(VerInpValue(QStringLiteral("7"), QStringLiteral("NBR_3_0")), "007");
    EXPECT_EQ(VerInpValue(QStringLiteral("12,5"), QStringLiteral("NBR_3,2")), "12.50");
    EXPECT_EQ(VerInpValue(QStringLiteral("1.1.2000"), QStringLiteral("DTM_NBR")), "1.1.2000");
    EXPECT_EQ(FmtValue(QStringLiteral("5"), QStringLiteral("NBR_4,2")), "5.00");
    EXPECT_EQ(GetInvChar(QStringLiteral("123"), QStringLiteral("0123456789"), 1), 0);
    EXPECT_EQ(TxtMsg, "earlier");
    // An error replaces it.
    VerInpValue(QStringLiteral("1000"), QStringLiteral("NBR_3_0"));
    EXPECT_EQ(TxtMsg, "Overflow");
}

// Display is more lenient than input: 1234 under NBR_3_0 is shown in full instead of giving an
// Overflow, and exponent forms such as 1.5E+07 are accepted although typed 1e3 is refused. Surplus
// decimals are cut, so 1.005 shows as 1.00.
TEST_F(ValueFormats, DisplayTextsOfStoredValues) {
    struct { const char* val; const char* code; const char* eng; const char* ger; } cases[] = {
        {"90", "NBR_4,2", "90.00", "90,00"},
        {".333", "NBR_4,2", "0.33", "0,33"},
        {".339", "NBR_4,2", "0.33", "0,33"},   // cut, not rounded
        {"-.5", "NBR_4,2", "-.50", "-,50"},
        {" 12.5", "NBR_4,2", "12.50", "12,50"},
        {"-45", "NBR_3,2", "-45.00", "-45,00"},
        {"1.005", "NBR_1,2", "1.00", "1,00"},
        {"1E-06", "NBR_4,2", "0.00", "0,00"},
        {"1.5E+07", "NBR_4,2", "15000000.00", "15000000,00"},
        {"7", "NBR_3_0", "007", "007"},
        {"0", "NBR_3_0", "000", "000"},
        {"1234", "NBR_3_0", "1234", "1234"},
        {"5", "NBR_2_", "5", "5"},
        {" Text ", "TXT_SRW", "Text", "Text"},
        {"100", "LOV_RCT", "100", "100"},
    };
    for (const auto& c : cases) {
        for (const char* lng : {"ENG", "GER"}) {
            LngKvr = QString::fromLatin1(lng);
            TxtMsg.clear();
            EXPECT_EQ(FmtValue(QString::fromLatin1(c.val), QString::fromLatin1(c.code)),
                      QString::fromLatin1(LngKvr == "GER" ? c.ger : c.eng))
                << c.val << " " << c.code << " " << lng;
            EXPECT_EQ(TxtMsg, QString());
        }
    }
    // A stored Single shows from its shortest text.
    LngKvr = QStringLiteral("ENG");
    // The float nearest to 0.29 lies just below it, so cutting its exact value to two decimals
    // would show 0.28; going through the shortest text keeps 0.29.
    EXPECT_EQ(FmtValue(SngText(0.29f), QStringLiteral("NBR_4,2")), "0.29");
    EXPECT_EQ(FmtValue(SngText(12.35f), QStringLiteral("NBR_4,2")), "12.35");
    EXPECT_EQ(FmtValue(SngText(-0.05f), QStringLiteral("NBR_3,2")), "-.05");
}

// The last argument selects the mode: 1 finds the first character outside the given set, 0 the
// first one inside it. Positions count from 1, so the a in 12a4 is at 3, and 0 means nothing was
// found.
TEST_F(ValueFormats, InvalidCharacterSearchBothModes) {
    const QString digits = QStringLiteral("0123456789");
    EXPECT_EQ(GetInvChar(QStringLiteral("12a4"), digits, 1), 3);
    EXPECT_EQ(TxtMsg, "Invalid Character");
    TxtMsg.clear();
    EXPECT_EQ(GetInvChar(QStringLiteral("ab3d"), digits, 0), 3);
    EXPECT_EQ(TxtMsg, "Invalid Character");
    TxtMsg.clear();
    // With no hit the message stays untouched, and an empty text has no hit in either mode.
    EXPECT_EQ(GetInvChar(QStringLiteral("abc"), digits, 0), 0);
    EXPECT_EQ(GetInvChar(QString(), digits, 1), 0);
    EXPECT_EQ(GetInvChar(QString(), digits, 0), 0);
    EXPECT_EQ(TxtMsg, QString());
}
