// The progress tab against the development backend: each status step and what it sends, the
// finalize at delivery, cancelling with a reason, the service-request site's single step, and
// refusals that leave the status as the backend has it.
#include "Services/OrdersApi.h"
#include "_support/TabsFixture.h"
#include "ui/common/InputPopup.h"
#include "ui/order/progress/CancelationPopup.h"

namespace tabtest {
namespace {

// Order ids in the backend's data, named for the signed-in provider and the state the order is in:
// kGuruNew is sent as order_id "7". Changing that data means changing these.
constexpr int kGuruWaiting = 5, kGuruNew = 7, kGuruPending = 14, kGuruOutboundNoItems = 15;
constexpr int kTechWaiting = 28, kTechOnHold = 35;

// Walks one order through its whole life: three status updates, a delivery stopped for want of
// services, then the finalize once the ticket has an item.
TEST_F(TabScreens, AnOrderMovesStepByStepToDeliveredAndIsFinalized) {
    startAs("guru@demo.quillora");
    open(kGuruNew, order::kStatusTab);
    progress::ProgressTab* tab = progressTab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->statusLabel(), "New");
    EXPECT_EQ(tab->picturePath(), "new-images/status/1.png");
    EXPECT_TRUE(tab->cancelShown());
    EXPECT_EQ(run("shot status-new\n"), "");

    // Marks the place in the request log; the forms read later count from here, so requests made
    // while signing in and opening the order stay out.
    const std::size_t from = logSize();
    // The button's text and the status sent are spelled differently, "Pick-up Complete" against
    // "Pickup Complete", so the two are listed apart.
    struct Step {
        const char* button;
        const char* sent;
        const char* picture;
    } steps[] = {
        {"Pick-up Complete", "Pickup Complete", "new-images/status/2.png"},
        {"Order In Progress", "In Progress", "new-images/status/3.png"},
        {"Out for Delivery", "Out for delivery", "new-images/status/4.png"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        ASSERT_EQ(tab->statusButton(), std::string(s.button));
        EXPECT_EQ(run(std::string("expect-text \"") + s.button + "\"\n"), "");
        // A second tap while the step is under way sends nothing.
        tab->onStatusButton();
        // The request has to be pending at this point, otherwise the second call below would be a
        // new step and not a repeated tap.
        EXPECT_TRUE(tab->requestUnderWay());
        tab->onStatusButton();
        // Settling lets the answer arrive; label and picture are read after it, since they follow
        // the backend's status.
        rt->settle();
        EXPECT_EQ(tab->statusLabel(), s.sent);
        EXPECT_EQ(tab->picturePath(), s.picture);
        EXPECT_FALSE(tab->cancelShown());
        // Index 18 is the digit in the picture's path: "new-images/status/" takes up 0 to 17, so
        // "new-images/status/2.png" gives the shot "status-2".
        EXPECT_EQ(run(std::string("shot status-") + s.picture[18] + "\n"), "");
    }
    const auto moves = forms("orders/update", from);
    // Exactly three for three steps, which proves that the repeated taps sent nothing.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0], (Form{{"order_id", "7"}, {"status", "Pickup Complete"}}));
    EXPECT_EQ(moves[1].at("status"), "In Progress");
    EXPECT_EQ(moves[2].at("status"), "Out for delivery");

    // Delivery needs services: nothing is sent until the ticket has one.
    EXPECT_EQ(run("tap \"Order Delivered\"\nexpect-alert \"Missing Services\"\n"
                  "expect-text \"Please add services to order before updating status to "
                  "delivered.\"\nalert \"Got it!\"\n"),
              "");
    // The alert alone would not prove that the step was held back; the log does.
    EXPECT_TRUE(forms("orders/finalize", from).empty());
    // Adds two Comforters on the Ticket tab, then returns to Status and delivers. The price line
    // is awaited in between, so the item is on the ticket before the delivery is tried.
    EXPECT_EQ(run("tap Ticket\ntap plus.png\nsettle\nwait 200\ntap Comforter\ntype 1 2\nsubmit 1\n"
                  "alert Confirm\nsettle\nexpect-text \"2 x $25.00/item\"\n"
                  "tap Status\ntap \"Order Delivered\"\nsettle\n"),
              "");
    // Fetched again because the script left the Status tab and came back to it.
    tab = progressTab();
    // Delivery goes through orders/finalize with nothing but the order's id; no status text is
    // sent.
    EXPECT_EQ(forms("orders/finalize", from), (std::vector<Form>{{{"order_id", "7"}}}));
    EXPECT_EQ(tab->statusLabel(), "Finalized");
    EXPECT_EQ(tab->picturePath(), "new-images/status/5.png");
    EXPECT_EQ(tab->statusButton(), std::nullopt);
    EXPECT_FALSE(tab->cancelShown());
    // The model shared by the tabs has to change too, as the Ticket tab's editing depends on it
    // below.
    EXPECT_EQ(view()->model()->status(), "Finalized");
    EXPECT_EQ(run("shot status-finalized\ntap Ticket\n"), "");
    // Now the ticket cannot be edited.
    EXPECT_FALSE(ticketTab()->plusShown());
    // On an open order this tap would lead to the changer; here the scene stays the same.
    EXPECT_EQ(run("tap Comforter\nexpect-scene src.ui.order.OrderView\n"), "");
}

// Goes through the popup twice, first answering No and then Yes, with one log mark for both, so
// the single request found at the end must come from the second pass.
TEST_F(TabScreens, CancellingAsksForAReasonAndSendsItAsChosen) {
    startAs("guru@demo.quillora");
    open(kGuruWaiting, order::kStatusTab);
    EXPECT_EQ(run("tap \"Cancel Order\"\nwait 300\nexpect-text \"Cancel Order - Reason\"\n"
                  "expect-text \"To cancel this order please select a reason below:\"\n"
                  "expect-text \"Personal safety violated\"\nshot cancel-popup\n"),
              "");
    // The cast gives null if another popup is up, which the assertion below catches before the
    // pointer is used.
    auto* popup = dynamic_cast<progress::CancelationPopup*>(ui::currentPopupView());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->list()->data().size(), 7u);
    // Taken before the first reason is tapped, so a request sent in spite of No would show up in
    // the count.
    const std::size_t from = logSize();
    EXPECT_EQ(run("tap \"Client cancelled\"\nexpect-alert Confirmation\n"
                  "expect-text \"Are you sure you want to cancel this order? (Client cancelled)\"\n"
                  "alert No\n"),
              "");
    // Declining leaves the provider on the order, with "Cancel Order" there to be tapped again.
    EXPECT_EQ(current(), kOrderScene);
    EXPECT_EQ(run("tap \"Cancel Order\"\nwait 300\ntap \"Client cancelled\"\nalert Yes\nsettle\n"),
              "");
    // Sent once, as chosen (the request layer encodes it once), and back where it was opened.
    EXPECT_EQ(forms("orders/cancel", from),
              (std::vector<Form>{{{"order_id", "5"}, {"reason", "Client cancelled"}}}));
    // A cancelled order is left for the scene it was opened from, here the dashboard.
    EXPECT_EQ(current(), kDashboardScene);
    EXPECT_FALSE(engine::native::activityIndicatorOn());
}

TEST_F(TabScreens, ARefusedCancellationStaysAndOffersTheReasonAgain) {
    constexpr int kGuruWaitingRush = 6;
    startAs("guru@demo.quillora");
    open(kGuruWaitingRush, order::kStatusTab);
    // Meanwhile the order was picked up on another device.
    bool moved = false;
    // This goes straight to the API and past the screen, which still shows the old status and its
    // cancel button. That is how the tab comes to send a request the backend refuses.
    OrdersApi::init().updateOrder(kGuruWaitingRush, {{"status", "Pickup Complete"}},
                                  [&](const json&, RequestId) { moved = true; });
    rt->settle();
    ASSERT_TRUE(moved);
    const std::size_t from = logSize();
    EXPECT_EQ(run("tap \"Cancel Order\"\nwait 300\ntap \"Personal emergency occurred\"\n"
                  "alert Yes\nsettle\nexpect-alert Error\n"
                  "expect-text \"This order can no longer be cancelled.\"\nalert Ok\n"),
              "");
    EXPECT_EQ(current(), kOrderScene);
    EXPECT_EQ(forms("orders/cancel", from).size(), 1u);
    progress::ProgressTab* tab = progressTab();
    // A request left marked as under way would block the next try.
    EXPECT_FALSE(tab->requestUnderWay());
    // The reason outlives the refusal in the tab, which hands it to the popup when that opens
    // again.
    EXPECT_EQ(tab->lastReason(), "Personal emergency occurred");
    // The reason chosen is marked when the popup opens again.
    EXPECT_EQ(run("tap \"Cancel Order\"\nwait 300\nshot cancel-popup-again\n"), "");
    auto* popup = dynamic_cast<progress::CancelationPopup*>(ui::currentPopupView());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->selected(), "Personal emergency occurred");
}

// Covers an answer that arrives when its order is no longer shown, once as a refusal and once as a
// success. Neither may raise an alert, leave the indicator on or take the provider away from the
// order now open.
TEST_F(TabScreens, ACancellationAnsweredAfterAnotherOrderWasOpenedLeavesTheProviderThere) {
    constexpr int kGuruPickedUp = 8;
    ownBackend({"--control"});
    startAs("guru@demo.quillora");
    // Both cases cancel order 5, so the refused one has to come first: it leaves the order open to
    // be cancelled by the second. In the other order the button would be gone.
    const struct {
        const char* outcome;
        const char* faults;
    } cases[] = {
        {"refused", "status500=1,delay=300,only=orders/cancel"},
        {"cancelled", "delay=300,only=orders/cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        setFaults(c.faults);
        open(kGuruWaiting, order::kStatusTab);
        // The script ends without settling, so the delayed answer is still on its way when the
        // next order is opened.
        EXPECT_EQ(run("tap \"Cancel Order\"\nwait 300\ntap \"Client cancelled\"\nalert Yes\n"), "");
        // Before the answer the provider opens order 8.
        engine::SceneOptions other;
        // Order 8 gets the dashboard as the scene to return to, so a wrong return caused by order
        // 5's answer would be visible as a change of scene.
        other.params = {{"order_id", kGuruPickedUp}, {"scene", kDashboardScene}};
        gotoScene(kOrderScene, other);
        EXPECT_EQ(run("await \"Order In Progress\"\n"), "");
        // Waits for order 5's late answer as well; without it the checks below would pass before
        // anything could go wrong.
        rt->settle();
        // Order 5's answer leaves order 8 on screen, without a word about order 5.
        EXPECT_EQ(current(), kOrderScene);
        ASSERT_TRUE(view()->model());
        EXPECT_EQ(view()->model()->id(), kGuruPickedUp);
        EXPECT_EQ(engine::native::topAlert(), nullptr);
        EXPECT_FALSE(engine::native::activityIndicatorOn());
    }
    // Faults are cleared before the order is opened again, so that its state is read without
    // interference.
    setFaults("");
    // Counted from the start of the log: one request for each case.
    EXPECT_EQ(forms("orders/cancel", 0).size(), 2u);
    open(kGuruWaiting, order::kStatusTab);
    EXPECT_FALSE(progressTab()->cancelShown()) << "the second one went through";
}

TEST_F(TabScreens, ARefusedStepShowsTheMessageAndTheSameStepIsTriedAgain) {
    startAs("guru@demo.quillora");
    open(kGuruPending, order::kStatusTab);
    progress::ProgressTab* tab = progressTab();
    ASSERT_EQ(tab->statusButton(), std::string("Order Delivered"));
    // Meanwhile another device finalized it: the backend refuses this screen's step.
    bool done = false;
    // Finalizing through the API leaves this screen at "Pending" with its button, although the
    // backend has closed the order.
    OrdersApi::init().finalizeOrder(kGuruPending, [&](const json&, RequestId) { done = true; });
    rt->settle();
    ASSERT_TRUE(done);
    const std::size_t from = logSize();
    EXPECT_EQ(run("tap \"Order Delivered\"\nsettle\nexpect-alert Error\n"
                  "expect-text \"This order is closed and can no longer be changed.\"\n"
                  "shot status-refused\nalert Ok\n"),
              "");
    // Label, button and model are checked apart, since each could have moved on ahead of the
    // answer.
    EXPECT_EQ(tab->statusLabel(), "Pending");
    EXPECT_EQ(tab->statusButton(), std::string("Order Delivered"));
    EXPECT_EQ(view()->model()->order_status_name(), "Pending");
    // The refusal does not lock the button: a second tap sends a second request, which makes two
    // in the log.
    EXPECT_EQ(run("tap \"Order Delivered\"\nsettle\nexpect-alert Error\nalert Ok\n"), "");
    EXPECT_EQ(forms("orders/finalize", from).size(), 2u);
    // An order out for delivery without items is stopped before anything is sent.
    open(kGuruOutboundNoItems, order::kStatusTab);
    EXPECT_EQ(
        run("tap \"Order Delivered\"\nexpect-alert \"Missing Services\"\nalert \"Got it!\"\n"), "");
    // Still two, so order 15 added none; the missing services were noticed on the device.
    EXPECT_EQ(forms("orders/finalize", from).size(), 2u);
}

// On this site a single "Complete" replaces the row of steps, and the popup has its own wording
// and its own list of reasons.
TEST_F(TabScreens, AServiceRequestHasOneCompleteStepAndItsOwnReasons) {
    startAs("tech@demo.quillora");
    open(kTechWaiting, order::kStatusTab);
    progress::ProgressTab* tab = progressTab();
    EXPECT_EQ(tab->statusButton(), std::string("Complete"));
    EXPECT_EQ(run("tap \"Cancel Service Request\"\nwait 300\n"
                  "expect-text \"Cancel Service Request - Reason\"\n"
                  "expect-text \"To cancel this service request please select a reason below:\"\n"
                  "shot cancel-popup-service-request\n"),
              "");
    auto* popup = dynamic_cast<progress::CancelationPopup*>(ui::currentPopupView());
    ASSERT_TRUE(popup);
    // Eleven reasons here against seven for a laundry order, so the list depends on the kind of
    // order.
    EXPECT_EQ(popup->list()->data().size(), 11u);
    // The back key closes the popup without choosing a reason, and the order stays open for the
    // step below.
    rt->key("back", engine::KeyPhase::Up);
    rt->settle();

    const std::size_t from = logSize();
    EXPECT_EQ(run("tap Complete\nsettle\n"), "");
    // "Complete" sends no status update; it goes straight to finalize with the order's id.
    EXPECT_TRUE(forms("orders/update", from).empty());
    EXPECT_EQ(forms("orders/finalize", from), (std::vector<Form>{{{"order_id", "28"}}}));
    EXPECT_EQ(tab->statusLabel(), "Finalized");
    EXPECT_EQ(tab->statusButton(), std::nullopt);
    EXPECT_EQ(run("shot status-service-request-finalized\n"), "");

    // The office holds this one: the backend's message, and the status stays.
    open(kTechOnHold, order::kStatusTab);
    EXPECT_EQ(run("tap Complete\nsettle\nexpect-alert Error\n"
                  "expect-text \"This order is on hold by the office.\"\nalert Ok\n"),
              "");
    // "Complete" is offered at "Pickup Complete" too, and it is still there after the refusal, so
    // the step can be tried again.
    EXPECT_EQ(progressTab()->statusLabel(), "Pickup Complete");
    EXPECT_EQ(progressTab()->statusButton(), std::string("Complete"));
}

}  // namespace
}  // namespace tabtest
