/*
 * Keeps life-cycle and key listeners and calls them in the order they were added. Both lists draw
 * their ids from one counter, so remove() can search both without hitting the wrong listener.
 */
#include "engine/system/SystemEvents.h"

#include <algorithm>

namespace engine {

std::uint64_t SystemEvents::addSystemListener(SystemListener fn) {
    system_.emplace_back(next_, std::move(fn));
    return next_++;
}

std::uint64_t SystemEvents::addKeyListener(KeyListener fn) {
    keys_.emplace_back(next_, std::move(fn));
    return next_++;
}

void SystemEvents::remove(std::uint64_t id) {
    std::erase_if(system_, [id](auto& l) { return l.first == id; });
    std::erase_if(keys_, [id](auto& l) { return l.first == id; });
}

void SystemEvents::dispatchSystem(const SystemEvent& e) {
    // Listeners may add or remove others while running, which would invalidate the loop over
    // system_. One removed during the dispatch still gets this event; one added waits for the
    // next.
    auto copy = system_;
    for (auto& [id, fn] : copy) fn(e);
}

bool SystemEvents::dispatchKey(const KeyEvent& e) {
    auto copy = keys_;
    for (auto& [id, fn] : copy)
        if (fn(e)) return true;
    return false;
}

}  // namespace engine
