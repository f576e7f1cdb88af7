/*
 * Rotates a display object by a fixed step per frame through a loop watcher that holds it weakly
 * and removes itself.
 */
#include "engine/widget/Turning.h"

#include "engine/core/Engine.h"
#include "engine/loop/EventLoop.h"

namespace engine::widget {

void turnWhileShown(const ObjectRef& object, double degreesPerFrame) {
    if (!object || !hasLoop()) return;
    // Shared with the lambda, which is built before addFrameWatcher() returns the id it later
    // needs.
    auto id = std::make_shared<ListenerId>(0);
    std::weak_ptr<DisplayObject> weak = object;
    *id = loop().addFrameWatcher([weak, id, degreesPerFrame](double) {
        auto o = weak.lock();
        if (!o || o->isRemoved()) {
            loop().removeFrameListener(*id);
            return false;
        }
        if (!o->isShownOnStage()) return false;
        o->setRotation(o->rotation() + degreesPerFrame);
        return true;
    });
}

}  // namespace engine::widget
