#pragma once

// The full screen for entering one number: a quantity or amount of an order item, or the
// provider's service radius. The caller describes it with a ChangerRequest (ui::openChanger)
// and hears back through the request's callbacks; every showing applies a fresh request.

#include <memory>
#include <string>

#include "core/AnswerGuard.h"
#include "engine/composer/Scene.h"
#include "engine/display/Text.h"
#include "engine/native/NativeField.h"
#include "ui/common/ChangerRequest.h"
#include "ui/common/topbar.h"
#include "ui/valueChanger/ChangerInput.h"

class ChangerView : public engine::Scene {
  public:
    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // The ending rule (back button, the field's return key): refuses what is no number or out
    // of bounds with an "Error" alert, ends at once when nothing changed, else asks to confirm.
    // Ignored while the confirmation is up and once a value was confirmed.
    void end();

    const std::shared_ptr<engine::NativeField>& field() const { return field_; }
    const std::shared_ptr<ui::TopBar>& bar() const { return bar_; }
    const ui::ChangerRequest& request() const { return request_; }
    // A value was confirmed in this showing (later ends and the side button do nothing).
    bool confirmed() const { return confirmed_; }
    const engine::ObjectRef& sideButton() const { return sideButton_; }

  private:
    void buildTexts();
    void buildInput();
    void apply(const ui::ChangerRequest& request);
    void placeSideButton();
    void placeAffixes();
    void refuse(const changer::Outcome& outcome);
    void askToConfirm(const changer::Outcome& outcome);
    void discard();

    ui::ChangerRequest request_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::Text> title_, label_, prefix_, postfix_, description_;
    std::shared_ptr<engine::NativeField> field_;
    engine::ObjectRef line_, sideButton_;
    double titleTop_ = 0, titleLeft_ = 0;
    bool asking_ = false, confirmed_ = false;
    // An alert of an earlier showing changes nothing; callers get tickets of this one.
    AnswerGuard shown_;
};
