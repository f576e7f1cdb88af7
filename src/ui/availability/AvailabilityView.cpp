/*
 * Hosts the availability panel and asks about unsaved changes before the back button leaves. leave
 * goes straight to the dashboard when nothing has changed, otherwise to askToSave; "Yes" there
 * runs save, which ends on the dashboard or, after a failure, at the same question again. asking_
 * is true while an alert is open, and showing_ tells late replies whether the scene is still on
 * screen.
 */
#include "ui/availability/AvailabilityView.h"

#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Paints.h"
#include "ui/common/Screen.h"

void AvailabilityView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::hexColor("#F2F2F2"));

    panel_ = SpecificTab::create(controller_, s.statusBarHeight + 100);
    view()->insert(panel_);

    bar_ = ui::topbar::create(view(), kTitle);
    back_ = ui::CElements::getBackButton([this] { leave(); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
}

void AvailabilityView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    showing_ = true;
    panel_->update();
}

void AvailabilityView::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) showing_ = false;
}

void AvailabilityView::destroy() {
    *alive_ = false;
}

void AvailabilityView::leave() {
    // A question or a save already under way answers this tap too.
    if (asking_ || controller_.isSaving()) return;
    if (!controller_.isChanged()) {
        gotoScene(kDashboardScene);
        return;
    }
    askToSave();
}

void AvailabilityView::askToSave() {
    asking_ = true;
    std::weak_ptr<bool> alive = alive_;
    engine::native::showAlert("Confirmation", "Would you like to save your changes?",
                              {"Yes", "No", "Cancel"}, [this, alive](const engine::AlertEvent& e) {
                                  // The alert may outlive the scene, so the flag is tested before
                                  // any member is used.
                                  if (auto a = alive.lock(); !a || !*a) return;
                                  // Cleared for each outcome, including "Cancel" and a dismissal,
                                  // or leave() would ignore the back button from then on.
                                  asking_ = false;
                                  if (e.action != "clicked") return;
                                  // Buttons count from 1: "Yes" saves, "No" discards, and 3,
                                  // "Cancel", matches neither branch, so the changes and the
                                  // screen stay.
                                  if (e.index == 1) {
                                      save();
                                  } else if (e.index == 2) {
                                      controller_.clearChanges();
                                      gotoScene(kDashboardScene);
                                  }
                              });
}

void AvailabilityView::save() {
    const auto id = globalUserModel ? globalUserModel->id() : std::nullopt;
    std::weak_ptr<bool> alive = alive_;
    // Turned on before the call, so that a callback running during it would still have the last
    // word.
    engine::native::setActivityIndicator(true);
    const bool sent = controller_.updateTimeTable(
        id ? nlohmann::json(*id) : nlohmann::json(),
        [this, alive] {
            // Comes before the alive test, because the indicator has to go off even when the scene
            // is gone.
            engine::native::setActivityIndicator(false);
            // If the scene has been left in the meantime, a late success must not pull the user to
            // the dashboard.
            if (auto a = alive.lock(); a && *a && showing_) gotoScene(kDashboardScene);
        },
        [this, alive](const std::string&) {
            engine::native::setActivityIndicator(false);
            if (auto a = alive.lock(); !a || !*a) return;
            // Keeps the back button from opening a second alert over the notice. The notice's
            // handler clears it, and askToSave sets it again if the scene is still showing.
            asking_ = true;
            // The toggles stay; after the notice the provider decides again.
            engine::native::showAlert("Server", "Times update failed. Try again.", {"Ok"},
                                      [this, alive](const engine::AlertEvent&) {
                                          if (auto a = alive.lock(); !a || !*a) return;
                                          asking_ = false;
                                          if (showing_) askToSave();
                                      });
        });
    // Nothing was sent, so neither callback can be relied on to turn the indicator off.
    if (!sent) engine::native::setActivityIndicator(false);
}
