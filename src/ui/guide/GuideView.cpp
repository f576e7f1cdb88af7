/*
 * Draws the tutorial list and decides whether the provider may go on to the dashboard. Each
 * showing empties the list and asks the controller for the tutorials. The answer is first recorded
 * per user in a map that outlives the scene, then handed to the list. The back button and the back
 * key both end in leave(), which reads that map and not the rows on screen. Requests carry a tag,
 * so a late answer to an older request changes nothing.
 */
#include "ui/guide/GuideView.h"

#include <map>

#include "core/Consts.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "models/UserModel.h"
#include "modules/auth/AuthModule.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/guide/TutorialView.h"

namespace {

// Per user id: whether the last list received in this run holds them at the guide.
std::map<std::int64_t, bool>& lastLists() {
    static std::map<std::int64_t, bool> lists;
    return lists;
}

// With no user, or a user without an id, the key is -1, so the map can still be read and written.
std::int64_t currentUserId() {
    return globalUserModel && globalUserModel->id() ? *globalUserModel->id() : -1;
}

// A missing key, null, false and 0 count as not set. Any other value counts as set, even the text
// "false".
bool isSet(const engine::SceneParams& params, const char* key) {
    if (!params.is_object() || !params.contains(key)) return false;
    const auto& v = params[key];
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    return !v.is_null();
}

}  // namespace

// Three answers: true holds the user here, false lets them go, and nullopt means no list was
// recorded for them. Callers must not treat nullopt as false, or a failed first request would open
// the gate.
std::optional<bool> GuideView::lastListHolds(std::int64_t userId) {
    auto it = lastLists().find(userId);
    if (it == lastLists().end()) return std::nullopt;
    return it->second;
}

void GuideView::forgetLists() {
    lastLists().clear();
}

void GuideView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().screenGround);

    // The bar takes 100 below the status bar and the list gets the rest. With a status bar of 40
    // the list starts at 140, and the buttons sit at 90, halfway down the bar.
    const double barBottom = s.statusBarHeight + 100;
    list_ = ui::guide::ItemsList::create(s.screenLeft, barBottom, s.screenWidth,
                                         s.screenBottom - barBottom);
    list_->setTouchCallback([](const ListedTutorial& t) {
        engine::SceneOptions o;
        o.params = {{"tutorial", TutorialView::toRecord(t.tutorial)}};
        gotoScene(kTutorialScene, o);
    });
    view()->insert(list_);

    bar_ = ui::topbar::create(view(), kTitle);
    back_ = ui::CElements::getBackButton([this] { leave(); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
    logout_ = ui::CElements::getLogoutButton([this] { confirmLogout(); });
    logout_->setPosition(s.screenRight - 50 - logout_->contentWidth() / 2, s.statusBarHeight + 50);
    view()->insert(logout_);
}

void GuideView::show(engine::Phase phase, const engine::SceneParams& params) {
    if (phase == engine::Phase::Did) {
        showing_ = true;
        armBackKey();
        return;
    }
    // Runs before the request, so rows from an earlier showing are gone even if the new request
    // fails.
    list_->deleteRows();
    logout_->setVisible(isSet(params, "show_logout_btn"));
    requestList();
}

void GuideView::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    showing_ = false;
    back_btn_callback = nullptr;
}

void GuideView::armBackKey() {
    // The back key must pass the same gate as the back button.
    back_btn_callback = [this] {
        // leave() may change the scene or just show the alert. The key is armed again only in the
        // second case; otherwise the guide would take the back key of the next screen.
        leave();
        if (showing_ &&
            engine::Runtime::current().composer().getSceneName("current") == kGuideScene)
            armBackKey();
    };
}

void GuideView::requestList() {
    const LatestOnly::Tag tag = loads_.begin();
    engine::native::setActivityIndicator(true);
    inFlight_ = true;
    // Tells whether this answer belongs to the newest request. If request 2 starts before answer 1
    // arrives, answer 1 gets false and leaves the indicator and inFlight_ alone, because request 2
    // still needs them. The failure path calls it too but records no list, so an earlier verdict
    // stays in force.
    auto done = [this, tag] {
        if (!loads_.isLatest(tag)) return false;
        inFlight_ = false;
        engine::native::setActivityIndicator(false);
        return true;
    };
    if (!globalUserModel) {
        done();
        return;
    }
    controller_.getTutorials(
        *globalUserModel,
        [this, done](std::vector<TutorialModel> tutorials) {
            if (done()) received(std::move(tutorials));
        },
        [done](const std::string&) { done(); });
}

void GuideView::received(std::vector<TutorialModel> tutorials) {
    // Recorded before the rows appear, so leave() already knows the verdict once the list can be
    // seen.
    lastLists()[currentUserId()] = holdsAtGuide(tutorials);
    list_->setData(orderForGuide(tutorials));
}

void GuideView::leave() {
    const auto holds = lastListHolds(currentUserId());
    // A stored true and a missing list both fail this test and lead to the alert; only a stored
    // false or the debug flag opens the dashboard.
    if (DEBUG.TUTORIALS_PASSED || (holds && !*holds)) {
        gotoScene(kDashboardScene);
        return;
    }
    // Until a list has arrived in this run nothing says the provider may go; ask again so that
    // a failed first request does not keep them here (logging out always works).
    if (!holds && !inFlight_) requestList();
    engine::native::showAlert(kHoldTitle, kHoldMessage, {"Ok"});
}

void GuideView::confirmLogout() {
    engine::native::showAlert("Confirm Logout", "Would you like to logout?", {"Yes", "No"},
                              [](const engine::AlertEvent& e) {
                                  if (!e.pressed(1)) return;
                                  AuthModule::getInstance().logoutUser();
                                  gotoScene(kWelcomeScene);
                              });
}
