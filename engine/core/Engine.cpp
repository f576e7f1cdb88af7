/*
 * Holds the process-wide current event loop and the probe that counts network requests.
 */
#include "engine/core/Engine.h"

#include "engine/core/UsageError.h"

namespace engine {

namespace {
EventLoop* current = nullptr;
std::uint64_t generation = 0;
}  // namespace

EventLoop& loop() {
    if (!current) throw UsageError("No event loop is running");
    // The loop is not owned here; whoever sets it keeps it alive.
    return *current;
}

bool hasLoop() {
    return current != nullptr;
}

void setCurrentLoop(EventLoop* l) {
    current = l;
    // Setting null or the same loop again counts too.
    ++generation;
}

std::uint64_t loopGeneration() {
    return generation;
}

namespace {
std::function<std::size_t()>& probe() {
    static std::function<std::size_t()> p;
    return p;
}
}  // namespace

void setNetworkInFlightProbe(std::function<std::size_t()> p) {
    probe() = std::move(p);
}
std::size_t networkInFlight() {
    // Zero until a probe is installed.
    return probe() ? probe()() : 0;
}

}  // namespace engine
