// The order lists' table: the rows it keeps, adds and drops as the orders and the last row
// change (an empty list's hint as tall as the list must not stay on as an order row), and which
// rows answer a touch.
#include <gtest/gtest.h>

#include "engine/access/Accessibility.h"
#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "ui/common/OrderRowsList.h"
#include "ui/common/TypeScale.h"
#include "ui/common/orderItem.h"

using nlohmann::json;
using ui::OrderRowsList;

namespace {

// The tests show at most four rows at once, and these must fit into this height because heights()
// reads drawn backgrounds.
constexpr double kListHeight = 1000;

// Builds a reply and parses it, so the orders take the same shape as parsed ones. Ids run from 1,
// which makes an order's id also its row counted from 1. A count of 0 gives an empty list.
std::vector<BatchOrder> orders(int count) {
    json records = json::array();
    for (int i = 1; i <= count; ++i) records.push_back({{"order_id", i}});
    return OrderBatch::fromReply(json{{"status", "ok"}, {"result", records}}.dump())->orders();
}

struct Rows : ::testing::Test {
    engine::HeadlessRuntime rt;
    std::vector<std::int64_t> touched;
    int moreTaps = 0;

    // The list's top edge is at y 100, so the middle of row i, counted from 0, is at 100 + r * (i
    // + 0.5), with r the row height. The draw callback is empty because the tests look at the rows
    // and not at what is drawn in them. A null last row means the list has none.
    std::shared_ptr<OrderRowsList> make(std::shared_ptr<const ui::LastRow> last) {
        auto list = OrderRowsList::create(
            {0, 100, 800, kListHeight}, "testList",
            [](const engine::GroupRef&, const BatchOrder&, double, double) {}, std::move(last));
        // An order without an id would be recorded as -1, which matches no expected id.
        list->setTouchCallback(
            [this](const BatchOrder& order) { touched.push_back(order.id().value_or(-1)); });
        rt.stage()->insert(list);
        return list;
    }
    std::shared_ptr<const ui::LastRow> lastRow(const std::string& kind) {
        if (kind == "hint filling the list")
            return std::make_shared<ui::NoOrdersRow>(
                ui::NoOrdersRow::Look{ui::type().newOrdersEmpty, 0.35, true});
        if (kind == "hint") return std::make_shared<ui::NoOrdersRow>(ui::NoOrdersRow::Look{});
        if (kind == "load more") return std::make_shared<ui::LoadMoreRow>([this] { ++moreTaps; });
        return nullptr;
    }
    // Every row's height, read from its drawn background (all rows here are in view).
    static std::vector<double> heights(const OrderRowsList& list) {
        std::vector<double> out;
        for (std::size_t i = 0; i < list.getNumRows(); ++i) {
            // -1 stands for a row with no view or with no shape as its first child, so it fails
            // the comparison instead of going unnoticed.
            auto row = list.viewForRow(i);
            auto bg = row ? std::dynamic_pointer_cast<engine::Shape>(row->child(0)) : nullptr;
            out.push_back(bg ? bg->height() : -1);
        }
        return out;
    }
    bool shows(const std::string& text) {
        for (const auto& node : engine::access::accessibleTree(rt))
            if (node.name.find(text) != std::string::npos) return true;
        return false;
    }
    void tapAt(double y) {
        rt.touch(engine::TouchPhase::Began, 400, y);
        rt.advance(150);
        rt.touch(engine::TouchPhase::Ended, 400, y);
        rt.advance(40);
    }
};

}  // namespace

TEST_F(Rows, EachLastRowFollowsTheOrdersThroughEveryChangeOfCount) {
    const double r = ui::orderItem::rowHeight();
    const double l = kListHeight;
    struct Step {
        int orders;
        std::vector<double> heights;
    };
    // One list lives through all steps of a case: filling, emptying, filling again, then shrinking
    // without passing zero. With load more, 2 orders make three rows and 0 orders leave one; a
    // hint has its row only at 0.
    const struct {
        std::string last;
        std::vector<Step> steps;
    } cases[] = {
        {"hint filling the list", {{0, {l}}, {2, {r, r}}, {0, {l}}, {3, {r, r, r}}, {1, {r}}}},
        {"hint", {{0, {r}}, {2, {r, r}}, {0, {r}}, {3, {r, r, r}}, {1, {r}}}},
        {"load more", {{0, {r}}, {2, {r, r, r}}, {0, {r}}, {3, {r, r, r, r}}, {1, {r, r}}}},
        {"none", {{0, {}}, {2, {r, r}}, {0, {}}, {3, {r, r, r}}, {1, {r}}}},
    };
    for (const auto& c : cases) {
        auto list = make(lastRow(c.last));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(c.last + ", " + std::to_string(step.orders) + " orders");
            list->setData(orders(step.orders));
            rt.advance(40);
            EXPECT_EQ(heights(*list), step.heights);
            EXPECT_EQ(list->data().size(), static_cast<std::size_t>(step.orders));
            EXPECT_EQ(shows(" found"), c.last.starts_with("hint") && step.orders == 0);
            EXPECT_EQ(shows("Load More"), c.last == "load more");
        }
        // shows() searches the whole runtime, so a list left behind would put its texts into the
        // next case.
        list->removeSelf();
    }
}

TEST_F(Rows, OnlyOrderRowsAnswerATouchAndLoadMoreIsItsButtons) {
    const double r = ui::orderItem::rowHeight();
    auto hinted = make(lastRow("hint filling the list"));
    hinted->setData({});
    rt.advance(40);
    // The first order's row would be here; the hint covers the spot and must stay silent.
    tapAt(100 + r / 2);
    EXPECT_TRUE(touched.empty());
    hinted->setData(orders(2));
    rt.advance(40);
    tapAt(100 + r * 1.5);
    EXPECT_EQ(touched, (std::vector<std::int64_t>{2}));
    // Both lists take up the same area, so the first has to go before the second is tapped.
    hinted->removeSelf();

    touched.clear();
    auto paged = make(lastRow("load more"));
    paged->setData(orders(1));
    rt.advance(40);
    tapAt(100 + r * 1.5);  // the load-more row's middle: its button
    EXPECT_TRUE(touched.empty());
    EXPECT_EQ(moreTaps, 1);
    tapAt(100 + r / 2);
    EXPECT_EQ(touched, (std::vector<std::int64_t>{1}));
}
