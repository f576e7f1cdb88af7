// Every flow of the app that talks to the server, run under each fault the development backend
// can inject (a dropped connection, a reply that is not JSON, HTTP 500, a reply later than the
// request timeout) and then, in the same run, with the fault lifted: the app shows the error its
// screen promises, never reports the failure as a success, keeps what the provider typed, and
// the same action then succeeds.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/native/WebView.h"
#include "modules/auth/AuthModule.h"
#include "ui/common/WebViewScene.h"
#include "ui/dashboard/DashboardView.h"
#include "ui/guide/GuideView.h"
#include "ui/guide/ItemsList.h"
#include "ui/login/LoginView.h"

namespace fs = std::filesystem;

namespace {

enum class Fault { Drop, Garbage, Status500, Late };

struct FaultCase {
    Fault fault;
    const char* name;
    std::string list;  // the backend's fault list, without "only"
};

// The app gives up on a request after kTimeoutSeconds; the late reply comes after kLateMs.
constexpr const char* kTimeoutSeconds = "1";
constexpr int kLateMs = 1500;

const std::vector<FaultCase>& faults() {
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

const std::vector<Flow>& flows();

// Test names and failure messages show the row and the fault by name.
void PrintTo(const Flow& flow, std::ostream* os) {
    *os << flow.name;
}
void PrintTo(const FaultCase& fault, std::ostream* os) {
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
        control = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    }
    void TearDown() override {
        RunningApp::TearDown();
        GuideView::forgetLists();
    }

    // Changes the backend's faults while both run.
    void setFaults(const std::string& list) {
        httplib::Result r = control->Post("/control/faults", httplib::Params{{"faults", list}});
        ASSERT_TRUE(r && r->status == 200) << "control call failed for " << list;
    }

    void startApp() { start(server.baseUrl(), {{"request_timeout", kTimeoutSeconds}}); }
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

    static inline int runs = 0;
    quillora::test::DevServer server{{"--control"}};
    std::unique_ptr<httplib::Client> control;
};

long newOrdersBadge(FaultMatrix& m) {
    auto* d = m.scene<DashboardView>();
    if (!d) return -1;
    for (const DashboardView::Tile& t : d->tiles())
        if (t.tag == "New_Orders_ui") return t.counter;
    return -1;
}

// The flows. To add one (a screen that talks to the server): append a row below with the calls
// its action makes (the "only" of the fault list, e.g. "orders/view"), how to reach the screen
// without faults (arrange), the action, what the screen must show when the action failed
// (its error, typed text still there, nothing shown as done), the retry as a provider would
// do it, and what shows once it worked. Every fault runs against every row.
const std::vector<Flow>& flows() {
    static const std::vector<Flow> table = {
        {
            "startup",
            "global/",
            [](FaultMatrix&) {},
            [](FaultMatrix& m) { m.startApp(); },
            [](FaultMatrix& m, Fault fault) {
                EXPECT_EQ(m.current(), kStartupScene);
                ASSERT_EQ(m.alertTitle(), "Network Error");
                const std::string message = m.alertMessage();
                if (fault == Fault::Garbage)
                    EXPECT_EQ(message,
                              "Unable to connect to server. Status: 200 Error: Bad Gateway");
                else if (fault == Fault::Status500)
                    EXPECT_EQ(message,
                              "Unable to connect to server. Status: 500 Error: Internal "
                              "Server Error");
                else
                    EXPECT_EQ(message.rfind("Unable to connect to server. Status: ", 0), 0u);
                EXPECT_LT(message.size(), 200u) << message;
            },
            [](FaultMatrix& m) { EXPECT_EQ(m.run("alert Retry\nsettle\n"), ""); },
            [](FaultMatrix& m) {
                EXPECT_EQ(m.alertTitle(), "");
                EXPECT_EQ(m.current(), kWelcomeScene);
            },
        },
        {
            "signin",
            "users/login",
            [](FaultMatrix& m) {
                m.startApp();
                m.go(kLoginScene);
                ASSERT_EQ(m.run("type 1 guru@demo.quillora\ntype 2 demo1234\n"), "");
            },
            [](FaultMatrix& m) { EXPECT_EQ(m.run("tap loginBtn@3x.png\nsettle\n"), ""); },
            [](FaultMatrix& m, Fault fault) {
                auto* login = m.scene<LoginView>();
                ASSERT_NE(login, nullptr) << m.current();
                EXPECT_TRUE(login->errorSign()->isVisible());
                const bool answered = fault == Fault::Garbage || fault == Fault::Status500;
                EXPECT_EQ(
                    login->errorCause(),
                    loginFailureText(answered ? LoginFailure::Server : LoginFailure::Connection));
                EXPECT_EQ(login->emailField()->text(), "guru@demo.quillora");
                EXPECT_EQ(login->passwordField()->text(), "demo1234");
                EXPECT_FALSE(globalUserModel);
                EXPECT_FALSE(AuthModule::getInstance().token().has_value());
                EXPECT_FALSE(engine::native::activityIndicatorOn());
            },
            [](FaultMatrix& m) { EXPECT_EQ(m.run("tap loginBtn@3x.png\nsettle\n"), ""); },
            [](FaultMatrix& m) {
                EXPECT_EQ(m.current(), kDashboardScene);
                EXPECT_TRUE(globalUserModel);
            },
        },
        {
            "dashboard-badge",
            "orders/unassigned",
            [](FaultMatrix& m) {
                m.startApp();
                m.signInWithoutFaults();
            },
            [](FaultMatrix& m) { m.go(kDashboardScene); },
            // Nothing is shown; the count is not made up.
            [](FaultMatrix& m, Fault) {
                EXPECT_EQ(m.current(), kDashboardScene);
                EXPECT_EQ(newOrdersBadge(m), 0);
                EXPECT_EQ(m.alertTitle(), "");
            },
            [](FaultMatrix& m) {
                m.go(kSupportScene);
                m.go(kDashboardScene);
            },
            [](FaultMatrix& m) { EXPECT_GT(newOrdersBadge(m), 0); },
        },
        {
            "guide",
            "training/list",
            [](FaultMatrix& m) {
                m.startApp();
                m.signInWithoutFaults();
                m.go(kDashboardScene);
            },
            [](FaultMatrix& m) { m.go(kGuideScene); },
            // The list stays empty; the provider can go back and come again.
            [](FaultMatrix& m, Fault) {
                auto* guide = m.scene<GuideView>();
                ASSERT_NE(guide, nullptr) << m.current();
                EXPECT_TRUE(guide->list()->data().empty());
                EXPECT_FALSE(engine::native::activityIndicatorOn());
                EXPECT_EQ(m.alertTitle(), "");
            },
            // Until a list has arrived, back asks for it again instead of leaving.
            [](FaultMatrix& m) { EXPECT_EQ(m.run("tap backIcn@3x.png\nsettle\n"), ""); },
            [](FaultMatrix& m) {
                auto* guide = m.scene<GuideView>();
                ASSERT_NE(guide, nullptr) << m.current();
                EXPECT_FALSE(guide->list()->data().empty());
                EXPECT_EQ(m.run("tap backIcn@3x.png\nsettle\n"), "");
                EXPECT_EQ(m.current(), kDashboardScene);
            },
        },
        {
            "support-live-chat",
            "/support/chat",
            [](FaultMatrix& m) {
                m.startApp();
                m.signInWithoutFaults();
                m.go(kSupportScene);
            },
            [](FaultMatrix& m) {
                EXPECT_EQ(m.run("tap contactSupport.png\nalert \"Live Chat\"\nsettle\n"), "");
            },
            [](FaultMatrix& m, Fault fault) {
                auto* page = m.scene<WebViewScene>();
                ASSERT_NE(page, nullptr) << m.current();
                ASSERT_TRUE(page->webView());
                EXPECT_FALSE(page->webView()->isLoading());
                EXPECT_EQ(page->webView()->pageText().find("support agent"), std::string::npos);
                if (fault == Fault::Garbage) {
                    // A web view shows the page it was sent.
                    EXPECT_NE(page->webView()->pageText().find("Bad Gateway"), std::string::npos);
                    EXPECT_EQ(m.alertTitle(), "");
                } else {
                    EXPECT_EQ(m.alertTitle(), WebViewScene::kErrorTitle);
                    EXPECT_NE(m.alertMessage(), "");
                }
            },
            [](FaultMatrix& m) {
                if (!m.alertTitle().empty()) {
                    EXPECT_EQ(m.run("alert OK\n"), "");
                }
                EXPECT_EQ(m.run("tap refresh.png\nsettle\n"), "");
            },
            [](FaultMatrix& m) {
                auto* page = m.scene<WebViewScene>();
                ASSERT_NE(page, nullptr) << m.current();
                EXPECT_EQ(m.alertTitle(), "");
                EXPECT_NE(page->webView()->pageText().find("support agent"), std::string::npos);
            },
        },
    };
    return table;
}

TEST_P(FaultMatrix, FailsTruthfullyThenSucceedsOnceTheFaultIsLifted) {
    const auto& [flow, fault] = GetParam();
    flow.arrange(*this);
    if (HasFatalFailure()) return;
    setFaults(fault.list + ",only=" + flow.calls);
    flow.act(*this);
    flow.expectFailed(*this, fault.fault);
    EXPECT_EQ(run(std::string("shot ") + flow.name + "-" + fault.name + "\n"), "");
    if (HasFatalFailure()) return;
    setFaults("");
    flow.retry(*this);
    flow.expectDone(*this);
}

std::string caseName(const ::testing::TestParamInfo<FaultMatrix::ParamType>& info) {
    std::string name = std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Flows, FaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(flows()),
                                            ::testing::ValuesIn(faults())),
                         caseName);

}  // namespace
