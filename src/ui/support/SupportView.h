#pragma once

// Scene "support": one button that offers calling, texting, e-mailing or chatting with support.

#include <memory>
#include <string>

#include "engine/composer/Scene.h"
#include "ui/common/HelpFrame.h"

class SupportView : public engine::Scene {
  public:
    static inline const std::string kChoiceTitle = "Contact Support";
    static inline const std::string kChoiceMessage =
        "We're here to help! Pick a contact method below:";

    void create(const engine::SceneParams& params) override;

    // The contact choice (the button's release action).
    static void showContactChoice();
    // What a button of the choice does (1-based, as the alert reports it).
    static void contact(int button);

    ui::HelpFrame* frame() const { return frame_.get(); }

  private:
    std::unique_ptr<ui::HelpFrame> frame_;
};
