/*
 * Gives each test a freshly started app with its own data folder, and a way to script it. A test
 * calls start first, because signIn, go, run and current use the runtime or the driver that start
 * creates. start, signIn and go settle the runtime before they return, so a check that follows
 * sees the finished work. TearDown resets the state shared by the whole process, such as globals,
 * alerts, settings and log capture, so that tests can follow one another.
 */
#pragma once

// The app started headless against the development backend, a provider signed in, and a driver
// for taps, expectations and screenshots (written under the build's shots/guide folder).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "_support/DevServer.h"
#include "config.h"
#include "core/AppStart.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/core/Launcher.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "modules/auth/AuthModule.h"
#include "ui/guide/GuideView.h"

class AppScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart: test Foo in process 812 gets
        // qv-guide-812-Foo. Leftovers under the same path are removed below.
        data = std::filesystem::temp_directory_path() /
               ("qv-guide-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        engine::log::startCapture();
        engine::log::setQuiet(true);
        GuideView::forgetLists();
    }
    void TearDown() override {
        // The driver was built on *rt, so it goes before the runtime. Both resets do nothing if
        // the test never called start.
        driver.reset();
        rt.reset();
        stopQuillora();
        AuthModule::resetInstance();
        resetGlobals();
        engine::native::clearAlerts();
        GuideView::forgetLists();
        config::mutableSettings() = config::Settings{};
        engine::log::setQuiet(false);
        engine::log::stopCapture();
        std::filesystem::remove_all(data);
    }

    static std::string buildDir() {
        const char* b = std::getenv("QUILLORA_BUILD_DIR");
        return b ? b : ".";
    }

    // Starts the app; screens another area owns get stand-ins when they are not there yet.
    void start(const std::string& server, std::map<std::string, std::string> settings = {}) {
        engine::RuntimeConfig cfg;
        cfg.resourceDir = buildDir() + "/res";
        rt = std::make_unique<engine::HeadlessRuntime>(cfg);
        engine::LaunchOptions o;
        o.headless = true;
        o.dataDir = data.string();
        o.settings = std::move(settings);
        // Set after the move, so the server argument wins over a server entry in settings.
        o.settings["server"] = server;
        startQuillora(*rt, o);
        // Comes after startQuillora, so a scene registered there is kept and only a missing name
        // gets the empty one.
        for (const auto& name : {kDashboardScene, kWelcomeScene})
            if (!rt->composer().isRegistered(name))
                rt->composer().registerScene(name,
                                             [] { return std::make_unique<engine::Scene>(); });
        rt->settle();
        engine::native::installDriverHooks();
        driver = std::make_unique<engine::Driver>(*rt, out, buildDir() + "/shots/guide");
    }

    bool signIn(const std::string& email) {
        bool ok = false;
        // The login reports through a callback that sets a local, so settle has to run before ok
        // is read.
        AuthModule::getInstance().loginUser(email, "demo1234", {.onLogin = [&] { ok = true; }});
        rt->settle();
        return ok && globalUserModel;
    }

    void go(const std::string& scene, nlohmann::json params = nlohmann::json::object()) {
        engine::SceneOptions o;
        o.params = std::move(params);
        gotoScene(scene, o);
        rt->settle();
    }

    // Runs driver lines; the failure text (with the driver's output) or "".
    std::string run(const std::string& script) {
        // Drops the output of earlier scripts, so a failure text shows this script alone.
        out.str("");
        const int rc = driver->runText(script);
        return rc == 0 ? "" : out.str();
    }

    std::string current() const { return rt->composer().getSceneName("current"); }
    std::string alertTitle() const {
        const auto* a = engine::native::topAlert();
        return a ? a->title : "";
    }

    std::filesystem::path data;
    std::unique_ptr<engine::HeadlessRuntime> rt;
    std::unique_ptr<engine::Driver> driver;
    std::ostringstream out;
};
