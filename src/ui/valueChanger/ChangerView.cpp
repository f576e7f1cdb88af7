/*
 * Shows one number field whose texts, bounds and callbacks come from a request, and takes the
 * entry to its end. create builds the display objects once and empty; each showing then takes a
 * request, if a new one waits, and apply fills and places them. The back button and the field both
 * lead to end(), which has the entry judged and then refuses it, discards it or asks for
 * confirmation. asking_ and confirmed_ keep a second ending out, and the alerts' answers are bound
 * to shown_, which show begins and hide ends.
 */
#include "ui/valueChanger/ChangerView.h"

#include "core/Navigation.h"
#include "core/UtilsActions.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "engine/widget/Button.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace CE = ui::CElements;

namespace {

constexpr double kWrap = 600;
constexpr double kFieldWidth = 300;
constexpr double kInputGap = 170;  // from the title's bottom to the label
constexpr double kLabelGap = 80;   // from the label to the field
constexpr double kAffixGap = 8;    // between the field and its prefix or postfix
constexpr double kSideButtonSize = 60;

// Other input types, an empty one included, get the default keyboard.
std::string keyboardOf(const std::string& inputType) {
    if (inputType == "number" || inputType == "decimal") return inputType;
    return "default";
}

// Back to the scene below on the stack (a caller that gave no discard callback).
void leaveChanger() {
    // The last entry of the stack is taken to be the changer itself, so the scene to return to is
    // the one before it. With fewer than two entries nothing happens.
    if (scene_stack.size() < 2) return;
    // Copied, not referenced, so that a change of the stack during gotoScene can't pull the name
    // and options away.
    const SceneRequest below = scene_stack[scene_stack.size() - 2];
    gotoScene(below.name, below.options);
}

}  // namespace

void ChangerView::create(const engine::SceneParams&) {
    auto bg = ui::addScreenBackground(nullptr, ui::palette().formGround);
    bg->name = "changerBackground";
    bg->addTapListener([](const engine::TapEvent&) { return kbdown(); });
    bg->accessRole = engine::AccessRole::None;  // it only drops the keyboard
    view()->insert(bg);

    bar_ = ui::topbar::create(view());
    view()->insert(CE::getBackButton([this] { end(); }));
    buildTexts();
    buildInput();
}

void ChangerView::buildTexts() {
    const ui::ScreenMetrics s = ui::screen();
    titleLeft_ = s.centerX - kWrap / 2;
    titleTop_ = s.screenTop + s.statusBarHeight + 100 + 60;
    const ui::Palette& p = ui::palette();
    const ui::TypeScale& t = ui::type();
    title_ = engine::display::newText("", t.changerTitle, kWrap, 0, "left");
    title_->setColor(p.text.changerTitle);
    title_->setAnchor(0, 0);
    view()->insert(title_);

    label_ = engine::display::newText("", t.changerLabel);
    label_->setColor(p.text.changerLabel);
    label_->setAnchor(0.5, 0);
    view()->insert(label_);

    description_ = engine::display::newText("", t.changerTitle, kWrap, 0, "left");
    description_->setColor(p.text.changerDescription);
    description_->setAnchor(0, 0);
    view()->insert(description_);
}

void ChangerView::buildInput() {
    field_ = CE::getChangerInputField("left", [this](const engine::InputEvent&) { end(); });
    field_->setAnchor(0.5, 0);
    // Stays hidden until apply has given it a text and a place.
    field_->setVisible(false);
    view()->insert(field_);

    prefix_ = engine::display::newText("", ui::type().changerField);
    prefix_->setColor(ui::palette().text.changerUnit);
    // The prefix is held by its right edge and the postfix by its left, so longer texts grow away
    // from the field and never into it.
    prefix_->setAnchor(1, 0.5);
    view()->insert(prefix_);
    postfix_ = engine::display::newText("", ui::type().changerField);
    postfix_->setColor(ui::palette().text.changerUnit);
    postfix_->setAnchor(0, 0.5);
    view()->insert(postfix_);

    auto line = engine::display::newRect(kFieldWidth, 2);
    line->setFillColor(ui::palette().changerLine);
    line_ = line;
    view()->insert(line_);
}

void ChangerView::show(engine::Phase phase, const engine::SceneParams&) {
    // Running this for the other phase as well would write the starting value over whatever had
    // been typed by then.
    if (phase != engine::Phase::Will) return;
    // Has to come before apply, which hands this showing's ticket to the side button's provider.
    shown_.begin();
    asking_ = false;
    confirmed_ = false;
    // Shown again from the stack without a request: the last one still holds.
    if (std::optional<ui::ChangerRequest> fresh = ui::takeChangerRequest())
        request_ = std::move(*fresh);
    apply(request_);
}

// Works from top to bottom, since each place depends on the one above. The title wraps at kWrap,
// so its height is known only once its text is set, and the label, field, line and description all
// shift with it.
void ChangerView::apply(const ui::ChangerRequest& r) {
    const ui::ScreenMetrics s = ui::screen();
    bar_->top_txt->setText(r.name);
    title_->setText(r.title);
    title_->setPosition(titleLeft_, titleTop_);

    const double labelTop = titleTop_ + title_->height() + kInputGap;
    label_->setText(r.text);
    label_->setPosition(s.centerX, labelTop);
    const double fieldTop = labelTop + kLabelGap;
    field_->setPosition(s.centerX, fieldTop);
    // A draft goes in as it stands, without the format. It doesn't replace the starting value:
    // end() still compares with r.value, so an untouched draft can count as a change.
    field_->setText(r.draft ? *r.draft : changer::writeNumber(r.value, r.format));
    field_->inputType = keyboardOf(r.inputType);
    field_->align = r.align == "right" ? "right" : "left";
    field_->setVisible(true);
    line_->setPosition(s.centerX, fieldTop + field_->height());
    prefix_->setText(r.prefix);
    postfix_->setText(r.postfix);
    placeAffixes();

    description_->setText(r.description);
    description_->setPosition(titleLeft_, fieldTop + field_->height() + 120);
    placeSideButton();
}

// Reads the field's place and height, so the field must be positioned first. The prefix ends and
// the postfix begins 300 / 2 + 8 = 158 units from the screen's center.
void ChangerView::placeAffixes() {
    const ui::ScreenMetrics s = ui::screen();
    const double middle = field_->y() + field_->height() / 2;
    prefix_->setPosition(s.centerX - kFieldWidth / 2 - kAffixGap, middle);
    postfix_->setPosition(s.centerX + kFieldWidth / 2 + kAffixGap, middle);
}

void ChangerView::placeSideButton() {
    // The view outlives its requests, so the last request's button goes first; a request without a
    // provider, or one whose provider returns nothing, then leaves none behind.
    if (sideButton_) sideButton_->removeSelf();
    sideButton_.reset();
    if (!request_.sideButtonProvider) return;
    sideButton_ = request_.sideButtonProvider(shown_.ticket());
    if (!sideButton_) return;
    const ui::ScreenMetrics s = ui::screen();
    sideButton_->setPosition(s.screenRight - 50 - kSideButtonSize / 2, s.statusBarHeight + 50);
    // A tap on it drops the keyboard too.
    sideButton_->addTapListener([](const engine::TapEvent&) {
        kbdown();
        return false;
    });
    view()->insert(sideButton_);
}

void ChangerView::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    shown_.end();
    // Native fields float above every scene.
    kbdown();
    field_->setVisible(false);
}

void ChangerView::end() {
    // Without this, the return key and the back button could raise two alerts for one entry, or
    // send a confirmed value again.
    if (asking_ || confirmed_) return;
    // The braces fill changer::Rules by position, so their order must match its fields: value,
    // format, minimum, maximum.
    const changer::Outcome o = changer::judgeEntry(
        field_->text(), {request_.value, request_.format, request_.min_value, request_.max_value});
    if (o.kind == changer::Outcome::Kind::Refused) {
        refuse(o);
        return;
    }
    // Shows the provider the text that will be sent: 2.7 typed under "%d" turns into "2" before
    // the question comes up.
    field_->setText(o.written);
    kbdown();
    if (o.kind == changer::Outcome::Kind::Unchanged) {
        discard();
        return;
    }
    askToConfirm(o);
}

// Only a broken bound brings a correction; after the other refusals the typed text stays for
// editing. Clearing asking_ lets the provider try again.
void ChangerView::refuse(const changer::Outcome& o) {
    asking_ = true;
    engine::native::showAlert(
        "Error", o.message, {"Ok"},
        shown_.bind([this, correction = o.correction](const engine::AlertEvent&) {
            asking_ = false;
            if (correction) field_->setText(*correction);
        }));
}

// The number and text are copied into the answer because the outcome is a local of end() and is
// gone by the time the alert is answered.
void ChangerView::askToConfirm(const changer::Outcome& o) {
    asking_ = true;
    engine::native::showAlert(
        request_.confirm, request_.prefix + o.written + request_.postfix,
        {"Confirm", "Discard Changes"},
        shown_.bind([this, number = o.number, written = o.written](const engine::AlertEvent& e) {
            asking_ = false;
            // Closing the alert without an answer returns to editing, with the written text still
            // in the field and end() open again.
            if (!e.answered()) return;
            // 2 is "Discard Changes", counted from 1 in the list above; any other answer counts as
            // confirmed.
            if (e.index == 2) {
                discard();
                return;
            }
            // Set before the callback runs and cleared only by the next showing, so the value goes
            // out at most once per showing.
            confirmed_ = true;
            // What it offers (removing the item) waits for the confirmed value's answer.
            if (auto button = std::dynamic_pointer_cast<engine::widget::Button>(sideButton_)) {
                button->setEnabled(false);
                button->setAlpha(0.35);
            }
            if (request_.updateCallback) {
                // The callback may leave the changer and show it again with a new request.
                auto update = request_.updateCallback;
                // Called through a copy, because a new request moved into request_ would otherwise
                // destroy the function while it runs.
                update(number, written, shown_.ticket());
            } else {
                engine::log::line("Value changer: confirmed without an update callback");
            }
        }));
}

// Serves both an unchanged value and a declined change. The callback is copied first for the same
// reason as the update callback.
void ChangerView::discard() {
    if (request_.discardCallback) {
        auto discardFn = request_.discardCallback;
        discardFn();
    } else {
        leaveChanger();
    }
}
