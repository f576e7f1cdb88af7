/*
 * Fills the wallet's fields from a server record and turns its transaction list into models. The
 * constructor moves each entry out of the field's slot, so the vector is the one place that holds
 * them afterwards.
 */
#include "models/WalletModel.h"

const Model& WalletModel::mapper() {
    static const Model m = makeMapper({{"transactions", "transactions"},
                                       {"available_balance", "available_balance"},
                                       {"pending_balance", "pending_balance"},
                                       {"provider", "provider"}},
                                      {{"transactions", factories::listOnly}});
    return m;
}

WalletModel::WalletModel(nlohmann::json record) : ModelObject("WalletModel", mapper()) {
    fill(std::move(record));
    // The entries live as models only.
    nlohmann::json& entries = *slot("transactions");
    // A null slot has no elements to iterate, so a wallet without transactions simply ends with an
    // empty vector.
    for (auto& entry : entries) {
        if (entry.is_object()) transactions_.emplace_back(std::move(entry));
    }
    entries = nullptr;
}
