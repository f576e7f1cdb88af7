#pragma once

// App-wide constants set once at start. Values that depend on the device (directories,
// platform, screen metrics) come from the engine's device facts and are not here.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The build's version for the version gate and the app header.
inline constexpr int localVersion = 305;

// Save file.
inline const std::string save_fname = "qv-app";
inline constexpr int saves_version = 1;
extern bool saving_allowed;

inline const std::string PLATFORM_IOS = "ios";
inline const std::string PLATFORM_ANDROID = "android";

// Folder prefixes of shipped images, sounds and data files.
inline const std::string img = "img/";
inline const std::string sfx = "sounds/";
inline const std::string dat = "data/";

// Fonts. "system" and "system-bold" are resolved by the engine to the platform's fonts.
inline const std::string mainFont = "SFUIText-Regular";
inline const std::string font = "system";
inline const std::string thinFont = "SF UI Display Light";
inline constexpr int fontSize = 27;

struct FontStyle {
    std::string font;
    double size = 0;
};

// A0..A9, B0..B9, GOTHIC_A0..9, GOTHIC_B0..9: size 20 + 5 * n.
extern const std::map<std::string, FontStyle, std::less<>> FONT;

// Named colours as hex texts; turn them into components with getRGBcolor.
extern const std::map<std::string, std::string, std::less<>> COLOR;

struct DebugFlags {
    bool ACTIVE = false;
    bool ORDERS_API_LOGS = false;
    bool USERS_API_LOGS = false;
    bool UNLOCK_DASHBOARD = false;
    bool TUTORIALS_PASSED = true;
};

// Every flag ANDed with ACTIVE, so a build with ACTIVE off has all flags off.
DebugFlags reshapeDebugFlags(DebugFlags flags);

// The flags in effect (mutable so tests can switch one on).
extern DebugFlags DEBUG;

// The brand gradient: {"type":"gradient","color1":[r,g,b],"color2":[r,g,b],"direction":300}
// with components from 0 to 1.
nlohmann::json defaultBrandPaint();
extern nlohmann::json brandPaint;

// A data file shipped under "data/": stored as its text when raw, else decoded JSON.
struct ExternalDataEntry {
    std::string path;  // file name under "data/"
    std::string name;  // key in data_obj
    bool raw = false;
    std::string dir;  // another directory; empty = the resource directory
};
extern const std::vector<ExternalDataEntry> external_data;
