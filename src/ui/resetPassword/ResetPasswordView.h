#pragma once

// Asks the server to e-mail a password-reset link to the address typed here.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/AnswerGuard.h"
#include "engine/composer/Scene.h"
#include "engine/native/NativeField.h"

namespace ui {
class UIBuilder;
}

class ResetPasswordView : public engine::Scene {
  public:
    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // Drops the keyboard and asks whether to send the reset for the field's text.
    void askForConfirmation();
    // Shows the outcome of the reset request and empties the field.
    void onAnswer(const nlohmann::json& reply);

    const std::shared_ptr<engine::NativeField>& emailField() const { return email_; }

  private:
    void addEmailForm(ui::UIBuilder& b);

    std::shared_ptr<engine::NativeField> email_;
    // An answer after the screen is gone shows nothing.
    AnswerGuard life_;
};
