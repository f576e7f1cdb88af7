#pragma once

// The app started headless against a development backend that logs every request, a demo
// account signed in, and a driver for taps, expectations and screenshots (written under the
// build's shots/orders folder). One backend serves a whole test program and each test picks
// orders no other test changes, or a test starts its own (ownBackend).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "_support/DevServer.h"
#include "_support/RunningApp.h"

namespace ordertest {

using nlohmann::json;
using Form = std::map<std::string, std::string>;

// Ids of the demo seed.
constexpr int kGuru = 2, kTrainee = 3;
constexpr int kNewRush = 1, kNewJane = 2, kNewDeclinedByGuru = 3, kNewHotel = 4;
constexpr int kGuruWaiting = 5, kGuruWaitingRush = 6, kGuruNew = 7, kGuruPickedUp = 8;
constexpr int kGuruPromoted = 10, kGuruRush = 11, kGuruOutbound = 13, kGuruFinalized = 16;
constexpr int kTraineeWaiting = 24, kTechUnassigned = 26;

// A development backend that logs every request. One serves a whole test program (get);
// a test that changes orders other tests read, or needs other options, makes its own.
class Backend {
  public:
    static Backend& get() {
        static Backend backend;
        return backend;
    }
    explicit Backend(std::vector<std::string> args = {}) {
        static int count = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("qv-orders-log-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(dir_);
        logPath_ = (dir_ / "requests.log").string();
        args.insert(args.begin(), {"--log", logPath_});
        server_ = std::make_unique<quillora::test::DevServer>(args);
    }
    ~Backend() {
        server_.reset();
        std::filesystem::remove_all(dir_);
    }
    const std::string& url() const { return server_->baseUrl(); }
    const std::string& logPath() const { return logPath_; }

    // The request log, one record per request.
    std::vector<json> requestLog() const {
        std::vector<json> lines;
        std::ifstream in(logPath_);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(json::parse(line));
        return lines;
    }

  private:
    std::filesystem::path dir_;
    std::string logPath_;
    std::unique_ptr<quillora::test::DevServer> server_;
};

inline Form formOf(const json& line, const char* part = "form") {
    Form out;
    if (line.contains(part))
        for (const auto& [k, v] : line[part].items()) out[k] = v.get<std::string>();
    return out;
}

class OrderScreens : public quillora::test::RunningApp {
  public:
    void SetUp() override {
        RunningApp::SetUp();
        shotsFolder = "orders";
    }
    void TearDown() override {
        RunningApp::TearDown();
        own_.reset();
    }

    // This test's own backend (call before start), with further options.
    void ownBackend(std::vector<std::string> args = {}) {
        own_ = std::make_unique<Backend>(std::move(args));
    }
    Backend& backend() { return own_ ? *own_ : Backend::get(); }

    // Against this test's backend, or another one (started with faults, say).
    void start(const std::string& serverUrl = "") {
        RunningApp::start(serverUrl.empty() ? backend().url() : serverUrl);
    }

    // Starts the app and signs the account in (the dashboard is not entered).
    void startAs(const std::string& email, const std::string& serverUrl = "") {
        start(serverUrl);
        ASSERT_TRUE(signIn(email)) << email;
    }

    // Requests logged since `from` (an earlier size of the log) to this path.
    std::vector<json> sentTo(const std::string& path, std::size_t from = 0) {
        std::vector<json> found;
        const std::vector<json> log = backend().requestLog();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i]["path"] == "/api/v1/" + path) found.push_back(log[i]);
        return found;
    }
    std::size_t logSize() { return backend().requestLog().size(); }

  private:
    std::unique_ptr<Backend> own_;
};

}  // namespace ordertest
