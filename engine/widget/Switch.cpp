/*
 * Draws an on/off switch as a rounded track with a round knob and flips it when a touch that began
 * on it is lifted over the track. handle follows the touch and calls setState, which changes the
 * stored state and the track colour at once while the knob slides after them. onPress runs for
 * touches only, not for setState called from code.
 */
#include "engine/widget/Switch.h"

#include "engine/core/UsageError.h"
#include "engine/runtime/Runtime.h"

namespace engine::widget {

namespace {
constexpr double kKnobMs = 150;
}

OnOffSwitch::OnOffSwitch(const SwitchOptions& o)
    : onPress(o.onPress),
      id(o.id),
      style(o.style),
      onColor_(o.onColor),
      offColor_(o.offColor),
      w_(o.width),
      h_(o.height) {
    if (o.style != "onOff") throw UsageError("Unknown switch style");
    name = o.id.empty() ? "switch" : o.id;
    track_ = display::newRoundedRect(w_, h_, h_ / 2);
    Group::insert(children_.size(), track_);
    knob_ = display::newCircle(h_ / 2 - 3);
    knob_->setFill(Paint::solid({1, 1, 1, 1}));
    knob_->setStrokeWidth(1);
    knob_->setStrokeColor(0, 0, 0, 0.15);
    Group::insert(children_.size(), knob_);
    setState(o.initialSwitchState);
    // The origin is the switch's centre, so left and top are shifted by half its size while x and
    // y are used directly.
    double x = 0, y = 0;
    if (o.left) x = *o.left + w_ / 2;
    if (o.top) y = *o.top + h_ / 2;
    if (o.x) x = *o.x;
    if (o.y) y = *o.y;
    setPosition(x, y);
    addTouchListener([this](const TouchEvent& e) { return handle(e); });
}

std::shared_ptr<OnOffSwitch> newSwitch(const SwitchOptions& o) {
    return std::make_shared<OnOffSwitch>(o);
}

// The knob's centre stays half the height away from the track's end: a 60 x 30 switch gives 15 for
// on and -15 for off.
double OnOffSwitch::knobX(bool on) const {
    return (on ? 1 : -1) * (w_ / 2 - h_ / 2);
}

void OnOffSwitch::setState(bool on, bool animated) {
    const Paint fill = Paint::solid(on ? onColor_ : offColor_);
    // There already: no tween, no frame.
    if (on == on_ && knob_->x() == knobX(on) && track_->fill() == fill) return;
    on_ = on;
    track_->setFill(fill);
    // Without this, a slide still running would carry the knob on to the earlier side.
    transition::cancel(tween_);
    tween_ = 0;
    if (animated && Runtime::exists()) {
        transition::Params p;
        p.time = kKnobMs;
        p.x = knobX(on);
        p.easing = easing::outQuad;
        tween_ = transition::to(knob_, p);
    } else {
        knob_->setX(knobX(on));
    }
}

bool OnOffSwitch::handle(const TouchEvent& e) {
    if (!enabled_) return false;
    auto& touches = Runtime::current().touches();
    if (e.phase == TouchPhase::Began) {
        pressed_ = true;
        touches.setFocus(this, e.id);
        return true;
    }
    if (!pressed_) return false;
    if (e.phase == TouchPhase::Ended) {
        pressed_ = false;
        const Point p = contentToLocal({e.x, e.y});
        // Lifting outside the track ends the press without flipping the switch.
        if (!track_->localBounds().contains(p)) return true;
        // Keeps the switch alive if onPress removes it.
        auto keep = ref();
        setState(!on_, true);
        if (onPress) onPress({on_, this});
    } else if (e.phase == TouchPhase::Cancelled) {
        pressed_ = false;
    }
    return true;
}

}  // namespace engine::widget
