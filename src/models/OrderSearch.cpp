/*
 * Order search works in two halves: a query object scans the typed text once for a number, digits,
 * letters, month abbreviations and day numbers, and a key object stores what one order offers to
 * compare. matches() then reads only these prepared values, so no date is converted or text
 * lower-cased during a comparison. The key lower-cases its own texts but the query is taken as
 * given, so the caller must pass it in lower case.
 */
#include "models/OrderSearch.h"

#include "core/DateText.h"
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
            // Neighbouring digits are paired at each position, so "2024" marks 2, 4, 20 and 24;
            // the pair "02" is under 10 and adds nothing new.
            if (i + 1 < n && isDigit(text[i + 1])) {
                const int two = (c - '0') * 10 + (text[i + 1] - '0');
                if (two >= 10 && two <= 31) dayIn[static_cast<size_t>(two)] = true;
            }
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            hasLetter = true;
            // Month names are looked for at each letter, even inside a word, so both "march" and
            // "marta" mark March.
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

namespace {

void appendLower(std::string& out, const std::string& text) {
    out.reserve(out.size() + text.size() + 1);
    for (char c : text) out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
}

// Leaves -1 and 0 when there is no time or no local date for it; matches() relies on these two
// values to skip the date.
void monthDay(double time, signed char& month, signed char& day) {
    month = -1;
    day = 0;
    // No time given (0): there is no date to match.
    if (time == 0) return;
    if (auto t = localTimeOf(time)) {
        month = static_cast<signed char>(t->tm_mon);
        day = static_cast<signed char>(t->tm_mday);
    }
}

}  // namespace

OrderSearchKey::OrderSearchKey(std::initializer_list<const std::optional<std::string>*> texts,
                               std::optional<std::int64_t> id, double pickup, double dropoff)
    : id_(id) {
    bool first = true;
    for (const std::optional<std::string>* text : texts) {
        if (!text || !*text) continue;
        // The separator goes only between texts, so a query without that byte cannot match across
        // the end of one text and the start of the next.
        if (!first) text_.push_back('\0');
        first = false;
        appendLower(text_, **text);
    }
    // An empty query matches any present text; remember whether there is one.
    hasText_ = !first;
    monthDay(pickup, pickupMonth_, pickupDay_);
    monthDay(dropoff, dropoffMonth_, dropoffDay_);
}

bool OrderSearchKey::matches(const OrderSearchQuery& q) const {
    if (hasText_) {
        if (!q.hasSeparator) {
            if (text_.find(q.text) != std::string::npos) return true;
        } else {
            // The query holds the separator byte: compare piece by piece.
            size_t start = 0;
            while (start <= text_.size()) {
                size_t end = text_.find('\0', start);
                if (end == std::string::npos) end = text_.size();
                if (std::string_view(text_).substr(start, end - start).find(q.text) !=
                    std::string_view::npos) {
                    return true;
                }
                start = end + 1;
            }
        }
    }
    // The number must be equal as a whole: 12 finds order 12 but not order 123, unlike the
    // substring search in the texts.
    if (q.number) {
        if (id_ && static_cast<double>(*id_) == *q.number) return true;
    }
    // The range checks must come before the indexing, since a month of -1 cast to size_t would
    // read far outside the array.
    auto monthIn = [&q](signed char month) {
        return month >= 0 && q.monthIn[static_cast<size_t>(month)];
    };
    auto dayIn = [&q](signed char day) { return day > 0 && q.dayIn[static_cast<size_t>(day)]; };
    const bool pMonth = monthIn(pickupMonth_);
    const bool pDay = dayIn(pickupDay_);
    const bool dMonth = monthIn(dropoffMonth_);
    const bool dDay = dayIn(dropoffDay_);
    // Month and day must belong to the same date: with pickup on March 8 and delivery on April 9,
    // "mar 9" finds nothing. One of them alone is enough only if the query has no digit (for a
    // month) or no letter (for a day).
    return (pMonth && pDay) || (dMonth && dDay) || (pMonth && !q.hasDigit) ||
           (pDay && !q.hasLetter) || (dMonth && !q.hasDigit) || (dDay && !q.hasLetter);
}
