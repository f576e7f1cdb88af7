// Hostile callers: deep JSON, huge texts, numbers at the limits of 64 bits, another site's
// data, sign-in floods and connections that hold workers without sending.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "server/ApiClient.h"
#include "server/LoginThrottle.h"
#include "server/Png.h"
#include "server/SeedIds.h"

using nlohmann::json;
using quillora::test::ApiClient;
using quillora::test::DevServer;
using quillora::test::isOk;
using Clock = std::chrono::steady_clock;

namespace {

// Checks that the reply is an error and returns its text for comparison. It uses EXPECT because
// gtest's fatal ASSERT macros work only in functions returning void; a reply without a message
// gives "", which then fails the caller's comparison. The dump is cut to 300 bytes since some
// replies here echo huge fields.
std::string message(const json& reply) {
    EXPECT_EQ(reply["status"], "error") << reply.dump().substr(0, 300);
    return reply.value("message", "");
}

// {"a":{"a":...{}...}} with depth levels of objects.
std::string nestedObject(int depth) {
    // Depth 3 gives {"a":{"a":{}}}: two openings, the innermost {} and two closings, 6 * 3 - 4 =
    // 14 characters. The depth must be at least 1; with 0 the count of closings would wrap around
    // to a huge size_t.
    std::string text;
    for (int i = 1; i < depth; ++i) text += "{\"a\":";
    text += "{}";
    text += std::string(static_cast<size_t>(depth - 1), '}');
    return text;
}

class ServerHardeningTest : public ::testing::Test {
  protected:
    // The members are built in this order and each needs the one before: api takes the port of
    // server, and guru is a token fetched through api. A new server per test keeps failed sign-ins
    // and changed orders from reaching the next test.
    DevServer server;
    ApiClient api{server};
    std::string guru = api.login("guru@demo.quillora");
    const std::string waiting = std::to_string(seed::kGuruWaiting);
};

TEST_F(ServerHardeningTest, JsonFieldsDeeperThanThirtyTwoLevelsAreRefused) {
    // 100,000 levels (200 kB) used to overflow the stack when the address was written back;
    // the field's length limit refuses them now, and the depth limit what fits in it.
    EXPECT_EQ(message(api.post("orders/update",
                               {{"order_id", waiting}, {"address", nestedObject(100000)}}, guru)),
              "Field address is too long (at most 2000 characters).");
    // 1800 characters, below the field's limit of 2000, so it is the depth check that has to
    // answer.
    const std::string deep = std::string(900, '[') + std::string(900, ']');
    // 6 * 300 - 4 = 1796 characters, again short enough to get past the length limit. Changing the
    // depth to 400 would give 2396 and test the wrong refusal.
    const std::string deepObject = nestedObject(300);
    const std::string tooDeep = "Field address is nested too deeply (at most 32 levels).";
    EXPECT_EQ(
        message(api.post("orders/update", {{"order_id", waiting}, {"address", deepObject}}, guru)),
        tooDeep);
    EXPECT_EQ(message(api.post("orders/update", {{"order_id", waiting}, {"address", deep}}, guru)),
              tooDeep);
    // Creating an order takes an address too and must apply the same limit as the update does.
    EXPECT_EQ(message(api.post("orders/new",
                               {{"user_id", std::to_string(seed::kJane)},
                                {"location_id", "1"},
                                {"pickup_time", "1900000000"},
                                {"address", deepObject}},
                               guru)),
              tooDeep);
    // Encoded as a JSON text inside a JSON text, as a record sent twice arrives.
    EXPECT_EQ(message(api.post("orders/new",
                               {{"user_id", std::to_string(seed::kJane)},
                                {"location_id", "1"},
                                {"pickup_time", "1900000000"},
                                {"address", json(nestedObject(40)).dump()}},
                               guru)),
              "Field address is nested too deeply.");
    // These 10,000 characters are refused for their depth and not their length, so the limit of
    // 2000 on address does not hold for add_times.
    EXPECT_EQ(message(api.post("users/times/update",
                               {{"user_id", std::to_string(seed::kGuru)},
                                {"add_times", std::string(5000, '[') + std::string(5000, ']')}},
                               guru)),
              "Field add_times is nested too deeply (at most 32 levels).");
    // Brackets inside strings do not count.
    json address = {{"address", std::string(500, '[')}, {"city", "{{{{"}};
    EXPECT_TRUE(isOk(
        api.post("orders/update", {{"order_id", waiting}, {"address", address.dump()}}, guru)));
    // 32 levels are still taken, and the server is still there.
    json accepted =
        api.post("orders/update", {{"order_id", waiting}, {"address", nestedObject(32)}}, guru);
    ASSERT_TRUE(isOk(accepted)) << accepted.dump().substr(0, 300);
    // One level more than the text just accepted, which fixes the limit at exactly 32.
    EXPECT_EQ(message(api.post("orders/update",
                               {{"order_id", waiting}, {"address", nestedObject(33)}}, guru)),
              tooDeep);
    EXPECT_TRUE(isOk(api.post("orders/view", {{"order_id", waiting}}, guru)));
}

// Each case lists the other fields of a call and leaves out the one under test; the loop fills
// that one with a single character too many. Checking the exact limit in the message means that a
// changed limit has to be changed here as well.
TEST_F(ServerHardeningTest, FreeTextFieldsHaveLimits) {
    struct Case {
        std::string path;
        std::map<std::string, std::string> fields;
        std::string field;
        size_t limit;
    };
    const std::string me = std::to_string(seed::kGuru);
    const Case cases[] = {
        {"orders/notes/new", {{"order_id", waiting}, {"user_id", me}}, "note", 20000},
        {"orders/cancel", {{"order_id", waiting}}, "reason", 1000},
        {"orders/decline",
         {{"order_id", std::to_string(seed::kNewJane)}, {"provider_id", me}},
         "reason",
         1000},
        {"orders/new",
         {{"user_id", std::to_string(seed::kJane)},
          {"location_id", "1"},
          {"pickup_time", "1900000000"}},
         "special_instructions",
         2000},
        {"orders/new",
         {{"user_id", std::to_string(seed::kJane)},
          {"location_id", "1"},
          {"pickup_time", "1900000000"}},
         "name",
         200},
        {"users/address/new",
         {{"user_id", me}, {"address", "1 Main St"}, {"zipcode", "62701"}},
         "city",
         100},
        {"users/address/new", {{"user_id", me}, {"zipcode", "62701"}}, "address", 2000},
        {"users/login", {{"password", "demo1234"}}, "email", 254},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> fields = c.fields;
        // One past the limit: a reason of 1001 characters where 1000 are allowed. The fields were
        // copied first because the cases are const.
        fields[c.field] = std::string(c.limit + 1, 'x');
        EXPECT_EQ(message(api.post(c.path, fields, guru)),
                  "Field " + c.field + " is too long (at most " + std::to_string(c.limit) +
                      " characters).")
            << c.path;
    }
    // One megabyte of note is no longer stored.
    EXPECT_EQ(
        message(api.post(
            "orders/notes/new",
            {{"order_id", waiting}, {"user_id", me}, {"note", std::string(1 << 20, 'n')}}, guru)),
        "Field note is too long (at most 20000 characters).");
    // Bytes that start no character count for nothing, but not without end.
    EXPECT_EQ(
        message(api.post(
            "orders/notes/new",
            {{"order_id", waiting}, {"user_id", me}, {"note", std::string(4 * 20000 + 1, '\x80')}},
            guru)),
        "Field note is too long (at most 20000 characters).");
    // Characters are counted, not bytes: 20,000 accented letters are 40,000 bytes.
    std::string accented;
    // Each letter takes two bytes, and six characters once formEscape has made it "%C3%A9", so
    // about 120,000 characters travel for a note that is exactly at its limit.
    for (int i = 0; i < 20000; ++i) accented += "\xC3\xA9";
    json note = api.post("orders/notes/new",
                         {{"order_id", waiting}, {"user_id", me}, {"note", accented}}, guru);
    ASSERT_TRUE(isOk(note)) << note.dump().substr(0, 200);
    // The note must come back whole: accepted, but not cut at some byte count.
    EXPECT_EQ(note["result"]["note"], accented);
}

TEST_F(ServerHardeningTest, TimesAndPagesNearTheLimitsOfSixtyFourBitsAreRefused) {
    const std::string max = std::to_string(std::numeric_limits<int64_t>::max());
    const std::string min = std::to_string(std::numeric_limits<int64_t>::min());
    const std::string badTime = " must be a time in seconds from the year 2000 to before 2100.";
    const std::map<std::string, std::string> newOrder = {{"user_id", std::to_string(seed::kJane)},
                                                         {"location_id", "1"}};
    auto with = [](std::map<std::string, std::string> fields,
                   std::map<std::string, std::string> more) {
        fields.merge(more);
        return fields;
    };
    EXPECT_EQ(message(api.post("orders/new", with(newOrder, {{"pickup_time", max}}), guru)),
              "Field pickup_time" + badTime);
    EXPECT_EQ(message(api.post(
                  "orders/new",
                  with(newOrder, {{"pickup_time", "1900000000"}, {"dropoff_time", max}}), guru)),
              "Field dropoff_time" + badTime);
    EXPECT_EQ(
        message(api.post("orders/new", with(newOrder, {{"pickup_time", "4102444800"}}), guru)),
        "Field pickup_time" + badTime);
    EXPECT_EQ(
        message(api.post("orders/update", {{"order_id", waiting}, {"pickup_time", max}}, guru)),
        "Field pickup_time" + badTime);
    EXPECT_EQ(
        message(api.post("orders/update", {{"order_id", waiting}, {"dropoff_time", min}}, guru)),
        "Field dropoff_time" + badTime);
    EXPECT_EQ(
        message(api.post("orders/update", {{"order_id", waiting}, {"pickup_time", "0"}}, guru)),
        "Field pickup_time" + badTime);

    std::string admin = api.login("admin@demo.quillora");
    for (const std::string& page : {max, std::string("100001"), std::string("-1")}) {
        EXPECT_EQ(message(api.post("orders/all", {{"site_id", "1"}, {"page", page}}, admin)),
                  "Field page must be from 0 to 100000.")
            << page;
    }
    json last = api.post("orders/all", {{"site_id", "1"}, {"page", "100000"}}, admin);
    ASSERT_TRUE(isOk(last));
    EXPECT_TRUE(last["result"].empty());

    for (const char* times : {"[1e300]", "[9223372036854775807]", "[-1e300]",
                              "[\"9223372036854775807\"]", "[4102444800]"}) {
        EXPECT_EQ(message(api.post("users/times/update",
                                   {{"user_id", std::to_string(seed::kGuru)}, {"add_times", times}},
                                   guru)),
                  "Field add_times must hold whole times in seconds.")
            << times;
    }
    // Sane times still pass.
    EXPECT_TRUE(isOk(api.post(
        "orders/update",
        {{"order_id", waiting}, {"pickup_time", "1900000000"}, {"dropoff_time", "1900086400"}},
        guru)));
}

// guru belongs to site 1 and tech to site 2. Each is refused the other's site, and the last call
// shows that tech's refusal was about the site and not about the role.
TEST_F(ServerHardeningTest, SiteTimesAreOnlyForTheCallersOwnSite) {
    EXPECT_EQ(message(api.post("times/list2", {{"site_id", "2"}, {"location_id", "2"}}, guru)),
              "You may only see the times of your own site.");
    std::string tech = api.login("tech@demo.quillora");
    EXPECT_EQ(message(api.post("times/list2", {{"site_id", "1"}, {"location_id", "1"}}, tech)),
              "You may only see the times of your own site.");
    EXPECT_TRUE(isOk(api.post("times/list2", {{"site_id", "2"}, {"location_id", "2"}}, tech)));
}

TEST_F(ServerHardeningTest, RepeatedWrongPasswordsSlowDownThatAccountOnly) {
    // The free failures get the ordinary answer; the last of them starts the wait that the next
    // call runs into. That wait lasts one second, so nothing slow may be put between this loop and
    // the following sign-in.
    for (int i = 0; i < qserver::LoginThrottle::kFreeFailures; ++i) {
        EXPECT_EQ(message(api.post("users/login",
                                   {{"email", "admin@demo.quillora"}, {"password", "guess"}})),
                  "Invalid e-mail or password.");
    }
    // Even the right password waits now; the e-mail's case makes no difference.
    EXPECT_EQ(message(api.post("users/login",
                               {{"email", "ADMIN@demo.quillora"}, {"password", "demo1234"}})),
              "Too many failed sign-ins for this account. Please try again in 1 second.");
    // The throttle counts by account and not by caller: the same client still signs in as somebody
    // else.
    EXPECT_FALSE(api.login("guru@demo.quillora").empty());
}

// The check and the count used to be two steps: guesses that arrived together as a wait
// ended all passed the check before the first of them failed, and several were checked.
TEST(ServerLoad, GuessesSentTogetherAsAWaitEndsHaveOnePasswordChecked) {
    DevServer server;
    ApiClient api(server);
    const std::string body = "email=admin%40demo.quillora&password=guess";
    for (int i = 0; i < qserver::LoginThrottle::kFreeFailures; ++i) {
        EXPECT_EQ(message(api.postRaw("users/login", body)), "Invalid e-mail or password.");
    }
    const Clock::time_point waitEnds = Clock::now() + std::chrono::milliseconds(1020);
    constexpr int kGuesses = 250;
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int i = 0; i < kGuesses; ++i) {
        clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", server.port()));
        clients.back()->set_read_timeout(30, 0);
    }
    std::atomic<int> checked{0}, refused{0};
    std::vector<std::thread> guesses;
    for (int i = 0; i < kGuesses; ++i) {
        guesses.emplace_back([&, i] {
            std::this_thread::sleep_until(waitEnds);
            auto res =
                clients[i]->Post("/api/v1/users/login", body, "application/x-www-form-urlencoded");
            const std::string text = res ? json::parse(res->body).value("message", "") : "";
            if (text == "Invalid e-mail or password.") ++checked;
            if (text.rfind("Too many failed sign-ins", 0) == 0) ++refused;
        });
    }
    for (std::thread& t : guesses) t.join();
    EXPECT_EQ(checked.load(), 1);
    EXPECT_EQ(refused.load(), kGuesses - 1);
}

// The time is passed in as an argument, so waits of up to a minute are tested without sleeping.
TEST(LoginThrottle, WaitDoublesAfterEachFurtherFailureAndSuccessClearsIt) {
    qserver::LoginThrottle t;
    const Clock::time_point start = Clock::now();
    // One failure fewer than the free ones, after which there is still no wait.
    for (int i = 0; i < qserver::LoginThrottle::kFreeFailures - 1; ++i) t.failed("a@b.c", start);
    EXPECT_EQ(t.waitSeconds("a@b.c", start), 0);
    // The first failure of the loop below is number kFreeFailures and costs one second. From there
    // the wait doubles; after 32 it would be 64 but is capped at 60 and stays there.
    const int expected[] = {1, 2, 4, 8, 16, 32, 60, 60};
    for (int wait : expected) {
        // Recorded in capitals and asked for in small letters: both must reach the same entry.
        t.failed("A@B.C", start);
        EXPECT_EQ(t.waitSeconds("a@b.c", start), wait);
        // The wait ends exactly at start + wait, not a moment after it.
        EXPECT_EQ(t.waitSeconds("a@b.c", start + std::chrono::seconds(wait)), 0);
    }
    // An address that never failed has no wait, even while another one is at the cap.
    EXPECT_EQ(t.waitSeconds("other@b.c", start), 0);
    t.succeeded("a@b.c");
    EXPECT_EQ(t.waitSeconds("a@b.c", start), 0);
}

// The table of accounts is bounded so that failures for ever new addresses cannot grow it without
// end. The price is that the oldest entry loses its count.
TEST(LoginThrottle, ForgetsTheOldestAccountsPastItsSize) {
    qserver::LoginThrottle t;
    const Clock::time_point start = Clock::now();
    // Enough failures to make "first" wait a second at start; without the eviction the check below
    // would see 1 and not 0.
    for (int f = 0; f < qserver::LoginThrottle::kFreeFailures; ++f) t.failed("first", start);
    // These come a second later, which makes "first" the oldest. Together with it they are one
    // account more than the table holds.
    for (size_t i = 0; i < qserver::LoginThrottle::kMaxAccounts; ++i)
        t.failed("x" + std::to_string(i), start + std::chrono::seconds(1));
    EXPECT_EQ(t.waitSeconds("first", start), 0);
    EXPECT_EQ(t.waitSeconds("x1", start), 0);
}

// Password hashing used to run inside the one database lock: a flood of sign-ins (each for
// another address, so the throttle does not cut it short) held up every other call.
TEST(ServerLoad, ASignInFloodDoesNotHoldUpOtherCalls) {
    DevServer server;
    ApiClient api(server);
    const std::string token = api.login("guru@demo.quillora");
    // Fatal here is fine because no thread is running yet. Once the flooders are started, an early
    // return would destroy joinable threads, which ends the whole program; that is why the loop
    // below uses EXPECT.
    ASSERT_FALSE(token.empty());
    // With the hashing under the lock, each view waited for about one hash per flooder.
    const int kFlooders = 8;
    // The flooders reach stop, attempts and server by reference, so they must be joined before
    // these go out of scope.
    std::atomic<bool> stop{false};
    std::atomic<int> attempts{0};
    std::vector<std::thread> flood;
    for (int t = 0; t < kFlooders; ++t) {
        // t is captured by value because the loop goes on changing it. It becomes part of the
        // address, so no two flooders use the same one.
        flood.emplace_back([&, t] {
            // A client per thread, so that the sign-ins run side by side on connections of their
            // own.
            httplib::Client c("127.0.0.1", server.port());
            for (int i = 0; !stop; ++i) {
                c.Post("/api/v1/users/login",
                       "email=flood" + std::to_string(t) + "-" + std::to_string(i) +
                           "%40demo.quillora&password=x",
                       "application/x-www-form-urlencoded");
                ++attempts;
            }
        });
    }
    while (attempts < kFlooders) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The sign-ins finished during the warm-up are not counted; only those after this point say
    // whether the flood ran while the views were timed.
    const int before = attempts;
    const Clock::time_point start = Clock::now();
    std::vector<double> ms;
    // At least 20 views, and on until every flooder has finished a sign-in meanwhile.
    while (ms.size() < 20 ||
           (attempts - before < kFlooders && Clock::now() - start < std::chrono::seconds(10))) {
        const Clock::time_point t0 = Clock::now();
        json view =
            api.post("orders/view", {{"order_id", std::to_string(seed::kGuruWaiting)}}, token);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        EXPECT_TRUE(isOk(view));
    }
    // Read before stop is set, so it covers the same span as the timed views.
    const int during = attempts - before;
    // Must come before the joins, as the flooders loop until they see it.
    stop = true;
    for (std::thread& t : flood) t.join();
    std::sort(ms.begin(), ms.end());
    // With 20 views this is element 10 of the sorted times. The median is judged and the slowest
    // merely printed, so one view delayed by a busy machine does not fail the test.
    std::cout << "views under a flood of " << during << " sign-ins: median " << ms[ms.size() / 2]
              << " ms, slowest " << ms.back() << " ms\n";
    // Without this a flood that never got going would let the time limit below pass for the wrong
    // reason.
    EXPECT_GE(during, kFlooders) << "the flood ran while the views were timed";
    // Idle, a view takes about a millisecond; the hashing threads only compete for cores now.
    EXPECT_LT(ms[ms.size() / 2], 40.0) << "median view under the flood, ms";
}

// Opens a connection and sends the first bytes of a request; a receive buffer other than 0
// keeps the window the server may fill that small.
int openSlow(int port, const std::string& start, int receiveBuffer = 0) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) {
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    if (!start.empty()) ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
    return fd;
}

// Seconds a new caller waits for the front page; nothing when it did not come within 8 s.
std::optional<double> promptCall(int port) {
    httplib::Client prompt("127.0.0.1", port);
    prompt.set_read_timeout(8, 0);
    const Clock::time_point t0 = Clock::now();
    httplib::Result res = prompt.Get("/");
    if (!res || res->status != 200) return std::nullopt;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// More idle and trickling connections than workers used to leave a prompt caller waiting
// until they gave up.
TEST(ServerLoad, IdleAndTricklingConnectionsDoNotStarveAPromptCaller) {
    DevServer server({"--threads", "4"});
    std::vector<int> idle, trickling;
    for (int i = 0; i < 8; ++i) idle.push_back(openSlow(server.port(), ""));
    for (int i = 0; i < 8; ++i)
        trickling.push_back(openSlow(server.port(), "GET / HTTP/1.1\r\nHost: x\r\nX-Slow: "));
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        while (!stop) {
            for (int fd : trickling) ::send(fd, "a", 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::optional<double> seconds = promptCall(server.port());
    stop = true;
    trickle.join();
    for (int fd : idle) ::close(fd);
    for (int fd : trickling) ::close(fd);
    ASSERT_TRUE(seconds) << "no answer within 8 s";
    EXPECT_LT(*seconds, 2.0);
}

// Callers that ask for a large photo and read none of it used to hold every worker for 5 s
// each (and a copy of the photo each); a prompt caller waited until they were cut off.
TEST(ServerLoad, SlowReadersOfALargePhotoDoNotStarveAPromptCaller) {
    DevServer server({"--threads", "4"});
    ApiClient api(server);
    const std::string token = api.login("guru@demo.quillora");
    // Noise does not compress: the photo outgrows what the kernel buffers for a connection.
    std::mt19937 rng(3);
    const std::string photo = qserver::encodePng(1000, 1000, [&](int, int) {
        const uint32_t v = rng();
        return qserver::Rgb{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v >> 16)};
    });
    auto up = api.http().Post("/api/v1/uploads/new?attachment_type=Order&attachment_related=" +
                                  std::to_string(seed::kGuruPickedUp),
                              {{"Authorization", "Bearer " + token}}, photo, "image/png");
    ASSERT_TRUE(up);
    json reply = json::parse(up->body);
    ASSERT_TRUE(isOk(reply)) << reply.dump();
    const std::string path =
        reply["result"]["url"].get<std::string>().substr(server.baseUrl().size() - 1);
    std::vector<int> readers;
    for (int i = 0; i < 6; ++i) {
        readers.push_back(
            openSlow(server.port(), "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n", 4096));
        ASSERT_GE(readers.back(), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::optional<double> seconds = promptCall(server.port());
    for (int fd : readers) ::close(fd);
    ASSERT_TRUE(seconds) << "no answer within 8 s";
    EXPECT_LT(*seconds, 1.0);
    // A reader that reads gets the whole photo.
    auto whole = api.get(path);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body, photo);
}

TEST(ServerControl, FaultsChangeWhileRunningOnlyWithControl) {
    DevServer server({"--control"});
    ApiClient api(server);
    // The list has '=' and ',' of its own and must be escaped to stay one form value: "drop=2" is
    // sent as "faults=drop%3D2".
    auto setFaults = [&](const std::string& list) {
        return api.http().Post("/control/faults", "faults=" + quillora::test::formEscape(list),
                               "application/x-www-form-urlencoded");
    };
    // The "only" part limits the fault to users/me, which is why the login further down still
    // succeeds.
    httplib::Result set = setFaults("status500=1,only=users/me");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    EXPECT_EQ(set->body, "drop=0,garbage=0,status500=1,delay=0,only=users/me\n");
    const std::string token = api.login("guru@demo.quillora");
    ASSERT_FALSE(token.empty());
    httplib::Headers auth = {{"Authorization", "Bearer " + token}};
    // Sent through http() because post() returns just the parsed body and would lose the status
    // 500.
    httplib::Result me =
        api.http().Post("/api/v1/users/me", auth, "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 500);

    httplib::Result bad = setFaults("drop=2");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(bad->body, "faults: bad value for fault \"drop\"\n");

    // An empty list clears the fault and the path it was limited to, as the two checks below show.
    ASSERT_TRUE(setFaults(""));
    EXPECT_TRUE(isOk(api.post("users/me", {}, token)));
    EXPECT_EQ(api.get("/control/faults")->body, "drop=0,garbage=0,status500=0,delay=0\n");

    // Started without the option, the server does not have the path at all: 404, not a refusal.
    DevServer plain;
    ApiClient other(plain);
    httplib::Result absent = other.http().Post("/control/faults", "faults=drop%3D1",
                                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->status, 404);
}

}  // namespace
