/*
 * Runs driver commands given as split words: runCommand looks the first word up in the fixed
 * table, then among the commands that scripts registered. A table command must have enough words
 * and must not be blocked by an open alert before its handler runs, so handlers index w up to
 * their declared count unchecked. A script command is a text body; each line gets its arguments
 * put in, is split and goes back through runCommand, so it may use both kinds. The registered
 * commands and the nesting depth are process-wide, shared by every Driver.
 */
#include "engine/driver/DriverCommands.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/access/Accessibility.h"
#include "engine/runtime/DrivenRuntime.h"
#include "engine/runtime/Runtime.h"

namespace engine {

using Words = std::vector<std::string>;

// Every driver command: its name, how many words it needs after the name, what its usage
// message says it needs, whether it reaches the screen (a touch or a field: refused while an alert
// is open, as on a phone), and what it does. A handler returns "" on success, usage() for bad
// arguments, or its own failure message.
struct DriverCommands {
    struct Command {
        const char* name;
        // A minimum, not an exact count: extra words still reach the handler, which is how drag
        // gets its optional MS.
        std::size_t arguments;
        const char* needs;
        bool touchesScreen;
        // w[0] is the command's own name, so the first argument is w[1].
        std::string (*run)(Driver& d, const Command& self, const Words& w, std::string& info);

        std::string usage() const { return std::string(name) + " needs " + needs; }
    };

    static const std::vector<Command>& table();
    static const Command* find(const std::string& name);

    // The whole word must be a number: stod stops at the first character it cannot use, so "12px"
    // gives used 2 of 4 and is refused. Words with no number at all, or one out of range, make
    // stod throw.
    static bool number(const std::string& s, double& v) {
        try {
            std::size_t used = 0;
            v = std::stod(s, &used);
            return used == s.size();
        } catch (...) {
            return false;
        }
    }
    static std::string nativeMissing(const std::string& what) {
        return what + " is not available: this build has no native views and alerts";
    }
    // Why a command that touches the screen cannot run now ("" when it can): an open alert
    // takes every touch, so the script must answer it first, as a provider would.
    static std::string coveredBy(const Driver& d, const Command& c) {
        if (!c.touchesScreen || !d.native_.topAlertTitle) return "";
        // An empty title stands for "no alert", here and in expectAlert.
        const std::string title = d.native_.topAlertTitle();
        if (title.empty()) return "";
        return std::string(c.name) + " under the open alert \"" + title +
               "\": an alert takes every touch, answer it first (alert BUTTON)";
    }

    static std::string wait(Driver& d, const Command& self, const Words& w, std::string&) {
        double ms;
        if (!number(w[1], ms) || ms < 0) return self.usage();
        d.driven_.advance(ms);
        return "";
    }
    static std::string settle(Driver& d, const Command&, const Words&, std::string&) {
        if (!d.driven_.settle()) return "did not settle: requests or timers are still running";
        return "";
    }
    // Lets app time pass and real requests answer until a visible text shows TEXT, even while
    // another request is still under way (settle would wait for that one too).
    static std::string await(Driver& d, const Command&, const Words& w, std::string&) {
        // The limit is wall time: app time passed by advance does not count towards it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!d.anyTextContains(w[1])) {
            if (std::chrono::steady_clock::now() > until)
                return "no visible text showed \"" + w[1] + "\" within 10 s";
            d.driven_.settle(0, 5);  // wall time for requests in flight
            // One frame on each turn, so timers and animations move on even when settle returns at
            // once. Its result is not needed; only the text ends the wait.
            d.driven_.advance(EventLoop::kFrameIntervalMs);
        }
        return "";
    }
    static std::string tap(Driver& d, const Command&, const Words& w, std::string&) {
        DisplayObject* o = d.findShowing(w[1]);
        if (!o) return "nothing on screen shows \"" + w[1] + "\"";
        // The bounds are mapped out of the object's own coordinates and their centre is tapped: a
        // box at 100,200 of 80 by 40 is tapped at 140,220. Only the position is passed on, not the
        // object.
        const Rect b = o->contentTransform().mapRect(o->localBounds());
        d.tapAt(b.x + b.w / 2, b.y + b.h / 2);
        return "";
    }
    // The control a screen reader calls by that name, pressed as a finger would. While an alert
    // is open only its buttons can be pressed, as on a phone.
    static std::string press(Driver& d, const Command&, const Words& w, std::string& info) {
        auto tree = access::accessibleTree(d.rt_);
        // With a dialog as the last node, everything before it is dropped, so both the search and
        // the names in the failure message cover the alert alone. This is why the table does not
        // mark press as touching the screen: coveredBy would refuse it before it could answer the
        // alert.
        if (!tree.empty() && tree.back().role == access::Role::Dialog)
            tree.erase(tree.begin(), tree.end() - 1);
        // Looked up after the erase, which moves the nodes and would leave an earlier pointer
        // wrong.
        const access::Node* n = access::findControl(tree, w[1]);
        if (!n) {
            std::string have;
            for (const access::Node* c : access::controls(tree))
                have += (have.empty() ? "" : ", ") + ("\"" + c->name + "\"");
            return "no control on screen is named \"" + w[1] + "\" (there are " +
                   (have.empty() ? "none" : have) + ")";
        }
        const std::string what = std::string(access::roleName(n->role)) + " \"" + n->name + "\"";
        if (!n->enabled) return "the " + what + " is disabled";
        info = what;
        // Fields and alert buttons are native and lie above the display objects, so they are
        // pressed directly. A touch would not do for an alert button: the headless runtime covers
        // all touches while an alert is up.
        if (n->role == access::Role::Field || n->alertButton > 0) {
            access::press(d.rt_, *n);
            // App time passes after the action, here and in the other handlers, so that what it
            // set off can run before the next command looks at the result.
            d.driven_.advance(50);
            return "";
        }
        const Point p = access::pressPoint(*n);
        d.tapAt(p.x, p.y);
        return "";
    }
    static std::string tapAt(Driver& d, const Command& self, const Words& w, std::string&) {
        double x, y;
        if (!number(w[1], x) || !number(w[2], y)) return self.usage();
        d.tapAt(x, y);
        return "";
    }
    static std::string drag(Driver& d, const Command& self, const Words& w, std::string&) {
        double x1, y1, x2, y2, ms = 300;
        if (!number(w[1], x1) || !number(w[2], y1) || !number(w[3], x2) || !number(w[4], y2))
            return self.usage();
        if (w.size() > 5 && !number(w[5], ms)) return "drag: MS must be a number";
        // A fresh id for each drag, kept from Began to Ended, makes its events one finger's touch.
        const int id = ++d.touchId_;
        d.driven_.userTouch(TouchPhase::Began, x1, y1, id);
        // About one move per frame, but at least two: MS 0 still gives a move to the halfway point
        // and one to the end.
        const int steps = std::max(2, static_cast<int>(ms / EventLoop::kFrameIntervalMs));
        for (int i = 1; i <= steps; ++i) {
            d.driven_.advance(ms / steps);
            // t runs from 1/steps to exactly 1. With 10 steps from x 100 to 200, step 3 is at 130
            // and step 10 at 200, so Ended at the same point adds no movement.
            const double t = static_cast<double>(i) / steps;
            d.driven_.userTouch(TouchPhase::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, id);
        }
        d.driven_.userTouch(TouchPhase::Ended, x2, y2, id);
        d.driven_.advance(50);
        return "";
    }
    static std::string type(Driver& d, const Command& self, const Words& w, std::string&) {
        if (!d.native_.type) return nativeMissing(self.name);
        // The hook's answer is the command's result; it is held while app time passes, which
        // happens after a failure too.
        const std::string r = d.native_.type(w[1], w[2]);
        d.driven_.advance(10);
        return r;
    }
    static std::string submit(Driver& d, const Command& self, const Words& w, std::string&) {
        if (!d.native_.submit) return nativeMissing(self.name);
        const std::string r = d.native_.submit(w[1]);
        d.driven_.advance(10);
        return r;
    }
    static std::string alert(Driver& d, const Command& self, const Words& w, std::string&) {
        if (!d.native_.pressAlertButton) return nativeMissing(self.name);
        const std::string r = d.native_.pressAlertButton(w[1]);
        d.driven_.advance(50);
        return r;
    }
    static std::string expectAlert(Driver& d, const Command& self, const Words& w, std::string&) {
        if (!d.native_.topAlertTitle) return nativeMissing(self.name);
        const std::string t = d.native_.topAlertTitle();
        // The whole title must match, unlike the text commands, which accept a part.
        if (t == w[1]) return "";
        return "expected alert \"" + w[1] + "\", " +
               (t.empty() ? "no alert is shown" : "the alert is \"" + t + "\"");
    }
    static std::string back(Driver& d, const Command&, const Words&, std::string& info) {
        // A single | makes both calls whatever the first returns; || would leave one out once the
        // other was consumed.
        const bool consumed = d.rt_.key("back", KeyPhase::Down) | d.rt_.key("back", KeyPhase::Up);
        d.driven_.advance(50);
        // Checked after the time has passed, so an exit requested meanwhile counts. None of the
        // outcomes is a failure; info only tells them apart.
        if (d.rt_.exitRequested())
            info = "the app was left";
        else if (!consumed)
            info = "not consumed";
        return "";
    }
    static std::string suspend(Driver& d, const Command&, const Words&, std::string&) {
        d.rt_.suspend();
        d.driven_.advance(10);
        return "";
    }
    static std::string resume(Driver& d, const Command&, const Words&, std::string&) {
        d.rt_.resume();
        d.driven_.advance(10);
        return "";
    }
    static std::string exit(Driver& d, const Command&, const Words&, std::string&) {
        d.rt_.requestExit();
        return "";
    }
    // As the system ends an app at any moment: SIGKILL, so nothing is saved and no exit event
    // runs. What was printed so far is flushed first.
    static std::string kill(Driver&, const Command&, const Words&, std::string&) {
        std::cout << "killing the app" << std::endl;
        // Flushes all C output streams; SIGKILL cannot be caught, so text still in their buffers
        // would be lost.
        std::fflush(nullptr);
        ::raise(SIGKILL);
        return "the app outlived SIGKILL";
    }
    static std::string link(Driver& d, const Command&, const Words& w, std::string&) {
        d.rt_.openWithURL(w[1]);
        d.driven_.advance(10);
        return "";
    }
    static std::string expectScene(Driver& d, const Command&, const Words& w, std::string&) {
        const std::string cur = d.rt_.composer().getSceneName("current");
        if (cur == w[1]) return "";
        return "expected scene " + w[1] + ", current scene is " + (cur.empty() ? "none" : cur);
    }
    static std::string expectText(Driver& d, const Command&, const Words& w, std::string&) {
        if (d.anyTextContains(w[1])) return "";
        return "no visible text shows \"" + w[1] + "\"";
    }
    static std::string expectNoText(Driver& d, const Command&, const Words& w, std::string&) {
        if (!d.anyTextContains(w[1])) return "";
        return "a visible text shows \"" + w[1] + "\"";
    }
    static std::string expectObject(Driver& d, const Command&, const Words& w, std::string&) {
        if (d.anyObjectNamed(w[1])) return "";
        return "no visible object is named \"" + w[1] + "\"";
    }
    static std::string expectNoObject(Driver& d, const Command&, const Words& w, std::string&) {
        if (!d.anyObjectNamed(w[1])) return "";
        return "a visible object is named \"" + w[1] + "\"";
    }
    static std::string expectLeft(Driver& d, const Command&, const Words&, std::string&) {
        if (d.rt_.exitRequested()) return "";
        return "the app is still running (scene " + d.rt_.composer().getSceneName("current") + ")";
    }
    static std::string expectUrl(Driver& d, const Command&, const Words& w, std::string&) {
        // Only the newest URL is judged, and it may come from a much earlier command, as nothing
        // here clears the list.
        const auto& urls = d.driven_.openedURLs();
        if (urls.empty()) return "no URL was handed to the system";
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (urls.back().rfind(w[1], 0) != 0) return "the last URL was " + urls.back();
        return "";
    }
    static std::string shot(Driver& d, const Command&, const Words& w, std::string& info) {
        // The name is joined to the folder below, so separators and ".." are refused; this also
        // turns down a name such as "a..b".
        if (w[1].find('/') != std::string::npos || w[1].find("..") != std::string::npos)
            return "shot NAME must be a plain file name";
        const std::string dir = d.shotsDir_.empty() ? "." : d.shotsDir_;
        std::error_code ec;
        // With ec the call does not throw; a folder that could not be made shows up as a failed
        // shot.
        std::filesystem::create_directories(dir, ec);
        const std::string path = dir + "/" + w[1] + ".png";
        if (!d.driven_.shot(path)) return "could not write " + path;
        info = path;
        return "";
    }
    static std::string dump(Driver& d, const Command&, const Words&, std::string&) {
        d.printVisible();
        return "";
    }
};

const std::vector<DriverCommands::Command>& DriverCommands::table() {
    using C = DriverCommands;
    // The count must cover every w index the handler reads without checking the size, since
    // runCommand tests nothing else. Commands that answer an alert must stay unmarked as touching
    // the screen, or no script could get past one.
    static const std::vector<Command> commands = {
        {"wait", 1, "a number of milliseconds", false, C::wait},
        {"settle", 0, "", false, C::settle},
        {"await", 1, "a TEXT", false, C::await},
        {"tap", 1, "a text", true, C::tap},
        {"press", 1, "a NAME", false, C::press},
        {"tap-at", 2, "X Y", true, C::tapAt},
        {"drag", 4, "X1 Y1 X2 Y2 [MS]", true, C::drag},
        {"type", 2, "FIELD TEXT", true, C::type},
        {"submit", 1, "FIELD", true, C::submit},
        {"alert", 1, "BUTTON", false, C::alert},
        {"expect-alert", 1, "TITLE", false, C::expectAlert},
        {"back", 0, "", false, C::back},
        {"suspend", 0, "", false, C::suspend},
        {"resume", 0, "", false, C::resume},
        {"exit", 0, "", false, C::exit},
        {"kill", 0, "", false, C::kill},
        {"link", 1, "a URL", false, C::link},
        {"expect-scene", 1, "a NAME", false, C::expectScene},
        {"expect-text", 1, "a TEXT", false, C::expectText},
        {"expect-no-text", 1, "a TEXT", false, C::expectNoText},
        {"expect-object", 1, "a NAME", false, C::expectObject},
        {"expect-no-object", 1, "a NAME", false, C::expectNoObject},
        {"expect-url", 1, "a PREFIX", false, C::expectUrl},
        {"expect-left", 0, "", false, C::expectLeft},
        {"shot", 1, "a NAME", false, C::shot},
        {"dump", 0, "", false, C::dump},
    };
    return commands;
}

// The table does not change once built, so the pointer stays good for the whole run.
const DriverCommands::Command* DriverCommands::find(const std::string& name) {
    for (const Command& c : table())
        if (name == c.name) return &c;
    return nullptr;
}

namespace {

std::vector<ScriptCommand>& scriptCommands() {
    static std::vector<ScriptCommand> commands;
    return commands;
}

// The pointer holds only until addScriptCommand next adds to the list, which may move its
// elements.
const ScriptCommand* findScriptCommand(const std::string& name) {
    for (const ScriptCommand& c : scriptCommands())
        if (c.name == name) return &c;
    return nullptr;
}

// A word as the script splits it back: in double quotes, with \, \" and \n escaped.
std::string quoted(const std::string& word) {
    std::string out = "\"";
    for (char c : word) {
        if (c == '\\' || c == '"') out += '\\';
        // A newline becomes a backslash and an n, so the word stays on one line in messages too.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The line with each "$PARAMETER" of the command replaced by its argument (longest names
// first, so $NAME2 is not taken for $NAME); secret arguments as *** when shown.
std::string expanded(const ScriptCommand& c, const Words& words, std::string line, bool shown) {
    // Positions are sorted, not the names themselves, because words[i + 1] needs each parameter's
    // original place.
    std::vector<std::size_t> order(c.parameters.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&c](std::size_t a, std::size_t b) {
        return c.parameters[a].size() > c.parameters[b].size();
    });
    for (std::size_t i : order) {
        const std::string key = "$" + c.parameters[i];
        const bool hide =
            shown && std::find(c.secret.begin(), c.secret.end(), c.parameters[i]) != c.secret.end();
        // The value goes in quoted, so an argument with spaces is still one word after the split:
        // $TEXT given as a b becomes "a b".
        const std::string value = hide ? "***" : quoted(words[i + 1]);
        // The search goes on behind the inserted value; otherwise an argument containing its own
        // key would be replaced without end.
        for (std::size_t at = line.find(key); at != std::string::npos;
             at = line.find(key, at + value.size()))
            line.replace(at, key.size(), value);
    }
    return line;
}

// Script commands may use one another, not without end.
int scriptDepth = 0;

std::string runScriptCommand(Driver& driver, const ScriptCommand& c, const Words& words,
                             std::string& info) {
    // The count must be exact here, while table commands accept extra words.
    if (words.size() != c.parameters.size() + 1) {
        std::string needs;
        for (const std::string& p : c.parameters) needs += (needs.empty() ? "" : " ") + p;
        return c.name + " needs " + needs;
    }
    // Eight levels may run and a ninth is refused, which stops a command that calls itself. Both
    // early returns come before the increment, so they have nothing to undo.
    if (scriptDepth >= 8) return c.name + ": script commands nested too deep";
    ++scriptDepth;
    std::string failure;
    std::size_t start = 0;
    // With <= a body that is empty or ends in a newline yields one last empty line, which is
    // skipped below. For "a\nb", of size 3, start goes 0, 2, 4 and the loop ends.
    while (failure.empty() && start <= c.body.size()) {
        std::size_t end = c.body.find('\n', start);
        if (end == std::string::npos) end = c.body.size();
        const std::string line = c.body.substr(start, end - start);
        start = end + 1;
        std::string error;
        const Words inner = Driver::split(expanded(c, words, line, false), &error);
        // A line without words must not reach runCommand, which reads words[0].
        if (error.empty() && inner.empty()) continue;
        if (error.empty()) error = runCommand(driver, inner, info);
        // Each level puts its name and line in front, so a nested failure reads from the outermost
        // command inwards. The line is expanded a second time for this, with secret arguments
        // masked.
        if (!error.empty()) failure = c.name + ": " + expanded(c, words, line, true) + ": " + error;
    }
    --scriptDepth;
    return failure;
}

}  // namespace

void addScriptCommand(ScriptCommand command) {
    // A built-in name cannot be redefined: such a command is dropped without a message.
    if (DriverCommands::find(command.name)) return;
    auto& commands = scriptCommands();
    // A known name is replaced in place, so the list holds one command per name and the latest
    // wins.
    for (ScriptCommand& c : commands)
        if (c.name == command.name) {
            c = std::move(command);
            return;
        }
    commands.push_back(std::move(command));
}

std::string shownLine(const Words& words, const std::string& line) {
    const ScriptCommand* c = words.empty() ? nullptr : findScriptCommand(words[0]);
    if (!c || c->secret.empty() || words.size() != c->parameters.size() + 1) return line;
    // Built anew from the words, so quoting may differ from what was typed: with a secret second
    // parameter, login ann pw becomes login "ann" ***.
    std::string shown = c->name;
    for (std::size_t i = 0; i < c->parameters.size(); ++i) {
        const bool hide =
            std::find(c->secret.begin(), c->secret.end(), c->parameters[i]) != c->secret.end();
        shown += " " + (hide ? std::string("***") : quoted(words[i + 1]));
    }
    return shown;
}

// words must not be empty: the first is read unchecked.
std::string runCommand(Driver& driver, const Words& words, std::string& info) {
    const DriverCommands::Command* command = DriverCommands::find(words[0]);
    if (!command) {
        if (const ScriptCommand* script = findScriptCommand(words[0]))
            return runScriptCommand(driver, *script, words, info);
        return "unknown command " + words[0];
    }
    // One more than the arguments, for the name itself: drag needs 4, so at least 5 words.
    if (words.size() < command->arguments + 1) return command->usage();
    // Script commands return before this check, but each of their lines comes back through here
    // and meets it.
    if (std::string covered = DriverCommands::coveredBy(driver, *command); !covered.empty())
        return covered;
    return command->run(driver, *command, words, info);
}

}  // namespace engine
