/*
 * Tests the rules for a note's length and the store for unsent texts. Lengths go through a table
 * around both limits, and the store is checked through its functions and directly in the global
 * data it uses.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "ui/order/info/NoteRules.h"

namespace {

using namespace ui::info;

std::string repeat(const std::string& piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// Multi-byte characters count once: two emoji are 8 bytes but only 2 characters and too short,
// while three are enough. At the upper limit, kNoteMaxLength letters of 2 bytes each still pass.
TEST(NoteRules, LengthsCountCharactersNotBytes) {
    struct Case {
        std::string text;
        NoteCheck expected;
    } cases[] = {
        {"", NoteCheck::TooShort},
        {"ab", NoteCheck::TooShort},
        {"abc", NoteCheck::Ok},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", NoteCheck::TooShort},  // two emoji, 8 bytes
        {repeat("\xF0\x9F\x98\x80", 3), NoteCheck::Ok},
        {"a\nb", NoteCheck::Ok},
        {repeat("x", kNoteMaxLength), NoteCheck::Ok},
        {repeat("x", kNoteMaxLength + 1), NoteCheck::TooLong},
        {repeat("\xC3\xA9", kNoteMaxLength), NoteCheck::Ok},  // é, 2 bytes each
        {repeat("\xC3\xA9", kNoteMaxLength + 1), NoteCheck::TooLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkNote(c.text), c.expected) << characterCount(c.text) << " characters";
    EXPECT_EQ(noteTooLongMessage(repeat("x", kNoteMaxLength + 5)),
              "A note can hold at most " + std::to_string(kNoteMaxLength) +
                  " characters. This one has " + std::to_string(kNoteMaxLength + 5) + ".");
}

TEST(NoteRules, UnsentTextsArePerOrderAndExactlyAsTyped) {
    resetGlobals();
    const std::string typed = "a & b = c + 100% \"ok\" \xF0\x9F\x98\x80\nnext line ";
    storeUnsentNote("12", typed);
    storeUnsentNote("13", "other");
    EXPECT_EQ(unsentNote("12"), typed);
    EXPECT_EQ(unsentNote("13"), "other");
    EXPECT_EQ(data_obj["note_text"]["12"], typed);
    storeUnsentNote("13", "");
    EXPECT_EQ(unsentNote("13"), "");
    // Storing an empty text removes the entry rather than keeping an empty one. Reading it still
    // gives "", the same as for an order that never had a text.
    EXPECT_FALSE(data_obj["note_text"].contains("13"));
    clearUnsentNote("12");
    EXPECT_EQ(unsentNote("12"), "");
    EXPECT_EQ(unsentNote("99"), "");
    resetGlobals();
}

}  // namespace
