#pragma once

// A rounded search box with an icon and a native text field. It filters nothing itself: every
// input event goes to the caller's listener.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/native/NativeField.h"

namespace ui {

class SearchField : public engine::Group {
  public:
    using Listener = std::function<void(const engine::InputEvent&)>;
    // width: the box's width (the field inside it is 80 narrower).
    static std::shared_ptr<SearchField> create(const std::string& hint, Listener listener,
                                               bool focus, double width = kWidth);

    // A field whose search runs with the text when the editing ends or the return key is
    // pressed (which drops the keyboard); typing alone searches nothing, and reset() clears
    // the text without running it.
    using Apply = std::function<void(const std::string& text)>;
    static std::shared_ptr<SearchField> createApplying(const std::string& hint, Apply apply,
                                                       double width = kWidth);

    void setHint(const std::string& text);
    // The native field floats above everything, so screens hide it while they are hidden.
    void onShow();
    void onHide();
    void reset();
    const std::shared_ptr<engine::NativeField>& field() const { return field_; }

    static constexpr double kWidth = 250, kHeight = 60;

  private:
    std::shared_ptr<engine::NativeField> field_;
    bool resetting_ = false;
};

}  // namespace ui
