/*
 * Pins down OrderModel, its service items and its search, using json records shaped like server
 * replies. Tests build a model from a record and read it through accessors; others change it by a
 * reload, an update or a single field, or turn it back into a record and build it again. A missing
 * or wrongly typed value mostly reads as absent, zero or an empty list instead of raising an
 * error. The OrderSearchTest group holds a fixed time zone, because dates are searched in local
 * time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TimeZone.h"
#include "models/OrderModel.h"

namespace {

using nlohmann::json;
using TZ = FixedTimeZone;

// Several names share one number: New and both spellings of Waiting for pickup give 1, Pending and
// Out for delivery give 4. The lookup is exact, so in progress in lower case, New with a leading
// space and Canceled with one l give nothing.
TEST(OrderStatus, Vocabulary) {
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"Waiting for pickup", 1},
        {"Waiting for Pickup", 1},
        {"New", 1},
        {"Pickup Complete", 2},
        {"In progress", 3},
        {"In Progress", 3},
        {"Out for delivery", 4},
        {"Pending", 4},
        {"Finalized", 5},
        {"Complete", 6},
        {"Cancelled", 7},
        {"in progress", std::nullopt},
        {" New", std::nullopt},
        {"", std::nullopt},
        {"Canceled", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(OrderModel::statusNumber(c.name), c.number) << c.name;

    // The way back has one name for each number, found at sent[n - 1]: 3 gives In Progress, never
    // In progress. The numbers just outside the range, 0 and 8, give nothing.
    const char* sent[] = {"Waiting for pickup", "Pickup Complete", "In Progress",
                          "Out for delivery",   "Finalized",       "Complete",
                          "Cancelled"};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(OrderModel::statusName(n), sent[n - 1]);
    EXPECT_EQ(OrderModel::statusName(0), std::nullopt);
    EXPECT_EQ(OrderModel::statusName(8), std::nullopt);
    // The maximum is 5 although numbers go up to 7: Complete (6) and Cancelled (7) lie above it.
    EXPECT_EQ(OrderModel::max_status_num, 5);
}

TEST(OrderModel, StatusOfTheOrder) {
    // The two statuses disagree on purpose. The number comes from order_status (New, 1) and the
    // text from status (Pending). Given an argument, both methods translate that instead of the
    // record.
    OrderModel order(json{{"status", "Pending"},
                          {"order_status", {{"name", "New"}, {"allow_cancelation", true}}}});
    EXPECT_EQ(order._modelname, "OrderModel");
    EXPECT_EQ(order.get_status_num(), 1);
    EXPECT_EQ(order.get_status_num("Pending"), 4);
    EXPECT_EQ(order.get_status_string(), "Pending");
    EXPECT_EQ(order.get_status_string(3), "In Progress");
    EXPECT_TRUE(order.allow_cancelation());
    EXPECT_EQ(OrderModel(json::object()).get_status_num(), std::nullopt);
}

TEST(OrderModel, TimesDefaultToZeroAndRelevantTime) {
    // A Complete order would normally go by its delivery time; with none in the record, the pickup
    // time 100 is used. The missing time is also stored in fields() as 0.
    OrderModel noDropoff(json{{"pickup_time", 100}, {"order_status", {{"name", "Complete"}}}});
    EXPECT_EQ(noDropoff.dropoff_time(), 0);
    EXPECT_EQ(noDropoff.fields()["dropoff_time"], 0);
    EXPECT_EQ(noDropoff.get_relevant_time(), 100);
    EXPECT_EQ(OrderModel(json::object()).pickup_time(), 0);

    struct Case {
        json status;
        double expected;
    };
    // Pickup Complete and Finalized go by the delivery time, 500. Waiting, unknown and missing
    // statuses go by the pickup time, 100, which is sent as text and has to be converted.
    const Case cases[] = {
        {"Waiting for pickup", 100},
        {"Pickup Complete", 500},
        {"Finalized", 500},
        {"Unknown", 100},
        {nullptr, 100},
    };
    for (const Case& c : cases) {
        json record = {{"pickup_time", "100"}, {"dropoff_time", 500}};
        // A null in the table means a record with no order_status key at all, not one with a null
        // value.
        if (!c.status.is_null()) record["order_status"] = {{"name", c.status}};
        EXPECT_EQ(OrderModel(record).get_relevant_time(), c.expected) << c.status;
    }
}

TEST(OrderModel, SpecialRequest) {
    // Empty, missing and non-text requests all read as None, so callers need no check of their
    // own.
    EXPECT_EQ(OrderModel(json{{"special_request", ""}}).get_special_reuest(), "None");
    EXPECT_EQ(OrderModel(json::object()).get_special_reuest(), "None");
    EXPECT_EQ(OrderModel(json{{"special_request", 5}}).get_special_reuest(), "None");
    EXPECT_EQ(OrderModel(json{{"special_request", "Cold wash"}}).get_special_reuest(), "Cold wash");
}

TEST(OrderModel, AddressesDecodeFromJsonText) {
    const json record = {{"address", "12 Main St"}, {"city", "Springfield"}, {"zipcode", "62701"}};
    // once is the address as json text, and twice is that text quoted as json again, so it takes
    // two rounds of parsing to reach the record.
    const std::string once = record.dump();
    const std::string twice = json(once).dump();
    struct Case {
        json value;
        bool present;
    };
    // The value must end up as a record, however it is wrapped. "5" parses but gives a number, and
    // the escaped entry unwraps to the bare word text, so neither yields an address.
    const Case cases[] = {
        {once, true},           {twice, true}, {record, true},
        {"not json", false},    {"5", false},  {"\"\\\"text\\\"\"", false},
        {json::array(), false}, {7, false},
    };
    for (const Case& c : cases) {
        OrderModel order(json{{"address", c.value}, {"delivery_address", c.value}});
        EXPECT_EQ(order.address() != nullptr, c.present) << c.value;
        EXPECT_EQ(order.delivery_address() != nullptr, c.present) << c.value;
        EXPECT_EQ(order.getAddressString().has_value(), c.present);
        if (c.present) {
            EXPECT_EQ(order.address()->city(), "Springfield");
            EXPECT_EQ(*order.getAddressString(), "12 Main St, Springfield 62701");
        }
    }
}

TEST(OrderModel, ItemsCustomerPromoReview) {
    // The "junk" entry among the items is skipped, so the item with id 2 moves up to index 1.
    OrderModel order(
        json{{"order_id", 55},
             {"orderitems", {{{"id", 1}, {"service_name", "Shirts"}}, "junk", {{"id", 2}}}},
             {"customer", {{"firstname", "Ann"}, {"phone", "555 0100"}}},
             {"promo", {{"name", "SPRING"}}},
             {"review", {{"review_id", 3}}}});
    ASSERT_EQ(order.orderitems().size(), 2u);
    EXPECT_EQ(order.orderitems()[0].name(), "Shirts");
    EXPECT_EQ(order.orderitems()[1].id(), 2);
    ASSERT_NE(order.customer(), nullptr);
    EXPECT_EQ(order.getCallLink(), "tel:555 0100");
    EXPECT_EQ(order.getSMSLink(), "sms:555 0100");
    EXPECT_EQ(order.promo()->name(), "SPRING");
    EXPECT_EQ(order.review()->id(), 3);
    // The nested records live as models, not twice.
    EXPECT_FALSE(order.fields().contains("orderitems"));
    // Without a customer the link is the bare scheme and not an empty text, so testing for empty
    // does not tell whether there is a number.
    EXPECT_EQ(OrderModel(json::object()).getCallLink(), "tel:");
}

TEST(OrderModel, TravelsAsARecordThatBuildsTheSameModel) {
    const json address = {{"address", "12 Main St"}, {"city", "Springfield"}, {"zipcode", "62701"}};
    const json record = {
        {"order_id", 55},
        {"name", "Order 55"},
        {"pickup_time", "1700000000"},
        {"rush", "1"},
        {"declined", false},
        {"provider", {{"id", 2}}},
        {"orderitems", {{{"id", 1}, {"service_name", "Shirts"}, {"quantity", 2.5}}}},
        {"customer", {{"id", 9}, {"commercial_account_warning_message", "Ring twice"}}},
        {"promo", {{"name", "SPRING"}}},
        {"review", {{"review_id", 3}, {"driver_rating", 4}}},
        {"address", json(address.dump()).dump()},
        {"unmapped", "dropped"}};
    // toRecord has to write each value, nested models included, under a key that the constructor
    // reads. The customer's warning_message, for example, must go back out as
    // commercial_account_warning_message, or it would be lost on the second build.
    const OrderModel order(record);
    const OrderModel again(order.toRecord());
    EXPECT_EQ(again.fields(), order.fields());
    EXPECT_EQ(again.toRecord(), order.toRecord());
    EXPECT_FALSE(order.toRecord().contains("unmapped"));
    // The time sent as text has become a number, while rush keeps its text "1"; both forms survive
    // the round trip.
    EXPECT_EQ(again.pickup_time(), 1700000000);
    EXPECT_EQ(*again.value("rush"), "1");
    EXPECT_EQ(again.orderitems().at(0).name(), "Shirts");
    EXPECT_EQ(again.customer()->warning_message(), "Ring twice");
    EXPECT_EQ(again.review()->toRecord(), order.review()->toRecord());
    EXPECT_EQ(again.address()->to_string(), order.address()->to_string());
}

TEST(OrderModel, FromList) {
    // Entries that are not records are skipped without leaving a gap, so order 2 is at index 1. A
    // single record in place of a list gives no orders.
    const auto orders =
        OrderModel::fromList(json{{{"order_id", 1}}, "junk", nullptr, {{"order_id", 2}}});
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].id(), 2);
    EXPECT_TRUE(OrderModel::fromList(json{{"order_id", 1}}).empty());
}

TEST(OrderModel, AssignedProvider) {
    // Provider id 0 means unassigned. The id must be a number: the text "12" does not count,
    // although times sent as text are converted.
    EXPECT_FALSE(OrderModel(json{{"provider", {{"id", 0}}}}).is_assigned());
    EXPECT_TRUE(OrderModel(json{{"provider", {{"id", 12}}}}).is_assigned());
    EXPECT_FALSE(OrderModel(json::object()).is_assigned());
    EXPECT_FALSE(OrderModel(json{{"provider", {{"id", "12"}}}}).is_assigned());
    EXPECT_EQ(OrderModel(json{{"provider", {{"id", 12}}}}).provider_id(), 12);
}

TEST(OrderModel, ReloadKeepsWhatTheRecordDoesNotCarry) {
    OrderModel order(json{{"name", "Old"}, {"review", {{"review_id", 3}}}, {"tip", 2}});
    // A null review in the reply does not remove the one the order has. The later reload carries
    // only a review and leaves the name alone, so a partial record is enough.
    order.reload_from_response({{"name", "New"}, {"review", nullptr}, {"tip", 4}});
    EXPECT_EQ(order.name(), "New");
    ASSERT_NE(order.review(), nullptr);
    EXPECT_EQ(order.review()->id(), 3);
    EXPECT_EQ(order.tip(), 4);
    order.reload_from_response({{"review", {{"review_id", 9}}}});
    EXPECT_EQ(order.review()->id(), 9);
    EXPECT_EQ(order.name(), "New");
}

TEST(OrderModel, UpdateTakesTheSentValuesTheServerConfirmed) {
    const json record = {{"status", "In progress"}, {"pickup_time", 100}, {"tip", 1}};
    struct Case {
        json result;
        const char* status;
    };
    // The result only confirms; the value stored is the one that was sent. A key missing from the
    // result, or null or false there, is not confirmed, while other values are: "Something else"
    // still stores Pickup Complete. A result that is not a record confirms nothing.
    const Case cases[] = {
        {json::object(), "In progress"},
        {{{"status", false}}, "In progress"},
        {{{"status", nullptr}}, "In progress"},
        {{{"status", true}}, "Pickup Complete"},
        {{{"status", "Something else"}}, "Pickup Complete"},
        {"not a record", "In progress"},
    };
    for (const Case& c : cases) {
        OrderModel order(record);
        order.update_from_response({{"status", "Pickup Complete"}, {"pickup_time", 300}}, c.result);
        EXPECT_EQ(order.status(), c.status) << c.result;
        // A pickup_time of 300 was sent each time, but no result in the table mentions it, so the
        // old 100 stays.
        EXPECT_EQ(order.pickup_time(), 100);
    }
    OrderModel order(record);
    // Both keys are confirmed. pickup_time takes the sent "300" as a number, not the 1 from the
    // result, and unknown is dropped because it is no field of the model.
    order.update_from_response({{"pickup_time", "300"}, {"unknown", 1}},
                               {{"pickup_time", 1}, {"unknown", 1}});
    EXPECT_EQ(order.pickup_time(), 300);
    EXPECT_FALSE(order.has("unknown"));
}

TEST(OrderModel, SetFieldGoesThroughFactories) {
    OrderModel order(json::object());
    // The address arrives as json text and is decoded just as in the constructor.
    order.setField("address", json({{"city", "Peoria"}}).dump());
    ASSERT_NE(order.address(), nullptr);
    EXPECT_EQ(order.address()->city(), "Peoria");
    order.setField("name", "Renamed");
    // The search must follow the change and find the new name.
    EXPECT_TRUE(order.onSearch("renamed"));
    // Null clears the field here, unlike a null review in reload_from_response, which is ignored.
    order.setField("address", nullptr);
    EXPECT_EQ(order.address(), nullptr);
    order.setField("not_a_field", 1);
    EXPECT_FALSE(order.has("not_a_field"));
}

TEST(ServiceModel, Descriptions) {
    struct Case {
        json record;
        const char* rate;
    };
    // Without service_partial_unit the quantity 2.5 is shown as 2; with it, as 2.50. The last
    // record has a price but no unit price, so the price stands alone.
    const Case cases[] = {
        {{{"unit", "lb"}, {"quantity", 2.5}, {"unitprice", 1.5}}, "2 x $1.50/lb"},
        {{{"unit", "lb"}, {"quantity", 2.5}, {"unitprice", 1.5}, {"service_partial_unit", true}},
         "2.50 x $1.50/lb"},
        {{{"price", 12}, {"quantity", 1}}, "$12.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(ServiceModel(c.record).get_rate_description(), c.rate);
    ServiceModel item(json{{"provider_total", 4.5}, {"service_partial_unit", true}});
    EXPECT_EQ(item.get_provider_pay_description(), "Your pay: $4.50");
    // Input type and format depend on the same flag and have to stay in step: decimal input goes
    // with two decimals, and without the flag the format is %d.
    EXPECT_EQ(item.get_input_type(), "decimal");
    EXPECT_EQ(item.get_format(), "%.2f");
    EXPECT_EQ(ServiceModel(json::object()).get_format(), "%d");
}

class OrderSearchTest : public ::testing::Test {
  protected:
    // A fixture object is made for each test, so the zone is in force for exactly one test at a
    // time.
    FixedTimeZone tz{kEastern};

    static OrderModel order(int id, double pickup, double dropoff, json extra = json::object()) {
        json record = {{"order_id", id}, {"name", "Order"}, {"pickup_time", pickup}};
        // A dropoff of 0 leaves the key out, which is how tests ask for an order without a
        // delivery time. extra is merged last and can replace the defaults, such as the name.
        if (dropoff != 0) record["dropoff_time"] = dropoff;
        record.update(extra);
        return OrderModel(record);
    }
};

TEST_F(OrderSearchTest, TextsCustomerAndNumber) {
    OrderModel o = order(
        55, 0, 0,
        {{"name", "Weekly Wash"},
         {"status", "Out for delivery"},
         {"special_request", "No Starch (light)"},
         {"customer", {{"firstname", "Ann"}, {"lastname", "Smith"}, {"email", "a@x.example"}}}});
    // Order numbers are compared whole and by value: 0x37 and " 55 " both read as 55, while 5
    // misses although 55 contains it. Brackets and full stops are plain characters, and the first
    // and last names are not run together.
    for (const char* hit : {"weekly", "out for", "starch (l", "smi", "a@x", "55", "0x37", " 55 "}) {
        EXPECT_TRUE(o.onSearch(hit)) << hit;
    }
    for (const char* miss : {"monthly", "5", "56", "starch.", "annsmith"}) {
        EXPECT_FALSE(o.onSearch(miss)) << miss;
    }
    // Absent texts never match, not even the empty query.
    EXPECT_FALSE(OrderModel(json::object()).onSearch(""));
    EXPECT_TRUE(o.onSearch(""));
}

TEST_F(OrderSearchTest, DateSearch) {
    // Picked up March 8, delivered March 15; one in April; one picked up June 1 with no delivery.
    const OrderModel march = order(1, TZ::local(2024, 3, 8, 9), TZ::local(2024, 3, 15, 9));
    const OrderModel april = order(2, TZ::local(2024, 4, 5, 9), TZ::local(2024, 4, 21, 9));
    // At 23:30 Eastern summer time it is already June 2 in UTC. Reading the day in UTC would break
    // the "15" row below, which relies on day 1.
    const OrderModel june = order(3, TZ::local(2024, 6, 1, 23, 30), 0);
    struct Case {
        const char* query;
        bool march, april, june;
    };
    // The day is looked for in the query and not the other way round, so 15 finds days 1, 5 and
    // 15. With a month given, the month must fit as well: apr 5 misses the March order. A month
    // needs its short or full name; ma is not enough. No query equals an order number 1 to 3, so
    // hits come from dates alone.
    const Case cases[] = {
        {"mar", true, false, false},
        {"march", true, false, false},
        {"mar 8", true, false, false},
        {"mar 15", true, false, false},
        {"mar 9", false, false, false},
        {"apr 5", false, true, false},
        {"15", true, true, true},  // 1, 5 and 15 occur in "15"
        {"8", true, false, false},
        {"21", false, true, true},  // and the 1st of June
        {"jun", false, false, true},
        // No delivery time: no 1969/1970 date to match.
        {"dec", false, false, false},
        {"dec 31", false, false, false},
        {"ma", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(march.onSearch(c.query), c.march) << c.query;
        EXPECT_EQ(april.onSearch(c.query), c.april) << c.query;
        EXPECT_EQ(june.onSearch(c.query), c.june) << c.query;
    }
}

TEST_F(OrderSearchTest, DatesFollowTheLocalZone) {
    // 2024-03-09 02:00 UTC is still March 8 in the Eastern zone.
    const OrderModel o = order(1, 1709949600, 0);
    // The zone is five hours behind UTC on that date, so the pickup is at 21:00 on March 8 and the
    // UTC day has to miss.
    EXPECT_TRUE(o.onSearch("mar 8"));
    EXPECT_FALSE(o.onSearch("mar 9"));
}

TEST_F(OrderSearchTest, PreparedQueryGivesTheSameAnswers) {
    const OrderModel o = order(7, TZ::local(2024, 3, 8, 9), 0, {{"name", "Rush job"}});
    // Covers hits by name, month, number and day as well as misses, since a text query and a
    // prepared one must agree on both.
    for (const char* q : {"rush", "mar", "7", "8", "x", "mar 9"}) {
        EXPECT_EQ(o.onSearch(q), o.onSearch(OrderSearchQuery(q))) << q;
    }
    // "ru" alone would be found in Rush job. The zero character added to it must turn that into a
    // miss; it is appended separately because a C string would end there.
    std::string withSeparator("ru", 2);
    withSeparator.push_back('\0');
    EXPECT_FALSE(o.onSearch(withSeparator));
}

TEST(OrderModelWrongTypes, TreatedAsAbsent) {
    // Nearly every key holds a value of the wrong shape: an id as text, a status as a list, a
    // single record where the item list belongs. The accessors must answer as if such keys were
    // missing.
    OrderModel order(json{{"order_id", "55"},
                          {"name", 12},
                          {"status", {"Pending"}},
                          {"order_status", "New"},
                          {"pickup_time", "soon"},
                          {"dropoff_time", {{"a", 1}}},
                          {"orderitems", {{"id", 1}}},
                          {"customer", {1, 2}},
                          {"promo", "SPRING"},
                          {"review", 5},
                          {"provider", {1}},
                          {"decline_reasons", {"Too far", 3, nullptr, "Busy"}},
                          {"images", "none"},
                          {"rush", 0},
                          {"declined", false},
                          {"total", "12.50"}});
    EXPECT_EQ(order.id(), std::nullopt);
    EXPECT_EQ(order.name(), std::nullopt);
    EXPECT_EQ(order.status(), std::nullopt);
    EXPECT_EQ(order.get_status_num(), std::nullopt);
    EXPECT_EQ(order.pickup_time(), 0);
    EXPECT_EQ(order.dropoff_time(), 0);
    EXPECT_TRUE(order.orderitems().empty());
    EXPECT_EQ(order.customer(), nullptr);
    EXPECT_EQ(order.promo(), nullptr);
    EXPECT_EQ(order.review(), nullptr);
    EXPECT_FALSE(order.is_assigned());
    // A list is filtered entry by entry: the number and the null go, and the two texts keep their
    // order.
    EXPECT_EQ(order.decline_reasons(), std::vector<std::string>({"Too far", "Busy"}));
    EXPECT_TRUE(order.images().is_array());
    EXPECT_TRUE(order.rush());  // present and not false
    EXPECT_FALSE(order.declined());
    // Unlike the times, an amount sent as text is not converted.
    EXPECT_EQ(order.total(), std::nullopt);
    // The search must not see rejected values either: 12 was sent as the name and pending sits in
    // the status list.
    EXPECT_FALSE(order.onSearch("12"));
    EXPECT_FALSE(order.onSearch("pending"));

    // A list in place of the whole record gives an empty order, with the usual defaults.
    const OrderModel fromList(json::array({1, 2}));
    EXPECT_EQ(fromList.id(), std::nullopt);
    EXPECT_EQ(fromList.get_special_reuest(), "None");
    // The same rule holds one level down: the customer exists, but a first name that is itself a
    // record reads as absent.
    const OrderModel nested(
        json{{"customer", {{"firstname", {{"x", nullptr}}}, {"email", nullptr}}}});
    ASSERT_NE(nested.customer(), nullptr);
    EXPECT_EQ(nested.customer()->firstname(), std::nullopt);
}

}  // namespace
