/*
 * Pins down number rounding, number-to-text and text-to-number conversion, mostly through tables
 * of inputs and expected results. The tables stream the input into a failure message, so a failing
 * row can be told apart. The last test changes process-wide locale settings and puts them back.
 */
#include "platform/files/Numbers.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace kvr;

TEST(Numbers, RoundingIsHalfToEvenAndCutTruncates) {
    // Negative inputs separate the last two columns: for -2.5 Fix cuts toward zero to -2, while
    // Int goes down to -3.
    struct { double in, round, fix, floor; } cases[] = {
        {2.5, 2, 2, 2},    {3.5, 4, 3, 3},   {-2.5, -2, -2, -3}, {-3.5, -4, -3, -4},
        {0.5, 0, 0, 0},    {1.5, 2, 1, 1},   {2.4999, 2, 2, 2},  {-0.7, -1, -0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.in), c.round) << c.in;
        EXPECT_EQ(Fix(c.in), c.fix) << c.in;
        EXPECT_EQ(Int(c.in), c.floor) << c.in;
    }
    // Out-of-range values stop at the nearest limit; wrapping to 16 bits would give -31073 here.
    EXPECT_EQ(ToInt16(99999), 32767);
    EXPECT_EQ(ToInt16(-40000.0), -32768);
    EXPECT_FALSE(FitsInt16(32767.5));  // rounds to 32768
    EXPECT_TRUE(FitsInt16(32766.5));   // rounds to 32766
}

TEST(Numbers, ShortestTexts) {
    // Seven significant digits at most: 1234567 still fits, while 12345678 needs eight and becomes
    // 1.234568E+07.
    struct { float in; const char* text; } sng[] = {
        {0.29f, ".29"},        {0.5f, ".5"},        {-0.5f, "-.5"},    {3.0f, "3"},
        {0.5500001f, ".5500001"}, {12.5f, "12.5"},  {0.05f, ".05"},    {-123.0f, "-123"},
        {1.0f / 3, ".3333333"}, {0.0f, "0"},        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"}, {100.0f, "100"}, {90.0f, "90"},
    };
    for (const auto& c : sng) EXPECT_EQ(SngText(c.in), QString::fromLatin1(c.text)) << c.in;
    EXPECT_EQ(DblText(1000000000.0), "1000000000");
    EXPECT_EQ(DblText(50000000000.0), "50000000000");
    EXPECT_EQ(DblText(1e15), "1E+15");
    // The sum is 0.30000000000000004 as a double; the text rounds that tail away.
    EXPECT_EQ(DblText(0.1 + 0.2), ".3");
    EXPECT_EQ(StrSng(0.5f), " .5");
    EXPECT_EQ(StrSng(-0.5f), "-.5");
    EXPECT_EQ(StrInt(3), " 3");
    // The leading blank stands where a minus would go; PrintInt adds a trailing one, StrInt does
    // not.
    EXPECT_EQ(PrintInt(3), " 3 ");
    EXPECT_EQ(PrintInt(-3), "-3 ");
    EXPECT_EQ(PrintInt(2085), " 2085 ");
    EXPECT_EQ(StrDbl(1000000000.0), " 1000000000");
}

TEST(Numbers, ValReadsTheLeadingNumber) {
    // Blanks between digits are skipped, and reading stops at the first character that doesn't
    // fit: "1e" lacks exponent digits and gives 1. &HFFFF reads as a signed 16-bit value, hence
    // -1.
    struct { const char* in; double v; } cases[] = {
        {"120 '. comment", 120}, {" 2085 ", 2085}, {"1.2.3", 1.2},   {"90,5", 90},
        {"", 0},                 {"abc", 0},       {"-.5", -0.5},    {"1 2 3", 123},
        {"&H10", 16},            {"&HFFFF", -1},   {"1E3", 1000},    {"1e", 1},
        {"+7", 7},               {"- 5", -5},      {"16776960", 16776960},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.in)), c.v) << c.in;
}

TEST(Numbers, TextsIgnoreTheProcessLocale) {
    // Qt's default locale needs no system locale: this part runs everywhere.
    const QLocale qtBefore;
    // German writes a decimal comma and groups with dots, so locale-aware code could give "12,5"
    // or "1.234".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SngText(12.5f), "12.5");
    EXPECT_EQ(StrDbl(-1234.5), "-1234.5");
    EXPECT_EQ(PrintInt(1234), " 1234 ");
    EXPECT_DOUBLE_EQ(Val("12.5"), 12.5);
    QLocale::setDefault(qtBefore);
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string behind the returned pointer.
    const std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so the skip leaves no locale to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
    EXPECT_EQ(SngText(12.5f), "12.5");
    EXPECT_DOUBLE_EQ(Val("12.5"), 12.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}
