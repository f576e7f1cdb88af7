/*
 * Checks the texts made from points in time: hour ranges, labelled days, transaction dates and
 * note dates. Times are seconds since the epoch and are built with the helper for the zone in
 * force, so a FixedTimeZone must be alive while a test runs. The fixture also fixes the current
 * time, on which the day labels and an absent end depend; the last tests choose their own zones.
 */
#include <gtest/gtest.h>
#include <clocale>

#include "core/DateText.h"
#include "core/TimeZone.h"

namespace {

using TZ = FixedTimeZone;

class DateTextTest : public ::testing::Test {
  protected:
    // As a member it is built before SetUp runs, so the fixed current time is already reckoned in
    // the Eastern zone.
    FixedTimeZone tz{kEastern};
    void SetUp() override {
        // Saturday, March 9 2024, noon: the day before the spring DST change.
        TZ::setNow(TZ::local(2024, 3, 9, 12));
    }
};

TEST_F(DateTextTest, RangeOnlyTexts) {
    struct Case {
        int startHour, startMinute, endHour, endMinute;
        const char* expected;
    };
    // The first am or pm is dropped when both ends share it, 12:00 reads as Noon but midnight as
    // 12, and minutes are cut off, not rounded: 9:30 to 11:15 gives "9-11am".
    const Case cases[] = {
        {9, 0, 11, 0, "9-11am"},     {11, 0, 13, 0, "11am-1pm"}, {12, 0, 14, 0, "Noon-2pm"},
        {10, 0, 12, 0, "10am-Noon"}, {0, 0, 2, 0, "12-2am"},     {9, 30, 11, 15, "9-11am"},
        {22, 0, 23, 59, "10-11pm"},
    };
    for (const Case& c : cases) {
        const double start = TZ::local(2024, 4, 2, c.startHour, c.startMinute);
        const double end = TZ::local(2024, 4, 2, c.endHour, c.endMinute);
        EXPECT_EQ(toDate(start, end, false, true), c.expected) << c.expected;
    }
}

TEST_F(DateTextTest, RangeAcrossTheDaylightSavingChangeUsesWallClockHours) {
    // 1:00 EST to 3:00 EDT is one real hour.
    const double start = TZ::local(2024, 3, 10, 1);
    // The clock jumps from 2:00 to 3:00 that morning. Adding the elapsed hour to the start would
    // give 2am, so the end needs its own conversion to local time.
    const double end = TZ::local(2024, 3, 10, 3);
    EXPECT_EQ(end - start, 3600);
    EXPECT_EQ(toDate(start, end, false, true), "1-3am");
}

TEST_F(DateTextTest, AbsentEndReadsAsNow) {
    EXPECT_EQ(toDate(TZ::local(2024, 3, 9, 9), std::nullopt, false, true), "9am-Noon");
}

TEST_F(DateTextTest, LabelledDates) {
    struct Case {
        double start, end;
        const char* expected;
    };
    // Labels go by calendar day and not by hours passed: 15:00 on March 8 is only 21 hours before
    // the fixed noon, yet gets its full date.
    const Case cases[] = {
        {TZ::local(2024, 3, 9, 15), TZ::local(2024, 3, 9, 17), "Today, Saturday 3-5pm"},
        // The next day is the DST change: 21 real hours away, still "Tomorrow".
        {TZ::local(2024, 3, 10, 9), TZ::local(2024, 3, 10, 11), "Tomorrow, Sunday 9-11am"},
        {TZ::local(2024, 4, 8, 9), TZ::local(2024, 4, 8, 11), "April 8, Monday 9-11am"},
        // Yesterday is never "Today", though less than a day ago.
        {TZ::local(2024, 3, 8, 15), TZ::local(2024, 3, 8, 17), "March 8, Friday 3-5pm"},
        // A week on: same weekday, but too far for "Today".
        {TZ::local(2024, 3, 16, 15), TZ::local(2024, 3, 16, 17), "March 16, Saturday 3-5pm"},
    };
    for (const Case& c : cases) EXPECT_EQ(toDate(c.start, c.end), c.expected);
}

TEST_F(DateTextTest, LongDateAndAbsentStart) {
    EXPECT_EQ(toDate(TZ::local(2024, 3, 8, 9), std::nullopt, true), "March 8, 2024");
    EXPECT_EQ(toDate(std::nullopt), "--");
    // Without a start the other arguments do not matter, even when an end is given.
    EXPECT_EQ(toDate(std::nullopt, 5.0, true, true), "--");
}

TEST_F(DateTextTest, TransactionDates) {
    EXPECT_EQ(toTransactionDate(TZ::local(2024, 3, 9, 15, 7)), "Today,  3:07pm");
    EXPECT_EQ(toTransactionDate(TZ::local(2024, 3, 9, 0, 0)), "Today,  12:00am");
    EXPECT_EQ(toTransactionDate(TZ::local(2024, 3, 8, 9, 5)), "March 8 2024,  9:05am");
    // Same day and month a year earlier, so the year has to be compared too.
    EXPECT_EQ(toTransactionDate(TZ::local(2023, 3, 9, 15, 7)), "March 9 2023,  3:07pm");
    const double t = TZ::local(2024, 3, 8, 12, 30);
    // A JSON text holding whole seconds is accepted as well. The cast matters, since
    // std::to_string on a double would add decimals.
    EXPECT_EQ(toTransactionDate(nlohmann::json(std::to_string(static_cast<long long>(t)))),
              "March 8 2024,  12:30pm");
    EXPECT_EQ(toTransactionDate(nlohmann::json("soon")), "--");
    EXPECT_EQ(toTransactionDate(nlohmann::json()), "--");
}

TEST_F(DateTextTest, NoteDatePattern) {
    EXPECT_EQ(toNoteDate(TZ::local(2024, 3, 8, 15, 7)), "Mar 08 2024, 03:07 PM");
    EXPECT_EQ(toNoteDate(TZ::local(2024, 11, 21, 0, 45)), "Nov 21 2024, 12:45 AM");
}

TEST_F(DateTextTest, NamesStayEnglishUnderAnotherLocale) {
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        // Leaving here needs no restoring: a setlocale call that fails does not change the locale.
        GTEST_SKIP() << "no other locale installed";
    }
    EXPECT_EQ(toDate(TZ::local(2024, 3, 8, 9), std::nullopt, true), "March 8, 2024");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(DateTextZones, SameInstantFollowsTheZone) {
    const double instant = 1709888400;  // 2024-03-08 09:00 UTC
    {
        // Each zone has its own block, so the first is gone before the second takes effect.
        FixedTimeZone utc("UTC0");
        EXPECT_EQ(toDate(instant, instant + 7200, false, true), "9-11am");
    }
    {
        FixedTimeZone eastern(kEastern);
        // Eastern time is still five hours behind UTC on this date, so 9:00 becomes 4:00, and 7200
        // seconds later is 6:00.
        EXPECT_EQ(toDate(instant, instant + 7200, false, true), "4-6am");
    }
}

TEST(DateTextZones, OutOfRangeTimesGiveNoDate) {
    EXPECT_EQ(toDate(1e300), "--");
    EXPECT_EQ(toTransactionDate(-1e300), "--");
    // A note date that cannot be formed is empty text, unlike the "--" of the other two.
    EXPECT_EQ(toNoteDate(1e300), "");
}

}  // namespace
