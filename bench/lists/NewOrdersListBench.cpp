// From a getNewOrders reply of 1,000 orders to the first frame of the new orders list, on the
// headless runtime at 1080 x 1920: the reply is handed over, read, sorted into the list, the
// rows on screen are built and the frame is drawn. The reply comes from an in-process responder
// so that only the app's own work is timed.
//
// Budget: within one 16 ms frame of the reply's arrival.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <filesystem>

#include "_support/BuildDir.h"
#include "bench/models/OrderReplies.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/net/Http.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Paths.h"
#include "models/UserModel.h"
#include "ui/common/InputPopup.h"
#include "ui/newOrders/WorkingList.h"
#include "ui/newOrders/ordersView.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The reply comes this long (app time) after its request; the benchmark lets the request go
// out untimed and times from the reply's arrival.
constexpr double kReplyDelayMs = 50;

struct World {
    explicit World(int orders) : reply(benchdata::replyText(orders)) {
        static int argc = 1;
        static char n[] = "bench";
        static char* argv[] = {n, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        engine::log::setQuiet(true);
        data = fs::temp_directory_path() / ("qv-bench-lists-" + std::to_string(::getpid()));
        engine::RuntimeConfig cfg;
        cfg.resourceDir = quillora::test::resourceDir();
        rt = std::make_unique<engine::HeadlessRuntime>(cfg);
        engine::storage::setDataRoot(data.string());
        // A provider of a site with both flags, as the sign-in would leave them.
        globalUserModel = std::make_shared<UserModel>(
            json{{"id", 12},
                 {"role", "Guru"},
                 {"location", {{"id", 40}}},
                 {"language",
                  {{{"name", "ORDER"}, {"type", "TEXT"}, {"label", "Order"}},
                   {{"name", "TIME1"}, {"type", "TEXT"}, {"label", "Pickup"}},
                   {{"name", "TIME2"}, {"type", "TEXT"}, {"label", "Delivery"}},
                   {{"name", "TWO_EVENTS"}, {"type", "BOOL"}, {"value", true}},
                   {{"name", "PAYMENTS"}, {"type", "BOOL"}, {"value", true}}}}});
        engine::net::setResponder([this](const engine::net::Sent&) {
            engine::net::Reply r;
            r.body = reply;
            r.delayMs = kReplyDelayMs;
            return r;
        });
        rt->composer().registerScene(kNewOrdersScene,
                                     [] { return std::make_unique<newOrders::ordersView>(); });
        gotoScene(kNewOrdersScene);
        rt->settle();
        screen = dynamic_cast<newOrders::ordersView*>(rt->composer().currentScene());
    }
    ~World() {
        engine::net::setResponder(nullptr);
        resetGlobals();
        rt.reset();
        fs::remove_all(data);
    }
    void drawFrame() {
        const engine::Device& d = rt->device();
        QImage frame(d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&frame);
        engine::render::renderTree(p, *rt->stage(), d);
    }
    std::string reply;
    fs::path data;
    std::unique_ptr<engine::HeadlessRuntime> rt;
    newOrders::ordersView* screen = nullptr;
};

void BM_NewOrdersReplyToFirstFrame(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    if (!w.screen) {
        state.SkipWithError("the new orders list did not open");
        return;
    }
    for (auto _ : state) {
        // Untimed: the refresh's request goes out and the reply is on its way.
        w.screen->refresh();
        w.rt->advance(kReplyDelayMs - 1);
        const auto t0 = std::chrono::steady_clock::now();
        w.rt->advance(1);
        w.drawFrame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (w.screen->list()->data().size() != static_cast<std::size_t>(state.range(0)) ||
            w.screen->list()->drawnRowCount() == 0) {
            state.SkipWithError("the reply did not reach the list");
            return;
        }
    }
    state.counters["rows_built"] = static_cast<double>(w.screen->list()->drawnRowCount());
    state.counters["reply_kB"] = static_cast<double>(w.reply.size()) / 1024;
}
BENCHMARK(BM_NewOrdersReplyToFirstFrame)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same path in its parts (ms per part as counters): reading the reply, sorting it into the
// list, giving the list its rows, and the first and a second frame.
void BM_NewOrdersFirstFrameParts(benchmark::State& state) {
    World w(1000);
    auto now = [] { return std::chrono::steady_clock::now(); };
    auto ms = [](auto a, auto b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    double read = 0, sort = 0, rows = 0, first = 0, second = 0;
    for (auto _ : state) {
        const auto t0 = now();
        auto batch = OrderBatch::fromReply(w.reply, OrderBatch::Reading::sortKeys);
        const auto t1 = now();
        std::vector<BatchOrder> list;
        newOrders::insertAllByPickup(list, batch->orders());
        const auto t2 = now();
        w.screen->list()->setData(list);
        w.rt->advance(1);
        const auto t3 = now();
        w.drawFrame();
        const auto t4 = now();
        w.drawFrame();
        const auto t5 = now();
        read += ms(t0, t1), sort += ms(t1, t2), rows += ms(t2, t3), first += ms(t3, t4),
            second += ms(t4, t5);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read / n;
    state.counters["sort_ms"] = sort / n;
    state.counters["rows_ms"] = rows / n;
    state.counters["first_frame_ms"] = first / n;
    state.counters["next_frame_ms"] = second / n;
}
BENCHMARK(BM_NewOrdersFirstFrameParts)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
