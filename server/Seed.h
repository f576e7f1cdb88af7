#pragma once

#include <string>

#include "server/Db.h"

namespace qserver {

// Fills an empty database with the demo sites, accounts and orders. Times are laid out
// around the moment of seeding so that open orders lie ahead and closed ones behind.
void seedDemo(Db& db, const std::string& demoPassword);

}  // namespace qserver
