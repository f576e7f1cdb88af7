/*
 * Checks the fixed tables of fonts, colours and paint, the debug flags, and the rules that decide
 * what a user may see and which wording the site uses. The rules take no user argument: they read
 * the global user model and the global debug flags. Tests of those rules therefore use a fixture
 * that sets the globals up and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include "core/Consts.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "models/UserModel.h"
#include "models/UserRules.h"

namespace {

using nlohmann::json;

TEST(Consts, FontsColoursAndPaint) {
    EXPECT_EQ(FONT.size(), 40u);
    // The checked sizes fit steps of 5 per digit: A0 is 20, A2 is 20 + 2 * 5 = 30 and A9 is 20 + 9
    // * 5 = 65.
    EXPECT_EQ(FONT.at("A0").size, 20);
    EXPECT_EQ(FONT.at("A2").size, 30);
    EXPECT_EQ(FONT.at("A9").size, 65);
    EXPECT_EQ(FONT.at("B3").font, "system-bold");
    EXPECT_EQ(FONT.at("GOTHIC_A0").font, "century_gothic.ttf");
    EXPECT_EQ(FONT.at("GOTHIC_B9").font, "century_gothic_bold.ttf");
    EXPECT_EQ(FONT.at("GOTHIC_B9").size, 65);
    EXPECT_EQ(COLOR.size(), 10u);
    EXPECT_EQ(COLOR.at("RD1"), "#EC3F5C");
    const json paint = defaultBrandPaint();
    EXPECT_EQ(paint["type"], "gradient");
    EXPECT_EQ(paint["direction"], 300);
    // Colour parts are stored as fractions from 0 to 1, so a byte value of 128 is expected as 128
    // / 255.
    EXPECT_DOUBLE_EQ(paint["color1"][1].get<double>(), 128.0 / 255);
    EXPECT_DOUBLE_EQ(paint["color2"][2].get<double>(), 236.0 / 255);
    EXPECT_EQ(external_data.size(), 4u);
    EXPECT_EQ(external_data[3].name, "requests_data");
    EXPECT_FALSE(external_data[3].raw);
}

TEST(Consts, DebugFlagsFollowTheMasterSwitch) {
    EXPECT_FALSE(DEBUG.ACTIVE);
    EXPECT_FALSE(DEBUG.TUTORIALS_PASSED);  // set true, cleared by ACTIVE false
    EXPECT_FALSE(DEBUG.UNLOCK_DASHBOARD);
    DebugFlags active;
    active.ACTIVE = true;
    active.UNLOCK_DASHBOARD = true;
    const DebugFlags reshaped = reshapeDebugFlags(active);
    EXPECT_TRUE(reshaped.TUTORIALS_PASSED);
    EXPECT_TRUE(reshaped.UNLOCK_DASHBOARD);
    // The master switch only lets flags through; it does not turn on one that was off.
    EXPECT_FALSE(reshaped.ORDERS_API_LOGS);
}

class SignedInUser : public ::testing::Test {
  protected:
    // Both globals outlive a test, so without this a signed-in user or an unlocked dashboard would
    // change the results of the next one.
    void TearDown() override {
        resetGlobals();
        DEBUG = reshapeDebugFlags(DebugFlags{});
    }
    static void signIn(bool admin, json appViews = json::object(), json language = json::array()) {
        globalUserModel = std::make_shared<UserModel>(
            json{{"id", 1}, {"is_admin", admin}, {"app_views", appViews}, {"language", language}});
    }
};

TEST_F(SignedInUser, ViewRulesForAdminsAndOthers) {
    struct Case {
        json value;
        bool adminSees, otherSees;
    };
    // 0 hides the view from both, 1 shows it to others only, and 2 to admins only. An absent
    // entry, an unknown number such as 7 and the text "1" all leave it visible; null in this table
    // stands for the absent entry.
    const Case cases[] = {
        {0, false, false},     {1, false, true}, {2, true, false},
        {nullptr, true, true}, {7, true, true},  {"1", true, true},
    };
    for (const Case& c : cases) {
        const json views = c.value.is_null() ? json::object() : json{{"wallet_ui", c.value}};
        signIn(true, views);
        // The setting is stored as "wallet_ui" but asked for with a capital, so the lookup must
        // not depend on that difference.
        EXPECT_EQ(isUIAllowed("Wallet_ui"), c.adminSees) << c.value;
        signIn(false, views);
        EXPECT_EQ(isUIAllowed("Wallet_ui"), c.otherSees) << c.value;
    }
}

TEST_F(SignedInUser, UnlockedDashboardShowsEverything) {
    signIn(false, {{"wallet_ui", 0}});
    EXPECT_FALSE(isUIAllowed("Wallet_ui"));
    // The user stays the same, which shows that the flag is read on each call and outranks the
    // user's own 0.
    DEBUG.UNLOCK_DASHBOARD = true;
    EXPECT_TRUE(isUIAllowed("Wallet_ui"));
}

TEST_F(SignedInUser, SignedOutSeesEverything) {
    EXPECT_TRUE(isUIAllowed("Wallet_ui"));
}

TEST_F(SignedInUser, Wording) {
    signIn(false, json::object(),
           {{{"name", "ORDER"}, {"type", "COLOR"}, {"label", "Skipped"}},
            {{"name", "ORDER"}, {"type", "TEXT"}, {"label", "Ticket"}},
            {{"name", "ORDER"}, {"type", "TEXT"}, {"label", "Later"}},
            {{"name", "TWO_EVENTS"}, {"type", "BOOL"}, {"value", false}},
            {{"name", "PAYMENTS"}, {"type", "BOOL"}, {"value", true}},
            "not an entry",
            {{"name", 5}, {"type", "TEXT"}}});
    // The COLOR entry is passed over and the first TEXT entry wins, so "Later" is not reached.
    // Entries that are not objects, or whose name is not text, must not upset the search.
    EXPECT_EQ(getLanguage("ORDER"), "Ticket");
    EXPECT_EQ(getLanguage("ORDER", true), "ticket");
    EXPECT_EQ(getLanguageText("ORDER", true), "ticket");
    EXPECT_EQ(getLanguage("CLIENT"), "NOT FOUND");
    // A BOOL entry gives back its JSON value, so false here is a found value and not a miss.
    EXPECT_EQ(getLanguage("TWO_EVENTS"), false);
    EXPECT_FALSE(getLanguageFlag("TWO_EVENTS"));
    EXPECT_TRUE(getLanguageFlag("PAYMENTS"));
    // A flag the site does not define counts as set.
    EXPECT_TRUE(getLanguageFlag("DRIVER"));
    EXPECT_EQ(getLanguageText("TWO_EVENTS"), "");
}

TEST_F(SignedInUser, WordingWithoutUserOrList) {
    EXPECT_EQ(getLanguage("ORDER"), "NOT FOUND");
    globalUserModel = std::make_shared<UserModel>(json{{"language", "oops"}});
    EXPECT_EQ(getLanguage("ORDER"), "NOT FOUND");
}

}  // namespace
