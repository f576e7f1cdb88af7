#pragma once

#include <string>
#include <vector>

#include "engine/driver/Driver.h"

namespace engine {

// Runs one command line (its words, the command first) against the driver's runtime: "" on
// success, else the failure message; info gets extra output for the "ok" line.
std::string runCommand(Driver& driver, const std::vector<std::string>& words, std::string& info);

// The line as the output shows it: a script command's secret arguments as "***", any other line
// as it is.
std::string shownLine(const std::vector<std::string>& words, const std::string& line);

}  // namespace engine
