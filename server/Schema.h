#pragma once

#include "server/Db.h"

namespace qserver {

// Creates every table when it does not exist yet and adds the columns a database written by an
// older server lacks.
void createSchema(Db& db);

}  // namespace qserver
