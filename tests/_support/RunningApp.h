#pragma once

// The app started headless the way main starts it, in a fresh data folder, for screen tests:
// start() runs the composition root against a server address (a DevServer, or any address
// with an in-process responder) and settles; a driver is then ready for taps, expectations
// and screenshots (under the build's shots/SUITE folder, or shots/shotsFolder when set). TearDown
// undoes the start, the sign-in state, the alerts and the settings, so every test begins from
// nothing.
//
//   class LoginScreen : public quillora::test::RunningApp {};
//   TEST_F(LoginScreen, ...) {
//       start(sharedServer().baseUrl());
//       EXPECT_EQ(run("tap loginBtn@3x.png\nexpect-scene welcome\n"), "");
//   }

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "_support/BuildDir.h"
#include "_support/DevServer.h"
#include "app/AppStart.h"
#include "config.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/launcher/Launcher.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/net/Http.h"
#include "modules/auth/AuthModule.h"

namespace quillora::test {

class RunningApp : public ::testing::Test {
  public:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        suite = info->test_suite_name();
        data = std::filesystem::temp_directory_path() /
               ("qv-" + suite + "-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(data);
        engine::log::startCapture();
        engine::log::setQuiet(true);
    }
    void TearDown() override {
        stop();
        engine::net::setResponder(nullptr);
        config::mutableSettings() = config::Settings{};
        engine::log::setQuiet(false);
        engine::log::stopCapture();
        std::filesystem::remove_all(data);
    }

    // One development backend for every test of the program that asks for it.
    static DevServer& sharedServer() {
        static DevServer server;
        return server;
    }

    // Starts the app as main does (headless), without letting any time pass: a test can
    // stand in for screens or send a link before the start's requests are answered.
    void launch(const std::string& server, std::map<std::string, std::string> settings = {},
                const std::string& platform = "android") {
        engine::RuntimeConfig cfg;
        cfg.platform = platform;
        cfg.resourceDir = resourceDir();
        rt = std::make_unique<engine::HeadlessRuntime>(cfg);
        engine::LaunchOptions o;
        o.headless = true;
        o.platform = platform;
        o.dataDir = data.string();
        o.settings = std::move(settings);
        o.settings["server"] = server;
        startQuillora(*rt, o);
        driver = std::make_unique<engine::Driver>(
            *rt, out, shotsDir(shotsFolder.empty() ? suite : shotsFolder));
    }
    // launch, then runs until the start has settled.
    void start(const std::string& server, std::map<std::string, std::string> settings = {},
               const std::string& platform = "android") {
        launch(server, std::move(settings), platform);
        rt->settle();
    }
    // Ends the run as leaving the app does; the data folder stays for the next start.
    void stop() {
        driver.reset();
        rt.reset();
        stopQuillora();
        AuthModule::resetInstance();
        resetGlobals();
        engine::native::clearAlerts();
    }

    // A blank scene under that name, for a screen another area owns and has not built yet.
    void standIn(const std::string& scene) {
        if (!rt->composer().isRegistered(scene))
            rt->composer().registerScene(scene, [] { return std::make_unique<engine::Scene>(); });
    }

    // Signs in through the sign-in module (not the login screen); true once signed in.
    bool signIn(const std::string& email, const std::string& password = "demo1234") {
        bool ok = false;
        AuthModule::getInstance().loginUser(email, password, {.onLogin = [&] { ok = true; }});
        rt->settle();
        return ok && globalUserModel;
    }

    void go(const std::string& scene, nlohmann::json params = nlohmann::json::object()) {
        engine::SceneOptions o;
        o.params = std::move(params);
        gotoScene(scene, o);
        rt->settle();
    }

    // Runs driver lines; "" when they pass, else the driver's output with its FAIL line.
    std::string run(const std::string& script) {
        out.str("");
        const int rc = driver->runText(script);
        return rc == 0 ? "" : out.str();
    }

    std::string current() const { return rt->composer().getSceneName("current"); }
    std::string alertTitle() const {
        const auto* a = engine::native::topAlert();
        return a ? a->title : "";
    }

    std::string suite;
    std::string shotsFolder;  // empty: the suite's name
    std::filesystem::path data;
    std::unique_ptr<engine::HeadlessRuntime> rt;
    std::unique_ptr<engine::Driver> driver;
    std::ostringstream out;
};

}  // namespace quillora::test
