#pragma once

#include "models/Model.h"

// A recent client of the provider.
class ClientModel : public ModelObject {
  public:
    explicit ClientModel(nlohmann::json record);
    static const Model& mapper();

    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<std::string> firstname() const { return text("firstname"); }
    std::optional<std::string> lastname() const { return text("lastname"); }
    std::optional<std::int64_t> location_id() const { return whole("location_id"); }
    std::optional<std::string> sitename() const { return text("sitename"); }
    // 0 as needed, 1 recurring.
    std::optional<double> frequency() const { return number("frequency"); }
    // 0 active, 1 suspended.
    std::optional<double> status() const { return number("status"); }
    std::optional<std::string> phone() const { return text("phone"); }
    // The address record, as received.
    const nlohmann::json& address() const { return object("address"); }
    // The address record as JSON text (sent when an order is created for the client).
    std::string address_json() const;

    std::string get_name() const;
    // "As Needed" / "Recurring"; "" for another value.
    std::string get_frequency() const;
    // "Active" / "Suspended"; "" for another value.
    std::string get_status_string() const;
    // The lower-case query in first name, last name, site name or phone.
    bool onSearch(std::string_view query) const;
};
