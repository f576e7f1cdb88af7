#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The push-message handler an outside facility calls: the message in a "Laundry Update" alert,
// after a "Discount!" or "Button Pressed!" alert when the extra data asks for one.
void DidReceiveRemoteNotification(const std::string& message,
                                  const nlohmann::json& extraData = nullptr);
