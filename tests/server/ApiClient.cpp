/*
 * Sends form-encoded POST calls and plain GETs to a server on the loopback address and hands the
 * replies back as JSON. A post is escaped and joined into a body, then goes through postRaw; login
 * is built on loginResult, which is itself a post. Transport failures and unparseable bodies come
 * back as values that isOk rejects, so callers test the envelope and need no exception handling
 * there.
 */
#include "server/ApiClient.h"

#include <cctype>

namespace quillora::test {

std::string formEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: std::isalnum needs a non-negative value, and c >> 4 must stay
    // within 0 to 15 to index hex.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            // '&' is 0x26, so it becomes "%26"; a space becomes "%20", not '+'.
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool isOk(const nlohmann::json& envelope) {
    // The const operator[] needs the key to exist, hence contains first.
    return envelope.is_object() && envelope.contains("status") && envelope["status"] == "ok";
}

ApiClient::ApiClient(const DevServer& server) : client_("127.0.0.1", server.port()) {
    client_.set_read_timeout(10, 0);
}

nlohmann::json ApiClient::post(const std::string& path,
                               const std::map<std::string, std::string>& fields,
                               const std::string& token) {
    std::string body;
    // The map yields keys in sorted order, and they go out unescaped: {note: "a b", id: "5"} gives
    // "id=5&note=a%20b".
    for (const auto& [key, value] : fields) {
        if (!body.empty()) body += '&';
        body += key + "=" + formEscape(value);
    }
    return postRaw(path, body, token);
}

nlohmann::json ApiClient::postRaw(const std::string& path, const std::string& body,
                                  const std::string& token) {
    httplib::Headers headers = {{"X-QV-App", "Quillora v305"}, {"Accept-Language", "en-US"}};
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto res = client_.Post(("/api/v1/" + path).c_str(), headers, body,
                            "application/x-www-form-urlencoded");
    if (!res) return {{"status", -1}, {"message", "Connection Error"}};
    // With exceptions off, a body that is not JSON gives a discarded value. The HTTP status is not
    // looked at.
    return nlohmann::json::parse(res->body, nullptr, false);
}

httplib::Result ApiClient::get(const std::string& pathAndQuery, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return client_.Get(pathAndQuery.c_str(), headers);
}

nlohmann::json ApiClient::loginResult(const std::string& email, const std::string& password) {
    return post("users/login", {{"email", email}, {"password", password}, {"source", "DRIVER_APP"}})
        .value("result", nlohmann::json());
}

std::string ApiClient::login(const std::string& email, const std::string& password) {
    nlohmann::json result = loginResult(email, password);
    if (!result.is_object()) return "";
    for (const auto& token : result["tokens"]) {
        // A login returns one token per site, so the match is by site_id, not by position.
        if (token["site_id"] == result["user"]["site_id"]) return token["token"];
    }
    return "";
}

}  // namespace quillora::test
