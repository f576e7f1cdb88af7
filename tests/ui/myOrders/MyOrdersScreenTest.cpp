// My orders and all orders against the development backend: the tabs and the tab kept across
// visits, the search, an answer that comes after the provider left, a failed load, and the
// pages of all orders with a refresh.
#include "_support/DevServer.h"
#include "_support/OrderFixture.h"
#include "engine/native/NativeField.h"
#include "ui/allOrders/ordersView.h"
#include "ui/myOrders/OrderTabs.h"
#include "ui/myOrders/ordersView.h"

namespace ordertest {
namespace {

class OrderListsScreen : public OrderScreens {
  public:
    myOrders::ordersView* mine() const {
        return dynamic_cast<myOrders::ordersView*>(rt->composer().getScene(kMyOrdersScene));
    }
    allOrders::ordersView* all() const {
        return dynamic_cast<allOrders::ordersView*>(rt->composer().getScene(kAllOrdersScene));
    }
    static std::vector<std::int64_t> ids(const std::vector<BatchOrder>& list) {
        std::vector<std::int64_t> out;
        for (const BatchOrder& o : list) out.push_back(o.id().value_or(-1));
        return out;
    }
    void search(const std::string& text) {
        ASSERT_EQ(run("type Search \"" + text + "\"\nsubmit Search\n"), "");
    }
};

TEST_F(OrderListsScreen, TabsSplitTheProvidersOrdersAndTheChosenTabIsKept) {
    startAs("guru@demo.quillora");
    go(kMyOrdersScene);
    ASSERT_NE(mine(), nullptr);
    // 11 open orders and 8 closed ones of the demo provider (the seed's orders 5 to 23).
    EXPECT_EQ(mine()->workingList().size(), 19u);
    EXPECT_EQ(mine()->tabBar().getTab(), myOrders::kOpenTab);
    const auto open = ids(mine()->list().data());
    EXPECT_EQ(open.size(), 11u);
    EXPECT_EQ(run("expect-text \"My Orders\"\nexpect-text \"Open Orders\"\n"
                  "expect-text \"Out for delivery\"\nexpect-no-text Cancelled\n"),
              "");
    mine()->tabBar().setTab(myOrders::kHistoryTab);
    EXPECT_EQ(ids(mine()->list().data()).size(), 8u);
    EXPECT_EQ(run("expect-text Cancelled\nexpect-text Finalized\n"), "");
    // Another visit shows history again, from a fresh load.
    const std::size_t before = logSize();
    go(kDashboardScene);
    go(kMyOrdersScene);
    EXPECT_EQ(mine()->tabBar().getTab(), myOrders::kHistoryTab);
    EXPECT_EQ(ids(mine()->list().data()).size(), 8u);
    EXPECT_EQ(sentTo("orders/byprovider", before).size(), 1u);
}

TEST_F(OrderListsScreen, SearchNarrowsTheTabAndChoosingATabClearsIt) {
    startAs("guru@demo.quillora");
    go(kMyOrdersScene);
    const std::size_t all = mine()->list().data().size();
    search("maria");
    const auto found = ids(mine()->list().data());
    EXPECT_GT(found.size(), 0u);
    EXPECT_LT(found.size(), all);
    EXPECT_EQ(run("expect-text \"Maria Garcia\"\nexpect-no-text \"Jane Smith\"\n"), "");
    // Typing alone searches nothing.
    ASSERT_EQ(run("type Search jane\n"), "");
    EXPECT_EQ(ids(mine()->list().data()), found);
    search("zzzz");
    EXPECT_EQ(run("expect-text \"No order found\"\n"), "");
    mine()->tabBar().setTab(myOrders::kOpenTab);
    EXPECT_EQ(mine()->searchField().field()->text(), "");
    EXPECT_EQ(mine()->list().data().size(), all);
}

TEST_F(OrderListsScreen, AServiceRequestSiteHasItsOwnWordsAndOneWindow) {
    startAs("tech@demo.quillora");
    go(kMyOrdersScene);
    EXPECT_EQ(myOrders::ordersView::title(), "My Requests");
    EXPECT_EQ(run("expect-text \"My Requests\"\nexpect-text \"Open Requests\"\n"
                  "expect-text \"Request History\"\nexpect-text \"Service Request\"\n"
                  "expect-no-text \"Pick-up:\"\nexpect-no-text \"Delivery:\"\n"
                  "shot my-requests\n"),
              "");
    ASSERT_FALSE(mine()->list().data().empty());
}

TEST_F(OrderListsScreen, AnAnswerForAScreenLeftChangesNothingAndAFailedLoadIsTold) {
    startAs("guru@demo.quillora");
    gotoScene(kMyOrdersScene);
    rt->pump();
    gotoScene(kDashboardScene);
    rt->settle();
    EXPECT_TRUE(mine()->workingList().empty());
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    stop();

    // A history that did not load says so: an empty one would read as one without orders.
    // (New and all orders keep the rows they showed, silently.)
    struct Case {
        const char* name;
        std::string faults;  // of the list's call
        double listCapMb;    // list_reply_limit_mb
        const char* told;
    };
    const Case cases[] = {
        {"the server failing", "status500=1,only=orders/byprovider", 256, "Unknown error"},
        {"the connection cut", "drop=1,only=orders/byprovider", 256, "Connection Error"},
        // The provider's 19 orders are 27 KB.
        {"past the lists' cap", "", 0.02, "Connection Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quillora::test::DevServer server(c.faults.empty()
                                             ? std::vector<std::string>{}
                                             : std::vector<std::string>{"--fault", c.faults});
        startAs("guru@demo.quillora", server.baseUrl());
        config::mutableSettings().listReplyLimitMb = c.listCapMb;
        go(kMyOrdersScene);
        EXPECT_EQ(alertTitle(), "Error");
        ASSERT_NE(engine::native::topAlert(), nullptr);
        EXPECT_EQ(engine::native::topAlert()->message, c.told);
        EXPECT_FALSE(engine::native::activityIndicatorOn());
        EXPECT_TRUE(mine()->list().data().empty());
        EXPECT_TRUE(mine()->list().isVisible());
        EXPECT_EQ(run("alert Ok\n"), "");
        EXPECT_EQ(alertTitle(), "");
        EXPECT_EQ(current(), kMyOrdersScene);
        stop();
    }
}

TEST_F(OrderListsScreen, AllOrdersComePageByPageAndARefreshStartsAgain) {
    startAs("admin@demo.quillora");
    go(kAllOrdersScene);
    ASSERT_NE(all(), nullptr);
    auto listed = ids(all()->list().data());
    ASSERT_EQ(listed.size(), 20u);
    EXPECT_EQ(listed.front(), 25);
    EXPECT_TRUE(std::is_sorted(listed.rbegin(), listed.rend()));
    std::size_t before = logSize();
    all()->loadMore();
    all()->loadMore();  // a second tap while the page is on its way asks for nothing more
    rt->settle();
    EXPECT_EQ(sentTo("orders/all", before).size(), 1u);
    listed = ids(all()->list().data());
    ASSERT_EQ(listed.size(), 25u);
    EXPECT_EQ(listed.back(), 1);
    EXPECT_EQ(all()->pages().lastPage(), 1);
    all()->loadMore();  // past the end: nothing more, nothing twice
    rt->settle();
    EXPECT_EQ(ids(all()->list().data()), listed);
    all()->refresh();
    rt->settle();
    EXPECT_EQ(ids(all()->list().data()).size(), 20u);
    // A refresh while the second page is on its way: that page no longer counts.
    before = logSize();
    all()->loadMore();
    all()->refresh();
    rt->settle();
    EXPECT_EQ(sentTo("orders/all", before).size(), 2u);
    EXPECT_EQ(ids(all()->list().data()).size(), 20u);
    EXPECT_EQ(all()->pages().lastPage(), 0);
    EXPECT_EQ(all()->list().getNumRows(), 21u);  // and the load-more row
}

}  // namespace
}  // namespace ordertest
