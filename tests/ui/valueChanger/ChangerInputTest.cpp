// What the value changer accepts, how it writes numbers, and what ending it leads to.
#include <gtest/gtest.h>

#include "ui/valueChanger/ChangerInput.h"

using changer::Outcome;

namespace {

// An entry counts as a number only if it is digits with at most one point, and blanks around it
// are ignored. The strings C's number parsing would take as well, such as "inf", "0x10" and "1e3",
// must give nothing. Signed texts give nothing here either; isNegative tells them apart so that
// they can get their own message.
TEST(ChangerInput, OnlyPlainDecimalTextsAreNumbers) {
    struct Case {
        const char* text;
        // Compared as a whole optional, so "0" (the number zero) and "" (no number) stay different
        // results.
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"12", 12},
        {" 2.5 ", 2.5},
        {".5", 0.5},
        {"7.", 7},
        {"0", 0},
        {"19.99", 19.99},
        {"007", 7},
        {"", std::nullopt},
        {" ", std::nullopt},
        {".", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
        {"1e3", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"+5", std::nullopt},
        {"-5", std::nullopt},
        {"5 5", std::nullopt},
        {"infinity", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(changer::parseEntry(c.text), c.expected) << c.text;
    // A minus alone is not enough: a number has to follow it, so "-" and "-abc" are merely not
    // numbers.
    EXPECT_TRUE(changer::isNegative("-5"));
    EXPECT_TRUE(changer::isNegative(" -0.5"));
    EXPECT_FALSE(changer::isNegative("-"));
    EXPECT_FALSE(changer::isNegative("-abc"));
    EXPECT_FALSE(changer::isNegative("5"));
}

// "%d" cuts the fraction off (2.7 gives "2"), while fixed decimals round halves up as a person
// would. Plain printf would fail several rows: 2.675 and 1.005 are stored slightly below their
// decimal text and would print 2.67 and 1.00, and the exact half 0.125 would go to the even digit,
// 0.12.
TEST(ChangerInput, NumbersAreWrittenForTheFormat) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // The empty format, "%s" and "%.99f" fall back to the shortest text of the number. Handing a
    // double to printf's "%s" would be undefined behaviour, so a format has to be checked before
    // use.
    const Case cases[] = {
        {2.7, "%d", "2"},
        {2, "%d", "2"},
        {0.5, "%d", "0"},
        {2.675, "%.2f", "2.68"},
        {0.125, "%.2f", "0.13"},
        {1.005, "%.2f", "1.01"},
        {19.99, "%.2f", "19.99"},
        {30, "%.2f", "30.00"},
        {2.5, "%.0f", "3"},
        {1.25, "%.1f", "1.3"},
        {2.5, "%f", "2.500000"},
        {2.5, "", "2.5"},
        {3, "", "3"},
        {2.5, "%s", "2.5"},
        {2.5, "%.99f", "2.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(changer::writeNumber(c.value, c.format), c.expected)
            << c.value << " " << c.format;
    }
}

TEST(ChangerInput, EndingRefusesConfirmsOrEndsUnchanged) {
    // The fields are the starting value, the format and the optional lower and upper bound.
    const changer::Rules radius{12, "%.2f", 5, 30};
    const changer::Rules quantity{3, "%d", std::nullopt, std::nullopt};
    const changer::Rules amount{0, "%.2f", std::nullopt, std::nullopt};
    struct Case {
        const char* text;
        const changer::Rules* rules;
        Outcome::Kind kind;
        // Holds the message in Refused rows and the written number in the others. The number
        // column is compared only in the others, so its 0 in Refused rows means nothing.
        const char* writtenOrMessage;
        std::optional<std::string> correction;
        double number;
    };
    using K = Outcome::Kind;
    const Case cases[] = {
        // Unchanged: the starting value as the field shows it.
        {"12.00", &radius, K::Unchanged, "12.00", {}, 12},
        {"12.001", &radius, K::Unchanged, "12.00", {}, 12},
        {"3", &quantity, K::Unchanged, "3", {}, 3},
        {"3.9", &quantity, K::Unchanged, "3", {}, 3},
        {"0", &amount, K::Unchanged, "0.00", {}, 0},
        // Confirmed as written, and the written number is what is sent.
        {"2.7", &quantity, K::Confirm, "2", {}, 2},
        {"19.99", &amount, K::Confirm, "19.99", {}, 19.99},
        {"2.675", &amount, K::Confirm, "2.68", {}, 2.68},
        {"30", &radius, K::Confirm, "30.00", {}, 30},
        {"5", &radius, K::Confirm, "5.00", {}, 5},
        // Bounds hold for the number as typed: the message names the bound; closing it puts
        // the bound in the field.
        {"30.004", &radius, K::Refused, "Your value can't be more than 30", "30.00", 0},
        {"4.999", &radius, K::Refused, "Your value can't be less than 5", "5.00", 0},
        {"30.5", &radius, K::Refused, "Your value can't be more than 30", "30.00", 0},
        {"4.99", &radius, K::Refused, "Your value can't be less than 5", "5.00", 0},
        {"0", &radius, K::Refused, "Your value can't be less than 5", "5.00", 0},
        // Not numbers: a message, and the field keeps what was typed.
        {"", &radius, K::Refused, "Please enter a number.", {}, 0},
        {"  ", &amount, K::Refused, "Please enter a number.", {}, 0},
        {"-2", &quantity, K::Refused, "Your value can't be negative.", {}, 0},
        {"-0.5", &amount, K::Refused, "Your value can't be negative.", {}, 0},
        {"12abc",
         &amount,
         K::Refused,
         "\"12abc\" is not a number. Please enter a number such as 2 or 2.5.",
         {},
         0},
        {"inf",
         &radius,
         K::Refused,
         "\"inf\" is not a number. Please enter a number such as 2 or 2.5.",
         {},
         0},
        {"0x1F",
         &quantity,
         K::Refused,
         "\"0x1F\" is not a number. Please enter a number such as 2 or 2.5.",
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome o = changer::judgeEntry(c.text, *c.rules);
        EXPECT_EQ(o.kind, c.kind);
        // Branches on the expected kind, so a wrong outcome also reports which text was missing.
        if (c.kind == K::Refused) {
            EXPECT_EQ(o.message, c.writtenOrMessage);
            EXPECT_EQ(o.correction, c.correction);
        } else {
            EXPECT_EQ(o.written, c.writtenOrMessage);
            // The number comes from the written text, not the typed one: "2.675" is written "2.68"
            // and 2.68 is what counts.
            EXPECT_DOUBLE_EQ(o.number, c.number);
        }
    }
}

}  // namespace
