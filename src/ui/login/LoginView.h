#pragma once

// The provider's sign-in screen: e-mail and password, a way to the password reset and back to
// the welcome screen, and the login button that signs in through AuthModule.

#include <memory>
#include <string>

#include "engine/composer/Scene.h"
#include "engine/native/NativeField.h"
#include "engine/widget/Button.h"

class LoginView : public engine::Scene {
  public:
    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;

    // The login button's work (also reachable for tests).
    void proceed();

    const std::shared_ptr<engine::NativeField>& emailField() const { return email_; }
    const std::shared_ptr<engine::NativeField>& passwordField() const { return password_; }
    const engine::ObjectRef& errorSign() const { return error_; }

  private:
    void showError(bool on);

    std::shared_ptr<engine::NativeField> email_, password_;
    engine::ObjectRef error_;
    // Cleared on destroy, so a sign-in answer for a removed screen does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
