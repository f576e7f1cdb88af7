// The order lists written as text against the records built as nlohmann values: the same
// bytes for every order of the demo database, hostile texts and missing rows included.
#include "server/OrderListWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/Records.h"
#include "server/Schema.h"
#include "server/Seed.h"

using nlohmann::json;
using namespace qserver;

namespace {

// Quotes, backslashes, control characters, an emoji and invalid UTF-8 (a bad continuation,
// a surrogate, a stray byte, a sequence cut at the end).
const std::string kHostile =
    std::string("\"quoted\" back\\slash /slash \x01\x1F\n\t NUL:") + '\0' +
    " caf\xC3\xA9 \xF0\x9F\xA7\xBA bad:\xC3\x28 \xED\xA0\x80 \xFF cut:\xE2\x82";

class OrderListWriterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        db_ = new Database;
        db_->open(":memory:", 2);
        db_->write([](Db& db) {
            createSchema(db);
            seedDemo(db, "demo1234", 20);
        });
        // Rows that point nowhere need the foreign keys off, which only a connection outside
        // any transaction can turn off.
        Db raw;
        raw.open(db_->path(), false);
        raw.execScript("PRAGMA foreign_keys = OFF");
        spoil(raw);
    }
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
    }

    // Every text the records carry made hostile, optional values left out, rows missing.
    static void spoil(Db& db) {
        db.run(
            "UPDATE orders SET name = ?, special_request = ?, address = ?, delivery_address = ?, "
            "cancel_reason = ? WHERE id IN (5, 10, 16)",
            kHostile, kHostile, kHostile, "\xC3", kHostile);
        db.run(
            "UPDATE orders SET source = NULL, special_request = NULL, address = NULL, "
            "pickup_time = NULL, pickup_time_end = NULL, dropoff_time = NULL, "
            "dropoff_time_end = NULL, rush = 1, force_rush_status = 2 WHERE id IN (8, 12)");
        db.run("UPDATE orders SET customer_id = 999, promo_id = 999 WHERE id = 13");
        db.run("UPDATE orders SET provider_id = 999 WHERE id = 19");
        db.run(
            "UPDATE customers SET first_name = ?, email = NULL, phone = NULL, "
            "warning_message = ? WHERE id = 2",
            kHostile, kHostile);
        db.run("UPDATE users SET first_name = ?, phone = NULL WHERE id = 2", kHostile);
        db.run("UPDATE locations SET name = ? WHERE id = 1", kHostile);
        db.run("UPDATE services SET description = ?, unit = NULL WHERE id = 2", kHostile);
        db.run("UPDATE services SET name = ? WHERE id = 1", kHostile);
        // A unit on a service priced as one amount, which the record leaves out.
        db.run("UPDATE services SET unit = 'each' WHERE custom_pricing = 1");
        db.run("UPDATE promos SET message = NULL, name = ?", kHostile);
        db.run("UPDATE reviews SET comment = ?, company_rating = NULL, time = NULL WHERE id = 1",
               kHostile);
        db.run("UPDATE reviews SET comment = NULL, driver_rating = NULL WHERE id = 2");
        // Decline reasons as stored text: escapes and spacing to normalise, and text that is
        // too deep to be read (an older server's).
        db.run("UPDATE sites SET decline_reasons = ? WHERE id = 1",
               R"([ "a\"b" , "caf\u00e9", "\ud83e\uddfa\u0001", {"z": 1, "a": [2.50, -0]} ])");
        db.run("UPDATE sites SET decline_reasons = ? WHERE id = 2",
               std::string(40, '[') + std::string(40, ']'));
    }

    static std::string dumped(const json& value) {
        return value.dump(-1, ' ', false, json::error_handler_t::replace);
    }

    Options options_;
    LoginThrottle throttle_;
    Context ctx_{*db_, options_, "http://127.0.0.1:1/", "page-secret", throttle_};
    static Database* db_;
};

Database* OrderListWriterTest::db_ = nullptr;

TEST_F(OrderListWriterTest, EveryOrderReadsTheSameAsItsBuiltRecordForEveryViewer) {
    db_->read([&](Db& db) {
        std::vector<int64_t> ids;
        {
            Query q = db.query("SELECT id FROM orders ORDER BY id DESC");
            while (q.next()) ids.push_back(q.i64(0));
        }
        ids.push_back(9999);  // unknown: null
        ASSERT_GT(ids.size(), 50u);
        // The admin, the provider (who declined an order) and another site's provider.
        for (int64_t viewer : {1, 2, 4}) {
            json built = json::array();
            for (int64_t id : ids) {
                json record = orderRecord(db, ctx_, id, viewer);
                std::string one;
                JsonWriter w(one);
                OrderListWriter(db, ctx_, viewer).write(w, id);
                ASSERT_EQ(one, dumped(record)) << "order " << id << " for viewer " << viewer;
                built.push_back(std::move(record));
            }
            // The whole list through one writer, whose shared parts are written once.
            std::string list;
            JsonWriter w(list);
            OrderListWriter(db, ctx_, viewer).writeAll(w, ids);
            EXPECT_EQ(list, dumped(built)) << "viewer " << viewer;
        }
    });
}

TEST_F(OrderListWriterTest, TheSpoiledRowsAreInTheComparison) {
    // Guards the comparison above against a seed that no longer has what it spoils.
    db_->read([&](Db& db) {
        const json hostile = orderRecord(db, ctx_, 10, 2);
        EXPECT_EQ(hostile["name"], kHostile);
        EXPECT_TRUE(hostile.contains("promo"));
        EXPECT_TRUE(hostile["orderitems"].size() > 0);
        EXPECT_EQ(orderRecord(db, ctx_, 13, 2)["customer"], json::object());
        EXPECT_EQ(orderRecord(db, ctx_, 19, 2)["provider"], json({{"id", 999}}));
        EXPECT_TRUE(orderRecord(db, ctx_, 12, 2)["pickup_time"].is_null());
        EXPECT_EQ(orderRecord(db, ctx_, 26, 4)["decline_reasons"], json::array());
        EXPECT_EQ(orderRecord(db, ctx_, 10, 2)["decline_reasons"][1], "caf\xC3\xA9");
        EXPECT_TRUE(db.scalar("SELECT 1 FROM images"));
        EXPECT_TRUE(db.scalar("SELECT 1 FROM reviews WHERE id = 2"));
        EXPECT_TRUE(db.scalar("SELECT 1 FROM declines WHERE provider_id = 2"));
    });
}

}  // namespace
