#pragma once

#include <string>

#include "server/Db.h"

namespace qserver {

// Fills an empty database with the demo sites, accounts and orders. Times are laid out
// around the moment of seeding so that open orders lie ahead and closed ones behind.
// extraOrders more orders of the demo provider, over every status, follow the demo's own.
// Runs inside the caller's transaction.
void seedDemo(Db& db, const std::string& demoPassword, int extraOrders = 0);

}  // namespace qserver
