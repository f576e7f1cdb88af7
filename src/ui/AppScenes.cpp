#include "ui/AppScenes.h"

#include "core/Navigation.h"
#include "engine/composer/Composer.h"
#include "ui/startup/StartupView.h"

void registerAppScenes(engine::Composer& composer) {
    composer.registerScene(kStartupScene, [] { return std::make_unique<StartupView>(); });
}
