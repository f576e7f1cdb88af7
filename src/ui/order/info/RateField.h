#pragma once

// The client's rating of the order: a title and, when rated, five stars 100 points apart of
// which the first ones are on. 160 points tall, as wide as the screen less 130, its origin at
// the top centre.

#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"

namespace ui::info {

class RateField : public engine::Group {
  public:
    static std::shared_ptr<RateField> create();

    inline static const std::string kRated = "CLIENT RATED THIS ORDER";
    inline static const std::string kNotRated = "CLIENT HAS NOT RATED THIS ORDER";

    // rated false: the not-rated title and no stars; else the first `stars` stars are on.
    void showRating(bool rated, int stars);
    // Tapping star k (with interactions allowed and an action set) turns the first k on and
    // calls the action with k 50 ms later.
    void allowInteractions(bool allowed) { interactive_ = allowed; }
    void setopt_onClickAction(std::function<void(int)> action) { onClick_ = std::move(action); }
    double getHeight() const { return 160; }
    double getWidth() const;

    int starsOn() const { return starsOn_; }
    const std::shared_ptr<engine::Text>& title() const { return title_; }

  private:
    void drawStars(int on);
    std::shared_ptr<engine::Text> title_;
    engine::GroupRef stars_;
    int starsOn_ = 0;
    bool interactive_ = false;
    std::function<void(int)> onClick_;
};

}  // namespace ui::info
