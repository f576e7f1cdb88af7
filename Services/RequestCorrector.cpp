#include "Services/RequestCorrector.h"

#include <vector>

#include "core/Globals.h"

RequestCorrector& RequestCorrector::getInstance() {
    static RequestCorrector instance;
    return instance;
}

namespace {

// One pattern position: any character, or this character.
struct PatternChar {
    bool any = false;
    char c = 0;
};

std::vector<PatternChar> compile(std::string_view pattern) {
    std::vector<PatternChar> out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            out.push_back({false, pattern[++i]});
        } else if (pattern[i] == '.') {
            out.push_back({true, 0});
        } else {
            out.push_back({false, pattern[i]});  // a trailing "%" is itself
        }
    }
    return out;
}

const std::string* textMember(const nlohmann::json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

bool patternFound(std::string_view pattern, std::string_view text) {
    const std::vector<PatternChar> p = compile(pattern);
    if (p.empty()) return true;
    if (p.size() > text.size()) return false;
    for (std::size_t start = 0; start + p.size() <= text.size(); ++start) {
        std::size_t k = 0;
        while (k < p.size() && (p[k].any || p[k].c == text[start + k])) ++k;
        if (k == p.size()) return true;
    }
    return false;
}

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
        return std::nullopt;
    }
    engine::net::Request request;
    request.method = method;
    request.url = url;
    request.headers = params.headers;
    request.body = params.body;
    request.timeoutMs = static_cast<int>(params.timeout * 1000);
    return engine::net::request(std::move(request), listener);
}
