/*
 * Sends the password-reset request through one shared API object, in a callback form and an
 * observable form that build the same address, body and headers.
 */
#include "Services/UserApi.h"

#include "config.h"
#include "core/Consts.h"

std::unique_ptr<UserApi> userApi;

UserApi& UserApi::init() {
    // Resetting the global pointer makes the next call build a new object and leaves earlier
    // references dangling.
    if (!userApi) userApi = std::make_unique<UserApi>();
    return *userApi;
}

UserApi::UserApi() {
    api_.enableDebug(DEBUG.USERS_API_LOGS);
}

std::string UserApi::URL() {
    // No slash is added, so the server setting must end with one.
    return config::settings().server + "api/";
}

Headers UserApi::getDefaultHeaders() {
    return API::getHeaders({{"X-QV-App", "Quillora v" + std::to_string(localVersion)}});
}

RequestId UserApi::resetPassword(const std::string& email, ApiCallback callback) {
    return api_.makeDiffApiRequest(URL() + RESET_PASSWORD, API::generateBody({{"email", email}}),
                                   getDefaultHeaders(), std::move(callback));
}

ApiObservable UserApi::resetPassword(const std::string& email, int kind) {
    return api_.makeDiffApiRequest(URL() + RESET_PASSWORD, API::generateBody({{"email", email}}),
                                   getDefaultHeaders(), kind);
}
