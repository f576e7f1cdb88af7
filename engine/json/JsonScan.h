#pragma once

// Where a JSON value ends, found without parsing it: only strings (with their escapes) and the
// nesting of brackets are followed, 64 bytes at a time. What lies in between is not checked
// here; the list reader hands exactly the value's text to the parser, which does.
//
//   valueEnd(R"({"a":"}"} ,)", 0)   // 9: past the closing brace
//   valueEnd("12 ,", 0)             // 2: a word or number runs to a space, comma or bracket
//   valueEnd(R"(["a)", 0)           // kNone: the text ends first

#include <cstddef>
#include <string_view>

namespace engine::json::scan {

inline constexpr std::size_t kNone = std::string_view::npos;

// Past the end of the value that starts at `at` (not a space), or kNone.
std::size_t valueEnd(std::string_view text, std::size_t at);
// The same, with the 64-byte blocks classified byte by byte: what a machine without the
// vector instructions used runs, callable on every machine so tests compare the two.
std::size_t valueEndBytewise(std::string_view text, std::size_t at);

// Past the closing quote of the string whose opening quote is at `at`, or kNone.
std::size_t stringEnd(std::string_view text, std::size_t at);

}  // namespace engine::json::scan
