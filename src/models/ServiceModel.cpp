/*
 * Turns an order item's record into fields and formats its quantity, rate and provider pay as
 * text. The partial_unit flag decides in several methods whether quantities have decimals.
 */
#include "models/ServiceModel.h"

#include "core/NumberText.h"

// Left is the field the accessors ask for, right the key in the record; name, description and
// partial_unit are read from keys with a service_ prefix.
const Model& ServiceModel::mapper() {
    static const Model m = makeMapper({{"id", "id"},
                                       {"service_id", "service_id"},
                                       {"name", "service_name"},
                                       {"description", "service_description"},
                                       {"price", "price"},
                                       {"unitprice", "unitprice"},
                                       {"unit", "unit"},
                                       {"quantity", "quantity"},
                                       {"provider_total", "provider_total"},
                                       {"partial_unit", "service_partial_unit"},
                                       {"taxable", "taxable"}});
    return m;
}

ServiceModel::ServiceModel(nlohmann::json record) : ModelObject("ServiceModel", mapper()) {
    fill(std::move(record));
}

// With partial units 2.5 becomes "2.50", without them "2". A missing quantity counts as 0.
std::string ServiceModel::formatted_quantity() const {
    const double q = quantity().value_or(0);
    return partial_unit() ? formatFixed2(q) : formatTruncated(q);
}

std::string ServiceModel::get_rate_description() const {
    // Having a unit selects the quantity form, which uses unitprice; otherwise price is shown
    // alone. A missing amount prints as $0.00 in both.
    if (auto u = unit()) {
        return formatted_quantity() + " x $" + formatFixed2(unitprice().value_or(0)) + "/" + *u;
    }
    return "$" + formatFixed2(price().value_or(0));
}

std::string ServiceModel::get_provider_pay_description() const {
    return "Your pay: $" + formatFixed2(provider_total().value_or(0));
}

std::string ServiceModel::get_input_type() const {
    return partial_unit() ? "decimal" : "number";
}

// Has to agree with formatted_quantity() and get_input_type(), which branch on the same flag.
std::string ServiceModel::get_format() const {
    return partial_unit() ? "%.2f" : "%d";
}
