#pragma once

// What a scene offers the popup host above it. Scenes with native views (a map) hide them while
// a popup is up, since native views float above every display object.

#include "engine/composer/Scene.h"

namespace ui {

struct OverlayHooks {
    virtual ~OverlayHooks() = default;
    virtual void onOverlayShown() {}
    virtual void onOverlayHidden() {}
};

// A convenient base for the app's scenes.
class AppScene : public engine::Scene, public OverlayHooks {};

}  // namespace ui
