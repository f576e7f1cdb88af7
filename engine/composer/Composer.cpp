/*
 * Moves an app between named scenes and keeps at most one overlay above them. Views live in two
 * groups, overlays in the upper one, and a scene object exists only from its first use until it is
 * destroyed, while its factory stays registered. A change calls the "will" hooks, starts tweens
 * and stores the closing steps in pendingDone_. Those steps run once, either when a tween
 * completes or earlier through finishTransition, which gotoScene and showOverlay call before they
 * touch the current state. The names in current_, previous_ and overlay_ decide what is on screen
 * and what may be destroyed.
 */
#include "engine/composer/Composer.h"

#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

Composer::Composer(GroupRef layer, const Device& device, TouchDispatcher* touches)
    : layer_(std::move(layer)), device_(device), touches_(touches) {
    scenes_ = Group::create();
    scenes_->name = "scenes";
    overlayLayer_ = Group::create();
    overlayLayer_->name = "overlays";
    // Inserted in this order so that overlays lie above the scenes; toFront on a scene's view then
    // reorders it only among the other scenes.
    layer_->insert(scenes_);
    layer_->insert(overlayLayer_);
}

// Does not call the scenes' hide and destroy hooks; shutdown does that.
Composer::~Composer() = default;

void Composer::registerScene(const std::string& name, Factory factory) {
    // Registering a name again replaces the factory but keeps a scene that already exists; the new
    // factory is used once that scene has been destroyed.
    entries_[name].factory = std::move(factory);
}

bool Composer::isRegistered(const std::string& name) const {
    return entries_.count(name) != 0;
}

// Null for an unknown name and also for a registered scene that has not been made yet or has been
// destroyed.
Scene* Composer::getScene(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.scene.get();
}

// During a transition this is already the incoming scene, because gotoScene sets current_ before
// the effect starts.
Scene* Composer::currentScene() const {
    return getScene(current_);
}
Scene* Composer::overlayScene() const {
    return getScene(overlay_);
}

std::string Composer::getSceneName(const std::string& which) const {
    if (which == "current") return current_;
    if (which == "previous") return previous_;
    if (which == "overlay") return overlay_;
    return "";
}

Scene* Composer::ensure(const std::string& name, const SceneParams& params) {
    // at() throws for an unregistered name, so callers check isRegistered first.
    Entry& e = entries_.at(name);
    if (!e.scene) {
        e.scene = e.factory();
        e.scene->name_ = name;
        e.scene->view_->name = name;
        // The view is hidden and in the scenes group before create runs, so what create builds
        // does not show until gotoScene makes the view visible. The params reach create only on
        // this first use.
        e.scene->view_->setVisible(false);
        scenes_->insert(e.scene->view_);
        e.scene->create(params);
    }
    return e.scene.get();
}

void Composer::finishTransition() {
    if (!transitioning_) return;
    // Cancelled before the closing steps run, so that a tween cannot go on changing a view those
    // steps have just reset.
    for (auto h : effectTweens_) transition::cancel(h);
    effectTweens_.clear();
    // Taken out of the member before the call: a hook run by the closing steps may start another
    // change, which stores its own pendingDone_.
    auto done = std::move(pendingDone_);
    pendingDone_ = nullptr;
    if (done) done();
}

// Brings `in` on screen and runs `done` when the effect is over. Without an effect or with no
// time, `done` runs before this returns; otherwise it waits in pendingDone_ while touches are
// blocked. `out` may be null, as for a first scene or an overlay.
void Composer::runEffect(const std::string& effect, double time, const GroupRef& in,
                         const GroupRef& out, std::function<void()> done) {
    const double w = device_.actualWidth, h = device_.actualHeight;
    auto reset = [](const GroupRef& g) {
        if (g) {
            g->setPosition(0, 0);
            g->setAlpha(1);
        }
    };
    if (effect.empty() || time <= 0) {
        reset(in);
        reset(out);
        done();
        return;
    }
    transitioning_ = true;
    if (touches_) touches_->setBlocked(true);
    pendingDone_ = [this, in, out, reset, done = std::move(done)] {
        // The state is settled before done, whose hooks may ask inTransition or start the next
        // change.
        transitioning_ = false;
        if (touches_) touches_->setBlocked(false);
        reset(in);
        if (out) {
            out->setPosition(0, 0);
            out->setAlpha(1);
        }
        done();
    };
    auto finish = [this] {
        effectTweens_.clear();
        auto d = std::move(pendingDone_);
        pendingDone_ = nullptr;
        if (d) d();
    };
    auto tween = [this](const GroupRef& g, transition::Params p) {
        if (g) effectTweens_.push_back(transition::to(g, std::move(p)));
    };
    // Moves `in` from (dx, dy) to the origin. On a screen 320 wide, slideLeft starts it at x = 320
    // and sends the old view to x = -320.
    auto slide = [&](double dx, double dy, bool moveOut) {
        in->setPosition(dx, dy);
        transition::Params pi;
        pi.time = time;
        pi.x = 0;
        pi.y = 0;
        pi.easing = easing::outQuad;
        // Only the incoming tween carries the completion, so two running tweens still end the
        // effect once.
        pi.onComplete = finish;
        if (out && moveOut) {
            transition::Params po;
            po.time = time;
            po.x = -dx;
            po.y = -dy;
            po.easing = easing::outQuad;
            tween(out, po);
        }
        tween(in, pi);
    };
    // The slides: where the new scene starts, in screen sizes, and whether the old one moves
    // out the other way (slide) or stays under it (from).
    struct Slide {
        const char* name;
        double dx, dy;
        bool moveOut;
    };
    static const Slide kSlides[] = {
        {"slideLeft", 1, 0, true},   {"slideRight", -1, 0, true}, {"slideUp", 0, 1, true},
        {"slideDown", 0, -1, true},  {"fromRight", 1, 0, false},  {"fromLeft", -1, 0, false},
        {"fromBottom", 0, 1, false}, {"fromTop", 0, -1, false},
    };
    for (const Slide& s : kSlides)
        if (effect == s.name) {
            slide(s.dx * w, s.dy * h, s.moveOut);
            return;
        }
    // The fades: "crossFade" fades both at once; "fade" (and any other name) fades the old
    // scene out, then the new one in.
    const bool cross = effect == "crossFade";
    // With a time of 500, "crossFade" runs both fades for 500 ms, while "fade" gives each 250 ms
    // and delays the incoming one by 250. With no old scene there is nothing to wait for and the
    // delay is 0.
    const double part = cross ? time : time / 2;
    in->setAlpha(0);
    transition::Params pi;
    pi.time = part;
    pi.delay = !cross && out ? time / 2 : 0;
    pi.alpha = 1;
    pi.onComplete = finish;
    if (out) {
        transition::Params po;
        po.time = part;
        po.alpha = 0;
        tween(out, po);
    }
    tween(in, pi);
}

bool Composer::gotoScene(const std::string& name, const SceneOptions& options) {
    if (!isRegistered(name)) {
        log::line("Scene not found: " + name);
        return false;
    }
    // Comes before the overlay test, because finishing a pending overlay fade-out clears overlay_.
    finishTransition();
    if (!overlay_.empty()) hideOverlay();
    Scene* old = currentScene();
    Scene* next = ensure(name, options.params);
    // Going to the scene already shown runs the full hide and show sequence without an effect;
    // current_ and previous_ stay as they are.
    if (old == next) {
        next->hide(Phase::Will);
        next->hide(Phase::Did);
        next->show(Phase::Will, options.params);
        next->show(Phase::Did, options.params);
        return true;
    }
    previous_ = current_;
    current_ = name;
    if (old) old->hide(Phase::Will);
    next->view_->setVisible(true);
    next->view_->toFront();
    next->show(Phase::Will, options.params);
    GroupRef oldView = old ? old->view_ : nullptr;
    // The name and params are copied because the closing steps can run after the caller's
    // arguments are gone.
    const std::string nextName = name;
    const SceneParams params = options.params;
    runEffect(options.effect, options.time, next->view_, oldView,
              [this, oldView, nextName, params, oldName = previous_] {
                  // Scenes are looked up by name again: removeHidden may have destroyed the old
                  // one during the effect, since it is no longer current.
                  Scene* o = getScene(oldName);
                  if (o && oldView && current_ != oldName) {
                      oldView->setVisible(false);
                      o->hide(Phase::Did);
                  }
                  if (Scene* n = getScene(nextName)) n->show(Phase::Did, params);
              });
    return true;
}

bool Composer::showOverlay(const std::string& name, const SceneOptions& options) {
    if (!isRegistered(name)) {
        log::line("Scene not found: " + name);
        return false;
    }
    finishTransition();
    if (!overlay_.empty()) hideOverlay();
    Entry& e = entries_.at(name);
    if (!e.scene) {
        e.scene = e.factory();
        e.scene->name_ = name;
        e.scene->view_->name = name;
    }
    Scene* s = e.scene.get();
    s->parent_ = currentScene();
    overlay_ = name;
    if (options.isModal) {
        // A transparent sheet under the overlay keeps touches from the scene below.
        auto blocker = display::newRect(device_.actualWidth, device_.actualHeight);
        blocker->setAnchor(0, 0);
        blocker->setPosition(device_.originX, device_.originY);
        // Fully transparent, so hit testing is switched on explicitly. The listeners return true
        // to claim each touch and tap.
        blocker->setAlpha(0);
        blocker->setHitTestable(true);
        blocker->name = "modal";
        blocker->accessRole = AccessRole::None;
        blocker->addTouchListener([](const TouchEvent&) { return true; });
        blocker->addTapListener([](const TapEvent&) { return true; });
        // Goes in before the overlay's view, so it lies under it; hideOverlay removes both with
        // removeChildren.
        overlayLayer_->insert(blocker);
    }
    overlayLayer_->insert(s->view_);
    s->view_->setVisible(true);
    s->create(options.params);
    s->show(Phase::Will, options.params);
    const std::string n = name;
    const SceneParams params = options.params;
    // Whatever effect is named, an overlay fades in; there is no outgoing view.
    runEffect(options.effect.empty() ? "" : "crossFade", options.time, s->view_, nullptr,
              [this, n, params] {
                  // Skipped when the overlay was closed or replaced by one of its own hooks in the
                  // meantime.
                  if (Scene* o = getScene(n); o && overlay_ == n) o->show(Phase::Did, params);
              });
    return true;
}

void Composer::hideOverlay(const std::string& effect, double time) {
    if (overlay_.empty()) return;
    finishTransition();
    Entry& e = entries_.at(overlay_);
    Scene* s = e.scene.get();
    const std::string n = overlay_;
    s->hide(Phase::Will);
    // Shared by the immediate and the faded way out. overlay_ is cleared before the scene is
    // destroyed, so its destroy hook no longer finds itself as the overlay.
    auto finish = [this, n] {
        auto it = entries_.find(n);
        if (it == entries_.end() || !it->second.scene) return;
        it->second.scene->hide(Phase::Did);
        if (overlay_ == n) overlay_.clear();
        destroyScene(it->second);
        overlayLayer_->removeChildren();
    };
    if (effect.empty() || time <= 0) {
        finish();
        return;
    }
    transitioning_ = true;
    transition::Params p;
    p.time = time;
    p.alpha = 0;
    // Stored where finishTransition finds it, so an interrupted fade still destroys the overlay.
    pendingDone_ = [this, finish] {
        transitioning_ = false;
        finish();
    };
    p.onComplete = [this] {
        effectTweens_.clear();
        auto d = std::move(pendingDone_);
        pendingDone_ = nullptr;
        if (d) d();
    };
    effectTweens_.push_back(transition::to(s->view_, p));
}

void Composer::destroyScene(Entry& e) {
    if (!e.scene) return;
    // Moved out of the entry first, so getScene gives null while the destroy hook runs and a
    // nested call for the same entry returns at once.
    std::unique_ptr<Scene> s = std::move(e.scene);
    s->destroy();
    s->view_->removeSelf();
}

void Composer::removeHidden() {
    // Destroying a scene only empties its entry and erases nothing from the map, so the loop's
    // iterator stays valid.
    for (auto& [name, e] : entries_)
        if (e.scene && name != current_ && name != overlay_) destroyScene(e);
}

void Composer::removeScene(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end() || name == current_ || name == overlay_) return;
    destroyScene(it->second);
}

void Composer::shutdown() {
    // Pending closing steps run while their scenes still exist, then the overlay goes, then the
    // rest.
    finishTransition();
    if (!overlay_.empty()) hideOverlay();
    for (auto& [name, e] : entries_) destroyScene(e);
    current_.clear();
    previous_.clear();
}

}  // namespace engine
