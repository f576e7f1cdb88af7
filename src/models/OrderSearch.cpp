#include "models/OrderSearch.h"

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/Utils.h"

OrderSearchQuery::OrderSearchQuery(std::string_view lowerQuery)
    : text(lowerQuery), number(toNumber(lowerQuery)) {
    for (char c : text) {
        if (c >= '0' && c <= '9') hasDigit = true;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) hasLetter = true;
        if (c == '\0') hasSeparator = true;
    }
    for (int m = 0; m < 12; ++m) {
        monthIn[m] = text.find(toLowerAscii(kMonthShortNames[m])) != std::string::npos;
    }
    if (hasDigit) {
        for (int d = 1; d <= 31; ++d) dayIn[d] = text.find(std::to_string(d)) != std::string::npos;
    }
}
