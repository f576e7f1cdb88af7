#pragma once

// One tutorial's page. The page receives the assignment and its state; the app never marks a
// tutorial complete itself.

#include <string>

#include "models/TutorialModel.h"
#include "ui/common/WebViewScene.h"

class TutorialView : public WebViewScene {
  public:
    void show(engine::Phase phase, const engine::SceneParams& params) override;

    // The page's address for this user: the link with user_id, assignment_id and is_complete.
    static std::string pageAddress(const TutorialModel& tutorial, std::int64_t userId);
    // The tutorial as a server record (the scene parameter), and back.
    static nlohmann::json toRecord(const TutorialModel& tutorial);
};
