/*
 * Turns typed text into an outcome without touching the screen. judgeEntry trims the text, sorts
 * out empty, negative and unreadable entries, writes the number with the format, then checks the
 * bounds and compares with the starting value. Both the entry and the starting value go through
 * writeNumber, so they are compared in the same form.
 */
#include "ui/valueChanger/ChangerInput.h"

#include <charconv>
#include <cmath>

#include "core/NumberText.h"

namespace changer {

namespace {

// The result points into the caller's text, which must outlive it.
std::string_view trimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The decimals of a "%.Nf" / "%f" format; nothing for another kind.
std::optional<int> fixedDecimals(const std::string& format) {
    if (format == "%f") return 6;
    if (format.size() < 4 || format.rfind("%.", 0) != 0 || format.back() != 'f') return {};
    // Skips "%." and drops the final "f": "%.2f" has 4 characters, so 4 - 3 = 1 is left, the "2".
    const std::string_view digits(format.data() + 2, format.size() - 3);
    int n = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || n > 15) return {};
    return n;
}

Outcome refused(std::string message, std::optional<std::string> correction = std::nullopt) {
    Outcome o;
    o.message = std::move(message);
    o.correction = std::move(correction);
    return o;
}

}  // namespace

std::string writeNumber(double value, const std::string& format) {
    if (format == "%d" || format == "%i") return formatTruncated(value);
    if (std::optional<int> decimals = fixedDecimals(format)) return toFixedHalfUp(value, *decimals);
    return numberToText(value);
}

std::optional<double> parseEntry(std::string_view text) {
    text = trimBlanks(text);
    int digits = 0, points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    // The scan lets through a lone "." and "1.2.3", which are stopped here. It also keeps signs,
    // "inf" and "nan" from the conversion below, which would accept some of them.
    if (digits == 0 || points > 1) return std::nullopt;
    double value = 0;
    auto res =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // A run of digits too long for a double fails the conversion and counts as no number.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool isNegative(std::string_view text) {
    text = trimBlanks(text);
    // What follows the sign must itself be a number, so "-5" is negative but "-" and "-abc" are
    // not.
    return text.size() > 1 && text.front() == '-' && parseEntry(text.substr(1)).has_value();
}

Outcome judgeEntry(std::string_view text, const Rules& rules) {
    const std::string_view typed = trimBlanks(text);
    if (typed.empty()) return refused("Please enter a number.");
    // Must come before parseEntry, which refuses any sign: "-5" would otherwise be reported as not
    // a number.
    if (isNegative(typed)) return refused("Your value can't be negative.");
    const std::optional<double> entered = parseEntry(typed);
    if (!entered) {
        return refused("\"" + std::string(typed) +
                       "\" is not a number. Please enter a number such as 2 or 2.5.");
    }
    Outcome o;
    o.written = writeNumber(*entered, rules.format);
    // Read back from the written text so that number and text agree: 2.675 with "%.2f" gives
    // "2.68" and the number 2.68.
    o.number = toNumber(std::string_view(o.written)).value_or(*entered);
    // The bounds hold for what was typed: 4.999 is below 5 though "%.2f" writes it 5.00.
    if (rules.min_value && *entered < *rules.min_value) {
        return refused("Your value can't be less than " + numberToText(*rules.min_value),
                       writeNumber(*rules.min_value, rules.format));
    }
    if (rules.max_value && *entered > *rules.max_value) {
        return refused("Your value can't be more than " + numberToText(*rules.max_value),
                       writeNumber(*rules.max_value, rules.format));
    }
    const std::string start = writeNumber(rules.value, rules.format);
    const double startNumber = toNumber(std::string_view(start)).value_or(rules.value);
    // With "%d" a starting value of 2.5 is written "2", so typing 2.9, also written "2", is no
    // change.
    o.kind = o.number == startNumber ? Outcome::Kind::Unchanged : Outcome::Kind::Confirm;
    return o;
}

}  // namespace changer
