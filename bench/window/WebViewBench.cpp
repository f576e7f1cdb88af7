// The cost of web views in the real window (run under xvfb-run): the first one starts the
// browser engine (the plugin, Chromium's helper processes), later ones only load their page.
// Times run from making the view to its page's load event, against the development backend's
// live-chat page on loopback; memory is read from /proc before and after.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "_support/DevServer.h"
#include "engine/core/Log.h"
#include "engine/native/WebView.h"
#include "engine/qt/QtRuntime.h"
#include "engine/runtime/Runtime.h"

namespace {

// Kilobytes of a "Key:   123 kB" line of a /proc file, 0 when absent.
double procKb(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) != 0) continue;
        std::istringstream fields(line.substr(key.size() + 1));
        double kb = 0;
        fields >> kb;
        return kb;
    }
    return 0;
}

// The processes this one started, and theirs (Chromium's zygote forks the renderers).
std::vector<int> descendants() {
    std::map<int, int> parentOf;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number) continue;
        std::ifstream stat("/proc/" + entry.toStdString() + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        parentOf[pid] = ppid;
    }
    std::vector<int> out;
    std::vector<int> frontier{getpid()};
    while (!frontier.empty()) {
        const int p = frontier.back();
        frontier.pop_back();
        for (const auto& [pid, ppid] : parentOf)
            if (ppid == p) {
                out.push_back(pid);
                frontier.push_back(pid);
            }
    }
    return out;
}

struct Memory {
    double appRssMb = 0;    // this process
    double totalPssMb = 0;  // this process and its helpers, shared pages counted once
    int helpers = 0;
};

Memory memory() {
    Memory m;
    m.appRssMb = procKb("/proc/self/status", "VmRSS") / 1024;
    m.totalPssMb = procKb("/proc/self/smaps_rollup", "Pss") / 1024;
    for (int pid : descendants()) {
        // The development backend is a child too; it is not the web view's cost.
        std::ifstream cmd("/proc/" + std::to_string(pid) + "/cmdline");
        std::string line;
        std::getline(cmd, line, '\0');
        if (line.find("QtWebEngineProcess") == std::string::npos) continue;
        ++m.helpers;
        m.totalPssMb += procKb("/proc/" + std::to_string(pid) + "/smaps_rollup", "Pss") / 1024;
    }
    return m;
}

struct Window {
    Window() {
        static int argc = 1;
        static char name[] = "bench_window";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        engine::log::setQuiet(std::getenv("QUILLORA_BENCH_LOG") == nullptr);
        engine::RuntimeConfig cfg;
        rt = std::make_unique<engine::QtRuntime>(cfg);
        rt->showWindow();
        pump(800);  // the window is up and idle
        page = server.baseUrl() + "support/chat";
    }
    ~Window() {
        rt.reset();
        app.reset();
    }
    // Runs Qt's events (and with them the engine's loop) for a while, or until done says so.
    bool pump(int ms, const std::function<bool()>& done = nullptr) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (done && done()) return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // The engine's loop, as the window's own exec() would run it.
            rt->loop().runDue();
        }
        return done ? done() : true;
    }
    // Milliseconds from making a web view to its page's load event; -1 when it never came.
    double openPage() {
        const engine::Device& d = rt->device();
        const auto t0 = std::chrono::steady_clock::now();
        auto view = engine::native::newWebView(d.content.width / 2.0, d.content.height / 2.0,
                                               d.content.width, d.content.height - 200);
        bool loaded = false, failed = false;
        view->addUrlListener([&](const engine::UrlEvent& e) {
            loaded = loaded || e.type == "loaded";
            failed = failed || e.type == "error";
        });
        rt->stage()->insert(view);
        view->request(page);
        const bool done = pump(30000, [&] { return loaded || failed; });
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        pump(300);  // let it draw before it goes
        view->removeSelf();
        pump(100);
        return done && loaded && view->page() ? ms : -1;
    }
    quillora::test::DevServer server;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<engine::QtRuntime> rt;
    std::string page;
};

std::unique_ptr<Window>& theWindow() {
    static std::unique_ptr<Window> w;
    return w;
}

Window& window() {
    if (!theWindow()) theWindow() = std::make_unique<Window>();
    return *theWindow();
}

void BM_FirstWebViewInTheWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run it under xvfb-run");
        return;
    }
    Window& w = window();
    const Memory before = memory();
    double ms = 0;
    for (auto _ : state) {
        ms = w.openPage();
        if (ms < 0) {
            state.SkipWithError("the page never loaded in Qt WebEngine");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
    const Memory after = memory();
    state.counters["app_rss_before_MB"] = before.appRssMb;
    state.counters["app_rss_after_MB"] = after.appRssMb;
    state.counters["pss_before_MB"] = before.totalPssMb;
    state.counters["pss_after_MB"] = after.totalPssMb;
    state.counters["helper_processes"] = after.helpers;
}
BENCHMARK(BM_FirstWebViewInTheWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_NextWebViewInTheWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run it under xvfb-run");
        return;
    }
    Window& w = window();
    for (auto _ : state) {
        const double ms = w.openPage();
        if (ms < 0) {
            state.SkipWithError("the page never loaded in Qt WebEngine");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
    const Memory after = memory();
    state.counters["pss_after_MB"] = after.totalPssMb;
}
BENCHMARK(BM_NextWebViewInTheWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window, its pages and Qt go before the program's statics do.
    theWindow().reset();
    return 0;
}
