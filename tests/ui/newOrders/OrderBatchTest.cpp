// A list reply read lazily: the same ids and times as the models, whole models only on demand.
#include <gtest/gtest.h>

#include "engine/core/UsageError.h"
#include "engine/json/JsonRecords.h"
#include "models/OrderBatch.h"

namespace {

using nlohmann::json;

// Of the nine entries three count as orders, 7, 8.0 and 10. The text id "9", the bare string,
// 18446744073709551615 (above the signed 64-bit maximum), the null id, 11.5 and the record without
// an id are all passed over.
TEST(OrderBatch, ReadsWhatTheModelWouldAndBuildsModelsOnlyWhenAsked) {
    const json records = json::array({
        {{"order_id", 7}, {"pickup_time", 1700000000}, {"dropoff_time", "1700090000"}},
        {{"order_id", 8.0}, {"pickup_time", "17e8"}, {"order_status", {{"name", "Pending"}}}},
        {{"order_id", "9"}, {"name", "text id"}},
        {{"order_id", 10}, {"pickup_time", "soon"}, {"dropoff_time", nullptr}, {"name", "ten"}},
        "not a record",
        {{"order_id", 18446744073709551615u}, {"pickup_time", -5}},
        {{"order_id", nullptr}, {"name", "null id"}},
        {{"order_id", 11.5}},
        {{"name", "no id"}, {"pickup_time", 1700000000}},
    });
    const std::string text = json{{"status", "ok"}, {"result", records}}.dump();
    auto batch = OrderBatch::fromReply(text, OrderBatch::Reading::sortKeys);
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->isOk());
    // Only records with an order id (a whole number of 64 bits) are orders.
    ASSERT_EQ(batch->size(), 3u);
    EXPECT_EQ(batch->builtCount(), 0u);
    std::size_t i = 0;
    for (const json& record : records) {
        // The index moves on only for records the model itself gives an id, so it counts orders
        // and not array positions: id 10 stands at position 3 of the array but is order 2 of the
        // batch.
        if (!record.is_object() || !OrderModel(record).id()) continue;
        SCOPED_TRACE(record.dump());
        const OrderModel model(record);
        EXPECT_EQ(batch->id(i), model.id());
        EXPECT_EQ(batch->pickup_time(i), model.pickup_time());
        EXPECT_EQ(batch->dropoff_time(i), model.dropoff_time());
        EXPECT_EQ(batch->order_status_name(i), model.order_status_name());
        ++i;
    }
    EXPECT_EQ(i, 3u);
    // Reading ids, times and status names through the batch must build no model, so the count is
    // still 0 after the whole loop.
    EXPECT_EQ(batch->builtCount(), 0u);
    EXPECT_EQ(batch->model(2).name(), "ten");
    // Equal addresses show that the model is built once and kept. Three calls for order 2
    // therefore raise the count to 1, not to 3.
    EXPECT_EQ(&batch->model(2), &batch->model(2));
    EXPECT_EQ(batch->builtCount(), 1u);
    const std::vector<BatchOrder> orders = batch->orders();
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[1].id(), 8);
    // The rows of the provider's lists keep no records: the same orders, no models.
    auto rows = OrderBatch::fromReply(text, OrderBatch::Reading::listRows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ(rows->id(2), 10);
    EXPECT_EQ(rows->name(2), "ten");
    // A row batch answers id and name by itself, but asking it for a model is a usage error and
    // throws.
    EXPECT_THROW(rows->model(0), engine::UsageError);
}

TEST(OrderBatch, EnvelopesAndTextsThatAreNoLists) {
    struct Case {
        std::string text;
        bool read;
        std::string status;
        std::size_t size;
    } cases[] = {
        {R"({"status":"ok","result":[]})", true, "ok", 0},
        {R"({"status":"error","message":"Please sign in first."})", true, "error", 0},
        {R"({"status":-1,"errorMessage":"Connection Error","message":"Connection Error"})", true,
         "", 0},
        {R"({"status":"ok","result":{"order_id":1}})", true, "ok", 0},
        {R"([{"order_id":1}])", false, "", 0},
        {"<html>Bad Gateway</html>", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        auto batch = OrderBatch::fromReply(c.text);
        ASSERT_EQ(static_cast<bool>(batch), c.read) << c.text;
        // A refused text gives an empty batch, which must not be dereferenced below.
        if (!batch) continue;
        // Only equality with "ok" is compared, so the numeric status -1, listed as an empty
        // string, and "error" both come out as not ok.
        EXPECT_EQ(batch->isOk(), c.status == "ok") << c.text;
        EXPECT_EQ(batch->size(), c.size) << c.text;
    }
    auto refused = OrderBatch::fromReply(R"({"status":"error","message":"No."})");
    EXPECT_EQ(refused->message(), "No.");
}

TEST(RecordList, TextsTheFastReaderRefusesGiveTheSameOutcome) {
    // Nesting deeper than the fast reader's limit, and a number too large for 64 bits.
    std::string deep = "[";
    // With the bracket already in the string this makes 1101 opening brackets, matched by the 1101
    // closing ones below, so the text is valid JSON and only its depth is unusual.
    for (int i = 0; i < 1100; ++i) deep += "[";
    for (int i = 0; i < 1101; ++i) deep += "]";
    const std::string text = R"({"status":"ok","result":[{"order_id":1,"x":)" + deep +
                             R"(},{"order_id":123456789012345678901234567890}]})";
    // The keys given here are the columns of member(record, column): 0 is order_id, and 1 is the
    // first element of x.
    auto list = engine::json::RecordList::read(text, "result", {"order_id", "/x/0"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rootMember("status"), "ok");
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->member(0, 0), 1);
    // The number exceeds 64 bits, so it is held as a float instead of failing the whole list.
    EXPECT_TRUE(list->member(1, 0).is_number_float());
    EXPECT_TRUE(list->record(0)["x"].is_array());
    // A record index past the end gives null instead of throwing, and so does a column past the
    // two keys, as column 3 shows below.
    EXPECT_TRUE(list->member(5, 0).is_null());
    EXPECT_TRUE(list->member(0, 1).is_array());  // through a pointer
    EXPECT_TRUE(list->member(1, 1).is_null());
    EXPECT_TRUE(list->member(0, 3).is_null());
}

}  // namespace
