// The rows of the fault matrix for the start, the sign-in, the dashboard, the guide and the
// support screens, and the test that runs every row of every table under every fault.

#include <cctype>

#include "FaultMatrix.h"
#include "core/SceneNames.h"
#include "engine/native/System.h"
#include "engine/native/WebView.h"
#include "modules/auth/AuthModule.h"
#include "modules/outbox/Outbox.h"
#include "ui/allOrders/ordersView.h"
#include "ui/clients/ClientsView.h"
#include "ui/common/KeptAlert.h"
#include "ui/common/WebViewScene.h"
#include "ui/dashboard/DashboardView.h"
#include "ui/guide/ItemsList.h"
#include "ui/login/LoginView.h"
#include "ui/myOrders/ordersView.h"

namespace faultmatrix {
namespace {

// Checks that screens tell the truth when the server fails them and recover once it answers again.
// Each row of the table carries its calls and five steps, which the parameterised test runs in a
// fixed order: arrange without faults, act under a fault, check the failure, lift the fault and
// retry, check the success. The steps share nothing but the fixture, so the test stores the
// current fault and the earlier call count there before acting. The helpers after the test serve
// rows whose changes are kept on the phone and sent later, and give the cases their names.
long newOrdersBadge(FaultMatrix& m) {
    auto* d = m.scene<DashboardView>();
    if (!d) return -1;
    for (const DashboardView::Tile& t : d->tiles())
        if (t.tag == "New_Orders_ui") return t.counter;
    // -1 cannot be a count, so a missing dashboard or tile fails both the "is 0" and the "greater
    // than 0" checks instead of passing for an empty badge.
    return -1;
}

// The flows. To add one (a screen that talks to the server): append a row below with the calls
// its action makes (the "only" of the fault list, e.g. "orders/view"), how to reach the screen
// without faults (arrange), the action, what the screen must show when the action failed
// (its error, typed text still there, nothing shown as done), the retry as a provider would
// do it, and what shows once it worked. Every fault runs against every row.
const std::vector<Flow>& flows() {
    // Built on the first call and kept for the whole run. The initialisers go by position: name,
    // calls, arrange, act, expectFailed, retry, expectDone. Two of the steps swapped can still
    // compile where their signatures agree.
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
                // Garbage comes with status 200 and a body that is no valid reply, so the message
                // shows 200 beside "Bad Gateway". For faults other than these two only the fixed
                // beginning is compared: rfind from position 0 gives 0 just when the text starts
                // with it.
                if (fault == Fault::Garbage)
                    EXPECT_EQ(message,
                              "Unable to connect to server. Status: 200 Error: Bad Gateway");
                else if (fault == Fault::Status500)
                    EXPECT_EQ(message,
                              "Unable to connect to server. Status: 500 Error: Internal "
                              "Server Error");
                else
                    EXPECT_EQ(message.rfind("Unable to connect to server. Status: ", 0), 0u);
                // Keeps the alert readable: a long reply body must not be poured into it whole.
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
                // run returns what went wrong, so an empty result means the steps passed. This one
                // is fatal because a form that was not filled in would make the later checks of
                // the typed text meaningless.
                ASSERT_EQ(m.run("type 1 guru@demo.quillora\ntype 2 demo1234\n"), "");
            },
            [](FaultMatrix& m) { EXPECT_EQ(m.run("tap loginBtn@3x.png\nsettle\n"), ""); },
            [](FaultMatrix& m, Fault fault) {
                // scene gives null when another screen is showing, so the fatal check comes before
                // the first use of the pointer and prints where the app is instead.
                auto* login = m.scene<LoginView>();
                ASSERT_NE(login, nullptr) << m.current();
                EXPECT_TRUE(login->errorSign()->isVisible());
                // Garbage and Status500 both bring a reply, so the screen must blame the server;
                // under the remaining faults it must blame the connection.
                const bool answered = fault == Fault::Garbage || fault == Fault::Status500;
                EXPECT_EQ(
                    login->errorCause(),
                    loginFailureText(answered ? LoginFailure::Server : LoginFailure::Connection));
                EXPECT_EQ(login->emailField()->text(), "guru@demo.quillora");
                EXPECT_EQ(login->passwordField()->text(), "demo1234");
                // A failed sign-in may leave neither half of a session behind: no user model and
                // no token.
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
                // The dashboard is already showing, so the retry goes to another screen first;
                // entering the dashboard anew is what loads the count again.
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
                // The guide is opened from the dashboard so that leaving it at the end of the row
                // has the dashboard to return to.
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
            // Until a list has arrived, back asks for it again instead of leaving, and says so
            // in an alert that must be answered before anything under it can be touched.
            [](FaultMatrix& m) {
                EXPECT_EQ(m.run("tap backIcn@3x.png\nexpect-alert \"Not so fast...\"\n"
                                "alert Ok\nsettle\n"),
                          "");
            },
            [](FaultMatrix& m) {
                auto* guide = m.scene<GuideView>();
                ASSERT_NE(guide, nullptr) << m.current();
                EXPECT_FALSE(guide->list()->data().empty());
                // The same button that asked for the list again in the retry must now leave, since
                // a list has arrived.
                EXPECT_EQ(m.run("tap backIcn@3x.png\nsettle\n"), "");
                EXPECT_EQ(m.current(), kDashboardScene);
            },
        },
        {
            "my-orders",
            "orders/byprovider",
            [](FaultMatrix& m) {
                m.startApp();
                m.signInWithoutFaults();
                m.go(kDashboardScene);
            },
            [](FaultMatrix& m) { m.go(kMyOrdersScene); },
            // The failure is told over a tab without orders, none made up.
            [](FaultMatrix& m, Fault fault) {
                auto* screen = m.scene<myOrders::ordersView>();
                ASSERT_NE(screen, nullptr) << m.current();
                EXPECT_TRUE(screen->workingList().empty());
                EXPECT_TRUE(screen->list().isVisible());
                EXPECT_FALSE(engine::native::activityIndicatorOn());
                EXPECT_EQ(m.alertTitle(), "Error");
                // The expected text depends on the fault, so an alert with a fixed message for
                // each failure would not do.
                EXPECT_EQ(m.alertMessage(), systemFailureText(fault));
            },
            [](FaultMatrix& m) {
                // The alert is closed first, as it covers the back button. Going back and tapping
                // the tile opens the screen afresh, which loads the orders again.
                EXPECT_EQ(m.run("alert Ok\ntap backIcn@3x.png\nsettle\ntap \"My Orders\"\n"
                                "settle\n"),
                          "");
            },
            [](FaultMatrix& m) {
                auto* screen = m.scene<myOrders::ordersView>();
                ASSERT_NE(screen, nullptr) << m.current();
                EXPECT_FALSE(screen->list().data().empty());
                EXPECT_EQ(m.run("expect-no-text \"No order found\"\n"), "");
            },
        },
        {
            "all-orders",
            "orders/all",
            [](FaultMatrix& m) {
                m.startApp();
                m.signInWithoutFaults("admin@demo.quillora");
                m.go(kDashboardScene);
            },
            [](FaultMatrix& m) { m.go(kAllOrdersScene); },
            // Only the load-more row; the page count does not move on.
            [](FaultMatrix& m, Fault) {
                auto* screen = m.scene<allOrders::ordersView>();
                ASSERT_NE(screen, nullptr) << m.current();
                EXPECT_TRUE(screen->list().data().empty());
                // One row with no data behind it: the row count includes the load-more row, while
                // data() holds just the orders.
                EXPECT_EQ(screen->list().getNumRows(), 1u);
                EXPECT_EQ(screen->pages().lastPage(), 0);
                EXPECT_FALSE(screen->pages().waiting());
                EXPECT_FALSE(engine::native::activityIndicatorOn());
                EXPECT_EQ(m.alertTitle(), "");
            },
            [](FaultMatrix& m) { EXPECT_EQ(m.run("tap refreshBtn.png\nsettle\n"), ""); },
            [](FaultMatrix& m) {
                auto* screen = m.scene<allOrders::ordersView>();
                ASSERT_NE(screen, nullptr) << m.current();
                // Exactly one page. Had the retry added the same page twice, this would be 40; had
                // it skipped ahead, the count could differ too.
                EXPECT_EQ(screen->list().data().size(), 20u);
            },
        },
        {
            "clients",
            "users/recentclients",
            [](FaultMatrix& m) {
                m.startApp();
                m.signInWithoutFaults();
                m.go(kDashboardScene);
            },
            [](FaultMatrix& m) { m.go(kClientsScene); },
            // The failure is told; closing it leads back to the dashboard.
            [](FaultMatrix& m, Fault) {
                auto* screen = m.scene<ClientsView>();
                ASSERT_NE(screen, nullptr) << m.current();
                EXPECT_TRUE(screen->clients().empty());
                EXPECT_EQ(m.alertTitle(), "Error");
                EXPECT_NE(m.alertMessage(), "");
                EXPECT_FALSE(engine::native::activityIndicatorOn());
            },
            [](FaultMatrix& m) {
                // The scene is checked between the two taps because the Clients tile can be tapped
                // only if closing the alert really led back to the dashboard.
                EXPECT_EQ(m.run("alert Ok\nsettle\nexpect-scene " + kDashboardScene +
                                "\ntap Clients\nsettle\n"),
                          "");
            },
            [](FaultMatrix& m) {
                auto* screen = m.scene<ClientsView>();
                ASSERT_NE(screen, nullptr) << m.current();
                EXPECT_EQ(m.alertTitle(), "");
                // An exact count, so a list filled twice (10) fails as well as an empty one.
                EXPECT_EQ(screen->clients().size(), 5u);
                EXPECT_EQ(m.run("expect-text \"Jane Smith\"\n"), "");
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
                // These words stand in the real chat page. Their absence here shows that the fault
                // reached the page, and the last step looks for the same words to prove the reload
                // worked.
                EXPECT_EQ(page->webView()->pageText().find("support agent"), std::string::npos);
                if (fault == Fault::Garbage) {
                    // A web view shows the page it was sent.
                    EXPECT_NE(page->webView()->pageText().find("Bad Gateway"), std::string::npos);
                    EXPECT_EQ(m.alertTitle(), "");
                } else {
                    // The other faults, Status500 among them, must raise the web view's own error
                    // alert.
                    EXPECT_EQ(m.alertTitle(), WebViewScene::kErrorTitle);
                    EXPECT_NE(m.alertMessage(), "");
                }
            },
            [](FaultMatrix& m) {
                // Garbage leaves no alert to close, and an alert step without an alert would fail
                // the row, so it is closed only when one is up.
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

// Rows from other tables run through this same body: a further instantiation of the fixture, such
// as the one for the workspace, is enough to add them.
TEST_P(FaultMatrix, FailsTruthfullyThenSucceedsOnceTheFaultIsLifted) {
    const auto& [flow, applied] = GetParam();
    flow.arrange(*this);
    // A fatal check inside a step returns from that lambda alone, so the test has to ask whether
    // it failed before going on.
    if (HasFatalFailure()) return;
    // Counted after arrange, which may already have made the same calls; only what comes later
    // belongs to the action.
    const std::size_t before = answered(flow.calls);
    // Stored in the fixture before the action because retry and expectDone are handed nothing but
    // the fixture, and some rows choose their path by the fault.
    this->fault = applied.fault;
    answeredBefore = before;
    // Limits the fault to the row's own calls, for example "...,only=orders/all", so other
    // requests the screen makes are not hit.
    setFaults(applied.list + ",only=" + flow.calls);
    flow.act(*this);
    flow.expectFailed(*this, applied.fault);
    // Taken before the check for a fatal failure, so a case that went wrong leaves its picture
    // too.
    EXPECT_EQ(run(std::string("shot ") + flow.name + "-" + applied.name + "\n"), "");
    if (HasFatalFailure()) return;
    // A late call is still under way when the failure shows. Waiting until the count has risen by
    // one, say from 2 to 3, keeps it from landing in the middle of the retry.
    if (applied.fault == Fault::Late) awaitAnswered(flow.calls, before + 1);
    setFaults("");
    flow.retry(*this);
    flow.expectDone(*this);
}

// Pairs each row of the table with each fault, giving one separately named test per pair.
INSTANTIATE_TEST_SUITE_P(Flows, FaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(flows()),
                                            ::testing::ValuesIn(faults())),
                         caseName);

}  // namespace

// Expects the given first line, a line break and the shared line about keeping: "Times update
// failed." is followed by ui::kKeptLine. It sits outside the unnamed namespace so that rows in
// other files can call it.
void expectKeptAlert(FaultMatrix& m, const std::string& title, const std::string& first) {
    EXPECT_EQ(m.alertTitle(), title);
    EXPECT_EQ(m.alertMessage(), first + "\n" + ui::kKeptLine);
    EXPECT_FALSE(engine::native::activityIndicatorOn());
}

void letTheOutboxSend(FaultMatrix& m) {
    if (!m.alertTitle().empty()) {
        EXPECT_EQ(m.run("alert Ok\n"), "");
    }
    // Moves the app's clock on by the first retry delay, then lets the send finish. Only that one
    // delay is waited, so the faults must be lifted before this is called.
    m.rt->advance(outbox::Outbox::kRetryMs[0]);
    m.rt->settle();
}

// Passes only for exactly one: 0 means the kept change was lost, 2 that it was sent twice. It
// relies on answeredBefore having been set before the action.
void expectLandedOnce(FaultMatrix& m, const std::string& calls) {
    // The calls the backend carried out (a dropped one it never did; a late one it did, and the
    // app, having read the order back, did not send it again).
    std::size_t done = 0, seen = 0;
    std::ifstream in(m.logPath);
    for (std::string line; std::getline(in, line);) {
        // Without exceptions, a line that does not parse yields a discarded value, which is no
        // object and is skipped.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("path", "").find(calls) == std::string::npos) continue;
        // With answeredBefore at 2, the first two matching lines only raise seen; the third is the
        // first that can count, and does so unless it is marked with a fault. The increment must
        // stay on the left of the &&, or lines would go unnumbered.
        if (++seen > m.answeredBefore && !j.contains("fault")) ++done;
    }
    EXPECT_EQ(done, 1u) << calls;
}

// GoogleTest takes only letters, digits and underscores in these names, so "support-live-chat"
// begins its case name as "support_live_chat_". Names must also stay unique: two rows that differ
// only in punctuation would collide.
std::string caseName(const ::testing::TestParamInfo<FaultMatrix::ParamType>& info) {
    std::string name = std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace faultmatrix
