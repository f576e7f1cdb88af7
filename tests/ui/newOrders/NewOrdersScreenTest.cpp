// The new orders list against the development backend: its order, its marks and words, the
// empty row, refreshes and which answer counts.
#include "Services/OrdersApi.h"
#include "_support/OrderFixture.h"
#include "models/UserModel.h"
#include "modules/system/Routes.h"
#include "ui/newOrders/ordersView.h"

namespace ordertest {
namespace {

class NewOrdersScreen : public OrderScreens {
  public:
    newOrders::ordersView* screen() const {
        return dynamic_cast<newOrders::ordersView*>(rt->composer().getScene(kNewOrdersScene));
    }
    std::vector<std::int64_t> listedIds() const {
        std::vector<std::int64_t> ids;
        for (const BatchOrder& o : screen()->list()->data()) ids.push_back(o.id().value_or(-1));
        return ids;
    }
};

TEST_F(NewOrdersScreen, TheLocationsNewOrdersEarliestPickupFirstWithTheirMarks) {
    startAs("guru@demo.quillora");
    go(kDashboardScene);
    EXPECT_EQ(run("tap \"New Order\"\nsettle\nexpect-scene src.ui.newOrders.ordersView"), "");
    // Pickups in 3, 5, 26 and 30 hours.
    EXPECT_EQ(listedIds(),
              (std::vector<std::int64_t>{kNewDeclinedByGuru, kNewRush, kNewJane, kNewHotel}));
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    EXPECT_EQ(run("expect-text \"New Orders\"\n"
                  "expect-text Declined\n"
                  "expect-text \"48 hours (Rush Bonus)\"\n"
                  "expect-text \"#3\"\n"
                  "shot new-orders"),
              "");
    // A tap opens the row's order on the new-order screen.
    std::map<std::string, json> seen;
    rt->composer().registerScene(kNewOrderScene, [&seen] {
        struct Recorder : engine::Scene {
            std::map<std::string, json>* seen;
            void show(engine::Phase p, const json& params) override {
                if (p == engine::Phase::Will) (*seen)["order"] = params["order"];
            }
        };
        auto s = std::make_unique<Recorder>();
        s->seen = &seen;
        return s;
    });
    EXPECT_EQ(run("tap \"#4\"\nsettle"), "");
    EXPECT_EQ(current(), kNewOrderScene);
    EXPECT_EQ(seen["order"]["order_id"], kNewHotel);
    EXPECT_EQ(seen["order"]["special_request"], "Hotel linens, 3 bags");
}

TEST_F(NewOrdersScreen, TheSecondSitesWordsAndAnEmptyList) {
    startAs("tech@demo.quillora");
    go(kNewOrdersScene);
    EXPECT_EQ(listedIds(), (std::vector<std::int64_t>{kTechUnassigned, kTechUnassigned + 1}));
    EXPECT_EQ(run("expect-text \"New Service Requests\"\n"
                  "expect-text \"Service Request\"\n"
                  "expect-text Appointment\n"
                  "expect-no-text hours\n"
                  "shot new-orders-second-site"),
              "");
    // Once both are taken the list says so, in the site's word.
    for (int id : {kTechUnassigned, kTechUnassigned + 1}) {
        bool done = false;
        OrdersApi::init().assignProvider(id, *globalUserModel->id(),
                                         [&done](const json&, RequestId) { done = true; });
        rt->settle();
        ASSERT_TRUE(done);
    }
    EXPECT_EQ(run("tap refreshBtn.png\nsettle"), "");
    EXPECT_TRUE(listedIds().empty());
    EXPECT_EQ(screen()->list()->getNumRows(), 1u);
    EXPECT_EQ(run("expect-text \"No service request found\"\nshot new-orders-empty"), "");
}

TEST_F(NewOrdersScreen, OnlyTheLatestRequestsAnswerCountsAndRefusalsKeepTheRows) {
    startAs("guru@demo.quillora");
    go(kNewOrdersScene);
    ASSERT_EQ(listedIds().size(), 4u);
    // Two refreshes in a row: one answer is used, so every order is listed once.
    const std::size_t before = logSize();
    screen()->refresh();
    screen()->refresh();
    rt->settle();
    EXPECT_EQ(sentTo("orders/unassigned", before).size(), 2u);
    EXPECT_EQ(listedIds().size(), 4u);
    EXPECT_EQ(sentTo("orders/unassigned", before)[0]["form"]["location_id"], "1");

    // A refused answer (signed out meanwhile) leaves the rows as they were.
    AuthModule::getInstance().logoutUser();
    screen()->refresh();
    rt->settle();
    EXPECT_EQ(listedIds().size(), 4u);
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    EXPECT_EQ(alertTitle(), "");
}

TEST_F(NewOrdersScreen, ATapDuringARefreshOpensTheRowAsItWasLastDrawn) {
    // Slow lists: the rows of the first load are still on screen while the refresh is asked.
    ownBackend({"--fault", "delay=300,only=orders/unassigned"});
    startAs("guru@demo.quillora");
    std::vector<json> opened;
    rt->composer().registerScene(kNewOrderScene, [&opened] {
        struct Recorder : engine::Scene {
            std::vector<json>* opened;
            void show(engine::Phase p, const json& params) override {
                if (p == engine::Phase::Will) opened->push_back(params["order"]);
            }
        };
        auto s = std::make_unique<Recorder>();
        s->opened = &opened;
        return s;
    });
    go(kNewOrdersScene);
    ASSERT_EQ(listedIds().size(), 4u);
    screen()->refresh();
    EXPECT_TRUE(engine::native::activityIndicatorOn());
    EXPECT_EQ(listedIds().size(), 4u);
    EXPECT_EQ(run("tap \"#2\""), "");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["order_id"], kNewJane);
    // The refresh's answer, come after the provider left, opens nothing more.
    rt->settle();
    EXPECT_EQ(current(), kNewOrderScene);
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace ordertest
