#pragma once

#include <vector>

#include "models/Model.h"
#include "models/TransactionModel.h"

// The provider's wallet.
class WalletModel : public ModelObject {
  public:
    explicit WalletModel(nlohmann::json record);
    static const Model& mapper();

    // The entries in the server's order (records that are no objects are left out).
    const std::vector<TransactionModel>& transactions() const { return transactions_; }
    std::optional<double> available_balance() const { return number("available_balance"); }
    std::optional<double> pending_balance() const { return number("pending_balance"); }
    const nlohmann::json* provider() const { return value("provider"); }

  private:
    std::vector<TransactionModel> transactions_;
};
