// Outside texts cut for log lines and alerts.
#include <gtest/gtest.h>

#include "core/ShortText.h"

// The limit counts the bytes kept, not the mark added after them: at 10 the result is "vellomar:/"
// plus the original size. A text exactly as long as the limit, 20 bytes at 20, stays whole.
TEST(ShortText, ShortenedCutsLongTextsAndNeverSplitsACharacter) {
    struct Case {
        std::string text;
        size_t max;
        std::string expected;
    } cases[] = {
        {"vellomar://orders/55", 100, "vellomar://orders/55"},
        {"vellomar://orders/55", 20, "vellomar://orders/55"},
        {"vellomar://orders/55", 10, "vellomar:/... (20 bytes)"},
        // "é" is two bytes: a cut inside it backs off to before it.
        {"ab\xC3\xA9"
         "cd",
         3, "ab... (6 bytes)"},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(shortened(c.text, c.max), c.expected) << c.text;
    // The mark "... (100000 bytes)" is 18 characters long.
    EXPECT_EQ(shortened(std::string(100000, 'x'), 300).size(), 300 + 18u);
}

// A title is preferred to the body, script content is skipped even when it holds something like a
// tag, and runs of blanks or line breaks become one space. Plain text passes through the same
// clean-up, and a tag that never closes yields nothing.
TEST(ShortText, ReplyGistTellsWhatAPageSays) {
    struct Case {
        std::string reply;
        std::string expected;
    } cases[] = {
        {"<html><body>Bad Gateway</body></html>", "Bad Gateway"},
        {"<!DOCTYPE html>\n<html><head><title> 502  Bad\nGateway </title><style>p{}</style>"
         "</head><body><h1>502</h1></body></html>",
         "502 Bad Gateway"},
        {"<html><head><script>var a = '<b>';</script></head><body><p>Service <b>down</b>"
         "</p>\n\n<p>for  maintenance</p></body></html>",
         "Service down for maintenance"},
        {"Internal Server Error", "Internal Server Error"},
        {"  Timed   out\n", "Timed out"},
        {"", ""},
        {"<unclosed", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(replyGist(c.reply), c.expected) << c.reply;
    // The size in the mark is that of the extracted text, 50000, not of the page, which is 26
    // bytes longer with its tags.
    const std::string page = "<html><body>" + std::string(50000, 'w') + "</body></html>";
    std::string expected(120, 'w');
    expected.append("... (50000 bytes)");
    EXPECT_EQ(replyGist(page), expected);
}
