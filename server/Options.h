#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qserver {

struct Options {
    int port = 8080;
    std::string db = ":memory:";
    std::string seed = "demo";  // "demo" or "empty"
    std::string logFile;
    std::string faults;
    // Serves /control/faults, which changes the fault plan while running (tests).
    bool control = false;
    std::string demoPassword = "demo1234";
    std::vector<int> acceptVersions{305};
    int threads = 256;
    // How long a sign-in's tokens are accepted.
    int64_t tokenLifetimeSeconds = 30 * 24 * 3600;
    // Extra orders for the demo provider, for list and memory budgets of the app.
    int extraOrders = 0;
    // Every accept is refused as if another provider had taken the order a moment earlier (the
    // order itself stays as it is).
    bool rivalAccepts = false;
    // Address the pages and records name; defaults to the bound loopback address.
    std::string publicUrl;
};

// Parses the command line; on a mistake returns nothing and sets error.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

std::string usageText();

}  // namespace qserver
