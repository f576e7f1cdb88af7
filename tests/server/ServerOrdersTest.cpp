// Reading orders and moving them through their life, with the rights of each caller.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "server/ApiClient.h"
#include "server/SeedIds.h"

using nlohmann::json;
using quillora::test::ApiClient;
using quillora::test::DevServer;
using quillora::test::isOk;

namespace {

// A fresh demo database per test, since most tests change it.
class ServerOrdersTest : public ::testing::Test {
  protected:
    // The order of these three members matters, since C++ initializes them as declared: the server
    // must exist before the client that is bound to it, and the client before the login that gives
    // the token.
    DevServer server;
    ApiClient api{server};
    // Bearer token of the provider most tests act as. Other callers log in inside the test that
    // needs them and pass their own token.
    std::string guru = api.login("guru@demo.quillora");

    // Every token is passed explicitly, so one client can speak for several users in a row. The
    // reply comes back unjudged, whether success or refusal; callers check it with isOk or
    // message.
    json call(const std::string& path, const std::map<std::string, std::string>& fields,
              const std::string& token) {
        return api.post(path, fields, token);
    }
    // Reads an order that the given caller is expected to reach. The check is an EXPECT because a
    // gtest ASSERT cannot be used in a function that returns a value. If the reply has no result,
    // the lookup on this non-const object yields null, and the caller's own comparisons then fail
    // too.
    json order(int id, const std::string& token) {
        json reply = call("orders/view", {{"order_id", std::to_string(id)}}, token);
        EXPECT_TRUE(isOk(reply)) << reply.dump();
        return reply["result"];
    }
    // Turns an expected refusal into its text. A call that wrongly succeeds is reported here with
    // the full reply, and it also fails the caller's comparison unless the reply happens to carry
    // the same message. The reply must hold a status key, because operator[] on a const json
    // object does not add missing ones.
    static std::string message(const json& reply) {
        EXPECT_EQ(reply["status"], "error") << reply.dump();
        return reply.value("message", "");
    }
};

TEST_F(ServerOrdersTest, OrderRecordCarriesEveryKeyTheAppReads) {
    json o = order(seed::kGuruPromoted, guru);
    // This checks that the keys are present, not what they hold: a key with a null value passes.
    // The values that matter are compared separately below.
    for (const char* key : {"order_id",
                            "name",
                            "status",
                            "order_status",
                            "pickup_time",
                            "pickup_time_end",
                            "dropoff_time",
                            "dropoff_time_end",
                            "total",
                            "provider_total",
                            "pretax_total",
                            "prediscount_total",
                            "tax_total",
                            "tax_rate",
                            "tip",
                            "rush",
                            "force_rush_status",
                            "declined",
                            "decline_reasons",
                            "special_request",
                            "provider",
                            "location",
                            "images",
                            "orderitems",
                            "customer",
                            "address",
                            "promo"}) {
        EXPECT_TRUE(o.contains(key)) << key;
    }
    EXPECT_EQ(o["order_status"]["name"], "In progress");
    EXPECT_EQ(o["order_status"]["allow_cancelation"], false);
    EXPECT_EQ(o["provider"]["id"], seed::kGuru);
    EXPECT_EQ(o["location"]["id"], 1);
    EXPECT_EQ(o["promo"]["name"], "SPRING");
    EXPECT_EQ(o["customer"]["firstname"], "Robert");
    EXPECT_TRUE(o["address"].is_string());
    // The address is JSON wrapped in a string, so it needs a second parse before its keys can be
    // looked up. Text that is not valid JSON throws and fails the test.
    EXPECT_TRUE(json::parse(o["address"].get<std::string>()).contains("zipcode"));
    // If the order had no items, indexing this non-const array would append a null, and each
    // contains below would then report its missing key.
    const json& item = o["orderitems"][0];
    for (const char* key :
         {"id", "service_id", "service_name", "service_description", "price", "unitprice", "unit",
          "quantity", "provider_total", "service_partial_unit", "taxable"}) {
        EXPECT_TRUE(item.contains(key)) << key;
    }
}

TEST_F(ServerOrdersTest, NewOrdersOfTheLocationAreUnassignedAndMarkTheCallersDeclines) {
    json reply = call("orders/unassigned", {{"location_id", "1"}}, guru);
    ASSERT_TRUE(isOk(reply));
    // Stops early on a list that is plainly too short. The exact content is settled by the set of
    // ids after the loop.
    ASSERT_GE(reply["result"].size(), 3u);
    std::set<int> ids;
    for (const json& o : reply["result"]) {
        EXPECT_EQ(o["provider"]["id"], 0);
        ids.insert(o["order_id"].get<int>());
        // The right-hand side is a bool worked out per order: true for the one order this provider
        // has declined in the seed data, false for the others. The flag therefore depends on who
        // asks.
        EXPECT_EQ(o["declined"], o["order_id"] == seed::kNewDeclinedByGuru);
    }
    // Comparing sets leaves the order of the list open while fixing exactly which seeded orders
    // are unassigned at location 1. A new unassigned seed order there has to be added here.
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4}));
    // The rush order carries rush as the text "1"; the others carry false.
    json rush = order(seed::kNewRush, guru);
    // The comparison is strict about JSON types: the number 1 or the value true would not equal
    // the text "1", and 0 would not equal false in the next check.
    EXPECT_EQ(rush["rush"], "1");
    EXPECT_EQ(order(seed::kNewJane, guru)["rush"], false);
    // Another location's list is not the provider's to see.
    EXPECT_EQ(message(call("orders/unassigned", {{"location_id", "2"}}, guru)),
              "You may only list the new orders of your own location.");
}

TEST_F(ServerOrdersTest, ReadingRights) {
    std::string admin = api.login("admin@demo.quillora");
    std::string tech = api.login("tech@demo.quillora");
    // Whole and TakenStub are both successful replies and differ in whether the client's details
    // are present. Refused is an error reply without a readable order.
    enum Outcome { Whole, TakenStub, Refused };
    struct Case {
        std::string who;
        std::string token;
        int order;
        Outcome outcome;
    } cases[] = {
        {"own order", guru, seed::kGuruPromoted, Whole},
        {"unassigned at own location", guru, seed::kNewJane, Whole},
        // Enough to tell the provider it has been taken, nothing of the client.
        {"another provider's order at own location", guru, seed::kTraineeWaiting, TakenStub},
        {"another site's unassigned order", guru, seed::kTechUnassigned, Refused},
        {"admin, any order of the site", admin, seed::kTraineeWaiting, Whole},
        {"admin, another site", admin, seed::kTechWaiting, Refused},
        {"other site's provider", tech, seed::kGuruPromoted, Refused},
    };
    // Each row is checked in two stages: first whether the call succeeds, then how much of the
    // record it shows. For the trainee's order read by guru, isOk must be true while customer and
    // address must both be absent.
    for (const Case& c : cases) {
        json reply = call("orders/view", {{"order_id", std::to_string(c.order)}}, c.token);
        EXPECT_EQ(isOk(reply), c.outcome != Refused) << c.who << ": " << reply.dump();
        if (c.outcome == Refused) {
            EXPECT_EQ(reply["message"], "You do not have access to this order.");
            continue;
        }
        const json& o = reply["result"];
        EXPECT_EQ(o["order_id"], c.order) << c.who;
        // An unassigned order has provider id 0 and not null, so this holds for free orders as
        // well as for taken ones.
        EXPECT_NE(o["provider"]["id"], nullptr) << c.who;
        EXPECT_EQ(o.contains("customer"), c.outcome == Whole) << c.who;
        EXPECT_EQ(o.contains("address"), c.outcome == Whole) << c.who;
    }
    // The table proves that the stub leaves out the client. This proves the other half, that it
    // still names the provider who holds the order.
    json stub = call("orders/view", {{"order_id", std::to_string(seed::kTraineeWaiting)}}, guru);
    EXPECT_EQ(stub["result"]["provider"]["id"], seed::kTrainee);
}

// The rows separate two stages. The first five values fail as numbers, including the empty text
// and a 20-digit value too large for 64 bits; 9999 is a proper number and fails in the lookup, so
// its message names the order.
TEST_F(ServerOrdersTest, BadIdsGetClearMessages) {
    struct Case {
        std::string value;
        std::string message;
    } cases[] = {
        {"abc", "Field order_id must be a positive whole number."},
        {"-3", "Field order_id must be a positive whole number."},
        {"1.5", "Field order_id must be a positive whole number."},
        {"", "Field order_id must be a positive whole number."},
        {"99999999999999999999", "Field order_id must be a positive whole number."},
        {"9999", "Order #9999 was not found."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(message(call("orders/view", {{"order_id", c.value}}, guru)), c.message)
            << c.value;
    }
    // Leaving the field out is a different case from sending it empty, which the table above
    // expects to be reported as a malformed number.
    EXPECT_EQ(message(call("orders/view", {}, guru)), "Missing field order_id.");
}

// Runs each call with three bad order ids in turn: one held by another provider, one that does not
// exist and one that is malformed. A new call that takes an order_id belongs in this table.
TEST_F(ServerOrdersTest, EveryOrderCallRefusesForeignUnknownAndMalformedOrders) {
    // The inner map holds the other fields that go with each call. The loop adds order_id itself,
    // so a refusal can be put down to the order and not to an incomplete request.
    const std::map<std::string, std::map<std::string, std::string>> calls = {
        {"orders/view", {}},
        {"orders/update", {{"status", "Pickup Complete"}}},
        {"orders/additem", {{"service_id", "2"}, {"quantity", "1"}}},
        {"orders/modifyitem", {{"orderitem_id", "1"}, {"quantity", "1"}}},
        {"orders/removeitem", {{"orderitem_id", "1"}}},
        {"orders/finalize", {}},
        {"orders/cancel", {{"reason", "Client cancelled"}}},
        {"orders/rush", {{"user_id", "2"}, {"rush_status", "2"}}},
        {"orders/notes", {{"provider_only", "true"}}},
        {"orders/notes/new", {{"user_id", "2"}, {"note", "hello"}}},
        {"orders/decline", {{"provider_id", "2"}, {"reason", "n/a"}}},
        {"orders/assignprovider", {{"provider_id", "2"}}},
    };
    // The snapshot is read as the trainee, who holds this order and so sees the whole record. Read
    // as guru it would be the stub, and changes to the hidden fields would go unnoticed.
    json before = order(seed::kTraineeWaiting, api.login("trainee@demo.quillora"));
    for (const auto& [path, extra] : calls) {
        std::map<std::string, std::string> fields = extra;
        fields["order_id"] = std::to_string(seed::kTraineeWaiting);
        json foreignReply = call(path, fields, guru);
        if (path == "orders/view") {
            // Reads as taken, without the client's details.
            EXPECT_FALSE(foreignReply["result"].contains("customer")) << foreignReply.dump();
        } else {
            std::string foreign = message(foreignReply);
            // Two wordings pass because accepting an order that is already taken has a message of
            // its own, while a call on an order the caller may not touch is refused for lack of
            // access.
            EXPECT_TRUE(foreign == "You do not have access to this order." ||
                        foreign == "This order has already been accepted by another provider.")
                << path << ": " << foreign;
        }
        fields["order_id"] = "9999";
        EXPECT_EQ(message(call(path, fields, guru)), "Order #9999 was not found.") << path;
        // A value with leading digits must be refused as a whole. A lenient parser would read 12
        // from it and act on a different order.
        fields["order_id"] = "12abc";
        EXPECT_EQ(message(call(path, fields, guru)),
                  "Field order_id must be a positive whole number.")
            << path;
    }
    // Comparing the two JSON values covers every field of the record at once, so a call that was
    // refused but still changed part of it would show up here.
    EXPECT_EQ(order(seed::kTraineeWaiting, api.login("trainee@demo.quillora")), before);
}

TEST_F(ServerOrdersTest, SiteTimesListTheSlotsOfTheLocation) {
    json reply = call("times/list2", {{"site_id", "1"}, {"location_id", "1"}}, guru);
    ASSERT_TRUE(isOk(reply)) << reply.dump();
    EXPECT_FALSE(reply["result"]["simple_times"].empty());
    // Asking for site 1 with location 2 is answered as not found. The new orders list refuses the
    // same location with a message about rights instead.
    EXPECT_EQ(message(call("times/list2", {{"site_id", "1"}, {"location_id", "2"}}, guru)),
              "Location #2 was not found.");
}

TEST_F(ServerOrdersTest, ProvidersListOnlyTheirOwnOrders) {
    json mine = call("orders/byprovider", {{"provider_id", std::to_string(seed::kGuru)}}, guru);
    ASSERT_TRUE(isOk(mine));
    // The exact count is tied to the seed data, so a seeded order added for this provider changes
    // it.
    EXPECT_EQ(mine["result"].size(), 19u);
    for (const json& o : mine["result"]) EXPECT_EQ(o["provider"]["id"], seed::kGuru);
    EXPECT_EQ(
        message(call("orders/byprovider", {{"provider_id", std::to_string(seed::kTrainee)}}, guru)),
        "You may only list your own orders.");
    // A customer's orders: only the ones the caller may read.
    json jane = call("orders/bycustomer", {{"customer_id", std::to_string(seed::kJane)}}, guru);
    ASSERT_TRUE(isOk(jane));
    // The customer may also have orders held by other providers. What guru may see of them is
    // limited to guru's own orders and the unassigned ones, which carry provider id 0.
    for (const json& o : jane["result"]) {
        EXPECT_TRUE(o["provider"]["id"] == seed::kGuru || o["provider"]["id"] == 0);
    }
}

// Follows one order from unassigned to taken and looks at it from both sides: the winner holds it,
// and the other provider is refused, sees a stub and no longer finds it among the new orders.
TEST_F(ServerOrdersTest, AcceptingTakesAnOrderOnceAndForAll) {
    std::string trainee = api.login("trainee@demo.quillora");
    json accepted = call("orders/assignprovider",
                         {{"order_id", std::to_string(seed::kNewJane)},
                          {"provider_id", std::to_string(seed::kGuru)}},
                         guru);
    ASSERT_TRUE(isOk(accepted)) << accepted.dump();
    EXPECT_EQ(accepted["result"]["provider"]["id"], seed::kGuru);
    // The trainee asks on their own behalf, so the right to accept for that id is not in question
    // and the refusal comes from the order being taken.
    EXPECT_EQ(message(call("orders/assignprovider",
                           {{"order_id", std::to_string(seed::kNewJane)},
                            {"provider_id", std::to_string(seed::kTrainee)}},
                           trainee)),
              "This order has already been accepted by another provider.");
    // Now the trainee reads only that it is taken, and it left the new orders.
    json taken = call("orders/view", {{"order_id", std::to_string(seed::kNewJane)}}, trainee);
    EXPECT_EQ(taken["result"]["provider"]["id"], seed::kGuru);
    EXPECT_FALSE(taken["result"].contains("customer"));
    json list = call("orders/unassigned", {{"location_id", "1"}}, trainee);
    for (const json& o : list["result"]) EXPECT_NE(o["order_id"], seed::kNewJane);
    // Accepting for somebody else is refused.
    EXPECT_EQ(message(call("orders/assignprovider",
                           {{"order_id", std::to_string(seed::kNewHotel)},
                            {"provider_id", std::to_string(seed::kTrainee)}},
                           guru)),
              "You may only accept orders for yourself.");
}

TEST_F(ServerOrdersTest, DeclinesAreRememberedPerProvider) {
    std::string trainee = api.login("trainee@demo.quillora");
    json reply = call("orders/decline",
                      {{"order_id", std::to_string(seed::kNewHotel)},
                       {"provider_id", std::to_string(seed::kTrainee)},
                       {"reason", "Too far from my route"}},
                      trainee);
    ASSERT_TRUE(isOk(reply)) << reply.dump();
    // The four reads cross two orders with two providers. The new decline shows for the trainee
    // and not for guru, and the seeded one shows for guru and not for the trainee, so neither
    // decline leaks to the other provider.
    EXPECT_EQ(order(seed::kNewHotel, trainee)["declined"], true);
    EXPECT_EQ(order(seed::kNewHotel, guru)["declined"], false);
    EXPECT_EQ(order(seed::kNewDeclinedByGuru, guru)["declined"], true);
    EXPECT_EQ(order(seed::kNewDeclinedByGuru, trainee)["declined"], false);
    // An empty reason (the app's "Other" with nothing typed) is accepted.
    EXPECT_TRUE(isOk(call("orders/decline",
                          {{"order_id", std::to_string(seed::kNewRush)},
                           {"provider_id", std::to_string(seed::kGuru)},
                           {"reason", ""}},
                          guru)));
    // A declined order can still be accepted later.
    EXPECT_TRUE(isOk(call("orders/assignprovider",
                          {{"order_id", std::to_string(seed::kNewHotel)},
                           {"provider_id", std::to_string(seed::kTrainee)}},
                          trainee)));
}

TEST_F(ServerOrdersTest, StatusMovesForwardOnlyOnOpenOrdersOfTheHolder) {
    // All updates here are sent as guru, so the refusals below differ by the state or holder of
    // the order and not by the caller.
    auto update = [&](int id, const std::string& status) {
        return call("orders/update", {{"order_id", std::to_string(id)}, {"status", status}}, guru);
    };
    // The order starts at "Waiting for pickup" in the seed data. This first step changes it for
    // the rest of the test, and the repeat and backward checks below rely on that.
    json moved = update(seed::kGuruWaiting, "Pickup Complete");
    ASSERT_TRUE(isOk(moved)) << moved.dump();
    EXPECT_EQ(moved["result"]["status"], "Pickup Complete");
    EXPECT_EQ(moved["result"]["order_status"]["allow_cancelation"], false);
    EXPECT_EQ(order(seed::kGuruWaiting, guru)["order_status"]["name"], "Pickup Complete");
    // The same step again (a retry whose first answer was lost) is answered as done, once.
    json again = update(seed::kGuruWaiting, "Pickup Complete");
    ASSERT_TRUE(isOk(again)) << again.dump();
    EXPECT_EQ(again["result"]["status"], "Pickup Complete");
    const json notes =
        call("orders/notes", {{"order_id", std::to_string(seed::kGuruWaiting)}}, guru);
    // A repeated step must not leave a second trace. Counting the matching notes proves it: a
    // first call plus a retry gives 1, where a retry carried out again would give 2.
    int stepNotes = 0;
    for (const json& n : notes["result"])
        if (n.value("note", "") == "Status changed to Pickup Complete.") ++stepNotes;
    EXPECT_EQ(stepNotes, 1);
    // Waiting comes before Pickup Complete, so this is a step back. It differs from the repeat
    // above, where the requested status equals the current one and the call succeeds.
    EXPECT_EQ(message(update(seed::kGuruWaiting, "Waiting for pickup")),
              "An order's status only moves forward.");
    // Closing goes through calls of its own, because finalizing checks the items and credits the
    // provider, and cancelling demands a reason. A plain status update would bypass both.
    EXPECT_EQ(message(update(seed::kGuruWaiting, "Finalized")),
              "Use finalize or cancel to close an order.");
    EXPECT_EQ(message(update(seed::kGuruWaiting, "Shipped")), "Unknown status \"Shipped\".");
    EXPECT_EQ(message(update(seed::kGuruFinalized, "Out for delivery")),
              "This order is closed and can no longer be changed.");
    // An unassigned order and one held by somebody else are refused with different messages: the
    // first tells the caller what to do next, the second only denies access.
    EXPECT_EQ(message(update(seed::kNewJane, "Pickup Complete")),
              "Accept this order before working on it.");
    EXPECT_EQ(message(update(seed::kTraineeWaiting, "Pickup Complete")),
              "You do not have access to this order.");
}

TEST_F(ServerOrdersTest, TimeChangesKeepTheWindowLength) {
    json before = order(seed::kGuruPickedUp, guru);
    // Two hours later than the stored start. Working from the stored value keeps the new time
    // after the pickup whatever the seed data holds.
    int64_t newDropoff = before["dropoff_time"].get<int64_t>() + 7200;
    json reply = call("orders/update",
                      {{"order_id", std::to_string(seed::kGuruPickedUp)},
                       {"dropoff_time", std::to_string(newDropoff)}},
                      guru);
    ASSERT_TRUE(isOk(reply)) << reply.dump();
    EXPECT_EQ(reply["result"]["dropoff_time"], newDropoff);
    // The end was not sent, yet it must move along with the start. With a start at S and an end at
    // S + 3600, sending S + 7200 must give an end at S + 10800.
    EXPECT_EQ(reply["result"]["dropoff_time_end"], newDropoff + 3600);
    EXPECT_EQ(
        message(call("orders/update",
                     {{"order_id", std::to_string(seed::kGuruPickedUp)}, {"pickup_time", "soon"}},
                     guru)),
        "Field pickup_time must be a whole number.");
    // An order_id with no field to change is an error and not a silent success.
    EXPECT_EQ(
        message(call("orders/update", {{"order_id", std::to_string(seed::kGuruPickedUp)}}, guru)),
        "Nothing to update.");
}

TEST_F(ServerOrdersTest, TimesKeepThePickupBeforeTheDeliveryAndAfterTheYear2000) {
    const std::string picked = std::to_string(seed::kGuruPickedUp);
    const json before = order(seed::kGuruPickedUp, guru);
    // Both times are read once, before any change, and the cases are built from them. The refused
    // cases must leave the order as it was for the later ones to mean what they say.
    const int64_t pickup = before["pickup_time"], dropoff = before["dropoff_time"];
    const std::string early = " must be a time in seconds from the year 2000 to before 2100.";
    // One attempted update of the same order and the outcome expected of it.
    struct Case {
        std::map<std::string, std::string> fields;
        std::string refusal;  // empty: accepted
    } cases[] = {
        {{{"pickup_time", std::to_string(dropoff + 3600)}},
         "The delivery must come after the pickup."},
        {{{"dropoff_time", std::to_string(pickup - 3600)}},
         "The delivery must come after the pickup."},
        {{{"pickup_time", "86400"}}, "Field pickup_time" + early},
        {{{"dropoff_time", "946684799"}}, "Field dropoff_time" + early},
        // Both moved at once, in order.
        {{{"pickup_time", std::to_string(dropoff + 3600)},
          {"dropoff_time", std::to_string(dropoff + 7200)}},
         ""},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> fields = c.fields;
        fields["order_id"] = picked;
        json reply = call("orders/update", fields, guru);
        if (c.refusal.empty()) {
            EXPECT_TRUE(isOk(reply)) << reply.dump();
        } else {
            EXPECT_EQ(message(reply), c.refusal) << fields.begin()->second;
        }
    }
    // Shows that the accepted pair was stored and that the reply was more than an acknowledgement.
    EXPECT_EQ(order(seed::kGuruPickedUp, guru)["pickup_time"], dropoff + 3600);
    // A new order takes the same times.
    EXPECT_EQ(message(call("orders/new",
                           {{"user_id", std::to_string(seed::kJane)},
                            {"location_id", "1"},
                            {"pickup_time", "86400"}},
                           guru)),
              "Field pickup_time" + early);
}

// An admin works the orders other providers have accepted at the admin's site as their
// provider would; another site's orders and other providers' orders for a non-admin stay shut.
TEST_F(ServerOrdersTest, AnAdminWorksOrdersOthersAcceptedAtTheirOwnSite) {
    const std::string admin = api.login("admin@demo.quillora");
    const std::string trainee = api.login("trainee@demo.quillora");
    // A real image served by the test server is used as the photo, so the upload needs no file of
    // its own.
    const std::string png = api.get("/images/sites/1/logo.png")->body;
    // Uploads bypass call because the body is the raw image and not form fields; the order goes
    // into the query string and the token into a header. If the connection fails, the result is a
    // null json, whose message cannot match the refusals expected below.
    auto upload = [&](int orderId, const std::string& token) {
        auto res = api.http().Post("/api/v1/uploads/new?attachment_type=Order&attachment_related=" +
                                       std::to_string(orderId),
                                   {{"Authorization", "Bearer " + token}}, png, "image/png");
        return res ? json::parse(res->body) : json();
    };
    const std::string adminId = std::to_string(seed::kAdmin);
    // One request without its order_id, so that the same step can be sent for different orders and
    // callers.
    struct Step {
        std::string path;
        std::map<std::string, std::string> fields;
    };
    // Order kGuruPickedUp holds item 1 (8.5 lb of wash and fold).
    const std::vector<Step> steps = {
        {"orders/update", {{"status", "In progress"}}},
        {"orders/update", {{"dropoff_time", std::to_string(1900000000)}}},
        {"orders/additem",
         {{"service_id", std::to_string(seed::kShirtService)}, {"quantity", "2"}}},
        {"orders/modifyitem", {{"orderitem_id", "1"}, {"quantity", "9"}}},
        {"orders/removeitem", {{"orderitem_id", "1"}}},
        {"orders/rush", {{"user_id", adminId}, {"rush_status", "2"}}},
        {"orders/notes/new", {{"user_id", adminId}, {"note", "Checked by the office"}}},
    };
    auto run = [&](const Step& step, int orderId, const std::string& token) {
        std::map<std::string, std::string> fields = step.fields;
        fields["order_id"] = std::to_string(orderId);
        // These two calls name the acting user in a field. It has to match the token: if the
        // trainee sent the admin's id, the call could be refused for posing as somebody else, and
        // the check of access to the order would prove nothing.
        if (step.path == "orders/rush" || step.path == "orders/notes/new") {
            fields["user_id"] = token == admin ? adminId : std::to_string(seed::kTrainee);
        }
        return call(step.path, fields, token);
    };
    // Taken before any upload, because the seeded order may already have photos.
    const size_t photos = order(seed::kGuruPickedUp, guru)["images"].size();
    // Every step is tried three ways: by the admin on an order of their site, by another provider
    // on the same order, and by the admin on another site's order. The steps build on each other,
    // so item 1 has to be changed before it is removed.
    for (const Step& step : steps) {
        json reply = run(step, seed::kGuruPickedUp, admin);
        EXPECT_TRUE(isOk(reply)) << step.path << ": " << reply.dump();
        EXPECT_EQ(message(run(step, seed::kGuruPickedUp, trainee)),
                  "You do not have access to this order.")
            << step.path;
        EXPECT_EQ(message(run(step, seed::kTechInProgress, admin)),
                  "You do not have access to this order.")
            << step.path;
    }
    EXPECT_TRUE(isOk(upload(seed::kGuruPickedUp, admin)));
    EXPECT_EQ(upload(seed::kTechInProgress, admin)["message"],
              "You do not have access to this order.");
    EXPECT_EQ(upload(seed::kGuruPickedUp, trainee)["message"],
              "You do not have access to this order.");

    const json worked = order(seed::kGuruPickedUp, guru);
    EXPECT_EQ(worked["provider"]["id"], seed::kGuru);  // still the provider's order
    EXPECT_EQ(worked["status"], "In progress");
    EXPECT_EQ(worked["dropoff_time"], 1900000000);
    // One item is left: the shirts were added and item 1 was removed. It also shows that the
    // trainee's refused additem had no effect, as a second line of shirts would make this 2.
    ASSERT_EQ(worked["orderitems"].size(), 1u);
    EXPECT_EQ(worked["orderitems"][0]["service_id"], seed::kShirtService);
    EXPECT_EQ(worked["force_rush_status"], 2);
    // Two uploads were sent for this order and one was accepted, so exactly one photo is added.
    EXPECT_EQ(worked["images"].size(), photos + 1);

    // Finalizing credits the order's provider, not the admin.
    json outbound =
        call("orders/finalize", {{"order_id", std::to_string(seed::kGuruOutbound)}}, admin);
    ASSERT_TRUE(isOk(outbound)) << outbound.dump();
    // The wallet is read with guru's own token and id, so a credit booked to the admin would not
    // be found here.
    json wallet = call("wallet/transactions", {{"provider_id", std::to_string(seed::kGuru)}}, guru);
    bool credited = false;
    for (const json& t : wallet["result"]["transactions"]) {
        // Transactions without an order_id fall back to 0, which is not the order looked for, so
        // they do not count as a match.
        credited |= t.value("order_id", 0) == seed::kGuruOutbound;
    }
    EXPECT_TRUE(credited);
    // Cancelling is a status change too.
    EXPECT_TRUE(isOk(call("orders/cancel",
                          {{"order_id", std::to_string(seed::kGuruWaiting)}, {"reason", "Office"}},
                          admin)));
}

// Checks the two refusals first, then finalizes one order and follows the money into the
// provider's wallet. Finalizing cannot be repeated, so the balance has to be read before it.
TEST_F(ServerOrdersTest, FinalizingNeedsDeliveryAndItems) {
    EXPECT_EQ(message(call("orders/finalize",
                           {{"order_id", std::to_string(seed::kGuruOutboundNoItems)}}, guru)),
              "Please add services to the order before finalizing it.");
    // This order is still in progress, a step short of delivery, so it cannot be closed yet.
    EXPECT_EQ(message(call("orders/finalize", {{"order_id", std::to_string(seed::kGuruInProgress)}},
                           guru)),
              "Only an order that is out for delivery can be finalized.");
    json wallet = call("wallet/transactions", {{"provider_id", std::to_string(seed::kGuru)}}, guru);
    double pendingBefore = wallet["result"]["pending_balance"];
    json done = call("orders/finalize", {{"order_id", std::to_string(seed::kGuruOutbound)}}, guru);
    ASSERT_TRUE(isOk(done)) << done.dump();
    EXPECT_EQ(done["result"]["status"], "Finalized");
    EXPECT_EQ(done["result"]["order_status"]["allow_cancelation"], false);
    double pay = done["result"]["provider_total"];
    json after = call("wallet/transactions", {{"provider_id", std::to_string(seed::kGuru)}}, guru);
    // The pending balance must grow by exactly the order's provider_total. With 100.00 pending and
    // a pay of 12.50, 112.50 is expected. The margin of half a cent absorbs floating point
    // rounding and still catches an error of one cent.
    EXPECT_NEAR(after["result"]["pending_balance"].get<double>(), pendingBefore + pay, 0.005);
    // A second finalize is refused, unlike a repeated status step, which is answered as done. The
    // provider is therefore not credited twice.
    EXPECT_EQ(
        message(call("orders/finalize", {{"order_id", std::to_string(seed::kGuruOutbound)}}, guru)),
        "This order is closed and can no longer be changed.");
}

TEST_F(ServerOrdersTest, ServiceRequestsFinishInOneStep) {
    std::string tech = api.login("tech@demo.quillora");
    // This order is still waiting and is finalized directly. On the other site the same call needs
    // an order that is out for delivery, so the rule depends on the kind of order.
    json done = call("orders/finalize", {{"order_id", std::to_string(seed::kTechWaiting)}}, tech);
    ASSERT_TRUE(isOk(done)) << done.dump();
    EXPECT_EQ(done["result"]["status"], "Finalized");
    // No delivery window on this site's orders.
    EXPECT_FALSE(done["result"].contains("dropoff_time"));
}

TEST_F(ServerOrdersTest, AnOrderOnHoldIsNeitherMovedOnNorFinalized) {
    std::string tech = api.login("tech@demo.quillora");
    const std::string held = std::to_string(seed::kTechOnHold);
    const std::string refusal =
        "This order is on hold by the office. Please call the office before moving it on.";
    // The hold blocks both ways forward with the same message: the next status here and finalizing
    // below.
    EXPECT_EQ(message(call("orders/update", {{"order_id", held}, {"status", "In Progress"}}, tech)),
              refusal);
    EXPECT_EQ(message(call("orders/finalize", {{"order_id", held}}, tech)), refusal);
    // Neither refused call may have moved the order, and the hold does not appear as a status: the
    // record still reads as picked up.
    EXPECT_EQ(order(seed::kTechOnHold, tech)["status"], "Pickup Complete");
    // Its ticket can still be worked.
    json item = order(seed::kTechOnHold, tech)["orderitems"][0];
    EXPECT_TRUE(isOk(call("orders/modifyitem",
                          {{"order_id", held},
                           {"orderitem_id", std::to_string(item["id"].get<int>())},
                           {"quantity", "3"}},
                          tech)));
}

// Cancelling is allowed while the order waits for pickup and refused once it has been picked up.
// The record shows this beforehand in allow_cancelation.
TEST_F(ServerOrdersTest, CancellingOnlyWhileAllowedAndTheReasonIsKept) {
    EXPECT_EQ(order(seed::kGuruWaiting, guru)["order_status"]["allow_cancelation"], true);
    // The app percent-encodes the reason itself.
    json reply = api.postRaw(
        "orders/cancel",
        "order_id=" + std::to_string(seed::kGuruWaiting) + "&reason=Client%20cancelled", guru);
    ASSERT_TRUE(isOk(reply)) << reply.dump();
    EXPECT_EQ(reply["result"]["status"], "Cancelled");
    EXPECT_EQ(reply["result"]["cancel_reason"], "Client cancelled");
    json notes = call("orders/notes", {{"order_id", std::to_string(seed::kGuruWaiting)}}, guru);
    // Cancelling also writes a note, and it comes first because notes are listed newest first.
    EXPECT_EQ(notes["result"][0]["note"], "Cancelled: Client cancelled");
    EXPECT_EQ(
        message(call("orders/cancel",
                     {{"order_id", std::to_string(seed::kGuruPickedUp)}, {"reason", "x"}}, guru)),
        "This order can no longer be cancelled.");
    // A reason of blanks alone counts as empty, so a non-empty field is not enough. Declining an
    // order is looser and accepts an empty reason.
    EXPECT_EQ(message(call("orders/cancel", {{"order_id", "6"}, {"reason", " "}}, guru)),
              "Field reason must not be empty.");
    // The order is unassigned and was not created by the caller, who therefore has to accept it
    // first. Its creator may cancel without accepting, as the test on creating orders shows.
    EXPECT_EQ(message(call("orders/cancel",
                           {{"order_id", std::to_string(seed::kNewJane)}, {"reason", "x"}}, guru)),
              "Accept this order before cancelling it.");
}

TEST_F(ServerOrdersTest, ListsComeUncompressedWhateverTheClientOffers) {
    // The app's HTTP stack offers brotli; compressing a long list that way takes seconds.
    httplib::Headers headers = {{"Authorization", "Bearer " + guru},
                                {"Accept-Encoding", "zstd, br, gzip, deflate"}};
    // Posts through the HTTP client directly, because the headers of the request and of the answer
    // matter here and the post helper hands back only the parsed body.
    auto reply = api.http().Post("/api/v1/orders/byprovider", headers, "provider_id=2",
                                 "application/x-www-form-urlencoded");
    // The result is empty when the connection fails, and the lines below dereference it, so the
    // test has to stop here in that case.
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->has_header("Content-Encoding"));
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_TRUE(isOk(json::parse(reply->body)));
}

TEST_F(ServerOrdersTest, AllOrdersComeTwentyToAPageHighestFirst) {
    std::string admin = api.login("admin@demo.quillora");
    std::vector<int> ids;
    // Pages count from 0. The 25 orders of the site fill page 0 with 20 and page 1 with 5; page 2
    // lies past the end and is an empty list, not an error.
    for (int page = 0; page < 3; ++page) {
        json reply = call("orders/all", {{"site_id", "1"}, {"page", std::to_string(page)}}, admin);
        ASSERT_TRUE(isOk(reply)) << reply.dump();
        EXPECT_EQ(reply["result"].size(), page == 0 ? 20u : page == 1 ? 5u : 0u);
        for (const json& o : reply["result"]) ids.push_back(o["order_id"]);
    }
    ASSERT_EQ(ids.size(), static_cast<size_t>(seed::kSite1Orders));
    // Walking the ids backwards must give a rising sequence, which means the list itself falls.
    // The ids are collected across the pages, so the order must also hold where one page ends and
    // the next begins.
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));
    // The same constant serves as the number of orders and as the highest id, so the seeded orders
    // of this site must keep the ids from 1 up without gaps.
    EXPECT_EQ(ids.front(), seed::kSite1Orders);
    // A provider whose views hide the list, another site, a bad page.
    EXPECT_EQ(message(call("orders/all", {{"site_id", "1"}, {"page", "0"}}, guru)),
              "You are not allowed to list all orders of the site.");
    EXPECT_EQ(message(call("orders/all", {{"site_id", "2"}, {"page", "0"}}, admin)),
              "You may only list the orders of your own site.");
    EXPECT_EQ(message(call("orders/all", {{"site_id", "1"}, {"page", "two"}}, admin)),
              "Field page must be a whole number.");
}

// Creating an order and taking it are separate calls. The test goes through what can follow:
// accepting it, cancelling it unaccepted, being refused a commercial one, and not being allowed to
// create it at all.
TEST_F(ServerOrdersTest, OrderForAClientIsCreatedThenAcceptedOrCancelled) {
    json created = call("orders/new",
                        {{"user_id", std::to_string(seed::kJane)},
                         {"location_id", "1"},
                         {"pickup_time", "1900000000"},
                         {"dropoff_time", "1900172800"},
                         {"special_instructions", "Hang dry"},
                         {"send_notification", ""},
                         {"source", "Quillora App"}},
                        guru);
    ASSERT_TRUE(isOk(created)) << created.dump();
    // The new id stands beside the full record in the result, not only inside it. The delivery
    // sent above is 172800 seconds, or two days, after the pickup.
    int id = created["result"]["order_id"];
    // The order starts unassigned even though a provider created it, so that provider still has to
    // accept it like any other.
    EXPECT_EQ(created["result"]["order"]["provider"]["id"], 0);
    EXPECT_EQ(created["result"]["order"]["special_request"], "Hang dry");
    EXPECT_TRUE(isOk(call(
        "orders/assignprovider",
        {{"order_id", std::to_string(id)}, {"provider_id", std::to_string(seed::kGuru)}}, guru)));
    // A second order, left unassigned, may be cancelled by the provider who created it.
    json second = call("orders/new",
                       {{"user_id", std::to_string(seed::kJane)},
                        {"location_id", "1"},
                        {"pickup_time", "1900000000"}},
                       guru);
    ASSERT_TRUE(isOk(second));
    EXPECT_TRUE(isOk(call("orders/cancel",
                          {{"order_id", std::to_string(second["result"]["order_id"].get<int>())},
                           {"reason", "Assign error (system)"}},
                          guru)));
    // An order created for a commercial account is the office's to hand out: the provider
    // cannot take it, and its creator may still cancel it.
    json hotel = call("orders/new",
                      {{"user_id", std::to_string(seed::kLi)},
                       {"location_id", "1"},
                       {"pickup_time", "1900000000"}},
                      guru);
    ASSERT_TRUE(isOk(hotel)) << hotel.dump();
    const std::string hotelId = std::to_string(hotel["result"]["order_id"].get<int>());
    EXPECT_EQ(
        message(call("orders/assignprovider",
                     {{"order_id", hotelId}, {"provider_id", std::to_string(seed::kGuru)}}, guru)),
        "Orders for commercial accounts are assigned by the office. Please call the "
        "office to take this order.");
    // The refusal must leave the order unassigned. Otherwise the office could not hand it out, and
    // the cancelling below would test a provider's own order instead of its creator's right.
    EXPECT_EQ(order(std::stoi(hotelId), guru)["provider"]["id"], 0);
    EXPECT_TRUE(
        isOk(call("orders/cancel", {{"order_id", hotelId}, {"reason", "Assign error"}}, guru)));
    // Suspended clients, strangers and other locations are refused.
    EXPECT_EQ(message(call("orders/new",
                           {{"user_id", std::to_string(seed::kMaria)},
                            {"location_id", "1"},
                            {"pickup_time", "1900000000"}},
                           guru)),
              "This client is suspended.");
    EXPECT_EQ(message(call("orders/new",
                           {{"user_id", std::to_string(seed::kJane)},
                            {"location_id", "1"},
                            {"pickup_time", "1900000000"}},
                           api.login("tech@demo.quillora"))),
              "You may only create orders for your own clients.");
    // The caller and the client are the same as in the accepted order above; only the location
    // differs, so the mismatch alone causes the refusal.
    EXPECT_EQ(message(call("orders/new",
                           {{"user_id", std::to_string(seed::kJane)},
                            {"location_id", "2"},
                            {"pickup_time", "1900000000"}},
                           guru)),
              "The customer belongs to another location.");
}

// Notes can be read in full or narrowed with provider_only. The order seeded for this has two
// notes, and one of them passes the filter.
TEST_F(ServerOrdersTest, NotesAreListedNewestFirstAndWrittenAsTheCaller) {
    json all = call("orders/notes", {{"order_id", std::to_string(seed::kGuruPickedUp)}}, guru);
    json providerOnly =
        call("orders/notes",
             {{"order_id", std::to_string(seed::kGuruPickedUp)}, {"provider_only", "true"}}, guru);
    ASSERT_TRUE(isOk(all));
    EXPECT_EQ(all["result"].size(), 2u);
    ASSERT_EQ(providerOnly["result"].size(), 1u);
    const json& note = providerOnly["result"][0];
    for (const char* key : {"id", "related", "note", "creation_date", "creation_time", "author",
                            "author_name", "type", "system_generated"}) {
        EXPECT_TRUE(note.contains(key)) << key;
    }
    // The time is sent as text, so a reader must not expect a JSON number here.
    EXPECT_TRUE(note["creation_time"].is_string());
    // The ampersand is sent as %26, since a bare one would end the note field and start another.
    // The note must come back decoded as "Left at the door & rang".
    json written = api.postRaw(
        "orders/notes/new", "order_id=8&user_id=2&note=Left%20at%20the%20door%20%26%20rang", guru);
    ASSERT_TRUE(isOk(written)) << written.dump();
    EXPECT_EQ(written["result"]["note"], "Left at the door & rang");
    // Reading the notes again shows that the text was stored decoded. It also shows that a note
    // written by the provider passes the provider_only filter and comes first.
    json again = call("orders/notes", {{"order_id", "8"}, {"provider_only", "true"}}, guru);
    EXPECT_EQ(again["result"][0]["note"], "Left at the door & rang");
    // The author id is sent by the client, so it has to be checked against the token. Without that
    // check a note could be signed with another user's name.
    EXPECT_EQ(message(call("orders/notes/new",
                           {{"order_id", "8"}, {"user_id", "3"}, {"note", "hi"}}, guru)),
              "You may only write notes as yourself.");
    EXPECT_EQ(
        message(call("orders/notes", {{"order_id", std::to_string(seed::kTraineeWaiting)}}, guru)),
        "You do not have access to this order.");
}

TEST_F(ServerOrdersTest, LongNotesFitAndOversizedRequestsAreRefused) {
    std::string text(20000, 'n');
    json written =
        call("orders/notes/new", {{"order_id", "8"}, {"user_id", "2"}, {"note", text}}, guru);
    // On failure the reply may repeat the long note, so the printed text is cut to 200 characters.
    ASSERT_TRUE(isOk(written)) << written.dump().substr(0, 200);
    EXPECT_EQ(written["result"]["note"].get<std::string>().size(), text.size());
    // A note of 13 MiB goes over the size limit for a request. The refusal must still arrive as a
    // JSON reply with a message, in the same form as other errors.
    json huge =
        api.postRaw("orders/notes/new",
                    "order_id=8&user_id=2&note=" + std::string(13 * 1024 * 1024, 'x'), guru);
    EXPECT_EQ(huge["message"], "The request is too large.");
}

// Lets three users accept the same order from parallel threads and counts the successes. Each
// accepts on their own behalf, so none is refused for acting for somebody else.
TEST_F(ServerOrdersTest, ProvidersRacingForOneOrderGetItOnceBetweenThem) {
    std::vector<std::pair<int, std::string>> racers = {
        {seed::kGuru, guru},
        {seed::kTrainee, api.login("trainee@demo.quillora")},
        {seed::kAdmin, api.login("admin@demo.quillora")}};
    // Three unassigned orders give three separate races, each with its own counter. An order can
    // be won just once, so it cannot be used for a second round.
    for (int order : {seed::kNewRush, seed::kNewJane, seed::kNewHotel}) {
        // Several threads may raise the counter at the same moment, so it has to be atomic; a
        // plain int would be a data race.
        std::atomic<int> winners{0};
        std::vector<std::thread> threads;
        for (const auto& [id, token] : racers) {
            // The id and token are copied by name into each thread's lambda, because C++17 does
            // not allow structured bindings to be captured directly.
            threads.emplace_back([&, id = id, token = token] {
                // Each thread has a client of its own, so the requests do not share the fixture's
                // client and can reach the server side by side.
                ApiClient own(server);
                json reply = own.post(
                    "orders/assignprovider",
                    {{"order_id", std::to_string(order)}, {"provider_id", std::to_string(id)}},
                    token);
                if (isOk(reply)) ++winners;
            });
        }
        // All threads must be joined before the count is read and before the vector goes out of
        // scope, since destroying a thread that is still joinable ends the program.
        for (std::thread& t : threads) t.join();
        // Exactly one success is required: 0 would mean the racers shut each other out, and 2 or
        // more that the order was given away twice.
        EXPECT_EQ(winners.load(), 1) << "order " << order;
    }
}

}  // namespace
