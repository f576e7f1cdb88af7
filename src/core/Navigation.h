#pragma once

// The app's one way to change screens: every scene change goes through the scene stack, which
// holds each scene at most once, and the back key walks it back.

#include <functional>
#include <string>
#include <vector>

#include "core/SceneNames.h"
#include "engine/composer/Composer.h"
#include "engine/system/SystemEvents.h"

namespace engine {
class Runtime;
}

// One scene-change request: the scene name and the options it was entered with.
struct SceneRequest {
    std::string name;
    engine::SceneOptions options;
};

// Oldest first; the start-up screen is the first entry.
extern std::vector<SceneRequest> scene_stack;

// The one-shot back-key action a popup sets while it is open (cleared when it closes).
extern std::function<void()> back_btn_callback;

// The stack rule, then the scene change: every entry of the same name and all above it are
// dropped, the request is pushed, and the composer goes there. False (and nothing changes)
// for a scene that is not registered.
bool gotoScene(const std::string& name, const engine::SceneOptions& options = {});

// After a session ended unasked (the service refused the token): the stack becomes what a start
// without a stored login leaves (start-up, welcome) and the scene goes on top, so the back key
// leads to the welcome screen, never into a screen of the session that ended.
bool gotoSceneAfterSessionEnd(const std::string& name);

// The back key: closes an open popup first; leaves the app from the dashboard and the welcome
// screen (the key is not consumed); otherwise goes back one entry. Only "back" let go is
// handled, and only on Android.
bool handleBackKey(const engine::KeyEvent& event);

// The back key's step when no popup action is set: back one entry of the stack. False (the key
// not consumed, so the app is left) on the dashboard and the welcome screen.
bool goBackOneEntry();

// Registers the back-key handler with the runtime (start step 9).
void installBackKeyHandler(engine::Runtime& runtime);

// Empties the stack and the popup action (tests).
void resetNavigation();
