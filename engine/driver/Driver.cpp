/*
 * Runs a test script against the app, line by line: split() makes words, runCommand() carries them
 * out, and the first failure ends the run. Commands find their targets by walking the display tree
 * from the stage, in content coordinates, with the device's visible area as the screen. Touches go
 * in through the DrivenRuntime, which also advances time. Native views are outside the tree and
 * are reached through the native_ hooks, each tested before it is called here.
 */
#include "engine/driver/Driver.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "engine/access/Accessibility.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/driver/DriverCommands.h"
#include "engine/driver/NativeHooks.h"
#include "engine/runtime/DrivenRuntime.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// Visits every object a user can see, in drawing order (later = on top).
void visitVisible(const DisplayObject& obj, double alpha, const Rect& screen,
                  const std::function<void(const DisplayObject&)>& fn) {
    if (!obj.isVisible()) return;
    // Alpha multiplies down the tree, so two nested groups at 0.03 give 0.0009 and hide everything
    // inside them.
    const double a = alpha * obj.alpha();
    if (a <= 0.001) return;
    // A group is neither reported nor tested against the screen itself; its children are, each by
    // its own bounds.
    if (obj.isGroup()) {
        for (const auto& c : static_cast<const Group&>(obj).children())
            visitVisible(*c, a, screen, fn);
        return;
    }
    const Rect b = obj.contentTransform().mapRect(obj.localBounds());
    if (!b.intersects(screen)) return;
    fn(obj);
}

// The casts rely on kind() matching the object's class. Bounds are shown in content coordinates,
// rounded to whole units.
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

Driver::Driver(DrivenRuntime& runtime, std::ostream& out, std::string shotsDir)
    : driven_(runtime),
      rt_(runtime.runtime()),
      out_(out),
      shotsDir_(std::move(shotsDir)),
      native_(nativeViewHooks()) {}

// Walks the line once with two flags: quoted, and inWord for a word begun but not yet stored. For
// example, type 1 "Ann Lee" # note gives three words: type, 1 and Ann Lee.
std::vector<std::string> Driver::split(const std::string& line, std::string* error) {
    std::vector<std::string> words;
    std::string cur;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            // Both characters of an escape are consumed here, so an escaped quote does not close
            // the string. A backslash before anything else stays as written.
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
            // Set at the opening quote, so that "" still yields an empty word as an argument.
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(cur);
            cur.clear();
            // A # starts a comment only where a word would begin; a#b stays one word.
            inWord = false;
        } else if (c == '#' && !inWord) {
            break;
        } else {
            cur += c;
            inWord = true;
        }
    }
    // The words are returned even then, and error is left untouched on success, so the caller must
    // pass in an empty string.
    if (quoted && error) *error = "unterminated quote";
    if (inWord) words.push_back(cur);
    return words;
}

// Later visits overwrite earlier ones, so the topmost match wins. An exact text beats a partial
// one even when it lies beneath: searching for "OK" prefers a text "OK" to an "OK, go" drawn over
// it.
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
            // A matching path ending counts as exact, so an image can win over a text that merely
            // contains the words.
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
    // Native views are asked only when the tree has no match and the hook is set.
    return found || (native_.showsText && native_.showsText(text));
}

// Has its own walk because visitVisible() reports no groups, and a group's name must be found too.
// A group whose own bounds miss the screen is still searched, since its children may be on it.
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
    // Each tap gets a new id, starting at 101, shared by its press and release so that they form
    // one touch.
    const int id = ++touchId_;
    driven_.userTouch(TouchPhase::Began, x, y, id);
    // Time passes between press and release, and again afterwards, so the app can react to each
    // before the next command runs.
    driven_.advance(50);
    driven_.userTouch(TouchPhase::Ended, x, y, id);
    driven_.advance(50);
}

void Driver::printVisible() {
    const Device& d = rt_.device();
    const Rect screen{d.originX, d.originY, d.actualWidth, d.actualHeight};
    visitVisible(*rt_.stage(), 1, screen,
                 [&](const DisplayObject& o) { out_ << "  " << describe(o) << "\n"; });
    if (native_.dump)
        for (const auto& l : native_.dump()) out_ << "  " << l << "\n";
    out_ << "  accessible:\n";
    for (const access::Node& n : access::accessibleTree(rt_))
        out_ << "    " << access::describe(n) << "\n";
}

int Driver::runText(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in the output matches the line in the
        // script.
        ++n;
        // getline leaves the carriage return of a CRLF file, which would otherwise become part of
        // the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        const auto words = split(line, &error);
        if (!error.empty()) {
            out_ << "FAIL line " << n << ": " << error << std::endl;
            return 1;
        }
        if (words.empty()) continue;
        // Once the app has asked to exit, only these two checks may still run; any other command
        // fails.
        if (rt_.exitRequested() && words[0] != "expect-scene" && words[0] != "expect-left") {
            out_ << "FAIL line " << n << ": the app has been left" << std::endl;
            return 1;
        }
        std::string info;
        // An empty string means success; info carries an optional remark for the ok line.
        const std::string failure = runCommand(*this, words, info);
        if (!failure.empty()) {
            out_ << "FAIL line " << n << ": " << failure << std::endl;
            return 1;
        }
        // Prints the form shownLine() gives rather than the raw line, as arguments of secret
        // parameters must not reach the output.
        out_ << "ok " << n << ": " << shownLine(words, line);
        if (!info.empty()) out_ << "  (" << info << ")";
        out_ << std::endl;
    }
    // Reached also by a script with no commands, which therefore passes.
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
