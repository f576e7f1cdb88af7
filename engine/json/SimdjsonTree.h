#pragma once

// Inside the engine only: a value of the fast reader's tree built in nlohmann's own types, with
// the kinds nlohmann's parser gives (a non-negative integer is unsigned; a repeated key keeps
// its last value); and the one parser each thread reads JSON with.

#include <cstddef>
#include <memory>
#include <string_view>

#include <simdjson.h>

#include <nlohmann/json.hpp>

namespace engine::json {

nlohmann::json toTree(simdjson::dom::element e);

// Parses one JSON text with this thread's parser, which keeps its buffers between texts (sized
// for the largest text it was given, up to kKeptParserBytes). A longer text gets a parser of
// its own in `own`, released with it. With `padded`, at least SIMDJSON_PADDING readable bytes
// follow the text, which is then read where it lies instead of copied. The root (and every
// element reached from it) is good until the next parseText on this thread.
inline constexpr std::size_t kKeptParserBytes = 256 * 1024;
simdjson::error_code parseText(std::string_view text, bool padded,
                               std::unique_ptr<simdjson::dom::parser>& own,
                               simdjson::dom::element& root);

}  // namespace engine::json
