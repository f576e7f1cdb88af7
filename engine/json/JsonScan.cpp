#include "engine/json/JsonScan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::json::scan {

namespace {

// The bytes of one 64-byte block that matter here, a bit each (bit i is byte i). "[" and "]"
// are "{" and "}" with bit 5 clear, and no other byte becomes either with it set.
struct Marks {
    std::uint64_t quote = 0, backslash = 0, open = 0, close = 0;
};

Marks marksBytewise(const char* block) {
    Marks m;
    for (int i = 0; i < 64; ++i) {
        const auto c = static_cast<unsigned char>(block[i]);
        const std::uint64_t bit = std::uint64_t{1} << i;
        m.quote |= c == '"' ? bit : 0;
        m.backslash |= c == '\\' ? bit : 0;
        m.open |= (c | 0x20) == '{' ? bit : 0;
        m.close |= (c | 0x20) == '}' ? bit : 0;
    }
    return m;
}

#if defined(__SSE2__)
Marks marksVector(const char* block) {
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    const __m128i fold = _mm_set1_epi8(0x20), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    const auto bits = [](__m128i equal, int shift) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(equal))) << shift;
    };
    Marks m;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        const __m128i folded = _mm_or_si128(v, fold);
        m.quote |= bits(_mm_cmpeq_epi8(v, quote), 16 * i);
        m.backslash |= bits(_mm_cmpeq_epi8(v, backslash), 16 * i);
        m.open |= bits(_mm_cmpeq_epi8(folded, open), 16 * i);
        m.close |= bits(_mm_cmpeq_epi8(folded, close), 16 * i);
    }
    return m;
}
#endif

// The bytes a backslash escapes: the one after each backslash that is not itself escaped.
// `carry` comes in set when the block before ended with an escaping backslash, and goes out
// set when this one does. Backslashes are rare, so they are taken one at a time.
std::uint64_t escapedBytes(std::uint64_t backslash, bool& carry) {
    std::uint64_t escaped = 0;
    if (carry) {
        escaped = 1;
        backslash &= ~std::uint64_t{1};
    }
    carry = false;
    while (backslash) {
        const int i = std::countr_zero(backslash);
        if (i == 63) {
            carry = true;
            break;
        }
        escaped |= std::uint64_t{2} << i;
        backslash &= ~((std::uint64_t{4} << i) - 1);  // this one and the byte it escapes
    }
    return escaped;
}

// Bit i set when an odd number of the bits 0..i are: with the quotes, the bytes inside strings
// (an opening quote counts as inside, a closing one as outside).
std::uint64_t prefixXor(std::uint64_t x) {
    for (int shift = 1; shift < 64; shift *= 2) x ^= x << shift;
    return x;
}

// Past the bracket that closes the one at `at`, or kNone.
template <Marks (*mark)(const char*)>
std::size_t closingEnd(std::string_view text, std::size_t at) {
    const char* s = text.data();
    const std::size_t n = text.size();
    std::uint64_t inString = 0;  // all ones while a string runs on from the block before
    bool carry = false;
    std::size_t depth = 0;
    char tail[64];
    for (std::size_t from = at; from < n; from += 64) {
        const char* block = s + from;
        if (n - from < 64) {  // the last bytes, padded with spaces, which change nothing
            std::memset(tail, ' ', sizeof tail);
            std::memcpy(tail, block, n - from);
            block = tail;
        }
        const Marks m = mark(block);
        const std::uint64_t strings =
            prefixXor(m.quote & ~escapedBytes(m.backslash, carry)) ^ inString;
        inString = static_cast<std::uint64_t>(static_cast<std::int64_t>(strings) >> 63);
        const std::uint64_t opens = m.open & ~strings, closes = m.close & ~strings;
        for (std::uint64_t brackets = opens | closes; brackets; brackets &= brackets - 1) {
            const std::uint64_t bit = brackets & (~brackets + 1);
            if (opens & bit) {
                ++depth;
            } else if (--depth == 0) {
                return from + static_cast<std::size_t>(std::countr_zero(bit)) + 1;
            }
        }
    }
    return kNone;
}

template <Marks (*mark)(const char*)>
std::size_t end(std::string_view text, std::size_t at) {
    if (at >= text.size()) return kNone;
    const char c = text[at];
    if (c == '"') return stringEnd(text, at);
    if (c == '{' || c == '[') return closingEnd<mark>(text, at);
    while (at < text.size()) {
        const char b = text[at];
        if (b == ' ' || b == '\n' || b == '\r' || b == '\t' || b == ',' || b == ']' || b == '}')
            break;
        ++at;
    }
    return at;
}

}  // namespace

std::size_t stringEnd(std::string_view text, std::size_t at) {
    for (++at; at < text.size(); ++at) {
        if (text[at] == '"') return at + 1;
        if (text[at] == '\\') ++at;
    }
    return kNone;
}

std::size_t valueEnd(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
    return end<marksVector>(text, at);
#else
    return end<marksBytewise>(text, at);
#endif
}

std::size_t valueEndBytewise(std::string_view text, std::size_t at) {
    return end<marksBytewise>(text, at);
}

}  // namespace engine::json::scan
