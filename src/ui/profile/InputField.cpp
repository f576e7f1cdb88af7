/*
 * Draws one titled form field whose height follows its text. The setters that alter the value or
 * error line end in layout(), which places the error, resizes the touch sheet, switches the
 * button's icon and finally tells the container through onChange_. A tap on the sheet goes through
 * tap(), which loading or allowTouch() can block. One flag, showsHint_, records whether a real
 * value is on display and so decides between plus and pencil.
 */
#include "ui/profile/InputField.h"

#include <algorithm>

#include "engine/display/Shapes.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Options.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace {
constexpr double kValueTop = 60, kButtonRadius = 30;
}  // namespace

double InputField::getWidth() {
    return ui::screen().screenWidth - 130;
}

std::shared_ptr<InputField> InputField::create(const std::string& title, bool required,
                                               bool hasActionButton) {
    auto f = std::make_shared<InputField>(hasActionButton);
    f->build(title, required);
    // The option handlers hold a plain pointer, so they may run only while the field exists.
    InputField* self = f.get();
    ui::setOption(*f, "onClickAction", [self](const ui::OptionArgs& args) {
        if (const auto* fn = ui::argAs<std::function<void()>>(args, 0)) self->setOnClickAction(*fn);
    });
    ui::setOption(*f, "hint", [self](const ui::OptionArgs& args) {
        if (const auto* text = ui::argAs<std::string>(args, 0)) self->setHint(*text);
    });
    // The colour applies from the next setValue() that passes none; text already shown keeps its
    // own.
    ui::setOption(*f, "valueColor", [self](const ui::OptionArgs& args) {
        if (const auto* hex = ui::argAs<std::string>(args, 0))
            self->setValueColor(ui::hexColor(*hex));
    });
    return f;
}

InputField::InputField(bool hasActionButton) : hasButton_(hasActionButton) {
    name = "InputField";
}

void InputField::build(const std::string& title, bool required) {
    const double width = getWidth();
    const ui::Palette& p = ui::palette();
    const ui::TypeScale& t = ui::type();
    title_ = engine::display::newText(title, t.profileFieldTitle);
    title_->setColor(p.text.profileFieldTitle);
    title_->setAnchor(0, 0);
    title_->setPosition(0, 20);
    insert(title_);
    if (required) {
        auto star = engine::display::newText("*", t.profileFieldTitle);
        star->setColor(p.text.requiredStar);
        star->setAnchor(0, 0);
        star->setPosition(title_->width() + 4, 20);
        insert(star);
    }
    // The button's centre lies at width - 10 and its radius is 30, so it begins at width - 40,
    // where the value's lines must end.
    value_ = engine::display::newText("", t.profileFieldValue, hasButton_ ? width - 40 : width);
    value_->setAnchor(0, 0);
    value_->setPosition(0, kValueTop);
    insert(value_);
    error_ = engine::display::newText("", t.profileFieldError, width);
    error_->setColor(p.text.profileFieldError);
    error_->setAnchor(0, 0);
    error_->setVisible(false);
    insert(error_);

    // A transparent sheet under the texts takes the taps of the whole field.
    auto sheet = engine::display::newRect(width + 60, 10);
    sheet->setAnchor(0, 0);
    sheet->setAlpha(0.01);
    sheet->name = "fieldTouches";
    sheet->addTapListener([this](const engine::TapEvent&) {
        tap();
        return true;
    });
    // Index 0 keeps the sheet beneath the texts and the button, and layout() finds it again as
    // child(0), so nothing may be inserted before it.
    insert(0, sheet);

    if (hasButton_) {
        button_ = engine::Group::create();
        button_->name = "fieldButton";
        auto circle = engine::display::newCircle(kButtonRadius);
        circle->setFill(ui::brandFill());
        button_->insert(circle);
        plus_ = engine::display::newImage("images/plus.png");
        if (plus_) {
            ui::adjustImage(plus_.get(), 40, 40);
            button_->insert(plus_);
        }
        pencil_ = engine::display::newImage("images/pencil_white.png");
        if (pencil_) {
            ui::adjustImage(pencil_.get(), 28, 28);
            button_->insert(pencil_);
        }
        insert(button_);
    }
    // Gives the sheet and button their first real size and place; the sheet's height of 10 lasts
    // only until here.
    showHint();
}

void InputField::layout() {
    // The error must be placed before getHeight() is called, since a visible error's y is part of
    // the result.
    error_->setPosition(0, kValueTop + value_->height() + 8);
    const double height = getHeight();
    if (auto sheet = std::dynamic_pointer_cast<engine::RectShape>(child(0)))
        sheet->setSize(getWidth() + 60, height);
    if (button_) {
        button_->setPosition(getWidth() - kButtonRadius + 20, height / 2);
        if (plus_) plus_->setVisible(showsHint_);
        if (pencil_) pencil_->setVisible(!showsHint_);
    }
    // Comes last because the container reads this field's height during the call.
    if (onChange_) onChange_();
}

void InputField::showHint() {
    showsHint_ = true;
    value_->setText(hint_);
    value_->setColor(ui::palette().text.profileFieldHint);
    layout();
}

void InputField::setHint(const std::string& hint) {
    hint_ = hint;
    if (showsHint_) showHint();
}

void InputField::setValue(const std::optional<std::string>& text,
                          std::optional<engine::Color> color) {
    // Hidden before either branch reaches layout(), so the height is measured without the error
    // line.
    error_->setVisible(false);
    if (!text || text->empty()) {
        showHint();
        return;
    }
    showsHint_ = false;
    value_->setText(*text);
    value_->setColor(color.value_or(valueColor_));
    layout();
}

void InputField::setLoading(bool on) {
    if (!on) {
        touchAllowed_ = true;
        // Ending the loading state discards the text on display, so a loaded value has to be set
        // after this call, not before it.
        showHint();
        return;
    }
    touchAllowed_ = false;
    showsHint_ = true;
    value_->setText("Loading..");
    value_->setColor(ui::palette().text.profileFieldLoading);
    layout();
}

void InputField::showError(const std::string& text) {
    error_->setText(text);
    error_->setVisible(true);
    layout();
}

void InputField::hideError() {
    error_->setVisible(false);
    layout();
}

void InputField::tap() {
    if (touchAllowed_ && onClick_) onClick_();
}

double InputField::getHeight() const {
    // For a value 40 high the error sits at 60 + 40 + 8 = 108; an error 30 high then gives 148,
    // against 130 without one.
    if (error_->isVisible()) return error_->y() + error_->height() + 10;
    return kValueTop + value_->height() + 30;
}
