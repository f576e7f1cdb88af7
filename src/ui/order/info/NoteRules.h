#pragma once

// What the note editor accepts, and the unsent texts it keeps per order.
//
// A note is sent exactly as typed: no trimming and no encoding here (the request layer encodes
// every field once). Lengths count characters (UTF-8 code points), as the server does, so
// "😀😀😀" is three characters and a valid note.

#include <cstddef>
#include <string>
#include <string_view>

namespace ui::info {

// The longest note the server stores (its limit for the field "note").
inline constexpr std::size_t kNoteMaxLength = 20000;
// Shorter texts are not sent (the tick does nothing).
inline constexpr std::size_t kNoteMinLength = 3;

inline const std::string kNoteTooLongTitle = "Note Too Long";

enum class NoteCheck { TooShort, TooLong, Ok };

// Characters of a UTF-8 text; a stray byte counts as one.
std::size_t characterCount(std::string_view text);
NoteCheck checkNote(std::string_view text);
// "A note can hold at most 2000 characters. This one has 2001."
std::string noteTooLongMessage(std::string_view text);

// The text typed for an order and not sent yet: in the signed-in provider's outbox (on disk, for
// them alone), else in "note_text" of data_obj for the run (keyed by the order id as text). An
// empty text removes it.
std::string unsentNote(const std::string& orderId);
void storeUnsentNote(const std::string& orderId, const std::string& text);
void clearUnsentNote(const std::string& orderId);

}  // namespace ui::info
