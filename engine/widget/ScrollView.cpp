/*
 * Scrolls a content group inside a clipping container by changing the group's position. A touch
 * runs through beginDrag, dragTo and endDrag; the release leaves the content at rest, lets it
 * coast, or springs it back into range. Coasting and timed scrolls share one ticker, with motion_
 * telling step which of them to advance, so stopMotion comes before a new drag or scroll. Position
 * changes pass through moveContent, which is where the followers of the scroll are told.
 */
#include "engine/widget/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"

namespace engine::widget {

namespace {
constexpr double kSampleWindowMs = 100;  // recent movement that sets the flick speed
constexpr double kStopSpeed = 0.02;      // units per ms
constexpr double kMaxSpeed = 6;
constexpr double kSpringBackMs = 250;
constexpr double kOvershootDamping = 0.5;  // share of the speed kept per 1/60 s past an end
constexpr double kFrame60 = 1000.0 / 60.0;

// Null while there is no runtime, so callers check it before touching the focus.
TouchDispatcher* touches() {
    return Runtime::exists() ? &Runtime::current().touches() : nullptr;
}
}  // namespace

// Friction is held below 1 so that coasting content loses speed on each frame and comes to a stop.
ScrollView::ScrollView(const ScrollViewOptions& o)
    : Container(o.width, o.height),
      listener(o.listener),
      id(o.id),
      scrollWidth_(o.scrollWidth),
      scrollHeight_(o.scrollHeight),
      horizontalOff_(o.horizontalScrollDisabled),
      verticalOff_(o.verticalScrollDisabled),
      locked_(o.isLocked),
      bounce_(o.isBounceEnabled),
      friction_(std::clamp(o.friction, 0.0, 0.999)) {
    name = o.id.empty() ? "scrollView" : o.id;
    setAnchor(0, 0);
    // The background also catches touches on empty parts of the view; hidden, it is invisible
    // but still hit.
    background_ = display::newRect(o.width, o.height);
    background_->setAnchor(0, 0);
    background_->setFill(Paint::solid(o.backgroundColor));
    if (o.hideBackground) {
        background_->setAlpha(0);
        background_->setHitTestable(true);
    }
    // The qualified call puts the part into the view itself. The view's own insert would pass it
    // on to content_, which does not exist yet at this point.
    Group::insert(children_.size(), background_);
    content_ = Group::create();
    content_->name = "scrollContent";
    Group::insert(children_.size(), content_);
    double x = 0, y = 0;
    if (o.left) x = *o.left;
    if (o.top) y = *o.top;
    if (o.x) x = *o.x - o.width / 2;
    if (o.y) y = *o.y - o.height / 2;
    setPosition(x, y);
    // The surface scrolls; what it holds are the controls.
    accessRole = AccessRole::None;
    addTouchListener([this](const TouchEvent& e) { return handleTouch(e); });
}

ScrollView::~ScrollView() = default;

std::shared_ptr<ScrollView> newScrollView(const ScrollViewOptions& o) {
    return std::make_shared<ScrollView>(o);
}

void ScrollView::insert(std::size_t index, const ObjectRef& child) {
    // The view's own parts are in place from the constructor; anything else is content.
    // An index at or past the view's own children means "append".
    if (index >= children_.size())
        content_->insert(child);
    else
        content_->insert(index, child);
}

// An animation cut off here does not run its completion, since no further step comes.
void ScrollView::didRemove() {
    ticker_.stop();
    motion_ = Motion::None;
    dragging_ = false;
    Container::didRemove();
}

double ScrollView::scrollWidth() const {
    if (scrollWidth_ > 0) return scrollWidth_;
    return std::max(0.0, content_->localBounds().right());
}

double ScrollView::scrollHeight() const {
    if (scrollHeight_ > 0) return scrollHeight_;
    return std::max(0.0, content_->localBounds().bottom());
}

// A view 800 wide over 2000 of content gives -1200. Content narrower than the view gives 0, which
// leaves no room to scroll on this axis.
double ScrollView::minContentX() const {
    return std::min(0.0, width_ - scrollWidth());
}

double ScrollView::minContentY() const {
    return std::min(0.0, height_ - scrollHeight());
}

// An unchanged position returns early, so the followers run only on real movement. They run after
// the new position is set and can read it.
void ScrollView::moveContent(double x, double y) {
    if (x == content_->x() && y == content_->y()) return;
    content_->setPosition(x, y);
    contentMoved();
    if (contentListener) contentListener();
}

// The position is taken as given, without limiting it to the scroll range.
void ScrollView::setContentPosition(double x, double y) {
    stopMotion();
    moveContent(x, y);
}

void ScrollView::setIsLocked(bool locked) {
    locked_ = locked;
    if (locked && dragging_) {
        dragging_ = false;
        // The focus is dropped only if this view still holds it, so another object that has taken
        // the touch keeps it.
        if (auto* t = touches(); t && t->focus(dragId_) == this) t->setFocus(nullptr, dragId_);
    }
}

// Also forgets the completion of a running animation without calling it: an interrupted scroll
// never reports that it finished.
void ScrollView::stopMotion() {
    ticker_.stop();
    motion_ = Motion::None;
    vx_ = vy_ = 0;
    animDone_ = nullptr;
}

void ScrollView::scrollToPosition(const ScrollToOptions& o) {
    stopMotion();
    const double tx = o.x.value_or(content_->x()), ty = o.y.value_or(content_->y());
    if (o.time <= 0) {
        moveContent(tx, ty);
        // Posted to the loop instead of called here, so the completion does not run inside the
        // caller's own call.
        if (o.onComplete && hasLoop()) loop().post(o.onComplete);
        return;
    }
    motion_ = Motion::Animate;
    animStart_ = loopNow();
    animTime_ = o.time;
    fromX_ = content_->x();
    fromY_ = content_->y();
    toX_ = tx;
    toY_ = ty;
    animEasing_ = o.easing ? o.easing : easing::linear;
    animDone_ = o.onComplete;
    ticker_.start([this](double now) { step(now); });
}

void ScrollView::scrollToTop(double timeMs) {
    ScrollToOptions o;
    o.y = 0;
    o.time = timeMs;
    scrollToPosition(o);
}

bool ScrollView::outOfRange() const {
    const double x = content_->x(), y = content_->y();
    return x > 0 || y > 0 || x < minContentX() || y < minContentY();
}

void ScrollView::step(double now) {
    auto keep = ref();  // a completion may remove the view
    if (motion_ == Motion::Animate) {
        const double t = (now - animStart_) / animTime_;
        if (t >= 1) {
            // Taken out first because stopMotion clears animDone_. It runs last, when the view is
            // at rest on the target, so it can start another scroll.
            auto done = std::move(animDone_);
            stopMotion();
            moveContent(toX_, toY_);
            if (done) done();
            return;
        }
        // With linear easing, a scroll from 0 to -300 over 400 ms is at t = 0.25 after 100 ms,
        // which puts the content at -75.
        const double k = animEasing_(t);
        moveContent(fromX_ + (toX_ - fromX_) * k, fromY_ + (toY_ - fromY_) * k);
        return;
    }
    if (motion_ == Motion::Coast) {
        const double dt = std::max(0.0, now - lastFrame_);
        lastFrame_ = now;
        coast(dt);
    }
}

void ScrollView::coast(double dt) {
    // Decay is counted in sixtieths of a second, so the slowdown hardly depends on the frame rate.
    // A frame of 33.3 ms counts as 2, and friction 0.972 then keeps 0.972 squared, about 0.945 of
    // the speed.
    const double frames = dt / kFrame60;
    double x = content_->x() + vx_ * dt, y = content_->y() + vy_ * dt;
    auto axis = [&](double& pos, double& v, double minPos) {
        if (pos > 0 || pos < minPos) {
            if (!bounce_) {
                pos = std::clamp(pos, minPos, 0.0);
                v = 0;
            } else {
                v *= std::pow(kOvershootDamping, frames);
            }
        } else {
            v *= std::pow(friction_, frames);
        }
    };
    axis(x, vx_, minContentX());
    axis(y, vy_, minContentY());
    moveContent(x, y);
    // Content that bounced past an end slows down out there first; only then does the spring bring
    // it back.
    if (std::hypot(vx_, vy_) < kStopSpeed) springBackOrStop();
}

// The spring is an ordinary timed scroll to the nearest position in range, so it replaces the
// coasting motion.
void ScrollView::springBackOrStop() {
    if (!outOfRange()) {
        stopMotion();
        return;
    }
    ScrollToOptions back;
    back.x = std::clamp(content_->x(), minContentX(), 0.0);
    back.y = std::clamp(content_->y(), minContentY(), 0.0);
    back.time = kSpringBackMs;
    scrollToPosition(back);
}

void ScrollView::notify(ScrollPhase phase, const TouchEvent& e) {
    if (!listener) return;
    ScrollEvent s;
    s.phase = phase;
    s.x = e.x;
    s.y = e.y;
    s.xStart = e.xStart;
    s.yStart = e.yStart;
    // The larger part of the last move decides, and a tie goes to the vertical. The Ended event
    // reuses the last move's direction, as lifting does not reset it.
    if (std::abs(lastDy_) >= std::abs(lastDx_) && lastDy_ != 0)
        s.direction = lastDy_ < 0 ? Direction::Up : Direction::Down;
    else if (lastDx_ != 0)
        s.direction = lastDx_ < 0 ? Direction::Left : Direction::Right;
    const double x = content_->x(), y = content_->y();
    // Resting exactly on an end counts too, so a view still at its top reports the limit as soon
    // as a drag begins. An axis with scrolling disabled is left out.
    s.limitReached = (!verticalOff_ && (y >= 0 || y <= minContentY())) ||
                     (!horizontalOff_ && (x >= 0 || x <= minContentX()));
    s.target = this;
    listener(s);
}

// Stops any motion, so a touch catches coasting content. Later moves are measured from the points
// stored here, and dragTo needs the first sample to be present.
void ScrollView::beginDrag(const TouchEvent& e) {
    stopMotion();
    dragging_ = true;
    dragId_ = e.id;
    touchX0_ = e.x;
    touchY0_ = e.y;
    contentX0_ = content_->x();
    contentY0_ = content_->y();
    lastDx_ = lastDy_ = 0;
    samples_.clear();
    samples_.push_back({e.time, e.x, e.y});
    if (auto* t = touches()) t->setFocus(this, e.id);
}

void ScrollView::dragTo(const TouchEvent& e) {
    // Past an end the content follows the finger at half speed (or stops there).
    auto follow = [this](double start, double delta, double minPos) {
        // With bounce, content that started at -20 and was pulled down by 100 would be at 80 and
        // is shown at 40. With a minimum of -1200, -1300 becomes -1250.
        double p = start + delta;
        if (p > 0) p = bounce_ ? p / 2 : 0;
        if (p < minPos) p = bounce_ ? minPos + (p - minPos) / 2 : minPos;
        return p;
    };
    const double x =
        horizontalOff_ ? content_->x() : follow(contentX0_, e.x - touchX0_, minContentX());
    const double y =
        verticalOff_ ? content_->y() : follow(contentY0_, e.y - touchY0_, minContentY());
    const Sample& last = samples_.back();
    lastDx_ = e.x - last.x;
    lastDy_ = e.y - last.y;
    samples_.push_back({e.time, e.x, e.y});
    // Old samples go, but two always stay, so that sparse events still leave a movement to
    // measure.
    while (samples_.size() > 2 && e.time - samples_.front().t > kSampleWindowMs)
        samples_.pop_front();
    moveContent(x, y);
}

void ScrollView::endDrag(const TouchEvent& e) {
    dragging_ = false;
    vx_ = vy_ = 0;
    if (e.phase == TouchPhase::Ended && !samples_.empty()) {
        const Sample& first = samples_.front();
        const double span = e.time - first.t;
        // A finger that rested before lifting gives no flick.
        if (span > 0 && e.time - samples_.back().t <= kSampleWindowMs) {
            // The speed is the average over the kept samples: 120 units in 80 ms give 1.5 units
            // per ms, limited to kMaxSpeed either way.
            vx_ = horizontalOff_ ? 0 : std::clamp((e.x - first.x) / span, -kMaxSpeed, kMaxSpeed);
            vy_ = verticalOff_ ? 0 : std::clamp((e.y - first.y) / span, -kMaxSpeed, kMaxSpeed);
        }
    }
    samples_.clear();
    // Released past an end, the content springs back at once and the flick speed is dropped.
    if (outOfRange()) {
        springBackOrStop();
    } else if (std::hypot(vx_, vy_) >= kStopSpeed) {
        motion_ = Motion::Coast;
        lastFrame_ = loopNow();
        ticker_.start([this](double now) { step(now); });
    }
}

void ScrollView::takeFocus(const TouchEvent& e) {
    if (locked_) return;
    if (auto* t = touches()) {
        DisplayObject* holder = t->focus(e.id);
        if (holder && holder != this) {
            // The holder gets its Cancelled before beginDrag moves the focus. The drag then counts
            // from the touch's present point, so the content does not jump by the distance already
            // travelled.
            TouchEvent c = e;
            c.phase = TouchPhase::Cancelled;
            holder->dispatchTouch(c);
        }
    }
    beginDrag(e);
    notify(ScrollPhase::Began, e);
}

// A locked view refuses the touch, and other fingers are ignored during a drag. The content moves
// before the listener is told, so at Ended the view may already be coasting.
bool ScrollView::handleTouch(const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) {
        if (locked_) return false;
        beginDrag(e);
        notify(ScrollPhase::Began, e);
        return true;
    }
    if (!dragging_ || e.id != dragId_) return false;
    if (e.phase == TouchPhase::Moved) {
        dragTo(e);
        notify(ScrollPhase::Moved, e);
    } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
        endDrag(e);
        notify(ScrollPhase::Ended, e);
    }
    return true;
}

}  // namespace engine::widget
