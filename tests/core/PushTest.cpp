/*
 * Feeds remote notifications with different extra data to the handler and compares the native
 * alerts that result, in the order they come up. Draining the alerts after each case also leaves
 * none behind for the next one, as the cases share a runtime.
 */
#include <gtest/gtest.h>

#include "core/Push.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"

namespace {
// Both texts are copied before the button is pressed, because the press takes the alert away and
// the pointer must not be used after it. The loop ends when no alert is left.
std::vector<std::string> drainAlerts() {
    std::vector<std::string> shown;
    while (const auto* a = engine::native::topAlert()) {
        shown.push_back(a->title + ": " + a->message);
        engine::native::pressAlertButton(1);
    }
    return shown;
}
}  // namespace

TEST(Push, AlertsFollowTheExtraData) {
    engine::HeadlessRuntime rt;
    struct Case {
        nlohmann::json extra;
        std::vector<std::string> alerts;
    } cases[] = {
        {nullptr, {"Laundry Update: Your order is ready"}},
        {{{"discount", 10}},
         {"Discount!: Your order is ready", "Laundry Update: Your order is ready"}},
        {{{"actionSelected", 2}},
         {"Button Pressed!: ButtonID:2", "Laundry Update: Your order is ready"}},
        {{{"other", true}}, {"Laundry Update: Your order is ready"}},
    };
    for (const auto& c : cases) {
        DidReceiveRemoteNotification("Your order is ready", c.extra);
        EXPECT_EQ(drainAlerts(), c.alerts) << c.extra.dump();
    }
}
