/*
 * Maps catalogue service records to fields and writes the customer and provider rates as text.
 * Both rate methods follow the same steps on different price fields, and custom pricing overrides
 * the amounts in each.
 */
#include "models/ServiceOriginModel.h"

#include "core/NumberText.h"

const Model& ServiceOriginModel::mapper() {
    static const Model m = makeMapper({{"id", "id"},
                                       {"name", "name"},
                                       {"description", "description"},
                                       {"custom_pricing", "custom_pricing"},
                                       {"price", "price"},
                                       {"rush_price", "rush_price"},
                                       {"provider_price", "provider_price"},
                                       {"provider_rush_price", "provider_rush_price"},
                                       {"unit", "unit"},
                                       {"taxable", "taxable"},
                                       {"partial_unit", "partial_unit"},
                                       {"scope", "scope"}});
    return m;
}

ServiceOriginModel::ServiceOriginModel(nlohmann::json record)
    : ModelObject("ServiceOriginModel", mapper()) {
    fill(std::move(record));
}

// For price 1.5, rush price 2 and unit lb, the result is "$1.50 per lb", or "$2.00 per lb" with
// rush set.
std::string ServiceOriginModel::get_rate_description(bool rush) const {
    if (custom_pricing()) return "Custom price";
    // The test is whether a rush price is present, not whether it is above zero, so a rush price
    // of 0 is used. Without one, a rush order falls back to the normal price, and then to 0.
    const double amount = rush && rush_price() ? *rush_price() : price().value_or(0);
    return "$" + formatFixed2(amount) + " per " + unit().value_or("");
}

std::string ServiceOriginModel::get_provider_rate_description(bool rush) const {
    if (custom_pricing()) return "Custom priced";
    // Falls back within the provider's own prices only; the customer's price is never used in its
    // place.
    const double amount =
        rush && provider_rush_price() ? *provider_rush_price() : provider_price().value_or(0);
    return "$" + formatFixed2(amount) + " per " + unit().value_or("");
}

// Tests the same flag as get_format(), so that typed and displayed quantities agree on decimals.
std::string ServiceOriginModel::get_input_type() const {
    return partial_unit() ? "decimal" : "number";
}

std::string ServiceOriginModel::get_format() const {
    return partial_unit() ? "%.2f" : "%d";
}
