#include "engine/driver/Driver.h"

#include <QDir>
#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/driver/NativeHooks.h"
#include "engine/headless/HeadlessRuntime.h"

namespace engine {

namespace {

// Visits every object a user can see, in drawing order (later = on top).
void visitVisible(const DisplayObject& obj, double alpha, const Rect& screen,
                  const std::function<void(const DisplayObject&)>& fn) {
    if (!obj.isVisible()) return;
    const double a = alpha * obj.alpha();
    if (a <= 0.001) return;
    if (obj.isGroup()) {
        for (const auto& c : static_cast<const Group&>(obj).children())
            visitVisible(*c, a, screen, fn);
        return;
    }
    const Rect b = obj.contentTransform().mapRect(obj.localBounds());
    if (!b.intersects(screen)) return;
    fn(obj);
}

std::string describe(const DisplayObject& o) {
    std::ostringstream s;
    const Rect b = o.contentTransform().mapRect(o.localBounds());
    switch (o.kind()) {
        case DisplayObject::Kind::Text:
            s << "text \"" << static_cast<const Text&>(o).text() << "\"";
            break;
        case DisplayObject::Kind::Image:
            s << "image " << static_cast<const Image&>(o).path();
            break;
        case DisplayObject::Kind::Rect:
            s << "rect";
            break;
        case DisplayObject::Kind::RoundedRect:
            s << "roundedRect";
            break;
        case DisplayObject::Kind::Circle:
            s << "circle";
            break;
        case DisplayObject::Kind::Polygon:
            s << "polygon";
            break;
        case DisplayObject::Kind::Line:
            s << "line";
            break;
        default:
            s << "object";
    }
    if (!o.name.empty()) s << " [" << o.name << "]";
    s << " at " << std::lround(b.x) << "," << std::lround(b.y) << " size " << std::lround(b.w)
      << "x" << std::lround(b.h);
    return s.str();
}

}  // namespace

Driver::Driver(HeadlessRuntime& runtime, std::ostream& out, std::string shotsDir)
    : rt_(runtime), out_(out), shotsDir_(std::move(shotsDir)), native_(nativeViewHooks()) {}

std::vector<std::string> Driver::split(const std::string& line, std::string* error) {
    std::vector<std::string> words;
    std::string cur;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            if (c == '\\' && (next == '"' || next == '\\')) {
                cur += next;
                ++i;
            } else if (c == '\\' && next == 'n') {
                cur += '\n';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else if (c == '#' && !inWord) {
            break;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted && error) *error = "unterminated quote";
    if (inWord) words.push_back(cur);
    return words;
}

DisplayObject* Driver::findShowing(const std::string& text) const {
    const Device& d = rt_.device();
    const Rect screen{d.originX, d.originY, d.actualWidth, d.actualHeight};
    const DisplayObject* exact = nullptr;
    const DisplayObject* partial = nullptr;
    visitVisible(*rt_.stage(), 1, screen, [&](const DisplayObject& o) {
        if (o.kind() == DisplayObject::Kind::Text) {
            const std::string& t = static_cast<const Text&>(o).text();
            if (t == text)
                exact = &o;
            else if (t.find(text) != std::string::npos)
                partial = &o;
        } else if (o.kind() == DisplayObject::Kind::Image) {
            if (static_cast<const Image&>(o).path().ends_with(text)) exact = &o;
        }
    });
    return const_cast<DisplayObject*>(exact ? exact : partial);
}

bool Driver::anyTextContains(const std::string& text) const {
    const Device& d = rt_.device();
    const Rect screen{d.originX, d.originY, d.actualWidth, d.actualHeight};
    bool found = false;
    visitVisible(*rt_.stage(), 1, screen, [&](const DisplayObject& o) {
        if (o.kind() == DisplayObject::Kind::Text &&
            static_cast<const Text&>(o).text().find(text) != std::string::npos)
            found = true;
    });
    return found || (native_.showsText && native_.showsText(text));
}

bool Driver::anyObjectNamed(const std::string& name) const {
    const Device& d = rt_.device();
    const Rect screen{d.originX, d.originY, d.actualWidth, d.actualHeight};
    bool found = false;
    std::function<void(const DisplayObject&, double)> walk = [&](const DisplayObject& o,
                                                                 double alpha) {
        if (found || !o.isVisible()) return;
        const double a = alpha * o.alpha();
        if (a <= 0.001) return;
        if (o.name == name && o.contentTransform().mapRect(o.localBounds()).intersects(screen)) {
            found = true;
            return;
        }
        if (o.isGroup())
            for (const auto& c : static_cast<const Group&>(o).children()) walk(*c, a);
    };
    walk(*rt_.stage(), 1);
    return found;
}

void Driver::tapAt(double x, double y) {
    const int id = ++touchId_;
    rt_.touch("began", x, y, id);
    rt_.advance(50);
    rt_.touch("ended", x, y, id);
    rt_.advance(50);
}

std::string Driver::run(const std::vector<std::string>& w, std::string& info) {
    const std::string& cmd = w[0];
    auto need = [&](std::size_t n) { return w.size() >= n + 1; };
    auto number = [](const std::string& s, double& v) {
        try {
            std::size_t used = 0;
            v = std::stod(s, &used);
            return used == s.size();
        } catch (...) {
            return false;
        }
    };
    auto nativeMissing = [&](const char* what) {
        return std::string(what) + " is not available: this build has no native views and alerts";
    };

    if (cmd == "wait") {
        double ms;
        if (!need(1) || !number(w[1], ms) || ms < 0) return "wait needs a number of milliseconds";
        rt_.advance(ms);
        return "";
    }
    if (cmd == "settle") {
        if (!rt_.settle()) return "did not settle: requests or timers are still running";
        return "";
    }
    if (cmd == "tap") {
        if (!need(1)) return "tap needs a text";
        DisplayObject* o = findShowing(w[1]);
        if (!o) return "nothing on screen shows \"" + w[1] + "\"";
        const Rect b = o->contentTransform().mapRect(o->localBounds());
        tapAt(b.x + b.w / 2, b.y + b.h / 2);
        return "";
    }
    if (cmd == "tap-at") {
        double x, y;
        if (!need(2) || !number(w[1], x) || !number(w[2], y)) return "tap-at needs X Y";
        tapAt(x, y);
        return "";
    }
    if (cmd == "drag") {
        double x1, y1, x2, y2, ms = 300;
        if (!need(4) || !number(w[1], x1) || !number(w[2], y1) || !number(w[3], x2) ||
            !number(w[4], y2))
            return "drag needs X1 Y1 X2 Y2 [MS]";
        if (w.size() > 5 && !number(w[5], ms)) return "drag: MS must be a number";
        const int id = ++touchId_;
        rt_.touch("began", x1, y1, id);
        const int steps = std::max(2, static_cast<int>(ms / EventLoop::kFrameIntervalMs));
        for (int i = 1; i <= steps; ++i) {
            rt_.advance(ms / steps);
            const double t = static_cast<double>(i) / steps;
            rt_.touch("moved", x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, id);
        }
        rt_.touch("ended", x2, y2, id);
        rt_.advance(50);
        return "";
    }
    if (cmd == "type") {
        if (!need(2)) return "type needs FIELD TEXT";
        if (!native_.type) return nativeMissing("type");
        const std::string r = native_.type(w[1], w[2]);
        rt_.advance(10);
        return r;
    }
    if (cmd == "submit") {
        if (!need(1)) return "submit needs FIELD";
        if (!native_.submit) return nativeMissing("submit");
        const std::string r = native_.submit(w[1]);
        rt_.advance(10);
        return r;
    }
    if (cmd == "alert") {
        if (!need(1)) return "alert needs BUTTON";
        if (!native_.pressAlertButton) return nativeMissing("alert");
        const std::string r = native_.pressAlertButton(w[1]);
        rt_.advance(50);
        return r;
    }
    if (cmd == "expect-alert") {
        if (!need(1)) return "expect-alert needs TITLE";
        if (!native_.topAlertTitle) return nativeMissing("expect-alert");
        const std::string t = native_.topAlertTitle();
        if (t != w[1])
            return "expected alert \"" + w[1] + "\", " +
                   (t.empty() ? "no alert is shown" : "the alert is \"" + t + "\"");
        return "";
    }
    if (cmd == "back") {
        const bool consumed = rt_.key("back", "down") | rt_.key("back", "up");
        rt_.advance(50);
        if (rt_.exitRequested())
            info = "the app was left";
        else if (!consumed)
            info = "not consumed";
        return "";
    }
    if (cmd == "suspend") {
        rt_.suspend();
        rt_.advance(10);
        return "";
    }
    if (cmd == "resume") {
        rt_.resume();
        rt_.advance(10);
        return "";
    }
    if (cmd == "exit") {
        rt_.requestExit();
        return "";
    }
    if (cmd == "link") {
        if (!need(1)) return "link needs a URL";
        rt_.openWithURL(w[1]);
        rt_.advance(10);
        return "";
    }
    if (cmd == "expect-scene") {
        if (!need(1)) return "expect-scene needs a NAME";
        const std::string cur = rt_.composer().getSceneName("current");
        if (cur != w[1])
            return "expected scene " + w[1] + ", current scene is " + (cur.empty() ? "none" : cur);
        return "";
    }
    if (cmd == "expect-text" || cmd == "expect-no-text") {
        if (!need(1)) return cmd + " needs a TEXT";
        const bool found = anyTextContains(w[1]);
        if (cmd == "expect-text" && !found) return "no visible text shows \"" + w[1] + "\"";
        if (cmd == "expect-no-text" && found) return "a visible text shows \"" + w[1] + "\"";
        return "";
    }
    if (cmd == "expect-object" || cmd == "expect-no-object") {
        if (!need(1)) return cmd + " needs a NAME";
        const bool found = anyObjectNamed(w[1]);
        if (cmd == "expect-object" && !found) return "no visible object is named \"" + w[1] + "\"";
        if (cmd == "expect-no-object" && found) return "a visible object is named \"" + w[1] + "\"";
        return "";
    }
    if (cmd == "expect-url") {
        if (!need(1)) return "expect-url needs a PREFIX";
        const auto& urls = rt_.openedURLs();
        if (urls.empty()) return "no URL was handed to the system";
        if (urls.back().rfind(w[1], 0) != 0) return "the last URL was " + urls.back();
        return "";
    }
    if (cmd == "shot") {
        if (!need(1)) return "shot needs a NAME";
        if (w[1].find('/') != std::string::npos || w[1].find("..") != std::string::npos)
            return "shot NAME must be a plain file name";
        const std::string dir = shotsDir_.empty() ? "." : shotsDir_;
        QDir().mkpath(QString::fromStdString(dir));
        const std::string path = dir + "/" + w[1] + ".png";
        if (!rt_.shot(path)) return "could not write " + path;
        info = path;
        return "";
    }
    if (cmd == "dump") {
        const Device& d = rt_.device();
        const Rect screen{d.originX, d.originY, d.actualWidth, d.actualHeight};
        visitVisible(*rt_.stage(), 1, screen,
                     [&](const DisplayObject& o) { out_ << "  " << describe(o) << "\n"; });
        if (native_.dump)
            for (const auto& l : native_.dump()) out_ << "  " << l << "\n";
        return "";
    }
    return "unknown command " + cmd;
}

int Driver::runText(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        const auto words = split(line, &error);
        if (!error.empty()) {
            out_ << "FAIL line " << n << ": " << error << std::endl;
            return 1;
        }
        if (words.empty()) continue;
        if (rt_.exitRequested() && words[0] != "expect-scene") {
            out_ << "FAIL line " << n << ": the app has been left" << std::endl;
            return 1;
        }
        std::string info;
        const std::string failure = run(words, info);
        if (!failure.empty()) {
            out_ << "FAIL line " << n << ": " << failure << std::endl;
            return 1;
        }
        out_ << "ok " << n << ": " << line;
        if (!info.empty()) out_ << "  (" << info << ")";
        out_ << std::endl;
    }
    out_ << "PASS" << std::endl;
    return 0;
}

int Driver::runScript(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        out_ << "FAIL line 0: cannot read script " << path << std::endl;
        return 1;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return runText(ss.str());
}

}  // namespace engine
