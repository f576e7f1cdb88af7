#pragma once

// "My Availability": the provider's hourly slots per date. Toggles are kept until the provider
// leaves with the back button and agrees to save; all of them go in one request. A failed save
// keeps every toggle on screen; the provider saves again by leaving again.

#include <memory>
#include <string>

#include "core/AnswerGuard.h"
#include "engine/composer/Scene.h"
#include "engine/widget/Button.h"
#include "ui/availability/SpecificTab.h"
#include "ui/availability/TimeController.h"
#include "ui/common/topbar.h"

class AvailabilityView : public engine::Scene {
  public:
    static inline const std::string kTitle = "My Availability";

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // The back button.
    void leave();

    TimeController& controller() { return controller_; }
    SpecificTab& panel() const { return *panel_; }

  private:
    void askToSave();
    void save();

    TimeController controller_;
    std::shared_ptr<SpecificTab> panel_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::widget::Button> back_;
    bool asking_ = false;
    // Answers and alerts of an earlier show change nothing.
    AnswerGuard shown_;
};
