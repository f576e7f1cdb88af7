#pragma once

#include "models/Model.h"

// The customer of an order.
class CustomerModel : public ModelObject {
  public:
    explicit CustomerModel(nlohmann::json record);
    static const Model& mapper();

    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<std::string> firstname() const { return text("firstname"); }
    std::optional<std::string> lastname() const { return text("lastname"); }
    std::optional<std::string> email() const { return text("email"); }
    std::optional<std::string> phone() const { return text("phone"); }
    std::optional<std::string> commercial_account() const { return text("commercial_account"); }
    std::optional<double> commercial_account_id() const { return number("commercial_account_id"); }
    std::optional<std::int64_t> site_id() const { return whole("site_id"); }
    std::optional<std::string> warning_message() const { return text("warning_message"); }

    std::string get_name() const;
    // The lower-case query in first name, last name, commercial account or e-mail.
    bool onSearch(std::string_view query) const;
    // An account id is present and is not 1.
    bool is_commercial() const;
};
