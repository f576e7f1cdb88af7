#pragma once

#include "models/Model.h"

// The promotion applied to an order.
class PromoModel : public ModelObject {
  public:
    explicit PromoModel(nlohmann::json record);
    static const Model& mapper();

    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<std::string> name() const { return text("name"); }
    // A fraction (0.15) for "Percentage" promotions, dollars otherwise.
    std::optional<double> amount() const { return number("amount"); }
    std::optional<std::string> message() const { return text("message"); }
    std::optional<std::string> type() const { return text("type"); }

    // "SPRING - 15% off", "SPRING - 5 off".
    std::string get_description() const;
};
