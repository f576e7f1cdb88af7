#pragma once

#include "server/Db.h"

namespace qserver {

// Creates every table when it does not exist yet. Returns true when the database was empty.
bool createSchema(Db& db);

}  // namespace qserver
