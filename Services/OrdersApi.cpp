/*
 * Builds the client's requests from the same pieces: the address from the settings, a form body
 * from the fields, and default headers made anew for each request. The send overloads differ in
 * which api_ call they use and in how the reply comes back to the caller. pick and listText
 * prepare field values before a body is generated from them.
 */
#include "Services/OrdersApi.h"

#include "Services/TokenSource.h"
#include "config.h"
#include "core/Consts.h"
#include "engine/json/Json.h"

std::unique_ptr<OrdersApi> ordersApi;

OrdersApi& OrdersApi::init() {
    if (!ordersApi) ordersApi = std::make_unique<OrdersApi>();
    return *ordersApi;
}

OrdersApi::OrdersApi() {
    api_.enableDebug(DEBUG.ORDERS_API_LOGS);
    api_.printResponseOnly(true);
}

std::string OrdersApi::URL() {
    return config::settings().server + "api/v1/";
}

Headers OrdersApi::getDefaultHeaders() {
    Headers headers = {{"X-QV-App", "Quillora v" + std::to_string(localVersion)}};
    headers = API::getHeaders(std::move(headers));
    API::addBearerAuth(headers, currentToken());
    return headers;
}

// The two values travel in the address and not in a form body, so they are encoded here; a bare
// "&" inside one would start a new parameter.
std::string OrdersApi::uploadUrl(const json& attachmentType, const json& attachmentRelated) {
    auto text = [](const json& value) { return formEncode(formValueText(value)); };
    return URL() + NEWUPLOAD + "?attachment_type=" + text(attachmentType) +
           "&attachment_related=" + text(attachmentRelated);
}

nlohmann::json OrdersApi::pick(const json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? json() : *it;
}

nlohmann::json OrdersApi::listText(const json& list) {
    // Text such as "[1,2]" goes through unchanged, since encoding it again would wrap it in
    // quotes. Null stays null so that the field is left out instead of being sent as the word
    // "null".
    if (list.is_string() || list.is_null()) return list;
    return engine::json::encode(list);
}

RequestId OrdersApi::send(const char* path, const json& fields, ApiCallback callback) {
    return api_.makeDiffApiRequest(URL() + path, API::generateBody(fields), getDefaultHeaders(),
                                   std::move(callback));
}

RequestId OrdersApi::send(const char* path, const json& fields, RawReply reply) {
    // The lists have a cap of their own: a long history is far past what any other reply holds.
    const auto cap = static_cast<std::int64_t>(config::settings().listReplyLimitMb * 1024 * 1024);
    return api_.sendRequest(
        URL() + path, "POST", API::generateBody(fields), getDefaultHeaders(),
        [reply = std::move(reply)](const std::string& text, engine::net::Failure failure,
                                   RequestId id) {
            // When noNetwork is set, a network failure runs only that. Without it the failure
            // still reaches callback, with whatever text came.
            if (failure != engine::net::Failure::None && reply.noNetwork)
                return reply.noNetwork(id);
            if (reply.callback) reply.callback(text, id);
        },
        cap);
}

RequestId OrdersApi::send(const char* path, const json& fields, OutcomeReply reply) {
    return api_.makeOutcomeRequest(URL() + path, API::generateBody(fields), getDefaultHeaders(),
                                   std::move(reply.callback));
}

ApiObservable OrdersApi::send(const char* path, const json& fields, int kind) {
    // The headers, token included, are put together here, when the observable is made, and not
    // when it is subscribed.
    return api_.makeDiffApiRequest(URL() + path, API::generateBody(fields), getDefaultHeaders(),
                                   kind);
}
