/*
 * Keeps scene_stack in step with the composer: gotoScene edits the stack, then asks the composer
 * for the scene, and the other ways to change screens end in that same call. A back key first uses
 * up a waiting back_btn_callback and otherwise steps the stack back.
 */
#include "core/Navigation.h"

#include "engine/runtime/Runtime.h"

std::vector<SceneRequest> scene_stack;
std::function<void()> back_btn_callback;

bool gotoScene(const std::string& name, const engine::SceneOptions& options) {
    engine::Runtime& rt = engine::Runtime::current();
    if (!rt.composer().isRegistered(name)) {
        // Logged by the composer; the stack stays as it is.
        return rt.composer().gotoScene(name, options);
    }
    // Going to B from [A, B, C] erases B and C and leaves [A] for the push. Counting down keeps i
    // valid after the erase.
    for (std::size_t i = scene_stack.size(); i-- > 0;) {
        if (scene_stack[i].name == name) {
            scene_stack.erase(scene_stack.begin() + static_cast<std::ptrdiff_t>(i),
                              scene_stack.end());
        }
    }
    scene_stack.push_back({name, options});
    return rt.composer().gotoScene(name, options);
}

bool gotoSceneAfterSessionEnd(const std::string& name) {
    if (!engine::Runtime::current().composer().isRegistered(name)) return gotoScene(name);
    if (scene_stack.size() > 1) scene_stack.erase(scene_stack.begin() + 1, scene_stack.end());
    // The welcome scene itself is left to gotoScene to push. From [start, dashboard, orders] to
    // login the stack ends as [start, welcome, login].
    if (name != kWelcomeScene) scene_stack.push_back({kWelcomeScene, {}});
    return gotoScene(name);
}

bool handleBackKey(const engine::KeyEvent& event) {
    if (event.keyName != "back" || event.phase != engine::KeyPhase::Up) return false;
    engine::Runtime& rt = engine::Runtime::current();
    const std::string& platform = rt.device().platform;
    if (platform != "android" && platform != "winphone") return true;
    if (back_btn_callback) {
        // Taken out before it runs, so an action that sets a new back_btn_callback does not lose
        // it.
        auto fn = std::move(back_btn_callback);
        back_btn_callback = nullptr;
        fn();
        return true;
    }
    return goBackOneEntry();
}

bool goBackOneEntry() {
    const std::string current = engine::Runtime::current().composer().getSceneName("current");
    if (current == kDashboardScene || current == kWelcomeScene) return false;
    if (scene_stack.size() > 1) {
        // A copy, because gotoScene erases this entry while it still reads the name and options by
        // reference.
        const SceneRequest below = scene_stack[scene_stack.size() - 2];
        gotoScene(below.name, below.options);
    }
    return true;
}

void installBackKeyHandler(engine::Runtime& runtime) {
    runtime.system().addKeyListener([](const engine::KeyEvent& e) { return handleBackKey(e); });
}

void resetNavigation() {
    scene_stack.clear();
    back_btn_callback = nullptr;
}
