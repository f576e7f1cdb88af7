// My orders as the provider meets them: from the arrival of a reply of 1,000 orders to the
// first frame drawn at 1080 x 1920, decoding included; and one search over 10,000 orders.
//
// Budgets: 16 ms (one frame) and 3 ms. The replies are the development backend's own, for the
// demo provider with 1,000 or 10,000 extra orders (--extra-orders).
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <map>

#include "bench/screens/BenchWorld.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "modules/session/UserSession.h"
#include "ui/myOrders/ordersView.h"

namespace {

using benchworld::World;
using benchworld::world;
using nlohmann::json;

// The demo provider's orders as the backend sends them, with `extra` more orders.
const std::string& providerReply(int extra) {
    static std::map<int, std::string> replies;
    auto& text = replies[extra];
    if (!text.empty()) return text;
    quillora::test::DevServer server({"--extra-orders", std::to_string(extra)});
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(120);
    auto login = client.Post("/api/v1/users/login",
                             "email=guru%40demo.quillora&password=demo1234&source=DRIVER_APP",
                             "application/x-www-form-urlencoded");
    if (!login) throw std::runtime_error("no sign-in");
    const json result = json::parse(login->body)["result"];
    // A token acts at its own site only.
    std::string token;
    for (const json& t : result["tokens"])
        if (t["site_id"] == result["user"]["site_id"]) token = t["token"];
    const std::string provider = std::to_string(result["user"]["id"].get<int>());
    auto reply = client.Post("/api/v1/orders/byprovider", {{"Authorization", "Bearer " + token}},
                             "provider_id=" + provider, "application/x-www-form-urlencoded");
    if (!reply || json::parse(reply->body).value("status", "") != "ok")
        throw std::runtime_error("no orders");
    text = reply->body;
    return text;
}

myOrders::ordersView* openMyOrders(World& w) {
    w.start();
    w.rt->settle();
    gotoScene(kMyOrdersScene);
    w.rt->settle();
    return dynamic_cast<myOrders::ordersView*>(w.rt->composer().currentScene());
}

void BM_MyOrdersReplyToFirstFrame(benchmark::State& state) {
    const std::string& text = providerReply(static_cast<int>(state.range(0)));
    World& w = world();
    auto* screen = openMyOrders(w);
    if (!screen) {
        state.SkipWithError("my orders did not open");
        return;
    }
    double decodeMs = 0, frameMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        screen->receive(text);
        const auto t1 = std::chrono::steady_clock::now();
        frameMs += w.drawFrame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        decodeMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    // The two parts: the reply into the list's rows, and the frame.
    state.counters["reply_to_rows_ms"] = decodeMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / static_cast<double>(state.iterations());
    state.counters["next_frame_ms"] = w.drawFrame();
    state.counters["orders"] = static_cast<double>(screen->workingList().size());
    state.counters["reply_kB"] = static_cast<double>(text.size()) / 1024;
    w.stop();
}
BENCHMARK(BM_MyOrdersReplyToFirstFrame)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// From the tap on My Orders to its first frame with rows, the list answered 300 ms late, without
// and with the last answer kept (1,000 orders): what a provider waits for on a phone's network.
// Real time, with the real network stack; the headless clock does not move meanwhile.
void BM_MyOrdersTapToRows(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    World& w = benchworld::slowListsWorld();
    w.start();
    w.rt->settle();
    gotoScene(kMyOrdersScene);  // once, so the list's answer is kept
    w.rt->settle();
    double rowsMs = 0, frameMs = 0, showMs = 0;
    for (auto _ : state) {
        gotoScene(kDashboardScene);
        w.rt->settle();
        session::UserSession* s = session::UserSession::current();
        if (!s) {
            state.SkipWithError("nobody is signed in");
            break;
        }
        if (!kept) s->answers().clear();
        const auto t0 = std::chrono::steady_clock::now();
        gotoScene(kMyOrdersScene);
        showMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                      .count();
        auto* screen = dynamic_cast<myOrders::ordersView*>(w.rt->composer().currentScene());
        while (screen && screen->list().data().empty() &&
               std::chrono::steady_clock::now() - t0 < std::chrono::seconds(10)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            w.rt->loop().runDue();
        }
        const auto t1 = std::chrono::steady_clock::now();
        frameMs += w.drawFrame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        rowsMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (!screen || screen->list().data().empty()) state.SkipWithError("no rows");
        w.rt->settle();  // the fresh answer, before the next tap
    }
    state.counters["tap_to_rows_ms"] = rowsMs / static_cast<double>(state.iterations());
    // The screen's show (with the kept answer read and its rows built, when there is one).
    state.counters["show_ms"] = showMs / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / static_cast<double>(state.iterations());
    w.stop();
}
BENCHMARK(BM_MyOrdersTapToRows)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The search as the field's end applies it: the text, then the tab, then the list's rows.
void BM_MyOrdersSearch(benchmark::State& state) {
    static const char* const queries[] = {"jane", "mar", "15", "wash & fold - o", "zzz", ""};
    const std::string& text = providerReply(10000);
    World& w = world();
    auto* screen = openMyOrders(w);
    if (!screen) {
        state.SkipWithError("my orders did not open");
        return;
    }
    screen->receive(text);
    std::size_t n = 0;
    for (auto _ : state) screen->applySearch(queries[n++ % std::size(queries)]);
    state.counters["orders"] = static_cast<double>(screen->workingList().size());
    w.stop();
}
BENCHMARK(BM_MyOrdersSearch)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
