/*
 * Lets a vertical drag that starts on a button scroll the view around it. attachTo feeds an
 * object's touch events to dispatchTouch, which notes where the finger went down and gives the
 * touch to the scroll view once it has moved far enough. The object's handlers share ownership of
 * the dispatcher and so keep it alive, while the scroll view is held weakly and may go first.
 */
#include "ui/common/ScrollDispatcher.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/widget/Button.h"

namespace ui {

std::shared_ptr<ScrollDispatcher> ScrollDispatcher::create(
    std::weak_ptr<engine::widget::ScrollView> scrollView) {
    // Has to be owned by a shared_ptr, because attachTo calls shared_from_this.
    auto d = std::make_shared<ScrollDispatcher>();
    d->scrollView_ = std::move(scrollView);
    return d;
}

void ScrollDispatcher::attachTo(const engine::ObjectRef& obj) {
    if (!obj) return;
    auto self = shared_from_this();
    // A button handles its own touches first and reports every phase through onEvent.
    if (auto* button = dynamic_cast<engine::widget::Button*>(obj.get())) {
        // The handler already set is kept and runs first. Assigning onEvent again after this would
        // cut the dispatcher off.
        button->onEvent = [self, previous = button->onEvent](const engine::TouchEvent& e) {
            if (previous) previous(e);
            self->dispatchTouch(e);
        };
        return;
    }
    obj->addTouchListener([self](const engine::TouchEvent& e) {
        self->dispatchTouch(e);
        return false;
    });
}

void ScrollDispatcher::dispatchTouch(const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) {
        yStart_ = e.y;
        return;
    }
    if (e.phase != engine::TouchPhase::Moved) {
        yStart_.reset();
        return;
    }
    // Measured from the start, in either direction: from 300, a move to 320 does nothing and one
    // to 321 hands over.
    if (!yStart_ || std::abs(e.y - *yStart_) <= kSlop) return;
    // Cleared so that a touch is handed over once; further moves are ignored until the next Began.
    yStart_.reset();
    auto view = scrollView_.lock();
    if (!view || view->isRemoved()) return;
    // Disabled for a moment so the hand-over cannot also press it.
    if (auto* button = dynamic_cast<engine::widget::Button*>(e.target)) {
        auto keep = std::static_pointer_cast<engine::widget::Button>(button->ref());
        button->setEnabled(false);
        std::weak_ptr<engine::widget::Button> weak = keep;
        // Without a loop no timer could enable the button again, so that is done at once.
        if (engine::hasLoop())
            engine::loop().setTimeout(kReenableMs, [weak] {
                if (auto b = weak.lock()) b->setEnabled(true);
            });
        else
            button->setEnabled(true);
    }
    view->takeFocus(e);
}

std::shared_ptr<ScrollDispatcher> dispatchScrollTouch(
    const std::shared_ptr<engine::widget::ScrollView>& scrollView, const engine::ObjectRef& obj) {
    auto d = ScrollDispatcher::create(scrollView);
    d->attachTo(obj);
    return d;
}

}  // namespace ui
