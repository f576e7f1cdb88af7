#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/display/DisplayObject.h"

namespace engine {

using SceneParams = nlohmann::json;

enum class Phase { Will, Did };

// A screen. The composer makes it on first use, calls create once, then show and hide (each
// "will" before and "did" after the transition) as the app moves between scenes, and destroy
// when the scene is removed. Everything the scene draws goes into its view.
class Scene {
  public:
    virtual ~Scene() = default;

    virtual void create(const SceneParams&) {}
    virtual void show(Phase, const SceneParams&) {}
    virtual void hide(Phase) {}
    virtual void destroy() {}

    const GroupRef& view() const { return view_; }
    // What a screen reader calls the screen (the window is named after it); empty: the screen's
    // first text, its top bar's title.
    std::string accessTitle;
    const std::string& sceneName() const { return name_; }
    // For an overlay: the scene below it.
    Scene* parentScene() const { return parent_; }

  private:
    friend class Composer;
    GroupRef view_ = Group::create();
    std::string name_;
    Scene* parent_ = nullptr;
};

}  // namespace engine
