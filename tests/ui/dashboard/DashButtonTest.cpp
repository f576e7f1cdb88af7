// The dashboard tile on its own: the badge's size by digits (with pictures of 7 and 120), the
// tap that opens the tile, and the vertical drag that scrolls instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "_support/BuildDir.h"
#include "core/Globals.h"
#include "core/ScreenMetrics.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "ui/common/CElements.h"
#include "ui/dashboard/DashButton.h"

namespace {

// The runtime reads its resources from the test resource folder; the fixture passes this in when
// rt is constructed, before SetUp runs.
engine::RuntimeConfig config() {
    engine::RuntimeConfig c;
    c.resourceDir = quillora::test::resourceDir();
    return c;
}

// One dashboard tile inside a scroll view, as a tap and a drag compete for the same touch there.
// The opened counter shows whether the tile took the touch as a tap.
struct Tile : ::testing::Test {
    engine::HeadlessRuntime rt{config()};
    std::shared_ptr<engine::widget::ScrollView> scroll;
    int opened = 0;

    void SetUp() override {
        resetGlobals();
        refreshScreenMetrics();
        // A grey backdrop, inserted before the scroll view so that it lies behind the tiles in the
        // saved picture.
        auto bg = engine::display::newRect(800, 1422);
        bg->setAnchor(0, 0);
        bg->setFillColor(0xEA / 255.0, 0xEA / 255.0, 0xEA / 255.0);
        rt.stage()->insert(bg);
        scroll = ui::CElements::getDefaultScrollView(0, 100, 1300);
        // The content is taller than the 1422 high backdrop, which leaves room for the drag test
        // to scroll.
        scroll->setScrollHeight(3000);
        rt.stage()->insert(scroll);
    }
    engine::GroupRef tile(long count) {
        auto t = DashButton::create(scroll, "neworder", "New Order", count, [this] { ++opened; });
        // The position is inside the scroll content, whose top is at 100 on the screen, so y 160
        // appears at 260.
        t->setPosition(205, 160);
        scroll->insert(t);
        return t;
    }
    // Finds the badge by its type, as the first circle among the tile's children; null means that
    // the tile has none.
    static std::shared_ptr<engine::CircleShape> badge(const engine::GroupRef& t) {
        for (const auto& c : t->children())
            if (auto circle = std::dynamic_pointer_cast<engine::CircleShape>(c)) return circle;
        return nullptr;
    }
};

}  // namespace

TEST_F(Tile, BadgeGrowsWithTheDigitsOfTheCount) {
    // One or two digits give 30, and each further digit adds 15. The pairs 99 and 100, and 999 and
    // 1000, pin down where the size changes.
    const struct {
        long count;
        double radius;
    } cases[] = {{1, 30}, {7, 30}, {99, 30}, {100, 45}, {120, 45}, {999, 45}, {1000, 60}};
    for (const auto& c : cases) EXPECT_EQ(DashButton::badgeRadius(c.count), c.radius) << c.count;

    auto none = tile(0);
    EXPECT_EQ(badge(none), nullptr) << "no badge without new orders";
    // Taken away so that it does not lie under the tiles placed next and show up in the picture.
    none->removeSelf();
    double x = 205;
    for (long count : {7L, 120L}) {
        auto t = tile(count);
        t->setX(x);
        x += 390;
        auto circle = badge(t);
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(circle->radius(), DashButton::badgeRadius(count));
        EXPECT_EQ(circle->x(), 75);
        EXPECT_EQ(circle->y(), -75);
        // The number has to be the last child, so that it is drawn above the badge.
        auto text = std::dynamic_pointer_cast<engine::Text>(t->children().back());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), std::to_string(count));
        EXPECT_EQ(text->size(), 35);
    }
    const std::string dir = quillora::test::shotsDir("dashbutton");
    std::filesystem::create_directories(dir);
    // Only the writing of the picture is checked; its content is not compared with anything.
    EXPECT_TRUE(rt.shot(dir + "/badges-7-and-120.png"));
}

TEST_F(Tile, TapOpensAndVerticalDragScrolls) {
    tile(3);
    // On screen the tile's centre is at (205, 260).
    rt.touch(engine::TouchPhase::Began, 205, 260, 1);
    rt.advance(50);
    rt.touch(engine::TouchPhase::Ended, 205, 260, 1);
    rt.advance(50);
    EXPECT_EQ(opened, 1);

    rt.touch(engine::TouchPhase::Began, 205, 300, 2);
    // Ten moves of 8 take the finger from 300 up to 220, 80 in total. Content moves to negative y
    // when scrolled up, so a value below -20 proves a real scroll.
    for (int i = 1; i <= 10; ++i) {
        rt.advance(20);
        rt.touch(engine::TouchPhase::Moved, 205, 300 - 8.0 * i, 2);
    }
    rt.touch(engine::TouchPhase::Ended, 205, 220, 2);
    rt.advance(50);
    EXPECT_EQ(opened, 1) << "a drag is no tap";
    EXPECT_LT(scroll->getContentPosition().y, -20) << "the dashboard scrolled";
}
