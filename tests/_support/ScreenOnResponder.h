#pragma once

// A screen on a bare headless runtime with the in-process responder: provider 7 signed in, each
// request answered by `answer` (its delay decides when), the scenes registered by the test.
//
//   answer = [](const engine::net::Sent&) { engine::net::Reply r; r.delayMs = 500; return r; };
//   auto& view = go<WalletView>(kWalletScene);
//   rt->advance(600);

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "_support/ServicesFixture.h"
#include "_support/WorkspaceFixture.h"
#include "core/Globals.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "models/UserModel.h"

class ScreenOnResponder : public ::testing::Test {
  protected:
    void SetUp() override {
        rt = bareRuntime();
        state = std::make_unique<svctest::ServiceState>("http://127.0.0.1:9/");
        globalUserModel = std::make_shared<UserModel>(nlohmann::json{{"id", 7}, {"role", "Guru"}});
        engine::net::setResponder([this](const engine::net::Sent& s) { return answer(s); });
    }
    void TearDown() override {
        engine::net::setResponder({});
        engine::native::clearAlerts();
        rt.reset();
        state.reset();
    }
    // Goes to the scene, past its transition, and gives the screen shown.
    template <class View>
    View& go(const std::string& scene) {
        rt->composer().gotoScene(scene);
        rt->composer().finishTransition();
        return *static_cast<View*>(rt->composer().currentScene());
    }

    std::unique_ptr<engine::HeadlessRuntime> rt;
    std::unique_ptr<svctest::ServiceState> state;
    std::function<engine::net::Reply(const engine::net::Sent&)> answer;
};
