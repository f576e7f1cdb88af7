#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/transition/Transition.h"

namespace engine::widget {

class OnOffSwitch;

struct SwitchEvent {
    bool isOn = false;  // the state after the press
    OnOffSwitch* target = nullptr;
};

struct SwitchOptions {
    // left/top place the switch's box; x/y its centre (they win).
    std::optional<double> left, top, x, y;
    std::string style = "onOff";  // the one style there is
    std::string id = "onOffSwitch";
    bool initialSwitchState = false;
    double width = 100, height = 56;
    Color onColor{0.3, 0.85, 0.39, 1};
    Color offColor{0.85, 0.85, 0.87, 1};
    std::function<void(const SwitchEvent&)> onPress;
};

// An on/off switch: a track and a knob, centred on the group's origin. A touch that begins on
// it and is lifted on it flips the state, then calls onPress with the new state.
class OnOffSwitch : public Group {
  public:
    explicit OnOffSwitch(const SwitchOptions& o);

    bool isOn() const { return on_; }
    // Sets the state as the app does: no onPress.
    void setState(bool on, bool animated = false);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    std::function<void(const SwitchEvent&)> onPress;
    std::string id;
    std::string style;

  private:
    bool handle(const TouchEvent& e);
    double knobX(bool on) const;

    std::shared_ptr<RoundedRectShape> track_;
    std::shared_ptr<CircleShape> knob_;
    Color onColor_, offColor_;
    double w_, h_;
    bool on_ = false, enabled_ = true, pressed_ = false;
    transition::Handle tween_ = 0;
};

std::shared_ptr<OnOffSwitch> newSwitch(const SwitchOptions& o);

}  // namespace engine::widget
