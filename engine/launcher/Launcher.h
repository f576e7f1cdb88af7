#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class Runtime;

// Command-line options every start of the app understands. Options the engine does not know
// (app settings such as --server) are kept in `settings` without their dashes. The phone's
// system is --phone-os android|ios; --platform is the same option under its older name (Qt
// never sees the command line, so its own -platform cannot take it).
struct LaunchOptions {
    bool headless = false;
    std::string script;    // driver script to run (headless or window)
    std::string shotsDir;  // where `shot` writes
    std::string platform = "android";
    int pixelWidth = 1080;
    int pixelHeight = 1920;
    std::string dataDir;
    std::string resourceDir;
    std::map<std::string, std::string> settings;
};

// Parses argv; returns false with a message for malformed options.
bool parseLaunchOptions(int argc, char** argv, LaunchOptions& out, std::string& error);

// Creates the Qt application and the runtime the options ask for (the window when a display
// is there, else headless with a log line saying so), calls start, then runs the driver script
// or the window until the app is left. Returns the process exit code.
int launch(int argc, char** argv, const std::function<void(Runtime&, const LaunchOptions&)>& start);

}  // namespace engine
