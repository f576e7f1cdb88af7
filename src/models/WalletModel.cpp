#include "models/WalletModel.h"

const Model& WalletModel::mapper() {
    static const Model m = makeMapper({{"transactions", "transactions"},
                                       {"available_balance", "available_balance"},
                                       {"pending_balance", "pending_balance"},
                                       {"provider", "provider"}},
                                      {{"transactions", factories::listOnly}});
    return m;
}

WalletModel::WalletModel(nlohmann::json record) : ModelObject("WalletModel") {
    mapper().take_data(fields_, std::move(record));
    // The entries live as models only.
    auto it = fields_.find("transactions");
    if (it == fields_.end()) return;
    for (auto& entry : *it) {
        if (entry.is_object()) transactions_.emplace_back(std::move(entry));
    }
    fields_.erase(it);
}
