#pragma once

// The provider's sign-in screen: e-mail and password, a way to the password reset and back to
// the welcome screen, and the login button that signs in through AuthModule.

#include <memory>
#include <string>

#include "core/AnswerGuard.h"
#include "engine/composer/Scene.h"
#include "engine/display/Text.h"
#include "engine/native/NativeField.h"
#include "engine/widget/Button.h"
#include "ui/login/LoginFailure.h"

class LoginView : public engine::Scene {
  public:
    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // The login button's work (also reachable for tests).
    void proceed();

    const std::shared_ptr<engine::NativeField>& emailField() const { return email_; }
    const std::shared_ptr<engine::NativeField>& passwordField() const { return password_; }
    const engine::ObjectRef& errorSign() const { return error_; }
    // The line under the error sign that tells the cause ("" while the sign is hidden).
    std::string errorCause() const;

  private:
    void hideError();
    void showError(LoginFailure cause);

    std::shared_ptr<engine::NativeField> email_, password_;
    engine::ObjectRef error_;
    std::shared_ptr<engine::Text> cause_;
    // A sign-in answered after the screen is gone shows nothing.
    AnswerGuard life_;
};
