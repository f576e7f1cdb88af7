#pragma once

#include "models/Model.h"

// A postal address of a user, customer or order, with the texts screens show and the
// directions link of the map service.
class AddressModel : public ModelObject {
  public:
    explicit AddressModel(nlohmann::json record);
    static const Model& mapper();

    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<std::string> name() const { return text("name"); }
    std::optional<std::string> zip() const { return text("zip"); }
    std::optional<std::string> address() const { return text("address"); }
    std::optional<std::string> address2() const { return text("address2"); }
    std::optional<std::string> city() const { return text("city"); }
    std::optional<std::string> state() const { return text("state"); }
    std::optional<double> latitude() const { return number("latitude"); }
    std::optional<double> longitude() const { return number("longitude"); }
    bool is_default() const { return flag("is_default"); }
    // The record exactly as received.
    const nlohmann::json& raw() const { return raw_; }

    // A record with server keys built from the current fields ("zip" back to "zipcode").
    nlohmann::json get_raw() const;
    // Same zip, street, second line, state and city.
    bool isEquals(const AddressModel& other) const;
    // The address's name when not empty, else to_string().
    std::string get_title() const;
    // JSON text of {zipcode, address, address2, state, city} (absent parts left out).
    std::string to_json() const;
    // "12 Main St, Apt 4, Springfield IL 62701"; parts of one character are left out.
    std::string to_string() const;
    // Directions link from this address to the other, or to this address from wherever the
    // device is.
    std::string to_map_string(const AddressModel* other = nullptr) const;

  private:
    nlohmann::json raw_;
};

// The map service's directions address (a setting; it ends in "maps/dir/"). Empty until the
// configuration sets it.
void setDirectionsBaseAddress(std::string address);
const std::string& directionsBaseAddress();

// An address value of a record: a record, or JSON text of one (possibly encoded more than
// once). Anything else gives nothing.
std::optional<nlohmann::json> decodeAddressRecord(const nlohmann::json& value);
