// Frame cost and hit-test cost of a screen of 2,000 mixed display objects at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// 2,000 small objects of every kind spread over the whole screen: rects, rounded rects,
// circles with gradients, polygons and texts, 40 columns by 50 rows.
void buildGrid(const GroupRef& root) {
    auto grid = Group::create();
    root->insert(grid);
    // The content area is taken as 800 by 1422 units, which gives cells of 20 by 28.44 units.
    const double cw = 800.0 / 40, ch = 1422.0 / 50;
    for (int i = 0; i < 2000; ++i) {
        // The integer remainder and quotient pick the cell, and the added 0.5 moves to its centre.
        // Object 41 is in column 1, row 1, so its centre is x = 30, y = 42.66.
        const double x = (i % 40 + 0.5) * cw, y = (i / 40 + 0.5) * ch;
        ObjectRef o;
        // There are 400 objects of each kind. Since 40 columns divide evenly by 5, a column holds
        // one kind from top to bottom: columns 0, 5, 10 and so on are plain rects.
        switch (i % 5) {
            case 0: {
                auto r = display::newRect(cw - 4, ch - 4);
                r->setFill(Paint::solid({0.9, 0.9, 0.95, 1}));
                o = r;
                break;
            }
            case 1: {
                auto r = display::newRoundedRect(cw - 4, ch - 4, 5);
                r->setFill(Paint::solid({0, 0.47, 1, 1}));
                o = r;
                break;
            }
            case 2: {
                auto c = display::newCircle(cw / 2 - 2);
                c->setFill(Paint::gradient({0, 0.5, 1, 1}, {0.24, 0.83, 0.93, 1}, 300));
                o = c;
                break;
            }
            case 3: {
                auto p = display::newPolygon({0, -8, 8, 8, -8, 8});
                p->setFill(Paint::solid({0.93, 0.25, 0.36, 1}));
                o = p;
                break;
            }
            // Only remainders of 4 get here, so the labels run 4, 9, 14 up to 99: 20 different
            // texts, each used 20 times.
            default: {
                auto t = display::newText(std::to_string(i % 100), {"system", 16});
                t->setColor(0, 0, 0);
                o = t;
            }
        }
        o->setPosition(x, y);
        grid->insert(o);
    }
}

// Rows of a list screen: a card, a title, a detail line, an icon-sized circle and a divider;
// 400 rows, of which the screen shows about 14.
void buildList(const GroupRef& root, int count) {
    const int perRow = 5;
    // Integer division drops a remainder: 2000 objects make 400 rows, and 2003 would too.
    const int rows = count / perRow;
    auto list = Group::create();
    root->insert(list);
    for (int i = 0; i < rows; ++i) {
        // Rows are 100 units apart and cards 90 high, which leaves a gap of 10. The last of 400
        // rows is centred at 39960, so nearly all of the list lies below the screen and the
        // renderer has to deal with many objects out of view.
        const double y = 60 + i * 100;
        auto card = display::newRoundedRect(760, 90, 12);
        card->setPosition(400, y);
        card->setFill(Paint::solid({1, 1, 1, 1}));
        list->insert(card);
        auto title = display::newText("Order #" + std::to_string(1000 + i), {"system-bold", 30});
        title->setColor(0, 0, 0);
        title->setAnchor(0, 0.5);
        title->setPosition(110, y - 18);
        list->insert(title);
        auto detail = display::newText("Tomorrow, Monday 9-11am", {"system", 24});
        detail->setColor(0.4, 0.4, 0.4);
        detail->setAnchor(0, 0.5);
        detail->setPosition(110, y + 20);
        list->insert(detail);
        auto dot = display::newCircle(22);
        dot->setPosition(60, y);
        dot->setFill(Paint::gradient({0, 0.5, 1, 1}, {0.24, 0.83, 0.93, 1}, 300));
        list->insert(dot);
        auto line = display::newRect(760, 2);
        // The card ends at y + 45 and the next one starts at y + 55, so this line, from y + 46 to
        // y + 48, falls in the gap between them.
        line->setPosition(400, y + 47);
        line->setFill(Paint::solid({0.8, 0.8, 0.8, 1}));
        list->insert(line);
    }
}

// Holds a headless runtime with one of the two test scenes on its stage, ready to draw.
struct Fixture {
    explicit Fixture(bool list) {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these have to outlast the constructor.
        static int argc = 1;
        static char n[] = "bench";
        static char* argv[] = {n, nullptr};
        // Qt reads the platform name while the application object is made, so this has to come
        // first. A process may have just one such object, so the second fixture uses the one it
        // finds and leaves app null.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QGuiApplication::instance()) app = new QGuiApplication(argc, argv);
        rt = std::make_unique<HeadlessRuntime>();
        if (list)
            buildList(rt->stage(), 2000);
        else
            buildGrid(rt->stage());
    }
    QGuiApplication* app = nullptr;
    std::unique_ptr<HeadlessRuntime> rt;
};

// The first call builds both scenes, whichever is asked for. The benchmarks call this before their
// timed loop, so the building is not part of the result.
Fixture& fixture(bool list) {
    static Fixture grid(false);
    static Fixture rows(true);
    return list ? rows : grid;
}

void drawFrames(benchmark::State& state, Fixture& f) {
    const Device& d = f.rt->device();
    // The image is made once and reused, so its allocation is not timed. Premultiplied ARGB is a
    // format that Qt's raster painter handles fast.
    QImage frame(d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The painter ends with each pass, before the next one opens on the same image; Qt allows
        // one active painter per image. Its setup and closing are part of the frame time.
        QPainter p(&frame);
        auto stats = render::renderTree(p, *f.rt->stage(), d);
        benchmark::DoNotOptimize(stats);
    }
}

void BM_Frame2000Objects(benchmark::State& state) {
    drawFrames(state, fixture(false));
}
BENCHMARK(BM_Frame2000Objects)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FrameListOf2000Objects(benchmark::State& state) {
    drawFrames(state, fixture(true));
}
BENCHMARK(BM_FrameListOf2000Objects)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_HitTest2000Objects(benchmark::State& state) {
    Fixture& f = fixture(false);
    double y = 0;
    for (auto _ : state) {
        auto hits = f.rt->touches().hitTest(400, 60 + y);
        benchmark::DoNotOptimize(hits);
        // Moves the probe down so that passes do not repeat one point. y goes 0, 37, 74 up to 1332
        // and then back to 0, so 37 heights from 60 to 1392 are tested, all within the 1422 units
        // of the grid.
        y = y > 1300 ? 0 : y + 37;
    }
}
BENCHMARK(BM_HitTest2000Objects)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
