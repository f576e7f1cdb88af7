#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/composer/Scene.h"
#include "engine/system/Device.h"
#include "engine/transition/Transition.h"

namespace engine {

class TouchDispatcher;

struct SceneOptions {
    std::string effect;  // "fade", "crossFade", "slideLeft", "slideRight", "slideUp",
                         // "slideDown", "fromRight", "fromLeft", "fromTop", "fromBottom"
    double time = 500;   // ms, used with an effect
    SceneParams params = SceneParams::object();
    bool isModal = false;  // overlays: keep touches from the scene below
};

// Scenes by name: create / show / hide / destroy, going from one to another with an effect,
// and one overlay at a time above the current scene.
class Composer {
  public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    Composer(GroupRef layer, const Device& device, TouchDispatcher* touches);
    ~Composer();

    void registerScene(const std::string& name, Factory factory);
    bool isRegistered(const std::string& name) const;

    // Unregistered names are logged and change nothing (returns false).
    bool gotoScene(const std::string& name, const SceneOptions& options = {});
    bool showOverlay(const std::string& name, const SceneOptions& options = {});
    void hideOverlay(const std::string& effect = "", double time = 0);

    // "current", "previous" or "overlay"; "" when there is none.
    std::string getSceneName(const std::string& which) const;
    Scene* currentScene() const;
    Scene* overlayScene() const;
    Scene* getScene(const std::string& name) const;
    // Destroys every scene that is not on screen.
    void removeHidden();
    void removeScene(const std::string& name);
    bool inTransition() const { return transitioning_; }
    // Finishes a running scene change at once (tests, the driver).
    void finishTransition();
    // Destroys everything (app exit).
    void shutdown();

  private:
    struct Entry {
        Factory factory;
        std::unique_ptr<Scene> scene;
    };
    Scene* ensure(const std::string& name, const SceneParams& params);
    void runEffect(const std::string& effect, double time, const GroupRef& incoming,
                   const GroupRef& outgoing, std::function<void()> done);
    void destroyScene(Entry& e);

    GroupRef layer_;
    GroupRef scenes_;
    GroupRef overlayLayer_;
    Device device_;
    TouchDispatcher* touches_;
    std::map<std::string, Entry> entries_;
    std::string current_, previous_, overlay_;
    bool transitioning_ = false;
    std::vector<transition::Handle> effectTweens_;
    std::function<void()> pendingDone_;
};

}  // namespace engine
