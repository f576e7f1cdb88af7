/*
 * Maps the server keys of a client record to field names and derives names, labels and search
 * results from them. The constructor moves the record through the shared mapper into slots, and
 * the getters read those slots on each call.
 */
#include "models/ClientModel.h"

#include "engine/json/Json.h"

const Model& ClientModel::mapper() {
    // Objects keep a pointer to this mapper, so it has to outlive them; a static also builds the
    // table just once.
    static const Model m = makeMapper({{"id", "Id"},
                                       {"firstname", "FirstName"},
                                       {"lastname", "LastName"},
                                       {"location_id", "Location_Id"},
                                       {"sitename", "SiteName"},
                                       {"frequency", "IsRecurring"},
                                       {"status", "IsSuspended"},
                                       {"phone", "Phone"},
                                       {"address", "Address"}});
    return m;
}

ClientModel::ClientModel(nlohmann::json record) : ModelObject("ClientModel", mapper()) {
    fill(std::move(record));
}

std::string ClientModel::address_json() const {
    return engine::json::encode(address());
}

std::string ClientModel::get_name() const {
    // The space stays when a part is missing: no names at all give " ", not "".
    return firstname().value_or("") + " " + lastname().value_or("");
}

std::string ClientModel::get_frequency() const {
    auto f = frequency();
    // An absent value equals neither number and ends as "".
    if (f == 0.0) return "As Needed";
    if (f == 1.0) return "Recurring";
    return "";
}

std::string ClientModel::get_status_string() const {
    auto s = status();
    if (s == 0.0) return "Active";
    if (s == 1.0) return "Suspended";
    return "";
}

bool ClientModel::onSearch(std::string_view query) const {
    return searchFields(*this, {"firstname", "lastname", "sitename", "phone"}, query);
}
