/*
 * Pins down how LinkModel splits a link into protocol, domain and path, and how compare matches
 * two links piece by piece with ? as a wildcard. The app's route patterns are run through the same
 * compare, so the tables also show which link opens which route.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "models/LinkModel.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(LinkModel, Parts) {
    struct Case {
        const char* link;
        const char* protocol;
        const char* domain;
        Pieces domainTable;
        const char* path;
        Pieces pathTable;
    };
    const Case cases[] = {
        {"vellomar://orders", "vellomar", "", {""}, "orders", {"orders"}},
        {"vellomar://orders/55", "vellomar", "", {""}, "orders/55", {"orders", "55"}},
        {"vellomar://orders/", "vellomar", "", {""}, "orders/", {"orders"}},
        {"vellomar://orders/55/notes",
         "vellomar",
         "",
         {""},
         "orders/55/notes",
         {"orders", "55", "notes"}},
        {"https://www.example.com/orders/5",
         "https",
         "www.example.com",
         {"com", "example", "www"},
         "orders/5",
         {"orders", "5"}},
        {"orders/5", "", "", {""}, "orders/5", {"orders", "5"}},
        {"a.b/x", "", "a.b", {"b", "a"}, "x", {"x"}},
        {"vellomar://a//b/", "vellomar", "", {""}, "a//b/", {"a", "", "b"}},
        {"vellomar://", "vellomar", "", {""}, "", {}},
        {"vellomar:///", "vellomar", "", {""}, "", {}},
        {"", "", "", {""}, "", {}},
    };
    for (const Case& c : cases) {
        LinkModel link(c.link);
        EXPECT_EQ(link._modelname, "LinkModel");
        EXPECT_EQ(link.raw, c.link);
        EXPECT_EQ(link.getProtocol(), c.protocol) << c.link;
        EXPECT_EQ(link.getDomain(), c.domain) << c.link;
        EXPECT_EQ(link.getDomainTable(), c.domainTable) << c.link;
        EXPECT_EQ(link.getPath(), c.path) << c.link;
        EXPECT_EQ(link.getPathTable(), c.pathTable) << c.link;
    }
}

// Which of the app's route patterns a link matches.
std::set<std::string> matchingRoutes(const std::string& link) {
    const char* routes[] = {"orders",  "new-orders", "clients", "dashboard",
                            "profile", "wallet",     "orders/?"};
    std::set<std::string> matched;
    const LinkModel incoming(link);
    // Tries every route instead of stopping at the first hit, so a link that fits several patterns
    // shows them all.
    for (const char* route : routes) {
        if (incoming.compare(LinkModel(std::string("vellomar://") + route))) matched.insert(route);
    }
    return matched;
}

TEST(LinkModel, RouteMatching) {
    using Set = std::set<std::string>;
    struct Case {
        const char* link;
        Set routes;
    };
    const Case cases[] = {
        {"vellomar://orders", {"orders"}},
        {"vellomar://orders/55", {"orders/?"}},
        {"vellomar://orders/", {"orders"}},
        {"vellomar://orders/55/notes", {}},
        {"vellomar://new-orders", {"new-orders"}},
        {"vellomar://wallet", {"wallet"}},
        {"vellomar://www.quillora.example/orders", {}},
        {"vellomar://orders.example/55", {}},
        {"other://orders", {}},
        {"VELLOMAR://orders", {}},
        {"?://wallet", {"wallet"}},
        {"vellomar://?",
         {"orders", "new-orders", "clients", "dashboard", "profile", "wallet", "orders/?"}},
        {"vellomar://orders/abc", {"orders/?"}},
        {"vellomar://", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(matchingRoutes(c.link), c.routes) << c.link;
}

// The wildcard may stand in the receiver or in the argument. The third pair fails because its
// domains have two and three pieces.
TEST(LinkModel, WildcardsOnEitherSide) {
    EXPECT_TRUE(LinkModel("a://x.y/p").compare(LinkModel("a://?.y/p")));
    EXPECT_TRUE(LinkModel("a://?.y/p").compare(LinkModel("a://x.y/p")));
    EXPECT_FALSE(LinkModel("a://x.y/p").compare(LinkModel("a://x.y.z/p")));
    EXPECT_TRUE(LinkModel("a://x.y/?").compare(LinkModel("a://x.y/p/q/r")));
}

// Route matching lets any text through after orders, so orders/abc fits orders/? too. Piece 1
// therefore needs this separate number check before it can serve as an order number.
TEST(LinkModel, OrderPieceMustBeAWholeNumberToOpen) {
    EXPECT_TRUE(isWholeNumberText(LinkModel("vellomar://orders/55").getPathTable()[1]));
    EXPECT_FALSE(isWholeNumberText(LinkModel("vellomar://orders/abc").getPathTable()[1]));
    EXPECT_FALSE(isWholeNumberText(LinkModel("vellomar://orders/5.5").getPathTable()[1]));
    EXPECT_FALSE(isWholeNumberText(LinkModel("vellomar://orders/-5").getPathTable()[1]));
}

}  // namespace
