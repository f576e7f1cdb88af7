#pragma once

// The save file's content: the Base64 (standard alphabet, padded) of the JSON text of a table.
// Pure, so that any bytes found on the device can be tried against it.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

std::string encodeSave(const nlohmann::json& table);

struct SaveRead {
    enum class Outcome {
        Ok,       // the table as saved
        Damaged,  // not Base64, not JSON or not a table: an empty table
        Reset,    // saved by another saves_version: an empty table
    };
    Outcome outcome = Outcome::Damaged;
    nlohmann::json table = nlohmann::json::object();
};

// A table whose saves_version differs from currentVersion is reset; one without it stays.
SaveRead decodeSave(std::string_view text, int currentVersion);
