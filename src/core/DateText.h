#pragma once

// Dates and times as screens show them: Unix seconds in the device's local time zone (TZ is
// honoured), with English month and weekday names whatever the process locale.

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The wall clock the date texts compare with ("Today", "Tomorrow"). Replaceable for tests and
// the headless runtime; an empty function restores the system clock.
using WallClock = std::function<double()>;
void setWallClock(WallClock clock);
double wallClockNow();

// Local broken-down time of Unix seconds; nothing for values the C library cannot represent.
std::optional<std::tm> localTimeOf(double unixSeconds);

extern const char* const kMonthNames[12];       // "January".."December"
extern const char* const kMonthShortNames[12];  // "Jan".."Dec"
extern const char* const kWeekdayNames[7];      // "Sunday".."Saturday"

// Date label of a time window; see the order lists and new-order screens.
//  - no start: "--"
//  - rangeOnly: "9-11am", "11am-1pm", "Noon-2pm" (an absent end reads as now)
//  - longDate: "March 8, 2024"
//  - otherwise: "<Today|Tomorrow|March 8>, <Weekday> <range>"
std::string toDate(std::optional<double> start, std::optional<double> end = std::nullopt,
                   bool longDate = false, bool rangeOnly = false);

// "Today,  3:07pm" or "March 8 2024,  3:07pm". Accepts a number or numeric text; anything else
// gives "--".
std::string toTransactionDate(double time);
std::string toTransactionDate(const nlohmann::json& time);

// strftime-like "%b %d %Y, %I:%M %p" with English names ("Mar 08 2024, 03:07 PM").
std::string toNoteDate(double time);
