/*
 * Writes log lines to standard error and, while capturing, also keeps them in one shared state.
 * Capturing and silencing are independent switches.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine::log {

namespace {
struct State {
    bool capturing = false;
    bool quiet = false;
    std::vector<std::string> lines;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void line(std::string_view text) {
    State& s = state();
    if (s.capturing) s.lines.emplace_back(text);
    if (!s.quiet) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void startCapture() {
    state().capturing = true;
    // A new capture starts empty, even if one was already running.
    state().lines.clear();
}

void stopCapture() {
    state().capturing = false;
    // The kept lines are dropped, so read captured() before stopping.
    state().lines.clear();
}

const std::vector<std::string>& captured() {
    return state().lines;
}

bool capturedContains(std::string_view text) {
    for (const auto& l : state().lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void setQuiet(bool quiet) {
    state().quiet = quiet;
}

}  // namespace engine::log
