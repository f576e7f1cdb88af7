/*
 * Stands between callers and the HTTP facility: dispatchRequest first asks tryCorrect for a canned
 * text in data_obj and opens a network request only when there is none. The listener is served
 * either way, but its timing differs, so callers must be ready for it to run inside the call.
 */
#include "Services/RequestCorrector.h"

#include <vector>

#include "core/Globals.h"

RequestCorrector& RequestCorrector::getInstance() {
    static RequestCorrector instance;
    return instance;
}

namespace {

const std::string* textMember(const nlohmann::json& row, const char* key) {
    auto it = row.find(key);
    // Points into the JSON without copying, so the result holds only while that JSON stays
    // unchanged.
    return it != row.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::optional<std::string> RequestCorrector::tryCorrect(std::string_view url,
                                                        std::string_view method) const {
    auto rows = data_obj.find("requests_data");
    if (rows == data_obj.end() || !rows->is_array()) return std::nullopt;
    for (const auto& row : *rows) {
        if (!row.is_object()) continue;
        const std::string* action = textMember(row, "action");
        const std::string* pattern = textMember(row, "url");
        if (!action || !pattern || *action != method || !patternFound(*pattern, url)) continue;
        const std::string* tag = textMember(row, "tag");
        // The first matching row decides. If its tag or text is missing, later rows are not tried
        // and the request goes to the network.
        if (!tag) return std::nullopt;
        const std::string* data = textMember(data_obj, tag->c_str());
        if (!data) return std::nullopt;
        return *data;
    }
    return std::nullopt;
}

std::optional<engine::net::RequestId> RequestCorrector::dispatchRequest(
    const std::string& url, const std::string& method, const engine::net::Listener& listener,
    const Params& params) {
    if (std::optional<std::string> data = tryCorrect(url, method)) {
        engine::net::Event event;
        event.url = url;
        event.status = 200;
        event.response = std::move(*data);
        if (listener) listener(event);
        // The empty result tells the caller that no request is running and the listener has
        // already been served.
        return std::nullopt;
    }
    engine::net::Request request;
    request.method = method;
    request.url = url;
    request.headers = params.headers;
    request.body = params.body;
    // The call's time limit bounds the whole transfer, not only a pause in it.
    request.timeoutMs = request.deadlineMs = static_cast<int>(params.timeout * 1000);
    // A timeout of 10 seconds has become 10000 in both limits.
    return engine::net::request(std::move(request), listener);
}
