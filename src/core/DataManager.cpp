#include "core/DataManager.h"

#include "core/Globals.h"
#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/crypto/Json.h"
#include "engine/native/Alerts.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

using engine::log::line;
namespace storage = engine::storage;

DataManager* dataManager = nullptr;

void DataManager::loadData() {
    const auto read = storage::readText(save_fname, storage::Directory::Documents);
    if (!read.ok) {
        line("Loading: fail!");
        login_obj = nlohmann::json::object();
        return;
    }
    const auto bytes = engine::crypto::base64Decode(read.text);
    const auto decoded = bytes ? engine::json::decode(*bytes) : engine::json::Decoded{};
    if (!decoded.ok || !decoded.value.is_object()) {
        // A damaged save file counts as no save file: the app starts fresh.
        line("Loading: fail!");
        login_obj = nlohmann::json::object();
        return;
    }
    login_obj = decoded.value;
    if (login_obj.contains("saves_version") && login_obj["saves_version"] != saves_version) {
        login_obj = nlohmann::json::object();
        line("Saves Reseted");
    }
    line("Loading: ok!");
}

void DataManager::saveData() {
    if (!saving_allowed) {
        line("Saving not allowed");
        return;
    }
    if (!login_obj.is_object()) login_obj = nlohmann::json::object();
    login_obj["saves_version"] = saves_version;
    const std::string text = engine::crypto::base64Encode(engine::json::encode(login_obj));
    const auto written = storage::writeText(save_fname, text, storage::Directory::Documents);
    if (written.ok) {
        line("Saving: ok!");
        return;
    }
    line("Saving: fail!");
    line("Saving: " + written.error);
    if (toldSaveFailure_) return;
    toldSaveFailure_ = true;
    engine::native::showAlert(kSaveFailedTitle, kSaveFailedText, {"Ok"});
}

void DataManager::loadExternalData(const std::vector<ExternalDataEntry>& entries) {
    if (!data_obj.is_object()) data_obj = nlohmann::json::object();
    for (const auto& e : entries) {
        const std::string dir =
            e.dir.empty() ? storage::directory(storage::Directory::Resource) : e.dir;
        const std::string path = dir + "/" + dat + e.path;
        const auto read = storage::readTextFile(path);
        if (e.raw) {
            if (read.ok) data_obj[e.name] = read.text;
            continue;
        }
        const auto decoded = read.ok ? engine::json::decode(read.text) : engine::json::Decoded{};
        data_obj[e.name] = decoded.ok ? decoded.value : nlohmann::json::object();
    }
}
