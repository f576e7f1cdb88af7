/*
 * Ties a frame listener or a timeout to the loop that issued its id. Starting stores the id with
 * the loop's generation, and stopping hands it back only while that generation still runs. An id
 * from a former loop is just forgotten, since it means nothing to a later one.
 */
#include "engine/widget/Ticker.h"

#include "engine/core/Engine.h"

namespace engine::widget {

namespace {
bool sameLoop(std::uint64_t generation) {
    return hasLoop() && loopGeneration() == generation;
}
}  // namespace

void FrameTicker::start(std::function<void(double)> fn) {
    stop();
    if (!hasLoop()) return;
    generation_ = loopGeneration();
    id_ = loop().addFrameListener(std::move(fn));
}

void FrameTicker::stop() {
    if (id_ && sameLoop(generation_)) loop().removeFrameListener(id_);
    id_ = 0;
}

bool FrameTicker::running() const {
    return id_ != 0 && sameLoop(generation_);
}

void OneShot::start(double delayMs, std::function<void()> fn) {
    cancel();
    if (!hasLoop()) return;
    generation_ = loopGeneration();
    id_ = loop().setTimeout(delayMs, [this, fn = std::move(fn)] {
        // Cleared before fn runs, so that a timer fn starts on this same object keeps its new id.
        id_ = 0;
        fn();
    });
}

void OneShot::cancel() {
    if (id_ && sameLoop(generation_)) loop().cancel(id_);
    id_ = 0;
}

bool OneShot::pending() const {
    return id_ != 0 && sameLoop(generation_) && loop().isPending(id_);
}

double loopNow() {
    return hasLoop() ? loop().now() : 0;
}

}  // namespace engine::widget
