#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/display/DisplayObject.h"
#include "engine/transition/Easing.h"

namespace engine::transition {

using Handle = std::uint64_t;

// Target values of a tween; unset ones are left alone.
struct Params {
    double time = 500;  // ms
    double delay = 0;   // ms
    easing::Fn easing = easing::linear;
    std::optional<double> x, y, alpha, rotation, xScale, yScale;
    std::function<void()> onComplete;
};

// Tweens the object's properties from their values when the tween starts (after its delay) to
// the targets, on the frames of the current loop. The last frame sets the exact targets and then
// calls onComplete. A tween on a removed object stops without completing.
Handle to(const ObjectRef& obj, Params params);
// Same, but from the given values to the object's current values.
Handle from(const ObjectRef& obj, Params params);
void cancel(Handle h);
void cancelAll();
bool isRunning(Handle h);
std::size_t runningCount();

}  // namespace engine::transition
