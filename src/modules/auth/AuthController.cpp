/*
 * Sends the login, user and sign-out requests through OrdersApi and unpacks the JSON envelopes
 * that come back. A login reply must hold an object at "user" inside "result", a user reply an
 * object at "result" itself; without it the error action runs at once. Otherwise a shared user
 * model is built and handed on through the engine's event loop. The class has no fields, so
 * whatever a reply needs travels in the captured actions.
 */
#include "modules/auth/AuthController.h"

#include "Services/OrdersApi.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr double kSuccessDelayMs = 10;
const char* const kUnknownError = "Unknown error";

// The pointer leads into the record itself, so it is good only while the envelope lives. A missing
// key, a null and a value of another type all give nullptr, which leaves callers a single test.
const nlohmann::json* objectMember(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it != record.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace

// A user without a site gets no token, even when some token has no site either. For site 7 and
// tokens of sites 3, 7 and 7, the second token is returned.
std::optional<TokenModel> AuthController::getLatestToken(const UserModel& user,
                                                         const std::vector<TokenModel>& tokens) {
    const std::optional<std::int64_t> site = user.site_id();
    if (!site) return std::nullopt;
    for (const TokenModel& token : tokens) {
        if (token.site_id() == site) return token;
    }
    return std::nullopt;
}

void AuthController::loginUser(const std::string& email, const std::string& password,
                               LoginSuccess onSuccess, ErrorAction onError) {
    OrdersApi::init()
        .loginUser(email, password)
        .subscribe(
            [onSuccess, onError](const ApiResponse& reply) {
                const nlohmann::json* result = objectMember(reply.envelope, "result");
                const nlohmann::json* record = result ? objectMember(*result, "user") : nullptr;
                if (!record) {
                    if (onError) onError(kUnknownError);
                    return;
                }
                auto user = std::make_shared<UserModel>(*record);
                const std::vector<TokenModel> tokens =
                    recordsAs<TokenModel>(result->value("tokens", nlohmann::json()));
                // Finding no token for the user's site is still a success: the empty optional is
                // passed on with the user.
                std::optional<TokenModel> token = getLatestToken(*user, tokens);
                engine::loop().setTimeout(kSuccessDelayMs, [onSuccess, user, token] {
                    if (onSuccess) onSuccess(user, token);
                });
            },
            [onError](const std::string& message) {
                if (onError) onError(message);
            });
}

void AuthController::logoutUser() {
    OrdersApi::init().logoutUser(ApiCallback{[](const nlohmann::json& envelope, RequestId) {
        engine::log::line(isSuccessEnvelope(envelope) ? "Signed out at the service"
                                                      : "The service did not confirm the sign-out");
    }});
}

void AuthController::getUser(UserSuccess onSuccess, ErrorAction onError, ErrorAction onNoNetwork) {
    OrdersApi::init().getUser(
        OutcomeReply{[onSuccess, onError, onNoNetwork](const ApiOutcome& outcome, RequestId) {
            // Without onNoNetwork a network failure goes on to the next test and ends in onError.
            if (outcome.networkFailure() && onNoNetwork) return onNoNetwork("Connection Error");
            if (!outcome.ok()) {
                if (onError) onError(envelopeFailureText(outcome.envelope));
                return;
            }
            const nlohmann::json* record = objectMember(outcome.envelope, "result");
            if (!record) {
                if (onError) onError(kUnknownError);
                return;
            }
            auto user = std::make_shared<UserModel>(*record);
            engine::loop().setTimeout(kSuccessDelayMs, [onSuccess, user] {
                if (onSuccess) onSuccess(user);
            });
        }});
}
