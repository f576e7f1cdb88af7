#include "Services/globalService.h"

#include <optional>

#include "Services/RequestCorrector.h"
#include "config.h"
#include "engine/json/Json.h"
#include "engine/native/Alerts.h"

namespace globalService {
namespace {
Callback& slot() {
    static Callback callback;
    return callback;
}
}  // namespace

std::optional<nlohmann::json> globalsRecord(const std::string& replyText) {
    engine::json::Decoded decoded = engine::json::decode(replyText);
    // The reply must be a non-empty array whose first element is an object; further elements are
    // ignored.
    if (!decoded.ok || !decoded.value.is_array() || decoded.value.empty() ||
        !decoded.value[0].is_object())
        return std::nullopt;
    nlohmann::json record = std::move(decoded.value[0]);
    // These fields hold JSON inside a JSON string, so they need a second decode: the text "[1,2]"
    // becomes an array of two numbers.
    for (const char* key : {"PickupTimes", "Zipcodes", "Versions", "QVVersions"}) {
        auto it = record.find(key);
        if (it == record.end() || !it->is_string()) continue;
        // A text that does not decode stays as it came; readers check the type.
        if (engine::json::Decoded field = engine::json::decode(it->get<std::string>()))
            *it = std::move(field.value);
    }
    return record;
}

void getAllGlobals(Callback callback) {
    if (!callback) {
        engine::native::showAlert(
            "Syntax Error",
            "Parameters incorrect. Please send (function callback) to getAllZipcodes()", {"Ok"});
        return;
    }
    // Filled before sending, because a canned reply runs the listener before dispatchRequest()
    // returns.
    slot() = std::move(callback);
    RequestCorrector::getInstance().dispatchRequest(
        config::settings().server + "api/global/getAllGlobals.php", "GET",
        [](const engine::net::Event& event) {
            // A copy, so the callback can call getAllGlobals() again and replace the slot while it
            // runs.
            Callback fn = slot();
            if (!fn) return;
            const nlohmann::json table = engine::net::toJson(event);
            if (event.isError) {
                fn(nullptr, table);
                return;
            }
            std::optional<nlohmann::json> record = globalsRecord(event.response);
            // The pointer refers to a local record, so the callback must copy what it wants to
            // keep.
            fn(record ? &*record : nullptr, table);
        });
}

}  // namespace globalService
