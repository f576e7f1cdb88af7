#pragma once

#include <string>
#include <vector>

#include "engine/driver/Driver.h"

namespace engine {

// Runs one command line (its words, the command first) against the driver's runtime: "" on
// success, else the failure message; info gets extra output for the "ok" line.
std::string runCommand(Driver& driver, const std::vector<std::string>& words, std::string& info);

}  // namespace engine
