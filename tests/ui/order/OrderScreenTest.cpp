// The order screen: who may open an order, loading and re-entering, its tabs and the records
// it keeps in data_obj.
#include "_support/OrderFixture.h"
#include "models/UserModel.h"
#include "modules/system/Routes.h"
#include "ui/order/OrderAccess.h"
#include "ui/order/OrderView.h"

namespace ordertest {
namespace {

using order::OrderAccess;

// The order of the rules matters: an order with provider id 0 or no provider is Unaccepted even
// for an admin, and only then does being an admin open an order held by someone else. A missing
// user or a user without an id never matches the provider, so both get TakenByAnother.
TEST(OrderAccessRule, OwnOrdersAndAdminsOpenOthersAreTakenAndNobodysGoToIntake) {
    const json me = {{"id", 2}, {"is_admin", false}};
    const json admin = {{"id", 1}, {"is_admin", true}};
    struct Case {
        const char* name;
        json provider;  // the order's provider record
        std::optional<json> user;
        OrderAccess expected;
    } cases[] = {
        {"accepted by me", {{"id", 2}}, me, OrderAccess::Open},
        {"accepted by me, id sent as a float", {{"id", 2.0}}, me, OrderAccess::Open},
        {"accepted by another provider", {{"id", 3}}, me, OrderAccess::TakenByAnother},
        {"accepted by another provider, I am an admin", {{"id", 3}}, admin, OrderAccess::Open},
        {"accepted by nobody", {{"id", 0}}, me, OrderAccess::Unaccepted},
        {"no provider record at all", json(), me, OrderAccess::Unaccepted},
        {"accepted by nobody, I am an admin", {{"id", 0}}, admin, OrderAccess::Unaccepted},
        {"no provider record, I am an admin", json(), admin, OrderAccess::Unaccepted},
        {"accepted, nobody signed in", {{"id", 2}}, std::nullopt, OrderAccess::TakenByAnother},
        {"accepted by a user id I do not have",
         {{"id", 2}},
         json{{"is_admin", false}},
         OrderAccess::TakenByAnother},
    };
    for (const Case& c : cases) {
        json record = {{"order_id", 55}};
        // The key is left out altogether for a null provider, so those cases cover a record that
        // has no provider member.
        if (!c.provider.is_null()) record["provider"] = c.provider;
        const OrderModel order(record);
        std::optional<UserModel> user;
        if (c.user) user.emplace(*c.user);
        // A null user pointer is how the rule is told that nobody is signed in.
        EXPECT_EQ(order::orderAccess(order, user ? &*user : nullptr), c.expected) << c.name;
    }
}

TEST(OrderScreenParams, TabAndTitleComeFromTheParameters) {
    struct Case {
        json tab;
        int expected;
    } tabs[] = {{json(), 1}, {1, 1}, {2, 2}, {3, 3}, {"3", 3}, {0, 1}, {4, 1}, {2.5, 1}, {"x", 1}};
    // A whole number from 1 to 3 is taken, also as the text "3". A missing tab, 0, 4, 2.5 and "x"
    // all fall back to tab 1.
    for (const Case& c : tabs) {
        json params = json::object();
        if (!c.tab.is_null()) params["tab"] = c.tab;
        EXPECT_EQ(OrderView::requestedTab(params), c.expected) << c.tab;
    }
}

// A tab that counts its shows.
class CountingTab : public order::OrderTab {
  public:
    // The order and the setter of the latest show are kept, so a test can see which model the tab
    // was given and later call the setter as a real tab would.
    void show(const order::OrderRef& order, const std::shared_ptr<engine::widget::ScrollView>&,
              const order::ModelSetter& setModel) override {
        ++shows;
        model = order;
        setter = setModel;
    }
    int shows = 0;
    order::OrderRef model;
    order::ModelSetter setter;
};

class OrderScreenTest : public OrderScreens {
  public:
    void SetUp() override {
        OrderScreens::SetUp();
        // Each test signs in itself.
    }
    // Replaces the screen's tabs with counting ones (before the screen is first made).
    void countTabs() {
        rt->composer().registerScene(kOrderScene, [this] {
            order::OrderTabs tabs;
            // For a tab number from 1 to 3 this gives the maker the screen calls. The tab made is
            // shared between the screen and counted[n - 1], and that slot stays null until the
            // maker has run.
            auto factory = [this](int n) {
                return [this, n](OrderController&, AnswerGuard&) {
                    counted[n - 1] = std::make_shared<CountingTab>();
                    return counted[n - 1];
                };
            };
            tabs.progress = factory(1);
            tabs.info = factory(2);
            tabs.ticket = factory(3);
            return std::make_unique<OrderView>(tabs);
        });
    }
    // A stand-in for a scene, remembering the parameters it was shown with.
    void standIn(const std::string& name) {
        rt->composer().registerScene(name, [this, name] {
            struct Recorder : engine::Scene {
                std::function<void(const json&)> seen;
                void show(engine::Phase p, const json& params) override {
                    // Only the Will phase is recorded, so the other phases of the same show do not
                    // report again.
                    if (p == engine::Phase::Will) seen(params);
                }
            };
            auto s = std::make_unique<Recorder>();
            // The callback has to be set before the scene is handed over, because calling an empty
            // std::function throws. A later show under the same name overwrites the parameters of
            // the earlier one.
            s->seen = [this, name](const json& params) { shownWith[name] = params; };
            return s;
        });
    }
    // Null when the composer has no such scene or it is not an OrderView.
    OrderView* screen() const {
        return dynamic_cast<OrderView*>(rt->composer().getScene(kOrderScene));
    }

    std::shared_ptr<CountingTab> counted[3];
    std::map<std::string, json> shownWith;
};

TEST_F(OrderScreenTest, AnotherProvidersOrderIsUnavailableAndLeadsToTheDashboard) {
    startAs("guru@demo.quillora");
    go(kDashboardScene);
    rt->openWithURL("vellomar://orders/" + std::to_string(kTraineeWaiting));
    rt->settle();
    EXPECT_EQ(current(), kOrderScene);
    // This has to stop the test on failure, since the next lines dereference the top alert.
    ASSERT_EQ(alertTitle(), "Unavailable Order");
    EXPECT_EQ(engine::native::topAlert()->message,
              "This order has been accepted by another provider.");
    EXPECT_EQ(engine::native::topAlert()->buttons, std::vector<std::string>{"Return to Dashboard"});
    // No tab was shown for the refused order, hence 0, while the tab bar still marks its first
    // column.
    EXPECT_EQ(screen()->currentTab(), 0);
    EXPECT_EQ(screen()->tabBar()->getTab(), 1);
    // Alert buttons are numbered from 1, so this presses the only one.
    engine::native::pressAlertButton(1);
    rt->settle();
    EXPECT_EQ(current(), kDashboardScene);
}

TEST_F(OrderScreenTest, AnAdminOpensAnOrderAcceptedByAnotherProvider) {
    startAs("admin@demo.quillora");
    standIn(kMyOrdersScene);
    rt->openWithURL("vellomar://orders/" + std::to_string(kTraineeWaiting));
    rt->settle();
    EXPECT_EQ(alertTitle(), "");
    ASSERT_EQ(current(), kOrderScene);
    EXPECT_EQ(screen()->currentTab(), 1);
    ASSERT_TRUE(screen()->model());
    EXPECT_EQ(screen()->model()->provider_id(), kTrainee);
    EXPECT_EQ(run("expect-text \"Order #24\"\nexpect-text \"Status\"\nexpect-text Ticket"), "");
    // The link names no scene to return to, so this is the screen's own choice for it.
    EXPECT_EQ(screen()->returnScene(), kMyOrdersScene);
    // The back button leads there.
    EXPECT_EQ(run("tap backIcn@3x.png\nsettle"), "");
    EXPECT_EQ(current(), kMyOrdersScene);
}

TEST_F(OrderScreenTest, AnOrderNobodyAcceptedGoesToTheNewOrderScreen) {
    startAs("guru@demo.quillora");
    standIn(kNewOrderScene);
    rt->openWithURL("vellomar://orders/" + std::to_string(kNewHotel));
    rt->settle();
    EXPECT_EQ(current(), kNewOrderScene);
    ASSERT_TRUE(shownWith.count(kNewOrderScene));
    // The order travels in the parameters as a record, from which the next screen can build a
    // model. The id and the request text show that the loaded order was handed on and not just its
    // number.
    const OrderModel handed(shownWith[kNewOrderScene]["order"]);
    EXPECT_EQ(handed.id(), kNewHotel);
    EXPECT_EQ(handed.get_special_reuest(), "Hotel linens, 3 bags");
}

TEST_F(OrderScreenTest, ALoadFailureShowsErrorThenReturns) {
    startAs("guru@demo.quillora");
    standIn(kMyOrdersScene);
    // The id is given as text, as a parameter may be, and no order has this number.
    go(kOrderScene, {{"order_id", "9999"}, {"scene", kMyOrdersScene}});
    ASSERT_EQ(alertTitle(), "Error");
    EXPECT_EQ(engine::native::topAlert()->message, "Order #9999 was not found.");
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    // The title takes its number from the parameters, so it appears even though no model was
    // loaded.
    EXPECT_EQ(run("expect-text \"Order #9999\""), "");
    engine::native::pressAlertButton(1);
    rt->settle();
    EXPECT_EQ(current(), kMyOrdersScene);
}

TEST_F(OrderScreenTest, ReenteringWithAModelShowsItsTabWithoutLoading) {
    startAs("guru@demo.quillora");
    countTabs();
    go(kOrderScene, {{"order_id", kGuruPromoted}, {"scene", kDashboardScene}});
    ASSERT_EQ(screen()->currentTab(), 1);
    EXPECT_EQ(counted[0]->shows, 1);
    const json firstContainer = data_obj["order_container"];
    // A mark in the container of the first show. It must be gone after the re-entry, where an
    // empty object is expected.
    data_obj["order_container"]["timeChangeConfirmed"] = true;

    // A tab re-enters with its own number and a model it changed.
    OrderModel changed = *screen()->model();
    changed.setField("name", "Changed here");
    // The log position is taken before the re-entry, so the order load of the first show is not
    // counted among the requests checked below.
    const std::size_t before = logSize();
    order::reenterOrderScreen(2, changed);
    rt->settle();
    EXPECT_TRUE(sentTo("orders/view", before).empty());
    EXPECT_EQ(screen()->currentTab(), 2);
    ASSERT_TRUE(counted[1]->model);
    // The changed name exists only in the model handed over, so seeing it here proves the tab got
    // that model and not one loaded again.
    EXPECT_EQ(counted[1]->model->name(), "Changed here");
    EXPECT_EQ(counted[1]->model->orderitems().size(), changed.orderitems().size());
    // The record of the latest show, and a fresh container.
    EXPECT_EQ(data_obj["last_order_params"]["tab"], 2);
    // The re-entry passes only a tab and a model, yet the scene to return to is still the one from
    // the first show.
    EXPECT_EQ(data_obj["last_order_params"]["scene"], kDashboardScene);
    EXPECT_EQ(data_obj["order_container"], json::object());
    EXPECT_FALSE(counted[0]->isVisible());
    EXPECT_TRUE(counted[1]->isVisible());

    // Leaving removes the container.
    go(kDashboardScene);
    EXPECT_FALSE(data_obj.contains("order_container"));
}

TEST_F(OrderScreenTest, TabsRedrawWhenSelectedAgain) {
    startAs("guru@demo.quillora");
    countTabs();
    go(kOrderScene, {{"order_id", kGuruPromoted}, {"tab", 3}});
    ASSERT_EQ(screen()->currentTab(), 3);
    // Tab 3 is already selected, and choosing it still draws it again: one show from entering and
    // one from here make 2.
    screen()->tabBar()->setTab(3);
    EXPECT_EQ(counted[2]->shows, 2);
    // A touch on the first column selects the status tab.
    const double x = screen()->tabBar()->columnCentre(1);
    // The touch lands 50 below the y of the bar, in the middle of the first column.
    const double y = screen()->tabBar()->y() + 50;
    EXPECT_EQ(run("tap-at " + std::to_string(x) + " " + std::to_string(y)), "");
    EXPECT_EQ(screen()->currentTab(), 1);

    // The model setter replaces what every tab is shown with next.
    auto fresh = std::make_shared<OrderModel>(json{{"order_id", kGuruPromoted}, {"name", "New"}});
    counted[0]->setter(fresh);
    screen()->tabBar()->setTab(2);
    // Pointers are compared, so tab 2 must get the very object that tab 1 set, not an equal copy.
    EXPECT_EQ(counted[1]->model, fresh);
}

TEST_F(OrderScreenTest, WithoutPaymentsTheTicketTabStillOpensByNumber) {
    startAs("tech@demo.quillora");
    go(kOrderScene, {{"order_id", "28"}, {"tab", 3}});
    ASSERT_EQ(screen()->currentTab(), 3);
    EXPECT_FALSE(screen()->tabBar()->hasTicketLabel());
    // The centre of the third column answers 0, meaning no tab, so a touch cannot reach the ticket
    // tab here. The tab parameter can, as the checks around this one show.
    EXPECT_EQ(screen()->tabBar()->tabAt(screen()->tabBar()->columnCentre(3)), 0);
    EXPECT_TRUE(screen()->tab(3)->isVisible());
    EXPECT_EQ(run("expect-text \"Service Request #28\"\nexpect-text Info"), "");
}

TEST_F(OrderScreenTest, AnAnswerForAnEarlierShowChangesNothing) {
    startAs("guru@demo.quillora");
    countTabs();
    // Two shows in a row; the first one's answer arrives after the second show began.
    engine::SceneOptions first;
    first.params = {{"order_id", kGuruPromoted}};
    // Nothing is settled between the two shows, so the first load is still unanswered when the
    // second begins.
    gotoScene(kOrderScene, first);
    engine::SceneOptions second;
    second.params = {{"order_id", kGuruRush}};
    gotoScene(kOrderScene, second);
    rt->settle();
    ASSERT_TRUE(screen()->model());
    EXPECT_EQ(screen()->model()->id(), kGuruRush);
    // Had the late answer for the first order been taken as well, the status tab would have been
    // shown twice.
    EXPECT_EQ(counted[0]->shows, 1);
}

}  // namespace
}  // namespace ordertest
