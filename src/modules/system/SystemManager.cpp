/*
 * Routes runtime events from one listener: an opened link goes to the matching callbacks, while
 * suspend and exit save through the data manager if one is set. dispatchLink feeds the same path
 * by hand.
 */
#include "modules/system/SystemManager.h"

#include "core/DataManager.h"
#include "core/ShortText.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

SystemManager* systemManager = nullptr;

SystemManager::SystemManager(engine::Runtime& runtime) : runtime_(runtime) {
    listener_ = runtime_.system().addSystemListener([this](const engine::SystemEvent& e) {
        if (e.type == engine::LifeCycle::Open) {
            onURLCaught(e.url);
        } else if (e.type == engine::LifeCycle::Suspend) {
            engine::log::line("SUSPENDED");
            if (dataManager_) dataManager_->saveData();
        } else if (e.type == engine::LifeCycle::Exit) {
            if (dataManager_) dataManager_->saveData();
            // Zeroing the handle after removal keeps the destructor from removing the listener a
            // second time.
            runtime_.system().remove(listener_);
            listener_ = 0;
        }
    });
}

SystemManager::~SystemManager() {
    // The listener captures this, so it must not outlive the manager; runtime_ may be used only
    // while the runtime still exists.
    if (listener_ && engine::Runtime::exists()) runtime_.system().remove(listener_);
}

void SystemManager::setOnURLCallback(const std::string& pattern, LinkCallback callback) {
    urls_[pattern] = std::move(callback);
}

void SystemManager::dispatchLink(const std::string& link) {
    onURLCaught(link);
}

void SystemManager::onURLCaught(const std::string& link) {
    engine::log::line("URL caught");
    // Links come from outside and may be of any length.
    engine::log::line(shortened(link, kLoggedLinkBytes));
    const LinkModel model(link);
    // Copy first: a callback may register or replace patterns.
    const auto patterns = urls_;
    // Does not stop at the first match: callbacks run in the map's key order, and a pattern
    // registered meanwhile first applies to the next link.
    for (const auto& [pattern, callback] : patterns) {
        if (!model.compare(LinkModel(pattern))) continue;
        engine::log::line("Dispatch url to: " + pattern);
        if (callback) callback(model);
    }
}
