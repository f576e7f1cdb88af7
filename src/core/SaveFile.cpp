/*
 * Turns a table into save text and back; decoding undoes the steps in reverse and sorts failures
 * into outcomes.
 */
#include "core/SaveFile.h"

#include "engine/crypto/Crypto.h"
#include "engine/json/Json.h"

std::string encodeSave(const nlohmann::json& table) {
    return engine::crypto::base64Encode(engine::json::encode(table));
}

SaveRead decodeSave(std::string_view text, int currentVersion) {
    SaveRead read;
    const auto bytes = engine::crypto::base64Decode(text);
    const auto decoded = bytes ? engine::json::decode(*bytes) : engine::json::Decoded{};
    // read still holds its defaults here, so each failed step reports Damaged with an empty table.
    if (!decoded.ok || !decoded.value.is_object()) return read;
    // Compared as JSON values: a version stored as text never equals the number.
    if (decoded.value.contains("saves_version") &&
        decoded.value["saves_version"] != currentVersion) {
        read.outcome = SaveRead::Outcome::Reset;
        return read;
    }
    read.outcome = SaveRead::Outcome::Ok;
    read.table = decoded.value;
    return read;
}
