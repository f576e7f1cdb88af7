/*
 * Boils outside text down to one short line. A reply that starts like HTML is reduced to its
 * title, or to its tagless text when no usable title is found; other replies go straight on. Each
 * path then collapses white space before cutting, so the byte limit is spent on words and not on
 * page layout.
 */
#include "core/ShortText.h"

#include "engine/core/AsciiText.h"

namespace {

bool looksLikeHtml(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

// The text between the tags, the contents of script and style blocks left out.
std::string withoutTags(std::string_view html) {
    // Searched in place of html for case-blind matches; lowering ASCII letters keeps the length,
    // so positions found here are valid in html too.
    const std::string lower = engine::text::toLowerAscii(html);
    std::string out;
    size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            out += html[i++];
            continue;
        }
        for (const char* block : {"script", "style"}) {
            if (lower.compare(i + 1, std::char_traits<char>::length(block), block) == 0) {
                const size_t close = lower.find(std::string("</") + block, i);
                // Jumps to the closing tag, whose ">" is then found below, so the block's contents
                // are never copied. An unclosed block swallows the rest of the page.
                i = close == std::string::npos ? html.size() : close;
                break;
            }
        }
        const size_t end = html.find('>', i);
        i = end == std::string_view::npos ? html.size() : end + 1;
        // Keeps words on either side of a tag apart: "one<br>two" becomes "one two".
        out += ' ';
    }
    return out;
}

std::string collapsedSpace(std::string_view text) {
    std::string out;
    bool space = false;
    // The type is unsigned because isspace is undefined for negative values, which bytes of UTF-8
    // text can be in a plain char.
    for (unsigned char c : text) {
        if (std::isspace(c)) {
            // A space is only noted here and written before the next visible character, so leading
            // and trailing runs vanish.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

std::string shortened(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte to be dropped, and it exists because the text is longer than
    // maxBytes. The note added at the end comes on top of that limit.
    size_t cut = maxBytes;
    // Back off continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string replyGist(std::string_view reply, std::size_t maxBytes) {
    if (!looksLikeHtml(reply)) return shortened(collapsedSpace(reply), maxBytes);
    const std::string lower = engine::text::toLowerAscii(reply);
    const size_t title = lower.find("<title");
    if (title != std::string::npos) {
        const size_t start = lower.find('>', title);
        const size_t end = lower.find("</title", title);
        // The order check keeps the length below from wrapping when the first ">" lies beyond the
        // closing tag. A blank title falls through to the page text.
        if (start != std::string::npos && end != std::string::npos && start < end) {
            std::string text = collapsedSpace(reply.substr(start + 1, end - start - 1));
            if (!text.empty()) return shortened(text, maxBytes);
        }
    }
    return shortened(collapsedSpace(withoutTags(reply)), maxBytes);
}
