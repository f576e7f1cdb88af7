#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/composer/Scene.h"
#include "ui/startup/Spinner.h"
#include "ui/startup/StartupController.h"

// The first screen: checks that the server still accepts this build's version, then tries the
// stored login and sends the provider on (dashboard or a pending link) or to the welcome screen.
class StartupView : public engine::Scene {
  public:
    explicit StartupView(StartupController::Fetch fetch = nullptr);
    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    void onGlobalsSuccess(const nlohmann::json& record);
    void onGlobalsFail(const nlohmann::json& event);
    void onVersionMatched();
    void onVersionNotMatched();
    static void completeAuth();
    static void showWelcome();

    Spinner* spinner() const { return spinner_.get(); }

  private:
    void fetchGlobals();
    StartupController controller_;
    std::shared_ptr<Spinner> spinner_;
};
