#pragma once

// The training guide: the provider's tutorials under "Knowledge Base". A provider with an open
// required tutorial may leave for the dashboard only once the server lists it as complete.

#include <memory>
#include <optional>
#include <string>

#include "core/LatestOnly.h"
#include "engine/composer/Scene.h"
#include "engine/widget/Button.h"
#include "modules/guide/GuideController.h"
#include "ui/common/topbar.h"
#include "ui/guide/ItemsList.h"

class GuideView : public engine::Scene {
  public:
    static inline const std::string kTitle = "Knowledge Base";
    static inline const std::string kHoldTitle = "Not so fast...";
    static inline const std::string kHoldMessage =
        "You must complete all required tutorials before using the app.";

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // The back button (and the back key while the guide shows).
    void leave();
    // The logout button.
    void confirmLogout();

    ui::guide::ItemsList* list() const { return list_.get(); }
    bool logoutShown() const { return logout_ && logout_->isVisible(); }

    // Whether the last list received in this run for this user holds them here; nothing while
    // no list has arrived for them yet.
    static std::optional<bool> lastListHolds(std::int64_t userId);
    // Forgets every list received (a new run in tests).
    static void forgetLists();

  private:
    void requestList();
    void received(std::vector<TutorialModel> tutorials);
    void armBackKey();
    // The back key's action while the guide shows (a named type, so hide can tell it is ours).
    struct BackKey {
        GuideView* view;
        void operator()() const;
    };

    GuideController controller_;
    std::shared_ptr<ui::guide::ItemsList> list_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::widget::Button> back_, logout_;
    LatestOnly loads_;
    bool inFlight_ = false;
    bool showing_ = false;
};
