#include "models/OrderSearch.h"

#include "core/NumberText.h"

namespace {

// "jan".."dec": the lower-case English abbreviations the date search looks for.
constexpr const char* kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                     "jul", "aug", "sep", "oct", "nov", "dec"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

OrderSearchQuery::OrderSearchQuery(std::string_view lowerQuery)
    : text(lowerQuery), number(toNumber(lowerQuery)) {
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            hasDigit = true;
            // A day number occurs in the query when its digits do: one digit, or two (10-31).
            if (c != '0') dayIn[static_cast<size_t>(c - '0')] = true;
            if (i + 1 < n && isDigit(text[i + 1])) {
                const int two = (c - '0') * 10 + (text[i + 1] - '0');
                if (two >= 10 && two <= 31) dayIn[static_cast<size_t>(two)] = true;
            }
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            hasLetter = true;
            if (i + 2 < n) {
                for (size_t m = 0; m < 12; ++m) {
                    if (text.compare(i, 3, kMonths[m]) == 0) monthIn[m] = true;
                }
            }
        } else if (c == '\0') {
            hasSeparator = true;
        }
    }
}
