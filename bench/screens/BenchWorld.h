#pragma once

// The app headless against the development backend, with the demo provider's token stored, for
// the screen benchmarks: start() runs the composition root, drawFrame() renders the screen at
// the device's pixel size and gives the time it took.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "_support/BuildDir.h"
#include "_support/DevServer.h"
#include "app/AppStart.h"
#include "core/Globals.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/launcher/Launcher.h"
#include "engine/native/Alerts.h"
#include "engine/render/Renderer.h"
#include "modules/auth/AuthModule.h"

namespace benchworld {

namespace fs = std::filesystem;

struct World {
    // serverArgs: the backend's own (faults, extra orders).
    explicit World(std::vector<std::string> serverArgs = {}) : server(std::move(serverArgs)) {
        static int argc = 1;
        static char n[] = "bench";
        static char* argv[] = {n, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);  // the window's own parts are measured too
        engine::log::setQuiet(true);
        data = fs::temp_directory_path() / ("qv-bench-" + std::to_string(::getpid()));
        fs::remove_all(data);
        // Sign in once, so every measured start finds a stored token.
        start();
        rt->settle();  // the start ends at the welcome screen: nobody is signed in yet
        bool ok = false;
        AuthModule::getInstance().loginUser("guru@demo.quillora", "demo1234",
                                            {.onLogin = [&] { ok = true; }});
        rt->settle();
        stop();
        if (!ok) throw std::runtime_error("the demo provider could not sign in");
    }
    ~World() {
        stop();
        fs::remove_all(data);
    }
    void start() {
        engine::RuntimeConfig cfg;
        cfg.resourceDir = quillora::test::resourceDir();
        rt = std::make_unique<engine::HeadlessRuntime>(cfg);
        engine::LaunchOptions o;
        o.headless = true;
        o.dataDir = data.string();
        o.settings["server"] = server.baseUrl();
        startQuillora(*rt, o);
    }
    void stop() {
        rt.reset();
        stopQuillora();
        AuthModule::resetInstance();
        resetGlobals();
        engine::native::clearAlerts();
    }
    double drawFrame() {
        const engine::Device& d = rt->device();
        QImage frame(d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&frame);
        const auto t0 = std::chrono::steady_clock::now();
        engine::render::renderTree(p, *rt->stage(), d);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
            .count();
    }
    QApplication* app;
    quillora::test::DevServer server;
    fs::path data;
    std::unique_ptr<engine::HeadlessRuntime> rt;
};

inline World& world() {
    static World w;
    return w;
}

// The demo provider with 1,000 more orders, their list answered 300 ms late: a phone's round
// trip.
inline World& slowListsWorld() {
    static World w({"--extra-orders", "1000", "--fault", "delay=300,only=orders/byprovider"});
    return w;
}

}  // namespace benchworld
