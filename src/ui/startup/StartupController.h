#pragma once

#include <functional>
#include <nlohmann/json.hpp>

// Fetches the globals record for the start-up screen.
class StartupController {
  public:
    // How the record is fetched: the callback gets the record, or nothing and the failed
    // network event (with `status` and `response`).
    using Fetch = std::function<void(
        std::function<void(const nlohmann::json* record, const nlohmann::json& event)>)>;

    // Without a fetch function the globals service is asked.
    explicit StartupController(Fetch fetch = nullptr);

    void getGlobals(std::function<void(const nlohmann::json& record)> onSuccess,
                    std::function<void(const nlohmann::json& event)> onFail);

  private:
    Fetch fetch_;
};

// The version gate: whether the record's `QVVersions` holds this build's version as a number
// (the same number written as text does not count).
bool versionAccepted(const nlohmann::json& globalsRecord, int version);
