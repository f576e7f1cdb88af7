#pragma once

// How the request layer writes values into form bodies and queries. Callers pass plain text;
// these encode it once.
//
//   formEncode("a b&c=d")                          == "a+b%26c%3Dd"
//   formBody({{"id", 7}, {"note", "x+y"}, {"gone", null}}) == "id=7&note=x%2By"

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Form encoding of one key or value (as HTML forms do): ASCII letters, digits and "*-._" stay,
// space becomes "+", every other byte becomes %XX. Line feeds stay line feeds.
std::string formEncode(std::string_view text);
// A field value as text: false "", true "true", numbers with at most 14 significant digits,
// texts as they are, records and lists as JSON text, null "".
std::string formValueText(const nlohmann::json& value);
// Form body of a field table, each key and value form-encoded and joined with "&". Absent
// (null) fields are left out, false is sent empty, true as "true", numbers with at most 14
// significant digits; records and lists are sent as their JSON text.
std::string formBody(const nlohmann::json& fields);
