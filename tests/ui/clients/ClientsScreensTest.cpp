// The clients list and the add-order screen against the development backend: the order of the
// clients, a failed load, a slot in the past, and a creation sent once however often it is
// asked for; on the in-process responder, a late answer to an earlier show.
#include <gtest/gtest.h>

#include "_support/ScreenOnResponder.h"
#include "_support/WorkspaceFixture.h"
#include "core/DateText.h"
#include "ui/clients/ClientsView.h"
#include "ui/clients/addOrder/AddOrderView.h"

namespace {

using nlohmann::json;

class ClientsScreens : public Workspace {
  protected:
    // Signs in against the backend and opens the list. The ASSERT macros need a function returning
    // void, so the view is handed over through the clients member.
    void openClients() {
        ASSERT_TRUE(startSignedIn(serverArgs()));
        clients = open<ClientsView>(kClientsScene);
        ASSERT_NE(clients, nullptr);
    }
    // Opens the form the way a tap on the client's add-order button would. The result is null when
    // the id isn't in the list or another scene is showing, so callers assert on it before use.
    AddOrderView* openAddOrderFor(int clientId) {
        for (const ClientModel& c : clients->clients())
            if (c.id() == clientId) clients->addOrder(c);
        rt->settle();
        return dynamic_cast<AddOrderView*>(rt->composer().currentScene());
    }
    // Set by openClients and not owned here.
    ClientsView* clients = nullptr;
};

TEST_F(ClientsScreens, ActiveClientsComeFirstInIdOrderAndSuspendedOnesLast) {
    openClients();
    std::vector<std::int64_t> ids;
    for (const ClientModel& c : clients->clients()) ids.push_back(c.id().value_or(0));
    // Client 3 is the suspended one, which puts it behind 4 and 5.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 4, 5, 3}));
    EXPECT_EQ(clients->list().data().size(), 5u);
    // The text and call buttons hand the phone, encoded, to the system.
    ClientsView::textClient(clients->clients().front());
    // The hyphen of 555-0101 is encoded as %2D.
    EXPECT_EQ(run("expect-url sms:555%2D0101\n"), "");
    ClientsView::callClient(clients->clients().front());
    EXPECT_EQ(run("expect-url tel:555%2D0101\n"), "");
}

TEST_F(ClientsScreens, AFailedLoadSaysWhyAndGoesToTheDashboard) {
    DevServerArgs args = serverArgs();
    // The fault is limited to the clients request, so that signing in still works.
    args.insert(args.end(), {"--fault", "status500=1,only=users/recentclients"});
    ASSERT_TRUE(startSignedIn(args));
    go(kClientsScene);
    EXPECT_EQ(alertTitle(), "Error");
    // The dashboard comes after the alert is answered.
    EXPECT_TRUE(press("Error", 1));
    EXPECT_EQ(current(), kDashboardScene);
}

TEST_F(ClientsScreens, ADeliveryNotAfterThePickUpIsRefusedBeforeAnythingIsSent) {
    openClients();
    AddOrderView* form = openAddOrderFor(1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->row(0).valueText().text(), "Jane Smith");
    const double now = wallClockNow();
    // A pick-up that already happened is no problem by itself.
    form->choosePickup(now - 2 * 3600);
    EXPECT_EQ(alertTitle(), "");
    form->chooseDelivery(now - 3 * 3600);
    EXPECT_EQ(alertTitle(), "Warning");
    EXPECT_TRUE(press("Warning", 1));
    EXPECT_FALSE(form->canCreate());
    form->addOrder();
    rt->settle();
    EXPECT_TRUE(logged("orders/new").empty());
}

TEST_F(ClientsScreens, ASecondTapWhileTheOrderIsBeingCreatedCreatesNothingMore) {
    openClients();
    AddOrderView* form = openAddOrderFor(1);
    ASSERT_NE(form, nullptr);
    const double now = wallClockNow();
    // Real time is used here, so the slots lie a day and three days ahead, far from the limits.
    form->choosePickup(now + 24 * 3600);
    form->chooseDelivery(now + 72 * 3600);
    ASSERT_TRUE(form->canCreate());
    ASSERT_EQ(alertTitle(), "");
    form->addOrder();
    form->addOrder();  // a second tap while the question is up asks nothing more
    EXPECT_EQ(engine::native::alertCount(), 1u);
    // Button 1 confirms the question, and only then is the order sent.
    engine::native::pressAlertButton(1);
    // The answer has not come yet: tapping again sends nothing.
    rt->pump();
    // A single pump starts the request without waiting for its answer, as settle would. That
    // leaves the form busy for the next tap.
    EXPECT_TRUE(form->busy());
    form->addOrder();
    rt->settle();
    EXPECT_EQ(alertTitle(), "Order Created");
    EXPECT_EQ(logged("orders/new").size(), 1u);
    // A creation takes two requests, the order and then its provider, and each must go out once.
    EXPECT_EQ(logged("orders/assignprovider").size(), 1u);
    EXPECT_FALSE(form->busy());
}

// The list on the in-process responder, each answer with the clients and the delay given.
class ClientsOrdering : public ScreenOnResponder {
  protected:
    void SetUp() override {
        ScreenOnResponder::SetUp();
        // Each load takes the next entry of answers, and the last entry serves any further loads:
        // with two entries, loads 0, 1, 2 get entries 0, 1, 1. A test has to fill answers before
        // the first show, because at() throws on an empty list.
        answer = [this](const engine::net::Sent&) {
            engine::net::Reply r;
            const auto& [names, delayMs] = answers.at(std::min(loads++, answers.size() - 1));
            json clients = json::array();
            for (const std::string& name : names)
                clients.push_back({{"Id", clients.size() + 1}, {"FirstName", name}});
            r.body = json{{"status", "ok"}, {"result", clients}}.dump();
            r.delayMs = delayMs;
            return r;
        };
        // The list is the real view, while the dashboard is a bare scene that only gives the test
        // somewhere to go.
        rt->composer().registerScene(kClientsScene, [] { return std::make_unique<ClientsView>(); });
        rt->composer().registerScene(kDashboardScene,
                                     [] { return std::make_unique<engine::Scene>(); });
    }
    // A client without a first name keeps its place as an empty entry.
    static std::vector<std::string> shownNames(const ClientsView& view) {
        std::vector<std::string> names;
        for (const ClientModel& c : view.clients()) names.push_back(c.firstname().value_or(""));
        return names;
    }

    // The client names of one answer and its delay in milliseconds.
    std::vector<std::pair<std::vector<std::string>, double>> answers;
    std::size_t loads = 0;
};

TEST_F(ClientsOrdering, TheAnswerToAnEarlierShowNeverReplacesTheLatestList) {
    // The first answer is due at 500 ms and the second 20 ms after its request, so they arrive in
    // reverse order.
    answers = {{{"Old"}, 500}, {{"New", "Newer"}, 20}};
    go<ClientsView>(kClientsScene);
    // Leaving and coming back makes the view load a second time while the first request is still
    // out.
    go<engine::Scene>(kDashboardScene);
    ClientsView& view = go<ClientsView>(kClientsScene);
    // Far enough for the second answer and too early for the first.
    rt->advance(100);
    ASSERT_EQ(loads, 2u);
    EXPECT_EQ(shownNames(view), (std::vector<std::string>{"New", "Newer"}));
    // Now the first answer has arrived as well, and the list must not change.
    rt->advance(1000);
    EXPECT_EQ(shownNames(view), (std::vector<std::string>{"New", "Newer"}))
        << "the first show's answer came last";
    EXPECT_EQ(view.list().data().size(), 2u);
    // Dropping the late answer must not leave the activity indicator on.
    EXPECT_FALSE(engine::native::activityIndicatorOn());
}

}  // namespace
