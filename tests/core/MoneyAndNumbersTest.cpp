/*
 * Checks the conversions between numbers and text: currency amounts, plain numbers, fixed decimals
 * and parsing back. Most tests run a table of inputs and expected strings through one function and
 * print the input when a row fails. The formatting tests share one theme, rounding half up on the
 * decimal digits a person would write, not on the binary value a double holds. The tests keep no
 * shared state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/MoneyText.h"
#include "core/NumberText.h"

namespace {

TEST(ToCurrency, Table) {
    struct Case {
        double amount;
        const char* prefix;
        const char* style;
        const char* expected;
    };
    // The minus sign goes before the prefix, so -5 with "$" is "-$5.00". Style "()" puts brackets
    // around a negative amount in place of the sign and leaves a positive one as it is, so 12
    // stays "12.00". Grouping comes after rounding: 999.995 becomes 1000.00 and so gains its
    // comma.
    const Case cases[] = {
        {1234.5, "", "-", "1,234.50"},
        {0, "", "-", "0.00"},
        {1234567.891, "", "-", "1,234,567.89"},
        {-5, "", "-", "-5.00"},
        {0.125, "", "-", "0.13"},
        {2.675, "", "-", "2.68"},
        {1.005, "", "-", "1.01"},
        {19.99, "", "-", "19.99"},
        {1234.565, "$", "-", "$1,234.57"},
        {999.995, "", "-", "1,000.00"},
        {-0.001, "", "-", "-0.00"},
        {999, "", "-", "999.00"},
        {1000, "", "-", "1,000.00"},
        {100000, "", "-", "100,000.00"},
        {0.999, "", "-", "1.00"},
        {1234.5, "$", "-", "$1,234.50"},
        {-5, "$", "-", "-$5.00"},
        {-1234.5, "$", "()", "($1,234.50)"},
        {12, "", "()", "12.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toCurrency(c.amount, 2, c.prefix, c.style), c.expected) << c.amount;
    }
}

TEST(ToCurrency, DecimalsArgumentIsNotHonoured) {
    EXPECT_EQ(toCurrency(2.5, 0), "2.50");
    EXPECT_EQ(toCurrency(2.5, 4), "2.50");
}

TEST(ToCurrency, ExtremeValuesStayReadable) {
    EXPECT_EQ(toCurrency(1e15), "1,000,000,000,000,000.00");
    EXPECT_EQ(toCurrency(NAN), "0.00");
    EXPECT_EQ(toCurrency(INFINITY), "0.00");
    // This is close to the largest double, so multiplying it by 100 would overflow to infinity.
    // Only some text is required here, not exact digits.
    EXPECT_FALSE(toCurrency(1.7e308).empty());
}

TEST(NumberToText, FourteenSignificantDigitsNoTrailingZeros) {
    struct Case {
        double value;
        const char* expected;
    };
    // One third shows the limit of fourteen digits, and 12345678901234 just fits it. 1e20 does not
    // and falls back to exponent form. Negative zero loses its sign.
    const Case cases[] = {
        {0.15 * 100, "15"},
        {0.15, "0.15"},
        {5, "5"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.33333333333333"},
        {-0.0, "0"},
        {1e20, "1e+20"},
        {123456.789, "123456.789"},
        {12345678901234, "12345678901234"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberToText(c.value), c.expected) << c.expected;
}

TEST(ToNumber, NumberConversion) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Blanks around the number are accepted, but the rest must be consumed whole, so "12abc" gives
    // nothing. Words for infinity and NaN, and a value too large for a double such as 1e999, are
    // refused too.
    const Case cases[] = {
        {"12", 12},
        {" 12\t", 12},
        {"-5", -5},
        {"+5", 5},
        {"1.5", 1.5},
        {"1e3", 1000},
        {"0x10", 16},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"--5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"0x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(toNumber(std::string_view(c.text)), c.expected) << c.text;
    EXPECT_EQ(toNumber(nlohmann::json(3)), 3);
    EXPECT_EQ(toNumber(nlohmann::json("7")), 7);
    // A JSON boolean is not taken as 1.
    EXPECT_EQ(toNumber(nlohmann::json(true)), std::nullopt);
    EXPECT_EQ(toNumber(nlohmann::json::array()), std::nullopt);
}

// A carry may lengthen the number (9.995 gives "10.00"), a negative count of decimals acts as 0,
// and a result that rounds to zero drops its minus sign, unlike toCurrency.
TEST(FixedFormats, HalfUpOnTheNumberAsWritten) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // printf rounds the binary value: 2.675 -> "2.67", 0.125 -> "0.12", 1.005 -> "1.00".
    const Case cases[] = {
        {2.675, 2, "2.68"},  {0.125, 2, "0.13"},  {1.005, 2, "1.01"},
        {0.285, 2, "0.29"},  {9.995, 2, "10.00"}, {99.5, 0, "100"},
        {2.4, 0, "2"},       {0.0001, 2, "0.00"}, {-0.125, 2, "-0.13"},
        {-0.001, 2, "0.00"}, {1e-7, 2, "0.00"},   {1e20, 1, "100000000000000000000.0"},
        {12, 3, "12.000"},   {NAN, 2, "0.00"},    {INFINITY, 2, "0.00"},
        {2.5, -1, "3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toFixedHalfUp(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    }
}

TEST(FixedFormats, TwoDecimalsAndTruncation) {
    EXPECT_EQ(formatFixed2(1.5), "1.50");
    EXPECT_EQ(formatFixed2(2), "2.00");
    EXPECT_EQ(formatFixed2(2.675), "2.68");
    EXPECT_EQ(formatTruncated(2.5), "2");
    // The cut goes towards zero; rounding down would give -3.
    EXPECT_EQ(formatTruncated(-2.5), "-2");
    EXPECT_EQ(formatTruncated(0.4), "0");
}

TEST(WholeNumberText, DigitsOnly) {
    EXPECT_TRUE(isWholeNumberText("55"));
    EXPECT_TRUE(isWholeNumberText("007"));
    EXPECT_FALSE(isWholeNumberText(""));
    EXPECT_FALSE(isWholeNumberText("5.5"));
    EXPECT_FALSE(isWholeNumberText("-5"));
    EXPECT_FALSE(isWholeNumberText("55a"));
    EXPECT_FALSE(isWholeNumberText(" 55"));
}

}  // namespace
