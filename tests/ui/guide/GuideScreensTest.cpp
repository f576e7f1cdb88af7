// The guide, a tutorial page and its completion against the development backend.
#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "engine/native/System.h"
#include "engine/native/WebView.h"
#include "modules/neworders/NewOrdersWatch.h"
#include "ui/guide/GuideView.h"
#include "ui/guide/TutorialView.h"

using quillora::test::DevServer;

namespace {

// Scene parameters as the dashboard sends them; with this member set the guide shows its logout
// button.
const nlohmann::json kFromDashboard = {{"show_logout_btn", true}};

// The guide keeps the last lists it showed for the run; each test starts without them.
class GuideScreens : public quillora::test::RunningApp {
  protected:
    void SetUp() override {
        RunningApp::SetUp();
        GuideView::forgetLists();
    }
    // The lists are forgotten again after the app is down, so nothing the guide stored in this run
    // is left for a later test in the same process.
    void TearDown() override {
        RunningApp::TearDown();
        GuideView::forgetLists();
    }
};

}  // namespace

// Follows the gate from shut to open: the guide refuses to be left, the tutorial's page marks it
// complete, and the reloaded list lets the provider go to the dashboard.
TEST_F(GuideScreens, RequiredTutorialHoldsTheProviderUntilItsPageMarksItComplete) {
    DevServer server;
    start(server.baseUrl());
    ASSERT_TRUE(signIn("trainee@demo.quillora"));
    go(kGuideScene, kFromDashboard);
    ASSERT_EQ(current(), kGuideScene);
    // The cast is unchecked and relies on the scene assertion just before it. The pointer is used
    // again after the visit to the tutorial page, so the composer has to keep the guide's scene
    // object while another scene is shown.
    auto* guide = static_cast<GuideView*>(rt->composer().currentScene());
    ASSERT_EQ(guide->list()->data().size(), 2u);
    // The required one first, though the server lists it second... or first; either way on top.
    EXPECT_EQ(guide->list()->data()[0].tutorial.title().value_or(""), "Safety first");
    EXPECT_TRUE(guide->logoutShown());
    EXPECT_FALSE(engine::native::activityIndicatorOn());

    // The back icon and the "back" command are two ways out, and both must meet the same refusal.
    // Each alert is answered before the next step, so the second one is a new alert and not the
    // first still standing. An empty result from run means that the script met no failure.
    EXPECT_EQ(run("expect-text \"Welcome to Knowledge Base\"\n"
                  "expect-text Required\n"
                  "shot guide-required\n"
                  "tap backIcn@3x.png\n"
                  "expect-alert \"Not so fast...\"\n"
                  "alert Ok\n"
                  "back\n"
                  "expect-alert \"Not so fast...\"\n"
                  "alert Ok\n"
                  "expect-scene src.ui.guide.GuideView\n"),
              "");

    EXPECT_EQ(run("tap \"Safety first\"\nsettle\nexpect-scene src.ui.guide.TutorialView\n"
                  "expect-text \"Mark as complete\"\nshot tutorial-page\n"),
              "");
    auto* page = static_cast<TutorialView*>(rt->composer().currentScene());
    ASSERT_TRUE(page->webView());
    // The address is built when the page opens, so it still carries the incomplete state and the
    // signed-in provider's id, which is what the page has to go by when it marks the tutorial.
    EXPECT_NE(page->address().find("&is_complete=0"), std::string::npos);
    EXPECT_NE(page->address().find("user_id=" + std::to_string(*globalUserModel->id())),
              std::string::npos);
    EXPECT_FALSE(page->bar()->isLoading());

    // Settling before the way back lets the completion reach the server first; the guide's new
    // request could otherwise still get the tutorial as incomplete.
    EXPECT_EQ(run("tap \"Mark as complete\"\nsettle\n"), "");
    // Back to the list, which asks again and keeps the logout button of the first entry.
    EXPECT_EQ(
        run("tap backIcn@3x.png\nsettle\nexpect-scene src.ui.guide.GuideView\nshot guide-done\n"),
        "");
    EXPECT_TRUE(guide->logoutShown());
    ASSERT_EQ(guide->list()->data().size(), 2u);
    // The completed tutorial stays in the list but moves from the top to the end, so there are
    // still two entries.
    EXPECT_TRUE(guide->list()->data().back().tutorial.complete());
    EXPECT_EQ(run("expect-no-text Required\ntap backIcn@3x.png\nsettle\n"), "");
    EXPECT_EQ(current(), kDashboardScene);
    EXPECT_EQ(alertTitle(), "");
}

TEST_F(GuideScreens, LogoutButtonOnlyWhenTheDashboardSentTheProvider) {
    DevServer server;
    start(server.baseUrl());
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    // No parameters are passed here, so this visit does not count as coming from the dashboard and
    // the button stays hidden.
    go(kGuideScene);
    auto* guide = static_cast<GuideView*>(rt->composer().currentScene());
    EXPECT_FALSE(guide->logoutShown());
    // Nothing required is open for this provider: back leads to the dashboard.
    guide->leave();
    rt->settle();
    EXPECT_EQ(current(), kDashboardScene);

    // The same guide object is shown again, now with the parameter, so the button has to follow
    // each visit's parameters and not just those of the first.
    go(kGuideScene, kFromDashboard);
    EXPECT_TRUE(guide->logoutShown());
    // Asking to log out merely raises the question. "No" leaves the provider signed in on the
    // guide, and "Yes" ends at the welcome scene with globalUserModel cleared, so code that
    // dereferences it must run before that.
    guide->confirmLogout();
    EXPECT_EQ(run("expect-alert \"Confirm Logout\"\nalert No\n"), "");
    EXPECT_EQ(current(), kGuideScene);
    guide->confirmLogout();
    EXPECT_EQ(run("alert Yes\nsettle\n"), "");
    EXPECT_EQ(current(), kWelcomeScene);
    EXPECT_FALSE(globalUserModel);
}

// A list that loaded but is empty holds nobody, unlike one that failed to load. The hint is a row
// of the list, and the tap on it checks that it opens no tutorial page.
TEST_F(GuideScreens, NoTutorialsShowTheHeaderAndTheHintAndLetTheProviderGo) {
    DevServer server;
    start(server.baseUrl());
    ASSERT_TRUE(signIn("admin@demo.quillora"));
    go(kGuideScene, kFromDashboard);
    EXPECT_EQ(run("expect-text \"Welcome to Knowledge Base\"\n"
                  "expect-text \"There are no tutorials assigned to you.\"\n"
                  "shot guide-empty\n"
                  "tap \"There are no tutorials\"\n"
                  "expect-scene src.ui.guide.GuideView\n"
                  "tap backIcn@3x.png\nsettle\n"),
              "");
    EXPECT_EQ(current(), kDashboardScene);
}

TEST_F(GuideScreens, WithoutAnyListBackIsRefusedAndAsksAgainButLogoutWorks) {
    // The fault is limited to the training calls, so signing in still works and the tutorial list
    // is what fails.
    DevServer server({"--fault", "drop=1,only=training/"});
    start(server.baseUrl());
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    go(kGuideScene, kFromDashboard);
    auto* guide = static_cast<GuideView*>(rt->composer().currentScene());
    EXPECT_TRUE(guide->list()->data().empty());
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    // No value means that no list is known for this provider, which is different from false, a
    // known list that holds nobody.
    EXPECT_FALSE(GuideView::lastListHolds(*globalUserModel->id()).has_value());
    // A failed list stays empty, without a message.
    EXPECT_EQ(run("expect-no-text \"There are no tutorials assigned to you.\"\n"), "");
    // This provider has nothing required when the list does load, as the logout test shows, so the
    // refusal here comes from the list being unknown. Logging out remains as the way off the
    // screen.
    guide->leave();
    rt->settle();
    EXPECT_EQ(alertTitle(), "Not so fast...");
    EXPECT_EQ(current(), kGuideScene);
    EXPECT_EQ(run("alert Ok\n"), "");
    guide->confirmLogout();
    EXPECT_EQ(run("alert Yes\nsettle\n"), "");
    EXPECT_EQ(current(), kWelcomeScene);
}

TEST_F(GuideScreens, APageThatFailsShowsErrorAndStaysForRefresh) {
    DevServer server;
    start(server.baseUrl());
    ASSERT_TRUE(signIn("trainee@demo.quillora"));
    go(kGuideScene, kFromDashboard);
    // Built here and handed over as a scene parameter, so the page can have an address where the
    // connection fails. The long title serves the top bar check below.
    TutorialModel broken(nlohmann::json{{"assignment_id", 1},
                                        {"title", "A tutorial whose page is gone for good now"},
                                        {"link", "http://127.0.0.1:1/gone"},
                                        {"is_active", true}});
    go(kTutorialScene, {{"tutorial", TutorialView::toRecord(broken)}});
    EXPECT_EQ(alertTitle(), "Error!");
    auto* page = static_cast<TutorialView*>(rt->composer().currentScene());
    // The title must fit the bar's limit, and its last three characters show that it was shortened
    // with dots.
    EXPECT_LE(page->bar()->titleText()->width(), ui::TopbarGui::kTitleMaxWidth);
    EXPECT_EQ(page->bar()->titleText()->text().substr(page->bar()->titleText()->text().size() - 3),
              "...");
    // The first alert is dismissed before the refresh, so the next "Error!" can come from the
    // second attempt alone.
    EXPECT_EQ(run("shot tutorial-error\nalert OK\n"), "");
    // Refresh tries the same address again.
    EXPECT_EQ(run("tap refresh.png\nsettle\nexpect-alert Error!\nalert OK\n"), "");
    EXPECT_EQ(current(), kTutorialScene);
    // The failed page's loading mark has stopped turning; hiding removes the web view.
    rt->advance(100);
    EXPECT_EQ(rt->loop().activeFrameListenerCount(), 0u);
    go(kGuideScene, kFromDashboard);
    // The page object outlives its time on screen, but its web view must be gone once the guide
    // has replaced it.
    EXPECT_FALSE(page->webView());
    rt->advance(1000);
    EXPECT_EQ(rt->loop().frameListenerCount(), 0u);
}

// A screen at rest schedules nothing: no frame, no timer (a phone sleeps while nothing moves),
// but the look at new orders of a signed-in provider, most of a minute away.
TEST_F(GuideScreens, WelcomeDashboardAndGuideScheduleNothingAtRest) {
    DevServer server;
    start(server.baseUrl());
    // Holds for whichever scene is current, so each call has to come after the navigation to that
    // scene.
    auto expectAtRest = [&](const std::string& scene) {
        rt->advance(1000);  // the screen's own fades and scrolls end
        EXPECT_EQ(current(), scene);
        EXPECT_EQ(rt->loop().frameListenerCount(), 0u) << scene;
        // A negative value means that nothing is scheduled.
        const double due = rt->loop().nextDue();
        const bool signedIn = globalUserModel != nullptr;
        // Signed out, nothing at all may be due. Signed in, an empty schedule passes as well, but
        // anything due must be at least half of the watch's period away. Half leaves room for the
        // time already spent since the watch was last set, while a short repeating timer would
        // still fail.
        if (!signedIn || due < 0)
            EXPECT_LT(due, 0) << scene << ": something is still scheduled";
        else
            EXPECT_GE(due - rt->loop().now(), NewOrdersWatch::kPeriodMs / 2) << scene;
    };
    // Called before signing in, so this is the strict case in which no timer is allowed.
    expectAtRest(kWelcomeScene);
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    go(kDashboardScene);
    expectAtRest(kDashboardScene);
    go(kGuideScene, kFromDashboard);
    expectAtRest(kGuideScene);
}
