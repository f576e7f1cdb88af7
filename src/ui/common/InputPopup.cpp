/*
 * Hosts popup views in one shared overlay scene. showPopup parks the request in a static slot and
 * opens the overlay; the scene takes the request in the first phase of show, builds the view from
 * it and starts the view in the second. Hiding runs in reverse: the view leaves the display in the
 * first phase and is released in the second. The slot and the pointer to the shown view are
 * global, so the code serves one popup at a time.
 */
#include "ui/common/InputPopup.h"

#include "core/Navigation.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/native/NativeField.h"
#include "engine/runtime/Runtime.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/OverlayHooks.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"

namespace ui {

// An absent name or an empty function is skipped, so a view can report an event without checking
// whether anyone listens.
void callPopupCallback(const PopupCallbacks& callbacks, const std::string& name,
                       const nlohmann::json& value) {
    auto it = callbacks.find(name);
    if (it != callbacks.end() && it->second) it->second(value);
}

namespace {

// Scene parameters are JSON; the view class and callbacks wait here for the scene to take them.
std::optional<PopupRequest>& pendingRequest() {
    static std::optional<PopupRequest> r;
    return r;
}

// A plain pointer that owns nothing: the scene sets it once the view is inserted and clears it as
// hiding begins, before the view is released.
PopupView*& shownView() {
    static PopupView* v = nullptr;
    return v;
}

void closeOverlay() {
    auto& composer = engine::Runtime::current().composer();
    // The name check keeps a late call from closing an overlay that belongs to some other scene.
    if (composer.getSceneName("overlay") == kInputPopupScene)
        composer.hideOverlay("fade", kPopupFadeMs);
}

class InputPopupScene : public engine::Scene {
  public:
    void create(const engine::SceneParams&) override {
        backdrop_ = addScreenBackground(nullptr, palette().popupBackdrop);
        backdrop_->setAlpha(kDefaultDim);
        backdrop_->name = "popupBackdrop";
        backdrop_->addTapListener([this](const engine::TapEvent&) {
            // There is no view before the first show, after a hide or when a request failed to
            // produce one; the tap is then swallowed without effect.
            if (view_) view_->hide();
            return true;
        });
        backdrop_->addTouchListener([](const engine::TouchEvent&) { return true; });
        // No control for a screen reader: the back key closes the popup as a tap outside does.
        backdrop_->accessRole = engine::AccessRole::None;
        view()->insert(backdrop_);
    }

    void show(engine::Phase phase, const engine::SceneParams& params) override {
        if (phase == engine::Phase::Will) {
            // Set ahead of the early returns below, so the back key can close even an overlay that
            // ended up without a view.
            back_btn_callback = closeOverlay;
            const auto dim = params.find("dim");
            backdrop_->setAlpha(dim != params.end() && dim->is_number() ? dim->get<double>()
                                                                        : kDefaultDim);
            std::optional<PopupRequest> req = std::move(pendingRequest());
            // Moving out of an optional leaves it engaged with a moved-from request, so the slot
            // has to be emptied explicitly.
            pendingRequest().reset();
            if (!req || !req->viewClass) {
                engine::log::line("InputPopup: shown without a view");
                return;
            }
            view_ = req->viewClass(req->data, PopupActions{closeOverlay}, req->callbacks);
            if (!view_) return;
            // Taps on the panel stay on the panel.
            view_->addTapListener([](const engine::TapEvent&) { return true; });
            view_->addTouchListener([](const engine::TouchEvent&) { return true; });
            view_->accessRole = engine::AccessRole::None;  // what it holds are the controls
            view()->insert(view_);
            shownView() = view_.get();
        } else {
            // The cast gives null when the parent scene does not implement the hooks, and the call
            // is skipped. The parent hears of the overlay before the view's own show runs.
            if (auto* hooks = dynamic_cast<OverlayHooks*>(parentScene())) hooks->onOverlayShown();
            if (view_) view_->show();
        }
    }

    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Will) {
            back_btn_callback = nullptr;
            engine::native::setKeyboardFocus(nullptr);
            if (view_) {
                auto keep = view_;
                view_->removeSelf();
            }
            // From here currentPopupView returns nullptr, although view_ holds the object until
            // the fade is over.
            shownView() = nullptr;
        } else {
            if (auto* hooks = dynamic_cast<OverlayHooks*>(parentScene())) hooks->onOverlayHidden();
            view_.reset();
        }
    }

  private:
    std::shared_ptr<engine::RectShape> backdrop_;
    std::shared_ptr<PopupView> view_;
};

}  // namespace

void registerInputPopup(engine::Composer& composer) {
    composer.registerScene(kInputPopupScene, [] { return std::make_unique<InputPopupScene>(); });
}

bool showPopup(PopupRequest request) {
    auto& composer = engine::Runtime::current().composer();
    if (!composer.isRegistered(kInputPopupScene)) {
        engine::log::line("InputPopup: host not registered");
        return false;
    }
    engine::SceneOptions o;
    o.effect = "fade";
    o.time = kPopupFadeMs;
    o.isModal = true;
    // The parameters copy from the request, so they must be filled before it is moved into the
    // slot below.
    o.params = {{"dim", request.dim ? nlohmann::json(*request.dim) : nlohmann::json(kDefaultDim)},
                {"data", request.data}};
    pendingRequest() = std::move(request);
    const bool ok = composer.showOverlay(kInputPopupScene, o);
    // Drops a request the scene did not take, so that it cannot turn up in a later popup. The
    // scene therefore has to take it before showOverlay returns.
    pendingRequest().reset();
    return ok;
}

PopupView* currentPopupView() {
    return shownView();
}

}  // namespace ui
