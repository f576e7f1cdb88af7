/*
 * Checks a note's length and keeps unsent note texts per order. Reading, storing and clearing each
 * ask draftsOf for the place to use, so the choice between the session's outbox and data_obj is
 * made afresh on every call. Lengths are counted in characters for both the check and its message,
 * so the two agree.
 */
#include "ui/order/info/NoteRules.h"

#include "core/Globals.h"
#include "modules/session/UserSession.h"

namespace ui::info {

namespace {
constexpr const char* kUnsentKey = "note_text";

// The session's outbox, and the order as its number; nothing without either.
outbox::Outbox* draftsOf(const std::string& orderId, std::int64_t& order) {
    session::UserSession* s = session::UserSession::current();
    if (!s || orderId.empty()) return nullptr;
    try {
        std::size_t used = 0;
        order = std::stoll(orderId, &used);
        // The whole id has to be a number: "12a" stops after 2 of 3 characters and gives nullptr,
        // so its text goes to data_obj.
        if (used != orderId.size()) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return &s->outbox();
}
}  // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;  // continuation bytes belong to the character before
    return n;
}

NoteCheck checkNote(std::string_view text) {
    // Both limits are inclusive: 3 and 20000 characters pass, 2 and 20001 do not.
    const std::size_t n = characterCount(text);
    if (n < kNoteMinLength) return NoteCheck::TooShort;
    if (n > kNoteMaxLength) return NoteCheck::TooLong;
    return NoteCheck::Ok;
}

std::string noteTooLongMessage(std::string_view text) {
    return "A note can hold at most " + std::to_string(kNoteMaxLength) +
           " characters. This one has " + std::to_string(characterCount(text)) + ".";
}

std::string unsentNote(const std::string& orderId) {
    std::int64_t order = 0;
    if (outbox::Outbox* box = draftsOf(orderId, order)) return box->draft(order);
    // On a value that is not an object, find gives end(), so this needs no type check first.
    const auto table = data_obj.find(kUnsentKey);
    if (table == data_obj.end() || !table->is_object()) return "";
    const auto it = table->find(orderId);
    return it != table->end() && it->is_string() ? it->get<std::string>() : "";
}

void storeUnsentNote(const std::string& orderId, const std::string& text) {
    if (text.empty()) return clearUnsentNote(orderId);
    std::int64_t order = 0;
    if (outbox::Outbox* box = draftsOf(orderId, order)) return box->setDraft(order, text);
    // Indexing by key throws on JSON such as a number or array, so anything but an object is
    // replaced first, here and for the table.
    if (!data_obj.is_object()) data_obj = nlohmann::json::object();
    nlohmann::json& table = data_obj[kUnsentKey];
    if (!table.is_object()) table = nlohmann::json::object();
    table[orderId] = text;
}

void clearUnsentNote(const std::string& orderId) {
    std::int64_t order = 0;
    if (outbox::Outbox* box = draftsOf(orderId, order)) return box->setDraft(order, "");
    if (!data_obj.is_object()) return;
    const auto table = data_obj.find(kUnsentKey);
    if (table != data_obj.end() && table->is_object()) table->erase(orderId);
}

}  // namespace ui::info
