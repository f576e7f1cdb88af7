/*
 * Moves login_obj between memory and the save file, and fills data_obj from shipped data files.
 * Loading replaces login_obj with whatever table decoding yields, and saving stamps the version
 * that the next load hands to the decoder. Failures end in log lines, default values or a single
 * alert rather than in an error for the caller.
 */
#include "core/DataManager.h"

#include "core/Globals.h"
#include "core/SaveFile.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/native/Alerts.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

using engine::log::line;
namespace storage = engine::storage;

DataManager* dataManager = nullptr;

namespace {
std::string whyNothingLoaded(const storage::TextRead& read) {
    // A successful read means the text was there but did not decode, so the file's existence
    // matters only after a failed read.
    if (read.ok) return "the save file is damaged; starting with an empty table";
    if (!storage::fileExists(save_fname, storage::Directory::Documents))
        return "no save file yet; starting with an empty table";
    return "the save file cannot be read (" + read.error + "); starting with an empty table";
}
}  // namespace

void DataManager::loadData() {
    const auto read = storage::readText(save_fname, storage::Directory::Documents);
    // A damaged save file counts as no save file: the app starts fresh.
    const SaveRead save = read.ok ? decodeSave(read.text, saves_version) : SaveRead{};
    // Assigned before the outcome is checked, so a failed load also replaces what login_obj held.
    login_obj = save.table;
    if (save.outcome == SaveRead::Outcome::Damaged) {
        // The reason follows, as for saving: a missing file is the normal first start.
        line("Loading: fail!");
        line("Loading: " + whyNothingLoaded(read));
        return;
    }
    if (save.outcome == SaveRead::Outcome::Reset) line("Saves Reseted");
    line("Loading: ok!");
}

void DataManager::saveData() {
    if (!saving_allowed) {
        line("Saving not allowed");
        return;
    }
    // Setting a string key on a JSON array, number or text throws, so anything but an object is
    // replaced first, dropping its content.
    if (!login_obj.is_object()) login_obj = nlohmann::json::object();
    login_obj["saves_version"] = saves_version;
    const std::string text = encodeSave(login_obj);
    const auto written = storage::writeText(save_fname, text, storage::Directory::Documents);
    if (written.ok) {
        line("Saving: ok!");
        return;
    }
    line("Saving: fail!");
    line("Saving: " + written.error);
    // The flag is never cleared, so a later failure is only logged, even after a successful save
    // in between.
    if (toldSaveFailure_) return;
    toldSaveFailure_ = true;
    engine::native::showAlert(kSaveFailedTitle, kSaveFailedText, {"Ok"});
}

void DataManager::loadExternalData(const std::vector<ExternalDataEntry>& entries) {
    if (!data_obj.is_object()) data_obj = nlohmann::json::object();
    for (const auto& e : entries) {
        const std::string dir =
            e.dir.empty() ? storage::directory(storage::Directory::Resource) : e.dir;
        // The "data/" folder is added under a custom directory too: dir "/tmp/x" with path
        // "a.json" reads "/tmp/x/data/a.json".
        const std::string path = dir + "/" + dat + e.path;
        const auto read = storage::readTextFile(path);
        if (e.raw) {
            // A failed raw read leaves an earlier value under this name in place, whereas a failed
            // JSON entry overwrites it with an empty table.
            if (read.ok) data_obj[e.name] = read.text;
            continue;
        }
        const auto decoded = read.ok ? engine::json::decode(read.text) : engine::json::Decoded{};
        data_obj[e.name] = decoded.ok ? decoded.value : nlohmann::json::object();
    }
}
