// The ticket tab against the development backend: what each flow sends (from the backend's
// request log), that every figure shown is the backend's, and that a refused or repeated
// change sends nothing more and loses nothing.
#include "_support/TabsFixture.h"
#include "core/MoneyText.h"

namespace tabtest {
namespace {

using ordertest::kGuruFinalized;
using ordertest::kGuruOutbound;
using ordertest::kGuruPickedUp;
using ordertest::kGuruPromoted;
using ordertest::kGuruRush;

// Further order ids in the backend's data, beside those shared through ordertest. The requests
// below show them as order_id "9" and "12".
constexpr int kGuruTwoItems = 9, kGuruOneItem = 12, kGuruCompleteTipped = 19;

// Follows the waiver from the question to the repriced ticket: No sends nothing, Yes sends one
// request, and a further attempt meanwhile is ignored.
TEST_F(TabScreens, ARushOrderShowsTheServersFiguresAndIsWaivedOnce) {
    startAs("guru@demo.quillora");
    open(kGuruRush, order::kTicketTab);
    ticket::TicketTab* tab = ticketTab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(shownPrice(), "$51.84");
    EXPECT_EQ(tab->rushLine()->text()->text(), "Rush pricing will be applied to this order.");
    EXPECT_TRUE(tab->rushLine()->buttonShown());
    EXPECT_EQ(tab->tipLine(), "");
    EXPECT_EQ(rowNames(*tab->itemsList()),
              (std::vector<std::string>{"Dry Cleaning - Shirt", "Alterations"}));
    EXPECT_TRUE(tab->plusShown());
    EXPECT_EQ(run("expect-text \"Your pay: $\"\nexpect-text \"6 x $5.00/shirt\"\n"
                  "wait 250\nshot ticket-open-rush\n"),
              "");

    // One mark serves both the declined and the confirmed question, so the count of one below
    // covers the two together.
    const std::size_t from = logSize();
    EXPECT_EQ(run("tap rush_btn.png\nexpect-alert Confirmation\nalert No\n"), "");
    EXPECT_TRUE(forms("orders/rush", from).empty());
    EXPECT_EQ(run("tap rush_btn.png\n"), "");
    // The button is pressed directly and the runtime pumped, not settled, so the request has left
    // but its answer has not been handled. The check of waiverUnderWay depends on that.
    ASSERT_TRUE(engine::native::pressAlertButton(2));
    rt->pump();
    // While the waiver is under way the button does nothing.
    ASSERT_TRUE(tab->waiverUnderWay());
    // Calls the handler itself; an empty alert title means that it did not even ask again.
    tab->confirmWaive();
    EXPECT_EQ(alertTitle(), "");
    rt->settle();
    const auto sent = forms("orders/rush", from);
    ASSERT_EQ(sent.size(), 1u);
    // Order 11 is named together with the provider's own id; rush_status 2 is the value that the
    // model holds after the answer as well.
    EXPECT_EQ(sent[0], (Form{{"user_id", "2"}, {"order_id", "11"}, {"rush_status", "2"}}));
    EXPECT_EQ(tab->rushLine()->text()->text(), ticket::kWaivedText);
    EXPECT_FALSE(tab->rushLine()->buttonShown());
    // The backend repriced the order without rush prices; the tab shows its figure.
    const std::string waived = shownPrice();
    // The expected new total is not written out. The item line below shows the change: six shirts
    // at $5.00 make $30.00, at $3.50 they make $21.00.
    EXPECT_NE(waived, "$51.84");
    EXPECT_EQ(view()->model()->force_rush_status(), 2);
    EXPECT_EQ(run("expect-text \"6 x $3.50/shirt\"\nshot ticket-waived\n"), "");
    EXPECT_EQ(loadedPrice(kGuruRush), waived);
}

// Adds a service from the catalogue, from the loading state through a value left unchanged to a
// confirmed quantity, and compares the new total with the backend's.
TEST_F(TabScreens, AddingACatalogueServiceSendsTheQuantityAndShowsTheBackendsTotals) {
    // A slow catalogue, so its reply cannot arrive while the tap is still being handled.
    ownBackend({"--fault", "delay=300,only=services/list"});
    startAs("guru@demo.quillora");
    open(kGuruPromoted, order::kTicketTab);
    ticket::TicketTab* tab = ticketTab();
    const std::string before = shownPrice();
    EXPECT_EQ(run("tap plus.png\n"), "");
    // The minus stands in while the catalogue loads, and cannot hide it meanwhile.
    EXPECT_TRUE(tab->catalogueLoading());
    // Plus, spinner and minus depend on the same loading state, so they are checked before
    // anything is settled.
    EXPECT_TRUE(tab->spinnerShown());
    EXPECT_TRUE(tab->minusShown());
    // Called while loading, the handler must leave the minus in place; hiding the catalogue now
    // would leave its reply without a list to fill.
    tab->onMinus();
    EXPECT_TRUE(tab->minusShown());
    rt->settle();
    EXPECT_EQ(run("wait 200\n"), "");
    EXPECT_FALSE(tab->spinnerShown());
    // Only what is not on the ticket yet, in the catalogue's order.
    EXPECT_EQ(rowNames(*tab->catalogueList()),
              (std::vector<std::string>{"Dry Cleaning - Shirt", "Alterations", "Stain Treatment"}));
    EXPECT_EQ(run("expect-text \"$3.50 per shirt\"\nexpect-text \"Custom price\"\n"
                  "shot ticket-catalogue\n"),
              "");

    // Taken after the catalogue has loaded and before the changer opens, so the unchanged value
    // and the real addition are both counted from here.
    const std::size_t from = logSize();
    EXPECT_EQ(run("tap \"Dry Cleaning - Shirt\"\nexpect-scene " + kChangerScene +
                  "\nexpect-text \"Add Service\"\nexpect-text \"Enter new quantity\"\n"),
              "");
    // A service that is not on the ticket starts from "0", which is the value the entry is
    // compared with when it ends.
    EXPECT_EQ(changer()->field()->text(), "0");
    EXPECT_EQ(changer()->field()->inputType, "number");
    // The starting value asks nothing and sends nothing.
    EXPECT_EQ(run("submit 1\nexpect-scene src.ui.order.OrderView\n"), "");
    EXPECT_TRUE(forms("orders/additem", from).empty());
    // Shirts are counted in whole pieces: the typed 3.6 is cut to 3, not rounded to 4. The alert
    // shows "3 shirt", and the same 3 has to be sent.
    EXPECT_EQ(
        run("tap plus.png\nsettle\nwait 200\ntap \"Dry Cleaning - Shirt\"\ntype 1 3.6\nsubmit 1\n"
            "expect-alert \"Dry Cleaning - Shirt Confirmation\"\n"
            "expect-text \"3 shirt\"\nshot changer-add\nalert Confirm\nsettle\n"
            "expect-scene src.ui.order.OrderView\n"),
        "");
    const auto sent = forms("orders/additem", from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Form{{"order_id", "10"}, {"service_id", "2"}, {"quantity", "3"}}));
    // The changer was a scene of its own, so the tab is fetched again after the return and the old
    // pointer is dropped.
    tab = ticketTab();
    EXPECT_EQ(view()->currentTab(), order::kTicketTab);
    // The new item comes last on the ticket, after the two that were there.
    EXPECT_EQ(rowNames(*tab->itemsList()),
              (std::vector<std::string>{"Wash & Fold", "Comforter", "Dry Cleaning - Shirt"}));
    const std::string after = shownPrice();
    EXPECT_NE(after, before);
    // Compares the figure on screen with the price loaded for the same order, so a total worked
    // out on the device would be noticed if it differed.
    EXPECT_EQ(loadedPrice(kGuruPromoted), after);
}

// Covers the two kinds of entry: a quantity by weight, which may have decimals, and an amount of
// money, which is sent in another field.
TEST_F(TabScreens, AQuantityAndACustomAmountGoAsConfirmedAndOnce) {
    startAs("guru@demo.quillora");
    open(kGuruOneItem, order::kTicketTab);
    std::size_t from = logSize();
    EXPECT_EQ(run("tap edit.png\nexpect-text \"Modify Service\"\nexpect-text \" lb\"\n"), "");
    // A weight starts from the item's own quantity with two decimals, unlike the plain "0" of a
    // new service counted in pieces.
    EXPECT_EQ(changer()->field()->text(), "15.00");
    EXPECT_EQ(run("type 1 12.5\nsubmit 1\nexpect-alert \"Wash & Fold Confirmation\"\n"), "");
    // Pressing and pumping, without settling, keeps the request pending so that a second end can
    // be tried against it.
    ASSERT_TRUE(engine::native::pressAlertButton(1));
    rt->pump();
    // Ending again while the answer is awaited sends nothing more.
    ASSERT_TRUE(changer());
    EXPECT_TRUE(changer()->confirmed());
    // Neither a new question nor a second request may follow; the count of one after settling
    // proves the latter.
    changer()->end();
    EXPECT_EQ(alertTitle(), "");
    rt->settle();
    auto sent = forms("orders/modifyitem", from);
    ASSERT_EQ(sent.size(), 1u);
    // The item's id is copied from the request itself, so this comparison pins the other two
    // fields and the absence of further ones. The quantity goes out as typed, "12.5", though the
    // ticket shows 12.50.
    EXPECT_EQ(sent[0], (Form{{"order_id", "12"},
                             {"orderitem_id", sent[0]["orderitem_id"]},
                             {"quantity", "12.5"}}));
    EXPECT_EQ(run("expect-scene src.ui.order.OrderView\nexpect-text \"12.50 x $1.75/lb\"\n"), "");
    EXPECT_EQ(loadedPrice(kGuruOneItem), shownPrice());

    // An amount: "$" before it, two decimals, and 19.99 stays 19.99 on its way and back.
    open(kGuruOutbound, order::kTicketTab);
    // The mark is moved forward, otherwise the request for order 12 above would be counted again.
    from = logSize();
    EXPECT_EQ(run("tap \"Stain Treatment\"\nexpect-text \"Enter the amount\"\nexpect-text $\n"),
              "");
    EXPECT_EQ(changer()->field()->text(), "7.50");
    EXPECT_EQ(changer()->field()->inputType, "decimal");
    EXPECT_EQ(run("type 1 19.99\nsubmit 1\nexpect-text $19.99\nshot changer-amount\n"
                  "alert Confirm\nsettle\n"),
              "");
    sent = forms("orders/modifyitem", from);
    ASSERT_EQ(sent.size(), 1u);
    // A custom price replaces the quantity in the request; the two are not sent together.
    EXPECT_EQ(sent[0].count("quantity"), 0u);
    // The amount travels as text with its two decimals, so no rounding from a floating-point value
    // such as 19.989999 can show.
    EXPECT_EQ(sent[0].at("custom_price"), "19.99");
    EXPECT_EQ(run("expect-text $19.99\nexpect-text \"Client Tip: $5.00\"\n"), "");
}

// Declines the removal once, which must keep the changer open, and then accepts it, which must
// return to the order.
TEST_F(TabScreens, RemovingAnItemAsksFirstAndShowsTheBackendsTotals) {
    startAs("guru@demo.quillora");
    open(kGuruTwoItems, order::kTicketTab);
    const std::string before = shownPrice();
    const std::size_t from = logSize();
    EXPECT_EQ(run("tap \"Dry Cleaning - Shirt\"\ntap delete_icon.png\n"
                  "expect-alert \"Item deletetion\"\nalert No\n"
                  "expect-scene " +
                  kChangerScene + "\ntap delete_icon.png\nalert Yes\nsettle\n" +
                  "expect-scene src.ui.order.OrderView\n"),
              "");
    const auto sent = forms("orders/removeitem", from);
    // One request for two questions: the No sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("order_id"), "9");
    // The remaining row and the new total both come after the answer, so the ticket is not left
    // with the old figures.
    EXPECT_EQ(rowNames(*ticketTab()->itemsList()), std::vector<std::string>{"Wash & Fold"});
    EXPECT_NE(shownPrice(), before);
    EXPECT_EQ(loadedPrice(kGuruTwoItems), shownPrice());
}

// A refusal by the backend must leave the ticket as it was, with the item still at 8.50 and the
// total unchanged, while the typed value is kept for another try.
TEST_F(TabScreens, ARefusedChangeShowsTheMessageKeepsTheTicketAndOffersTheValueAgain) {
    startAs("guru@demo.quillora");
    open(kGuruPickedUp, order::kTicketTab);
    const std::string before = shownPrice();
    EXPECT_EQ(run("tap edit.png\ntype 1 20000\nsubmit 1\nalert Confirm\nsettle\n"
                  "expect-alert Error\nexpect-text \"The quantity is too large.\"\n"
                  "shot ticket-refused\nalert Ok\nexpect-scene src.ui.order.OrderView\n"
                  "expect-text \"8.50 x $1.75/lb\"\n"),
              "");
    EXPECT_EQ(shownPrice(), before);
    // Either of these left on would keep the provider from trying again.
    EXPECT_FALSE(ticketTab()->itemRequestUnderWay());
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    // The typed value comes back; the comparison is still with the item's own quantity.
    EXPECT_EQ(run("tap edit.png\n"), "");
    // The refused 20000 is offered in the field's two-decimal form.
    EXPECT_EQ(changer()->field()->text(), "20000.00");
    // Since 8.5 equals the item's 8.50, the entry counts as unchanged and the changer closes
    // without a question. Compared with the offered 20000.00, it would have asked for a
    // confirmation.
    EXPECT_EQ(run("type 1 8.5\nsubmit 1\nexpect-scene src.ui.order.OrderView\n"), "");
}

// Two late answers, a refused quantity and a granted waiver, arrive while order 12 is on screen.
// Each must take effect on its own order and leave no trace on the one shown.
TEST_F(TabScreens, AnswersThatLandAfterAnotherOrderWasOpenedStayWithTheirOwnOrder) {
    constexpr int kOther = 12;
    ownBackend({"--control"});
    startAs("guru@demo.quillora");
    // Opens order 12 over the pending request and checks that it is untouched. The assertion
    // inside ends just this lambda when it fails, not the whole test.
    auto openOther = [&] {
        engine::SceneOptions o;
        o.params = {{"order_id", kOther}, {"tab", order::kTicketTab}, {"scene", kDashboardScene}};
        gotoScene(kOrderScene, o);
        rt->settle();  // its load, then the late answer
        ASSERT_TRUE(view() && view()->model());
        EXPECT_EQ(view()->model()->id(), kOther);
        EXPECT_EQ(engine::native::topAlert(), nullptr) << "no word on order " << kOther;
        EXPECT_FALSE(engine::native::activityIndicatorOn());
        EXPECT_FALSE(ticketTab()->itemRequestUnderWay());
        EXPECT_EQ(run("expect-text \"Order #12\"\nexpect-text \"15.00 x $1.75/lb\"\n"), "");
    };
    // A refused quantity on order 8, answered while order 12 is shown.
    setFaults("delay=300,only=orders/modifyitem");
    open(kGuruPickedUp, order::kTicketTab);
    // Confirms the change and leaves at once with two backs; settling here would let the answer
    // arrive on its own order and miss the point.
    EXPECT_EQ(run("tap edit.png\ntype 1 20000\nsubmit 1\nalert Confirm\nback\nback\n"), "");
    openOther();
    // The refused value waits on order 8's item.
    open(kGuruPickedUp, order::kTicketTab);
    EXPECT_EQ(run("tap edit.png\n"), "");
    // Proof that the refusal was not lost: the value is found on order 8, where it was typed,
    // though the answer came in on another screen.
    EXPECT_EQ(changer()->field()->text(), "20000.00");
    EXPECT_EQ(run("back\n"), "");
    // A waiver of order 11 that lands on order 12's screen waives order 11 only.
    setFaults("delay=300,only=orders/rush");
    open(kGuruRush, order::kTicketTab);
    EXPECT_EQ(run("tap rush_btn.png\nalert Yes\n"), "");
    openOther();
    // Order 12 had no rush pricing and has to say so still; "waived" on it would mean that the
    // answer was applied to the order shown.
    EXPECT_EQ(run("expect-text \"Rush pricing: off\"\nexpect-no-text \"waived\"\n"), "");
    setFaults("");
    open(kGuruRush, order::kTicketTab);
    // Opened again, order 11 shows the waiver, so the request was carried out although its screen
    // had gone.
    EXPECT_EQ(run("expect-text \"(You have waived rush pricing for this order.)\"\n"), "");
}

// Checks that a closed order is read-only by way of the buttons, a tap on an item and a direct
// call.
TEST_F(TabScreens, AClosedOrderShowsItsTicketButNothingCanBeEdited) {
    startAs("guru@demo.quillora");
    open(kGuruFinalized, order::kTicketTab);
    ticket::TicketTab* tab = ticketTab();
    EXPECT_FALSE(tab->plusShown());
    EXPECT_FALSE(tab->minusShown());
    EXPECT_EQ(tab->rushLine()->text()->text(), "Rush pricing: off");
    EXPECT_EQ(run("expect-no-text \"Client Tip\"\nshot ticket-finalized\n"
                  "tap \"Wash & Fold\"\nexpect-scene src.ui.order.OrderView\n"),
              "");
    // The plus is hidden, so its handler is called directly: it has to refuse by itself and not
    // rely on the button being out of reach.
    tab->onPlus();
    EXPECT_FALSE(tab->catalogueLoading());
    open(kGuruCompleteTipped, order::kTicketTab);
    // The tip line is seen on this order, while the finalized one above shows no "Client Tip" at
    // all.
    EXPECT_EQ(ticketTab()->tipLine(), "Client Tip: $3.00");
    EXPECT_EQ(run("shot ticket-complete-tipped\n"), "");
}

TEST_F(TabScreens, AFailedCatalogueShowsTheMessageAndRestoresThePlus) {
    // The fault is limited to services/list, so signing in and opening the order still work and
    // the catalogue is the one request to fail. The server is local to the test and must outlive
    // the screens that talk to it.
    quillora::test::DevServer faulty({"--fault", "drop=1,only=services/list"});
    startAs("guru@demo.quillora", faulty.baseUrl());
    open(kGuruPromoted, order::kTicketTab);
    ticket::TicketTab* tab = ticketTab();
    EXPECT_EQ(run("tap plus.png\nsettle\nexpect-alert Error\n"), "");
    // The request layer's text for a broken reply.
    const auto* alert = engine::native::topAlert();
    // Checked before the message is read, since topAlert gives a null pointer when no alert is up.
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->message == "Connection Error" || alert->message == "Unknown error")
        << alert->message;
    EXPECT_EQ(run("alert Ok\n"), "");
    // The loading state has to be undone completely: a spinner left behind or a missing plus would
    // leave no way to ask again.
    EXPECT_FALSE(tab->catalogueLoading());
    EXPECT_FALSE(tab->spinnerShown());
    EXPECT_TRUE(tab->plusShown());
    EXPECT_FALSE(tab->catalogueList()->isVisible());
    // And it can be asked again.
    EXPECT_EQ(run("tap plus.png\nsettle\nexpect-alert Error\nalert Ok\n"), "");
}

// Repeats the amount and the added service on the second site, to show that the ticket there
// differs in its catalogue but not in how it works.
TEST_F(TabScreens, OnTheServiceRequestSiteTheTicketOpensByNumberAndWorksAlike) {
    constexpr int kTechPickedUp = 29, kTechOutbound = 31;
    startAs("tech@demo.quillora");
    // The tab bar has no "Ticket" there; the tab still opens by its number.
    open(kTechOutbound, order::kTicketTab);
    // Asserted first, because an order that opened on another tab would make the script fail for
    // reasons hard to read.
    ASSERT_EQ(view()->currentTab(), order::kTicketTab);
    std::size_t from = logSize();
    EXPECT_EQ(run("expect-no-text Ticket\ntap \"Repair Visit\"\ntype 1 99.95\nsubmit 1\n"
                  "expect-text $99.95\nalert Confirm\nsettle\nexpect-text $99.95\n"),
              "");
    auto sent = forms("orders/modifyitem", from);
    // A single request with the amount as typed; the total is then compared with the backend's as
    // on the other site.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("custom_price"), "99.95");
    EXPECT_EQ(view()->currentTab(), order::kTicketTab);
    EXPECT_EQ(loadedPrice(kTechOutbound), shownPrice());

    // The catalogue is the site's own.
    open(kTechPickedUp, order::kTicketTab);
    // Set before the plus is tapped, so that the catalogue request itself can be read from the
    // log.
    from = logSize();
    EXPECT_EQ(run("tap plus.png\nsettle\nwait 200\n"), "");
    const auto asked = forms("services/list", from);
    ASSERT_EQ(asked.size(), 1u);
    // The request names the site, and the two services listed below are what the backend answers
    // for it.
    EXPECT_EQ(asked[0].at("site_id"), "2");
    EXPECT_EQ(rowNames(*ticketTab()->catalogueList()),
              (std::vector<std::string>{"Window Cleaning", "Repair Visit"}));
    // Four windows are typed, confirmed as "4 window" and shown at $8.00 each after the answer.
    EXPECT_EQ(run("tap \"Window Cleaning\"\ntype 1 4\nsubmit 1\nexpect-text \"4 window\"\n"
                  "alert Confirm\nsettle\nexpect-text \"4 x $8.00/window\"\n"),
              "");
    // The same three fields as on the first site: order, service and quantity, with no site in the
    // request.
    EXPECT_EQ(forms("orders/additem", from),
              (std::vector<Form>{{{"order_id", "29"}, {"service_id", "7"}, {"quantity", "4"}}}));
}

}  // namespace
}  // namespace tabtest
