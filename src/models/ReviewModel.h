#pragma once

#include "models/Model.h"

// The customer's review of an order.
class ReviewModel : public ModelObject {
  public:
    explicit ReviewModel(nlohmann::json record);
    static const nlohmann::json& translationMap();
    static const Model& mapper();

    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<double> company_rating() const { return number("company_rating"); }
    // Stars, shown on the info tab.
    std::optional<double> driver_rating() const { return number("driver_rating"); }
    std::optional<std::string> comment() const { return text("comment"); }
    const nlohmann::json* time() const { return value("time"); }
};
