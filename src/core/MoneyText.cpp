/*
 * Formats the magnitude first and puts the sign on last, so that rounding and grouping deal with
 * plain digits.
 */
#include "core/MoneyText.h"

#include <cmath>

#include "core/NumberText.h"

namespace {

std::string groupThousands(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where a multiple of three digits is still to come: "1234" has three left
        // at i = 1, giving "1,234".
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::string toCurrency(double amount, int /*decimals*/, const std::string& prefix,
                       const std::string& negativeStyle) {
    if (!std::isfinite(amount)) amount = 0;
    // Whole cents, half-up on the amount as written (2.675 -> 2.68).
    const std::string fixed = toFixedHalfUp(std::fabs(amount), 2);
    const size_t dot = fixed.find('.');
    std::string text = prefix + groupThousands(fixed.substr(0, dot)) + fixed.substr(dot);
    // The prefix is already in the text, so -5 with "$" becomes "-$5.00" or "($5.00)".
    if (amount < 0) {
        if (negativeStyle == "()") return "(" + text + ")";
        return negativeStyle + text;
    }
    return text;
}
