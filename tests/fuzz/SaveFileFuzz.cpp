// Arbitrary bytes as the save file found on the device: it decodes to a table or to nothing,
// and whatever table it gives is written and read back unchanged.

#include <string_view>

#include "core/SaveFile.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzTarget.h"

namespace {

constexpr int kVersion = 1;

void roundTrip(const nlohmann::json& table) {
    const SaveRead again = decodeSave(encodeSave(table), kVersion);
    const bool otherVersion = table.contains("saves_version") && table["saves_version"] != kVersion;
    FUZZ_CHECK(again.outcome == (otherVersion ? SaveRead::Outcome::Reset : SaveRead::Outcome::Ok));
    FUZZ_CHECK(again.table == (otherVersion ? nlohmann::json::object() : table));
}

}  // namespace

QUILLORA_FUZZ_TARGET(savefile)(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // As the file itself.
    const SaveRead read = decodeSave(bytes, kVersion);
    FUZZ_CHECK(read.table.is_object());
    if (read.outcome != SaveRead::Outcome::Ok) FUZZ_CHECK(read.table.empty());
    if (read.outcome == SaveRead::Outcome::Ok) roundTrip(read.table);
    // As the JSON text of a table that is about to be saved.
    const engine::json::Decoded decoded = engine::json::decode(bytes);
    if (decoded.ok && decoded.value.is_object()) roundTrip(decoded.value);
    return 0;
}
