#include "models/UserModel.h"

const Model& UserModel::mapper() {
    static const Model m = makeMapper({{"id", "id"},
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
                                      {{"id", factories::toNumber}});
    return m;
}

UserModel::UserModel(nlohmann::json record) : ModelObject("UserModel"), raw_(record) {
    mapper().take_data(fields_, std::move(record));
    if (!number("radius")) fields_["radius"] = 0;
    auto it = fields_.find("address");
    if (it != fields_.end()) {
        if (auto decoded = decodeAddressRecord(*it)) address_.emplace(std::move(*decoded));
        fields_.erase(it);
    }
}

std::optional<std::int64_t> UserModel::location_id() const {
    const nlohmann::json* id = member(location(), "id");
    return id ? wholeNumber(*id) : std::nullopt;
}

std::string UserModel::getName() const {
    return firstname().value_or("") + " " + lastname().value_or("");
}
