#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "DevServer.h"

namespace quillora::test {

// Form-encoded v1 calls against a running DevServer, as the app makes them.
class ApiClient {
  public:
    explicit ApiClient(const DevServer& server);

    // POST api/v1/<path> with the fields (escaped here), bearer token when given.
    nlohmann::json post(const std::string& path, const std::map<std::string, std::string>& fields,
                        const std::string& token = "");
    // Raw body (already encoded), for bodies the helper would not build.
    nlohmann::json postRaw(const std::string& path, const std::string& body,
                           const std::string& token = "");
    // The reply of a GET.
    httplib::Result get(const std::string& pathAndQuery, const std::string& token = "");
    // Signs in and returns the token of the user's own site.
    std::string login(const std::string& email, const std::string& password = "demo1234");
    // The login reply's result.
    nlohmann::json loginResult(const std::string& email, const std::string& password = "demo1234");

    httplib::Client& http() { return client_; }

  private:
    httplib::Client client_;
};

// The text with every byte but letters and digits percent-encoded.
std::string formEscape(const std::string& text);
bool isOk(const nlohmann::json& envelope);

}  // namespace quillora::test
