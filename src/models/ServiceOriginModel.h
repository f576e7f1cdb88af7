#pragma once

#include "models/Model.h"

// A service of the site's catalogue that can be added to an order.
class ServiceOriginModel : public ModelObject {
  public:
    explicit ServiceOriginModel(nlohmann::json record);
    static const Model& mapper();

    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<std::string> name() const { return text("name"); }
    std::optional<std::string> description() const { return text("description"); }
    bool custom_pricing() const { return flag("custom_pricing"); }
    std::optional<double> price() const { return number("price"); }
    std::optional<double> rush_price() const { return number("rush_price"); }
    std::optional<double> provider_price() const { return number("provider_price"); }
    std::optional<double> provider_rush_price() const { return number("provider_rush_price"); }
    std::optional<std::string> unit() const { return text("unit"); }
    bool taxable() const { return flag("taxable"); }
    bool partial_unit() const { return flag("partial_unit"); }
    const nlohmann::json* scope() const { return value("scope"); }

    // "Custom price" or "$1.50 per lb" (the rush price when rush is set and there is one).
    std::string get_rate_description(bool rush = false) const;
    // "Custom priced" or "$0.75 per lb" from the provider's prices.
    std::string get_provider_rate_description(bool rush = false) const;
    // Keyboard kind for quantities: "decimal" or "number".
    std::string get_input_type() const;
    // Quantity display format: "%.2f" or "%d".
    std::string get_format() const;
};
