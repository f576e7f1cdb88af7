#include "engine/launcher/Launcher.h"

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/display/FontWarmup.h"
#include "engine/driver/Driver.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/qt/QtRuntime.h"
#include "engine/qt/WindowApp.h"
#include "engine/render/FrameBuffer.h"

namespace engine {

namespace {
// Both numbers must use up their whole side of the x: "1080x1920" gives a = 4 and b = 4 and
// passes, while "1080x1920px" leaves b = 4 against 6 and fails. stoi throws on an empty side or an
// overflow, which also gives false. w and h may already be overwritten when the result is false.
bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        return a == x && b == s.size() - x - 1 && w > 0 && h > 0 && w <= 10000 && h <= 10000;
    } catch (...) {
        return false;
    }
}

// The program's own folder: where the system says it runs from (it may have been found on the
// PATH), else where its name points.
std::filesystem::path programFolder(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path();
    return fs::absolute(fs::path(argv0), ec).parent_path();
}

std::string defaultResourceDir(const char* argv0) {
    // The build puts the shipped files in res/ next to the build's top folder; an installed app
    // has them in its data folder (share/quillora beside its bin/).
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = programFolder(argv0);
    if (fs::exists(dir / "res", ec)) return (dir / "res").string();
#ifdef QUILLORA_DATA_FROM_BIN
    const fs::path installed = (dir / QUILLORA_DATA_FROM_BIN).lexically_normal();
    if (fs::exists(installed / "images", ec)) return installed.string();
#endif
    for (int i = 0; i < 3 && !dir.empty(); ++i) {
        if (fs::exists(dir / "res", ec)) return (dir / "res").string();
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return (fs::current_path(ec) / "res").string();
}
}  // namespace

bool parseLaunchOptions(int argc, char** argv, LaunchOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like, even one starting with "--", and moves i
        // past it.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--shots") {
            if (!value(o.shotsDir)) return false;
        } else if (a == "--phone-os" || a == "--platform") {
            if (!value(o.platform)) return false;
            if (o.platform != "android" && o.platform != "ios") {
                error = a + " must be android or ios";
                return false;
            }
        } else if (a == "--device") {
            std::string v;
            if (!value(v)) return false;
            if (!parseSize(v, o.pixelWidth, o.pixelHeight)) {
                error = "--device must be WIDTHxHEIGHT, such as 1080x1920";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--resource-dir") {
            if (!value(o.resourceDir)) return false;
        } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
            // The first '=' splits, so "--k=a=b" stores "a=b" under "k". Without one, the next
            // argument is the value unless it starts with "--"; "--k -1" stores "-1", and "--k
            // --headless" stores "true" and leaves --headless for the next turn. A repeated key
            // keeps its last value.
            std::string key = a.substr(2), v = "true";
            const auto eq = key.find('=');
            if (eq != std::string::npos) {
                v = key.substr(eq + 1);
                key = key.substr(0, eq);
            } else if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
                v = argv[++i];
            }
            o.settings[key] = v;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    return true;
}

namespace {
// Pictures and frames are large and short-lived: they are taken from the system and given back
// whole when freed. Left to itself, the C library raises this threshold after the first large
// block is freed and keeps later ones in its heap, where freed pixels stay resident (about
// 25 MB more at the peak of the app tour).
void returnLargeBlocksWhenFreed() {
#ifdef __GLIBC__
    // Setting the threshold by hand also switches off glibc's own adjusting of it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
}  // namespace

int launch(int argc, char** argv,
           const std::function<void(Runtime&, const LaunchOptions&)>& start) {
    returnLargeBlocksWhenFreed();
    LaunchOptions o;
    std::string error;
    if (!parseLaunchOptions(argc, argv, o, error)) {
        std::cerr << "quillora: " << error << "\n";
        return 2;
    }
    if (o.resourceDir.empty()) o.resourceDir = defaultResourceDir(argv[0]);
    const bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!o.headless && !haveDisplay) {
        log::line("No display found: running headless");
        o.headless = true;
    }
    // The environment is settled before the warm-up's thread reads it (setenv beside getenv is
    // a race).
    if (o.headless) HeadlessApp::choosePlatform();
    FontWarmup fonts;
    RuntimeConfig cfg;
    cfg.platform = o.platform;
    cfg.pixelWidth = o.pixelWidth;
    cfg.pixelHeight = o.pixelHeight;
    cfg.resourceDir = o.resourceDir;
    if (!o.headless) {
        // A window keeps the phone's portrait screen whatever its own shape.
        const PixelSize phone = phoneScreenIn(o.pixelWidth, o.pixelHeight);
        if (phone.width != o.pixelWidth || phone.height != o.pixelHeight) {
            log::line("Window: " + std::to_string(o.pixelWidth) + " x " +
                      std::to_string(o.pixelHeight) + ", the phone screen " +
                      std::to_string(phone.width) + " x " + std::to_string(phone.height) +
                      " letterboxed in it");
            cfg.windowWidth = o.pixelWidth;
            cfg.windowHeight = o.pixelHeight;
            cfg.pixelWidth = phone.width;
            cfg.pixelHeight = phone.height;
        }
    }
    // The window always draws frames; the headless runtime only to time them.
    if (!o.headless || Runtime::frameLogAsked())
        render::prepareFirstFrame(QSize(cfg.pixelWidth, cfg.pixelHeight));

    if (o.headless) {
        HeadlessApp app(argv[0]);
        const auto fontsFilling = fonts.appReady();
        HeadlessRuntime rt(cfg);
        start(rt, o);
        rt.system().dispatchSystem({LifeCycle::Start, ""});
        rt.advance(0);
        if (o.script.empty()) {
            // Nothing to drive: let the start settle and leave.
            rt.settle();
            return 0;
        }
        Driver driver(rt, std::cout, o.shotsDir);
        return driver.runScript(o.script);
    }
    WindowApp app(argv[0]);
    const auto fontsFilling = fonts.appReady();
    QtRuntime rt(cfg);
    start(rt, o);
    rt.showWindow();
    rt.system().dispatchSystem({LifeCycle::Start, ""});
    if (o.script.empty()) return rt.exec();
    // The script drives the window in real time: its waits run Qt's events.
    log::line("Driver: " + o.script + " in the window, in real time");
    rt.start();
    Driver driver(rt, std::cout, o.shotsDir);
    return driver.runScript(o.script);
}

}  // namespace engine
