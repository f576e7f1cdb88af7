/*
 * Checks what the info tab shows for an order, without drawing it: the rows, the contact links,
 * the address lines and the star rating. The tests start from one complete record, and each
 * changes or removes the parts it is about before building an OrderModel from it. The base address
 * for directions is shared state, which the link test sets before asking for links and resets when
 * it is done.
 */
#include <gtest/gtest.h>

#include "core/DateText.h"
#include "ui/order/info/InfoContent.h"

namespace {

using namespace ui::info;
using nlohmann::json;

// A complete order in the form the server sends. Both addresses are JSON written as text inside a
// string, hence the dump calls; the model has to decode them a second time.
json orderRecord() {
    return {{"order_id", 41},
            {"name", "Jane's laundry"},
            {"order_status", {{"name", "In Progress"}}},
            {"pickup_time", 1700038800},
            {"pickup_time_end", 1700042400},
            {"dropoff_time", 1700211600},
            {"dropoff_time_end", 1700215200},
            {"special_request", "Cold wash"},
            {"customer",
             {{"id", 3},
              {"phone", "555-0101"},
              {"commercial_account", "Residential"},
              {"commercial_account_warning_message", "Dog in the yard"}}},
            {"promo", {{"name", "SPRING"}, {"type", "Percentage"}, {"amount", 0.15}}},
            {"address", json({{"address", "12 Main St"},
                              {"city", "Springfield"},
                              {"state", "IL"},
                              {"zipcode", "62701"}})
                            .dump()},
            {"delivery_address", json({{"address", "9 Oak Ave"},
                                       {"city", "Springfield"},
                                       {"state", "IL"},
                                       {"zipcode", "62702"}})
                                     .dump()}};
}

// Reduces rows to their tags, with a star after the editable ones, so a table case can state
// order, presence and editability in one list.
std::vector<std::string> tagsOf(const std::vector<InfoRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.tag + (r.editable ? "*" : ""));
    return out;
}

// The status decides whether the times can be edited, and the site decides which rows exist.
// Finalized and cancelled orders keep all six rows but lose the stars. With no delivery word and
// both flags off, the delivery and promo rows disappear; the first tag stays "pickup" even though
// the site calls it "Visit".
TEST(InfoContent, RowsFollowTheSiteAndTheStatus) {
    struct Case {
        const char* name;
        json changes;
        SiteWords words;
        std::vector<std::string> tags;
    } cases[] = {
        {"open, both flags",
         json::object(),
         {"Pickup", "Delivery", true, true},
         {"pickup*", "delivery*", "laundry_preferences", "client_info", "type", "promo"}},
        {"finalized",
         {{"order_status", {{"name", "Finalized"}}}},
         {"Pickup", "Delivery", true, true},
         {"pickup", "delivery", "laundry_preferences", "client_info", "type", "promo"}},
        {"cancelled",
         {{"order_status", {{"name", "Cancelled"}}}},
         {"Pickup", "Delivery", true, true},
         {"pickup", "delivery", "laundry_preferences", "client_info", "type", "promo"}},
        {"no delivery, no payments",
         json::object(),
         {"Visit", "", false, false},
         {"pickup*", "laundry_preferences", "client_info", "type"}},
    };
    for (const Case& c : cases) {
        json record = orderRecord();
        // Replaces whole top-level keys, so a case's order_status takes the place of the original
        // one; the record is built anew for each case.
        record.update(c.changes);
        EXPECT_EQ(tagsOf(infoRows(OrderModel(record), c.words)), c.tags) << c.name;
    }

    const auto rows = infoRows(OrderModel(orderRecord()), {"Pickup", "Delivery", true, true});
    EXPECT_EQ(rows[0].title, "Pickup");
    // The expected text comes from toDate itself, so this checks which two times are passed and
    // not how a date is written.
    EXPECT_EQ(rows[0].text, toDate(1700038800.0, 1700042400.0));
    EXPECT_EQ(rows[1].title, "Delivery");
    EXPECT_EQ(rows[1].bottomImage, "");
    EXPECT_EQ(rows[2].text, "Cold wash");
    EXPECT_EQ(rows[3].text, "Dog in the yard");
    EXPECT_EQ(rows[4].text, "Residential");
    // The amount is a fraction for a percentage promo: 0.15 reads as 15%.
    EXPECT_EQ(rows[5].text, "SPRING - 15% off");
}

TEST(InfoContent, FallbacksForMissingParts) {
    json record = orderRecord();
    record["rush"] = true;
    record.erase("promo");
    // An empty request must read like a missing one and give "None", not a blank row.
    record["special_request"] = "";
    record["customer"].erase("commercial_account_warning_message");
    const auto rows = infoRows(OrderModel(record), {"Pickup", "Delivery", true, true});
    // The rush icon belongs to the delivery row, the second one; the main test expects it empty
    // without rush.
    EXPECT_EQ(rows[1].bottomImage, kRushIcon);
    EXPECT_EQ(rows[2].text, "None");
    EXPECT_EQ(rows[3].text, " - ");
    EXPECT_EQ(rows[5].text, "None");
}

TEST(InfoContent, ContactLinksAndAddresses) {
    // Must come before the first contactLinks call, because the directions are built on this
    // address.
    setDirectionsBaseAddress("https://maps.example/maps/dir/");
    const OrderModel order(orderRecord());
    const ContactLinks links = contactLinks(order);
    // Even the hyphen is percent-encoded, as %2D. The strict encoding is what keeps the odd number
    // further down in one piece: its ?, = and & become %3F, %3D and %26.
    EXPECT_EQ(links.call, "tel:555%2D0101");
    EXPECT_EQ(links.sms, "sms:555%2D0101");
    EXPECT_EQ(links.directions,
              "https://maps.example/maps/dir/?api=1&origin=12+Main+St+Springfield+IL+62701"
              "&destination=9+Oak+Ave+Springfield+IL+62702");
    EXPECT_EQ(pickupLine(order), "Pickup: 12 Main St, Springfield IL 62701");
    EXPECT_EQ(deliveryLine(order), "Delivery: 9 Oak Ave, Springfield IL 62702");

    // A number cannot add parts to the link.
    json odd = orderRecord();
    odd["customer"]["phone"] = "555?body=hi&x";
    EXPECT_EQ(contactLinks(OrderModel(odd)).sms, "sms:555%3Fbody%3Dhi%26x");

    // Without a delivery address: directions to the pickup address.
    json single = orderRecord();
    single.erase("delivery_address");
    EXPECT_EQ(contactLinks(OrderModel(single)).directions,
              "https://maps.example/maps/dir/?api=1&destination=12+Main+St+Springfield+IL+62701");
    EXPECT_FALSE(deliveryLine(OrderModel(single)));

    // Without a pickup address (absent or not decodable): an empty address and no directions.
    for (const json& address : {json(), json("not an address")}) {
        json none = orderRecord();
        // Null stands for removing the key; the other value is text that is present but does not
        // decode.
        if (address.is_null())
            none.erase("address");
        else
            none["address"] = address;
        const OrderModel o(none);
        EXPECT_EQ(pickupLine(o), "Pickup: ");
        // The delivery address is still in the record, so a destination alone is not enough:
        // without a pickup address there are no directions.
        EXPECT_FALSE(contactLinks(o).directions);
    }
    // Keeps the example address from carrying over into tests that run later in the same process.
    setDirectionsBaseAddress("");
}

// Fractions are dropped, not rounded, so 3.7 gives 3 stars, and 9 is capped at 5. Whether the
// order is rated is decided before that: 0.5 counts as rated yet fills no star, while 0, a missing
// driver_rating or a missing review means not rated.
TEST(InfoContent, RatingCountsWholeStars) {
    struct Case {
        json review;
        bool rated;
        int stars;
    } cases[] = {
        {json(), false, 0},
        {{{"review_id", 1}}, false, 0},
        {{{"review_id", 1}, {"driver_rating", 0}}, false, 0},
        {{{"review_id", 1}, {"driver_rating", 4}}, true, 4},
        {{{"review_id", 1}, {"driver_rating", 3.7}}, true, 3},
        {{{"review_id", 1}, {"driver_rating", 0.5}}, true, 0},
        {{{"review_id", 1}, {"driver_rating", 9}}, true, 5},
    };
    for (const Case& c : cases) {
        json record = orderRecord();
        if (!c.review.is_null()) record["review"] = c.review;
        const Rating r = rating(OrderModel(record));
        EXPECT_EQ(r.rated, c.rated) << c.review.dump();
        EXPECT_EQ(r.stars, c.stars) << c.review.dump();
    }
}

}  // namespace
