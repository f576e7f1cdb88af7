/*
 * Builds the changes that wait to be sent and converts them to and from JSON. The factory
 * functions at the end each pack their arguments into a fields object and pass it to make(), so a
 * kind's field names are decided there. toJson() and changeFromJson() form a pair that must agree
 * on names and types, with kKinds giving the text of each kind in both directions.
 */
#include "modules/outbox/Change.h"

#include <array>
#include <utility>

namespace outbox {

namespace {

using nlohmann::json;

// These texts are the form a kind has in JSON, so renaming one makes records that hold the old
// text unreadable. A new kind needs a row and a larger array size; a spare row would hold a null
// name, which kindNamed() must not compare.
constexpr std::array<std::pair<Kind, const char*>, 10> kKinds = {{
    {Kind::Status, "status"},
    {Kind::Finalize, "finalize"},
    {Kind::Note, "note"},
    {Kind::Photo, "photo"},
    {Kind::ItemChange, "item_change"},
    {Kind::ItemAdd, "item_add"},
    {Kind::ItemRemove, "item_remove"},
    {Kind::RushWaiver, "rush_waiver"},
    {Kind::Time, "time"},
    {Kind::Availability, "availability"},
}};

constexpr std::size_t kLabelWords = 40;  // characters of a note shown in its label

// The id, time, unsure flag and state are not set here and keep the defaults of Change.
Change make(Kind kind, std::int64_t order, json fields, std::string label) {
    Change c;
    c.kind = kind;
    c.order = order;
    c.fields = std::move(fields);
    c.label = std::move(label);
    return c;
}

// Cuts at a character boundary of UTF-8 text.
std::string headOf(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // The limit counts bytes. Bytes of the form 10xxxxxx continue a character, so the cut moves
    // back until it stands before a first byte. With a limit of 40 and a two-byte character at
    // bytes 39 and 40, it moves to 39 and the whole character is dropped.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "…";
}

}  // namespace

const char* kindName(Kind kind) {
    for (const auto& [k, name] : kKinds)
        if (k == kind) return name;
    return "note";
}

std::optional<Kind> kindNamed(std::string_view name) {
    for (const auto& [k, n] : kKinds)
        if (name == n) return k;
    return std::nullopt;
}

json toJson(const Change& c) {
    json j = {{"id", c.id},         {"kind", kindName(c.kind)},
              {"order", c.order},   {"fields", c.fields},
              {"label", c.label},   {"made_at", c.madeAt},
              {"unsure", c.unsure}, {"state", c.state == State::Refused ? "refused" : "waiting"}};
    // Left out when empty; reading gives an empty text back for a missing one.
    if (!c.refusal.empty()) j["refusal"] = c.refusal;
    return j;
}

std::optional<Change> changeFromJson(const json& r) {
    if (!r.is_object()) return std::nullopt;
    const auto id = r.find("id");
    const auto kind = r.find("kind");
    // Id and kind are required, and a record without them or with an unknown kind is dropped
    // whole. The id must be held as an unsigned number, which the JSON parser uses for integers
    // that are not negative, so -1 and 7.0 are both turned down.
    if (id == r.end() || !id->is_number_unsigned() || kind == r.end() || !kind->is_string())
        return std::nullopt;
    const std::optional<Kind> k = kindNamed(kind->get<std::string>());
    if (!k) return std::nullopt;
    Change c;
    c.id = id->get<std::uint64_t>();
    c.kind = *k;
    // From here on a missing field is no reason to reject the record. An order, fields, time or
    // unsure flag of the wrong type is ignored too, and the default stays.
    if (auto o = r.find("order"); o != r.end() && o->is_number_integer())
        c.order = o->get<std::int64_t>();
    if (auto f = r.find("fields"); f != r.end() && f->is_object()) c.fields = *f;
    c.label = r.value("label", std::string());
    if (auto m = r.find("made_at"); m != r.end() && m->is_number()) c.madeAt = m->get<double>();
    if (auto u = r.find("unsure"); u != r.end() && u->is_boolean()) c.unsure = u->get<bool>();
    if (r.value("state", std::string()) == "refused") c.state = State::Refused;
    c.refusal = r.value("refusal", std::string());
    return c;
}

std::string noteLabel(const std::string& text) {
    return "Note “" + headOf(text, kLabelWords) + "”";
}

Change statusStep(std::int64_t order, const std::string& name, int number, std::string label) {
    return make(Kind::Status, order, {{"status", name}, {"number", number}}, std::move(label));
}

Change finalizeStep(std::int64_t order, std::string label) {
    return make(Kind::Finalize, order, json::object(), std::move(label));
}

// The full text travels in the fields; just the label is shortened.
Change note(std::int64_t order, std::int64_t user, const std::string& text) {
    return make(Kind::Note, order, {{"note", text}, {"user_id", user}}, noteLabel(text));
}

// Anything but an array is stored as an empty one, so a reader of images_before can rely on its
// type.
Change photo(std::int64_t order, const std::string& file, const json& imagesBefore) {
    return make(
        Kind::Photo, order,
        {{"file", file}, {"images_before", imagesBefore.is_array() ? imagesBefore : json::array()}},
        "Photo");
}

// The field's name becomes the key: item 12 with "quantity" and 3 gives {"orderitem_id": 12,
// "quantity": 3}. A field named "orderitem_id" would collide with the item's own key.
Change itemChange(std::int64_t order, std::int64_t item, const std::string& field, double value,
                  std::string label) {
    return make(Kind::ItemChange, order, {{"orderitem_id", item}, {field, value}},
                std::move(label));
}

Change itemAdd(std::int64_t order, std::int64_t service, const std::string& field, double value,
               std::string label) {
    return make(Kind::ItemAdd, order, {{"service_id", service}, {field, value}}, std::move(label));
}

Change itemRemove(std::int64_t order, std::int64_t item, std::string label) {
    return make(Kind::ItemRemove, order, {{"orderitem_id", item}}, std::move(label));
}

Change rushWaiver(std::int64_t order, std::int64_t user) {
    return make(Kind::RushWaiver, order, {{"user_id", user}}, "Rush pricing waived");
}

Change timeChange(std::int64_t order, const std::string& field, double time, std::string label) {
    return make(Kind::Time, order, {{field, time}}, std::move(label));
}

// This change belongs to a user and not to an order, so its order is 0.
Change availability(std::int64_t user, const json& addTimes, const json& deleteTimes) {
    return make(Kind::Availability, 0,
                {{"user_id", user},
                 {"add_times", addTimes.is_array() ? addTimes : json::array()},
                 {"delete_times", deleteTimes.is_array() ? deleteTimes : json::array()}},
                "Availability");
}

}  // namespace outbox
