/*
 * Shows one photo and lets fingers drag, pinch and dismiss it. build loads the image and places it
 * as the data says, and onShow animates it to the centre. After that handleTouch drives
 * everything: a finger going down records a baseline, moves are worked out from that baseline, and
 * a lifted finger drops it and lets settle slide the photo or close the view. Without a loadable
 * image the view stays empty and no touch listener is added.
 */
#include "ui/order/info/ImagePopupView.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Runtime.h"
#include "engine/transition/Transition.h"
#include "ui/common/Screen.h"

namespace ui::info {

namespace {

// Needs at least two fingers. The map is ordered by touch id, so with three fingers down the two
// lowest ids count, here and in distance.
engine::Point midpoint(const std::map<int, engine::Point>& fingers) {
    auto a = fingers.begin(), b = std::next(a);
    return {(a->second.x + b->second.x) / 2, (a->second.y + b->second.y) / 2};
}

double distance(const std::map<int, engine::Point>& fingers) {
    auto a = fingers.begin(), b = std::next(a);
    return std::hypot(a->second.x - b->second.x, a->second.y - b->second.y);
}

}  // namespace

std::shared_ptr<PopupView> ImagePopupView::create(const nlohmann::json& data,
                                                  const PopupActions& actions,
                                                  const PopupCallbacks& callbacks) {
    auto v = std::make_shared<ImagePopupView>(data, actions, callbacks);
    v->build(data);
    return v;
}

ImagePopupView::ImagePopupView(const nlohmann::json&, PopupActions actions,
                               PopupCallbacks callbacks)
    : PopupView(std::move(actions), std::move(callbacks)) {
    name = "ImagePopupView";
}

void ImagePopupView::build(const nlohmann::json& data) {
    if (!data.is_object()) return;
    photo_ = engine::display::newImage(data.value("path", std::string()),
                                       data.value("dir", std::string()));
    if (!photo_) return;
    const ScreenMetrics s = screen();
    const double w = std::max(1.0, photo_->width()), h = std::max(1.0, photo_->height());
    // A 1000 x 500 photo on a 640 x 960 screen gets min(0.64, 1.92) = 0.64.
    fit_ = std::min(s.screenWidth / w, s.screenHeight / h);
    photo_->setPosition(data.value("x", s.centerX), data.value("y", s.centerY));
    photo_->setScale(data.value("scale", fit_));
    photo_->addTouchListener([this](const engine::TouchEvent& e) { return handleTouch(e); });
    insert(photo_);
}

void ImagePopupView::onShow() {
    setVisible(true);
    if (!photo_) return;
    const ScreenMetrics s = screen();
    engine::transition::Params p;
    p.time = kOpenMs;
    p.x = s.centerX;
    p.y = s.centerY;
    p.xScale = p.yScale = fit_;
    engine::transition::to(photo_, p);
}

double ImagePopupView::halfWidth() const {
    return photo_->width() * photo_->xScale() / 2;
}

double ImagePopupView::halfHeight() const {
    return photo_->height() * photo_->yScale() / 2;
}

// Needs at least one finger down. The distance is kept at 1 or more because handleTouch divides by
// it; 0 marks a drag without a pinch.
void ImagePopupView::record() {
    photoStart_ = {photo_->x(), photo_->y()};
    if (fingers_.size() >= 2) {
        refStart_ = midpoint(fingers_);
        pinchStart_ = std::max(1.0, distance(fingers_));
        scaleStart_ = photo_->xScale();
    } else {
        refStart_ = fingers_.begin()->second;
        pinchStart_ = 0;
    }
    recorded_ = true;
}

bool ImagePopupView::handleTouch(const engine::TouchEvent& e) {
    auto keep = ref();  // closing removes the view
    auto& touches = engine::Runtime::current().touches();
    if (e.phase == engine::TouchPhase::Began) {
        fingers_[e.id] = {e.x, e.y};
        touches.setFocus(photo_.get(), e.id);
        if (fingers_.size() <= 2) record();
        return true;
    }
    if (e.phase == engine::TouchPhase::Moved) {
        if (!fingers_.count(e.id)) return true;
        fingers_[e.id] = {e.x, e.y};
        if (!recorded_) return true;
        if (fingers_.size() >= 2 && pinchStart_ > 0) {
            // Measured from the pinch's start, not from the last move: at fit 0.64, fingers going
            // from 100 to 200 apart ask for 1.28 and get the limit 0.96.
            const double scale =
                std::clamp(scaleStart_ * distance(fingers_) / pinchStart_, fit_, kMaxZoom * fit_);
            photo_->setScale(scale);
        }
        const engine::Point ref = fingers_.size() >= 2 ? midpoint(fingers_) : fingers_[e.id];
        // The scale must be set before this call, since moveTo limits x by the photo's current
        // width.
        moveTo(photoStart_.x + ref.x - refStart_.x, photoStart_.y + ref.y - refStart_.y);
        return true;
    }
    // A finger lifted: the gesture ends; fingers still down move nothing until a new touch.
    fingers_.erase(e.id);
    touches.setFocus(nullptr, e.id);
    recorded_ = false;
    settle();
    return true;
}

// Only x is limited; y stays free so that a drag can carry the photo far enough to close it. On a
// screen from 0 to 640, a photo 960 wide asked to x = 500 would bare 20 points at the left, so it
// stops at 480.
void ImagePopupView::moveTo(double x, double y) {
    const ScreenMetrics s = screen();
    const double half = halfWidth();
    if (2 * half <= s.screenWidth) {
        x = s.centerX;
    } else if (x - half > s.screenLeft) {
        x = s.screenLeft + half;
    } else if (x + half < s.screenRight) {
        x = s.screenRight - half;
    }
    photo_->setPosition(x, y);
}

void ImagePopupView::settle() {
    const ScreenMetrics s = screen();
    // On a screen from 0 to 960 the middle is 480: a photo 400 tall closes at y = 250 (bottom 450)
    // and slides back to 480 from y = 300 (bottom 500).
    const double middle = s.screenTop + s.screenHeight / 2;
    const double top = photo_->y() - halfHeight(), bottom = photo_->y() + halfHeight();
    if (bottom < middle || top > middle) {
        hide();
        return;
    }
    std::optional<double> y;
    if ((top >= s.screenTop && bottom <= s.screenBottom) || 2 * halfHeight() <= s.screenHeight)
        y = middle;
    else if (top > s.screenTop)
        y = s.screenTop + halfHeight();
    else if (bottom < s.screenBottom)
        y = s.screenBottom - halfHeight();
    // No target means a photo taller than the screen that covers it from top to bottom, so it
    // stays where it was left.
    if (!y) return;
    engine::transition::Params p;
    p.time = kSlideMs;
    p.y = *y;
    engine::transition::to(photo_, p);
}

}  // namespace ui::info
