// How my orders arranges a reply: the working list, the two tabs and the search.
#include <gtest/gtest.h>

#include "ui/common/orderItem.h"
#include "ui/myOrders/OrderTabs.h"

namespace {

using nlohmann::json;

// One order as a case writes it down. An id of 0 stands for a record without a number, and a
// dropoff of 0 for no delivery time.
struct Order {
    int id;
    const char* status;
    double pickup;
    double dropoff = 0;
    const char* name = "Wash & Fold";
};

// Builds the server's JSON and reads it back through OrderBatch, so the cases run on orders parsed
// the way a reply is.
std::vector<BatchOrder> reply(const std::vector<Order>& orders) {
    json list = json::array();
    for (const Order& o : orders) {
        json r = {{"name", o.name},
                  {"order_status", {{"name", o.status}}},
                  {"pickup_time", o.pickup},
                  {"dropoff_time", o.dropoff}};
        // Leaves the key out altogether for id 0 instead of sending a zero.
        if (o.id) r["order_id"] = o.id;
        list.push_back(r);
    }
    return OrderBatch::fromReply(json{{"status", "ok"}, {"result", list}}.dump())->orders();
}

std::vector<int> ids(const std::vector<BatchOrder>& list) {
    std::vector<int> out;
    for (const BatchOrder& o : list) out.push_back(static_cast<int>(o.id().value_or(0)));
    return out;
}

// The relevant time is the pickup until the order is picked up, then the delivery. In the second
// case order 1 counts as 500 and order 2, still New, as 300 and not 400, so 1 leads. In the case
// with two copies, the later copy of order 1 counts as 300 and passes order 2 at 200.
TEST(MyOrdersWorkingList, LatestRelevantTimeFirstWithOneCopyOfEachOrder) {
    struct Case {
        const char* name;
        std::vector<Order> sent;
        std::vector<int> expected;
    } cases[] = {
        {"by relevant time, latest first",
         {{1, "New", 100}, {2, "New", 300}, {3, "New", 200}},
         {2, 3, 1}},
        {"picked up: the delivery time counts",
         {{1, "Pickup Complete", 100, 500}, {2, "New", 300, 400}},
         {1, 2}},
        {"no delivery time: the pickup counts whatever the status",
         {{1, "Complete", 100}, {2, "New", 50, 900}},
         {1, 2}},
        {"equal times: the later arrival first",
         {{1, "New", 100}, {2, "New", 100}, {3, "New", 100}},
         {3, 2, 1}},
        {"a second copy replaces the first, placed by its own time",
         {{1, "New", 100}, {2, "New", 200}, {1, "Pickup Complete", 100, 300}},
         {1, 2}},
        {"records without a number are left out", {{0, "New", 100}, {2, "New", 50}}, {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(myOrders::workingList(reply(c.sent))), c.expected) << c.name;
}

// Relevant times of the open orders are 100, 250, 400 and 600 for 1, 6, 2 and 7, so Pending counts
// by its delivery time: by its pickup of 10 it would come first. A status the app does not know
// stays in the open tab. History has 500, 300 and 200 for 5, 3 and 4.
TEST(MyOrdersTabs, OpenEarliestFirstHistoryLatestFirst) {
    const auto working = myOrders::workingList(reply({{1, "New", 100},
                                                      {2, "Out for delivery", 50, 400},
                                                      {3, "Finalized", 10, 300},
                                                      {4, "Complete", 10, 200},
                                                      {5, "Cancelled", 10, 500},
                                                      {6, "Unheard of", 250},
                                                      {7, "Pending", 10, 600}}));
    EXPECT_EQ(ids(myOrders::tabOrders(myOrders::kOpenTab, working)),
              (std::vector<int>{1, 6, 2, 7}));
    EXPECT_EQ(ids(myOrders::tabOrders(myOrders::kHistoryTab, working)),
              (std::vector<int>{5, 3, 4}));
}

TEST(MyOrdersSearch, NarrowsWithoutCaseAndAnEmptyTextKeepsAll) {
    const double day20 = 1774000000;  // 2026-03-20: no day number of "12" matches
    const auto working =
        myOrders::workingList(reply({{11, "New", day20 + 100, 0, "Shirts for Jane"},
                                     {12, "New", day20 + 200, 0, "Duvet"},
                                     {13, "Finalized", day20 + 300, 0, "JANE's rugs"}}));
    // An empty search returns the working list in its own order, latest first.
    EXPECT_EQ(ids(myOrders::searchOrders(working, "")), (std::vector<int>{13, 12, 11}));
    EXPECT_EQ(ids(myOrders::searchOrders(working, "Jane")), (std::vector<int>{13, 11}));
    // Order 12 has no "12" in its name, so it is found by its number.
    EXPECT_EQ(ids(myOrders::searchOrders(working, "12")), (std::vector<int>{12}));
    EXPECT_TRUE(myOrders::searchOrders(working, "nothing like it").empty());
    // The tab then filters the part the search kept.
    EXPECT_EQ(ids(myOrders::tabOrders(myOrders::kOpenTab, myOrders::searchOrders(working, "jane"))),
              (std::vector<int>{11}));
}

// The rating is cut down to whole stars, not rounded (3.7 gives 3), and capped at five (9 gives
// 5). Zero and below count as unrated and give no value, while 0.5 is a rating and gives 0 stars.
TEST(OrderRowStars, WholeStarsAtMostFiveAndNoneUnrated) {
    const struct {
        std::optional<double> rating;
        std::optional<int> stars;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {0, std::nullopt},
        {-1, std::nullopt},
        {0.5, 0},
        {3.7, 3},
        {4, 4},
        {5, 5},
        {9, 5},
    };
    // The -99 only labels a missing rating in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(ui::orderItem::starsOf(c.rating), c.stars) << c.rating.value_or(-99);
}

}  // namespace
