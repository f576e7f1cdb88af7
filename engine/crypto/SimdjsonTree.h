#pragma once

// Inside the engine only: a value of the fast reader's tree built in nlohmann's own types, with
// the kinds nlohmann's parser gives (a non-negative integer is unsigned; a repeated key keeps
// its last value).

#include <simdjson.h>

#include <nlohmann/json.hpp>

namespace engine::json {
nlohmann::json toTree(simdjson::dom::element e);
}
