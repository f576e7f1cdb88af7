/*
 * Turns Unix seconds into the date texts shown on screens. Each formatter first goes through
 * localTimeOf and returns a placeholder when that gives nothing. toDate and toTransactionDate also
 * ask wallClockNow, so a clock set with setWallClock decides what counts as "Today".
 */
#include "core/DateText.h"

#include <cmath>

#include "core/NumberText.h"

const char* const kMonthNames[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};
const char* const kMonthShortNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts with Sunday because it is indexed by tm_wday, where Sunday is 0.
const char* const kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

namespace {

// A static inside the function is built on first use, so the clock can be set even from another
// file's static initialiser.
WallClock& clockSlot() {
    static WallClock clock;
    return clock;
}

std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// Hours 0 and 12 both read as 12, and 13 becomes 1.
int hour12(int hour24) {
    int h = hour24 % 12;
    return h == 0 ? 12 : h;
}

struct HourText {
    std::string hour;
    std::string suffix;
};

HourText hourText(const std::tm& t) {
    HourText h{std::to_string(hour12(t.tm_hour)), t.tm_hour < 12 ? "am" : "pm"};
    // Minutes are not looked at, so 12:30pm reads "Noon" too; midnight stays "12am".
    if (h.hour == "12" && h.suffix == "pm") return {"Noon", ""};
    return h;
}

std::string rangeText(const std::tm& start, const std::tm& end) {
    HourText s = hourText(start);
    HourText e = hourText(end);
    // A shared suffix is written once, at the end. Noon has an empty suffix and so differs from
    // both: 10 to 12 gives "10am-Noon".
    if (s.suffix == e.suffix) s.suffix.clear();
    return s.hour + s.suffix + "-" + e.hour + e.suffix;
}

}  // namespace

void setWallClock(WallClock clock) {
    clockSlot() = std::move(clock);
}

double wallClockNow() {
    if (clockSlot()) return clockSlot()();
    return static_cast<double>(std::time(nullptr));
}

std::optional<std::tm> localTimeOf(double unixSeconds) {
    // Far beyond any real date; keeps the conversion to time_t defined.
    if (!std::isfinite(unixSeconds) || std::fabs(unixSeconds) > 1e14) return std::nullopt;
    // Rounds down before 1970 as well: -0.5 becomes -1, where a plain cast would give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm out{};
    if (localtime_r(&t, &out) == nullptr) return std::nullopt;
    // The callers index the name tables with these two fields unchecked.
    if (out.tm_mon < 0 || out.tm_mon > 11 || out.tm_wday < 0 || out.tm_wday > 6) {
        return std::nullopt;
    }
    return out;
}

std::string toDate(std::optional<double> start, std::optional<double> end, bool longDate,
                   bool rangeOnly) {
    if (!start) return "--";
    const double now = wallClockNow();
    auto startTm = localTimeOf(*start);
    if (!startTm) return "--";
    auto endTm = localTimeOf(end.value_or(now));
    // An end that cannot be converted falls back to the start, so the range repeats the same hour.
    if (!endTm) endTm = startTm;

    if (rangeOnly) return rangeText(*startTm, *endTm);
    if (longDate) {
        return std::string(kMonthNames[startTm->tm_mon]) + " " + std::to_string(startTm->tm_mday) +
               ", " + std::to_string(startTm->tm_year + 1900);
    }

    std::string label =
        std::string(kMonthNames[startTm->tm_mon]) + " " + std::to_string(startTm->tm_mday);
    const std::string weekday = kWeekdayNames[startTm->tm_wday];
    const double distance = std::fabs(*start - now);
    auto nowTm = localTimeOf(now);
    auto tomorrowTm = localTimeOf(now + 86400);
    // The weekday alone would also match a week away, and the distance alone would match tomorrow
    // morning. On Friday at 10pm, a Saturday 9am start is 39600 seconds off but not on a Friday,
    // so it is not "Today".
    if (distance < 86400 && nowTm && weekday == kWeekdayNames[nowTm->tm_wday]) label = "Today";
    // Two days are allowed because late tomorrow can be almost 48 hours from early today.
    if (distance < 172800 && tomorrowTm && weekday == kWeekdayNames[tomorrowTm->tm_wday]) {
        label = "Tomorrow";
    }
    return label + ", " + weekday + " " + rangeText(*startTm, *endTm);
}

std::string toTransactionDate(double time) {
    auto t = localTimeOf(time);
    if (!t) return "--";
    auto today = localTimeOf(wallClockNow());
    std::string prefix;
    if (today && today->tm_year == t->tm_year && today->tm_yday == t->tm_yday) {
        prefix = "Today, ";
    } else {
        prefix = std::string(kMonthNames[t->tm_mon]) + " " + std::to_string(t->tm_mday) + " " +
                 std::to_string(t->tm_year + 1900) + ", ";
    }
    return prefix + " " + std::to_string(hour12(t->tm_hour)) + ":" + twoDigits(t->tm_min) +
           (t->tm_hour < 12 ? "am" : "pm");
}

std::string toTransactionDate(const nlohmann::json& time) {
    auto seconds = toNumber(time);
    if (!seconds) return "--";
    return toTransactionDate(*seconds);
}

std::string toNoteDate(double time) {
    auto t = localTimeOf(time);
    // This one returns an empty text, not the "--" of the other formatters.
    if (!t) return "";
    return std::string(kMonthShortNames[t->tm_mon]) + " " + twoDigits(t->tm_mday) + " " +
           std::to_string(t->tm_year + 1900) + ", " + twoDigits(hour12(t->tm_hour)) + ":" +
           twoDigits(t->tm_min) + " " + (t->tm_hour < 12 ? "AM" : "PM");
}
