/*
 * Swings the picture between -180 and 180 degrees in an endless chain, where each finished tween
 * starts the next one in the opposite direction until the current one is cancelled.
 */
#include "ui/startup/Spinner.h"

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "ui/common/Palette.h"

std::shared_ptr<Spinner> Spinner::create() {
    auto s = std::shared_ptr<Spinner>(new Spinner());
    s->self_ = s;
    s->group_ = engine::Group::create();
    s->group_->name = "spinner";
    if (auto picture = engine::display::newImage("images/Splash/spinner@2x.png")) {
        s->image_ = picture;
    } else {
        // Without the picture a ring keeps the screen honest about waiting.
        auto ring = engine::display::newCircle(40);
        ring->setFill(engine::Paint::none());
        ring->setStrokeWidth(8);
        ring->setStrokeColor(ui::palette().startupRing);
        s->image_ = ring;
    }
    // Starting at -180 makes the first swing, to 180, as long as the later ones.
    s->image_->setRotation(-180);
    s->group_->insert(s->image_);
    return s;
}

void Spinner::iterate(int direction) {
    engine::transition::Params p;
    p.time = 500;
    p.delay = 100;
    p.easing = engine::easing::inOutCubic;
    p.rotation = direction > 0 ? 180 : -180;
    p.xScale = p.yScale = direction > 0 ? 1.0 : 0.7;
    // A weak reference, so a running tween does not keep the spinner alive. Once the spinner is
    // gone, the chain ends at the next completion.
    std::weak_ptr<Spinner> weak = self_;
    p.onComplete = [weak, direction] {
        if (auto s = weak.lock()) s->iterate(-direction);
    };
    tween_ = engine::transition::to(image_, p);
}

void Spinner::startRotation() {
    if (isTurning()) return;
    iterate(1);
}

void Spinner::stopRotation() {
    engine::transition::cancel(tween_);
    tween_ = 0;
}
