// The dashboard in the running app against the development backend: tiles and their count,
// the views rule, the debug gesture, the required tutorial and logout.
#include <gtest/gtest.h>

#include <cctype>

#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "core/Utils.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "ui/dashboard/DashboardView.h"
#include "ui/login/LoginView.h"

namespace {

// Runs the whole app against the shared test server. A test first signs in through the login
// screen, then works on the dashboard scene directly or through touches and alerts.
class DashboardScreen : public quillora::test::RunningApp {
  protected:
    void SetUp() override {
        // The base class has to be set up before the app is started.
        RunningApp::SetUp();
        start(sharedServer().baseUrl());
    }
    // Signs in on the login screen, as a provider does.
    void logIn(const std::string& email) {
        gotoScene(kLoginScene);
        rt->settle();
        auto* login = dynamic_cast<LoginView*>(rt->composer().currentScene());
        // An ASSERT leaves only this helper, not the test that called it, and it compiles here
        // only because the helper returns void.
        ASSERT_NE(login, nullptr);
        login->emailField()->setText(email);
        login->passwordField()->setText("demo1234");
        login->proceed();
        rt->settle();
        // The trainee account is sent on to the guide, so for that user the dashboard is not the
        // scene where login ends.
        ASSERT_EQ(current(), email == "trainee@demo.quillora" ? kGuideScene : kDashboardScene);
    }
    DashboardView& dashboard() {
        // Fetches the scene by name instead of taking the current one. The check is an EXPECT
        // because an ASSERT cannot be used in a function that returns a value.
        auto* d = dynamic_cast<DashboardView*>(rt->composer().getScene(kDashboardScene));
        EXPECT_NE(d, nullptr);
        return *d;
    }
};

}  // namespace

TEST_F(DashboardScreen, TilesAreLaidOutAgainWhenTheCountArrives) {
    logIn("guru@demo.quillora");
    DashboardView& d = dashboard();
    // guru is no admin, and the site hides "All" from non-admins: eight tiles.
    ASSERT_EQ(d.shownTiles().size(), 8u);
    const auto& tiles = d.shownTiles();
    // Two columns stand around the centre line at 400, each 10 away from it, which leaves a gap of
    // 20 between them.
    EXPECT_EQ(tiles[0]->x(), 400 - (tiles[0]->width() / 2 + 10));
    EXPECT_EQ(tiles[1]->x(), 400 + (tiles[1]->width() / 2 + 10));
    const double h = tiles[0]->height();
    // Rows are h + 20 apart and start 18 down. With h = 300, for example, the first row is centred
    // at 160 + 18 = 178 and the second at 320 + 178 = 498. The eighth tile is in the fourth row at
    // 960 + 178 = 1138, so the scroll height is 1138 + 150 + 20 = 1308.
    EXPECT_EQ(tiles[0]->y(), (h + 20) / 2 + 18);
    EXPECT_EQ(tiles[2]->y(), (h + 20) + (h + 20) / 2 + 18);
    EXPECT_EQ(d.scrollView()->scrollHeight(), tiles[7]->y() + h / 2 + 20);

    // The count arrives again after a second showing; only the last layout's tiles remain.
    d.onNewOrders({{"status", "ok"}, {"result", nlohmann::json::array({1, 2, 3, 4, 5, 6, 7})}});
    d.onNewOrders({{"status", "ok"}, {"result", nlohmann::json::array()}});
    d.onNewOrders({{"status", "ok"}, {"result", std::vector<int>(120, 1)}});
    // Counts tiles by name among the content's children. If a new layout left the old tiles in
    // place, the three replies would pile them up beyond eight.
    std::size_t inContent = 0;
    for (const auto& c : d.scrollView()->content()->children())
        if (c->name.rfind("dashButton:", 0) == 0) ++inContent;
    EXPECT_EQ(inContent, 8u);
    // The counter is the length of the result list, here 120 entries, whatever the entries hold.
    EXPECT_EQ(d.tiles()[1].counter, 120);
    // A reply without a list counts as none.
    d.onNewOrders({{"status", "ok"}});
    EXPECT_EQ(d.tiles()[1].counter, 0);
}

TEST_F(DashboardScreen, AUserWhoseViewsHideEveryTileSeesAnEmptyDashboard) {
    logIn("guru@demo.quillora");
    nlohmann::json views;
    // The views are built from the tile table itself, so a tile added there later is hidden here
    // too. The keys are the tags in lower case, and 0 hides a tile.
    for (const auto& t : DashboardView::tileTable()) {
        std::string key = t.tag;
        key = toLowerAscii(key);
        views[key] = 0;
    }
    // Replaces the user that logIn created, so this must come after the login. The layout is then
    // run by hand to apply the new views.
    globalUserModel = std::make_shared<UserModel>(
        nlohmann::json{{"id", 1}, {"role", "Guru"}, {"app_views", views}});
    DashboardView& d = dashboard();
    d.layoutTiles();
    EXPECT_TRUE(d.shownTiles().empty());
    EXPECT_EQ(d.scrollView()->content()->numChildren(), 0u);
    EXPECT_EQ(d.scrollView()->minContentY(), 0) << "nothing to scroll";
    bool logoutShown = false;
    // The logout button is a direct child of the view, not of the scroll content, so it has to
    // remain when no tile is left.
    for (const auto& c : d.view()->children())
        if (auto* b = dynamic_cast<engine::widget::Button*>(c.get()); b && b->isVisible())
            logoutShown = true;
    EXPECT_TRUE(logoutShown);
}

TEST_F(DashboardScreen, TheDebugGestureNeedsTwoSecondsOnTheBar) {
    logIn("guru@demo.quillora");
    // Lifted before 2000 ms: nothing.
    rt->touch(engine::TouchPhase::Began, 600, 60, 1);
    rt->advance(1900);
    rt->touch(engine::TouchPhase::Ended, 600, 60, 1);
    // Goes past the 2000 mark, to 2400 after the press, so a timer still running after the release
    // would show itself here.
    rt->advance(500);
    EXPECT_EQ(alertTitle(), "");
    // Slid more than 20 below the bar: forgotten.
    rt->touch(engine::TouchPhase::Began, 600, 60, 2);
    rt->advance(500);
    rt->touch(engine::TouchPhase::Moved, 600, 147 + 21, 2);
    // The finger has now been down for 2500 in total, long enough for the alert had it stayed on
    // the bar. The bar ends at 147, and 21 below it is just past the tolerance.
    rt->advance(2000);
    rt->touch(engine::TouchPhase::Ended, 600, 147 + 21, 2);
    rt->advance(50);
    EXPECT_EQ(alertTitle(), "");
    // Held: one alert per press, however long.
    rt->touch(engine::TouchPhase::Began, 600, 60, 3);
    rt->advance(2100);
    EXPECT_EQ(alertTitle(), "Debug");
    rt->advance(3000);
    EXPECT_EQ(engine::native::alertCount(), 1u);
    rt->touch(engine::TouchPhase::Ended, 600, 60, 3);
    // The second button of the alert is the one that brings up the debug layer.
    engine::native::pressAlertButton(2);
    rt->advance(50);
    ASSERT_TRUE(dashboard().debugLayer());
    EXPECT_EQ(dashboard().debugLayer()->numChildren(), 11u) << "the shade and ten lines";
    rt->touch(engine::TouchPhase::Began, 400, 1300, 4);
    rt->advance(30);
    rt->touch(engine::TouchPhase::Ended, 400, 1300, 4);
    rt->advance(50);
    // The dashboard still holds the closed layer, so the test asks whether it was removed rather
    // than whether it is null.
    EXPECT_TRUE(dashboard().debugLayer()->isRemoved());
    EXPECT_EQ(current(), kDashboardScene) << "the closing tap opened no tile";
}

TEST_F(DashboardScreen, ARequiredTutorialSendsTheProviderToTheGuideEachTime) {
    logIn("trainee@demo.quillora");
    EXPECT_EQ(current(), kGuideScene);
    // Login already ended on the guide; going to the dashboard again shows that the redirect
    // belongs to the scene and not just to the login.
    gotoScene(kDashboardScene);
    rt->settle();
    EXPECT_EQ(current(), kGuideScene);
}

TEST_F(DashboardScreen, LogoutAsksFirst) {
    logIn("guru@demo.quillora");
    dashboard().confirmLogout();
    ASSERT_EQ(alertTitle(), "Confirm Logout");
    // Button 2 declines: the scene and the user stay as they were. Button 1, pressed further down,
    // confirms.
    engine::native::pressAlertButton(2);
    rt->settle();
    EXPECT_EQ(current(), kDashboardScene);
    EXPECT_TRUE(globalUserModel);
    dashboard().confirmLogout();
    engine::native::pressAlertButton(1);
    rt->settle();
    EXPECT_EQ(current(), kWelcomeScene);
    // Confirming must clear both the user model and the stored token, besides leading to the
    // welcome scene.
    EXPECT_FALSE(globalUserModel);
    EXPECT_FALSE(AuthModule::getInstance().token());
}
