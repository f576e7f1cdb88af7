// The runtime's key events: listeners consume, an unconsumed back leaves the app.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/transition/Transition.h"

using namespace engine;

// Walks one listener through three back events: a consumed release, an unconsumed press and an
// unconsumed release.
TEST(Keys, UnconsumedBackLeavesTheAppAndListenersCanConsume) {
    HeadlessRuntime rt;
    // Captured by reference, so changing it later changes the answer of the listener already
    // registered.
    bool consume = true;
    std::vector<std::string> events;
    rt.system().addKeyListener([&](const KeyEvent& e) {
        events.push_back(e.keyName + (e.phase == KeyPhase::Up ? " up" : " down"));
        return consume;
    });
    rt.system().addSystemListener([&](const SystemEvent& e) {
        if (e.type == LifeCycle::Exit) events.push_back("exit");
    });
    rt.key("back", KeyPhase::Up);
    EXPECT_FALSE(rt.exitRequested());
    consume = false;
    // An unconsumed press does not leave the app; the release that follows does.
    rt.key("back", KeyPhase::Down);
    EXPECT_FALSE(rt.exitRequested());
    rt.key("back", KeyPhase::Up);
    EXPECT_TRUE(rt.exitRequested());
    // The exit comes last because the key listeners are asked before the app leaves.
    EXPECT_EQ(events, (std::vector<std::string>{"back up", "back down", "back up", "exit"}));
}
