/*
 * Maps a server record onto the model's named fields and then adjusts two of them. The radius gets
 * a default, and the address becomes a model of its own. The record as received is kept beside the
 * fields.
 */
#include "models/UserModel.h"

const Model& UserModel::mapper() {
    static const Model m =
        makeMapper({{"id", "id"},
                    {"firstname", "first_name"},
                    {"lastname", "last_name"},
                    {"site_id", "site_id"},
                    {"role", "role"},
                    {"phone", "phone"},
                    {"email", "email"},
                    {"radius", "service_radius"},
                    {"address", "address"},
                    {"admin", "is_admin"},
                    {"location", "location"},
                    {"app_views", "app_views"},
                    {"language", "language"},
                    {"rating", "average_rating"}},
                   {{"id", factories::toNumber}, {"site_id", factories::toNumber}});
    return m;
}

// raw_ takes its copy before the body moves the record into fill(), so getRaw() still has the
// address after its slot is cleared.
UserModel::UserModel(nlohmann::json record) : ModelObject("UserModel", mapper()), raw_(record) {
    fill(std::move(record));
    if (!number("radius")) *slot("radius") = 0;
    nlohmann::json& address = *slot("address");
    if (!address.is_null()) {
        // An address that does not decode leaves address_ empty, and address() then returns null.
        if (auto decoded = decodeAddressRecord(address)) address_.emplace(std::move(*decoded));
        address = nullptr;  // lives as the model only
    }
}

std::optional<std::int64_t> UserModel::location_id() const {
    const nlohmann::json* id = member(location(), "id");
    return id ? wholeNumber(*id) : std::nullopt;
}

// A missing name counts as empty but the space stays: "Ann" alone gives "Ann ", and no names at
// all give " ".
std::string UserModel::getName() const {
    return firstname().value_or("") + " " + lastname().value_or("");
}
