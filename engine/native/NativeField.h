#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

class NativeField;
namespace native {
void setKeyboardFocus(NativeField* field);
}

// What happened to a native field: it got the keyboard (Began), its text changed (Editing),
// the return key was pressed (Submitted) or it lost the keyboard (Ended).
enum class InputPhase { Began, Editing, Submitted, Ended };

// An input event of a native field, with the text then.
struct InputEvent {
    InputPhase phase = InputPhase::Began;
    std::string text;
    NativeField* target = nullptr;
};

// A single-line text field or a multi-line text box. It sits in the display tree where the app
// puts it, but like a phone's native view it is drawn above every display object. The window
// runtime shows a real Qt editor there; headless, it is held in memory and drawn in shots.
class NativeField : public DisplayObject {
  public:
    NativeField(bool multiline, double w, double h);
    ~NativeField() override;

    bool isMultiline() const { return multiline_; }
    const std::string& text() const { return text_; }
    // Sets the text as the app does: no input event.
    void setText(const std::string& t);
    std::string placeholder;
    bool isSecure = false;
    std::string inputType = "default";  // "default", "number", "decimal", "email", "phone"
    std::string returnKey = "done";     // "done", "next", "go", "send", "search"
    std::string align = "left";
    double fontSize = 27;
    Color textColor{0, 0, 0, 1};
    // The placeholder's colour; unset, the text colour faded (to 45% headless, as the platform
    // fades it in the window).
    std::optional<Color> placeholderColor;
    bool hasBackground = true;
    bool isEditable = true;

    std::uint64_t addInputListener(std::function<void(const InputEvent&)> fn);
    void removeInputListener(std::uint64_t id);

    // What a user does, as the platform reports it (the window's editor, the driver, tests).
    // Each event runs as a later event of the loop, in order.
    void userFocus();
    void userType(const std::string& newText);
    void userSubmit();
    void userEndEditing();

    // Visible to the user: not removed, on the stage, it and every parent visible.
    bool isShown() const;
    std::uint64_t serial() const { return serial_; }

  private:
    friend void native::setKeyboardFocus(NativeField*);
    void fire(InputPhase phase);
    bool multiline_;
    std::string text_;
    std::uint64_t serial_;
    std::uint64_t nextListener_ = 1;
    std::vector<std::pair<std::uint64_t, std::function<void(const InputEvent&)>>> listeners_;
};

namespace native {
std::shared_ptr<NativeField> newTextField(double x, double y, double w, double h);
std::shared_ptr<NativeField> newTextBox(double x, double y, double w, double h);
// Every field still alive, oldest first.
std::vector<NativeField*> liveFields();
// The field that has the keyboard (nullptr: the keyboard is down). Moving the focus sends
// Ended to the field that had it and Began to the new one.
void setKeyboardFocus(NativeField* field);
NativeField* keyboardFocus();
}  // namespace native

}  // namespace engine
