#pragma once

#include "models/Model.h"

// One item of an order's ticket.
class ServiceModel : public ModelObject {
  public:
    explicit ServiceModel(nlohmann::json record);
    static const Model& mapper();

    // Sent as orderitem_id when the item is changed or removed.
    std::optional<std::int64_t> id() const { return whole("id"); }
    // The catalogue service (ServiceOriginModel id).
    std::optional<std::int64_t> service_id() const { return whole("service_id"); }
    std::optional<std::string> name() const { return text("name"); }
    std::optional<std::string> description() const { return text("description"); }
    std::optional<double> price() const { return number("price"); }
    std::optional<double> unitprice() const { return number("unitprice"); }
    // Absent for an item priced as a single amount.
    std::optional<std::string> unit() const { return text("unit"); }
    std::optional<double> quantity() const { return number("quantity"); }
    std::optional<double> provider_total() const { return number("provider_total"); }
    bool partial_unit() const { return flag("partial_unit"); }
    bool taxable() const { return flag("taxable"); }

    // "2 x $1.50/lb", or "$12.00" without a unit.
    std::string get_rate_description() const;
    // "Your pay: $4.50".
    std::string get_provider_pay_description() const;
    // Keyboard kind of the value changer: "decimal" or "number".
    std::string get_input_type() const;
    // "%.2f" or "%d" (a fractional quantity is cut toward zero).
    std::string get_format() const;
    // The quantity written with get_format.
    std::string formatted_quantity() const;
};
