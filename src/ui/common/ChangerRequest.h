#pragma once

// What a screen hands the value changer (scene kChangerScene): the value to change, how it is
// written and bounded, and the two callbacks. The changer never calls the server; the callbacks
// decide where the app goes next.
//
// Opening it for a service radius:
//   ui::ChangerRequest r;
//   r.name = "Service Radius";  r.title = "Service Radius value";  r.text = "Enter new value";
//   r.confirm = "Service Radius Confirmation";  r.value = 12;  r.format = "%.2f";
//   r.postfix = " miles";  r.inputType = "decimal";  r.align = "right";
//   r.min_value = 5;  r.max_value = 30;
//   r.updateCallback = [](double miles, const std::string& written,
//                         const AnswerGuard::Ticket& changer) { ... };
//   r.discardCallback = [] { ... };
//   ui::openChanger(std::move(r));

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/AnswerGuard.h"
#include "engine/display/DisplayObject.h"

namespace ui {

struct ChangerRequest {
    std::string name;            // top bar title
    std::string title;           // heading under the top bar
    std::string text;            // label above the field
    double value = 0;            // starting value
    std::string format;          // "%d" (cut toward zero), "%.Nf" (half-up); "" writes plainly
    std::string prefix;          // before the field, and before the value in the confirmation
    std::string postfix;         // after them
    std::string inputType;       // keyboard: "number", "decimal"; anything else is "normal"
    std::string align = "left";  // of the field's text: "left" or "right"
    std::string description;     // longer text under the field
    std::string confirm;         // title of the confirmation alert
    std::optional<double> min_value, max_value;
    // Both callbacks below get a ticket of the changer's showing (core/AnswerGuard.h): it is
    // current while the provider is still on this changer, so an answer knows whether it may
    // still lead from here.
    //
    // A button for the top bar's right (the changer places it); a tap on it also drops the
    // keyboard. Once a value is confirmed the button does nothing until the changer is shown
    // again.
    std::function<engine::ObjectRef(const AnswerGuard::Ticket& changer)> sideButtonProvider;
    // A changed value was confirmed: the number as written and the written text ("2" for 2.7
    // with "%d"). Called once per showing: later ends are ignored until the changer is shown
    // again.
    std::function<void(double number, const std::string& written,
                       const AnswerGuard::Ticket& changer)>
        updateCallback;
    // The value was not changed, or the change was discarded.
    std::function<void()> discardCallback;
    // The field's text instead of the written value, for a try the server refused (the
    // comparison still uses `value`).
    std::optional<std::string> draft;
};

// Goes to the changer with the request. False when the changer is not registered.
bool openChanger(ChangerRequest request);
// The request waiting for the changer's next showing (the changer takes it once).
std::optional<ChangerRequest> takeChangerRequest();

}  // namespace ui
