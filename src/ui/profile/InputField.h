#pragma once

// One field of the profile: its title, its value (or a light grey hint while it has none), an
// error line in red, and for a field that can be changed a round button at the right showing a
// plus while the hint shows and a pencil while a value shows. Options through the UI builder:
// "onClickAction" (the tap action), "hint" (shown at once), "valueColor".

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "ui/common/Layout.h"
#include "ui/common/Palette.h"

class InputField : public engine::Group, public ui::Measured {
  public:
    static std::shared_ptr<InputField> create(const std::string& title, bool required,
                                              bool hasActionButton);
    InputField(bool hasActionButton);

    // Hides the error; an empty or absent text shows the hint, any other text is shown in the
    // colour given or else the field's value colour.
    void setValue(const std::optional<std::string>& text,
                  std::optional<engine::Color> color = std::nullopt);
    // On: "Loading.." in grey, touches blocked. Off: the hint, touches allowed.
    void setLoading(bool on);
    void allowTouch(bool allowed) { touchAllowed_ = allowed; }
    void showError(const std::string& text);
    void hideError();
    void setHint(const std::string& hint);
    void setValueColor(const engine::Color& color) { valueColor_ = color; }
    void setOnClickAction(std::function<void()> action) { onClick_ = std::move(action); }
    // Told after every change of the content (the container stacks its fields again).
    void setOnChange(std::function<void()> action) { onChange_ = std::move(action); }

    // Runs the tap action unless touches are blocked.
    void tap();
    bool touchAllowed() const { return touchAllowed_; }
    // The text the value line shows (the hint or "Loading.." included).
    const std::string& shownText() const { return value_->text(); }
    bool showsHint() const { return showsHint_; }
    bool errorShown() const { return error_->isVisible(); }
    const std::string& errorText() const { return error_->text(); }
    // The pencil shows (rather than the plus).
    bool showsPencil() const { return pencil_ && pencil_->isVisible(); }

    // The error's bottom + 10 while it shows, else the value's bottom + 30.
    double getHeight() const override;
    // The screen width less 130.
    static double getWidth();

  private:
    void build(const std::string& title, bool required);
    void layout();
    void showHint();

    bool hasButton_;
    bool touchAllowed_ = true;
    bool showsHint_ = true;
    std::string hint_;
    engine::Color valueColor_ = ui::palette().text.profileChoice;
    std::shared_ptr<engine::Text> title_, value_, error_;
    std::shared_ptr<engine::Image> plus_, pencil_;
    engine::GroupRef button_;
    std::function<void()> onClick_, onChange_;
};
