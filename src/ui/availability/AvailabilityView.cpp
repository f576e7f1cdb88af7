/*
 * Hosts the slot panel and decides what happens to unsaved toggles when the provider leaves. The
 * panel writes its toggles into controller_, which leave() then asks for changes: with none it
 * goes straight to the dashboard, otherwise askToSave() leads to save(), to discarding or to
 * staying. asking_ blocks a second question while an alert is open, and shown_ keeps the answers
 * of an earlier visit from navigating.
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
#include "ui/common/KeptAlert.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"

void AvailabilityView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().availabilityGround);

    panel_ = SpecificTab::create(controller_, s.statusBarHeight + 100);
    view()->insert(panel_);

    bar_ = ui::topbar::create(view(), kTitle);
    back_ = ui::CElements::getBackButton([this] { leave(); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
}

void AvailabilityView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    shown_.begin();
    // An alert left open when the screen was hidden has its answer dropped by shown_, so asking_
    // would stay true and block the back button if it were not reset here.
    asking_ = false;
    panel_->update();
}

void AvailabilityView::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) shown_.end();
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
    engine::native::showAlert("Confirmation", "Would you like to save your changes?",
                              {"Yes", "No", "Cancel"},
                              shown_.bind([this](const engine::AlertEvent& e) {
                                  asking_ = false;
                                  if (!e.answered()) return;
                                  // Button indexes count from 1 in the order of the labels: 1
                                  // saves, 2 discards, and 3 (Cancel) does nothing more, as does
                                  // closing the alert without an answer.
                                  if (e.index == 1) {
                                      save();
                                  } else if (e.index == 2) {
                                      // The controller lives as long as the view, so discarded
                                      // toggles have to be cleared before leaving or they would
                                      // still be pending at the next show.
                                      controller_.clearChanges();
                                      gotoScene(kDashboardScene);
                                  }
                              }));
}

void AvailabilityView::save() {
    const auto id = globalUserModel ? globalUserModel->id() : std::nullopt;
    // A ticket is used here instead of bind() because the callbacks have work to do even after the
    // screen is left: the indicator must go off in each case, while navigation depends on the
    // ticket.
    const AnswerGuard::Ticket shown = shown_.ticket();
    engine::native::setActivityIndicator(true);
    const bool sent = controller_.updateTimeTable(
        id ? nlohmann::json(*id) : nlohmann::json(),
        [shown] {
            engine::native::setActivityIndicator(false);
            if (shown.isCurrent()) gotoScene(kDashboardScene);
        },
        [this, shown](const std::string&) {
            engine::native::setActivityIndicator(false);
            if (!shown.isCurrent()) return;
            // Set before the alert opens, so a tap on the back button cannot put the save question
            // on top of it; closing the alert clears it.
            asking_ = true;
            // The screen stays with every toggle; leaving again asks again.
            engine::native::showAlert(
                "Server", "Times update failed. Try again.", {"Ok"},
                shown_.bind([this](const engine::AlertEvent&) { asking_ = false; }));
        },
        [shown](std::uint64_t change, bool now) {
            engine::native::setActivityIndicator(false);
            // The save waits on the phone: the provider goes on as after a save.
            if (shown.isCurrent()) gotoScene(kDashboardScene);
            if (now) ui::showKeptAlert(change, nullptr, "Server", "Times update failed.");
        });
    // When no request went out, the indicator turned on above is turned off again here.
    if (!sent) engine::native::setActivityIndicator(false);
}
