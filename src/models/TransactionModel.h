#pragma once

#include "models/Model.h"

// A wallet entry.
class TransactionModel : public ModelObject {
  public:
    explicit TransactionModel(nlohmann::json record);
    static const Model& mapper();

    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<std::int64_t> order_id() const { return whole("order_id"); }
    std::optional<std::int64_t> provider_id() const { return whole("provider_id"); }
    // Dollars; below zero for a deduction.
    std::optional<double> amount() const { return number("amount"); }
    std::optional<std::string> description() const { return text("description"); }
    // Unix seconds (numeric texts are converted).
    std::optional<double> unixtime() const { return numeric("unixtime"); }
    const nlohmann::json* is_active() const { return value("is_active"); }
    const nlohmann::json* status() const { return value("status"); }
    // Unix seconds until which the amount is pending; 0 when not pending.
    double pending_till() const { return numeric("pending_till").value_or(0); }
};
