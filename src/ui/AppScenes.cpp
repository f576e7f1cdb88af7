#include "ui/AppScenes.h"

#include "core/Navigation.h"
#include "engine/composer/Composer.h"
#include "ui/dashboard/DashboardView.h"
#include "ui/login/LoginView.h"
#include "ui/resetPassword/ResetPasswordView.h"
#include "ui/startup/StartupView.h"
#include "ui/welcome/WelcomeView.h"

void registerAppScenes(engine::Composer& composer) {
    composer.registerScene(kStartupScene, [] { return std::make_unique<StartupView>(); });
    composer.registerScene(kWelcomeScene, [] { return std::make_unique<WelcomeView>(); });
    composer.registerScene(kLoginScene, [] { return std::make_unique<LoginView>(); });
    composer.registerScene(kResetPasswordScene,
                           [] { return std::make_unique<ResetPasswordView>(); });
    composer.registerScene(kDashboardScene, [] { return std::make_unique<DashboardView>(); });
}
