#pragma once

// Build settings and the deployment settings of the app.
//
// Addresses that differ per deployment have defaults here and are read, each later source
// winning, from "quillora.ini" in the app's data folder ("key = value" lines), from QUILLORA_*
// environment variables (QUILLORA_SERVER for "server"), and from the command line (--server URL).

#include <map>
#include <string>
#include <vector>

namespace config {

// App metadata.
inline constexpr const char* kAppName = "Quillora";
inline constexpr const char* kVersionText = "3.0.6";
inline constexpr const char* kMode = "release";
inline constexpr int kFramesPerSecond = 30;

struct Settings {
    std::string server = "https://api.quillora.example/";  // the service's base address
    std::string iosStorePage = "https://quillora.example/get/ios";
    std::string androidStorePage = "https://quillora.example/get/android";
    std::string webSite = "https://quillora.example/";
    std::string webDomain = "quillora.example";
    std::string demoRequestPage = "https://quillora.example/demo";
    std::string supportEmail = "support@quillora.example";
    std::string supportPhone = "+15555550123";
    std::string liveChatPage;  // default: server + "support/chat"
    std::string shopBags = "https://quillora.example/shop/bags";
    std::string shopSupplies = "https://quillora.example/shop/supplies";
    std::string shopDetergent = "https://quillora.example/shop/detergent";
    std::string shopPrint = "https://quillora.example/shop/print";
    std::string directionsAddress = "https://maps.quillora.example/maps/dir/";
    std::string geocodingAddress;  // default: server + "geo/lookup"
    std::string pushProjectNumber = "0000000000000";
    std::string mapKey = "QuilloraDevelopmentMapKey_000000000000000";
    // The map's tiles: an address template with {z}, {x} and {y}, and the credit the map shows.
    // ./run and the tests use the development backend's tiles.
    std::string mapTiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    std::string mapAttribution = "&copy; OpenStreetMap contributors";
    // The window's web and map views use Qt WebEngine (off: the text rendering and the drawn
    // map). Chromium's flags for it; the root flags are added when the app runs as root, where
    // Chromium's sandbox cannot start. No GPU by default: a phone-sized page draws fast enough
    // in software, and machines without one work.
    bool webEngine = true;
    std::string webEngineFlags = "--disable-gpu";
    std::string webEngineRootFlags = "--no-sandbox";
    // Plain http is accepted for a loopback server only, unless this is on.
    bool allowCleartext = false;
    // The longest any request waits without data moving, in seconds; 0 leaves each its own
    // (30 s, the older services 10 s). Key "request_timeout".
    double requestTimeout = 0;
    // What one transfer may hold or take; past it the transfer fails as a connection error and
    // what it read is dropped. A reply read whole (the API, the older services, pages), in MB:
    // a list of 10,000 orders is about 13 MB. Key "reply_limit_mb".
    double replyLimitMb = 32;
    // The reply of an order list (a provider's orders, new orders, a page of all orders), in MB:
    // histories only grow, and 50,000 orders are about 66 MB. Key "list_reply_limit_mb".
    double listReplyLimitMb = 256;
    // Every text at 4.5:1 at least against what it is drawn on (the high-contrast palette):
    // "auto" as the desktop asks (off where no desktop answers), "on" or "off" (also true,
    // yes, 1 and false, no, 0). Key "high_contrast".
    enum class HighContrast { Auto, On, Off };
    HighContrast highContrast = HighContrast::Auto;
    // A downloaded file (photos, logos), in MB. Key "download_limit_mb".
    double downloadLimitMb = 64;
    // The whole of an upload or a download, in seconds, at the speed of a weak network. A
    // request is bounded by its call's own limit (30 s, the globals 10 s).
    // Key "file_transfer_seconds".
    double fileTransferSeconds = 300;
};

// The settings in force (defaults until load is called).
const Settings& settings();
Settings& mutableSettings();

// Reads quillora.ini in dataDir, the environment and the command-line settings (keys without
// dashes, as the launcher collects them). Unknown keys are ignored; returns the lines it could
// not read, for a log line.
std::vector<std::string> load(const std::string& dataDir,
                              const std::map<std::string, std::string>& commandLine);

// Applies one "key = value" setting; false for an unknown key or a bad value.
bool apply(Settings& s, const std::string& key, const std::string& value);

// Whether credentials may be sent to this address: https, or http to a loopback host, or any
// http when allowCleartext is on.
bool secureEnough(const std::string& url, const Settings& s = settings());

}  // namespace config
