#pragma once

#include "engine/loop/EventLoop.h"

namespace engine {

// The loop of the running app (or of the current test). Engine services that deliver events
// (timers, HTTP completions, alerts) post them here.
EventLoop& loop();
bool hasLoop();
void setCurrentLoop(EventLoop* loop);

}  // namespace engine
