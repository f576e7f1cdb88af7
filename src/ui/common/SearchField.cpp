/*
 * Makes a search box from a drawn box, an icon and a native text field. create wires the caller's
 * listener straight to the field, while createApplying puts its own listener in between to decide
 * when the search runs. Dropping the keyboard focus ends the editing, so onHide can set off that
 * search; reset raises resetting_ to prevent it.
 */
#include "ui/common/SearchField.h"

#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui {

std::shared_ptr<SearchField> SearchField::create(const std::string& hint, Listener listener,
                                                 bool focus, double width) {
    auto s = std::make_shared<SearchField>();
    s->name = "SearchField";
    auto box = engine::display::newRoundedRect(width, kHeight, 24);
    box->setFillColor(palette().searchBox);
    box->setStrokeWidth(2);
    box->setStrokeColor(palette().searchBoxEdge);
    s->insert(box);
    // If the picture cannot be loaded the box is simply built without an icon.
    if (auto icon = engine::display::newImage("images/search.png")) {
        icon->setScale(0.55);
        icon->setAlpha(0.5);
        icon->setPosition(-width / 2 + 40, 0);
        s->insert(icon);
    }
    const engine::FontSpec& font = type().searchField;
    // Shifted 30 to the right to leave room for the icon: in a box 250 wide the field is 170 wide
    // and runs from -55 to 115, with the icon centred at -85.
    s->field_ = engine::native::newTextField(30, 0, width - 80, std::ceil(font.size * 1.5));
    s->field_->fontSize = font.size;
    s->field_->placeholder = hint;
    s->field_->inputType = "default";
    s->field_->hasBackground = false;
    s->field_->textColor = palette().field.searchField.text;
    s->field_->placeholderColor = palette().field.searchField.placeholder;
    s->field_->returnKey = "done";
    if (listener) s->field_->addInputListener(std::move(listener));
    s->insert(s->field_);
    if (focus) engine::native::setKeyboardFocus(s->field_.get());
    return s;
}

std::shared_ptr<SearchField> SearchField::createApplying(const std::string& hint, Apply apply,
                                                         double width) {
    // The listener is needed before the field exists, so it finds the field through this holder,
    // filled once create has returned; an event before that is ignored. The pointer inside is weak
    // because the field owns the listener, and a shared one would keep both alive.
    auto holder = std::make_shared<std::weak_ptr<SearchField>>();
    auto s = create(
        hint,
        [holder, apply = std::move(apply)](const engine::InputEvent& e) {
            auto self = holder->lock();
            if (!self || self->resetting_ || !apply) return;
            if (e.phase == engine::InputPhase::Ended) apply(self->field_->text());
            if (e.phase != engine::InputPhase::Submitted) return;
            // Just one branch calls apply directly: with the focus here, dropping it raises Ended,
            // and a second call would run the search twice.
            if (engine::native::keyboardFocus() == self->field_.get())
                engine::native::setKeyboardFocus(nullptr);  // ends the editing, which applies
            else
                apply(self->field_->text());
        },
        false, width);
    *holder = s;
    return s;
}

void SearchField::setHint(const std::string& text) {
    if (field_->placeholder == text) return;
    field_->placeholder = text;
    engine::markDisplayDirty();
}

void SearchField::onShow() {
    field_->setVisible(true);
}

void SearchField::onHide() {
    // Dropped only when this field has the focus, so that another field keeps its keyboard.
    if (engine::native::keyboardFocus() == field_.get()) engine::native::setKeyboardFocus(nullptr);
    field_->setVisible(false);
}

void SearchField::reset() {
    // Raised before the focus goes, as the end of editing would otherwise apply the old text. It
    // covers only events raised during these calls.
    resetting_ = true;
    if (engine::native::keyboardFocus() == field_.get()) engine::native::setKeyboardFocus(nullptr);
    field_->setText("");
    resetting_ = false;
}

}  // namespace ui
