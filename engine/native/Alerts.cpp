/*
 * Keeps alerts in one process-wide queue whose front is the alert on screen. Showing adds to the
 * back; pressing a button or cancelling removes an alert and passes the outcome to its completion.
 * When the front changes, the display is marked dirty and the observer is called, which can then
 * read topAlert.
 */
#include "engine/native/Alerts.h"

#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayObject.h"

namespace engine::native {

namespace {
struct State {
    std::deque<Alert> queue;
    AlertId next = 1;
    std::function<void()> observer;
    Color buttonColor{0, 119 / 255.0, 1, 1};
};
State& state() {
    static State s;
    return s;
}

// Takes fn by value because its alert has already left the queue. Without a loop, fn runs inside
// the caller, before changed().
void complete(std::function<void(const AlertEvent&)> fn, AlertEvent e) {
    if (!fn) return;
    if (hasLoop())
        loop().post([fn = std::move(fn), e] { fn(e); });
    else
        fn(e);
}

void changed() {
    markDisplayDirty();
    if (state().observer) state().observer();
}
}  // namespace

void setAlertButtonColor(const Color& c) {
    state().buttonColor = c;
    markDisplayDirty();
}

const Color& alertButtonColor() {
    return state().buttonColor;
}

AlertId showAlert(const std::string& title, const std::string& message,
                  std::vector<std::string> buttons,
                  std::function<void(const AlertEvent&)> onComplete) {
    if (buttons.size() > 5) {
        log::line("Alert \"" + title + "\": only the first 5 buttons are shown");
        buttons.resize(5);
    }
    State& s = state();
    Alert a{s.next++, title, message, std::move(buttons), std::move(onComplete)};
    const AlertId id = a.id;
    s.queue.push_back(std::move(a));
    // An alert that joins behind another leaves the screen as it was.
    if (s.queue.size() == 1) changed();
    return id;
}

void cancelAlert(AlertId id) {
    State& s = state();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (it->id != id) continue;
        // Must be read before the erase invalidates the iterator.
        const bool wasTop = it == s.queue.begin();
        auto fn = std::move(it->onComplete);
        s.queue.erase(it);
        complete(std::move(fn), {AlertAction::Cancelled, 0});
        if (wasTop) changed();
        return;
    }
}

const Alert* topAlert() {
    State& s = state();
    return s.queue.empty() ? nullptr : &s.queue.front();
}

std::size_t alertCount() {
    return state().queue.size();
}

bool pressAlertButton(int index) {
    State& s = state();
    if (s.queue.empty()) return false;
    Alert& a = s.queue.front();
    // With two buttons, 1 and 2 pass; an alert without buttons refuses every index.
    if (index < 1 || index > static_cast<int>(a.buttons.size())) return false;
    auto fn = std::move(a.onComplete);
    s.queue.pop_front();
    complete(std::move(fn), {AlertAction::Clicked, index});
    changed();
    return true;
}

void clearAlerts() {
    // Ids keep counting, so an id from before the clear matches no later alert.
    state().queue.clear();
    changed();
}

void setAlertObserver(std::function<void()> fn) {
    state().observer = std::move(fn);
}

}  // namespace engine::native
