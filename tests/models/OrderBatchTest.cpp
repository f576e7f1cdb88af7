// What a list reply gives the provider's lists without building models: the row's fields, the
// relevant time and the search, each as the whole model would give it.
#include <gtest/gtest.h>

#include "core/DateText.h"
#include "models/OrderBatch.h"

namespace {

using nlohmann::json;

// The first row is complete, with its delivery time as text; the second has no top-level status
// and a review that is not a record; the third has an unknown status. The row without an order id
// must stay last: the batch drops it, so index i of the batch and records()[i] name the same order
// only while nothing before it is dropped.
const json& records() {
    static const json list = json::array({
        {{"order_id", 31},
         {"name", "Wash & Fold - Jane Smith"},
         {"status", "Pickup Complete"},
         {"order_status", {{"name", "Pickup Complete"}, {"allow_cancelation", false}}},
         {"pickup_time", 1772355600},  // 2026-03-01
         {"pickup_time_end", 1772359200},
         {"dropoff_time", "1772528400"},  // 2026-03-03, as text
         {"dropoff_time_end", 1772532000},
         {"special_request", "Cold Wash"},
         {"customer",
          {{"firstname", "Jane"},
           {"lastname", "Smith"},
           {"email", "jane@example.com"},
           {"commercial_account", "Residential"}}},
         {"review", {{"review_id", 4}, {"driver_rating", 4}, {"comment", "Fine"}}}},
        {{"order_id", 32},
         {"name", "Harbor Hotel linens"},
         {"order_status", {{"name", "Complete"}}},
         {"pickup_time", 1775203200},  // 2026-04-03
         {"customer", {{"firstname", "Li"}, {"commercial_account", "Harbor Hotel"}}},
         {"review", "not a record"}},
        {{"order_id", 33},
         {"order_status", {{"name", "Unheard of"}}},
         {"pickup_time", 1775203200},
         {"dropoff_time", 1775376000}},
        {{"name", "no number"}, {"customer", "Jane"}},
    });
    return list;
}

// The rows go through text, as a real reply does, so parsing is tested along with the accessors.
std::shared_ptr<OrderBatch> batch(OrderBatch::Reading reading) {
    return OrderBatch::fromReply(json{{"status", "ok"}, {"result", records()}}.dump(), reading);
}

// Both readings give the same: the row fields read at once, or (sort keys alone) from the model.
const OrderBatch::Reading kReadings[] = {OrderBatch::Reading::listRows,
                                         OrderBatch::Reading::sortKeys};

TEST(OrderBatchRows, FieldsTimesAndRatingAsTheModelHasThem) {
    for (const OrderBatch::Reading reading : kReadings) {
        auto b = batch(reading);
        ASSERT_TRUE(b);
        ASSERT_EQ(b->size(), records().size() - 1);  // the last has no order id
        for (std::size_t i = 0; i < b->size(); ++i) {
            const OrderModel model(records()[i]);
            SCOPED_TRACE(records()[i].dump());
            EXPECT_EQ(b->name(i), model.name());
            EXPECT_EQ(b->pickup_time_end(i), model.pickup_time_end());
            EXPECT_EQ(b->dropoff_time_end(i), model.dropoff_time_end());
            EXPECT_EQ(b->status_num(i), model.get_status_num());
            EXPECT_EQ(b->relevant_time(i), model.get_relevant_time());
            EXPECT_EQ(b->rating(i),
                      model.review() ? model.review()->driver_rating() : std::nullopt);
        }
        // A fixed number beside the comparison with the model, which would also pass if both sides
        // read nothing.
        EXPECT_EQ(b->rating(0), 4);
        // Picked up: the delivery time counts; an unknown status counts as not yet picked up.
        EXPECT_EQ(b->relevant_time(0), 1772528400);
        // This row has a pickup time and a later delivery time, 1775376000, so the result shows
        // which of the two was chosen.
        EXPECT_EQ(b->relevant_time(2), 1775203200);
        // Checked after every accessor has run on each row: the list reading answered them all
        // without building a model. The other reading may build models, so its count is left open.
        if (reading == OrderBatch::Reading::listRows) {
            EXPECT_EQ(b->builtCount(), 0u);
        }
    }
}

TEST(OrderBatchRows, SearchFindsWhatTheModelFinds) {
    for (const OrderBatch::Reading reading : kReadings) {
        auto b = batch(reading);
        // The words cover names, notes, accounts, order numbers, dates and status. "no number"
        // stands only in the dropped row, so no kept row has it in its name.
        const char* const queries[] = {
            "",       "jane", "SMITH",    "cold wash",    "harbor",   "residential",
            "31",     "32.0", "mar",      "mar 3",        "apr 3",    "3",
            "pickup", "xyz",  "@example", "hotel linens", "no number"};
        for (const char* q : queries) {
            std::string lower = q;
            // std::tolower is undefined for negative values, which a plain char can hold, hence
            // the cast to unsigned char.
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const OrderSearchQuery query(lower);
            for (std::size_t i = 0; i < b->size(); ++i) {
                // The expected answer comes from a model built afresh from the same record, so the
                // batch's own models cannot influence it.
                EXPECT_EQ(b->matches(i, query), OrderModel(records()[i]).onSearch(query))
                    << "\"" << q << "\" on " << records()[i].dump();
            }
        }
        // Row 0 is picked up on 2026-03-01 and row 1 on 2026-04-03, so the month name alone tells
        // them apart.
        const OrderSearchQuery mar("mar");
        EXPECT_TRUE(b->matches(0, mar));
        EXPECT_FALSE(b->matches(1, mar));
        if (reading == OrderBatch::Reading::listRows) {
            EXPECT_EQ(b->builtCount(), 0u);
        }
    }
}

}  // namespace
