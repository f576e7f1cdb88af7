// Availability: slot moments on every kind of day, the slot state, what a save sends and
// when, and the screen against the development backend.
#include <gtest/gtest.h>

#include <ctime>

#include "_support/ServicesFixture.h"
#include "_support/WorkspaceFixture.h"
#include "core/TimeZone.h"
#include "ui/availability/AvailabilityView.h"
#include "ui/availability/TimeController.h"

using nlohmann::json;

namespace {

// Builds the expected moments through timegm, which reads the fields as UTC. The result therefore
// doesn't depend on the zone a test has set, unlike the code under test. tm counts years from 1900
// and months from 0, hence the two subtractions.
std::int64_t utc(int year, int month, int day, int hour) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    return static_cast<std::int64_t>(timegm(&t));
}

// Compares encodeTime with moments worked out in UTC. Each row gives a zone, a local date and
// hour, and the UTC moment that hour must land on.
TEST(SlotMoments, TheHourComesFromTheCalendarOnDaysOf23And25Hours) {
    struct Case {
        const char* zone;
        int year, month, day, hour;
        std::int64_t expected;
    };
    // A POSIX zone rule, where the sign is reversed: CET-1 is one hour ahead of UTC. Summer time
    // runs from the last Sunday of March to the last Sunday of October, so 8 o'clock is 06:00 UTC
    // on March 30 and 07:00 UTC on October 26.
    const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
    // The Eastern rows straddle both changes. 8 AM is 13:00 UTC on March 8 but 12:00 UTC on March
    // 9, because the clock has moved by then. On November 2 it is 13:00 UTC again, and 7 PM that
    // day already falls on November 3 in UTC.
    const Case cases[] = {
        {kEastern, 2025, 3, 8, 8, utc(2025, 3, 8, 13)},    // standard time
        {kEastern, 2025, 3, 9, 8, utc(2025, 3, 9, 12)},    // 23-hour day
        {kEastern, 2025, 3, 9, 19, utc(2025, 3, 9, 23)},   //
        {kEastern, 2025, 11, 2, 8, utc(2025, 11, 2, 13)},  // 25-hour day
        {kEastern, 2025, 11, 2, 19, utc(2025, 11, 3, 0)},  //
        {kEastern, 2025, 7, 4, 12, utc(2025, 7, 4, 16)},   // summer time
        {kEastern, 2024, 2, 29, 8, utc(2024, 2, 29, 13)},  // leap day
        {kEastern, 2025, 2, 29, 8, utc(2025, 3, 1, 13)},   // rolls over like the calendar
        {kCentralEurope, 2025, 3, 30, 8, utc(2025, 3, 30, 6)},
        {kCentralEurope, 2025, 10, 26, 8, utc(2025, 10, 26, 7)},
    };
    for (const Case& c : cases) {
        // encodeTime takes no zone argument, so the row's zone has to be in force before the call.
        FixedTimeZone tz(c.zone);
        EXPECT_EQ(TimeController::encodeTime(c.year, c.month, c.day, c.hour), c.expected)
            << c.zone << " " << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    }
    // Midnight plus eight hours is an hour off on both change days.
    FixedTimeZone tz(kEastern);
    // On March 9 midnight is 05:00 UTC, and eight hours later is 13:00, while 8 AM is 12:00.
    EXPECT_NE(TimeController::encodeTime(2025, 3, 9, 0) + 8 * 3600,
              TimeController::encodeTime(2025, 3, 9, 8));
    // On November 2 midnight is still summer time, 04:00 UTC. Eight hours later is 12:00, while 8
    // AM is 13:00.
    EXPECT_NE(TimeController::encodeTime(2025, 11, 2, 0) + 8 * 3600,
              TimeController::encodeTime(2025, 11, 2, 8));
}

// A slot's state has two sources: the times loaded from the server and a log of toggles laid over
// them. The log wins for a moment it names, and the server times answer for the rest.
TEST(SlotState, TheLastToggleDecidesAndTheServerOtherwise) {
    TimeController c;
    // The list mixes an integer, numeric text, a float, plain text and an object. The three that
    // can be read as numbers become slots, and the other two must not stop the load.
    c.setTimes(json::array({100, "200", 300.0, "x", json::object()}));
    EXPECT_TRUE(c.timeExist(100));
    EXPECT_TRUE(c.timeExist(200)) << "numeric text compares as a number";
    EXPECT_TRUE(c.timeExist(300));
    EXPECT_FALSE(c.timeExist(400));
    EXPECT_FALSE(c.isChanged());

    // Four toggles go into the log: 100 off, 400 on, 500 on, 500 off. The server's own list still
    // holds 100, so only the log can make that slot read as off.
    c.removeTime(100);
    c.addTime(400);
    c.addTime(500);
    c.removeTime(500);
    EXPECT_FALSE(c.timeExist(100));
    EXPECT_TRUE(c.timeExist(400));
    EXPECT_FALSE(c.timeExist(500)) << "on and off again is off";
    EXPECT_TRUE(c.isChanged()) << "but still a change";

    // A load replaces the server times; the log still decides every slot it names.
    c.setTimes(json::array({500, 600}));
    EXPECT_FALSE(c.timeExist(100));
    EXPECT_FALSE(c.timeExist(500));
    EXPECT_TRUE(c.timeExist(600));
    EXPECT_FALSE(c.timeExist(300));

    // splitChanges sorts the log by kind without cancelling pairs. That is why 500, switched on
    // and then off, stands in both lists.
    const TimeTableUpdate u = splitChanges(c.changes());
    EXPECT_EQ(u.add_times, (std::vector<std::int64_t>{400, 500}));
    EXPECT_EQ(u.delete_times, (std::vector<std::int64_t>{100, 500}));
    // With the log gone the server times {500, 600} decide alone, so 500 turns from off to on.
    c.clearChanges();
    EXPECT_FALSE(c.isChanged());
    EXPECT_TRUE(c.timeExist(500));
}

// The controller's requests on the in-process responder.
class TimeRequests : public svctest::ResponderTest {
  protected:
    TimeController controller;
    // Gives each sent request as one object: its form fields plus the address under "url". Form
    // values are text, so a user id compares with "7" and the time lists have to be parsed a
    // second time.
    std::vector<json> forms() const {
        std::vector<json> out;
        for (const auto& s : sent) {
            json f = json::object();
            for (const auto& [k, v] : svctest::parseForm(s.body)) f[k] = v;
            f["url"] = s.url;
            out.push_back(f);
        }
        return out;
    }
};

TEST_F(TimeRequests, ASaveSendsOnceAndKeepsTogglesMadeWhileItWasOut) {
    // The 100 ms delay keeps the first save unanswered while the test taps again and toggles
    // another slot.
    answer = [](const engine::net::Sent&) {
        auto r = replyWith(R"({"status":"ok","result":{"simple_times":[]}})");
        r.delayMs = 100;
        return r;
    };
    // These four toggles are what the request must carry: 10 added twice and removed once, 20
    // removed once.
    controller.addTime(10);
    controller.removeTime(10);
    controller.addTime(10);
    controller.removeTime(20);
    int saved = 0;
    EXPECT_TRUE(controller.updateTimeTable(
        7, [&] { ++saved; }, nullptr));
    // A save under way makes updateTimeTable return false without sending or queueing anything, so
    // the callback count stays at one.
    EXPECT_FALSE(controller.updateTimeTable(
        7, [&] { ++saved; }, nullptr))
        << "a second tap while the first is out";
    // Made after the request was built, so the server doesn't know of it. Emptying the whole log
    // on success would lose this toggle.
    controller.addTime(30);
    settle(200);
    EXPECT_EQ(saved, 1);
    ASSERT_EQ(sent.size(), 1u);
    const json f = forms()[0];
    EXPECT_TRUE(f["url"].get<std::string>().ends_with("users/times/update"));
    EXPECT_EQ(f["user_id"], "7");
    // Repeats are kept: the lists record toggles, not the final state of the slots.
    EXPECT_EQ(json::parse(f["add_times"].get<std::string>()), json::array({10, 10}));
    EXPECT_EQ(json::parse(f["delete_times"].get<std::string>()), json::array({10, 20}));
    ASSERT_EQ(controller.changes().size(), 1u) << "the toggle made while the save was out";
    EXPECT_EQ(controller.changes()[0].moment, 30);
}

// A refused save must leave the log as it was, so that the user can try again without redoing the
// toggles.
TEST_F(TimeRequests, AFailedSaveKeepsEveryToggle) {
    answer = [](const engine::net::Sent&) {
        return replyWith(R"({"status":"error","message":"Database is busy."})");
    };
    controller.addTime(10);
    std::string failure;
    // The success callback may be null, and the failure callback gets the server's own message.
    controller.updateTimeTable(7, nullptr, [&](const std::string& m) { failure = m; });
    settle(50);
    EXPECT_EQ(failure, "Database is busy.");
    EXPECT_TRUE(controller.isChanged());
    EXPECT_TRUE(controller.timeExist(10));
    // The saving flag has to drop on failure too, or the next updateTimeTable would be turned
    // away.
    EXPECT_FALSE(controller.isSaving());
    // An empty list still goes as the text of an empty list.
    controller.updateTimeTable(7, nullptr, nullptr);
    settle(50);
    // The log holds a single addition, so there is nothing to delete.
    EXPECT_EQ(forms().back()["delete_times"], "[]");
}

TEST_F(TimeRequests, OnlyTheLatestLoadIsApplied) {
    // The first load answers last, with times from before.
    int n = 0;
    // Saves are answered before the counter moves, so n counts loads alone and decides which times
    // and which delay a load gets.
    answer = [&n](const engine::net::Sent& s) {
        if (s.url.ends_with("users/times/update")) return replyWith(R"({"status":"ok"})");
        ++n;
        auto r = replyWith(n == 1 ? R"({"status":"ok","result":{"simple_times":[1]}})"
                                  : R"({"status":"ok","result":{"simple_times":[2]}})");
        // The first load arrives at 300 ms with [1] and the second at 100 ms with [2]. The wait of
        // 400 ms lets both come in.
        r.delayMs = n == 1 ? 300 : 100;
        return r;
    };
    int loaded = 0;
    controller.loadTimes(7, [&] { ++loaded; });
    controller.loadTimes(7, [&] { ++loaded; });
    settle(400);
    // The outdated answer is dropped whole: it neither replaces the times nor runs its callback.
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(controller.timeExist(2));
    EXPECT_FALSE(controller.timeExist(1));

    // A load still out when a save succeeds describes the times before the save.
    n = 0;
    // With n back at 0 this load gets the slow answer, [1] after 300 ms. The save is answered
    // first and makes that load outdated, so 2 stays and loaded is still 1.
    controller.loadTimes(7, [&] { ++loaded; });
    controller.addTime(5);
    controller.updateTimeTable(7, nullptr, nullptr);
    settle(400);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(controller.timeExist(2));

    // A failed or malformed load leaves the times as they were.
    answer = [](const engine::net::Sent&) { return replyWith(R"({"status":"ok","result":{}})"); };
    // The status is ok but simple_times is absent. Such an answer counts as no load: the callback
    // doesn't run and the old times remain.
    controller.loadTimes(7, [&] { ++loaded; });
    settle(50);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(controller.timeExist(2));
}

// The screen against the development backend, with its request log.
class AvailabilityScreen : public Workspace {};

// Follows one visit from toggles through the question and the save, then a second visit that
// changes nothing.
TEST_F(AvailabilityScreen, LeavingAsksAndTheOneSaveSendsEveryToggleInOrder) {
    ASSERT_TRUE(startSignedIn(serverArgs()));
    auto* view = open<AvailabilityView>(kAvailabilityScene);
    ASSERT_NE(view, nullptr);
    SpecificTab& panel = view->panel();
    // Button i stands for the hour starting at 8 + i: 4 is noon, 6 is 2 PM and 11 is 7 PM.
    const auto& buttons = panel.grid().buttons();
    ASSERT_EQ(buttons.size(), 12u);
    EXPECT_EQ(buttons[0]->title(), "8-9 AM");
    EXPECT_EQ(buttons[6]->title(), "2-3 PM");
    EXPECT_EQ(buttons[6]->x() > buttons[5]->x(), true) << "7 to 12 in the right column";

    // 7-8 PM on, off and on again; Noon-1 PM on and off again.
    const std::int64_t evening = panel.momentOf(19), noon = panel.momentOf(12);
    // Three flips leave the evening slot on and two leave the noon slot off. Each flip is logged,
    // so the save carries five entries for two slots.
    for (int i = 0; i < 3; ++i) buttons[11]->set(!buttons[11]->isChecked(), false);
    for (int i = 0; i < 2; ++i) buttons[4]->set(!buttons[4]->isChecked(), false);
    EXPECT_TRUE(buttons[11]->isChecked());
    EXPECT_FALSE(buttons[4]->isChecked());

    view->leave();
    ASSERT_EQ(alertTitle(), "Confirmation");
    view->leave();
    EXPECT_EQ(engine::native::alertCount(), 1u) << "one question at a time";
    // Button 1 saves and then leaves for the dashboard.
    ASSERT_TRUE(press("Confirmation", 1));
    EXPECT_EQ(current(), kDashboardScene);

    const auto saves = logged("users/times/update");
    ASSERT_EQ(saves.size(), 1u);
    const json& form = saves[0]["form"];
    EXPECT_EQ(form["user_id"], std::to_string(*globalUserModel->id()));
    // Within each list the order is that of the taps: evening twice, then noon.
    EXPECT_EQ(json::parse(form["add_times"].get<std::string>()),
              json::array({evening, evening, noon}));
    EXPECT_EQ(json::parse(form["delete_times"].get<std::string>()), json::array({evening, noon}));

    // Back again: the slots come from the backend now.
    go(kAvailabilityScene);
    // The view and its buttons are used again after the round trip, so the test relies on the
    // scene object outliving its time off screen.
    EXPECT_FALSE(view->controller().isChanged());
    EXPECT_TRUE(buttons[11]->isChecked());
    EXPECT_FALSE(buttons[4]->isChecked());
    EXPECT_EQ(logged("users/times/list").size(), 2u) << "every show loads";

    // Nothing toggled: leaving asks nothing and sends nothing.
    view->leave();
    // Lets a request that was wrongly started reach the log before the saves are counted.
    rt->settle();
    EXPECT_EQ(current(), kDashboardScene);
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(logged("users/times/update").size(), 1u);
}

TEST_F(AvailabilityScreen, MonthsRollIntoTheNextYearAndLeapFebruaryHas29Days) {
    FixedTimeZone tz(kEastern);
    // The clock is fixed before the screen opens, because the screen starts on today's date.
    FixedTimeZone::setNow(FixedTimeZone::local(2027, 12, 20, 10));
    ASSERT_TRUE(startSignedIn({}));
    auto* view = open<AvailabilityView>(kAvailabilityScene);
    ASSERT_NE(view, nullptr);
    SpecificTab& panel = view->panel();
    EXPECT_EQ(panel.dateLabel().text(), "Monday, December 20, 2027");

    // One month on: January of 2028, day 1.
    const double y = panel.monthStrip().y() + HorizontalScroller::kHeight / 2;
    // Dragging 133 points to the left moves the strip by one month, and the same distance to the
    // right moves it back.
    EXPECT_EQ(run("drag 500 " + std::to_string(y) + " 367 " + std::to_string(y) + "\nsettle\n"),
              "");
    EXPECT_EQ(panel.dateLabel().text(), "Saturday, January 1, 2028");
    EXPECT_EQ(panel.year(), 2028);
    // One more: February 2028 has 29 days, and after "29" comes "1" again.
    EXPECT_EQ(run("drag 500 " + std::to_string(y) + " 367 " + std::to_string(y) + "\nsettle\n"),
              "");
    EXPECT_EQ(panel.month(), 2);
    // The number 29 means different things in the two calls: setIndex(29) chooses the day 29,
    // while itemText(29) is the item after it.
    panel.dayStrip().setIndex(29);
    EXPECT_EQ(panel.dayStrip().getValue().label, "29");
    ASSERT_NE(panel.dayStrip().itemText(29), nullptr);
    EXPECT_EQ(panel.dayStrip().itemText(29)->text(), "1");
    // Back to December of 2027: today's day is chosen again.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(run("drag 367 " + std::to_string(y) + " 500 " + std::to_string(y) + "\nsettle\n"),
                  "");
    EXPECT_EQ(panel.dateLabel().text(), "Monday, December 20, 2027");
}

TEST_F(AvailabilityScreen, AVerticalDragOnASlotScrollsAndDoesNotToggle) {
    ASSERT_TRUE(startSignedIn({}));
    auto* view = open<AvailabilityView>(kAvailabilityScene);
    ASSERT_NE(view, nullptr);
    auto& button = *view->panel().grid().buttons()[2];
    // The slot's starting state comes from the backend, so the test compares with it and doesn't
    // assume on or off.
    const bool before = button.isChecked();
    const engine::Point p = button.localToContent({0, 0});
    const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
    EXPECT_EQ(run("drag " + at + " " + std::to_string(p.x) + " " + std::to_string(p.y - 200) +
                  "\nsettle\n"),
              "");
    EXPECT_EQ(button.isChecked(), before);
    // Content moved up has a negative y.
    EXPECT_LT(view->panel().scrollView()->getContentPosition().y, 0) << "the grid scrolled";
    EXPECT_FALSE(view->controller().isChanged());
    // A short wobble is still a tap.
    EXPECT_EQ(run("drag " + at + " " + std::to_string(p.x) + " " + std::to_string(p.y - 200) +
                  "\nsettle\n"),
              "");
    // The grid has scrolled, so the button's position is read again. Its old point would now hit
    // something else.
    const engine::Point q = button.localToContent({0, 0});
    EXPECT_EQ(run("drag " + std::to_string(q.x) + " " + std::to_string(q.y) + " " +
                  std::to_string(q.x) + " " + std::to_string(q.y + 15) + "\nshot slot-tap\n"),
              "");
    // 15 points of movement still count as a tap, while 200 points were a scroll.
    EXPECT_NE(button.isChecked(), before);
    EXPECT_TRUE(view->controller().isChanged());
}

}  // namespace
