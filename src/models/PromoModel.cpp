/*
 * Maps promotion records to fields and builds the line that describes the discount.
 */
#include "models/PromoModel.h"

#include "core/NumberText.h"

const Model& PromoModel::mapper() {
    static const Model m = makeMapper({{"id", "id"},
                                       {"name", "name"},
                                       {"amount", "amount"},
                                       {"message", "message"},
                                       {"type", "type"}});
    return m;
}

PromoModel::PromoModel(nlohmann::json record) : ModelObject("PromoModel", mapper()) {
    fill(std::move(record));
}

// The type must be exactly "Percentage" for the amount to be scaled, so 0.15 gives 15%; another or
// absent type prints the amount unscaled. A missing amount counts as 0 and a missing name leaves
// the text before the dash empty.
std::string PromoModel::get_description() const {
    const double value = amount().value_or(0);
    const std::string off =
        type() == "Percentage" ? numberToText(value * 100) + "%" : numberToText(value);
    return name().value_or("") + " - " + off + " off";
}
