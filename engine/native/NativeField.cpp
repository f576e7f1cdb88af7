/*
 * Holds the text, listeners and keyboard focus of native input fields, independent of how they are
 * displayed. Fields enter a global registry when constructed and leave it when destroyed, and a
 * single global pointer marks the focused one. The user methods change that state and then call
 * fire, which delivers to the listeners through the event loop, or at once if there is no loop.
 */
#include "engine/native/NativeField.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
std::uint64_t nextSerial = 1;
std::vector<NativeField*>& registry() {
    static std::vector<NativeField*> r;
    return r;
}
NativeField* focused = nullptr;
}  // namespace

NativeField::NativeField(bool multiline, double w, double h)
    : DisplayObject(Kind::Native), multiline_(multiline), serial_(nextSerial++) {
    width_ = w;
    height_ = h;
    registry().push_back(this);
}

// Both globals hold raw pointers, so the field must be taken out of each before its memory goes.
NativeField::~NativeField() {
    std::erase(registry(), this);
    if (focused == this) focused = nullptr;
}

void NativeField::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    markDisplayDirty();
}

std::uint64_t NativeField::addInputListener(std::function<void(const InputEvent&)> fn) {
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void NativeField::removeInputListener(std::uint64_t id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void NativeField::fire(InputPhase phase) {
    // Delivered as a later event; the field may be gone by then.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    // The text is captured now, so each event carries the text as it was when it happened, even if
    // more typing follows before delivery.
    auto deliver = [weak, phase, text = text_] {
        auto self = std::static_pointer_cast<NativeField>(weak.lock());
        if (!self || self->isRemoved()) return;
        InputEvent e{phase, text, self.get()};
        // Iterates over a copy because a listener may add or remove listeners, which would
        // invalidate iteration over the original.
        auto copy = self->listeners_;
        for (auto& [id, fn] : copy) fn(e);
    };
    if (hasLoop())
        loop().post(deliver);
    else
        deliver();
}

void NativeField::userFocus() {
    native::setKeyboardFocus(this);
}

void NativeField::userType(const std::string& newText) {
    if (!isEditable) return;
    // Focus moves before the text changes, so typing "ab" over "a" in an unfocused field gives
    // Began with "a" and then Editing with "ab".
    if (focused != this) native::setKeyboardFocus(this);
    text_ = newText;
    markDisplayDirty();
    fire(InputPhase::Editing);
}

void NativeField::userSubmit() {
    fire(InputPhase::Submitted);
}

void NativeField::userEndEditing() {
    if (focused == this) native::setKeyboardFocus(nullptr);
}

bool NativeField::isShown() const {
    return isShownOnStage();
}

namespace native {

std::shared_ptr<NativeField> newTextField(double x, double y, double w, double h) {
    auto f = std::make_shared<NativeField>(false, w, h);
    f->setPosition(x, y);
    return f;
}

std::shared_ptr<NativeField> newTextBox(double x, double y, double w, double h) {
    auto f = std::make_shared<NativeField>(true, w, h);
    f->setPosition(x, y);
    return f;
}

std::vector<NativeField*> liveFields() {
    std::vector<NativeField*> out;
    for (NativeField* f : registry())
        if (!f->isRemoved()) out.push_back(f);
    return out;
}

void setKeyboardFocus(NativeField* field) {
    // Focusing the same field again sends nothing. Below, focused is updated before the events
    // fire, so a listener run at once already sees the new focus.
    if (field == focused) return;
    NativeField* old = focused;
    focused = field;
    if (old && !old->isRemoved()) old->fire(InputPhase::Ended);
    if (field) field->fire(InputPhase::Began);
    markDisplayDirty();
}

NativeField* keyboardFocus() {
    return focused && !focused->isRemoved() ? focused : nullptr;
}

}  // namespace native
}  // namespace engine
