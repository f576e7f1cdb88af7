// The pages of all orders: highest number first, one copy of each, and a page asked for before
// a refresh changing nothing.
#include <gtest/gtest.h>

#include "ui/allOrders/PagedOrders.h"

namespace {

using allOrders::PagedOrders;
using nlohmann::json;

std::shared_ptr<OrderBatch> page(const std::vector<int>& numbers, const char* status = "ok") {
    json list = json::array();
    for (int n : numbers) list.push_back(n ? json{{"order_id", n}} : json{{"name", "none"}});
    return OrderBatch::fromReply(json{{"status", status}, {"result", list}}.dump());
}

std::vector<int> ids(const PagedOrders& pages) {
    std::vector<int> out;
    for (const BatchOrder& o : pages.orders()) out.push_back(static_cast<int>(o.id().value_or(0)));
    return out;
}

TEST(AllOrdersPages, HighestFirstOneCopyEachAndThePageCount) {
    PagedOrders pages;
    const auto first = pages.restart();
    EXPECT_EQ(first.page, 0);
    EXPECT_FALSE(pages.next());  // one page at a time
    ASSERT_TRUE(pages.arrive(first, page({40, 39, 38})));
    const auto second = pages.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 1);
    // The page repeats 38 (a new order pushed everything down) and brings one without a number.
    ASSERT_TRUE(pages.arrive(*second, page({38, 37, 0, 36})));
    EXPECT_EQ(ids(pages), (std::vector<int>{40, 39, 38, 37, 36}));
    EXPECT_EQ(pages.lastPage(), 1);
    // A refused page keeps the list and the count.
    const auto third = pages.next();
    ASSERT_TRUE(pages.arrive(*third, page({}, "error")));
    EXPECT_EQ(ids(pages), (std::vector<int>{40, 39, 38, 37, 36}));
    EXPECT_EQ(pages.lastPage(), 1);
    EXPECT_FALSE(pages.waiting());
    ASSERT_TRUE(pages.arrive(*pages.next(), nullptr));  // a reply that is no JSON
    EXPECT_EQ(pages.next()->page, 2);
}

TEST(AllOrdersPages, APageAskedForBeforeARefreshChangesNothing) {
    PagedOrders pages;
    ASSERT_TRUE(pages.arrive(pages.restart(), page({40, 39})));
    const auto late = *pages.next();
    const auto fresh = pages.restart();
    EXPECT_TRUE(ids(pages).empty());
    EXPECT_FALSE(pages.arrive(late, page({20, 19})));
    EXPECT_TRUE(pages.waiting());
    ASSERT_TRUE(pages.arrive(fresh, page({41, 40})));
    EXPECT_EQ(ids(pages), (std::vector<int>{41, 40}));
    EXPECT_EQ(pages.lastPage(), 0);
    // Leaving the screen drops what is on its way too.
    const auto left = *pages.next();
    pages.abandon();
    EXPECT_FALSE(pages.arrive(left, page({1})));
}

}  // namespace
