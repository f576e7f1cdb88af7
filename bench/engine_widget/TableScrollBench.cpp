// Frame cost of a full-screen table view of 10,000 rows (a text and a rect each) at 1080 x 1920
// while it scrolls: each frame moves the content and draws the screen. Budget: 4 ms a frame.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/render/Renderer.h"
#include "engine/widget/TableView.h"

using namespace engine;
using namespace engine::widget;

namespace {

// With the row height below, the content is 1,000,000 units tall.
constexpr int kRows = 10000;
constexpr double kRowHeight = 100;

// Builds the runtime and the filled table once, outside the timed loops.
struct Fixture {
    Fixture() {
        // Static because QGuiApplication refers to argc and argv throughout its life.
        static int argc = 1;
        static char n[] = "bench";
        static char* argv[] = {n, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QGuiApplication::instance()) app = new QGuiApplication(argc, argv);
        rt = std::make_unique<HeadlessRuntime>();
        const Device& d = rt->device();
        TableViewOptions o;
        o.left = 0;
        o.top = 0;
        o.width = d.content.width;
        o.height = d.content.height;
        // Fills a row's group from the row's own params, so the callback holds no state and can
        // run for rows in whatever order. Both objects sit at half the row height, here 50.
        o.onRowRender = [](const RowEvent& e) {
            auto mark = display::newRoundedRect(60, 60, 10);
            mark->setPosition(60, e.height / 2);
            mark->setFill(Paint::solid({0, 0.5, 1, 1}));
            e.row->insert(mark);
            auto t = display::newText(e.params->value("title", ""), {"system", 30});
            t->setColor(0, 0, 0);
            t->setAnchor(0, 0.5);
            t->setPosition(120, e.height / 2);
            e.row->insert(t);
        };
        table = newTableView(o);
        rt->stage()->insert(table);
        for (int i = 0; i < kRows; ++i)
            table->insertRow({kRowHeight,
                              false,
                              std::nullopt,
                              std::nullopt,
                              {{"title", "Order #" + std::to_string(100000 + i)}}});
        // Lets a millisecond of app time pass after the inserts, before a frame is measured.
        rt->advance(1);
    }
    QGuiApplication* app = nullptr;
    std::unique_ptr<HeadlessRuntime> rt;
    std::shared_ptr<TableView> table;
};

// Both benchmarks share this one table. scrollFrames counts from y = 0 again on each run, so it
// does not depend on where the last run stopped.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Each frame moves the content by `step` units (new rows come into view and are drawn).
void scrollFrames(benchmark::State& state, double step) {
    Fixture& f = fixture();
    const Device& d = f.rt->device();
    QImage frame(d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied);
    // Content positions are negative when scrolled down, so the minimum is the bottom end of the
    // list.
    const double lowest = f.table->minContentY();
    double y = 0;
    std::size_t maxDrawn = 0;
    for (auto _ : state) {
        // Scrolls towards the end and jumps back to the top once past it, so a run may have more
        // frames than the list has room for.
        y -= step;
        if (y < lowest) y = 0;
        f.table->setContentPosition(0, y);
        QPainter p(&frame);
        auto stats = render::renderTree(p, *f.rt->stage(), d);
        benchmark::DoNotOptimize(stats);
        maxDrawn = std::max(maxDrawn, f.table->drawnRowCount());
    }
    // Reports the highest number of drawn rows seen in a frame, which shows whether the table
    // keeps its row groups few while 10,000 rows exist.
    state.counters["rowGroups"] = static_cast<double>(maxDrawn);
}

// At 7 units a frame, a new row comes up about every 14 frames, so most frames only move rows
// already there.
void BM_ScrollTable10000Rows(benchmark::State& state) {
    scrollFrames(state, 7);
}
BENCHMARK(BM_ScrollTable10000Rows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// At 60 units a frame, three new rows come up every five frames, so row building weighs much more
// here.
void BM_FlickTable10000Rows(benchmark::State& state) {
    scrollFrames(state, 60);
}
BENCHMARK(BM_FlickTable10000Rows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
