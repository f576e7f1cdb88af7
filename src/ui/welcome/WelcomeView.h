#pragma once

// What a signed-out user sees: the product in two pages of one vertical scroll, and the ways
// on (log in, sign up and a demo request, the last two in the system browser).

#include <memory>
#include <string>

#include "engine/composer/Scene.h"
#include "engine/transition/Transition.h"
#include "engine/widget/ScrollView.h"

class WelcomeView : public engine::Scene {
  public:
    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;

    // Opacity of the logo and the tagline at content offset y: gone after 400 scrolled up.
    static double fadeForOffset(double contentY);

    const std::shared_ptr<engine::widget::ScrollView>& scrollView() const { return scroll_; }
    const engine::ObjectRef& logo() const { return logo_; }
    const engine::ObjectRef& tagline() const { return tagline_; }
    // Whether the logo and the tagline follow the scroll now (after the fade-in, while shown).
    bool isFollowingScroll() const { return following_; }

  private:
    void stopFollowing();
    void followScroll();

    std::shared_ptr<engine::widget::ScrollView> scroll_;
    engine::ObjectRef logo_, tagline_, band_, ready_;
    double bandTop_ = 0;
    engine::transition::Handle logoFade_ = 0;
    bool following_ = false;
};
