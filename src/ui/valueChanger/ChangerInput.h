#pragma once

// The value changer's rules for what the provider typed, apart from the screen: how numbers
// are written for a format, which texts are numbers, and what ending the changer does.

#include <optional>
#include <string>
#include <string_view>

namespace changer {

// A number written for a format: "%d" cuts toward zero ("2.7" -> "2"), "%.Nf" writes N
// decimals rounded half-up ("%.2f": 2.675 -> "2.68"), "%f" six decimals; without a format, or
// with one of another kind, the number is written plainly (at most 14 significant digits).
std::string writeNumber(double value, const std::string& format);

// A typed number: blanks around it, then digits with at most one decimal point and at least
// one digit ("12", "2.5", ".5", "7."). Signs, exponents, hex, "inf", "nan", thousands
// separators and trailing junk are refused. A leading "-" is reported by isNegative.
std::optional<double> parseEntry(std::string_view text);
// The text is a number with a leading "-" (refused: quantities and amounts are never
// negative).
bool isNegative(std::string_view text);

struct Rules {
    double value = 0;  // the starting value
    std::string format;
    std::optional<double> min_value, max_value;
};

// What ending the changer leads to.
struct Outcome {
    enum class Kind { Refused, Unchanged, Confirm };
    Kind kind = Kind::Refused;
    // Refused: the alert's message, and the field's text once it is closed (nullopt: the
    // field keeps what was typed).
    std::string message;
    std::optional<std::string> correction;
    // Unchanged and Confirm: the number as written, and the written text; what the provider
    // confirms is what is sent.
    double number = 0;
    std::string written;
};

// The ending rule: the text must be a number that is not negative and, as typed, within the
// bounds (a bound refused puts the bound, written, into the field); it is written with the
// format, and it is a change when the written number differs from the starting value as
// written.
Outcome judgeEntry(std::string_view text, const Rules& rules);

}  // namespace changer
