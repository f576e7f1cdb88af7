#include "engine/core/Engine.h"

#include "engine/core/UsageError.h"

namespace engine {

namespace {
EventLoop* current = nullptr;
}

EventLoop& loop() {
    if (!current) throw UsageError("No event loop is running");
    return *current;
}

bool hasLoop() { return current != nullptr; }

void setCurrentLoop(EventLoop* l) { current = l; }

}  // namespace engine
