#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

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

// The last globals record that let this build in, kept (in the documents folder) so that a
// start without the network still opens what the phone keeps. Only a network failure falls back
// to it: a server that answers decides.
inline constexpr const char* kAcceptedGlobalsFile = "acceptedGlobals.json";
void keepAcceptedGlobals(const nlohmann::json& globalsRecord);
std::optional<nlohmann::json> lastAcceptedGlobals(int version);
// Whether a failed globals event is a network failure (no answer), not a bad answer.
bool isNetworkFailure(const nlohmann::json& event);
