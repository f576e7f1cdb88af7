#pragma once

// Byte-level text helpers that every layer shares: ASCII case, hexadecimal digits and the
// percent escapes of URLs and form bodies. Bytes outside ASCII are left as they are.
//
//   toLowerAscii("Mailto:X")          == "mailto:x"
//   hexDigitValue('b')                == 11, hexDigitValue('g') == -1
//   formDecode("a+b%26c%2")           == "a b&c%2"   (an incomplete escape stays as written)
//   appendPercentEscape(s, '&')       appends "%26"

#include <functional>
#include <string>
#include <string_view>

namespace engine::text {

std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// 0 to 15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other character.
int hexDigitValue(char c);
// "%" and the byte's two upper-case hexadecimal digits.
void appendPercentEscape(std::string& out, unsigned char byte);

// A form body's text as a server reads it: "+" is a space, "%XX" the byte XX.
std::string formDecode(std::string_view text);
// Calls fn with each "key=value" pair of a form body or query, as written (not decoded); a
// pair without "=" has an empty value. An empty body has one empty pair.
void forEachFormPair(std::string_view body,
                     const std::function<void(std::string_view key, std::string_view value)>& fn);

}  // namespace engine::text
