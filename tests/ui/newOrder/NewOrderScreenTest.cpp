// The new-order screen against the development backend: accepting, declining with a reason,
// the alerts and ways back, the map, and what one tap sends.
#include <algorithm>

#include "Services/OrdersApi.h"
#include "_support/OrderFixture.h"
#include "core/SceneNames.h"
#include "engine/native/NativeField.h"
#include "engine/net/Http.h"
#include "models/AddressModel.h"
#include "models/UserModel.h"
#include "ui/common/InputPopup.h"
#include "ui/newOrder/CancelationPopup.h"
#include "ui/newOrder/OrderView.h"
#include "ui/newOrder/TextItem.h"
#include "ui/newOrders/ordersView.h"

namespace ordertest {
namespace {

// Drives the new-order screen with scripted taps and direct calls, then checks both what the
// screen shows and which form posts reached the backend. A test signs in with startAs and calls
// open, which passes through the list so that there is a scene to go back to. It takes logSize
// before acting, so that sentTo counts only later requests. The order of steps around settle
// matters: checks on a request still under way must come before it, and checks on its outcome
// after it.
class NewOrderScreen : public OrderScreens {
  public:
    // Each test changes orders: each has its own backend.
    void SetUp() override {
        OrderScreens::SetUp();
        ownBackend();
    }
    // Looked up anew on each call. It gives null when the scene is absent or of another type, and
    // the tests use the result without checking, so call open first.
    newOrder::OrderView* screen() const {
        return dynamic_cast<newOrder::OrderView*>(rt->composer().getScene(kNewOrderScene));
    }
    // Opens the order as the new orders list does.
    void open(int id) {
        json record;
        // The callback writes into the local record, so settle must run before record is read. A
        // reply without a "result" leaves it null and the assertion below stops open; the calling
        // test itself goes on, because a fatal assertion only leaves the function it stands in.
        OrdersApi::init().getOrder(
            id, [&](const json& reply, RequestId) { record = reply.value("result", json()); });
        rt->settle();
        ASSERT_TRUE(record.is_object());
        go(kNewOrdersScene);
        go(kNewOrderScene, {{"order", record}});
        ASSERT_EQ(current(), kNewOrderScene);
        // The buttons at the end of the stack, in view.
        auto& scroll = *screen()->scrollView();
        // This leaves the top of the stack out of view: a test that taps something in the head
        // must scroll back to 0 first.
        scroll.setContentPosition(0, scroll.minContentY());
    }
    const engine::native::Alert* alert() const { return engine::native::topAlert(); }
    // Presses by label and lets the outcome play out. The tests compare the returned text with an
    // empty one, which stands for a script without complaints.
    std::string press(const std::string& button) { return run("alert \"" + button + "\"\nsettle"); }
    // A call made outside the app (another provider's phone).
    json post(const std::string& path, const std::string& body, const std::string& token = "") {
        // Goes straight to the backend, past the app's own session: the token given here decides
        // who is calling, and without one no Authorization header is sent, as the login call
        // needs.
        engine::net::Request r;
        r.method = "POST";
        r.url = backend().url() + "api/v1/" + path;
        r.body = body;
        r.headers["Content-Type"] = "application/x-www-form-urlencoded";
        if (!token.empty()) r.headers["Authorization"] = "Bearer " + token;
        json reply;
        // The callback fills the local reply, which settle below keeps in scope until the request
        // has ended. After an error reply stays null, and a body that is not JSON gives a
        // discarded value instead of an exception.
        engine::net::request(r, [&reply](const engine::net::Event& e) {
            if (e.phase == engine::net::Phase::Ended && !e.isError)
                reply = json::parse(e.response, nullptr, false);
        });
        rt->settle();
        return reply;
    }
};

TEST_F(NewOrderScreen, AcceptingAsksFirstThenSendsOnceAndReturnsToTheList) {
    startAs("guru@demo.quillora");
    open(kNewJane);
    EXPECT_EQ(run("expect-text \"Order #2\"\nexpect-text Pickup\nexpect-text Delivery\n"
                  "expect-text Preferences\nexpect-text \"$0.90 per lb\""),
              "");
    // One mark for the whole test, so the single assignment found at the end also proves that the
    // cancelled round sent nothing.
    const std::size_t before = logSize();
    screen()->accept();
    screen()->accept();  // a second tap while the question is up asks nothing more
    rt->settle();
    ASSERT_EQ(alertTitle(), "Confirmation");
    EXPECT_EQ(alert()->message, "Do you want to accept the order?");
    EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"Cancel", "Yes"}));
    EXPECT_EQ(press("Cancel"), "");
    EXPECT_EQ(alertTitle(), "");
    EXPECT_TRUE(sentTo("orders/assignprovider", before).empty());

    screen()->accept();
    rt->settle();
    ASSERT_EQ(alertTitle(), "Confirmation");
    // Buttons count from 1, so 2 is "Yes" in {"Cancel", "Yes"}. It is not done through press(),
    // whose settle would run past the busy moment checked next.
    engine::native::pressAlertButton(2);
    // Until the answer is handled, nothing more is sent.
    for (int i = 0; i < 3 && !screen()->busy(); ++i) rt->advance(1);
    // The loop above makes at most three short steps, so a screen that never turns busy fails here
    // instead of hanging the test.
    ASSERT_TRUE(screen()->busy());
    EXPECT_TRUE(engine::native::activityIndicatorOn());
    // Both ways of sending are tried while the first request is open. sendDecline is called
    // without its popup, so it is the sending itself that has to refuse.
    screen()->accept();
    screen()->sendDecline("n/a");
    rt->settle();
    const auto sent = sentTo("orders/assignprovider", before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(formOf(sent[0]), (Form{{"order_id", "2"}, {"provider_id", "2"}}));
    EXPECT_TRUE(sentTo("orders/decline", before).empty());
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    ASSERT_EQ(alertTitle(), "Success");
    EXPECT_EQ(alert()->message, "This order will appear in the My Orders section.");
    EXPECT_EQ(alert()->buttons, std::vector<std::string>{"Okay"});
    // The list is already the current scene while the Success alert is still up; closing the alert
    // is not what leads there.
    EXPECT_EQ(current(), kNewOrdersScene);
}

TEST_F(NewOrderScreen, AClientsWarningStandsInTheQuestion) {
    startAs("guru@demo.quillora");
    open(kNewHotel);
    // The client's note goes between a fixed opening and a reworded question. An order without
    // such a note asks only "Do you want to accept the order?", as Jane's does.
    EXPECT_EQ(newOrder::OrderView::confirmationText(*screen()->order()),
              "Important information about this client: Use the service entrance on Pier Rd. "
              "Do you still want to accept this order?");
    // The head: the commercial account, the pickup address and no delivery line.
    EXPECT_EQ(run("expect-text \"Harbor Hotel\"\nexpect-text \"Pickup: 200 Pier Rd, Springfield IL "
                  "62701\""),
              "");
    // The delivery text is empty, not missing, and the head must still be tall enough to hold the
    // map button, which the next check measures.
    EXPECT_EQ(screen()->head()->deliveryText()->text(), "");
    EXPECT_LT(screen()->head()->mapButton()->y(), screen()->head()->getHeight());
    // open left the stack scrolled to its end, and the map button sits in the head.
    screen()->scrollView()->setContentPosition(0, 0);
    EXPECT_EQ(run("tap map.png"), "");
    // The destination starts with the street alone, without the "Pickup: " label the head shows,
    // and its spaces are sent as plus signs.
    EXPECT_EQ(run("expect-url " + directionsBaseAddress() + "?api=1&destination=200+Pier+Rd"), "");
}

TEST_F(NewOrderScreen, ARefusedAcceptShowsTheServersMessageAndKeepsTheScreen) {
    startAs("guru@demo.quillora");
    open(kNewHotel);
    // Another provider is quicker, on their own phone.
    const json login =
        post("users/login", "email=trainee%40demo.quillora&password=demo1234&source=DRIVER_APP");
    const std::string token = login["result"]["tokens"][0]["token"].get<std::string>();
    // Done after open, so the screen still holds the order as it was when free. Order 4 is the
    // hotel's, and provider 3 goes with the token just fetched.
    ASSERT_EQ(post("orders/assignprovider", "order_id=4&provider_id=3", token)["status"], "ok");
    const auto name = screen()->order()->name();
    EXPECT_EQ(run("tap acceptBtn.png\nsettle\nexpect-alert Confirmation\nalert Yes\nsettle"), "");
    ASSERT_EQ(alertTitle(), "Error");
    EXPECT_EQ(alert()->message, "This order has already been accepted by another provider.");
    EXPECT_EQ(press("Ok"), "");
    EXPECT_EQ(current(), kNewOrderScene);
    // Busy must also end after a refusal: while it is set, accept() asks nothing, and the second
    // try below would find no alert.
    EXPECT_FALSE(screen()->busy());
    EXPECT_EQ(screen()->order()->name(), name);
    // The provider may try again.
    EXPECT_EQ(run("tap acceptBtn.png\nsettle\nexpect-alert Confirmation\nalert Cancel"), "");
}

TEST_F(NewOrderScreen, DecliningWithAReasonOrWithTypedTextSendsItAsChosen) {
    startAs("guru@demo.quillora");
    struct Case {
        int order;
        std::string script;
        // The value expected once the form is decoded. The & in the typed text would start a new
        // field if sent unescaped, and the % would be read as an escape. Choosing Other and typing
        // nothing must still send the field, empty.
        std::string reason;
    } cases[] = {
        {kNewRush, "tap declineBtn.png\nsettle\ntap \"Schedule conflict\"\nsettle",
         "Schedule conflict"},
        {kNewJane,
         "tap declineBtn.png\nsettle\ntap Other\nsettle\nexpect-text \"Breifly describe decline "
         "reason:\"\ntype 1 \"Gate locked & a 50% chance of rain\"\ntap tick.png\nsettle",
         "Gate locked & a 50% chance of rain"},
        {kNewHotel, "tap declineBtn.png\nsettle\ntap Other\nsettle\ntap tick.png\nsettle", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        open(c.order);
        // Taken afresh in each round and after open, so only this case's decline is counted.
        const std::size_t before = logSize();
        EXPECT_EQ(run(c.script), "");
        const auto sent = sentTo("orders/decline", before);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(formOf(sent[0]), (Form{{"order_id", std::to_string(c.order)},
                                         {"provider_id", "2"},
                                         {"reason", c.reason}}));
        EXPECT_EQ(current(), kNewOrdersScene);
        EXPECT_EQ(alertTitle(), "");
    }
    // All three now carry the mark on the list, and the one declined before them still does.
    auto* list = dynamic_cast<newOrders::ordersView*>(rt->composer().getScene(kNewOrdersScene));
    ASSERT_TRUE(list);
    std::vector<std::int64_t> marked;
    // An order without a number is recorded as -1, which makes the comparison below fail instead
    // of passing unnoticed.
    for (const BatchOrder& o : list->list()->data())
        if (o.model().declined()) marked.push_back(o.id().value_or(-1));
    // The list runs by pickup time, while the expected ids are written in rising order.
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked,
              (std::vector<std::int64_t>{kNewRush, kNewJane, kNewDeclinedByGuru, kNewHotel}));
}

TEST_F(NewOrderScreen, AnAnswerThatComesAfterTheProviderLeftChangesNothing) {
    struct Case {
        std::string name;
        // Neither script settles after sending, which would let the answer in. The decline waits
        // 200, short of the 300 the answer is held back.
        std::string send;
        std::string path;
    } cases[] = {
        {"accept", "tap acceptBtn.png\nsettle\nalert Yes", "orders/assignprovider"},
        {"decline", "tap declineBtn.png\nsettle\ntap \"Schedule conflict\"\nwait 200",
         "orders/decline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A slow answer: the provider is back on the list before it arrives.
        stop();
        // Only this case's path is slow, so signing in and opening the order are not held up. The
        // first round accepts Jane's order, so the second needs a backend where it is still open.
        ownBackend({"--fault", "delay=300,only=" + c.path});
        startAs("guru@demo.quillora");
        open(kNewJane);
        const std::size_t before = logSize();
        EXPECT_EQ(run(c.send), "");
        ASSERT_TRUE(screen()->busy());
        // While it is under way, neither button sends anything more.
        screen()->accept();
        screen()->decline();
        // accept() would have raised the question and decline() the reasons popup; neither may
        // appear.
        EXPECT_EQ(alertTitle(), "");
        EXPECT_FALSE(ui::currentPopupView());
        EXPECT_EQ(run("tap backIcn@3x.png"), "");
        EXPECT_EQ(current(), kNewOrdersScene);
        // The late answer arrives now, with the list in front. The request was sent and stays in
        // the log; what must be missing is its alert, a change of scene and a spinner left on.
        rt->settle();
        EXPECT_EQ(sentTo(c.path, before).size(), 1u);
        EXPECT_EQ(alertTitle(), "");
        EXPECT_EQ(current(), kNewOrdersScene);
        EXPECT_FALSE(engine::native::activityIndicatorOn());
    }
}

TEST_F(NewOrderScreen, AnOrderDeclinedEarlierOffersOnlyTheWayBack) {
    startAs("guru@demo.quillora");
    open(kNewDeclinedByGuru);
    EXPECT_FALSE(screen()->declineButton()->isVisible());
    EXPECT_TRUE(screen()->declinedImage()->isVisible());
    // One mark for both visits: no decline may follow it, and the accept on the second visit must
    // be the only assignment.
    const std::size_t before = logSize();
    EXPECT_EQ(run("tap declineBtnGREY.png\nsettle"), "");
    ASSERT_EQ(alertTitle(), "Warning");
    EXPECT_EQ(alert()->message, "You have already declined this order.");
    EXPECT_EQ(press("Return to New Orders"), "");
    EXPECT_EQ(current(), kNewOrdersScene);
    EXPECT_TRUE(sentTo("orders/decline", before).empty());
    // Accepting it still works.
    open(kNewDeclinedByGuru);
    EXPECT_EQ(run("tap acceptBtn.png\nsettle\nalert Yes\nsettle\nexpect-alert Success"), "");
    const auto sent = sentTo("orders/assignprovider", before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(formOf(sent[0])["order_id"], std::to_string(kNewDeclinedByGuru));
}

TEST_F(NewOrderScreen, TheSecondSiteHasNoDeliveryRowNoRatesAndNoReasons) {
    startAs("tech@demo.quillora");
    // Taken before open, because opening the screen is what asks for the services.
    const std::size_t before = logSize();
    open(kTechUnassigned);
    EXPECT_EQ(
        run("expect-text \"Service Request #26\"\nexpect-text Appointment\n"
            "expect-no-text Completion\nexpect-no-text Rates\nexpect-text \"Gate code 4411\""),
        "");
    // The services are asked for all the same.
    EXPECT_EQ(sentTo("services/list", before).size(), 1u);
    // No reasons: declining sends "n/a" at once, and the popup says so.
    // The answer may come at once: look before any time passes.
    screen()->decline();
    auto* popup = dynamic_cast<newOrder::CancelationPopup*>(ui::currentPopupView());
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->list()->data().empty());
    // The answer takes the app back to the list, so the popup is read before this line and not
    // after it.
    rt->settle();
    const auto sent = sentTo("orders/decline", before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(formOf(sent[0])["reason"], "n/a");
    EXPECT_EQ(current(), kNewOrdersScene);
    EXPECT_EQ(run("expect-text \"New Service Requests\""), "");
}

TEST_F(NewOrderScreen, ThePickupIsMarkedOnTheMapWhichHidesUnderPopups) {
    startAs("guru@demo.quillora");
    open(kNewRush);
    ASSERT_TRUE(screen()->map()->map());
    // This reference is kept while another order is opened below, so the test relies on the screen
    // keeping the same map view between orders.
    engine::MapView& map = *screen()->map()->map();
    ASSERT_EQ(map.markers().size(), 1u);
    EXPECT_EQ(map.markers()[0].title, "Samuel's Location");
    // Finding the text at position 0 is a starts-with check; the address after it is left open.
    EXPECT_EQ(map.markers()[0].subtitle.rfind("Pickup: ", 0), 0u);
    EXPECT_NEAR(map.centerLatitude(), map.markers()[0].latitude, 1e-9);
    EXPECT_TRUE(map.isVisible());
    // The rush order's delivery row carries the rush picture.
    auto delivery = screen()->rows("delivery")->getItem<newOrder::TextItem>("delivery");
    ASSERT_TRUE(delivery->image());
    EXPECT_EQ(run("tap declineBtn.png\nsettle"), "");
    EXPECT_FALSE(map.isVisible());
    // Going back closes the popup only. The screen stays, which the scene check further down
    // confirms.
    EXPECT_EQ(run("back\nsettle"), "");
    EXPECT_TRUE(map.isVisible());
    // The free-text popup takes the reasons' place: the map stays hidden until it is gone.
    EXPECT_EQ(run("tap declineBtn.png\nsettle\ntap Other\nsettle"), "");
    EXPECT_FALSE(map.isVisible());
    EXPECT_EQ(run("back\nsettle"), "");
    EXPECT_TRUE(map.isVisible());
    EXPECT_EQ(current(), kNewOrderScene);
    // Showing another order replaces the marker.
    open(kNewJane);
    rt->settle();
    // Still one marker: Samuel's has to be removed, not joined by Jane's.
    ASSERT_EQ(map.markers().size(), 1u);
    EXPECT_EQ(map.markers()[0].title, "Jane's Location");
    // Leaving hides it.
    EXPECT_EQ(run("tap backIcn@3x.png\nsettle"), "");
    EXPECT_EQ(current(), kNewOrdersScene);
    EXPECT_FALSE(map.isVisible());
}

}  // namespace
}  // namespace ordertest
