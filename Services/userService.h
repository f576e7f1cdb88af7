#pragma once

// The older service that changes one column of the signed-in user's profile.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace userService {

// The reply text as a number (nothing when it is not numeric); 0 on a network error.
using Callback = std::function<void(std::optional<double> result)>;

// GET base + "api/user/updateUser.php?user=..&column=..&new=.." with every query value
// form-encoded (plain text in). Sends the token of the token source, since the service changes
// only the token holder's own record. One callback slot: the reply goes to the latest call's
// callback. Without a callback it shows the "Syntax Error" alert and sends nothing.
void updateUser(const nlohmann::json& userId, Callback callback, const std::string& column,
                const nlohmann::json& newValue);

std::string updateUserUrl(const nlohmann::json& userId, const std::string& column,
                          const nlohmann::json& newValue);

}  // namespace userService
