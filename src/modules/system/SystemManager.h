#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "models/LinkModel.h"

namespace engine {
class Runtime;
}
class DataManager;

// Receives the app's life-cycle events and links: saves the data when the app is suspended or
// exits, and hands each link to every registered pattern it matches.
class SystemManager {
  public:
    using LinkCallback = std::function<void(const LinkModel&)>;
    // A link's log line shows at most this much of it.
    static constexpr std::size_t kLoggedLinkBytes = 300;

    // Starts listening to the runtime's app events at once.
    explicit SystemManager(engine::Runtime& runtime);
    ~SystemManager();

    void setDataManager(DataManager* manager) { dataManager_ = manager; }
    // Registers (or replaces) the callback for links matching the pattern.
    void setOnURLCallback(const std::string& pattern, LinkCallback callback);
    // Handles the link as if the app had been opened with it.
    void dispatchLink(const std::string& link);

  private:
    void onURLCaught(const std::string& link);
    engine::Runtime& runtime_;
    std::uint64_t listener_ = 0;
    DataManager* dataManager_ = nullptr;
    std::map<std::string, LinkCallback> urls_;
};

extern SystemManager* systemManager;
