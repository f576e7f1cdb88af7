/*
 * Shows a rating as a title and a row of stars that can also take a new rating. showRating and a
 * tap both go through drawStars, which replaces all the stars and keeps starsOn_ in step.
 */
#include "ui/order/info/RateField.h"

#include "engine/core/Engine.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui::info {

std::shared_ptr<RateField> RateField::create() {
    auto f = std::make_shared<RateField>();
    f->name = "RateField";
    f->title_ = engine::display::newText(kNotRated, type().rowValue);
    f->title_->setColor(palette().text.notRated);
    f->title_->setAnchor(0.5, 0);
    f->title_->setPosition(0, 10);
    f->insert(f->title_);
    f->stars_ = engine::Group::create();
    f->stars_->setY(100);
    f->insert(f->stars_);
    return f;
}

double RateField::getWidth() const {
    return screen().screenWidth - 130;
}

void RateField::showRating(bool rated, int stars) {
    title_->setText(rated ? kRated : kNotRated);
    stars_->removeChildren();
    starsOn_ = 0;
    if (rated) drawStars(stars);
}

void RateField::drawStars(int on) {
    stars_->removeChildren();
    starsOn_ = on;
    for (int k = 1; k <= 5; ++k) {
        auto star = engine::display::newImage(std::string("images/rate_star_") +
                                              (k <= on ? "on" : "off") + ".png");
        if (!star) continue;
        // Centred on the third star: k = 1 sits at -200, k = 5 at 200. A star whose image is
        // missing leaves its place empty.
        star->setPosition((k - 3) * 100.0, 0);
        star->addTapListener([this, k](const engine::TapEvent&) {
            if (!interactive_ || !onClick_) return false;
            drawStars(k);
            // The timer holds its own copy and not this field, so the action still runs if it is
            // replaced or the field goes away within the 50 ms.
            auto action = onClick_;
            engine::loop().setTimeout(50, [action, k] { action(k); });
            return true;
        });
        stars_->insert(star);
    }
}

}  // namespace ui::info
