#pragma once

// The fault matrix: every flow of the app that talks to the server, run under each fault the
// development backend can inject (a dropped connection, a reply that is not JSON, HTTP 500, a
// reply later than the request timeout) and then, in the same run, with the fault lifted. The
// rows live beside the screens they drive (FaultMatrixTest.cpp, FaultMatrixOrdersTest.cpp,
// FaultMatrixWorkspaceTest.cpp); each file instantiates its own table against every fault.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "_support/RunningApp.h"
#include "engine/native/Alerts.h"
#include "ui/guide/GuideView.h"

namespace faultmatrix {

namespace fs = std::filesystem;

enum class Fault { Drop, Garbage, Status500, Late };

struct FaultCase {
    Fault fault;
    const char* name;
    std::string list;  // the backend's fault list, without "only"
};

// The app gives up on a request after kTimeoutSeconds; the late reply comes after kLateMs.
constexpr const char* kTimeoutSeconds = "1";
constexpr int kLateMs = 1500;

inline const std::vector<FaultCase>& faults() {
    static const std::vector<FaultCase> list = {
        {Fault::Drop, "drop", "drop=1"},
        {Fault::Garbage, "garbage", "garbage=1"},
        {Fault::Status500, "status500", "status500=1"},
        {Fault::Late, "late", "delay=" + std::to_string(kLateMs)},
    };
    return list;
}

class FaultMatrix;

// One flow: how to get to it, the action that talks to the server, what must show when that
// action fails under the fault, and what must show once the same action (retry) has succeeded.
struct Flow {
    std::string name;
    // The calls the fault hits: the backend's "only" (an API path fragment, or a page path
    // starting with "/").
    std::string calls;
    std::function<void(FaultMatrix&)> arrange;
    std::function<void(FaultMatrix&)> act;
    std::function<void(FaultMatrix&, Fault)> expectFailed;
    // The same action again, after the fault is lifted (as the provider would repeat it).
    std::function<void(FaultMatrix&)> retry;
    std::function<void(FaultMatrix&)> expectDone;
};

// Test names and failure messages show the row and the fault by name.
inline void PrintTo(const Flow& flow, std::ostream* os) {
    *os << flow.name;
}
inline void PrintTo(const FaultCase& fault, std::ostream* os) {
    *os << fault.name;
}

class FaultMatrix : public quillora::test::RunningApp,
                    public ::testing::WithParamInterface<std::tuple<Flow, FaultCase>> {
  public:
    // The rows of the table drive the app through these.
    using RunningApp::alertTitle;
    using RunningApp::current;
    using RunningApp::go;
    using RunningApp::run;

    void SetUp() override {
        RunningApp::SetUp();
        // One folder for all the cases' shots; each run its own data folder.
        suite = "fault-matrix";
        data = fs::temp_directory_path() /
               ("qv-fault-matrix-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        fs::remove_all(data);
        GuideView::forgetLists();
        control = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }
    void TearDown() override {
        RunningApp::TearDown();
        GuideView::forgetLists();
        server.reset();
        fs::remove(logPath);
    }

    // Changes the backend's faults while both run.
    void setFaults(const std::string& list) {
        httplib::Result r = control->Post("/control/faults", httplib::Params{{"faults", list}});
        ASSERT_TRUE(r && r->status == 200) << "control call failed for " << list;
    }

    void startApp() { start(server->baseUrl(), {{"request_timeout", kTimeoutSeconds}}); }
    void signInWithoutFaults(const std::string& email = "guru@demo.quillora") {
        ASSERT_TRUE(signIn(email)) << "sign-in without faults failed";
    }
    template <class T>
    T* scene() const {
        return dynamic_cast<T*>(rt->composer().currentScene());
    }
    std::string alertMessage() const {
        const auto* a = engine::native::topAlert();
        return a ? a->message : "";
    }

    // How many of the calls a fault list's "only" names the backend has answered so far (its
    // request log has a line for each answered call).
    std::size_t answered(const std::string& calls) const {
        std::size_t n = 0;
        std::ifstream in(logPath);
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            const std::string path = j.is_object() ? j.value("path", "") : "";
            if (calls.starts_with('/')
                    ? path.starts_with(calls)
                    : path.starts_with("/api/") && path.find(calls) != std::string::npos)
                ++n;
        }
        return n;
    }
    // A late call is still carried out by the backend after the app gave up on it. The retry
    // waits for that, as a provider's next tap would come long after: otherwise the late call
    // and the retry race inside the backend and the outcome is a matter of chance.
    void awaitAnswered(const std::string& calls, std::size_t count) {
        for (int i = 0; i < 500 && answered(calls) < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(answered(calls), count) << "the backend never answered the late " << calls;
    }

    // What a row notes in one step for a later one (a toggle made before the failure, say).
    std::string remembered;
    // The fault of the run, and how many of the row's calls the backend had answered before.
    Fault fault = Fault::Drop;
    std::size_t answeredBefore = 0;

    static inline int runs = 0, servers = 0;
    const std::string logPath =
        (fs::temp_directory_path() / ("qv-fault-matrix-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(++servers) + ".log"))
            .string();
    std::unique_ptr<quillora::test::DevServer> server = std::make_unique<quillora::test::DevServer>(
        std::vector<std::string>{"--control", "--log", logPath});
    std::unique_ptr<httplib::Client> control;
};

// The message a screen shows for a failed call, as the request layer words it: the connection's
// for a call that got no answer, the unknown error for an answer that is not the backend's JSON.
// Never the page or the text the fault sent.
inline std::string systemFailureText(Fault fault) {
    return fault == Fault::Drop || fault == Fault::Late ? "Connection Error" : "Unknown error";
}

// A change that got no answer (a dropped connection, a reply later than the timeout) is kept
// on the phone and sent by itself once the network is back; an answer that is not the
// backend's JSON is a failure like any refusal.
inline bool keeps(Fault fault) {
    return fault == Fault::Drop || fault == Fault::Late;
}
// The kept change's alert: the screen's words, then the way on.
void expectKeptAlert(FaultMatrix& m, const std::string& title = "Error",
                     const std::string& first = "Connection Error");
// Ok on the alert, then the outbox's first retry: what waits goes.
void letTheOutboxSend(FaultMatrix& m);
// The row's change reached the backend once (a late one too: it is read back, not resent).
void expectLandedOnce(FaultMatrix& m, const std::string& calls);

std::string caseName(const ::testing::TestParamInfo<FaultMatrix::ParamType>& info);

}  // namespace faultmatrix
