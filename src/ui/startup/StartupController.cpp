/*
 * Fetches the globals record and decides whether this build may run on it, with a copy of the last
 * accepted record on file for starts without a network.
 */
#include "ui/startup/StartupController.h"

#include "Services/globalService.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

StartupController::StartupController(Fetch fetch) : fetch_(std::move(fetch)) {
    if (!fetch_) {
        fetch_ = [](auto done) {
            globalService::getAllGlobals(
                [done](const nlohmann::json* record, const nlohmann::json& event) {
                    done(record, event);
                });
        };
    }
}

void StartupController::getGlobals(std::function<void(const nlohmann::json&)> onSuccess,
                                   std::function<void(const nlohmann::json&)> onFail) {
    fetch_([onSuccess, onFail](const nlohmann::json* record, const nlohmann::json& event) {
        // A null record is the only sign of failure, and only then is the event passed on.
        if (record)
            onSuccess(*record);
        else
            onFail(event);
    });
}

bool versionAccepted(const nlohmann::json& record, int version) {
    if (!record.is_object()) return false;
    auto it = record.find("QVVersions");
    if (it == record.end() || !it->is_array()) return false;
    for (const auto& v : *it)
        if (v.is_number() && v.get<double>() == version) return true;
    return false;
}

void keepAcceptedGlobals(const nlohmann::json& record) {
    // Most starts bring the same record: nothing to write then.
    engine::storage::JsonRead kept = engine::storage::readJson(kAcceptedGlobalsFile);
    if (kept.ok && kept.value == record) return;
    if (!engine::storage::writeJson(kAcceptedGlobalsFile, record))
        engine::log::line("Could not keep the globals record");
}

std::optional<nlohmann::json> lastAcceptedGlobals(int version) {
    engine::storage::JsonRead file = engine::storage::readJson(kAcceptedGlobalsFile);
    // The gate is applied again on reading, because the file may have been written by a build with
    // another version. A missing or unreadable file gives nothing.
    if (!file.ok || !versionAccepted(file.value, version)) return std::nullopt;
    return file.value;
}

bool isNetworkFailure(const nlohmann::json& event) {
    // An event without the flag counts as an answer from the server.
    return event.is_object() && event.value("isError", false);
}
