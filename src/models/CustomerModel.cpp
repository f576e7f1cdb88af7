/*
 * Wraps a customer record, moving its values into the mapped fields on construction, and answers
 * name, search and account questions from them.
 */
#include "models/CustomerModel.h"

const Model& CustomerModel::mapper() {
    static const Model m = makeMapper({{"id", "id"},
                                       {"firstname", "firstname"},
                                       {"lastname", "lastname"},
                                       {"email", "email"},
                                       {"phone", "phone"},
                                       {"commercial_account", "commercial_account"},
                                       {"commercial_account_id", "commercial_account_id"},
                                       {"site_id", "site_id"},
                                       {"warning_message", "commercial_account_warning_message"}});
    return m;
}

CustomerModel::CustomerModel(nlohmann::json record) : ModelObject("CustomerModel", mapper()) {
    fill(std::move(record));
}

std::string CustomerModel::get_name() const {
    // The blank is added even when a name is missing, so a customer without names gives " " and
    // not an empty text.
    return firstname().value_or("") + " " + lastname().value_or("");
}

bool CustomerModel::onSearch(std::string_view query) const {
    return searchFields(*this, {"firstname", "lastname", "commercial_account", "email"}, query);
}

bool CustomerModel::is_commercial() const {
    // The id must be a JSON number: 7 is commercial, while 1, a missing id and the text "7" are
    // not.
    auto account = commercial_account_id();
    return account.has_value() && *account != 1;
}
