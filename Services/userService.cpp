#include "Services/userService.h"

#include "Services/API.h"
#include "Services/TokenSource.h"
#include "config.h"
#include "core/NumberText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/native/Alerts.h"

namespace userService {
namespace {
Callback& slot() {
    static Callback callback;
    return callback;
}

void deliver(std::optional<double> result) {
    // Copied first, so the callback may start another update that replaces the slot.
    Callback fn = slot();
    if (fn) fn(result);
}
}  // namespace

std::string updateUserUrl(const nlohmann::json& userId, const std::string& column,
                          const nlohmann::json& newValue) {
    // Each value is encoded on its own, so an "&" inside one can't start a new parameter.
    return config::settings().server + "api/user/updateUser.php?" +
           "user=" + formEncode(formValueText(userId)) + "&" + "column=" + formEncode(column) +
           "&new=" + formEncode(formValueText(newValue));
}

void updateUser(const nlohmann::json& userId, Callback callback, const std::string& column,
                const nlohmann::json& newValue) {
    if (!callback) {
        engine::native::showAlert(
            "Syntax Error", "Parameters incorrect. Please send (function callback) to updateUser()",
            {"Ok"});
        return;
    }
    slot() = std::move(callback);
    engine::net::Request request;
    request.method = "GET";
    request.url = updateUserUrl(userId, column, newValue);
    API::addBearerAuth(request.headers, currentToken());
    if (request.headers.count("Authorization") && !config::secureEnough(request.url)) {
        engine::log::line("Refused to send a token in the clear to " + request.url +
                          ": the address is plain http and not loopback (set allow_cleartext to "
                          "allow it)");
        engine::loop().post([] { deliver(0); });
        return;
    }
    engine::net::request(std::move(request), [](const engine::net::Event& event) {
        if (event.isError) {
            engine::log::line("Network error: " + event.response);
            deliver(0);
            return;
        }
        deliver(toNumber(std::string_view(event.response)));
    });
}

}  // namespace userService
