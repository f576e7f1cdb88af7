#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/loop/EventLoop.h"

namespace engine {

// The loop of the running app (or of the current test). Engine services that deliver events
// (timers, HTTP completions, alerts) post them here.
EventLoop& loop();
bool hasLoop();
void setCurrentLoop(EventLoop* loop);
// Changes whenever a loop is made current, so services can tell a new loop from an old one.
std::uint64_t loopGeneration();

// How many network requests are in flight (the network layer installs the probe), so the
// headless runtime can wait for them.
void setNetworkInFlightProbe(std::function<std::size_t()> probe);
std::size_t networkInFlight();

}  // namespace engine
