/*
 * Checks how user and address records in JSON are read, including fields that are missing or of
 * the wrong type. A record goes into a model's constructor, and the tests then compare the
 * getters, the one-line text, the title, the equality rule, the two JSON forms and the directions
 * link built from it. The address tests share a base address for links that lives outside the
 * models, so the fixture sets it before each test and empties it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "models/AddressModel.h"
#include "models/UserModel.h"

namespace {

using nlohmann::json;

TEST(UserModel, Fields) {
    // The id is text here and a number in other records; both spellings must be accepted, so "12"
    // reads as 12. The key "other" has no getter and must still come back through getRaw().
    const json record = {{"id", "12"},
                         {"first_name", "Gus"},
                         {"last_name", "Guru"},
                         {"role", "Guru"},
                         {"is_admin", true},
                         {"site_id", 3},
                         {"location", {{"id", 40}}},
                         {"average_rating", 4.5},
                         {"address", {{"zipcode", "62701"}, {"city", "Springfield"}}},
                         {"other", 1}};
    UserModel user(record);
    EXPECT_EQ(user._modelname, "UserModel");
    EXPECT_EQ(user.id(), 12);
    EXPECT_EQ(user.getName(), "Gus Guru");
    EXPECT_TRUE(user.is_guru());
    EXPECT_TRUE(user.admin());
    EXPECT_EQ(user.location_id(), 40);
    EXPECT_EQ(user.radius(), 0);
    EXPECT_EQ(user.rating(), 4.5);
    ASSERT_NE(user.address(), nullptr);
    EXPECT_EQ(user.address()->zip(), "62701");
    EXPECT_EQ(user.getRaw(), record);

    // The role is compared with its case: "Guru" counts, "guru" does not.
    EXPECT_FALSE(UserModel(json{{"role", "guru"}}).is_guru());
    EXPECT_EQ(UserModel(json{{"service_radius", 15}}).radius(), 15);
    // Values of the wrong type fall back instead of throwing: an id that is no number gives
    // nullopt, an address that is no object gives a null pointer, a text flag gives false, and
    // app_views made of numbers gives an empty list.
    EXPECT_EQ(UserModel(json{{"id", "x"}}).id(), std::nullopt);
    EXPECT_EQ(UserModel(json{{"address", "junk"}}).address(), nullptr);
    EXPECT_FALSE(UserModel(json{{"is_admin", "yes"}}).admin());
    EXPECT_TRUE(UserModel(json{{"app_views", {1, 2}}}).app_views().empty());
}

class AddressTest : public ::testing::Test {
  protected:
    // The base address outlasts a single test, which is why TearDown puts back the empty one.
    void SetUp() override { setDirectionsBaseAddress("https://maps.example.invalid/maps/dir/"); }
    void TearDown() override { setDirectionsBaseAddress(""); }
    // Keys in extra replace those of the same name and add the rest, so a case spells out only
    // what differs from the plain street.
    static json street(json extra = json::object()) {
        json record = {{"id", 1},
                       {"address", "12 Main St"},
                       {"city", "Springfield"},
                       {"state", "IL"},
                       {"zipcode", "62701"}};
        record.update(extra);
        return record;
    }
};

TEST_F(AddressTest, OneLineTexts) {
    struct Case {
        json record;
        const char* line;
    };
    // A state or second line of one character is left out: "I" and "4" vanish while "IL" and "Apt
    // 4" stay. The separators around street and zip code are not dropped with them, so a missing
    // street leaves ", Springfield ". A zip code given as a number reads as empty and leaves a
    // trailing space.
    const Case cases[] = {
        {street(), "12 Main St, Springfield IL 62701"},
        {street({{"address2", "Apt 4"}}), "12 Main St, Apt 4, Springfield IL 62701"},
        {street({{"state", "I"}}), "12 Main St, Springfield 62701"},
        {street({{"address2", "4"}}), "12 Main St, Springfield IL 62701"},
        {{{"city", "Springfield"}}, ", Springfield "},
        {street({{"zipcode", 62701}}), "12 Main St, Springfield IL "},
    };
    for (const Case& c : cases) EXPECT_EQ(AddressModel(c.record).to_string(), c.line);
}

TEST_F(AddressTest, Titles) {
    // An empty name counts as no name, and both fall back to the one-line text.
    EXPECT_EQ(AddressModel(street({{"name", ""}})).get_title(), "12 Main St, Springfield IL 62701");
    EXPECT_EQ(AddressModel(street()).get_title(), "12 Main St, Springfield IL 62701");
    EXPECT_EQ(AddressModel(street({{"name", "Home"}})).get_title(), "Home");
}

TEST_F(AddressTest, EqualityIgnoresNameIdDefaultAndCoordinates) {
    const AddressModel a(street());
    // Five fields differ here and the addresses are still equal; the next two checks show that the
    // second line and the zip code do count.
    EXPECT_TRUE(a.isEquals(AddressModel(street(
        {{"id", 9}, {"name", "Home"}, {"is_default", true}, {"latitude", 1}, {"longitude", 2}}))));
    EXPECT_FALSE(a.isEquals(AddressModel(street({{"address2", "Apt 4"}}))));
    EXPECT_FALSE(a.isEquals(AddressModel(street({{"zipcode", "62702"}}))));
}

TEST_F(AddressTest, RawAndJson) {
    const json record = street({{"latitude", 39.8}, {"is_default", true}, {"extra", 1}});
    const AddressModel a(record);
    EXPECT_EQ(a.raw(), record);
    // raw() hands back the record as given, while get_raw() holds known fields only: "extra" is
    // gone, and an absent address2 is not added as an empty one. The keys are those of the record,
    // hence "zipcode" and not "zip".
    json raw = a.get_raw();
    EXPECT_EQ(raw["zipcode"], "62701");
    EXPECT_FALSE(raw.contains("zip"));
    EXPECT_FALSE(raw.contains("extra"));
    EXPECT_FALSE(raw.contains("address2"));
    EXPECT_EQ(raw["latitude"], 39.8);
    // The text is parsed before comparing, so key order does not matter. Only four fields are
    // written: the id, the default flag and the latitude stay out.
    EXPECT_EQ(json::parse(a.to_json()), json({{"zipcode", "62701"},
                                              {"address", "12 Main St"},
                                              {"state", "IL"},
                                              {"city", "Springfield"}}));
}

TEST_F(AddressTest, DirectionsLinks) {
    const AddressModel from(street({{"state", "I"}}));
    // This one has no city or state, and the link must not show a gap for them: the words are
    // joined as "1+Oak+Ave+Unit+2+60601".
    const AddressModel to(
        json{{"address", "1 Oak Ave"}, {"address2", "Unit 2"}, {"zipcode", "60601"}});
    EXPECT_EQ(
        from.to_map_string(),
        "https://maps.example.invalid/maps/dir/?api=1&destination=12+Main+St+Springfield+62701");
    // Capture has to begin before the link is built, because the building itself writes the link
    // to the log.
    engine::log::startCapture();
    const std::string link = from.to_map_string(&to);
    EXPECT_EQ(link,
              "https://maps.example.invalid/maps/dir/?api=1&origin=12+Main+St+Springfield+62701"
              "&destination=1+Oak+Ave+Unit+2+60601");
    EXPECT_TRUE(engine::log::capturedContains(link));
    engine::log::stopCapture();
    // The street keeps its space even when it does not count.
    EXPECT_EQ(AddressModel(json{{"city", "Peoria"}}).to_map_string(),
              "https://maps.example.invalid/maps/dir/?api=1&destination=+Peoria+");
}

}  // namespace
