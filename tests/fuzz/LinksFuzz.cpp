// Arbitrary bytes as a link the app is opened with: split it, match it against every route
// and cut it for the log. Matching is symmetric ("?" works on either side) and a link matches
// itself; the log line stays short and never splits a character.

#include <string>
#include <string_view>

#include "core/ShortText.h"
#include "fuzz/FuzzTarget.h"
#include "models/LinkModel.h"

namespace {

const char* const kPatterns[] = {
    "vellomar://orders",  "vellomar://new-orders", "vellomar://clients",  "vellomar://dashboard",
    "vellomar://profile", "vellomar://wallet",     "vellomar://orders/?", "?://?/?",
};

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

QUILLORA_FUZZ_TARGET(links)(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const LinkModel link(raw);
    FUZZ_CHECK(link.compare(link));
    size_t pieces = link.getPathTable().size() + link.getDomainTable().size();
    for (const char* pattern : kPatterns) {
        const LinkModel p(pattern);
        FUZZ_CHECK(link.compare(p) == p.compare(link));
    }
    // Two halves of the input as two links: still symmetric.
    const LinkModel first(raw.substr(0, size / 2)), second(raw.substr(size / 2));
    FUZZ_CHECK(first.compare(second) == second.compare(first));
    pieces += link.getProtocol().size() + link.getDomain().size() + link.getPath().size();

    const std::string logged = shortened(raw, 300);
    FUZZ_CHECK(logged.size() <= 300 + 32);
    FUZZ_CHECK(size > 300 || logged == raw);
    if (validUtf8(raw)) FUZZ_CHECK(validUtf8(logged));
    return pieces == 0x5eed ? 1 : 0;
}
