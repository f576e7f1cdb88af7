#pragma once

// The older globals service (plain JSON, no envelope, no app header, no token).

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace globalService {

// record: the globals record with PickupTimes, Zipcodes, Versions and QVVersions decoded, or
// nullptr on a network error or a reply of the wrong shape; event: the completion event as a
// table (status, response, ...).
using Callback = std::function<void(const nlohmann::json* record, const nlohmann::json& event)>;

// GET base + "api/global/getAllGlobals.php" (canned replies apply, 10-second timeout). The
// module has one callback slot: the reply goes to the callback of the latest call. Without a
// callback it shows the "Syntax Error" alert and sends nothing.
void getAllGlobals(Callback callback);

// The record of a reply text: its first element with the four JSON-text fields decoded, or
// nothing.
std::optional<nlohmann::json> globalsRecord(const std::string& replyText);

}  // namespace globalService
