#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessRuntime.h"
#include "models/UserModel.h"
#include "modules/system/Routes.h"
#include "modules/system/SystemManager.h"

using engine::HeadlessRuntime;

namespace {

// Writes only on Phase::Did, so one visit gives one entry, not two. An order_id follows the name
// after a space, as in "src.ui.order.OrderView 55". It has to be text: get<std::string>() throws
// on a JSON number.
struct NamedScene : engine::Scene {
    std::vector<std::string>* shows;
    explicit NamedScene(std::vector<std::string>* s) : shows(s) {}
    void show(engine::Phase phase, const engine::SceneParams& params) override {
        if (phase == engine::Phase::Did)
            shows->push_back(sceneName() + (params.contains("order_id")
                                                ? " " + params["order_id"].get<std::string>()
                                                : ""));
    }
};

class Navigation : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        resetNavigation();
        rt = std::make_unique<HeadlessRuntime>();
        // Scenes a test goes to have to be registered here first, since gotoScene returns false
        // for an unknown name.
        for (const std::string& name :
             {kStartupScene, kDashboardScene, kWelcomeScene, kMyOrdersScene, kOrderScene,
              std::string("login"), std::string("src.ui.newOrders.ordersView"),
              std::string("src.ui.wallet.WalletView")})
            rt->composer().registerScene(name,
                                         [this] { return std::make_unique<NamedScene>(&shows); });
        installBackKeyHandler(*rt);
    }
    void TearDown() override {
        resetNavigation();
        resetGlobals();
    }
    std::vector<std::string> stackNames() const {
        std::vector<std::string> out;
        for (const auto& e : scene_stack) out.push_back(e.name);
        return out;
    }
    // Links are held back until globalUserModel is set, so tests that expect a link to open call
    // this first.
    void signIn() { globalUserModel = std::make_shared<UserModel>(nlohmann::json{{"id", 7}}); }

    std::unique_ptr<HeadlessRuntime> rt;
    std::vector<std::string> shows;
};

}  // namespace

// The stack goes from four entries to three when my orders is entered again, and back to four with
// the order. Two back presses then lead to the dashboard, and the third leaves the app although
// the startup scene was entered before it.
TEST_F(Navigation, StackHoldsEachSceneOnceAndBackWalksIt) {
    gotoScene(kStartupScene);
    gotoScene(kDashboardScene);
    gotoScene(kMyOrdersScene, {.effect = "", .time = 0, .params = {{"tab", 2}}});
    engine::SceneOptions order;
    order.params = {{"order_id", "55"}};
    gotoScene(kOrderScene, order);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{kStartupScene, kDashboardScene,
                                                      kMyOrdersScene, kOrderScene}));
    // Going to a scene that is in the stack returns there and drops what is above.
    gotoScene(kMyOrdersScene);
    EXPECT_EQ(stackNames(),
              (std::vector<std::string>{kStartupScene, kDashboardScene, kMyOrdersScene}));
    gotoScene(kOrderScene, order);
    // Back: the order screen goes, my orders shows again with the options it was entered with.
    EXPECT_TRUE(rt->key("back", engine::KeyPhase::Up));
    EXPECT_EQ(rt->composer().getSceneName("current"), kMyOrdersScene);
    EXPECT_EQ(stackNames(),
              (std::vector<std::string>{kStartupScene, kDashboardScene, kMyOrdersScene}));
    rt->key("back", engine::KeyPhase::Up);
    EXPECT_EQ(rt->composer().getSceneName("current"), kDashboardScene);
    // On the dashboard the key is not consumed: the app is left.
    EXPECT_FALSE(rt->key("back", engine::KeyPhase::Up));
    EXPECT_TRUE(rt->exitRequested());
}

TEST_F(Navigation, BackKeyRules) {
    gotoScene(kStartupScene);
    EXPECT_TRUE(rt->key("back", engine::KeyPhase::Up));  // a single entry: nothing happens
    EXPECT_EQ(rt->composer().getSceneName("current"), kStartupScene);
    EXPECT_FALSE(rt->key("back", engine::KeyPhase::Down));  // only "up" is handled
    gotoScene("login");
    int popupClosed = 0;
    // A set callback takes the key before the stack does and is cleared in the process, so it
    // serves one press. If it stayed, the next back press would go to a popup that is already
    // closed.
    back_btn_callback = [&] { ++popupClosed; };
    EXPECT_TRUE(rt->key("back", engine::KeyPhase::Up));
    EXPECT_EQ(popupClosed, 1);  // the popup closes and nothing else
    EXPECT_EQ(rt->composer().getSceneName("current"), "login");
    EXPECT_FALSE(back_btn_callback);
    gotoScene(kWelcomeScene);
    EXPECT_FALSE(rt->key("back", engine::KeyPhase::Up));
    // A failed go-to must not push its name, or back would later lead to a scene that was never
    // shown.
    EXPECT_FALSE(gotoScene("nowhere"));
    EXPECT_EQ(scene_stack.back().name, kWelcomeScene);
}

TEST_F(Navigation, BackKeyOnIosIsConsumedAndDoesNothing) {
    // The platform comes from the config given at construction, so the runtime from SetUp is
    // replaced. It is destroyed first so that two never exist at once, and the new one needs its
    // scenes and key handler registered again.
    rt.reset();
    engine::RuntimeConfig cfg;
    cfg.platform = "ios";
    rt = std::make_unique<HeadlessRuntime>(cfg);
    for (const std::string& name : {kStartupScene, kDashboardScene})
        rt->composer().registerScene(name, [this] { return std::make_unique<NamedScene>(&shows); });
    installBackKeyHandler(*rt);
    gotoScene(kStartupScene);
    gotoScene(kDashboardScene);
    EXPECT_TRUE(rt->key("back", engine::KeyPhase::Up));
    EXPECT_FALSE(rt->exitRequested());
}

struct LinkCase {
    const char* link;
    const char* opens;  // "" = nothing
};

TEST_F(Navigation, LinksOpenTheirRoutes) {
    SystemManager manager(*rt);
    registerRoutes(manager);
    signIn();
    // A route has to fit the whole path: orders/55/notes has a part too many and opens nothing.
    // The order has to be a number, so 5x5 and the escaped dots are refused, while a bare trailing
    // slash opens the list.
    const LinkCase cases[] = {
        {"vellomar://orders", "src.ui.myOrders.ordersView"},
        {"vellomar://orders/55", "src.ui.order.OrderView 55"},
        {"vellomar://orders/", "src.ui.myOrders.ordersView"},
        {"vellomar://orders/55/notes", ""},
        {"vellomar://orders/5x5", ""},
        {"vellomar://orders/..%2F..%2Fetc", ""},
        {"vellomar://new-orders", "src.ui.newOrders.ordersView"},
        {"vellomar://wallet", "src.ui.wallet.WalletView"},
        {"vellomar://www.example.com/orders", ""},
        {"vellomar://unknown", ""},
        {"https://orders", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        shows.clear();
        gotoScene(kDashboardScene);
        // Drops the dashboard's own entry, so that an empty list below means the link opened
        // nothing.
        shows.clear();
        rt->openWithURL(c.link);
        const std::string got = shows.empty() ? "" : shows.back();
        EXPECT_EQ(got, c.opens) << c.link;
    }
}

TEST_F(Navigation, AHugeLinkIsCutInTheLog) {
    SystemManager manager(*rt);
    registerRoutes(manager);
    signIn();
    engine::log::startCapture();
    engine::log::setQuiet(true);
    // The prefix has 18 characters, which with 100000 digits gives the 100018 bytes named in the
    // log.
    const std::string link = "vellomar://orders/" + std::string(100000, '5');
    rt->openWithURL(link);
    size_t longest = 0;
    for (const std::string& l : engine::log::captured()) longest = std::max(longest, l.size());
    // The log is read while the capture is on, and both switches are put back before the checks.
    // The ASSERT further down can leave the test early and would otherwise keep the log quiet for
    // later tests.
    const bool start = engine::log::capturedContains("vellomar://orders/555");
    const bool told = engine::log::capturedContains("555... (100018 bytes)");
    engine::log::setQuiet(false);
    engine::log::stopCapture();
    EXPECT_TRUE(start && told);
    // The mark "... (100018 bytes)" takes 18 bytes, so a line may pass the limit by little more
    // than that.
    EXPECT_LE(longest, SystemManager::kLoggedLinkBytes + 20);
    // No route takes an order number of that size; the next link is handled as always.
    EXPECT_TRUE(shows.empty());
    rt->openWithURL("vellomar://wallet");
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.back(), "src.ui.wallet.WalletView");
}

TEST_F(Navigation, LinkBeforeSignInIsKept) {
    SystemManager manager(*rt);
    registerRoutes(manager);
    gotoScene(kStartupScene);
    rt->openWithURL("vellomar://wallet");
    EXPECT_EQ(rt->composer().getSceneName("current"), kStartupScene);
    EXPECT_EQ(data_obj["startup_link"], "vellomar://wallet");
    rt->openWithURL("vellomar://orders/12");
    EXPECT_EQ(data_obj["startup_link"], "vellomar://orders/12");  // the later link replaces it
    signIn();
    // Setting the user does not open the kept link by itself; it has to be dispatched.
    manager.dispatchLink(data_obj["startup_link"].get<std::string>());
    EXPECT_EQ(rt->composer().getSceneName("current"), kOrderScene);
}
