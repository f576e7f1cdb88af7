#pragma once

// Shared set-up of the request-layer tests: a fresh data root and file keystore, empty globals,
// new service objects, and the in-process responder on a virtual clock.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Services/ImageApi.h"
#include "Services/OrdersApi.h"
#include "Services/TokenSource.h"
#include "Services/UserApi.h"
#include "config.h"
#include "core/Globals.h"
#include "engine/core/AsciiText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/keystore/Keystore.h"
#include "engine/loop/EventLoop.h"
#include "engine/net/Http.h"
#include "engine/storage/Paths.h"
#include "modules/auth/AuthModule.h"

namespace svctest {

// The app-wide state every service test starts from; restored afterwards.
class ServiceState {
  public:
    explicit ServiceState(const std::string& server) : saved_(config::settings()) {
        engine::storage::setDataRoot(dir_.path().toStdString());
        engine::keystore::Options options;
        options.forceFileFallback = true;
        engine::keystore::configure(options);
        resetServices();
        setTokenSource(&AuthModule::tokenSource());
        config::mutableSettings().server = server;
        engine::log::setQuiet(true);
        engine::log::startCapture();
    }
    ~ServiceState() {
        engine::net::cancelAll();
        resetServices();
        setTokenSource(nullptr);
        config::mutableSettings() = saved_;
        engine::log::stopCapture();
    }
    ServiceState(const ServiceState&) = delete;
    ServiceState& operator=(const ServiceState&) = delete;

    std::string dir() const { return dir_.path().toStdString(); }

    static void resetServices() {
        resetGlobals();
        AuthModule::resetInstance();
        ordersApi.reset();
        userApi.reset();
        imageApi.reset();
    }

  private:
    QTemporaryDir dir_;
    config::Settings saved_;
};

// How a server reads a form body or a query: pairs split at "&" and "=", then decoded.
inline std::map<std::string, std::string> parseForm(const std::string& body) {
    std::map<std::string, std::string> out;
    if (body.empty()) return out;
    engine::text::forEachFormPair(body, [&out](std::string_view key, std::string_view value) {
        out[engine::text::formDecode(key)] = engine::text::formDecode(value);
    });
    return out;
}

inline std::string queryOf(const std::string& url) {
    const std::size_t q = url.find('?');
    return q == std::string::npos ? "" : url.substr(q + 1);
}

// The responder on a virtual clock: records what is sent, answers with `answer`.
class ResponderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setCurrentLoop(&loop);
        engine::net::setResponder([this](const engine::net::Sent& s) {
            sent.push_back(s);
            return answer(s);
        });
    }
    void TearDown() override {
        engine::net::cancelAll();
        engine::net::setResponder({});
        engine::setCurrentLoop(nullptr);
    }
    // Lets every due event and reply run (responder replies have no delay).
    void settle(double ms = 0) { loop.advance(ms); }

    static engine::net::Reply replyWith(const std::string& body) {
        engine::net::Reply r;
        r.body = body;
        return r;
    }

    engine::EventLoop loop{true};
    ServiceState state{"http://127.0.0.1:9/"};
    std::vector<engine::net::Sent> sent;
    std::function<engine::net::Reply(const engine::net::Sent&)> answer =
        [](const engine::net::Sent&) { return replyWith(R"({"status":"ok","result":{}})"); };
};

}  // namespace svctest
