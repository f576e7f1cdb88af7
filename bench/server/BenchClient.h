#pragma once

// Clients of the server benchmarks: the demo provider's token and its headers, and kept-alive
// connections as the app's HTTP stack keeps them.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace bench {

// The demo provider's token for their own site; empty when the sign-in failed.
inline std::string loginToken(int port) {
    httplib::Client client("127.0.0.1", port);
    auto res = client.Post("/api/v1/users/login",
                           "email=guru%40demo.quillora&password=demo1234&source=DRIVER_APP",
                           "application/x-www-form-urlencoded");
    if (!res) return "";
    nlohmann::json reply = nlohmann::json::parse(res->body, nullptr, false);
    if (!reply.is_object() || reply["status"] != "ok") return "";
    for (const auto& token : reply["result"]["tokens"]) {
        if (token["site_id"] == reply["result"]["user"]["site_id"]) return token["token"];
    }
    return "";
}

inline httplib::Headers appHeaders(const std::string& token) {
    return {{"Authorization", "Bearer " + token}, {"X-QV-App", "Quillora v305"}};
}

inline std::unique_ptr<httplib::Client> keptAlive(int port) {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_read_timeout(60, 0);
    return client;
}

}  // namespace bench
