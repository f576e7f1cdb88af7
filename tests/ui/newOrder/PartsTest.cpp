// The new-order screen's parts: the services panel's loads, its rates and its failure; the
// titled rows; the map view in the simulator and on a failed lookup.
#include "_support/OrderFixture.h"
#include "core/Utils.h"
#include "engine/display/Shapes.h"
#include "engine/net/Http.h"
#include "modules/order/OrderController.h"
#include "ui/common/CMapView.h"
#include "ui/newOrder/RowsContainer.h"
#include "ui/newOrder/ServicesPanel.h"
#include "ui/newOrder/TextItem.h"

namespace ordertest {
namespace {

// Builds the services panel, the titled rows and the map view on their own, without opening the
// screen, and checks their state before and after replies arrive. The panel tests sign in, fetch
// an order through the shared controller and hand it to the panel. Loading starts at once but ends
// only when settle lets the answer in, so the checks on the spinner come before it. The map test
// also swaps the fixture's runtime for one set up as a simulator.
class NewOrderParts : public OrderScreens {
  public:
    OrderModel fetch(int id) {
        json record;
        controller.getOrderData(
            id, [&](const json& r) { record = r; }, nullptr);
        rt->settle();
        return OrderModel(record);
    }
    // The rate texts the panel shows, one per service.
    static std::vector<std::string> rates(const newOrder::ServicesPanel& panel) {
        std::vector<std::string> out;
        for (const auto& row : panel.list()->rows()) {
            // The rate is taken to be the last child of its row. If something else stands there
            // the text is empty, so the comparison fails instead of the cast crashing the test.
            auto* rate = dynamic_cast<engine::Text*>(row->children().back().get());
            out.push_back(rate ? rate->text() : "");
        }
        return out;
    }
    OrderController controller;
};

TEST_F(NewOrderParts, RatesFollowTheOrdersRush) {
    startAs("guru@demo.quillora");
    auto panel = newOrder::ServicesPanel::create(controller);
    struct Case {
        int order;
        std::vector<std::string> rates;
    } cases[] = {
        {kNewRush,
         {"$1.30 per lb", "$2.50 per shirt", "$17.00 per item", "Custom priced", "Custom priced"}},
        {kNewJane,
         {"$0.90 per lb", "$1.75 per shirt", "$12.00 per item", "Custom priced", "Custom priced"}},
    };
    for (const Case& c : cases) {
        const OrderModel order = fetch(c.order);
        // An order without a rush field passes null. Both rounds use the same panel, so the second
        // load has to replace the first one's rates: $1.30 per lb becomes $0.90.
        panel->setRush(order.value("rush") ? *order.value("rush") : json());
        panel->loadServices(order);
        EXPECT_TRUE(panel->loading());
        rt->settle();
        EXPECT_FALSE(panel->loading());
        EXPECT_EQ(rates(*panel), c.rates) << c.order;
    }
}

TEST_F(NewOrderParts, AFailedLoadSaysWhyAndRefreshAsksAgain) {
    // The fault is limited to services/list, so signing in and fetching the order still work.
    ownBackend({"--fault", "drop=1,only=services/list", "--control"});
    startAs("guru@demo.quillora");
    const OrderModel order = fetch(kNewJane);
    auto rows = newOrder::RowsContainer::create(240, 280, 400);
    auto panel = newOrder::ServicesPanel::create(controller);
    // The panel goes into a row so that its growth can be seen in the container's height.
    rows->customItem("provider_rates", "Guru\nRates", panel);
    int loaded = 0;
    // Counts lists that arrived, not attempts: 0 after the failure and 1 after the refresh.
    panel->setOnServicesLoadedCallback([&loaded] { ++loaded; });
    panel->loadServices(order);
    rt->settle();
    ASSERT_TRUE(panel->errorText()->isVisible());
    EXPECT_EQ(panel->errorText()->text(), "Connection Error");
    EXPECT_FALSE(panel->loading());
    ASSERT_TRUE(panel->refreshButton());
    EXPECT_EQ(loaded, 0);
    // The row grew with the message and the button.
    EXPECT_GT(rows->getHeight(), newOrder::RowsContainer::kFirstTop + 200);

    // The backend mends; a tap on refresh shows the spinner until the list arrives.
    engine::net::Request lift;
    lift.method = "POST";
    lift.url = backend().url() + "control/faults";
    lift.headers["Content-Type"] = "application/x-www-form-urlencoded";
    // An empty value clears the faults set at the start. The settle below must finish this before
    // refresh is pressed, or the second load could fail as well.
    lift.body = "faults=";
    engine::net::request(lift, [](const engine::net::Event&) {});
    rt->settle();
    panel->refreshButton()->onRelease({});
    // One short step shows the state in between; settle would run straight on to the loaded list.
    rt->advance(1);
    EXPECT_FALSE(panel->errorText()->isVisible());
    EXPECT_TRUE(panel->loading());
    // The refresh button is gone altogether while loading, whereas the error text stays in place
    // and is only hidden.
    EXPECT_FALSE(panel->refreshButton());
    rt->settle();
    EXPECT_EQ(panel->list()->rows().size(), 5u) << panel->errorText()->text();
    EXPECT_EQ(loaded, 1);
}

TEST_F(NewOrderParts, RowsStackAndFollowTheirContentsHeight) {
    start();
    auto rows = newOrder::RowsContainer::create(240, 280, 400);
    EXPECT_EQ(rows->getHeight(), 0);
    rows->textItem("pickup", "Pickup");
    rows->textItem("preferences", "Preferences");
    auto pickup = rows->getItem<newOrder::TextItem>("pickup");
    auto preferences = rows->getItem<newOrder::TextItem>("preferences");
    ASSERT_TRUE(pickup && preferences);
    EXPECT_EQ(pickup->getHeight(), 80);  // empty
    const double before = rows->getHeight();
    pickup->setText("A window long enough to wrap onto a second line of the row, surely");
    EXPECT_GT(pickup->getHeight(), 80);
    // The container grows by exactly what the row gained: a row going from 80 to 104 would add 24.
    EXPECT_EQ(rows->getHeight(), before - 80 + pickup->getHeight());
    // The second row moved down with the first one's growth.
    EXPECT_EQ(preferences->parent()->y(), newOrder::RowsContainer::kFirstTop + pickup->getHeight());
    pickup->setBottomImage("images/rush_icon.png", 0.2);
    ASSERT_TRUE(pickup->image());
    // The row ends 40 below the scaled picture. A picture 100 high at y 90 with a scale of 0.2
    // would give 90 + 20 + 40 = 150.
    EXPECT_EQ(pickup->getHeight(),
              pickup->image()->y() + pickup->image()->height() * pickup->image()->yScale() + 40);
    // An empty path takes the picture away.
    pickup->setBottomImage("");
    EXPECT_FALSE(pickup->image());
    rows->clearAll();
    EXPECT_EQ(rows->getHeight(), 0);
    EXPECT_FALSE(rows->getItem("pickup"));
}

TEST_F(NewOrderParts, TheSimulatorShowsATealStandInAndAFailedLookupIsLogged) {
    start();
    auto map = ui::CMapView::create(800, 350);
    ASSERT_TRUE(map->map());
    bool failed = false;
    map->getAddressLocation(
        "Nowhere at all", [](double, double) { FAIL(); },
        [&failed](const std::string&) { failed = true; });
    rt->settle();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(engine::log::capturedContains("Map Error: "));

    // The simulator setting belongs to the configuration a runtime is built with, so a second one
    // is needed. The first is destroyed before it, so the two never overlap.
    rt.reset();
    engine::RuntimeConfig cfg;
    cfg.resourceDir = quillora::test::resourceDir();
    cfg.simulator = true;
    rt = std::make_unique<engine::HeadlessRuntime>(cfg);
    auto stand = ui::CMapView::create(800, 350);
    EXPECT_FALSE(stand->map());
    ASSERT_EQ(stand->numChildren(), 1u);
    auto* rect = dynamic_cast<engine::RectShape*>(stand->children().front().get());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->fill().color1, (engine::Color{0, 0.5, 0.5, 1}));
    // Without a map every operation does nothing.
    stand->showMap();
    stand->hideMap();
    // Not even the failure callback runs here, so a caller waiting for one of the two would wait
    // for good.
    stand->getAddressLocation(
        "12 Main St", [](double, double) { FAIL(); }, [](auto) { FAIL(); });
    rt->settle();
}

}  // namespace
}  // namespace ordertest
