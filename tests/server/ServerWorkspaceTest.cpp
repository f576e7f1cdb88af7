// The provider's own workspace: wallet, time slots, addresses, clients, tutorials, catalogue
// and photos.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <atomic>
#include <latch>
#include <memory>
#include <regex>
#include <thread>

#include "server/ApiClient.h"
#include "server/SeedIds.h"

using nlohmann::json;
using quillora::test::ApiClient;
using quillora::test::DevServer;
using quillora::test::isOk;

namespace {

// A real photo in the given format ("JPEG", "PNG").
std::string pictureBytes(const char* format, int width = 64, int height = 48) {
    // One flat colour is enough, because the tests ask that the bytes decode and come back
    // unchanged, not what the picture shows.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // The string is a copy with its own length, so it may hold zero bytes and outlives the buffer.
    return buffer.data().toStdString();
}

// Members are initialised in the order declared, and each needs the one before: the client needs
// the server, and the sign-in needs the client. GoogleTest builds a new fixture for each test, so
// changes to the wallet or the addresses stay within one test.
class ServerWorkspaceTest : public ::testing::Test {
  protected:
    DevServer server;
    ApiClient api{server};
    std::string guru = api.login("guru@demo.quillora");
    const std::string me = std::to_string(seed::kGuru);

    // An empty token stands for the demo provider's own, so a call without any token cannot be
    // made through this helper.
    json call(const std::string& path, const std::map<std::string, std::string>& fields,
              const std::string& token = "") {
        return api.post(path, fields, token.empty() ? guru : token);
    }
    // The path and query of an absolute address on this server.
    std::string local(const std::string& url) { return url.substr(server.baseUrl().size() - 1); }
};

TEST_F(ServerWorkspaceTest, WalletHasPendingAndSettledEntriesAndCashOutEmptiesTheAvailable) {
    json wallet = call("wallet/transactions", {{"provider_id", me}});
    ASSERT_TRUE(isOk(wallet)) << wallet.dump();
    const json& w = wallet["result"];
    double available = w["available_balance"], pending = w["pending_balance"];
    EXPECT_GT(available, 0);
    EXPECT_GT(pending, 0);
    bool sawPending = false, sawCashOut = false, sawNoOrder = false;
    double settled = 0;
    for (const json& t : w["transactions"]) {
        for (const char* key : {"id", "provider_id", "amount", "description", "unixtime",
                                "is_active", "status", "pending_till"}) {
            EXPECT_TRUE(t.contains(key)) << key;
        }
        // An entry is pending while its time lies ahead of the clock. The others are summed,
        // earlier cash-outs with their minus sign included: entries of 100 and -40 would leave 60.
        if (t["pending_till"].get<int64_t>() > std::time(nullptr)) {
            sawPending = true;
        } else {
            settled += t["amount"].get<double>();
        }
        if (t["amount"].get<double>() < 0) sawCashOut = true;
        // Entries that belong to no order leave this key out, while the keys in the list above
        // must be there in each entry.
        if (!t.contains("order_id")) sawNoOrder = true;
    }
    EXPECT_TRUE(sawPending && sawCashOut && sawNoOrder);
    // The list and the balance have to tell the same story. Half a cent of tolerance absorbs the
    // rounding of summed doubles.
    EXPECT_NEAR(settled, available, 0.005);

    json cashout = call("wallet/cashout", {{"provider_id", me}});
    ASSERT_TRUE(isOk(cashout)) << cashout.dump();
    // The payout is reported as a positive amount but booked as a negative entry, which brings the
    // available balance to exactly 0. Pending money is not touched.
    EXPECT_DOUBLE_EQ(cashout["result"]["amount"].get<double>(), available);
    EXPECT_DOUBLE_EQ(cashout["result"]["transaction"]["amount"].get<double>(), -available);
    EXPECT_DOUBLE_EQ(cashout["result"]["available_balance"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(cashout["result"]["pending_balance"].get<double>(), pending);
    // With nothing left, a second cash-out is refused rather than booked as an entry of 0.
    EXPECT_EQ(call("wallet/cashout", {{"provider_id", me}})["message"],
              "There is no available balance to cash out.");
    EXPECT_EQ(call("wallet/transactions", {{"provider_id", "3"}})["message"],
              "You may only see your own wallet.");
}

TEST_F(ServerWorkspaceTest, TimeSlotsFollowTheToggleLog) {
    json list = call("users/times/list", {{"user_id", me}});
    ASSERT_TRUE(isOk(list));
    std::vector<int64_t> held = list["result"]["simple_times"];
    ASSERT_GE(held.size(), 2u);
    // Adds minus deletes gives the expected end of each slot: kept 1 - 1 = 0 stays as it was,
    // dropped 0 - 1 = -1 goes, fresh 2 - 1 = 1 comes. The 86400 seconds put fresh one day after
    // the last slot listed.
    int64_t kept = held[0], dropped = held[1], fresh = held.back() + 86400;
    // kept: off then on again; dropped: off; fresh: on, off, on.
    json add = json::array({kept, fresh, fresh});
    json del = json::array({kept, dropped, fresh});
    json reply = call("users/times/update",
                      {{"user_id", me}, {"add_times", add.dump()}, {"delete_times", del.dump()}});
    ASSERT_TRUE(isOk(reply)) << reply.dump();
    std::vector<int64_t> now =
        call("users/times/list", {{"user_id", me}})["result"]["simple_times"];
    auto has = [&](int64_t m) { return std::find(now.begin(), now.end(), m) != now.end(); };
    EXPECT_TRUE(has(kept));
    EXPECT_FALSE(has(dropped));
    EXPECT_TRUE(has(fresh));
    // One slot went and one came, so the number is the same. A slot stored twice would make it
    // larger.
    EXPECT_EQ(now.size(), held.size());
    // Empty lists change nothing; malformed ones are refused and change nothing either.
    EXPECT_TRUE(isOk(call("users/times/update",
                          {{"user_id", me}, {"add_times", "[]"}, {"delete_times", "[]"}})));
    // Each bad delete list travels with a valid new slot. If the adds were stored before the
    // deletes are checked, the count after the loop would have grown.
    for (const char* bad : {"[1.5]", "{\"a\":1}", "[\"soon\"]", "[-5]", "not json"}) {
        json r = call("users/times/update", {{"user_id", me},
                                             {"add_times", json::array({fresh + 3600}).dump()},
                                             {"delete_times", bad}});
        EXPECT_EQ(r["status"], "error") << bad;
    }
    EXPECT_EQ(call("users/times/list", {{"user_id", me}})["result"]["simple_times"].size(),
              now.size());
    EXPECT_EQ(call("users/times/list", {{"user_id", "4"}})["message"],
              "You may only see your own availability.");
}

TEST_F(ServerWorkspaceTest, AddressBookKeepsExactlyOneDefault) {
    // Reads the list anew at each call and counts the defaults, so it shows what is stored and not
    // what an update replied.
    auto defaults = [&] {
        int n = 0;
        json list = call("users/address/list", {{"user_id", me}});
        for (const json& a : list["result"]) {
            n += a["is_default"].get<bool>();
        }
        return n;
    };
    json list = call("users/address/list", {{"user_id", me}});
    ASSERT_EQ(list["result"].size(), 2u);
    EXPECT_EQ(defaults(), 1);
    json created = call("users/address/new", {{"user_id", me},
                                              {"name", "Gym"},
                                              {"address", "5 Spruce St"},
                                              {"address2", ""},
                                              {"city", "Springfield"},
                                              {"state", "IL"},
                                              {"zipcode", "62701"},
                                              {"is_default", "true"}});
    ASSERT_TRUE(isOk(created)) << created.dump();
    EXPECT_EQ(created["result"]["is_default"], true);
    // The new address took the role over, and the earlier default must have lost it, or the count
    // would be 2.
    EXPECT_EQ(defaults(), 1);
    int id = created["result"]["id"];
    // Saving a non-default address as non-default leaves the default where it is.
    json before = call("users/address/list", {{"user_id", me}});
    // The test relies on the second address not being the default, which the next line makes sure
    // of before the update.
    json depot = before["result"][1];
    ASSERT_EQ(depot["is_default"], false);
    // An empty is_default means false. The street and city are not sent, so an update may name
    // just the fields it changes.
    EXPECT_TRUE(
        isOk(call("users/address/update", {{"user_id", me},
                                           {"address_id", std::to_string(depot["id"].get<int>())},
                                           {"name", "Depot 2"},
                                           {"is_default", ""}})));
    json afterDepot = call("users/address/list", {{"user_id", me}});
    // The new address stands last in the list and must still hold the role after the update of
    // another one.
    EXPECT_EQ(afterDepot["result"].back()["is_default"], true);
    EXPECT_EQ(defaults(), 1);
    // Now the default itself gives up the role. The address is no longer the default afterwards
    // and yet the count stays 1, so the server has to pass the role on.
    json updated = call("users/address/update", {{"user_id", me},
                                                 {"address_id", std::to_string(id)},
                                                 {"city", "Chatham"},
                                                 {"is_default", ""}});
    ASSERT_TRUE(isOk(updated)) << updated.dump();
    EXPECT_EQ(updated["result"]["city"], "Chatham");
    EXPECT_EQ(updated["result"]["is_default"], false);
    EXPECT_EQ(defaults(), 1);
    // Deleting the default hands the role to another address.
    json current = call("users/address/list", {{"user_id", me}});
    // The loop runs over a list fetched beforehand, so the delete does not disturb it. One entry
    // holds the role, and so one address is deleted.
    for (const json& a : current["result"]) {
        if (a["is_default"] == true) {
            EXPECT_TRUE(isOk(call("users/address/delete",
                                  {{"address_id", std::to_string(a["id"].get<int>())}})));
        }
    }
    EXPECT_EQ(defaults(), 1);
    // Refusals: missing street, someone else's address, unknown id.
    EXPECT_EQ(call("users/address/new", {{"user_id", me}, {"zipcode", "1"}})["message"],
              "Missing field address.");
    std::string tech = api.login("tech@demo.quillora");
    // This address still exists, because it had lost the role before the default was deleted. The
    // refusal is therefore about its owner and not about a missing id.
    EXPECT_EQ(call("users/address/delete", {{"address_id", std::to_string(id)}}, tech)["message"],
              "You may only change your own addresses.");
    EXPECT_EQ(call("users/address/delete", {{"address_id", "777"}})["message"],
              "Address #777 was not found.");
}

TEST_F(ServerWorkspaceTest, RecentClientsCarryTheServerKeysWithSuspendedAndRecurringOnes) {
    json reply = call("users/recentclients", {{"provider_id", me}});
    ASSERT_TRUE(isOk(reply));
    bool suspended = false, recurring = false;
    for (const json& c : reply["result"]) {
        for (const char* key : {"Id", "FirstName", "LastName", "Location_Id", "SiteName",
                                "IsRecurring", "IsSuspended", "Phone", "Address"}) {
            EXPECT_TRUE(c.contains(key)) << key;
        }
        EXPECT_TRUE(c["Address"].is_object());
        // The flags are compared as numbers because the JSON library does not take true and 1 as
        // equal. One client with each flag set is enough.
        suspended |= c["IsSuspended"] == 1;
        recurring |= c["IsRecurring"] == 1;
    }
    EXPECT_GE(reply["result"].size(), 4u);
    EXPECT_TRUE(suspended);
    EXPECT_TRUE(recurring);
    EXPECT_EQ(call("users/recentclients", {{"provider_id", "3"}})["message"],
              "You may only see your own clients.");
}

TEST_F(ServerWorkspaceTest, TutorialsNeverHoldTheDemoProviderButHoldTheTrainee) {
    // A tutorial holds a provider back when it is active, required and not yet complete. The whole
    // condition is a bool, so each match adds 1.
    auto blocking = [](const json& list) {
        int n = 0;
        for (const json& t : list) {
            n += t["is_active"] == true && t["is_required"] == true && t["is_complete"] == false;
        }
        return n;
    };
    json mine = call("training/list", {{"provider_id", me}});
    ASSERT_TRUE(isOk(mine));
    EXPECT_EQ(mine["result"].size(), 3u);
    EXPECT_EQ(blocking(mine["result"]), 0);
    std::string trainee = api.login("trainee@demo.quillora");
    json theirs = call("training/list", {{"provider_id", "3"}}, trainee);
    // Exactly one is expected, so that completing a single tutorial further down must bring the
    // count to 0.
    ASSERT_EQ(blocking(theirs["result"]), 1);

    // The page reads the app's query keys; its button completes the assignment.
    json required;
    for (const json& t : theirs["result"]) {
        if (t["is_required"] == true) required = t;
    }
    std::string link = required["link"];
    // rfind at position 0 asks whether the link begins with the server's address, which local()
    // takes for granted.
    ASSERT_EQ(link.rfind(server.baseUrl(), 0), 0u) << link;
    std::string query =
        "?user_id=3&assignment_id=" + std::to_string(required["assignment_id"].get<int>()) +
        "&is_complete=0";
    auto page = api.get(local(link) + query);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Mark as complete"), std::string::npos);
    std::smatch action;
    // The form's address is taken from the page, as a browser would do, and not put together here.
    // The match points into page->body, so the page must stay alive until action[1] has been used.
    ASSERT_TRUE(std::regex_search(page->body, action, std::regex("action=\"([^\"]+)\"")));
    auto done = api.http().Post(
        local(action[1]).c_str(),
        "user_id=3&assignment_id=" + std::to_string(required["assignment_id"].get<int>()),
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, 200);
    EXPECT_NE(done->body.find("Completed"), std::string::npos);
    json after = call("training/list", {{"provider_id", "3"}}, trainee);
    // The count falls from 1 to 0, so the posted form has reached the assignment that held the
    // trainee.
    EXPECT_EQ(blocking(after["result"]), 0);
    for (const json& t : after["result"]) {
        if (t["assignment_id"] == required["assignment_id"]) {
            EXPECT_TRUE(t["completed_on"].is_number());
        }
    }
    // The action address also works as a plain link, for web views without forms.
    json optional;
    for (const json& t : after["result"]) {
        if (t["is_required"] == false) optional = t;
    }
    std::string optionalLink = local(optional["link"]);
    // A plain GET on the tutorial's link with /complete added, and the user named in the query,
    // has the same effect as the form.
    auto byLink = api.get(optionalLink + "/complete?user_id=3");
    ASSERT_TRUE(byLink);
    EXPECT_EQ(byLink->status, 200);
    json last = call("training/list", {{"provider_id", "3"}}, trainee);
    // The form completed the required tutorial and the link the optional one, so nothing may be
    // left open in the list.
    for (const json& t : last["result"]) EXPECT_EQ(t["is_complete"], true);
    // The link exists but belongs to user 3, so naming user 2 is refused with 403. A link with a
    // made-up last part is answered with 404 further down.
    EXPECT_EQ(api.get(optionalLink + "/complete?user_id=2")->status, 403);
    // Another user's id, or a forged link, gets nowhere.
    EXPECT_EQ(api.get(local(link) + "?user_id=2")->status, 403);
    // The assignment number is right and just the last part is invented, so the number alone does
    // not open the page.
    EXPECT_EQ(api.get("/training/page/" + std::to_string(required["assignment_id"].get<int>()) +
                      "/0123456789abcdef01234567")
                  ->status,
              404);
}

TEST_F(ServerWorkspaceTest, CatalogueHasUnitCustomAndPartialServices) {
    json reply =
        call("services/list",
             {{"site_id", "1"}, {"location_id", "1"}, {"user_id", "1"}, {"include_price", "true"}});
    ASSERT_TRUE(isOk(reply));
    bool unit = false, custom = false, partial = false;
    for (const json& s : reply["result"]) {
        for (const char* key : {"id", "name", "description", "custom_pricing", "price",
                                "rush_price", "provider_price", "provider_rush_price", "unit",
                                "taxable", "partial_unit", "scope"}) {
            EXPECT_TRUE(s.contains(key)) << key;
        }
        // Each flag stays set once a service has matched, so the three kinds may be spread over
        // different services. A unit service needs a fixed price and a unit that is a text.
        unit |= s["custom_pricing"] == false && s["unit"].is_string();
        custom |= s["custom_pricing"] == true;
        partial |= s["partial_unit"] == true;
    }
    EXPECT_TRUE(unit && custom && partial);
    // The demo provider also works for the second site; the trainee does not.
    EXPECT_TRUE(isOk(call("services/list", {{"site_id", "2"}})));
    // The same request as the one above with another token, so the difference can come only from
    // who is asking.
    EXPECT_EQ(
        call("services/list", {{"site_id", "2"}}, api.login("trainee@demo.quillora"))["message"],
        "You do not work for this site.");
}

TEST_F(ServerWorkspaceTest, SiteLogosArePngFiles) {
    json reply = call("sites/logo", {{"site_id", "2"}});
    ASSERT_TRUE(isOk(reply));
    std::string url = reply["result"]["brand_logo"];
    auto logo = api.get(local(url));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->status, 200);
    EXPECT_EQ(logo->get_header_value("Content-Type"), "image/png");
    // These eight bytes are the PNG signature, so the content is checked and not just the type
    // that the header announces.
    EXPECT_EQ(logo->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(call("sites/logo", {{"site_id", "9"}})["message"], "Site #9 was not found.");
}

TEST_F(ServerWorkspaceTest, UploadedPhotosAreListedAndServedAtTheirUrl) {
    const std::string jpeg = pictureBytes("JPEG");
    httplib::Headers headers = {{"Authorization", "Bearer " + guru}};
    // The picture is the request body itself, and the query says what it belongs to. post() sends
    // form fields, so the raw client is used.
    auto res = api.http().Post("/api/v1/uploads/new?attachment_type=Order&attachment_related=" +
                                   std::to_string(seed::kGuruPickedUp),
                               headers, jpeg, "image/jpeg");
    ASSERT_TRUE(res);
    json reply = json::parse(res->body);
    ASSERT_TRUE(isOk(reply)) << reply.dump();
    std::string url = reply["result"]["url"];
    auto file = api.get(local(url));
    ASSERT_TRUE(file);
    // Compared byte for byte: the photo has to be stored as it was sent and not encoded again.
    EXPECT_EQ(file->body, jpeg);
    EXPECT_EQ(file->get_header_value("Content-Type"), "image/jpeg");
    json order = call("orders/view", {{"order_id", std::to_string(seed::kGuruPickedUp)}})["result"];
    bool listed = false;
    // The order must list the photo under the same address that the upload returned.
    for (const json& image : order["images"]) listed |= image["url"] == url;
    EXPECT_TRUE(listed);
    // A guessed address is not served.
    std::string forged =
        std::regex_replace(local(url), std::regex("/[0-9a-f]+\\.jpg$"), "/0000.jpg");
    EXPECT_EQ(api.get(forged)->status, 404);

    // Each row is refused for a different reason and must get its own message: the order of
    // another provider, no type, an id that is no number, text instead of a picture, and an empty
    // body. The header says image/jpeg each time.
    struct Case {
        std::string query, body, message;
    } cases[] = {
        {"attachment_type=Order&attachment_related=" + std::to_string(seed::kTraineeWaiting), jpeg,
         "You do not have access to this order."},
        {"attachment_type=&attachment_related=", jpeg,
         "Only order photos can be uploaded (attachment_type=Order)."},
        {"attachment_type=Order&attachment_related=x", jpeg,
         "Field attachment_related must name an order."},
        {"attachment_type=Order&attachment_related=8", "hello",
         "The upload is not a JPEG or PNG image."},
        {"attachment_type=Order&attachment_related=8", "", "The upload is empty."},
    };
    for (const Case& c : cases) {
        auto r = api.http().Post("/api/v1/uploads/new?" + c.query, headers, c.body, "image/jpeg");
        ASSERT_TRUE(r);
        EXPECT_EQ(json::parse(r->body)["message"], c.message) << c.query;
    }
}

// Photos are served back to web views: only bytes that decode whole as a picture are kept,
// and no reply is ever sniffed into another type.
TEST_F(ServerWorkspaceTest, UploadsMustDecodeAsPictures) {
    const std::string jpeg = pictureBytes("JPEG", 640, 480);
    const std::string png = pictureBytes("PNG", 640, 480);
    std::string flipped = png;
    // Exclusive or with a value other than 0 is certain to change the byte. The PNG chunk it falls
    // into then no longer agrees with its checksum, although the length and the signature are
    // still right.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    const std::string page = "<html><body><script>alert(1)</script></body></html>";
    // The two pages behind picture headers show that the first bytes do not decide. The last 12
    // bytes of a PNG are its closing chunk (4 length, 4 type, 4 checksum), so that row has its
    // pixels and lacks just the end mark.
    struct Case {
        std::string what, bytes;
        bool taken;
    } cases[] = {
        {"a JPEG photo", jpeg, true},
        {"a PNG photo", png, true},
        {"a PNG signature and a page", std::string("\x89PNG\r\n\x1a\n", 8) + page, false},
        {"a JPEG header and a page", std::string("\xFF\xD8\xFF\xE0", 4) + page, false},
        {"a JPEG cut in half", jpeg.substr(0, jpeg.size() / 2), false},
        {"a PNG cut before its end", png.substr(0, png.size() - 12), false},
        {"a PNG with a damaged row", flipped, false},
    };
    httplib::Headers headers = {{"Authorization", "Bearer " + guru}};
    for (const Case& c : cases) {
        // Every row is sent as image/png, the JPEG ones too, so the declared type can neither
        // admit nor refuse a picture.
        auto res = api.http().Post("/api/v1/uploads/new?attachment_type=Order&attachment_related=" +
                                       std::to_string(seed::kGuruPickedUp),
                                   headers, c.bytes, "image/png");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
        json reply = json::parse(res->body);
        EXPECT_EQ(isOk(reply), c.taken) << c.what << ": " << reply.dump();
        // A refused upload has no address in its reply, so the loop goes on before the part that
        // fetches the file.
        if (!c.taken) {
            EXPECT_EQ(reply["message"], "The upload is not a JPEG or PNG image.") << c.what;
            continue;
        }
        auto file = api.get(local(reply["result"]["url"]));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->body, c.bytes) << c.what;
        EXPECT_EQ(file->get_header_value("X-Content-Type-Options"), "nosniff");
    }
}

// Writers take turns: of 50 cash-outs sent at once one pays out the available balance, and 50
// notes sent at once are all kept (none refused because another write came first).
TEST_F(ServerWorkspaceTest, WritesSentAtOnceTakeTurns) {
    // Read before the cash-outs, because the balance is gone afterwards and the sum at the end
    // needs it.
    const double available =
        call("wallet/transactions", {{"provider_id", me}})["result"]["available_balance"];
    ASSERT_GT(available, 0);
    // Connected beforehand and released together, so the calls meet at the server.
    std::vector<std::unique_ptr<ApiClient>> clients;
    // Each thread gets a client of its own, so the calls do not queue for one connection. The
    // first small call opens that connection and keep-alive holds it, which leaves no connecting
    // to spread the calls out later.
    for (int i = 0; i < 50; ++i) {
        clients.push_back(std::make_unique<ApiClient>(server));
        clients.back()->http().set_keep_alive(true);
        clients.back()->post("users/me", {}, guru);
    }
    auto together = [&](const std::string& path, const std::map<std::string, std::string>& fields) {
        // Sized before the threads start: each writes its own element and the vector does not
        // grow, so no lock is needed.
        std::vector<json> replies(clients.size());
        std::latch go(1);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < clients.size(); ++i) {
            // The index is captured by value because the loop goes on changing it. The rest is
            // captured by reference, which holds because the threads are joined before the
            // function returns.
            threads.emplace_back([&, i] {
                go.wait();
                replies[i] = clients[i]->post(path, fields, guru);
            });
        }
        // Takes the latch from 1 to 0 and releases the waiting threads together. A thread that
        // arrives later passes straight through.
        go.count_down();
        for (std::thread& t : threads) t.join();
        return replies;
    };
    int paid = 0, refused = 0;
    for (const json& reply : together("wallet/cashout", {{"provider_id", me}})) {
        if (isOk(reply)) ++paid;
        // value(): the paid reply has no message, and [] on a missing key of a const object
        // is undefined (an assertion where they are on).
        if (reply.value("message", "") == "There is no available balance to cash out.") ++refused;
    }
    EXPECT_EQ(paid, 1);
    // 1 paid and 49 refused account for all 50 replies, so no call was lost or failed with another
    // message.
    EXPECT_EQ(refused, 49);
    double out = 0;
    const json wallet = call("wallet/transactions", {{"provider_id", me}});
    for (const json& t : wallet["result"]["transactions"]) {
        // Cash-outs are booked as negative amounts, so subtracting them adds up what was paid: -40
        // and -available give 40 + available. A second payout would show in this sum even if its
        // reply had been miscounted.
        if (t["description"] == "Cash out to bank account") out -= t["amount"].get<double>();
    }
    // The seed's own cash-out of 40 and this one.
    EXPECT_NEAR(out, 40 + available, 0.005);

    const std::string order = std::to_string(seed::kGuruPickedUp);
    // The order may have notes already, so the check at the end compares with this count.
    const size_t before = call("orders/notes", {{"order_id", order}})["result"].size();
    int kept = 0;
    for (const json& reply :
         together("orders/notes/new", {{"order_id", order}, {"user_id", me}, {"note", "Same"}})) {
        kept += isOk(reply);
    }
    EXPECT_EQ(kept, 50);
    // The stored notes are counted as well as the replies. They have the same text, so this also
    // shows that equal notes are not merged.
    EXPECT_EQ(call("orders/notes", {{"order_id", order}})["result"].size(), before + 50);
}

TEST_F(ServerWorkspaceTest, MultipartUploadsAreAcceptedToo) {
    // The server's own logo serves as a picture that is known to be a PNG.
    const std::string png = api.get("/images/sites/1/logo.png")->body;
    // Here the picture travels as a named part of a form and not as the whole body, as in the
    // other upload tests.
    httplib::MultipartFormDataItems items = {{"file", png, "attachment.png", "image/png"}};
    auto res = api.http().Post("/api/v1/uploads/new?attachment_type=Order&attachment_related=8",
                               {{"Authorization", "Bearer " + guru}}, items);
    ASSERT_TRUE(res);
    json reply = json::parse(res->body);
    ASSERT_TRUE(isOk(reply)) << reply.dump();
    // The stored bytes must be those of the part alone, without the boundaries and headers that
    // the form puts around it.
    EXPECT_EQ(api.get(local(reply["result"]["url"]))->body, png);
}

}  // namespace
