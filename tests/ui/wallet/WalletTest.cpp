// The wallet: its rows, its controller, the screen's rule that only the latest word about the
// balance is shown, and the screen against the development backend.
#include <gtest/gtest.h>

#include <filesystem>

#include "_support/BuildDir.h"

#include "_support/ScreenOnResponder.h"
#include "_support/ServicesFixture.h"
#include "_support/WorkspaceFixture.h"
#include "core/Globals.h"
#include "core/TimeZone.h"
#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "models/UserModel.h"
#include "modules/system/Routes.h"
#include "ui/wallet/ListItem.h"
#include "ui/wallet/WalletController.h"
#include "ui/wallet/WalletView.h"

using nlohmann::json;
namespace row = ui::wallet::ListItem;

namespace {

// Deductions are shown in brackets instead of with a minus, amounts are grouped by thousands, and
// halves of a cent round away from zero: 0.125 gives "$0.13" and -0.005 gives "($0.01)".
TEST(WalletRow, AmountsDatesAndHeights) {
    struct Case {
        double amount;
        const char* text;
        bool deduction;
    };
    const Case cases[] = {{-25, "($25.00)", true},   {1234.5, "$1,234.50", false},
                          {0, "$0.00", false},       {0.125, "$0.13", false},
                          {-0.005, "($0.01)", true}, {1e6, "$1,000,000.00", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(row::amountText(c.amount), c.text);
        EXPECT_EQ(row::isDeduction(c.amount), c.deduction) << c.text;
    }

    // Zone and clock are both fixed, since the expected dates are local times: 15:07 on 1 March
    // 2024 reads "3:07pm" whatever machine runs the test.
    FixedTimeZone tz(kEastern);
    const double now = FixedTimeZone::local(2025, 3, 8, 12);
    FixedTimeZone::setNow(now);
    const double paid = FixedTimeZone::local(2024, 3, 1, 15, 7);
    auto line = [&](json pendingTill) {
        return row::dateLine(TransactionModel({{"unixtime", paid}, {"pending_till", pendingTill}}),
                             now);
    };
    // The remaining seconds are rounded up to whole hours: 90 minutes are 1.5 hours and show as 2,
    // and 30 seconds still show as 1. The time may also arrive as a string, as the third line has
    // it.
    EXPECT_EQ(line(now + 90 * 60), "Pending for 2 hours");
    EXPECT_EQ(line(now + 3600), "Pending for 1 hours");
    EXPECT_EQ(line(std::to_string(static_cast<long long>(now + 30))), "Pending for 1 hours");
    EXPECT_EQ(line(now), "March 1 2024,  3:07pm") << "pending until now is over";
    EXPECT_EQ(line(0), "March 1 2024,  3:07pm");
    EXPECT_EQ(line(nullptr), "March 1 2024,  3:07pm");

    const TransactionModel shortOne(json{{"description", "Tip"}});
    // The estimate goes by length: the three letters of "Tip" give 3 * 600 / 600 + 150 = 153.
    EXPECT_DOUBLE_EQ(row::rowHeight(shortOne, 650), 3 * 600.0 / 600 + 150);
    // Without a description the texts under it take a little more than 150.
    EXPECT_GE(row::rowHeight(TransactionModel(json::object()), 650), 150);
    // Only a range is checked, because here the height comes from measured text, which depends on
    // the font.
    EXPECT_LT(row::rowHeight(TransactionModel(json::object()), 650), 155);
}

// An estimate by length falls short when letters are wide or a word has to be broken, and the last
// lines would then run into the next row. Each case builds the row at the height rowHeight gave
// and checks that every text in it ends within that height.
TEST(WalletRow, ALongDescriptionMakesItsRowTallEnoughForEveryLine) {
    engine::HeadlessRuntime rt;
    std::string wide, word;
    // Twenty words of the widest letters, 179 characters with the spaces, need more lines than
    // average text of that length.
    for (int i = 0; i < 20; ++i) wide += (i ? " " : "") + std::string("WMWMWMWM");
    // Ninety digits without a blank offer no place to wrap.
    for (int i = 0; i < 90; ++i) word += "0123456789"[i % 10];
    struct Case {
        const char* name;
        std::string description;
        double width;
    } cases[] = {
        {"wide letters, more lines than the length says", wide, 650},
        {"one long word, broken across lines", "Tracking " + word, 650},
        {"a wider screen", wide, 1000},
        {"a short one", "Tip", 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransactionModel t(
            json{{"id", 7}, {"description", c.description}, {"amount", 12}, {"unixtime", 1}});
        const double height = row::rowHeight(t, c.width);
        auto group = engine::Group::create();
        row::build(group, t, {c.width, height});
        for (const auto& child : group->children()) {
            if (child->kind() != engine::DisplayObject::Kind::Text) continue;
            // The bounds are in the text's own coordinates, so the child's y is added to get its
            // bottom edge in the row.
            const engine::Rect b = child->localBounds();
            EXPECT_LE(child->y() + b.y + b.h, height) << static_cast<engine::Text&>(*child).text();
        }
        if (c.width == 650 && c.description == wide) {
            auto paper = engine::display::newRect(c.width, height);
            paper->setAnchor(0, 0);
            paper->setFillColor(1, 1, 1);
            // Inserted at index 0 to lie behind the row's texts; in front it would cover them in
            // the screenshot.
            group->insert(0, paper);
            rt.stage()->insert(group);
            const std::string dir = quillora::test::shotsDir("wallet");
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(rt.shot(dir + "/wallet-row-long-description.png"));
            // Taken off the stage again so that it doesn't stay there for the cases that follow.
            group->removeSelf();
        }
    }
}

// Runs the controller without any screen, against answers each test supplies.
class WalletCalls : public svctest::ResponderTest {
  protected:
    WalletController controller;
    UserModel user{json{{"id", 7}, {"role", "Guru"}}};
};

// Two requests are under way at once, one succeeding and one failing. Each callback receives the
// id its call returned, which is how a caller tells the answers apart.
TEST_F(WalletCalls, TheAnswerGoesToItsOwnRequest) {
    answer = [](const engine::net::Sent& s) {
        if (s.url.ends_with("wallet/cashout"))
            return replyWith(R"({"status":"error","message":"Bank is closed."})");
        // The entry "junk" is not an object and is left out, so one transaction remains of the
        // two.
        return replyWith(R"({"status":"ok","result":{"available_balance":12.5,
            "pending_balance":3,"transactions":[{"id":1,"amount":12.5},"junk"]}})");
    };
    RequestId walletId = 0, failedId = 0;
    double available = -1;
    std::size_t entries = 0;
    std::string message;
    const RequestId w = controller.getWalletData(
        user,
        [&](const WalletModel& wallet, RequestId id) {
            walletId = id;
            available = wallet.available_balance().value_or(-1);
            entries = wallet.transactions().size();
        },
        nullptr);
    const RequestId c = controller.cashout(user, nullptr, [&](const std::string& m, RequestId id) {
        failedId = id;
        message = m;
    });
    EXPECT_NE(w, c);
    // Both calls return before any answer is delivered, so a caller has the id in hand by the time
    // its callback runs.
    EXPECT_EQ(controller.pendingCount(), 2u);
    settle(20);
    EXPECT_EQ(walletId, w);
    EXPECT_EQ(available, 12.5);
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(failedId, c);
    EXPECT_EQ(message, "Bank is closed.");
    EXPECT_EQ(controller.pendingCount(), 0u);
    // The cash-out was sent second, hence index 1; it names the provider by the user's id, 7.
    EXPECT_EQ(svctest::parseForm(sent[1].body)["provider_id"], "7");
}

// The screen on the in-process responder: the balance a cash-out leaves is the one shown,
// however the other answers are ordered.
class WalletOrdering : public ScreenOnResponder {
  protected:
    void SetUp() override {
        ScreenOnResponder::SetUp();
        rt->composer().registerScene(kWalletScene, [] { return std::make_unique<WalletView>(); });
        rt->composer().registerScene(kOrderScene, [] { return std::make_unique<engine::Scene>(); });
    }
    // Builds a wallet answer with two transactions, of which only the first belongs to an order.
    // The delay decides in which order answers arrive.
    static engine::net::Reply wallet(double available, double delayMs) {
        engine::net::Reply r;
        r.body = json{{"status", "ok"},
                      {"result",
                       {{"available_balance", available},
                        {"pending_balance", 5},
                        {"transactions",
                         json::array({{{"id", 1}, {"order_id", 31}, {"amount", available}},
                                      {{"id", 2}, {"amount", -4}}})}}}}
                     .dump();
        r.delayMs = delayMs;
        return r;
    }
    WalletView& open() { return go<WalletView>(kWalletScene); }

    int cashouts = 0, loads = 0;
};

// The late refresh is sent first, then the cash-out. The refresh is due after 500 ms and still
// says $80.00, while the cash-out answers after 50 ms with $0.00, so the older balance arrives
// last and must be dropped.
TEST_F(WalletOrdering, AnOldLoadNeverBringsBackTheBalanceACashOutLeft) {
    answer = [this](const engine::net::Sent& s) {
        if (s.url.ends_with("wallet/cashout")) {
            ++cashouts;
            engine::net::Reply r = wallet(0, 50);
            auto body = json::parse(r.body);
            body["result"]["amount"] = 80;
            r.body = body.dump();
            return r;
        }
        // The loads before the cash-out answer late, with the balance from before it.
        ++loads;
        // Loads one and two tell the balance from before the cash-out, after 500 ms; the third
        // tells the one after it, within 20 ms.
        return loads <= 2 ? wallet(80, 500) : wallet(0, 20);
    };
    WalletView& view = open();
    EXPECT_EQ(view.availableText().text(), "$0.00") << "before the first answer";
    // Until a wallet has arrived there is no balance to judge, so this tap neither sends a request
    // nor counts later.
    view.cashOut();
    EXPECT_EQ(cashouts, 0) << "nothing before the first wallet";
    rt->advance(600);
    ASSERT_TRUE(view.wallet());
    EXPECT_EQ(view.availableText().text(), "$80.00");

    view.load();  // a refresh, answering late
    // Puts the refresh clearly ahead of the cash-out, with its answer still 490 ms away.
    rt->advance(10);
    view.cashOut();
    view.cashOut();
    view.cashOut();
    rt->advance(100);
    EXPECT_EQ(cashouts, 1) << "sent once however often it is tapped";
    // The title is read only if there is an alert, and the assertion ends the test before the next
    // line would use a null one.
    ASSERT_EQ(engine::native::topAlert() ? engine::native::topAlert()->title : "", "Cash Out");
    EXPECT_EQ(engine::native::topAlert()->message, "$80.00 is on its way to your bank account.");
    EXPECT_EQ(view.availableText().text(), "$0.00") << "the cash-out's own answer";
    // Long enough for the 500 ms refresh and the load after the cash-out, so whatever could
    // overwrite the balance has arrived.
    rt->advance(1000);
    EXPECT_EQ(view.availableText().text(), "$0.00") << "the refresh sent before it is dropped";
    EXPECT_EQ(loads, 3) << "and one more load after it";
    EXPECT_EQ(view.list().data().size(), 2u);
}

TEST_F(WalletOrdering, AFailedCashOutSaysSoAndKeepsTheBalance) {
    answer = [this](const engine::net::Sent& s) {
        if (s.url.ends_with("wallet/cashout")) {
            ++cashouts;
            engine::net::Reply r;
            r.body = R"({"status":"error","message":"Payouts are paused."})";
            return r;
        }
        return wallet(80, 10);
    };
    WalletView& view = open();
    rt->advance(50);
    view.cashOut();
    rt->advance(50);
    ASSERT_NE(engine::native::topAlert(), nullptr);
    EXPECT_EQ(engine::native::topAlert()->title, "Error");
    EXPECT_EQ(engine::native::topAlert()->message, "Payouts are paused.");
    EXPECT_EQ(view.availableText().text(), "$80.00");
    // Were this flag left set after a failure, the second attempt below would be swallowed like a
    // repeated tap.
    EXPECT_FALSE(view.cashingOut());
    engine::native::clearAlerts();
    // It may be tried again.
    view.cashOut();
    rt->advance(50);
    EXPECT_EQ(cashouts, 2);
}

// An empty balance is answered on the spot by an alert, without asking the server. Of the two
// rows, the one without an order id has nothing to open.
TEST_F(WalletOrdering, NoBalanceSendsNothingAndOnlyOrderRowsOpen) {
    answer = [this](const engine::net::Sent& s) {
        if (s.url.ends_with("wallet/cashout")) ++cashouts;
        return wallet(0, 10);
    };
    WalletView& view = open();
    rt->advance(50);
    view.cashOut();
    ASSERT_NE(engine::native::topAlert(), nullptr);
    EXPECT_EQ(engine::native::topAlert()->title, "No Balance");
    EXPECT_EQ(engine::native::topAlert()->message, "You must have a postive balance to withdraw.");
    EXPECT_EQ(engine::native::topAlert()->buttons, std::vector<std::string>{"Okay"});
    rt->advance(50);
    EXPECT_EQ(cashouts, 0);

    // Row 1 has no order_id, so the wallet stays; row 0 carries order 31 and leads to the order
    // scene.
    view.openTransaction(view.list().data()[1]);
    EXPECT_EQ(rt->composer().getSceneName("current"), kWalletScene);
    view.openTransaction(view.list().data()[0]);
    // The change of scene is animated, so it is brought to its end before the current scene is
    // read.
    rt->composer().finishTransition();
    EXPECT_EQ(rt->composer().getSceneName("current"), kOrderScene);
}

TEST_F(WalletOrdering, AFailedLoadKeepsWhatWasShown) {
    int n = 0;
    answer = [&n, this](const engine::net::Sent&) {
        // Only the first request gets a wallet; every later one fails at the network, which makes
        // the explicit load the failing one.
        if (++n == 1) return wallet(12, 10);
        engine::net::Reply r;
        r.networkError = true;
        return r;
    };
    WalletView& view = open();
    rt->advance(50);
    view.load();
    rt->advance(50);
    ASSERT_NE(engine::native::topAlert(), nullptr);
    EXPECT_EQ(engine::native::topAlert()->title, "Error");
    EXPECT_EQ(engine::native::topAlert()->message, "Connection Error");
    EXPECT_EQ(view.availableText().text(), "$12.00");
    EXPECT_EQ(view.list().data().size(), 2u);
    // The spinner has to go on the failure path too, or it would stay over a screen that no longer
    // waits for anything.
    EXPECT_FALSE(engine::native::activityIndicatorOn());
}

}  // namespace
