// The older GET services, pages, geocoding, the request log, faults and start-up settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "server/ApiClient.h"
#include "server/Schema.h"
#include "server/SeedIds.h"

using nlohmann::json;
using quillora::test::ApiClient;
using quillora::test::DevServer;
using quillora::test::formEscape;
using quillora::test::isOk;

namespace {

// The process id keeps test runs that overlap out of each other's files. Within one process the
// same name gives the same path, so each test needs a name of its own and removes the file itself.
std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("quillora-server-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// The service answers with an array, and its first element is the settings object that callers
// want. The checks are EXPECT because ASSERT returns without a value and so cannot be used in a
// function that returns one.
json globalsOf(ApiClient& api) {
    auto res = api.get("/api/global/getAllGlobals.php");
    EXPECT_TRUE(res);
    json list = json::parse(res->body);
    EXPECT_TRUE(list.is_array());
    return list[0];
}

TEST(ServerServices, GlobalsCarryJsonTextsAndTheAcceptedVersions) {
    DevServer server;
    ApiClient api(server);
    json g = globalsOf(api);
    // These settings are JSON texts inside JSON strings, so they need a second parse: QVVersions
    // arrives as the string "[305]" and becomes an array of one number only here.
    for (const char* key : {"PickupTimes", "Zipcodes", "Versions", "QVVersions"}) {
        ASSERT_TRUE(g[key].is_string()) << key;
        EXPECT_TRUE(json::parse(g[key].get<std::string>()).is_array()) << key;
    }
    EXPECT_EQ(json::parse(g["QVVersions"].get<std::string>()), json::array({305}));

    DevServer older({"--accept-versions", "303,304"});
    ApiClient olderApi(older);
    EXPECT_EQ(json::parse(globalsOf(olderApi)["QVVersions"].get<std::string>()),
              json::array({303, 304}));
}

TEST(ServerServices, UpdateUserChangesOnlyTheKnownColumnOfTheTokensUser) {
    DevServer server;
    ApiClient api(server);
    std::string guru = api.login("guru@demo.quillora");
    // This service answers with a bare "1" or "0" instead of a JSON object, so the raw body is
    // compared. A call without a response gives an empty text, which matches neither.
    auto update = [&](const std::string& query, const std::string& token) {
        auto res = api.get("/api/user/updateUser.php?" + query, token);
        EXPECT_TRUE(res);
        return res ? res->body : "";
    };
    EXPECT_EQ(update("user=2&column=ServiceRadius&new=17.5", guru), "1");
    // Read back through the other API, so that the "1" is known to stand for a stored value.
    EXPECT_EQ(api.post("users/me", {}, guru)["result"]["service_radius"], 17.5);
    // Each row spoils one part of a request that would otherwise be accepted, and the reason is
    // printed when the row fails.
    struct Case {
        std::string query, token, why;
    } refused[] = {
        {"user=2&column=Email&new=x%40y.z", guru, "unknown column"},
        {"user=2&column=ServiceRadius%3B%20DROP%20TABLE%20users&new=10", guru, "injected column"},
        {"user=2&column=ServiceRadius&new=ten", guru, "not a number"},
        {"user=2&column=ServiceRadius&new=500", guru, "out of range"},
        {"user=3&column=ServiceRadius&new=10", guru, "another user"},
        {"user=2&column=ServiceRadius&new=10", "", "no token"},
        {"user=2&column=ServiceRadius&new=10", "forged", "wrong token"},
    };
    for (const Case& c : refused) EXPECT_EQ(update(c.query, c.token), "0") << c.why;
    // No refused row asks for 17.5, so a row that had been written in spite of its "0" would show
    // here, for example as 10 or 500.
    EXPECT_EQ(api.post("users/me", {}, guru)["result"]["service_radius"], 17.5);
}

TEST(ServerServices, GeocodingKnowsTheAddressesOfTheSeed) {
    DevServer server;
    ApiClient api(server);
    // The first two texts differ only in the comma between street and city, which must not matter
    // to the lookup. The third has an apartment between them.
    for (const char* text :
         {"12 Main St, Springfield IL 62701", "12 Main St Springfield IL 62701",
          "7 Elm St, Apt 3, Springfield IL 62703", "25 Willow Way, Springfield IL 62704"}) {
        auto res = api.get("/geo/lookup?address=" + formEscape(text));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << text;
        json place = json::parse(res->body);
        EXPECT_TRUE(place["latitude"].is_number()) << text;
        EXPECT_TRUE(place["longitude"].is_number()) << text;
    }
    // An address that is not known gives 404 with a message, while a request that names no address
    // at all gives 400.
    auto unknown = api.get("/geo/lookup?address=" + formEscape("1 Nowhere Rd, Atlantis"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_EQ(json::parse(unknown->body)["error"], "Address not found.");
    EXPECT_EQ(api.get("/geo/lookup")->status, 400);
}

TEST(ServerServices, LiveChatPageAndUnknownPaths) {
    DevServer server;
    ApiClient api(server);
    auto chat = api.get("/support/chat");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->status, 200);
    EXPECT_NE(chat->body.find("Live chat"), std::string::npos);
    // Both ends of the route are shown on the page. %3Cb%3E decodes to <b>, which must be written
    // as &lt;b&gt; so that text from the query is displayed and does not become markup.
    auto directions = api.get("/maps/dir/?api=1&origin=12%20Main%20St&destination=%3Cb%3EHotel");
    ASSERT_TRUE(directions);
    EXPECT_NE(directions->body.find("12 Main St"), std::string::npos);
    EXPECT_NE(directions->body.find("&lt;b&gt;Hotel"), std::string::npos);
    EXPECT_EQ(api.get("/pages/demo-request")->status, 200);
    // A name that climbs out of its folder, a route that does not exist and the logo of a site
    // without one are all answered with the same 404.
    EXPECT_EQ(api.get("/pages/../etc")->status, 404);
    EXPECT_EQ(api.get("/no/such/page")->status, 404);
    EXPECT_EQ(api.get("/images/sites/99/logo.png")->status, 404);
}

TEST(ServerServices, LiveChatAndTutorialPagesAreScriptsAtWork) {
    DevServer server;
    ApiClient api(server);
    const std::string chat = api.get("/support/chat")->body;
    // The connection line is written by the page's script only; calling is a tel: link.
    EXPECT_EQ(chat.find(">Connected: you are first in line."), std::string::npos);
    // The same sentence is told apart by what stands before it: a > would make it text of the
    // served markup, the assignment makes it part of the script. That is why the search above
    // includes the >.
    EXPECT_NE(chat.find("c.textContent='Connected: you are first in line.'"), std::string::npos);
    EXPECT_NE(chat.find("href=\"tel:+15550100\""), std::string::npos);
    std::string trainee = api.login("trainee@demo.quillora");
    json list = api.post("training/list", {{"provider_id", "3"}}, trainee);
    ASSERT_TRUE(isOk(list));
    std::string link;
    for (const json& t : list["result"])
        if (t["is_required"] == true) link = t["link"];
    // The base address ends in a slash, and cutting one character less than its length keeps that
    // slash as the start of the path. With a base of 20 characters, substr(19) begins at the
    // slash.
    const std::string page = api.get(link.substr(server.baseUrl().size() - 1))->body;
    // The script's button starts hidden: only a browser that runs the script shows it.
    EXPECT_NE(page.find("id=\"complete\" hidden>Mark as complete"), std::string::npos);
    EXPECT_NE(page.find("fetch("), std::string::npos);
    EXPECT_NE(page.find("via=script"), std::string::npos);
    // A browser without scripts gets a plain form instead, so the one page has to carry both ways
    // of completing the tutorial.
    EXPECT_NE(page.find("<noscript><form method=\"post\""), std::string::npos);
}

TEST(ServerServices, MapTilesAreGeneratedForEveryZoom) {
    DevServer server;
    ApiClient api(server);
    auto colours = [&](const std::string& path) {
        auto res = api.get(path);
        EXPECT_TRUE(res);
        std::set<unsigned> seen;
        // EXPECT_TRUE records the failure but goes on, so a missing response has to be caught
        // again before it is dereferenced.
        if (!res) return seen;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
        QImage tile;
        EXPECT_TRUE(tile.loadFromData(reinterpret_cast<const uchar*>(res->body.data()),
                                      static_cast<int>(res->body.size()), "PNG"));
        EXPECT_EQ(tile.size(), QSize(256, 256)) << path;
        // Every third pixel both ways is enough to meet the colours: 86 by 86, or 7396 samples of
        // the tile's 65536. The mask drops the alpha byte, so that colours differ by red, green
        // and blue alone.
        for (int y = 0; y < tile.height(); y += 3)
            for (int x = 0; x < tile.width(); x += 3) seen.insert(tile.pixel(x, y) & 0xffffff);
        return seen;
    };
    // Springfield at street level has land, streets, avenues and parks; the world is land.
    EXPECT_GE(colours("/tiles/16/16447/24857.png").size(), 3u);
    EXPECT_EQ(colours("/tiles/0/0/0.png").size(), 1u);
    // At zoom 3 the grid is 8 by 8, so 7/7 is its last tile. The list below steps over such an
    // edge: at zoom 2 the indexes run from 0 to 3, and both column 4 and row 4 are missing.
    EXPECT_EQ(colours("/tiles/3/7/7.png").size(), 1u);
    for (const char* missing : {"/tiles/20/0/0.png", "/tiles/2/4/0.png", "/tiles/2/0/4.png",
                                "/tiles/x/0/0.png", "/tiles/1/0/0.jpg", "/tiles/1/-1/0.png"})
        EXPECT_EQ(api.get(missing)->status, 404) << missing;
}

TEST(ServerServices, LogHasOneJsonLinePerRequestWithoutSecrets) {
    std::string log = tempPath("requests.log");
    // Lines left in a file of this name by an earlier run would upset the count of five below.
    std::filesystem::remove(log);
    std::string token;
    {
        // Server and client live in this inner block, so both are gone by the time the log is
        // read.
        DevServer server({"--log", log});
        ApiClient api(server);
        token = api.login("guru@demo.quillora");
        api.post("orders/view", {{"order_id", "8"}}, token);
        api.post("orders/view", {{"order_id", "8"}}, "stolen");
        // Sent through the raw client because the header name must be in lower case: hiding the
        // token may not depend on how the name is written.
        api.http().Post("/api/v1/users/me", {{"authorization", "Bearer lowercase-secret"}}, "",
                        "application/x-www-form-urlencoded");
        api.get("/api/global/getAllGlobals.php");
    }
    std::ifstream in(log);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("demo1234"), std::string::npos);
        // An empty token would be found at position 0, so a failed sign-in makes this check fail
        // instead of passing it by accident.
        EXPECT_EQ(line.find(token), std::string::npos);
        EXPECT_EQ(line.find("stolen"), std::string::npos);
        EXPECT_EQ(line.find("lowercase-secret"), std::string::npos);
        // parse() throws on broken text, so a line that is not one complete JSON value fails the
        // test too.
        lines.push_back(json::parse(line));
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["path"], "/api/v1/users/login");
    EXPECT_EQ(lines[0]["form"]["password"], "********");
    EXPECT_EQ(lines[0]["form"]["email"], "guru@demo.quillora");
    EXPECT_EQ(lines[1]["method"], "POST");
    EXPECT_EQ(lines[1]["form"]["order_id"], "8");
    EXPECT_EQ(lines[1]["headers"]["Authorization"], "valid");
    // The log names the user that the token belongs to; with the refused token of the next call
    // there is no user, and the field is null.
    EXPECT_EQ(lines[1]["user_id"], seed::kGuru);
    EXPECT_EQ(lines[2]["headers"]["Authorization"], "invalid");
    EXPECT_TRUE(lines[2]["user_id"].is_null());
    EXPECT_EQ(lines[4]["method"], "GET");
    EXPECT_TRUE(lines[4]["query"].is_object());
    std::filesystem::remove(log);
}

TEST(ServerServices, FaultModes) {
    {
        DevServer server({"--fault", "drop=1"});
        ApiClient api(server);
        // A dropped call still gives the test an object, with the number -1 as its status where
        // the server's own replies have "ok" or "error".
        EXPECT_EQ(api.post("users/login", {{"email", "a"}, {"password", "b"}})["status"], -1);
        // Pages are not affected.
        EXPECT_EQ(api.get("/support/chat")->status, 200);
    }
    {
        DevServer server({"--fault", "garbage=1"});
        ApiClient api(server);
        // A discarded value is what the JSON library returns for text it cannot parse when
        // exceptions are off, so the reply did arrive but was not JSON.
        EXPECT_TRUE(api.post("users/login", {{"email", "a"}, {"password", "b"}}).is_discarded());
    }
    {
        // The fault is limited to paths under orders/, so the sign-in just below must still work
        // while the order call fails.
        DevServer server({"--fault", "status500=1,only=orders/"});
        ApiClient api(server);
        std::string token = api.login("guru@demo.quillora");
        ASSERT_FALSE(token.empty());
        // The raw client is used because post() hands back the parsed body and the check needs the
        // HTTP status.
        auto res = api.http().Post("/api/v1/orders/view", {{"Authorization", "Bearer " + token}},
                                   "order_id=8", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500);
    }
    {
        DevServer server({"--fault", "delay=150"});
        ApiClient api(server);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(api.post("users/login", {{"email", "a"}, {"password", "b"}})["status"], "error");
        // Only a lower bound is checked, since a busy machine may take longer. The steady clock is
        // not moved by changes of the system time.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    }
    {
        // Half the calls dropped: some succeed, some fail, none crash the server.
        DevServer server({"--fault", "drop=0.5"});
        ApiClient api(server);
        int ok = 0, failed = 0;
        // With independent drops at one half, the chance that 40 calls all go the same way is 2 in
        // 2^40, about two in a million million, so both counters can be expected to move.
        for (int i = 0; i < 40; ++i) {
            json reply = api.post("users/password/request", {{"email", "a@b.cd"}});
            (isOk(reply) ? ok : failed)++;
        }
        EXPECT_GT(ok, 0);
        EXPECT_GT(failed, 0);
    }
}

// Runs the server binary to its end and returns its exit code, or -1 when a signal ended it. It
// waits without a limit, so it suits only arguments that make the server stop by itself.
int runServer(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::string> all = {DevServer::binaryPath()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The array points into the strings of all, so that vector must be complete before this
        // loop and stay untouched until execv. The null pointer added afterwards marks the end of
        // the arguments.
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stderr);
        freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers and
        // flushing the buffers that the child copied from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServerServices, BadSettingsStopTheStartWithAnError) {
    // Any code but 0 counts as a refusal. Port 0 is a valid setting, used by the test of the
    // unfinished seed as well, so in the last row the database path is what stops the start.
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"--port", "abc"},
                                               {"--seed", "lots"},
                                               {"--fault", "drop=2"},
                                               {"--fault", "explode=1"},
                                               {"--accept-versions", "x"},
                                               {"--token-lifetime", "0"},
                                               {"--token-lifetime", "3w"},
                                               {"--nonsense"},
                                               {"--port", "0", "--db", "/no/such/dir/q.db"}}) {
        EXPECT_NE(runServer(args), 0) << args[0];
    }
}

TEST(ServerServices, AFileDatabaseSurvivesARestart) {
    std::string db = tempPath("persist.db");
    // Without a file the first server has to create and seed the database, and the second one
    // finds it filled.
    std::filesystem::remove(db);
    {
        DevServer server({"--db", db});
        ApiClient api(server);
        std::string token = api.login("guru@demo.quillora");
        ASSERT_TRUE(isOk(api.post(
            "orders/notes/new",
            {{"order_id", "8"}, {"user_id", "2"}, {"note", "Kept across restarts"}}, token)));
    }
    {
        DevServer server({"--db", db});
        ApiClient api(server);
        std::string token = api.login("guru@demo.quillora");
        json notes = api.post("orders/notes", {{"order_id", "8"}}, token);
        ASSERT_TRUE(isOk(notes));
        EXPECT_EQ(notes["result"][0]["note"], "Kept across restarts");
        // Not seeded twice.
        EXPECT_EQ(api.post("orders/byprovider", {{"provider_id", "2"}}, token)["result"].size(),
                  19u);
    }
    // SQLite keeps the -wal and -shm files beside a database in write-ahead mode; the empty suffix
    // is the database itself. remove() does not mind a file that is missing.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
}

// The schema used to be committed before the seed: a start killed while seeding left empty
// tables that the next start took for a seeded database, and every demo sign-in failed.
TEST(ServerServices, AnUnfinishedSeedIsDoneAgain) {
    const std::string db = tempPath("killed-seed.db");
    // A -wal file left from before could already have the size waited for below, and the server
    // would then be killed too early.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    // The child's standard output goes into this pipe, which later tells whether the server had
    // announced itself before it was killed.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::string binary = DevServer::binaryPath();
        // The many extra orders make the seed long and large enough for the polling below to catch
        // it half done.
        execl(binary.c_str(), binary.c_str(), "--port", "0", "--db", db.c_str(), "--extra-orders",
              "100000", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // Killed once the seed has outgrown the page cache and is being written out, before the
    // start has finished (it prints its address then).
    auto walSize = [&] {
        // The file does not exist at first, and the form with an error code does not throw. On an
        // error file_size returns the largest number there is, which would end the wait at once,
        // hence the 0.
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(db + "-wal", ec);
        return ec ? 0 : size;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // 4u << 20 is 4194304 bytes, or 4 MiB. The deadline ends the wait if the file never grows, and
    // the size check further down then reports it.
    while (walSize() < (4u << 20) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // SIGKILL cannot be caught, so the server gets no chance to commit, roll back or tidy up.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Without blocking, the read returns at once even when nothing was printed; 0 and -1 both
    // count as an empty text.
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    std::string printed(4096, '\0');
    const ssize_t n = read(out[0], printed.data(), printed.size());
    printed.resize(n > 0 ? static_cast<size_t>(n) : 0);
    close(out[0]);
    // These two checks prove that the kill fell into the seeding. Outside that span the restart
    // below would pass without having met an unfinished seed.
    ASSERT_EQ(printed.find("listening"), std::string::npos) << "killed after the start";
    ASSERT_GE(walSize(), 4u << 20) << "killed before the seed";
    {
        DevServer server({"--db", db});
        ApiClient api(server);
        EXPECT_FALSE(api.login("guru@demo.quillora").empty());
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    // What such a start left before: the tables and no site in them.
    {
        // The second state is built directly with the server's own schema code. The block closes
        // this connection before a server opens the file.
        qserver::Db empty;
        empty.open(db);
        qserver::createSchema(empty);
    }
    {
        DevServer server({"--db", db});
        ApiClient api(server);
        EXPECT_FALSE(api.login("guru@demo.quillora").empty());
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
}

TEST(ServerServices, EmptySeedHasNoAccounts) {
    DevServer server({"--seed", "empty"});
    ApiClient api(server);
    EXPECT_EQ(api.post("users/login",
                       {{"email", "guru@demo.quillora"}, {"password", "demo1234"}})["message"],
              "Invalid e-mail or password.");
    // With no accounts there is no demo password to offer, so the start-up text must not mention
    // one.
    EXPECT_EQ(server.banner().find("demo password"), std::string::npos);
}

}  // namespace

namespace {

TEST(ServerServices, GarbageNeverStopsTheServer) {
    DevServer server;
    ApiClient api(server);
    std::string token = api.login("guru@demo.quillora");
    const char* paths[] = {"orders/new",         "orders/view",           "orders/update",
                           "orders/all",         "orders/modifyitem",     "orders/additem",
                           "orders/removeitem",  "orders/assignprovider", "orders/decline",
                           "orders/finalize",    "orders/notes",          "orders/notes/new",
                           "orders/rush",        "orders/cancel",         "uploads/new",
                           "users/address/new",  "users/address/update",  "users/address/delete",
                           "users/times/update", "services/list",         "wallet/cashout",
                           "users/login"};
    // Broken UTF-8, bare separators, nested JSON, numbers that are not finite and very long
    // values. The third body gives its length, 3 control bytes and 10 characters, because it
    // starts with a zero byte and would otherwise be empty.
    const std::string bodies[] = {
        "order_id=%FF%FE&user_id=%00",
        "=&&&==&order_id",
        std::string("\x00\x01\x02order_id=8", 13),
        "order_id=8&address=[1,2]&pickup_time=1e9&quantity=NaN&custom_price=Infinity",
        "order_id=8&user_id=2&location_id=1&add_times={\"a\":1}&delete_times=[[1]]",
        "order_id=8&orderitem_id=1&quantity=1e308&custom_price=-0",
        "order_id=8&status=%E2%82%AC&reason=%C3%28&note=%C3%28",
        "user_id=2&address_id=1&is_default=maybe&zipcode=",
        "email=%C3%28&password=" + std::string(5000, 'p'),
        std::string(100, '&') + std::string(3000, '='),
    };
    for (const char* path : paths) {
        for (const std::string& body : bodies) {
            // Sent exactly as written, since encoding the fields would repair the broken bodies.
            // 22 paths with 10 bodies make 220 calls on one server.
            json reply = api.postRaw(path, body, token);
            ASSERT_TRUE(reply.is_object()) << path << " " << body;
            // Either answer will do, as some bodies hold usable fields. A lost connection shows up
            // here too, because its status is -1.
            EXPECT_TRUE(reply["status"] == "ok" || reply["status"] == "error") << path;
            // Refused as bad input, not failed inside.
            EXPECT_NE(reply.value("message", ""), "The server could not complete the request.")
                << path << " " << body;
        }
    }
    // Still answering, with its data intact.
    EXPECT_TRUE(isOk(api.post("orders/view", {{"order_id", "8"}}, token)));
    EXPECT_FALSE(api.login("guru@demo.quillora").empty());
}

}  // namespace

namespace {

TEST(ServerServices, ExtraOrdersGrowTheDemoProvidersList) {
    DevServer server({"--extra-orders", "50"});
    ApiClient api(server);
    std::string token = api.login("guru@demo.quillora");
    json mine = api.post("orders/byprovider", {{"provider_id", "2"}}, token);
    ASSERT_TRUE(isOk(mine));
    // The 19 orders of the seed and the 50 extra ones make 69, so each extra order must go to this
    // provider.
    EXPECT_EQ(mine["result"].size(), 19u + 50u);
    std::set<std::string> statuses;
    for (const json& o : mine["result"]) statuses.insert(o["status"]);
    // The set counts each status once, so the orders have to be spread over at least ten of them.
    EXPECT_GE(statuses.size(), 10u);
}

}  // namespace
