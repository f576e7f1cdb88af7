/*
 * Converts between doubles and text through to_chars and from_chars, which ignore the process
 * locale. Reading strips blanks, sign and hex prefix by hand and then insists that the rest is one
 * complete finite number. Fixed-decimal writing works on decimal digits held as text, so rounding
 * follows the number as written; formatFixed2 is that same path with two decimals. Values that
 * cannot be written come out as zero.
 */
#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::string_view trimBlanks(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string numberToText(double value) {
    if (value == 0) return "0";  // also folds -0
    char buf[64];
    // General format switches to an exponent once the whole part needs more than 14 digits: 1e14
    // becomes "1e+14".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 14);
    if (res.ec != std::errc()) return "0";
    return std::string(buf, res.ptr);
}

std::optional<double> toNumber(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    auto fmt = std::chars_format::general;
    // from_chars does not accept a "0x" prefix, so it is cut off here. A bare "0x" is too short
    // for this branch and fails below, where parsing stops at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        fmt = std::chars_format::hex;
        text.remove_prefix(2);
    }
    // from_chars would take these on its own; a sign was already consumed above.
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    double value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value, fmt);
    // The parse must reach the end of the text, so "12abc" gives nothing instead of 12.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts words such as "inf" and "nan"; they are turned away here.
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> toNumber(const nlohmann::json& value) {
    if (value.is_number()) {
        double d = value.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return d;
    }
    if (value.is_string()) return toNumber(std::string_view(value.get_ref<const std::string&>()));
    return std::nullopt;
}

namespace {

// Adds one to the last digit of a run of decimal digits, carrying leftwards ("199" -> "200",
// "99" -> "100").
void incrementDigits(std::string& digits) {
    // The index is tested before it is decremented, so the unsigned counter stops at 0 instead of
    // wrapping.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached when every digit was 9; the text grows by one digit, which the caller must allow
    // for.
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string toFixedHalfUp(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    decimals = std::clamp(decimals, 0, 15);
    const bool negative = std::signbit(value);
    // The shortest text that reads back as the same double: the number as it was written.
    char buf[400];
    // Without a precision this gives the shortest exact form, so 2.675 yields "2.675" and not its
    // longer binary expansion. The largest double has 309 whole digits and the smallest ones need
    // under 330 characters, so the buffer suffices.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (res.ec != std::errc()) return "0";
    const std::string_view shortest(buf, static_cast<size_t>(res.ptr - buf));
    const size_t dot = shortest.find('.');
    std::string whole(shortest.substr(0, dot));
    std::string fraction(dot == std::string_view::npos ? "" : shortest.substr(dot + 1));
    // The first dropped digit alone decides. For 2.675 at two decimals the fraction is "675", its
    // digit at index 2 is 5, and the result goes up. This must be read before the resize below
    // cuts that digit off.
    const bool roundUp = fraction.size() > static_cast<size_t>(decimals) &&
                         fraction[static_cast<size_t>(decimals)] >= '5';
    fraction.resize(static_cast<size_t>(decimals), '0');
    // Whole and fraction are joined so that a carry can cross the point: 9.999 at two decimals
    // gives "999", then "1000". Counting the split from the right end then yields "10.00".
    std::string digits = whole + fraction;
    if (roundUp) incrementDigits(digits);
    const size_t wholeLength = digits.size() - fraction.size();
    std::string out = digits.substr(0, wholeLength);
    if (decimals > 0) out += "." + digits.substr(wholeLength);
    // Tested after rounding, so -0.001 at two decimals is written "0.00" without a sign.
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? "-" + out : out;
}

std::string formatFixed2(double value) {
    return toFixedHalfUp(value, 2);
}

std::string formatTruncated(double value) {
    if (!std::isfinite(value)) return "0";
    double whole = std::trunc(value);
    // Truncating -0.5 gives negative zero, which would otherwise be written "-0".
    if (whole == 0) return "0";
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
    if (res.ec != std::errc()) return "0";
    return std::string(buf, res.ptr);
}

bool isWholeNumberText(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
