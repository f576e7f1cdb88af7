#pragma once

// ASCII lower case for what the backend compares without regard to case (e-mails, view tags,
// field names, addresses). Bytes outside ASCII stay as they are, whatever the C locale says.
//
//   lowerAscii("Guru@Demo.Quillora") == "guru@demo.quillora"

#include <string>
#include <string_view>

namespace qserver {

inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

}  // namespace qserver
