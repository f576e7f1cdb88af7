#include "core/MoneyText.h"

#include <charconv>
#include <cmath>

namespace {

std::string wholeDigits(double whole) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
    if (res.ec != std::errc()) return "0";
    return std::string(buf, res.ptr);
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::string toCurrency(double amount, int /*decimals*/, const std::string& prefix,
                       const std::string& negativeStyle) {
    if (!std::isfinite(amount)) amount = 0;
    double rounded = std::floor(amount * 100 + 0.5) / 100;
    if (!std::isfinite(rounded)) rounded = amount;  // beyond double range when scaled
    const double whole = std::floor(std::fabs(rounded));
    const double fraction = std::floor((std::fabs(amount) - whole) * 100 + 0.5) / 100;
    long long cents = std::llround(fraction * 100);
    if (cents < 0) cents = 0;
    if (cents > 99) cents = 99;
    std::string decimals = std::to_string(cents);
    if (decimals.size() < 2) decimals = "0" + decimals;

    std::string text = prefix + groupThousands(wholeDigits(whole)) + "." + decimals;
    if (amount < 0) {
        if (negativeStyle == "()") return "(" + text + ")";
        return negativeStyle + text;
    }
    return text;
}
