#pragma once

// A loading mark that turns by itself: no screen drives it or has to remember to stop it.
//
//   auto mark = display::newImage("images/Splash/spinner@2x.png");
//   parent->insert(mark);
//   widget::turnWhileShown(mark, 10);  // 10 degrees a frame, until mark->removeSelf()
//
// Frames run for it only while the object is on screen. Hidden (its screen left for another,
// a parent made invisible) it asks for none and turns again in the first frame that shows it;
// removed or freed, its listener goes. So a screen whose mark has gone, or is out of sight,
// sleeps.

#include "engine/display/DisplayObject.h"

namespace engine::widget {

void turnWhileShown(const ObjectRef& object, double degreesPerFrame);

}  // namespace engine::widget
