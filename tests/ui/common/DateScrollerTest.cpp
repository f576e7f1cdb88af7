/*
 * Drives the day strip with simulated touches on a headless runtime and checks which day ends up
 * centred. make() puts a fresh strip on the stage, drag() moves a finger across it, and the tests
 * read back offset, cells and time. Days lie 100 units apart, so day k after the start is centred
 * at offset -100 * k: offset -200 is two days later.
 */
#include <gtest/gtest.h>

#include "core/TimeZone.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "ui/common/DateScroller.h"

using ui::DateScroller;

namespace {

struct Strip : ::testing::Test {
    FixedTimeZone tz{kEastern};
    engine::HeadlessRuntime rt;
    // An afternoon hour, so a strip that merely echoed its input would fail the getTime() checks.
    // make() reads it, so a test wanting another start must set it first.
    std::time_t start = static_cast<std::time_t>(FixedTimeZone::local(2026, 5, 12, 15, 30));

    // from and to are day numbers counted from the start day; an empty one leaves that side open.
    std::shared_ptr<DateScroller> make(std::optional<int> from = {}, std::optional<int> to = {}) {
        auto s = DateScroller::create(600, from, to);
        s->setPosition(400, 300);
        rt.stage()->insert(s);
        s->setData(start);
        rt.advance(200);
        return s;
    }
    // Drags from x 400 by each step in turn, then lifts (or not).
    void drag(std::initializer_list<double> steps, bool lift = true) {
        double x = 400;
        rt.touch(engine::TouchPhase::Began, x, 300);
        for (double dx : steps) {
            x += dx;
            rt.touch(engine::TouchPhase::Moved, x, 300);
        }
        // Without the lift the offset stays where the finger left it, unsnapped, and the test has
        // to send Ended itself.
        if (lift) rt.touch(engine::TouchPhase::Ended, x, 300);
        rt.advance(200);
    }
    static std::string dayText(const engine::GroupRef& cell) {
        return std::dynamic_pointer_cast<engine::Text>(cell->child(1))->text();
    }
};

}  // namespace

TEST_F(Strip, ShowsTheStartDayAtTheCentreAndReportsItsMidnight) {
    auto s = make();
    EXPECT_EQ(s->offset(), 0);
    EXPECT_EQ(s->getTime(), FixedTimeZone::local(2026, 5, 12, 0));
    ASSERT_TRUE(s->cell(0));
    EXPECT_EQ(dayText(s->cell(0)), "12");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(s->cell(0)->child(0))->text(), "Tue");
    EXPECT_EQ(s->cell(0)->alpha(), 1);
    EXPECT_EQ(s->cell(1)->alpha(), 0.6);
    // 600 wide: positions -300 .. 300 plus the cell just past the right end.
    EXPECT_EQ(s->builtCells(), (std::vector<int>{-3, -2, -1, 0, 1, 2, 3, 4}));
}

TEST_F(Strip, SnapsToTheNearestDayAndHalfwayToTheEarlierOne) {
    struct Case {
        double dx;
        double offset;
    };
    const Case cases[] = {{-49, 0}, {-51, -100}, {-50, 0}, {-150, -100}, {-250, -200}, {130, 100}};
    for (const auto& c : cases) {
        auto s = make();
        drag({c.dx});
        EXPECT_EQ(s->offset(), c.offset) << "dx " << c.dx;
        const int k = static_cast<int>(-c.offset / 100);
        EXPECT_EQ(s->getTime(), FixedTimeZone::local(2026, 5, 12 + k, 0)) << "dx " << c.dx;
        EXPECT_EQ(s->cell(k)->alpha(), 1);
        s->removeSelf();
    }
}

TEST_F(Strip, FollowsTheFingerAndDropsCellsThatLeaveTheWindow) {
    auto s = make();
    // The centre is now at day 3.6 and the window spans 0.6 to 6.6, so cell -3 is gone and 7 is
    // the one just past the right end.
    drag({-120, -120, -120}, false);
    EXPECT_EQ(s->offset(), -360);
    EXPECT_FALSE(s->cell(-3));
    EXPECT_TRUE(s->cell(7));
    rt.touch(engine::TouchPhase::Ended, 40, 300);
    rt.advance(200);
    EXPECT_EQ(s->offset(), -400);
    EXPECT_EQ(dayText(s->cell(4)), "16");
}

TEST_F(Strip, LimitsStopCellsAndTheDragJustPastTheLastAllowedDay) {
    auto s = make(-3, 2);
    EXPECT_EQ(s->builtCells(), (std::vector<int>{-3, -2, -1, 0, 1, 2}));
    // Offsets run 100, 200, 300, 330; the step to 350 would centre -3.5 and is refused, so the
    // lift snaps from 330 back to 300.
    drag({+100, +100, +100, +30, +20, +20});  // centre would reach -3.7
    EXPECT_EQ(s->offset(), 300);
    EXPECT_EQ(s->getTime(), FixedTimeZone::local(2026, 5, 9, 0));
    // Pulled past -3.4 the strip stops; moving back the other way is allowed at once.
    rt.touch(engine::TouchPhase::Began, 400, 300);
    rt.touch(engine::TouchPhase::Moved, 430, 300);
    EXPECT_EQ(s->offset(), 330);
    rt.touch(engine::TouchPhase::Moved, 445, 300);  // centre past -3.4 and further out: refused
    EXPECT_EQ(s->offset(), 330);
    // 320 is 300 plus the 20 the finger is now from its start: the refused move left nothing
    // behind.
    rt.touch(engine::TouchPhase::Moved, 420, 300);  // back: follows
    EXPECT_EQ(s->offset(), 320);
    rt.touch(engine::TouchPhase::Ended, 420, 300);
    rt.advance(200);
    EXPECT_EQ(s->offset(), 300);

    drag({-100, -100, -100, -100, -100, -30, -20});  // to the other end, stopped at 2.3
    EXPECT_EQ(s->offset(), -200);
    EXPECT_FALSE(s->cell(3));
}

TEST_F(Strip, WithoutLimitsItRunsFreelyBothWays) {
    auto s = make();
    drag({+400, +400, +400, +400});
    EXPECT_EQ(s->offset(), 1600);
    // 1600 - 4000 = -2400 is day 24, and 12 May plus 24 days is 5 June.
    drag({-800, -800, -800, -800, -800});
    EXPECT_EQ(s->offset(), -2400);
    EXPECT_EQ(s->getTime(), FixedTimeZone::local(2026, 6, 5, 0));
}

TEST_F(Strip, SelectTimeCentresOnThatCalendarDay) {
    auto s = make(-10, 10);
    // Less than 24 hours after the start, yet the next calendar day: whole days of elapsed time
    // would give 0.
    s->selectTime(static_cast<std::time_t>(FixedTimeZone::local(2026, 5, 13, 10, 30)));
    rt.advance(200);
    EXPECT_EQ(s->offset(), -100);
    s->selectTime(static_cast<std::time_t>(FixedTimeZone::local(2026, 5, 9, 23, 59)));
    rt.advance(200);
    EXPECT_EQ(s->offset(), 300);
    EXPECT_EQ(s->getTime(), FixedTimeZone::local(2026, 5, 9, 0));
}

TEST_F(Strip, DaysAcrossTheSpringChangeKeepTheirDate) {
    // 24 hours after 23:00 on 7 March it is already midnight on the 9th, so stepping by fixed
    // seconds would skip the 8th.
    start = static_cast<std::time_t>(FixedTimeZone::local(2026, 3, 7, 23, 0));
    auto s = make();
    drag({-100});
    // Mar 8 has 23 hours; its cell still says 08 and reports its own midnight.
    EXPECT_EQ(dayText(s->cell(1)), "08");
    EXPECT_EQ(s->getTime(), FixedTimeZone::local(2026, 3, 8, 0));
    drag({-100});
    EXPECT_EQ(dayText(s->cell(2)), "09");
    EXPECT_EQ(s->getTime(), FixedTimeZone::local(2026, 3, 9, 0));
    EXPECT_EQ(s->getTime() - FixedTimeZone::local(2026, 3, 8, 0), 23 * 3600);
}
