/*
 * Drives a SimpleList on a headless runtime and checks what its rows look like and how they answer
 * taps. The fixture's row module records each item it is asked to build, and the touch callbacks
 * record the items they are handed, so a test can tell drawing from tapping. A test sets data,
 * advances the clock, then reads the rows back or sends touches at computed screen positions.
 */
#include <gtest/gtest.h>

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "ui/common/SimpleList.h"

using nlohmann::json;
using ui::SimpleList;

namespace {

struct List : ::testing::Test {
    engine::HeadlessRuntime rt;
    std::vector<json> touched;
    std::vector<json> built;

    // The row module captures this and writes to built, so the returned list must not be used
    // after the fixture is gone.
    std::shared_ptr<SimpleList> make(ui::ListStyle style = {}) {
        ui::RowModule rows{[this](const engine::GroupRef& row, const json& item, ui::RowSize s) {
            built.push_back(item);
            auto t = engine::display::newText(item.value("name", "?"), {"system", 30});
            t->setColor(0, 0, 0);
            t->setPosition(s.width / 2, s.height / 2);
            row->insert(t);
        }};
        auto list = SimpleList::create({0, 100, 800, 1000}, std::move(style),
                                       {"Nothing here yet", true}, rows);
        rt.stage()->insert(list);
        return list;
    }
    void tapRow(std::size_t index, double rowHeight = 100) {
        // Aims at the middle of a row, counting from the list's top edge at 100. Index 2 with
        // height 100 gives 100 + 200 + 50 = 350. This holds only while the list is unscrolled and
        // the rows share one height.
        const double y = 100 + rowHeight * index + rowHeight / 2;
        rt.touch(engine::TouchPhase::Began, 400, y);
        rt.advance(40);
        rt.touch(engine::TouchPhase::Ended, 400, y);
        rt.advance(40);
    }
    static engine::Color colourOf(const SimpleList& l, std::size_t i) {
        // Relies on the row's first child being its background shape; content added by the row
        // module comes later.
        auto bg = std::dynamic_pointer_cast<engine::Shape>(l.viewForRow(i)->child(0));
        return bg->fill().color1;
    }
    static json items(int n) {
        json a = json::array();
        for (int i = 1; i <= n; ++i) a.push_back({{"name", "Row " + std::to_string(i)}});
        return a;
    }
};

}  // namespace

TEST_F(List, AnEmptyListShowsTheHintRowThatReactsToNothing) {
    auto list = make();
    list->setTouchCallback([&](const json& item) { touched.push_back(item); });
    list->setData(json::array());
    rt.advance(40);
    // The hint counts as a row, although the data is empty. It does not pass through the row
    // module, which is why built stays empty below.
    ASSERT_EQ(list->getNumRows(), 1u);
    auto row = list->viewForRow(0);
    ASSERT_TRUE(row);
    auto hint = std::dynamic_pointer_cast<engine::Text>(row->children().back());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), "Nothing here yet");
    EXPECT_EQ(hint->size(), 35);
    EXPECT_TRUE(built.empty());
    tapRow(0);
    EXPECT_TRUE(touched.empty());
    EXPECT_EQ(colourOf(*list, 0), (engine::Color{1, 1, 1, 1}));  // no pressed look either
}

TEST_F(List, AlternateOffsetThreeColoursRowsOneFourSeven) {
    ui::ListStyle style;
    style.alternate = ui::ListStyle::Alternate{3, {{0.9, 0.95, 1, 1}, {0.8, 0.9, 1, 1}}};
    auto list = make(style);
    list->setData(items(8));
    rt.advance(40);
    std::vector<int> alternated;
    // With offset 3 the first colour falls on indexes 0, 3 and 6, which are rows 1, 4 and 7 when
    // counted from one.
    for (std::size_t i = 0; i < 8; ++i)
        if (colourOf(*list, i) == engine::Color{0.9, 0.95, 1, 1})
            alternated.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(alternated, (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(list->data().size(), 8u);
}

TEST_F(List, ATouchCallbackGivenAfterTheDataStillApplies) {
    auto list = make();
    list->setData(items(3));
    rt.advance(40);
    tapRow(1);  // nothing set yet: nothing happens
    list->setTouchCallback([&](const json& item) { touched.push_back(item); });
    tapRow(2);
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0]["name"], "Row 3");
}

TEST_F(List, RowHeightsFollowTheLambdaAndNewDataStartsAfresh) {
    ui::ListStyle style;
    style.height_lambda = [](const json& item) { return item.value("tall", false) ? 200.0 : 60.0; };
    auto list = make(style);
    list->setData(json::array({{{"name", "a"}}, {{"name", "b"}, {"tall", true}}, {{"name", "c"}}}));
    rt.advance(40);
    // Heights are 60, 200 and 60, so the second row starts at 60 and the third at 60 + 200 = 260.
    EXPECT_EQ(list->viewForRow(1)->y(), 60);
    EXPECT_EQ(list->viewForRow(2)->y(), 260);
    list->setData(items(2));
    rt.advance(40);
    EXPECT_EQ(list->getNumRows(), 2u);
    EXPECT_EQ(list->data()[1]["name"], "Row 2");
}
