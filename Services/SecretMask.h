#pragma once

// What the debug log shows of requests and replies: every password, token and Authorization
// value masked, in form bodies, JSON records (whatever the secret holds) and plain text.
//
//   maskedBody("email=a%40b&password=x")   == "email=a%40b&password=********"
//   maskedJson({{"token", {"a", "b"}}})    == {{"token", "********"}}

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

std::string maskedBody(std::string_view body);
nlohmann::json maskedJson(nlohmann::json value);
std::string maskedText(std::string_view text);

// Whether a form body has a field whose decoded name holds "password" (any case).
bool bodyHasPassword(std::string_view body);
