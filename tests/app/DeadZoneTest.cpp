// A provider's work in a dead zone, as a user meets it: changes made while the backend drops
// every call are kept on the phone through a kill and a new start, shown waiting, and land once
// each, in order, when the network is back; a change the server refuses meanwhile is told once;
// what waits for one provider is never shown to or sent for the next; and a new order of the
// provider's location raises a banner by itself.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "engine/native/Alerts.h"
#include "modules/outbox/Outbox.h"
#include "modules/session/UserSession.h"
#include "ui/common/InputPopup.h"
#include "ui/common/SessionNotices.h"
#include "ui/dashboard/DashboardView.h"
#include "ui/order/OrderView.h"
#include "ui/order/progress/ProgressTab.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kNewOrder = 7, kPickedUp = 8;  // the demo provider's orders (Seed.cpp)

const std::string kSignIn =
    "settle\ntap login@3x.png\nsettle\ntype 1 guru@demo.quillora\ntype 2 demo1234\n"
    "tap loginBtn@3x.png\nsettle\n";

class DeadZone : public quillora::test::RunningApp {
  protected:
    void TearDown() override {
        RunningApp::TearDown();
        server_.reset();
    }

    quillora::test::DevServer& server(std::vector<std::string> args = {}) {
        args.push_back("--control");
        server_ = std::make_unique<quillora::test::DevServer>(args);
        return *server_;
    }
    void setFaults(const std::string& list) {
        httplib::Client control("127.0.0.1", server_->port());
        httplib::Result r = control.Post("/control/faults", httplib::Params{{"faults", list}});
        ASSERT_TRUE(r && r->status == 200) << "control call failed for " << list;
    }
    // The app as a process of its own (headless, with a driver script) on this test's data
    // folder; its output, and its wait status.
    std::string runProcess(const std::string& script, int* status) {
        fs::create_directories(data);
        const fs::path file = data / "script.quill";
        std::ofstream(file) << script;
        const std::string command = "exec '" + quillora::test::buildDir() +
                                    "/quillora' --headless --script '" + file.string() +
                                    "' --data-dir '" + data.string() + "' --server '" +
                                    server_->baseUrl() + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string text;
        char buffer[4096];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        *status = pipe ? ::pclose(pipe) : -1;
        return text;
    }
    // The calls that changed something at the backend, in the order they landed: the log's
    // lines for those paths, without the ones a fault cut off.
    std::vector<std::string> landed(const fs::path& log, const std::vector<std::string>& paths) {
        std::vector<std::string> found;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line, nullptr, false);
            if (!j.is_object() || j.contains("fault")) continue;
            const std::string path = j.value("path", "");
            for (const std::string& p : paths)
                if (path == "/api/v1/" + p) found.push_back(p);
        }
        return found;
    }
    OrderView* orderView() const {
        return dynamic_cast<OrderView*>(rt->composer().getScene(kOrderScene));
    }
    // The outbox's retries come when the network answers again; this lets enough time pass.
    void letTheOutboxSend() {
        rt->advance(outbox::Outbox::kRetryMs[std::size(outbox::Outbox::kRetryMs) - 1]);
        rt->settle();
    }

    std::unique_ptr<quillora::test::DevServer> server_;
};

TEST_F(DeadZone, ADayWithoutNetworkSurvivesAKillAndLandsOnceInOrder) {
    const fs::path log = fs::temp_directory_path() / ("qv-dead-zone-" + std::to_string(::getpid()));
    fs::remove(log);
    server({"--log", log.string()});
    // Online first: the screens the provider will need, seen once.
    int status = 0;
    std::string output =
        runProcess(kSignIn +
                       "tap \"My Orders\"\nsettle\ntap backIcn@3x.png\nsettle\n"
                       "link vellomar://orders/8\nsettle\ntap Info\nsettle\n"
                       "tap Ticket\nsettle\nlink vellomar://dashboard\nsettle\n"
                       "tap Availability\nsettle\ntap backIcn@3x.png\nsettle\nexit\n",
                   &status);
    ASSERT_NE(output.find("\nPASS"), std::string::npos) << output;

    // The dead zone: every call is dropped. A status step, a note, a photo and an item change
    // of one order, and an availability save; then the app is killed.
    setFaults("drop=1");
    output = runProcess(
        "settle\nexpect-scene " + kDashboardScene +
            "\nlink vellomar://orders/8\nsettle\n"
            "tap \"Order In Progress\"\nsettle\nexpect-alert Error\nalert Ok\n"
            "expect-text \"Waiting to be sent: Order In Progress\"\n"
            "tap Info\nsettle\ntap basic-plus.png\nwait 300\n"
            "type \"Type anything here...\" \"Side gate, code 4411\"\ntap tick.png\nsettle\n"
            "tap basic-plus.png\nwait 300\ntap attach.png\nalert \"Take Photo\"\nwait 100\n"
            "tap tick.png\nsettle\n"
            "tap Ticket\nsettle\ntap edit.png\ntype 1 9\nsubmit 1\nalert Confirm\nsettle\n"
            "expect-text \"Waiting to be sent: Wash & Fold: 9.00\"\n"
            "link vellomar://dashboard\nsettle\n"
            "tap Availability\nsettle\ntap \"7-8 PM\"\ntap backIcn@3x.png\nalert Yes\nsettle\n"
            "expect-alert Server\nalert Ok\nsettle\n"
            "expect-text \"Offline — 5 changes waiting\"\nkill\n",
        &status);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << output;
    ASSERT_NE(output.find("killing the app"), std::string::npos) << output;

    // A new start, the network still away: what the phone keeps, every change marked.
    start(server_->baseUrl());
    ASSERT_EQ(current(), kDashboardScene);
    EXPECT_EQ(run("expect-text \"Offline — 5 changes waiting\"\nshot dead-zone-dashboard\n"), "");
    EXPECT_EQ(run("tap \"My Orders\"\nsettle\nexpect-text \"Offline — as of\"\n"
                  "expect-text \"Wash & Fold - Jane Smith\"\nshot dead-zone-my-orders\n"),
              "");
    go(kOrderScene, {{"order_id", kPickedUp}, {"tab", 1}, {"scene", kDashboardScene}});
    EXPECT_EQ(run("expect-text \"Waiting to be sent: Order In Progress\"\n"
                  "shot dead-zone-status\ntap Info\nsettle\nexpect-object \"note waiting\"\n"
                  "expect-object \"photo waiting\"\nshot dead-zone-notes\n"
                  "tap Ticket\nsettle\nexpect-text \"Waiting to be sent: Wash & Fold: 9.00\"\n"
                  "shot dead-zone-ticket\n"),
              "");
    go(kAvailabilityScene);
    EXPECT_EQ(run("expect-object \"slot 7-8 PM on\"\n"), "");
    go(kOrderScene, {{"order_id", kPickedUp}, {"tab", 1}, {"scene", kDashboardScene}});

    // The network is back: each change lands once, in the order made, and the marks go.
    setFaults("");
    letTheOutboxSend();
    EXPECT_EQ(landed(log, {"orders/update", "orders/notes/new", "uploads/new", "orders/modifyitem",
                           "users/times/update"}),
              (std::vector<std::string>{"orders/update", "orders/notes/new", "uploads/new",
                                        "orders/modifyitem", "users/times/update"}));
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(run("expect-no-text \"Waiting to be sent\"\nexpect-text \"In Progress\"\n"
                  "tap Info\nsettle\nexpect-no-object \"note waiting\"\n"
                  "drag 400 1300 400 300\nwait 1000\nsettle\n"
                  "expect-text \"Side gate, code 4411\"\ntap Ticket\nsettle\n"
                  "expect-text \"9.00 x $1.75/lb\"\n"),
              "");
    go(kDashboardScene);
    EXPECT_EQ(run("expect-no-text \"changes waiting\"\n"), "");
    fs::remove(log);
}

// The office gives the order to another provider while its step waits: once the network is
// back the step is refused, told once with the order and the step named, and nothing lands.
TEST_F(DeadZone, AStepRefusedAfterTheOrderWasReassignedIsToldOnceAndNothingLands) {
    const fs::path db =
        data.parent_path() / ("qv-reassigned-" + std::to_string(::getpid()) + ".db");
    fs::remove(db);
    server({"--db", db.string()});
    start(server_->baseUrl());
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    go(kOrderScene, {{"order_id", kNewOrder}, {"tab", 1}, {"scene", kDashboardScene}});
    setFaults("drop=1");
    EXPECT_EQ(run("tap \"Pick-up Complete\"\nsettle\nexpect-alert Error\nalert Ok\n"
                  "expect-text \"Waiting to be sent: Pick-up Complete\"\n"),
              "");
    go(kDashboardScene);

    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &handle), SQLITE_OK);
    sqlite3_busy_timeout(handle, 5000);
    const std::string reassign =
        "UPDATE orders SET provider_id = (SELECT id FROM users WHERE email = "
        "'trainee@demo.quillora') WHERE id = " +
        std::to_string(kNewOrder);
    ASSERT_EQ(sqlite3_exec(handle, reassign.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    setFaults("");
    letTheOutboxSend();
    EXPECT_EQ(alertTitle(), ui::kRefusedTitle);
    ASSERT_NE(engine::native::topAlert(), nullptr);
    EXPECT_EQ(engine::native::topAlert()->message.rfind("Order #7 — Pick-up Complete: ", 0), 0u)
        << engine::native::topAlert()->message;
    EXPECT_EQ(engine::native::alertCount(), 1u);
    EXPECT_EQ(run("shot refused-step\nalert Ok\nexpect-text \"1 refused\"\n"), "");
    EXPECT_EQ(engine::native::alertCount(), 0u);
    // The band opens the list; the refused step stays there until it is dismissed.
    EXPECT_EQ(run("tap \"1 refused\"\nsettle\nexpect-text \"Refused: You do not have access\"\n"
                  "expect-text \"Order #7\"\nshot refused-list\ntap Dismiss\nsettle\n"
                  "expect-text \"Nothing waits to be sent.\"\ntap tick.png\nsettle\n"
                  "expect-no-text \"refused\"\n"),
              "");

    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT status FROM orders WHERE id = 7", -1, &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "New");
    sqlite3_finalize(q);
    sqlite3_close(handle);
    fs::remove(db);
}

// Signing out with something unsent asks first; "Send later" keeps it for this provider alone:
// the next provider sees nothing of it, nothing is sent for them, and it goes once its owner is
// back.
TEST_F(DeadZone, TheNextProviderSeesNothingOfTheFirst) {
    const fs::path log = fs::temp_directory_path() / ("qv-sign-out-" + std::to_string(::getpid()));
    fs::remove(log);
    server({"--log", log.string()});
    start(server_->baseUrl());
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    go(kDashboardScene);
    go(kOrderScene, {{"order_id", kNewOrder}, {"tab", 1}, {"scene", kDashboardScene}});
    setFaults("drop=1");
    EXPECT_EQ(
        run("tap \"Pick-up Complete\"\nsettle\nalert Ok\ntap Info\nsettle\n"
            "tap basic-plus.png\nwait 300\ntype \"Type anything here...\" \"Half a thought\"\n"),
        "");
    ui::currentPopupView()->hide();
    go(kDashboardScene);
    EXPECT_EQ(run("tap logoutBtn.png\nalert Yes\nexpect-alert \"" + DashboardView::kUnsentTitle +
                  "\"\nshot sign-out-unsent\nalert \"Send later\"\nsettle\nexpect-scene " +
                  kWelcomeScene + "\n"),
              "");
    setFaults("");

    // Another provider of the site on this phone.
    ASSERT_TRUE(signIn("admin@demo.quillora"));
    go(kDashboardScene);
    EXPECT_EQ(run("expect-no-text \"changes waiting\"\n"), "");
    go(kOrderScene, {{"order_id", kNewOrder}, {"tab", 1}, {"scene", kDashboardScene}});
    EXPECT_EQ(run("expect-no-text \"Waiting to be sent\"\nexpect-text New\ntap Info\nsettle\n"
                  "tap basic-plus.png\nwait 300\nexpect-no-text \"Half a thought\"\n"),
              "");
    ui::currentPopupView()->hide();
    letTheOutboxSend();
    EXPECT_TRUE(landed(log, {"orders/update"}).empty()) << "sent for the other provider";
    go(kDashboardScene);
    EXPECT_EQ(run("tap logoutBtn.png\nalert Yes\nsettle\n"), "");

    // Its owner again: the step goes.
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    rt->settle();
    EXPECT_EQ(landed(log, {"orders/update"}).size(), 1u);
    fs::remove(log);
}

// A new order of the provider's location arriving while the dashboard is open: within the
// minute the watch looks again, the banner names it and the badge counts it.
TEST_F(DeadZone, ANewOrderRaisesTheBannerAndTheBadgeByItself) {
    server();
    start(server_->baseUrl());
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    go(kDashboardScene);
    auto badge = [&] {
        for (const auto& t : dynamic_cast<DashboardView*>(rt->composer().currentScene())->tiles())
            if (t.tag == "New_Orders_ui") return t.counter;
        return -1L;
    };
    const long before = badge();
    ASSERT_GT(before, 0);

    httplib::Client api("127.0.0.1", server_->port());
    httplib::Result login =
        api.Post("/api/v1/users/login", "email=admin%40demo.quillora&password=demo1234&source=x",
                 "application/x-www-form-urlencoded");
    ASSERT_TRUE(login);
    const json tokens = json::parse(login->body)["result"]["tokens"];
    const std::string token = tokens[0]["token"];
    const std::string pickup = std::to_string(static_cast<long>(std::time(nullptr)) + 86400);
    httplib::Result made =
        api.Post("/api/v1/orders/new", {{"Authorization", "Bearer " + token}},
                 "user_id=1&location_id=1&name=Fresh+Linens&pickup_time=" + pickup + "&source=x",
                 "application/x-www-form-urlencoded");
    ASSERT_TRUE(made);
    ASSERT_EQ(json::parse(made->body).value("status", ""), "ok") << made->body;

    rt->advance(NewOrdersWatch::kPeriodMs);
    rt->settle();
    EXPECT_EQ(badge(), before + 1);
    EXPECT_EQ(run("expect-object newOrderBanner\nexpect-text \"New order near you: Fresh Linens, "
                  "pickup\"\nshot new-order-banner\n"),
              "");
    ASSERT_FALSE(rt->notifications().empty());
    EXPECT_EQ(rt->notifications().back().rfind("New order near you: Fresh Linens, pickup", 0), 0u);
    // The banner opens the order.
    EXPECT_EQ(run("tap \"New order near you: Fresh Linens\"\nsettle\n"), "");
    EXPECT_EQ(current(), kNewOrderScene);
}

}  // namespace
