// The sign-in screens and the dashboard in the running app against the development backend.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "_support/DevServer.h"
#include "core/AppStart.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/core/Launcher.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "modules/auth/AuthModule.h"
#include "ui/dashboard/DashboardView.h"
#include "ui/login/LoginView.h"
#include "ui/welcome/WelcomeView.h"

namespace fs = std::filesystem;
using quillora::test::DevServer;

namespace {

// The guide is another screen's business; a stand-in tells whether the dashboard went there.
class GuideStandIn : public engine::Scene {
  public:
    void show(engine::Phase phase, const engine::SceneParams& params) override {
        // Records the parameters in the Will phase alone, so later phases of the same showing
        // cannot overwrite them.
        if (phase == engine::Phase::Will) lastParams = params;
    }
    // Static, so a test can read it without holding the scene; it also keeps its value from one
    // test to the next.
    static inline engine::SceneParams lastParams;
};

// One backend serves the whole suite, while the runtime, the data folder and the global state are
// made anew for each test.
class Screens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server = new DevServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // Process id and test name keep runs side by side out of each other's folders. Leftovers
        // under the same name are removed before the start.
        data = fs::temp_directory_path() /
               ("qv-screens-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        engine::log::startCapture();
        engine::log::setQuiet(true);
        engine::RuntimeConfig cfg;
        cfg.resourceDir =
            std::string(std::getenv("QUILLORA_BUILD_DIR") ? std::getenv("QUILLORA_BUILD_DIR")
                                                          : ".") +
            "/res";
        rt = std::make_unique<engine::HeadlessRuntime>(cfg);
        engine::LaunchOptions o;
        o.headless = true;
        o.dataDir = data.string();
        // The address has to be among the options before startQuillora, so that the app talks to
        // the test's own server from its first request.
        o.settings["server"] = server->baseUrl();
        startQuillora(*rt, o);
        if (!rt->composer().isRegistered(kGuideScene))
            rt->composer().registerScene(kGuideScene,
                                         [] { return std::make_unique<GuideStandIn>(); });
        rt->settle();
    }
    void TearDown() override {
        // The runtime goes first, then the app and the state that outlives it: the auth instance,
        // the globals and the alerts. Left in place, a signed-in user or an open alert would show
        // up in the next test.
        rt.reset();
        stopQuillora();
        AuthModule::resetInstance();
        resetGlobals();
        engine::native::clearAlerts();
        engine::log::setQuiet(false);
        engine::log::stopCapture();
        fs::remove_all(data);
    }
    std::string current() const { return rt->composer().getSceneName("current"); }
    std::string alertTitle() const {
        const auto* a = engine::native::topAlert();
        // An empty title stands for "no alert", which the gesture test relies on.
        return a ? a->title : "";
    }
    LoginView& openLogin() {
        gotoScene(kLoginScene);
        rt->settle();
        auto* login = dynamic_cast<LoginView*>(rt->composer().currentScene());
        EXPECT_NE(login, nullptr);
        return *login;
    }
    void signIn(const std::string& email) {
        LoginView& login = openLogin();
        login.emailField()->setText(email);
        login.passwordField()->setText("demo1234");
        login.proceed();
        rt->settle();
        // The trainee is sent on to the guide, other accounts land on the dashboard. A failed
        // ASSERT leaves just this helper, so the calling test carries on.
        ASSERT_EQ(current(), email == "trainee@demo.quillora" ? kGuideScene : kDashboardScene);
    }
    DashboardView& dashboard() {
        auto* d = dynamic_cast<DashboardView*>(rt->composer().getScene(kDashboardScene));
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // Touches of the top bar, pressed at t = 0 and then moved / lifted as told.
    void press(double x, double y, int id) { rt->touch("began", x, y, id); }

    static DevServer* server;
    fs::path data;
    std::unique_ptr<engine::HeadlessRuntime> rt;
};
DevServer* Screens::server = nullptr;

}  // namespace

TEST_F(Screens, WrongPasswordShowsTheSignWhichASecondTryHidesUntilTheAnswer) {
    LoginView& login = openLogin();
    login.emailField()->setText("guru@demo.quillora");
    login.passwordField()->setText("not the password");
    login.proceed();
    // Checked before the settle: the indicator has to come on within proceed() itself, not with
    // the answer.
    EXPECT_TRUE(engine::native::activityIndicatorOn());
    rt->settle();
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    EXPECT_TRUE(login.errorSign()->isVisible());
    EXPECT_EQ(current(), kLoginScene);

    login.proceed();
    EXPECT_FALSE(login.errorSign()->isVisible()) << "hidden while the second answer is out";
    rt->settle();
    EXPECT_TRUE(login.errorSign()->isVisible());
    // The typed e-mail is remembered even though the sign-in failed.
    EXPECT_EQ(AuthModule::getInstance().email(), std::optional<std::string>("guru@demo.quillora"));
}

TEST_F(Screens, AnEmailOfOnlySpacesSendsNothing) {
    LoginView& login = openLogin();
    // Read after the login screen has opened, so whatever opening it does to the e-mail is already
    // included.
    const auto before = AuthModule::getInstance().email();
    login.emailField()->setText("  \t ");
    login.passwordField()->setText("demo1234");
    login.proceed();
    EXPECT_TRUE(login.errorSign()->isVisible());
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    // A sign-in stores its e-mail even when it fails, as the wrong-password test shows, so an
    // unchanged value means that none began.
    EXPECT_EQ(AuthModule::getInstance().email(), before) << "no sign-in was started";
}

TEST_F(Screens, ThePasswordKeepsItsSpacesAndTheEmailLosesThem) {
    LoginView& login = openLogin();
    login.emailField()->setText(" guru@demo.quillora ");
    // The same password without the leading space signs in, so staying on the login screen shows
    // that the space was sent.
    login.passwordField()->setText(" demo1234");
    login.proceed();
    rt->settle();
    EXPECT_EQ(current(), kLoginScene) << "the password was sent with its space";
    EXPECT_EQ(AuthModule::getInstance().email(), std::optional<std::string>("guru@demo.quillora"));
}

TEST_F(Screens, TilesAreLaidOutAgainWhenTheCountArrives) {
    signIn("guru@demo.quillora");
    DashboardView& d = dashboard();
    // guru is no admin, and the site hides "All" from non-admins: eight tiles.
    ASSERT_EQ(d.shownTiles().size(), 8u);
    const auto& tiles = d.shownTiles();
    // Two columns around x = 400, each tile's inner edge 10 from the middle. A tile 300 wide would
    // be centred at 240 on the left and 560 on the right, 20 apart.
    EXPECT_EQ(tiles[0]->x(), 400 - (tiles[0]->width() / 2 + 10));
    EXPECT_EQ(tiles[1]->x(), 400 + (tiles[1]->width() / 2 + 10));
    const double h = tiles[0]->height();
    // Each row takes h + 20, and the first starts 18 down. With h = 180 the first row is centred
    // at 118, the second at 318 and the fourth, which holds tiles[7], at 718; the scroll height is
    // then 718 + 90 + 20 = 828.
    EXPECT_EQ(tiles[0]->y(), (h + 20) / 2 + 18);
    EXPECT_EQ(tiles[2]->y(), (h + 20) + (h + 20) / 2 + 18);
    EXPECT_EQ(d.scrollView()->scrollHeight(), tiles[7]->y() + h / 2 + 20);

    // The count arrives again after a second showing; only the last layout's tiles remain.
    d.onNewOrders({{"status", "ok"}, {"result", nlohmann::json::array({1, 2, 3, 4, 5, 6, 7})}});
    d.onNewOrders({{"status", "ok"}, {"result", nlohmann::json::array()}});
    d.onNewOrders({{"status", "ok"}, {"result", std::vector<int>(120, 1)}});
    // Counts tiles by their name prefix among the real children of the content. Tiles left over
    // from an earlier layout would raise this above 8, even if shownTiles() were right.
    std::size_t inContent = 0;
    for (const auto& c : d.scrollView()->content()->children())
        if (c->name.rfind("dashButton:", 0) == 0) ++inContent;
    EXPECT_EQ(inContent, 8u);
    // The counter is the length of the list, 120, whatever the entries hold.
    EXPECT_EQ(d.tiles()[1].counter, 120);
    // A reply without a list counts as none.
    d.onNewOrders({{"status", "ok"}});
    EXPECT_EQ(d.tiles()[1].counter, 0);
}

TEST_F(Screens, AUserWhoseViewsHideEveryTileSeesAnEmptyDashboard) {
    signIn("guru@demo.quillora");
    nlohmann::json views;
    for (const auto& t : DashboardView::tileTable()) {
        std::string key = t.tag;
        // tolower is undefined for negative values, so each char passes through unsigned char
        // first.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        views[key] = 0;
    }
    // Replaces the signed-in user behind the dashboard's back, so layoutTiles() has to be called
    // by hand to pick up the new views.
    globalUserModel = std::make_shared<UserModel>(
        nlohmann::json{{"id", 1}, {"role", "Guru"}, {"app_views", views}});
    DashboardView& d = dashboard();
    d.layoutTiles();
    EXPECT_TRUE(d.shownTiles().empty());
    EXPECT_EQ(d.scrollView()->content()->numChildren(), 0u);
    EXPECT_EQ(d.scrollView()->minContentY(), 0) << "nothing to scroll";
    // The tiles live in the scroll view's content, which is empty now, so a visible button
    // directly under the view is taken to be the logout.
    bool logoutShown = false;
    for (const auto& c : d.view()->children())
        if (auto* b = dynamic_cast<engine::widget::Button*>(c.get()); b && b->isVisible())
            logoutShown = true;
    EXPECT_TRUE(logoutShown);
}

TEST_F(Screens, TheDebugGestureNeedsTwoSecondsOnTheBar) {
    signIn("guru@demo.quillora");
    // Lifted before 2000 ms: nothing.
    rt->touch("began", 600, 60, 1);
    rt->advance(1900);
    rt->touch("ended", 600, 60, 1);
    // 1900 + 500 ms is past the two seconds, so a timer that had survived the lift would have
    // shown its alert by now.
    rt->advance(500);
    EXPECT_EQ(alertTitle(), "");
    // Slid more than 20 below the bar: forgotten.
    rt->touch("began", 600, 60, 2);
    rt->advance(500);
    // The bar ends at 147, so 147 + 21 is the first whole step beyond the 20 allowed. The touch
    // then stays down for 2500 ms in all without an alert.
    rt->touch("moved", 600, 147 + 21, 2);
    rt->advance(2000);
    rt->touch("ended", 600, 147 + 21, 2);
    rt->advance(50);
    EXPECT_EQ(alertTitle(), "");
    // Held: one alert per press, however long.
    rt->touch("began", 600, 60, 3);
    rt->advance(2100);
    EXPECT_EQ(alertTitle(), "Debug");
    // Held for 5100 ms by now, more than twice the two seconds, so a repeating timer would have
    // added a second alert.
    rt->advance(3000);
    EXPECT_EQ(engine::native::alertCount(), 1u);
    rt->touch("ended", 600, 60, 3);
    // The second button of this alert opens the debug layer.
    engine::native::pressAlertButton(2);
    rt->advance(50);
    ASSERT_TRUE(dashboard().debugLayer());
    EXPECT_EQ(dashboard().debugLayer()->numChildren(), 11u) << "the shade and ten lines";
    rt->touch("began", 400, 1300, 4);
    rt->advance(30);
    rt->touch("ended", 400, 1300, 4);
    rt->advance(50);
    EXPECT_TRUE(dashboard().debugLayer()->isRemoved());
    EXPECT_EQ(current(), kDashboardScene) << "the closing tap opened no tile";
}

TEST_F(Screens, ARequiredTutorialSendsTheProviderToTheGuideEachTime) {
    signIn("trainee@demo.quillora");
    EXPECT_EQ(current(), kGuideScene);
    if (dynamic_cast<GuideStandIn*>(rt->composer().currentScene())) {
        EXPECT_EQ(GuideStandIn::lastParams.value("show_logout_btn", false), true);
    }
    // Going to the dashboard again must lead back to the guide, so the redirect is not a one-time
    // step of signing in.
    gotoScene(kDashboardScene);
    rt->settle();
    EXPECT_EQ(current(), kGuideScene);
}

TEST_F(Screens, LogoutAsksFirst) {
    signIn("guru@demo.quillora");
    dashboard().confirmLogout();
    ASSERT_EQ(alertTitle(), "Confirm Logout");
    // Button 2 backs out and leaves the user signed in; button 1, below, goes through with it.
    engine::native::pressAlertButton(2);
    rt->settle();
    EXPECT_EQ(current(), kDashboardScene);
    EXPECT_TRUE(globalUserModel);
    dashboard().confirmLogout();
    engine::native::pressAlertButton(1);
    rt->settle();
    EXPECT_EQ(current(), kWelcomeScene);
    // Both have to go: the user model held in the globals and the token held by the auth module.
    EXPECT_FALSE(globalUserModel);
    EXPECT_FALSE(AuthModule::getInstance().token());
}

TEST_F(Screens, WelcomeLogoFollowsTheScrollOnlyWhileShown) {
    const struct {
        // The expected values follow 1 + y / 400, held between 0 and 1: -200 gives 0.5, -400 gives
        // 0, -900 stays at 0 and a pull to 150 stays at 1.
        double y, alpha;
    } cases[] = {{0, 1}, {-200, 0.5}, {-400, 0}, {-900, 0}, {150, 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(WelcomeView::fadeForOffset(c.y), c.alpha) << c.y;

    ASSERT_EQ(current(), kWelcomeScene);
    auto* welcome = dynamic_cast<WelcomeView*>(rt->composer().currentScene());
    ASSERT_NE(welcome, nullptr);
    rt->advance(400);
    EXPECT_TRUE(welcome->isFollowingScroll());
    welcome->scrollView()->setContentPosition(0, -200);
    // The fade is applied as app time passes, so the new position needs an advance before the
    // alpha is read.
    rt->advance(50);
    EXPECT_DOUBLE_EQ(welcome->logo()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(welcome->tagline()->alpha(), 0.5);

    gotoScene(kLoginScene);
    rt->settle();
    // The pointer is used after the screen has hidden and again after its return, so the test
    // relies on the composer keeping the same scene object.
    EXPECT_FALSE(welcome->isFollowingScroll()) << "stopped when the screen hid";
    gotoScene(kWelcomeScene);
    rt->settle();
    rt->advance(400);
    EXPECT_TRUE(welcome->isFollowingScroll());
    EXPECT_EQ(welcome->scrollView()->getContentPosition().y, 0) << "back on the first page";
    EXPECT_DOUBLE_EQ(welcome->logo()->alpha(), 1);
}
