#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/DateText.h"

// Fixes the process time zone (TZ) and the wall clock for one test; restores both after.
class FixedTimeZone {
  public:
    explicit FixedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~FixedTimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        setWallClock(nullptr);
    }
    FixedTimeZone(const FixedTimeZone&) = delete;
    FixedTimeZone& operator=(const FixedTimeZone&) = delete;

    // Unix seconds of a local wall time (DST resolved by the C library).
    static double local(int year, int month, int day, int hour, int minute = 0) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        return static_cast<double>(std::mktime(&t));
    }
    static void setNow(double seconds) {
        setWallClock([seconds] { return seconds; });
    }

  private:
    std::optional<std::string> saved_;
};

// US Eastern rules written out, so the tests need no time zone database.
inline constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";
