#pragma once

#include "models/AddressModel.h"
#include "models/Model.h"

// The signed-in provider as the server describes them.
class UserModel : public ModelObject {
  public:
    explicit UserModel(nlohmann::json record);
    static const Model& mapper();

    // Numeric texts are converted.
    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<std::string> firstname() const { return text("firstname"); }
    std::optional<std::string> lastname() const { return text("lastname"); }
    std::optional<std::int64_t> site_id() const { return whole("site_id"); }
    std::optional<std::string> role() const { return text("role"); }
    std::optional<std::string> phone() const { return text("phone"); }
    std::optional<std::string> email() const { return text("email"); }
    // Miles served; 0 when the record has none.
    double radius() const { return number("radius").value_or(0); }
    const AddressModel* address() const { return address_ ? &*address_ : nullptr; }
    bool admin() const { return flag("admin"); }
    // The provider's location record; its id selects the new orders shown.
    const nlohmann::json& location() const { return object("location"); }
    std::optional<std::int64_t> location_id() const;
    // Lower-case view tag -> 0, 1 or 2.
    const nlohmann::json& app_views() const { return object("app_views"); }
    // Entries {name, type "TEXT"/"BOOL", label, value}.
    const nlohmann::json& language() const { return list("language"); }
    std::optional<double> rating() const { return number("rating"); }

    std::string getName() const;
    // The role is exactly "Guru".
    bool is_guru() const { return role() == "Guru"; }
    const nlohmann::json& getRaw() const { return raw_; }

  private:
    nlohmann::json raw_;
    std::optional<AddressModel> address_;
};
