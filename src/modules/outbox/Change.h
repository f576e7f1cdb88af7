#pragma once

// One change the provider made that goes to the server through the outbox: what it is, for
// which order, what is sent, and how it stands. Changes are kept on disk as JSON records
// (toJson / changeFromJson), so every field here is plain data.
//
// What each kind sends (fields), beside the order's id:
//   status        {"status": name sent, "number": the status number it moves to}
//   finalize      {}
//   note          {"note": text, "user_id": author}
//   photo         {"file": name in the outbox folder, "images_before": [image ids known]}
//   item_change   {"orderitem_id": id, "quantity" or "price": number}
//   item_add      {"service_id": id, "quantity" or "price": number}
//   item_remove   {"orderitem_id": id}
//   rush_waiver   {"user_id": id}
//   time          {"pickup_time" or "dropoff_time": Unix seconds}
//   availability  {"user_id": id, "add_times": [..], "delete_times": [..]} (no order)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace outbox {

enum class Kind {
    Status,
    Finalize,
    Note,
    Photo,
    ItemChange,
    ItemAdd,
    ItemRemove,
    RushWaiver,
    Time,
    Availability
};
// "status", "finalize", "note", ... as stored.
const char* kindName(Kind kind);
std::optional<Kind> kindNamed(std::string_view name);

enum class State { Waiting, Refused };

struct Change {
    std::uint64_t id = 0;  // given by the outbox, in the order made
    Kind kind = Kind::Note;
    std::int64_t order = 0;  // 0: no order's (availability)
    nlohmann::json fields = nlohmann::json::object();
    std::string label;  // how lists and messages name it: "Pick-up Complete", "Note", ...
    double madeAt = 0;  // wall-clock Unix seconds
    State state = State::Waiting;
    // An attempt may have reached the server (a timeout, a cut reply, the app ended while it
    // was out): the order is read back before the change is sent again.
    bool unsure = false;
    std::string refusal;  // the server's message, once refused
};

nlohmann::json toJson(const Change& change);
// Nothing for a record this build cannot read (an unknown kind, a missing id).
std::optional<Change> changeFromJson(const nlohmann::json& record);

// One change of each kind, as the screens make them (label: what the provider tapped).
Change statusStep(std::int64_t order, const std::string& name, int number, std::string label);
Change finalizeStep(std::int64_t order, std::string label);
Change note(std::int64_t order, std::int64_t user, const std::string& text);
Change photo(std::int64_t order, const std::string& file, const nlohmann::json& imagesBefore);
// field: "quantity" or "price".
Change itemChange(std::int64_t order, std::int64_t item, const std::string& field, double value,
                  std::string label);
Change itemAdd(std::int64_t order, std::int64_t service, const std::string& field, double value,
               std::string label);
Change itemRemove(std::int64_t order, std::int64_t item, std::string label);
Change rushWaiver(std::int64_t order, std::int64_t user);
// field: "pickup_time" or "dropoff_time".
Change timeChange(std::int64_t order, const std::string& field, double time, std::string label);
Change availability(std::int64_t user, const nlohmann::json& addTimes,
                    const nlohmann::json& deleteTimes);

// A note's label: "Note" and its first words, quoted ("Note “Gate code 4411”").
std::string noteLabel(const std::string& text);

}  // namespace outbox
