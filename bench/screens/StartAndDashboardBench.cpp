// A cold start of the headless app with a stored token until the dashboard's first frame is
// drawn, against the development backend on loopback; and a frame of the dashboard (also with a
// screen reader listening), of the workspace screens and of the order screen's tabs.
#include <benchmark/benchmark.h>

#include <QAccessibleEvent>
#include <chrono>

#include "bench/screens/BenchWorld.h"
#include "core/Navigation.h"
#include "engine/display/Text.h"
#include "engine/qt/PhoneWindow.h"
#include "engine/qt/QtAccessibility.h"
#include "modules/system/Routes.h"
#include "ui/order/OrderView.h"
#include "ui/order/ticket/TicketTab.h"

using benchworld::World;
using benchworld::world;

namespace {

// Starts the app with the stored token and, unless it is the dashboard, opens `scene` (with
// `options`); false, and the benchmark skipped, when that screen is not what shows.
bool startAt(World& w, benchmark::State& state, const std::string& scene,
             const engine::SceneOptions& options = {}) {
    w.start();
    w.rt->settle();
    if (scene != kDashboardScene) {
        gotoScene(scene, options);
        w.rt->settle();
    }
    if (w.rt->composer().getSceneName("current") == scene) return true;
    state.SkipWithError((scene + " did not open").c_str());
    return false;
}

// Wall time from making the runtime to the dashboard's first frame: the globals request and the
// sign-in with the stored token are the two round trips; timers of the app run on the virtual
// clock and cost no wall time.
void BM_ColdStartToDashboard(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w.start();
        while (w.rt->composer().getSceneName("current") != kDashboardScene ||
               w.rt->composer().inTransition())
            w.rt->advance(engine::EventLoop::kFrameIntervalMs);
        w.drawFrame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        w.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToDashboard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DashboardFrame(benchmark::State& state) {
    World& w = world();
    if (!startAt(w, state, kDashboardScene)) return;
    for (auto _ : state) state.SetIterationTime(w.drawFrame() / 1000.0);
    w.stop();
}
BENCHMARK(BM_DashboardFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame of the dashboard as the window makes it when something changed (a text, each frame):
// the drawing, then what screen readers are told. Arg 0: no assistive technology is active, so
// telling costs one check; 1: one listens, so each frame rebuilds the accessible tree, compares it
// with the last and sends the changed text.
void BM_DashboardFrameAccessibility(benchmark::State& state) {
    World& w = world();
    if (!startAt(w, state, kDashboardScene)) return;
    engine::PhoneWindow window(*w.rt);
    int sent = 0;
    if (state.range(0) == 1)
        engine::AccessibleAnnouncer::setListener([&sent](QAccessibleEvent*) { ++sent; });
    auto ticking = engine::display::newText("0", {"system", 30});
    ticking->setPosition(400, 60);
    w.rt->stage()->insert(ticking);
    window.announcer().update();
    int frame = 0;
    double telling = 0;
    for (auto _ : state) {
        ticking->setText(std::to_string(++frame));
        const double drawing = w.drawFrame();
        const auto t0 = std::chrono::steady_clock::now();
        window.announcer().update();
        const double told =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        telling += told;
        state.SetIterationTime((drawing + told) / 1000.0);
    }
    state.SetLabel(state.range(0) == 1 ? "a screen reader listens" : "no assistive technology");
    // The telling alone, in microseconds a frame, and the events sent a frame.
    state.counters["tell_us"] =
        benchmark::Counter(telling * 1000, benchmark::Counter::kAvgIterations);
    state.counters["events"] = benchmark::Counter(sent, benchmark::Counter::kAvgIterations);
    engine::AccessibleAnnouncer::setListener(nullptr);
    ticking->removeSelf();
    w.stop();
}
BENCHMARK(BM_DashboardFrameAccessibility)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame of each workspace screen as the demo provider sees it: availability (today's slots),
// the wallet with its transactions and the profile.
void BM_WorkspaceFrame(benchmark::State& state) {
    static const char* const scenes[] = {"src.ui.availability.AvailabilityView",
                                         "src.ui.wallet.WalletView", "src.ui.profile.ProfileView"};
    const std::string scene = scenes[state.range(0)];
    World& w = world();
    if (!startAt(w, state, scene)) return;
    state.SetLabel(scene);
    for (auto _ : state) state.SetIterationTime(w.drawFrame() / 1000.0);
    w.stop();
}
BENCHMARK(BM_WorkspaceFrame)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame of the order screen's tabs as the demo provider sees them: the ticket of a rush order,
// the same ticket with the catalogue open below it, and the status tab.
void BM_OrderTabFrame(benchmark::State& state) {
    static const char* const labels[] = {"ticket", "ticket with catalogue", "status"};
    World& w = world();
    engine::SceneOptions o;
    o.params = {{"order_id", 11}, {"tab", state.range(0) == 2 ? 1 : 3}, {"scene", kDashboardScene}};
    if (!startAt(w, state, kOrderScene, o)) return;
    auto* screen = dynamic_cast<OrderView*>(w.rt->composer().currentScene());
    if (!screen || !screen->model()) {
        state.SkipWithError("the order screen did not open");
        return;
    }
    if (state.range(0) == 1) {
        if (auto* ticket = dynamic_cast<ticket::TicketTab*>(screen->tab(order::kTicketTab)))
            ticket->onPlus();
        w.rt->settle();
        w.rt->advance(300);
    }
    state.SetLabel(labels[state.range(0)]);
    for (auto _ : state) state.SetIterationTime(w.drawFrame() / 1000.0);
    w.stop();
}
BENCHMARK(BM_OrderTabFrame)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame of the info tab for the order out for delivery: both addresses, the windows, a note and
// two photos arrived from the backend.
void BM_OrderInfoFrame(benchmark::State& state) {
    World& w = world();
    engine::SceneOptions o;
    o.params = {{"order_id", 13}, {"tab", 2}, {"scene", kDashboardScene}};
    if (!startAt(w, state, kOrderScene, o)) return;
    for (auto _ : state) state.SetIterationTime(w.drawFrame() / 1000.0);
    w.stop();
}
BENCHMARK(BM_OrderInfoFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
