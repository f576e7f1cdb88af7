#pragma once

#include <string_view>

// Whether the pattern occurs anywhere in the text. In a pattern "." matches any character and
// "%" takes the next character literally (a trailing "%" is itself); an empty pattern occurs
// everywhere. patternFound("orders/view", "https://x/api/v1/orders/view") is true;
// patternFound("a%.b", "axb") is false and patternFound("a.b", "axb") true.
bool patternFound(std::string_view pattern, std::string_view text);
