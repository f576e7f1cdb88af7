// The rows of the fault matrix for the order screens: opening an order, a ticket change, a status
// step, the new-orders list and accepting a new order.

#include "FaultMatrix.h"
#include "Services/OrdersApi.h"
#include "core/SceneNames.h"
#include "engine/native/System.h"
#include "ui/newOrder/OrderView.h"
#include "ui/newOrders/ordersView.h"
#include "ui/order/OrderView.h"
#include "ui/order/progress/ProgressTab.h"
#include "ui/order/ticket/TicketTab.h"
#include "ui/valueChanger/ChangerView.h"

namespace faultmatrix {
namespace {

using nlohmann::json;

// Orders of the demo seed: picked up, with 8.50 lb of Wash & Fold; new; nobody's yet.
constexpr int kPickedUp = 8, kNew = 7, kUnaccepted = 2;

// The failed call's alert: the screen's "Error" with the request layer's own words.
void expectErrorAlert(FaultMatrix& m, Fault fault) {
    // Looks at the alert that is still open, so a row calls this before it presses Ok. Drop and
    // Late must read "Connection Error", Garbage and Status500 "Unknown error".
    EXPECT_EQ(m.alertTitle(), "Error");
    EXPECT_EQ(m.alertMessage(), systemFailureText(fault));
    // A failed call has to end the waiting state just as a successful one does.
    EXPECT_FALSE(engine::native::activityIndicatorOn());
}

// The "scene" parameter names the dashboard as the place the order was opened from; the order-open
// row relies on it when it expects Ok to lead back there.
void openOrder(FaultMatrix& m, int id, int tab) {
    m.go(kOrderScene, {{"order_id", id}, {"tab", tab}, {"scene", kDashboardScene}});
}
// Null when another scene is showing, so rows assert on it and print the current scene before they
// use it.
OrderView* orderView(FaultMatrix& m) {
    return m.scene<OrderView>();
}
// Null both when the order screen is not showing and when its ticket tab is absent or of another
// type, so one assertion in a row covers each case.
ticket::TicketTab* ticketTab(FaultMatrix& m) {
    OrderView* v = orderView(m);
    return v ? dynamic_cast<ticket::TicketTab*>(v->tab(order::kTicketTab)) : nullptr;
}
progress::ProgressTab* progressTab(FaultMatrix& m) {
    OrderView* v = orderView(m);
    return v ? dynamic_cast<progress::ProgressTab*>(v->tab(order::kStatusTab)) : nullptr;
}

// Used as an arrange step or at the start of one. The test sets the fault only after arrange, so
// the calls made here are answered normally.
void signedIn(FaultMatrix& m) {
    m.startApp();
    m.signInWithoutFaults();
    m.go(kDashboardScene);
}

// The fields follow the order of Flow: name, calls, arrange, act, expectFailed, retry, expectDone.
// Opening the order is itself the action here, so arrange stops at the dashboard.
Flow orderOpen() {
    return {
        "order-open",
        "orders/view",
        signedIn,
        [](FaultMatrix& m) { openOrder(m, kPickedUp, order::kTicketTab); },
        // No tab is shown for an order that did not arrive; Ok leads back.
        [](FaultMatrix& m, Fault fault) {
            // An ASSERT leaves only this lambda. The test looks for a fatal failure afterwards and
            // then skips the retry.
            ASSERT_NE(orderView(m), nullptr) << m.current();
            expectErrorAlert(m, fault);
            EXPECT_EQ(orderView(m)->model(), nullptr);
            EXPECT_EQ(orderView(m)->currentTab(), 0);
        },
        [](FaultMatrix& m) {
            // Closing the alert must already have led back to the dashboard, which is checked
            // before the order is opened a second time.
            EXPECT_EQ(m.run("alert Ok\nsettle\n"), "");
            EXPECT_EQ(m.current(), kDashboardScene);
            openOrder(m, kPickedUp, order::kTicketTab);
        },
        [](FaultMatrix& m) {
            ASSERT_NE(orderView(m), nullptr) << m.current();
            EXPECT_EQ(m.alertTitle(), "");
            ASSERT_NE(orderView(m)->model(), nullptr);
            EXPECT_EQ(orderView(m)->currentTab(), order::kTicketTab);
            // The seeded 8.50 lb line shows that the order's contents arrived, not merely that a
            // tab was opened.
            EXPECT_EQ(m.run("expect-text \"8.50 x $1.75/lb\"\n"), "");
        },
    };
}

Flow ticketChange() {
    return {
        "ticket-change",
        "orders/modifyitem",
        [](FaultMatrix& m) {
            signedIn(m);
            openOrder(m, kPickedUp, order::kTicketTab);
        },
        [](FaultMatrix& m) {
            EXPECT_EQ(m.run("tap edit.png\ntype 1 9\nsubmit 1\nalert Confirm\nsettle\n"), "");
        },
        // The alert over the changer; after it the ticket as it was, the item free for
        // another try. A change that got no answer waits on the phone, marked on its item.
        [](FaultMatrix& m, Fault fault) {
            if (keeps(fault)) {
                expectKeptAlert(m);
                EXPECT_EQ(m.run("alert Ok\nexpect-scene " + kOrderScene +
                                "\nexpect-text \"Waiting to be sent: Wash & Fold: 9.00\"\n"),
                          "");
                return;
            }
            expectErrorAlert(m, fault);
            EXPECT_EQ(m.run("alert Ok\nexpect-scene " + kOrderScene +
                            "\nexpect-text \"8.50 x $1.75/lb\"\n"),
                      "");
            ASSERT_NE(ticketTab(m), nullptr) << m.current();
            EXPECT_FALSE(ticketTab(m)->itemRequestUnderWay());
        },
        // The value typed comes back in the changer (a kept change goes by itself).
        [](FaultMatrix& m) {
            if (keeps(m.fault)) return letTheOutboxSend(m);
            EXPECT_EQ(m.run("tap edit.png\n"), "");
            auto* changer = m.scene<ChangerView>();
            ASSERT_NE(changer, nullptr) << m.current();
            EXPECT_EQ(changer->field()->text(), "9.00");
            EXPECT_EQ(m.run("submit 1\nalert Confirm\nsettle\n"), "");
        },
        [](FaultMatrix& m) {
            EXPECT_EQ(m.alertTitle(), "");
            EXPECT_EQ(m.run("expect-scene " + kOrderScene + "\nexpect-text \"9.00 x $1.75/lb\"\n"),
                      "");
            EXPECT_EQ(m.run("expect-no-text \"Waiting to be sent\"\n"), "");
            if (keeps(m.fault)) expectLandedOnce(m, "orders/modifyitem");
        },
    };
}

Flow statusStep() {
    return {
        "status-step",
        "orders/update",
        [](FaultMatrix& m) {
            signedIn(m);
            openOrder(m, kNew, order::kStatusTab);
        },
        [](FaultMatrix& m) { EXPECT_EQ(m.run("tap \"Pick-up Complete\"\nsettle\n"), ""); },
        // The status as it was, the same step offered again. A step that got no answer waits
        // on the phone: the tab shows it made, marked, and offers the next.
        [](FaultMatrix& m, Fault fault) {
            progress::ProgressTab* tab = progressTab(m);
            ASSERT_NE(tab, nullptr) << m.current();
            if (keeps(fault)) {
                expectKeptAlert(m);
                EXPECT_FALSE(tab->requestUnderWay());
                EXPECT_EQ(tab->statusLabel(), "Pickup Complete");
                EXPECT_EQ(tab->pendingMark(), "Waiting to be sent: Pick-up Complete");
                EXPECT_EQ(tab->statusButton(), std::string("Order In Progress"));
                return;
            }
            expectErrorAlert(m, fault);
            EXPECT_FALSE(tab->requestUnderWay());
            EXPECT_EQ(tab->statusLabel(), "New");
            EXPECT_EQ(tab->statusButton(), std::string("Pick-up Complete"));
        },
        [](FaultMatrix& m) {
            if (keeps(m.fault)) return letTheOutboxSend(m);
            EXPECT_EQ(m.run("alert Ok\ntap \"Pick-up Complete\"\nsettle\n"), "");
        },
        [](FaultMatrix& m) {
            ASSERT_NE(progressTab(m), nullptr) << m.current();
            EXPECT_EQ(m.alertTitle(), "");
            EXPECT_EQ(progressTab(m)->statusLabel(), "Pickup Complete");
            EXPECT_EQ(progressTab(m)->statusButton(), std::string("Order In Progress"));
            EXPECT_EQ(progressTab(m)->pendingMark(), "");
            if (keeps(m.fault)) expectLandedOnce(m, "orders/update");
        },
    };
}

newOrders::ordersView* newOrdersView(FaultMatrix& m) {
    return m.scene<newOrders::ordersView>();
}

// The fault is ignored in the failure check because this screen behaves the same under all four:
// no alert, no rows.
Flow newOrdersList() {
    return {
        "new-orders-list",
        "orders/unassigned",
        signedIn,
        [](FaultMatrix& m) { m.go(kNewOrdersScene); },
        // No rows, and not the empty list's row either: nothing was learnt.
        [](FaultMatrix& m, Fault) {
            ASSERT_NE(newOrdersView(m), nullptr) << m.current();
            EXPECT_EQ(m.alertTitle(), "");
            EXPECT_FALSE(engine::native::activityIndicatorOn());
            // Counts the rows shown, not the data, because a row saying that the list is empty
            // would leave the data just as empty.
            EXPECT_EQ(newOrdersView(m)->list()->getNumRows(), 0u);
        },
        [](FaultMatrix& m) { EXPECT_EQ(m.run("tap refreshBtn.png\nsettle\n"), ""); },
        [](FaultMatrix& m) {
            ASSERT_NE(newOrdersView(m), nullptr) << m.current();
            // The exact count holds because each case starts a backend of its own, so an order
            // accepted in another case is not missing here.
            EXPECT_EQ(newOrdersView(m)->list()->data().size(), 4u);
        },
    };
}

newOrder::OrderView* newOrderView(FaultMatrix& m) {
    return m.scene<newOrder::OrderView>();
}

// Accepts an order that belongs to nobody yet. The screen is opened with the whole record, not
// with an id, so arrange has to fetch the record first.
Flow acceptOrder() {
    return {
        "accept-order",
        "orders/assignprovider",
        [](FaultMatrix& m) {
            signedIn(m);
            json record;
            OrdersApi::init().getOrder(kUnaccepted, [&](const json& reply, RequestId) {
                record = reply.value("result", json());
            });
            // The callback fills record by reference while the app settles; before that it is
            // still null.
            m.rt->settle();
            ASSERT_TRUE(record.is_object());
            m.go(kNewOrdersScene);
            m.go(kNewOrderScene, {{"order", record}});
            ASSERT_NE(newOrderView(m), nullptr) << m.current();
            // The buttons at the end of the screen, in view.
            auto& scroll = *newOrderView(m)->scrollView();
            scroll.setContentPosition(0, scroll.minContentY());
        },
        [](FaultMatrix& m) {
            // The alert's title is checked before Yes, so that Yes cannot land on some other
            // alert.
            EXPECT_EQ(m.run("tap acceptBtn.png\nsettle\nexpect-alert Confirmation\nalert Yes\n"
                            "settle\n"),
                      "");
        },
        // The order stays on screen and may be accepted again.
        [](FaultMatrix& m, Fault fault) {
            ASSERT_NE(newOrderView(m), nullptr) << m.current();
            expectErrorAlert(m, fault);
            // A screen left busy would not let the provider accept again, which is what the retry
            // does next.
            EXPECT_FALSE(newOrderView(m)->busy());
        },
        [](FaultMatrix& m) {
            EXPECT_EQ(m.run("alert Ok\ntap acceptBtn.png\nsettle\nalert Yes\nsettle\n"), "");
        },
        [](FaultMatrix& m) {
            // The success alert is still open while the list is already behind it. Under Late the
            // backend has by now carried out the first accept too, so a second one by the same
            // provider must also end in success.
            EXPECT_EQ(m.alertTitle(), "Success");
            EXPECT_EQ(m.current(), kNewOrdersScene);
        },
    };
}

const std::vector<Flow>& orderFlows() {
    // Built on the first call, so registering the suite before main does not depend on the order
    // in which globals are set up. The scene names are read inside the lambdas, when a test runs.
    static const std::vector<Flow> table = {orderOpen(), ticketChange(), statusStep(),
                                            newOrdersList(), acceptOrder()};
    return table;
}

// Five flows under four faults give 20 cases, with names ending like "order_open_drop". The test
// body they run is the TEST_P in FaultMatrixTest.cpp.
INSTANTIATE_TEST_SUITE_P(Orders, FaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(orderFlows()),
                                            ::testing::ValuesIn(faults())),
                         caseName);

}  // namespace
}  // namespace faultmatrix
