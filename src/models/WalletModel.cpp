#include "models/WalletModel.h"

const Model& WalletModel::mapper() {
    static const Model m = makeMapper({{"transactions", "transactions"},
                                       {"available_balance", "available_balance"},
                                       {"pending_balance", "pending_balance"},
                                       {"provider", "provider"}},
                                      {{"transactions", factories::listOnly}});
    return m;
}

WalletModel::WalletModel(const nlohmann::json& record) : ModelObject("WalletModel") {
    mapper().set_data(fields_, record);
    // The entries live as models only.
    auto it = fields_.find("transactions");
    if (it == fields_.end()) return;
    for (const auto& entry : *it) {
        if (entry.is_object()) transactions_.emplace_back(entry);
    }
    fields_.erase(it);
}
