#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Paint.h"

namespace engine {

// How an alert ended: one of its buttons pressed (index 1-based), or taken away unanswered
// (index 0).
//   AlertEvent{AlertAction::Clicked, 2}.pressed(2)  -> true
//   AlertEvent{AlertAction::Clicked, 1}.pressed(2)  -> false
//   AlertEvent{AlertAction::Cancelled}.pressed(1)   -> false, answered() -> false
enum class AlertAction { Clicked, Cancelled };
struct AlertEvent {
    AlertAction action = AlertAction::Cancelled;
    int index = 0;

    bool answered() const { return action == AlertAction::Clicked; }
    bool pressed(int button) const { return answered() && index == button; }
};

namespace native {

using AlertId = std::uint64_t;

struct Alert {
    AlertId id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // at most 5
    std::function<void(const AlertEvent&)> onComplete;
};

// Shows a native alert. One is on screen at a time; later ones wait in order. The completion
// runs as a later event.
AlertId showAlert(const std::string& title, const std::string& message,
                  std::vector<std::string> buttons,
                  std::function<void(const AlertEvent&)> onComplete = nullptr);
// Removes the alert (on screen or waiting); its completion gets AlertAction::Cancelled.
void cancelAlert(AlertId id);
// The alert on screen, or nullptr.
const Alert* topAlert();
std::size_t alertCount();
// The user pressed button `index` (1-based) of the alert on screen.
bool pressAlertButton(int index);
// Drops every alert without completions (a new runtime, tests).
void clearAlerts();
// Told whenever the alert on screen changes (the window runtime shows it).
void setAlertObserver(std::function<void()> fn);
// The colour of the alerts' button labels, on their white card (the app's palette sets it;
// #0077FF until then).
void setAlertButtonColor(const Color& c);
const Color& alertButtonColor();

}  // namespace native
}  // namespace engine
