/*
 * Maps wallet records to fields of the same names; the table names no factories, and numeric texts
 * in the time fields are converted by the accessors that read them.
 */
#include "models/TransactionModel.h"

const Model& TransactionModel::mapper() {
    // Each accessor looks up the left-hand name, so renaming one here means changing its accessor
    // too.
    static const Model m = makeMapper({{"id", "id"},
                                       {"order_id", "order_id"},
                                       {"provider_id", "provider_id"},
                                       {"amount", "amount"},
                                       {"description", "description"},
                                       {"unixtime", "unixtime"},
                                       {"is_active", "is_active"},
                                       {"status", "status"},
                                       {"pending_till", "pending_till"}});
    return m;
}

TransactionModel::TransactionModel(nlohmann::json record)
    : ModelObject("TransactionModel", mapper()) {
    fill(std::move(record));
}
