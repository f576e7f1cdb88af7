// The start-up screen against the development backend: the version gate, the network error
// with its Retry, and where the automatic sign-in leads.
#include <gtest/gtest.h>

#include <filesystem>

#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "ui/startup/StartupView.h"

using quillora::test::DevServer;

namespace {
// TEST_F takes the suite name from the fixture class, so this empty subclass gives the tests a
// suite of their own while start, launch, stop and the alert helpers come from RunningApp.
class Startup : public quillora::test::RunningApp {};
}  // namespace

TEST_F(Startup, AcceptedVersionWithoutStoredLoginShowsWelcome) {
    DevServer server;
    start(server.baseUrl());
    EXPECT_TRUE(engine::log::capturedContains("Current Version: 305"));
    EXPECT_TRUE(engine::log::capturedContains("Version 305 successfully validated!"));
    EXPECT_EQ(current(), kWelcomeScene);
    EXPECT_EQ(alertTitle(), "");
    // The back key does nothing on the start-up screen's own stack entry... and the stack
    // now holds start-up and welcome.
    ASSERT_EQ(scene_stack.size(), 2u);
    // Index 0 is the oldest entry. The size is asserted first because indexing a shorter stack
    // would be undefined.
    EXPECT_EQ(scene_stack[0].name, kStartupScene);
}

TEST_F(Startup, RejectedVersionStopsAtUpdateRequired) {
    // The backend accepts 304 alone while the app reports 305, so the gate refuses it.
    DevServer server({"--accept-versions", "304"});
    start(server.baseUrl());
    EXPECT_TRUE(engine::log::capturedContains("Version 305 is invalid!"));
    ASSERT_EQ(alertTitle(), "Update Required");
    EXPECT_EQ(engine::native::topAlert()->message,
              "Please go to the Google Play to download new update");
    engine::native::pressAlertButton(1);
    rt->settle();
    // An assertion that ends the test, because back() on an empty list is undefined.
    ASSERT_FALSE(rt->openedURLs().empty());
    EXPECT_EQ(rt->openedURLs().back(), config::settings().androidStorePage);
    EXPECT_EQ(current(), kStartupScene);  // nothing further happens
}

TEST_F(Startup, RejectedVersionOnIosPointsToTheAppStore) {
    // The accepted versions lie on both sides of 305. The gate therefore has to look for the exact
    // number: a check for "at least 304" would let 305 through.
    DevServer server({"--accept-versions", "304,306"});
    // The second argument carries settings overrides and is left empty here; the third selects the
    // platform, which decides both the wording and the store page.
    start(server.baseUrl(), {}, "ios");
    ASSERT_EQ(alertTitle(), "Update Required");
    EXPECT_EQ(engine::native::topAlert()->message,
              "Please go to the App Store to download new update");
    engine::native::pressAlertButton(1);
    rt->settle();
    EXPECT_EQ(rt->openedURLs().back(), config::settings().iosStorePage);
}

TEST_F(Startup, NetworkErrorOffersRetryThatWorksOnceTheServerIsBack) {
    int port = 0;
    {
        // The inner block ends this server's life but keeps its port number, so the app is then
        // pointed at a port that was valid a moment ago and now refuses connections.
        DevServer first;
        port = first.port();
    }  // stopped: nothing listens there now
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    start(url);
    ASSERT_EQ(alertTitle(), "Network Error");
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // status that follows is left open.
    EXPECT_EQ(engine::native::topAlert()->message.rfind("Unable to connect to server. Status: ", 0),
              0u);
    // Each failed retry shows the alert again.
    engine::native::pressAlertButton(1);
    rt->settle();
    ASSERT_EQ(alertTitle(), "Network Error");
    // The app still holds the first address, so the new server must listen on the same port for
    // Retry to reach it.
    DevServer back({"--port", std::to_string(port)});
    ASSERT_EQ(back.port(), port);
    engine::native::pressAlertButton(1);
    rt->settle();
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(current(), kWelcomeScene);
}

TEST_F(Startup, StoredTokenSignsInAndAPendingLinkOpensInsteadOfTheDashboard) {
    DevServer server;
    start(server.baseUrl());
    bool loggedIn = false;
    // This sign-in is here for the token it leaves behind. The other callbacks are null, so a
    // failure shows up as loggedIn staying false.
    AuthModule::getInstance().loginUser("guru@demo.quillora", "demo1234",
                                        {.onLogin = [&] { loggedIn = true; },
                                         .onInvalidData = nullptr,
                                         .onError = nullptr,
                                         .onWrongRole = nullptr});
    rt->settle();
    ASSERT_TRUE(loggedIn);
    stop();

    // Next start: the stored token signs in; a link that arrives during start-up wins.
    launch(server.baseUrl());
    standIn(kWalletScene);
    // launch returns before start-up has finished, unlike start, so the link arrives in the middle
    // of it. It waits in data_obj under startup_link until settle lets the sign-in complete.
    rt->openWithURL("vellomar://wallet");
    EXPECT_EQ(data_obj["startup_link"], "vellomar://wallet");
    rt->settle();
    EXPECT_TRUE(engine::log::capturedContains("Attempting Auto Login..."));
    EXPECT_EQ(current(), kWalletScene);
    // The link is removed once it has been followed, so a later sign-in can't open it again.
    EXPECT_FALSE(data_obj.contains("startup_link"));
    ASSERT_TRUE(globalUserModel);
}

TEST_F(Startup, LinkDuringStartIsDroppedWhenNobodySignsIn) {
    DevServer server;
    launch(server.baseUrl());
    rt->openWithURL("vellomar://orders/42");
    // The link is kept at first, just as with a stored token. It is dropped when start-up ends at
    // the welcome screen, so it can't surface after a later manual sign-in.
    EXPECT_EQ(data_obj["startup_link"], "vellomar://orders/42");
    rt->settle();
    EXPECT_EQ(current(), kWelcomeScene);
    EXPECT_FALSE(data_obj.contains("startup_link"));
}

TEST_F(Startup, GlobalsThatAreNotJsonGiveTheNetworkErrorAndNoVersionsGiveTheUpdateAlert) {
    // The answer still has status 200, as the message below shows. It is the body that fails to
    // parse, and that counts as a network error.
    DevServer garbage({"--fault", "garbage=1"});
    start(garbage.baseUrl());
    EXPECT_EQ(alertTitle(), "Network Error");
    // What the page says, not the page.
    EXPECT_EQ(engine::native::topAlert()->message,
              "Unable to connect to server. Status: 200 Error: Bad Gateway");
    stop();

    // A globals record without QVVersions accepts no version.
    engine::net::setResponder([](const engine::net::Sent&) {
        // The record does have a "Versions" key, but the gate reads QVVersions. A similar name
        // must not count as a list of accepted versions.
        return engine::net::Reply{200, R"([{"PickupTimes": "[]", "Versions": "[1]"}])", {}};
    });
    start("http://127.0.0.1:9/");
    EXPECT_EQ(alertTitle(), "Update Required");
    // The responder is set through a free function and not through the fixture, so it has to be
    // taken out here or it would go on answering requests after this test.
    engine::net::setResponder(nullptr);
}

// The globals call is bounded like every call: an answer that would come after its 10 s (a
// reply trickling in), or one larger than the reply cap, ends in the network error then,
// instead of keeping the spinner up.
TEST_F(Startup, GlobalsLaterThanTenSecondsOrLargerThanTheCapEndInTheNetworkError) {
    struct Case {
        const char* name;
        double replyAfterMs;
        std::size_t padding;
        double alertAtMs;  // after the start
    };
    const std::vector<Case> cases = {
        {"trickling for 90 s", 90000, 0, 10000},
        {"a reply of 2 MB, over a cap of 1 MB", 5, 2 << 20, 5},
    };
    for (const auto& c : cases) {
        const std::string body =
            R"([{"QVVersions": "[305]", "pad": ")" + std::string(c.padding, 'x') + R"("}])";
        engine::net::setResponder([&](const engine::net::Sent&) {
            engine::net::Reply r{200, body, {}};
            r.delayMs = c.replyAfterMs;
            return r;
        });
        launch("http://127.0.0.1:9/", {{"reply_limit_mb", "1"}});
        rt->advance(c.alertAtMs - 1);
        EXPECT_EQ(alertTitle(), "") << c.name;
        rt->advance(2);
        EXPECT_EQ(alertTitle(), "Network Error") << c.name;
        stop();
    }
    engine::net::setResponder(nullptr);
}

// The large pictures of the screens a fresh install opens on ship decoded: drawing the start-up,
// the welcome and the login screen reads them and decodes (and keeps) none of them.
TEST_F(Startup, AFreshInstallsFirstScreensDecodeNoneOfTheirLargePictures) {
    DevServer server;
    launch(server.baseUrl());
    rt->advance(100);
    EXPECT_EQ(current(), kStartupScene);
    EXPECT_EQ(run("shot first-startup\nsettle\nexpect-scene welcome\nshot first-welcome\n"
                  "tap login@3x.png\nsettle\nshot first-login\n"),
              "");
    const auto kept = data / "caches" / "pictures";
    std::vector<std::string> decoded;
    if (std::filesystem::exists(kept))
        for (const auto& e : std::filesystem::directory_iterator(kept))
            decoded.push_back(e.path().filename().string());
    EXPECT_TRUE(decoded.empty()) << ::testing::PrintToString(decoded);
}
