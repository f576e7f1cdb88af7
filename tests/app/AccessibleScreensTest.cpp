// Every built screen through Qt's accessibility API, as a screen reader meets it: each control
// (button, tile, row, switch, field, alert) has a role and a name a person would say.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>

#include "Services/OrdersApi.h"
#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "engine/access/Accessibility.h"
#include "engine/qt/PhoneWindow.h"
#include "server/SeedIds.h"

namespace quillora::test {

namespace {

// One row of the tables given to check(). An empty scene means no navigation, so the screen
// already showing is examined, and empty steps run no driver lines.
struct Screen {
    const char* what;
    std::string scene;
    nlohmann::json params;
    std::string steps;  // driver lines after going there (popups, tabs, alerts)
    // Rows that leave this out must show at least one control; false drops that demand, but any
    // control found still needs a name.
    bool hasControls = true;
};

// Decides which nodes must carry a name. Nodes with other roles, such as plain text, are passed
// over, though their children are still visited.
bool isControl(QAccessible::Role r) {
    return r == QAccessible::PushButton || r == QAccessible::CheckBox ||
           r == QAccessible::EditableText || r == QAccessible::Dialog;
}

class AccessibleScreens : public RunningApp {
  protected:
    // The controls of the screen on show without a name, and how many controls it has.
    std::vector<std::string> unnamed(int& controls) {
        // The window exists only for this call and owns the canvas being walked, so findings are
        // kept as strings rather than interface pointers.
        engine::PhoneWindow window(*rt);
        QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&window);
        std::vector<std::string> bad;
        controls = 0;
        // Held in a std::function so the lambda can call itself. It examines the children of the
        // node it is given, so the canvas itself is never judged.
        std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* i) {
            for (int k = 0; k < i->childCount(); ++k) {
                QAccessibleInterface* c = i->child(k);
                // A missing interface counts as a finding but not as a control, and it has to be
                // skipped because the lines below dereference it.
                if (!c) {
                    bad.push_back("a child without an interface");
                    continue;
                }
                if (isControl(c->role())) {
                    ++controls;
                    // Trimming makes a name of spaces alone count as no name.
                    if (c->text(QAccessible::Name).trimmed().isEmpty()) {
                        // Without a name, the role number and rectangle are what identify the
                        // control in the failure text: a push button (0x2B in Qt) is printed as
                        // role 43.
                        const QRect r = c->rect();
                        bad.push_back("role " + std::to_string(c->role()) + " at " +
                                      std::to_string(r.x()) + "," + std::to_string(r.y()) +
                                      " size " + std::to_string(r.width()) + "x" +
                                      std::to_string(r.height()));
                    }
                }
                // Descends into controls too, so a button nested inside a dialog is counted and
                // checked in its own right.
                visit(c);
            }
        };
        visit(canvas);
        return bad;
    }

    // Takes each row through navigation, steps, tree walk and clean-up. A row whose steps fail
    // ends the whole call, because ASSERT returns from this function, while a missing name or
    // control is reported and the next row still runs.
    void check(const std::vector<Screen>& screens) {
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.what);
            if (!s.scene.empty()) go(s.scene, s.params);
            if (!s.steps.empty()) {
                ASSERT_EQ(run(s.steps), "");
            }
            int controls = 0;
            const auto bad = unnamed(controls);
            // A screen exposing nothing would yield an empty list of unnamed controls and pass, so
            // the count is checked separately.
            if (s.hasControls) {
                EXPECT_GT(controls, 0) << "no control on screen";
            }
            // run() empties `out` first, so the message below carries this command's output alone.
            // It comes before the alerts are dismissed, while the examined screen is still up.
            run("dump\n");
            EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad) << "\n" << out.str();
            // Leave popups and alerts for the next screen.
            while (engine::native::topAlert()) engine::native::pressAlertButton(1);
            // Lets whatever the alert buttons set off finish before the next row navigates.
            rt->settle();
        }
    }
};

}  // namespace

TEST_F(AccessibleScreens, SignedOut) {
    launch(sharedServer().baseUrl());
    // launch() lets no time pass, and settling here would run past the start-up screen, so the
    // clock moves just a little.
    rt->advance(100);
    check({{"start-up", "", {}, "", false}});
    rt->settle();
    check({
        {"welcome", kWelcomeScene, {}, ""},
        {"login", kLoginScene, {}, ""},
        {"login, wrong password",
         kLoginScene,
         {},
         "type 1 guru@demo.quillora\ntype 2 wrong\npress \"Log in\"\nsettle\n"},
        {"reset password", kResetPasswordScene, {}, ""},
    });
}

// Rows of one scene repeat their opening steps because check() navigates afresh for each: the
// quantity row presses Add again before choosing a line, then confirms the scene so that the wrong
// screen can't be examined. The support alert is left up by its steps, so the walk sees it before
// check() dismisses it.
TEST_F(AccessibleScreens, SignedIn) {
    start(sharedServer().baseUrl());
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    // A new order opens with its record, as the new orders list opens it.
    nlohmann::json newOrder;
    // The callback writes to a local by reference, so the settle below must run before newOrder is
    // read and before this scope ends.
    OrdersApi::init().getOrder(seed::kNewJane, [&](const nlohmann::json& reply, RequestId) {
        // A reply without "result" leaves newOrder null, which the is_object() assertion turns
        // into a failure before any screen opens.
        newOrder = reply.value("result", nlohmann::json());
    });
    rt->settle();
    ASSERT_TRUE(newOrder.is_object());
    check({
        {"dashboard", kDashboardScene, {}, ""},
        {"new orders", kNewOrdersScene, {}, ""},
        {"a new order", kNewOrderScene, {{"order", newOrder}}, ""},
        {"a new order's decline",
         kNewOrderScene,
         {{"order", newOrder}},
         "drag 400 1200 400 200\npress \"Decline order\"\nsettle\n"},
        {"an order's status", kOrderScene, {{"order_id", seed::kGuruPromoted}, {"tab", 1}}, ""},
        {"an order's info", kOrderScene, {{"order_id", seed::kGuruPromoted}, {"tab", 2}}, ""},
        {"an order's ticket", kOrderScene, {{"order_id", seed::kGuruPromoted}, {"tab", 3}}, ""},
        {"the ticket's catalogue",
         kOrderScene,
         {{"order_id", seed::kGuruPromoted}, {"tab", 3}},
         "press Add\nsettle\n"},
        {"a ticket line's quantity",
         kOrderScene,
         {{"order_id", seed::kGuruPromoted}, {"tab", 3}},
         "press Add\nsettle\npress \"Dry Cleaning - Shirt\"\nsettle\nexpect-scene " +
             kChangerScene + "\n"},
        {"the note editor",
         kOrderScene,
         {{"order_id", seed::kGuruPromoted}, {"tab", 2}},
         "press \"Add a note\"\nwait 300\n"},
        {"the order tabs by name",
         kOrderScene,
         {{"order_id", seed::kGuruPromoted}, {"tab", 1}},
         "press Info\nsettle\nexpect-text \"Client Info\"\n"},
        {"availability", kAvailabilityScene, {}, ""},
        {"wallet", kWalletScene, {}, ""},
        {"profile", kProfileScene, {}, ""},
        {"guide", kGuideScene, {}, ""},
        {"supplies", kSuppliesScene, {}, ""},
        {"support", kSupportScene, {}, ""},
        {"support's alert", kSupportScene, {}, "press \"Contact support\"\n"},
    });
}

// Controls are named by what they do, and what answers no touch is no control.
TEST_F(AccessibleScreens, NamesSayWhatEachControlDoes) {
    start(sharedServer().baseUrl());
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    using engine::access::Role;
    // A role and name that must both match on one node. "No order found" is thus expected as Text
    // and refused as Button within the same case.
    struct Said {
        Role role;
        const char* name;
    };
    struct Case {
        const char* what;
        std::string scene;
        nlohmann::json params;
        std::string steps;
        // An absent entry of Button with an empty name fails the case if any button in the tree is
        // unnamed.
        std::vector<Said> present, absent;
    } cases[] = {
        {"the address book's rows",
         kProfileScene,
         {},
         "settle\npress \"Address, Home\"\nsettle\nwait 300\n",
         {{Role::Button, "Edit Home"}, {Role::Button, "Edit Depot"}},
         {{Role::Button, ""}}},
        {"an address's form",
         kProfileScene,
         {},
         "settle\npress \"Address, Home\"\nsettle\nwait 300\n"
         "press \"Edit Home\"\nsettle\n",
         {{Role::Switch, "Default Address"}},
         {}},
        {"my orders without a match",
         kMyOrdersScene,
         {},
         "type Search zzzz\nsubmit Search\n",
         {{Role::Text, "No order found"}},
         {{Role::Button, "No order found"}}},
        {"clients without a match",
         kClientsScene,
         {},
         "type \"Search clients\" zzzz\nsubmit \"Search clients\"\n",
         {{Role::Text, "No clients found"}},
         {{Role::Button, "No clients found"}}},
        {"a rush order's ticket",
         kOrderScene,
         {{"order_id", seed::kGuruRush}, {"tab", 3}},
         "",
         {{Role::Button, "Waive"}},
         {{Role::Button, "Rush"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        go(c.scene, c.params);
        // A failed step ends the test here, leaving the later cases unrun, since the tree would
        // describe some other screen.
        ASSERT_EQ(run(c.steps), "");
        // Reads the engine's own accessibility tree, so unlike unnamed() this needs no window. It
        // is taken once, after the steps, and serves every lookup of the case.
        const auto tree = engine::access::accessibleTree(*rt);
        auto says = [&](const Said& s) {
            return std::any_of(tree.begin(), tree.end(), [&](const engine::access::Node& n) {
                // Names are compared whole and case-sensitively: "Edit Home" does not match
                // "Address, Home".
                return n.role == s.role && n.name == s.name;
            });
        };
        run("dump\n");
        for (const Said& s : c.present) EXPECT_TRUE(says(s)) << s.name << "\n" << out.str();
        for (const Said& s : c.absent) EXPECT_FALSE(says(s)) << s.name << "\n" << out.str();
        while (engine::native::topAlert()) engine::native::pressAlertButton(1);
        rt->settle();
    }
}

}  // namespace quillora::test
