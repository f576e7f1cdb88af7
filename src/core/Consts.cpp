/*
 * Builds the app's shared tables and start values: fonts, colours, debug flags, the brand gradient
 * and the list of shipped data files. The helper functions run as static initialisers. FONT, COLOR
 * and external_data are fixed afterwards, while saving_allowed, DEBUG and brandPaint can be
 * changed at run time.
 */
#include "core/Consts.h"

// While this is false, DataManager::saveData logs a line and writes nothing.
bool saving_allowed = true;

namespace {

std::map<std::string, FontStyle, std::less<>> makeFonts() {
    const std::pair<const char*, const char*> families[] = {
        {"A", "system"},
        {"B", "system-bold"},
        {"GOTHIC_A", "century_gothic.ttf"},
        {"GOTHIC_B", "century_gothic_bold.ttf"},
    };
    std::map<std::string, FontStyle, std::less<>> fonts;
    for (const auto& [prefix, family] : families) {
        for (int n = 0; n <= 9; ++n) {
            // For prefix "GOTHIC_A" and n = 3 the key is "GOTHIC_A3" and the size 20 + 5 * 3 = 35.
            fonts[std::string(prefix) + std::to_string(n)] = FontStyle{family, 20.0 + 5.0 * n};
        }
    }
    return fonts;
}

}  // namespace

const std::map<std::string, FontStyle, std::less<>> FONT = makeFonts();

const std::map<std::string, std::string, std::less<>> COLOR = {
    {"BK", "#000000"},  {"WT", "#FFFFFF"},  {"GY1", "#CCCCCC"}, {"GY2", "#F7F7F7"},
    {"GY3", "#666666"}, {"GY4", "#B3B3B3"}, {"GY5", "#EAEAEA"}, {"BE1", "#0077FF"},
    {"BE2", "#63B0EB"}, {"RD1", "#EC3F5C"},
};

DebugFlags reshapeDebugFlags(DebugFlags flags) {
    const bool active = flags.ACTIVE;
    flags.ORDERS_API_LOGS = flags.ORDERS_API_LOGS && active;
    flags.USERS_API_LOGS = flags.USERS_API_LOGS && active;
    flags.UNLOCK_DASHBOARD = flags.UNLOCK_DASHBOARD && active;
    flags.TUTORIALS_PASSED = flags.TUTORIALS_PASSED && active;
    return flags;
}

// TUTORIALS_PASSED defaults to true but ends up false here, because ACTIVE is off by default.
DebugFlags DEBUG = reshapeDebugFlags(DebugFlags{});

nlohmann::json defaultBrandPaint() {
    return {
        {"type", "gradient"},
        {"color1", {0.0, 128.0 / 255.0, 1.0}},
        {"color2", {62.0 / 255.0, 211.0 / 255.0, 236.0 / 255.0}},
        {"direction", 300},
    };
}

nlohmann::json brandPaint = defaultBrandPaint();

const std::vector<ExternalDataEntry> external_data = {
    {"transactions.json", "transactions_rsp", true, ""},
    {"clients_rsp.json", "clients_rsp", true, ""},
    {"view_rsp.json", "view_rsp", true, ""},
    {"requests.json", "requests_data", false, ""},
};
