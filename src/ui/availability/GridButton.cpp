/*
 * Draws a two-state slot button and tells a tap from the start of a scroll. create() builds the
 * parts and the touch listener; onTouch() either toggles through set() or gives the touch to the
 * scroll view. Each change of state goes through set(), which repaints before it calls the action,
 * so the action finds the button already showing its new state.
 */
#include "ui/availability/GridButton.h"

#include <cmath>

#include "engine/runtime/Runtime.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

std::shared_ptr<GridButton> GridButton::create(
    const std::shared_ptr<engine::widget::ScrollView>& scrollView, const std::string& title,
    Action action, double width, double height) {
    auto b = std::make_shared<GridButton>(scrollView, std::move(action));
    b->box_ = engine::display::newRoundedRect(width, height, 12);
    b->box_->setStrokeWidth(2);
    b->insert(b->box_);
    b->title_ = engine::display::newText(title, ui::type().slot);
    b->insert(b->title_);
    b->tick_ = engine::display::newImage("images/tick.png");
    if (b->tick_) {
        ui::adjustImage(b->tick_.get(), 40, 40);
        b->tick_->setPosition(width / 2 - 40, 0);
        b->insert(b->tick_);
    }
    b->slotName_ = "slot " + title;
    // The listener is stored in the button itself, so it captures a plain pointer; a shared one
    // would keep the button alive for ever.
    GridButton* self = b.get();
    b->addTouchListener([self](const engine::TouchEvent& e) { return self->onTouch(e); });
    b->paint();
    return b;
}

// The scroll view is held weakly because the button sits inside it, and two owning pointers would
// keep each other alive.
GridButton::GridButton(std::weak_ptr<engine::widget::ScrollView> scrollView, Action action)
    : scrollView_(std::move(scrollView)), action_(std::move(action)) {}

void GridButton::set(bool checked, bool silent) {
    checked_ = checked;
    paint();
    if (!silent && action_) action_(checked_);
}

void GridButton::paint() {
    const ui::Palette& p = ui::palette();
    if (checked_) {
        box_->setFill(engine::Paint::solid(p.slotOn));
        box_->setStrokeColor(p.slotOn);
        title_->setColor(p.text.slotOnText);
    } else {
        box_->setFillColor(p.slotOff);
        box_->setStrokeColor(p.slotOffEdge);
        title_->setColor(p.text.slotOffText);
    }
    if (tick_) tick_->setVisible(checked_);
    // The name says the state, so scripts and tests can read it: "slot 8-9 AM on".
    name = slotName_ + (checked_ ? " on" : " off");
    accessRole = engine::AccessRole::Switch;
    accessChecked = checked_;
}

// Taking the focus at the start keeps later moves coming here even off the button. With a start at
// y 300, a move to 320 still counts as a tap, while 321 is past the limit of 20 and gives the
// touch away.
bool GridButton::onTouch(const engine::TouchEvent& e) {
    auto& touches = engine::Runtime::current().touches();
    if (e.phase == engine::TouchPhase::Began) {
        touchStartY_ = e.y;
        touches.setFocus(this, e.id);
        return true;
    }
    // No start is recorded once the touch has been handed over, so the rest of it is refused here
    // and cannot toggle the slot.
    if (!touchStartY_) return false;
    if (e.phase == engine::TouchPhase::Moved) {
        if (std::abs(e.y - *touchStartY_) > kSlideLimit) {
            touchStartY_.reset();
            if (auto scroll = scrollView_.lock())
                scroll->takeFocus(e);
            else
                touches.setFocus(nullptr, e.id);
        }
        return true;
    }
    // Ended, or cancelled by the system, within the limit.
    touchStartY_.reset();
    touches.setFocus(nullptr, e.id);
    set(!checked_, false);
    return true;
}
