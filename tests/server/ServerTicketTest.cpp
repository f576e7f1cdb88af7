// Ticket changes: every add, change and removal reprices items, pay and totals.
#include <gtest/gtest.h>

#include <cmath>

#include "server/ApiClient.h"
#include "server/SeedIds.h"

using nlohmann::json;
using quillora::test::ApiClient;
using quillora::test::DevServer;
using quillora::test::isOk;

namespace {

double cents(double v) {
    return std::round(v * 100) / 100;
}

// Totals must agree with the items whatever the change was.
void expectConsistent(const json& order) {
    // Both sums use the item amounts as the server sent them, already in cents, so a total
    // computed from unrounded lines can fail here by a cent.
    double prices = 0, pay = 0;
    for (const json& item : order["orderitems"]) {
        prices += item["price"].get<double>();
        pay += item["provider_total"].get<double>();
        // The tolerance is a tenth of a cent: it absorbs binary floating point noise but still
        // catches a difference of one cent.
        EXPECT_NEAR(item["price"].get<double>(),
                    cents(item["unitprice"].get<double>() * item["quantity"].get<double>()), 0.001);
    }
    EXPECT_NEAR(order["prediscount_total"].get<double>(), cents(prices), 0.001);
    // The tip goes to the provider in full, on top of the pay for the items.
    EXPECT_NEAR(order["provider_total"].get<double>(), cents(pay + order["tip"].get<double>()),
                0.001);
    // The total starts from pretax_total, not prediscount_total, so a discount is already taken
    // off. The tip is added after tax.
    EXPECT_NEAR(order["total"].get<double>(),
                cents(order["pretax_total"].get<double>() + order["tax_total"].get<double>() +
                      order["tip"].get<double>()),
                0.001);
}

// Returns a pointer into the order passed in, or nullptr when no item has that service. The order
// must be a named object that outlives the pointer; calling this on a temporary reply would leave
// it dangling.
const json* itemOf(const json& order, int serviceId) {
    for (const json& item : order["orderitems"]) {
        if (item["service_id"] == serviceId) return &item;
    }
    return nullptr;
}

// GoogleTest builds a new fixture for each test, so each test starts its own DevServer and logs in
// again.
class ServerTicketTest : public ::testing::Test {
  protected:
    // The order of these members matters: api is built from server, and guru is filled by a login
    // through api. Moving server below them would use it before it is constructed.
    DevServer server;
    ApiClient api{server};
    std::string guru = api.login("guru@demo.quillora");

    json call(const std::string& path, const std::map<std::string, std::string>& fields) {
        return api.post(path, fields, guru);
    }
    // Copies the order out of the reply without checking the status, so a refused view shows up
    // only when the caller looks at the fields.
    json view(int id) { return call("orders/view", {{"order_id", std::to_string(id)}})["result"]; }
};

// One order goes through an add, a quantity change and a removal, and each reply is checked both
// against fixed amounts and with expectConsistent. The later steps take their item ids from the
// first reply, so added must stay alive and unmodified while shirt and wash point into it.
TEST_F(ServerTicketTest, AddModifyRemoveRecomputeEverything) {
    const std::string id = std::to_string(seed::kGuruPickedUp);
    json added = call(
        "orders/additem",
        {{"order_id", id}, {"service_id", std::to_string(seed::kShirtService)}, {"quantity", "3"}});
    ASSERT_TRUE(isOk(added)) << added.dump();
    const json& order = added["result"]["order"];
    const json* shirt = itemOf(order, seed::kShirtService);
    ASSERT_NE(shirt, nullptr);
    // 3 shirts at 3.50 make 10.50, and the provider's share of 5.25 is 1.75 a shirt.
    EXPECT_DOUBLE_EQ((*shirt)["price"].get<double>(), 10.50);
    EXPECT_DOUBLE_EQ((*shirt)["provider_total"].get<double>(), 5.25);
    EXPECT_EQ((*shirt)["unit"], "shirt");
    // 8.5 lb at 1.75 plus 3 shirts at 3.50, 8% tax on both.
    EXPECT_DOUBLE_EQ(order["prediscount_total"].get<double>(), 25.38);
    // 8% of 25.38 is 2.0304, rounded to 2.03, and 25.38 + 2.03 gives 27.41 with no tip or discount
    // involved.
    EXPECT_DOUBLE_EQ(order["tax_total"].get<double>(), 2.03);
    EXPECT_DOUBLE_EQ(order["total"].get<double>(), 27.41);
    expectConsistent(order);

    const json* wash = itemOf(order, seed::kWashService);
    ASSERT_NE(wash, nullptr);
    json modified =
        call("orders/modifyitem", {{"order_id", id},
                                   {"orderitem_id", std::to_string((*wash)["id"].get<int>())},
                                   {"quantity", "10"}});
    ASSERT_TRUE(isOk(modified)) << modified.dump();
    const json& after = modified["result"]["order"];
    // 10 lb at 1.75 is 17.50, with pay of 0.90 a pound. The order's pay is then 9.00 for the wash
    // plus the 5.25 still due for the shirts.
    EXPECT_DOUBLE_EQ((*itemOf(after, seed::kWashService))["price"].get<double>(), 17.50);
    EXPECT_DOUBLE_EQ((*itemOf(after, seed::kWashService))["provider_total"].get<double>(), 9.00);
    EXPECT_DOUBLE_EQ(after["provider_total"].get<double>(), 14.25);
    expectConsistent(after);

    json removed =
        call("orders/removeitem",
             {{"order_id", id}, {"orderitem_id", std::to_string((*shirt)["id"].get<int>())}});
    ASSERT_TRUE(isOk(removed)) << removed.dump();
    const json& last = removed["result"]["order"];
    EXPECT_EQ(last["orderitems"].size(), 1u);
    // Only the wash is left: 17.50 plus 1.40 tax.
    EXPECT_DOUBLE_EQ(last["total"].get<double>(), 18.90);
    expectConsistent(last);
    // Reads the order again, which shows that the new total was stored and not just computed for
    // the reply.
    EXPECT_EQ(view(seed::kGuruPickedUp)["total"], last["total"]);
}

TEST_F(ServerTicketTest, CustomPricedServicesTakeTheirPriceAndHaveNoUnit) {
    json added = call("orders/additem", {{"order_id", std::to_string(seed::kGuruPickedUp)},
                                         {"service_id", std::to_string(seed::kAlterService)},
                                         {"custom_price", "22.5"},
                                         {"quantity", "1"}});
    ASSERT_TRUE(isOk(added)) << added.dump();
    const json* alter = itemOf(added["result"]["order"], seed::kAlterService);
    ASSERT_NE(alter, nullptr);
    EXPECT_DOUBLE_EQ((*alter)["price"].get<double>(), 22.5);
    EXPECT_DOUBLE_EQ((*alter)["provider_total"].get<double>(), 11.25);
    // The key must be absent altogether; a unit sent as null would fail this check.
    EXPECT_FALSE(alter->contains("unit"));
    // Only the price is sent, so the quantity stays 1 and the item costs 30. The reply carries the
    // changed item next to the repriced order.
    json changed =
        call("orders/modifyitem", {{"order_id", std::to_string(seed::kGuruPickedUp)},
                                   {"orderitem_id", std::to_string((*alter)["id"].get<int>())},
                                   {"custom_price", "30"}});
    ASSERT_TRUE(isOk(changed)) << changed.dump();
    EXPECT_DOUBLE_EQ(changed["result"]["orderitem"]["price"].get<double>(), 30.0);
    expectConsistent(changed["result"]["order"]);
}

TEST_F(ServerTicketTest, RushPricesApplyUntilWaived) {
    // The rush flag arrives as the string "1", while force_rush_status below is a number; the
    // comparisons depend on that difference.
    json before = view(seed::kGuruRush);
    EXPECT_EQ(before["rush"], "1");
    EXPECT_DOUBLE_EQ((*itemOf(before, seed::kShirtService))["unitprice"].get<double>(), 5.00);
    EXPECT_DOUBLE_EQ(before["total"].get<double>(), 51.84);
    json waived = call("orders/rush", {{"user_id", std::to_string(seed::kGuru)},
                                       {"order_id", std::to_string(seed::kGuruRush)},
                                       {"rush_status", "2"}});
    ASSERT_TRUE(isOk(waived)) << waived.dump();
    // This call returns the order directly as the result, not under an "order" key as the item
    // calls do.
    const json& after = waived["result"];
    EXPECT_EQ(after["force_rush_status"], 2);
    EXPECT_DOUBLE_EQ((*itemOf(after, seed::kShirtService))["unitprice"].get<double>(), 3.50);
    // At 8% tax, 51.84 and 42.12 correspond to 48.00 and 39.00 before tax, so the waiver takes
    // 9.00 off the prices.
    EXPECT_DOUBLE_EQ(after["total"].get<double>(), 42.12);
    EXPECT_DOUBLE_EQ(after["provider_total"].get<double>(), 19.50);
    expectConsistent(after);
    // Forcing rush on is not the provider's call.
    EXPECT_EQ(call("orders/rush", {{"user_id", std::to_string(seed::kGuru)},
                                   {"order_id", std::to_string(seed::kGuruRush)},
                                   {"rush_status", "1"}})["message"],
              "Field rush_status must be 0 or 2.");
}

TEST_F(ServerTicketTest, PromotionsDiscountBeforeTax) {
    json o = view(seed::kGuruPromoted);
    // 10.25 lb of wash (taxable) and a comforter (not taxable), 15% off.
    EXPECT_DOUBLE_EQ(o["prediscount_total"].get<double>(), 42.94);
    // The wash is 17.94 and the comforter 25.00, and 85% of 42.94 is 36.499, rounded to 36.50. Tax
    // falls on the discounted wash alone: 17.94 * 0.85 * 0.08 is about 1.22. Taxing before the
    // discount would give 1.44.
    EXPECT_DOUBLE_EQ(o["pretax_total"].get<double>(), 36.50);
    EXPECT_DOUBLE_EQ(o["tax_total"].get<double>(), 1.22);
    expectConsistent(o);
}

TEST_F(ServerTicketTest, RefusalsLeaveTheOrderAsItWas) {
    // The full order is kept so that the comparison after the loop covers every field, not just
    // the totals.
    json before = view(seed::kGuruPickedUp);
    int washItem = (*itemOf(before, seed::kWashService))["id"];
    // The cases leave out order_id, which the loop adds, because they all aim at the same order.
    struct Case {
        std::string path;
        std::map<std::string, std::string> fields;
        std::string message;
    } cases[] = {
        {"orders/additem",
         {{"service_id", "2"}, {"quantity", "1.5"}},
         "This service is counted in whole units."},
        {"orders/additem",
         {{"service_id", "2"}, {"quantity", "0"}},
         "The quantity must be above 0."},
        {"orders/additem",
         {{"service_id", "2"}, {"quantity", "lots"}},
         "Field quantity must be a number."},
        {"orders/additem", {{"service_id", "4"}}, "This service needs a custom price."},
        {"orders/additem",
         {{"service_id", "1"}, {"quantity", "2"}},
         "This service is already on the order; change its item instead."},
        {"orders/additem",
         {{"service_id", std::to_string(seed::kDeepCleaningService)}, {"quantity", "1"}},
         "This service is not offered for this order."},
        {"orders/additem",
         {{"service_id", "999"}, {"quantity", "1"}},
         "Service #999 was not found."},
        {"orders/modifyitem",
         {{"orderitem_id", "4"}, {"quantity", "2"}},
         "Item #4 is not on this order."},
        {"orders/modifyitem",
         {{"orderitem_id", std::to_string(washItem)}, {"quantity", "-1"}},
         "The quantity must be above 0."},
        {"orders/modifyitem",
         {{"orderitem_id", std::to_string(washItem)}},
         "Nothing to change: send a quantity or a custom price."},
        {"orders/removeitem",
         {{"orderitem_id", "abc"}},
         "Field orderitem_id must be a positive whole number."},
    };
    // Each case is taken by value, so adding order_id changes a copy and not the table.
    for (Case c : cases) {
        c.fields["order_id"] = std::to_string(seed::kGuruPickedUp);
        json reply = call(c.path, c.fields);
        EXPECT_EQ(reply["status"], "error") << c.path << " " << reply.dump();
        EXPECT_EQ(reply["message"], c.message) << c.path;
    }
    // Compared once after all the refusals: a change left behind by one of them would show here,
    // though not which one caused it.
    EXPECT_EQ(view(seed::kGuruPickedUp), before);
    // Partial units take fractions.
    EXPECT_TRUE(isOk(call("orders/modifyitem", {{"order_id", std::to_string(seed::kGuruPickedUp)},
                                                {"orderitem_id", std::to_string(washItem)},
                                                {"quantity", "2.25"}})));
}

TEST_F(ServerTicketTest, AFailingCallChangesNothingEvenHalfway) {
    // The quantity would be applied before the price is checked; the transaction undoes it.
    json added = call("orders/additem", {{"order_id", std::to_string(seed::kGuruPickedUp)},
                                         {"service_id", std::to_string(seed::kAlterService)},
                                         {"custom_price", "10"}});
    // Stops the test on failure, because the next line dereferences the item without a null check.
    ASSERT_TRUE(isOk(added));
    int item = (*itemOf(added["result"]["order"], seed::kAlterService))["id"];
    // Taken after the add, so the comparison is with an order that already holds the item at a
    // price of 10.
    json before = view(seed::kGuruPickedUp);
    // The quantity is valid and the price is not. If the quantity alone were kept, the item would
    // cost 30 and the final comparison would fail.
    json reply = call("orders/modifyitem", {{"order_id", std::to_string(seed::kGuruPickedUp)},
                                            {"orderitem_id", std::to_string(item)},
                                            {"quantity", "3"},
                                            {"custom_price", "-5"}});
    EXPECT_EQ(reply["message"], "The price must be above 0.");
    EXPECT_EQ(view(seed::kGuruPickedUp), before);
}

TEST_F(ServerTicketTest, ClosedAndForeignOrdersCannotBeChanged) {
    // The item fields are the same in both calls, so the differing messages come from the orders:
    // one is the provider's own but closed, the other belongs to someone else.
    EXPECT_EQ(call("orders/additem", {{"order_id", std::to_string(seed::kGuruComplete)},
                                      {"service_id", "2"},
                                      {"quantity", "1"}})["message"],
              "This order is closed and can no longer be changed.");
    EXPECT_EQ(call("orders/additem", {{"order_id", std::to_string(seed::kTraineeWaiting)},
                                      {"service_id", "2"},
                                      {"quantity", "1"}})["message"],
              "You do not have access to this order.");
}

}  // namespace
