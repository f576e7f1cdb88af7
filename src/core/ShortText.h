#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Outside text (links, server replies) made short enough for a log line or an alert.

// The text cut to at most maxBytes (never inside a UTF-8 character), followed by
// "... (N bytes)" when anything was cut.
// shortened("vellomar://orders/55", 10) -> "vellomar:/... (20 bytes)"
std::string shortened(std::string_view text, std::size_t maxBytes);

// What a reply says, in a few words: for an HTML page its title, or else its text without tags;
// white space runs become one space; at most maxBytes as shortened() cuts.
// "<html><head><title>502 Bad Gateway</title></head><body>...</body></html>" -> "502 Bad Gateway"
// "<p>Service <b>down</b></p>" -> "Service down"; "Timed out" -> "Timed out"
std::string replyGist(std::string_view reply, std::size_t maxBytes = 120);
