#pragma once

#include <cstdint>

#include "server/Db.h"

namespace qserver {

// Whether an order's rush flags make its items use rush prices.
inline bool rushApplies(bool rush, int forceRushStatus) {
    return forceRushStatus == 1 || (forceRushStatus == 0 && rush);
}

// Recomputes every item's unit price, line price and provider pay from the catalogue and the
// order's rush state, then the order's totals (discount, tax, tip, provider pay).
void repriceOrder(Db& db, int64_t orderId);

}  // namespace qserver
