/*
 * Checks the smaller models and the key mapping beneath them. A table translates server keys into
 * field names, factories convert the values, and typed accessors and text methods read the result.
 * The ModelMapping tests exercise that machinery directly, including the rule that BaseModel needs
 * its map before factories or data; the others go through one model each, with its server keys,
 * its texts and, for clients and customers, its search.
 */
#include <gtest/gtest.h>

#include "core/TimeZone.h"
#include "engine/core/UsageError.h"
#include "models/ClientModel.h"
#include "models/CustomerModel.h"
#include "models/NoteModel.h"
#include "models/PromoModel.h"
#include "models/ReviewModel.h"
#include "models/ServiceOriginModel.h"
#include "models/TokenModel.h"
#include "models/TransactionModel.h"
#include "models/TutorialModel.h"
#include "models/WalletModel.h"

namespace {

using nlohmann::json;

TEST(ModelMapping, OnlyMappedKeysAndNoNulls) {
    // Comparing the whole of fields() catches strays: the unmapped Extra must not get in, and the
    // null Phone is dropped instead of being stored as null.
    ClientModel client(json{{"Id", 3}, {"FirstName", "Ann"}, {"Extra", 1}, {"Phone", nullptr}});
    EXPECT_EQ(client._modelname, "ClientModel");
    EXPECT_EQ(client.fields(), json({{"id", 3}, {"firstname", "Ann"}}));
    EXPECT_FALSE(client.has("phone"));
}

TEST(ModelMapping, ListOfServerKeysMapsEachToTheField) {
    Model mapper;
    // A field may list several server keys. Here only Id is sent, and it still lands under id.
    mapper.set_translate_table({{"id", {"id", "Id"}}});
    json target = json::object();
    mapper.set_data(target, {{"Id", 4}});
    EXPECT_EQ(target, json({{"id", 4}}));
}

TEST(ModelMapping, TakingNodesOverMatchesCopying) {
    // "id" is renamed to image_id while the record also has an unmapped "image_id".
    const json record = {{"id", 7}, {"image_id", 99}, {"uploaded", "5"}, {"url", nullptr}};
    json copied = json::object();
    NoteModel::imageMapper().set_data(copied, record);
    // Starts as null and not as an object like copied, so take_data has to produce the object
    // itself. It is handed a copy of the record, since it may take the nodes out of it.
    json taken;
    NoteModel::imageMapper().take_data(taken, json(record));
    EXPECT_EQ(taken, copied);
    // image_id is filled from id, so it is 7 and the unmapped 99 is ignored. The text "5" becomes
    // a number under creation_time, and the null url is dropped.
    EXPECT_EQ(taken, json({{"image_id", 7}, {"creation_time", 5.0}}));
    EXPECT_EQ(NoteModel(record, true).image_id(), 7);
}

TEST(ModelMapping, BaseModelNeedsItsMapFirst) {
    BaseModel noMap("Thing");
    // Caught by hand because the message is checked as well as the type.
    try {
        noMap.set_data_model_factories({});
        FAIL() << "no error";
    } catch (const engine::UsageError& e) {
        EXPECT_STREQ(e.what(), "Translation map wasn't assigned");
    }
    EXPECT_THROW(BaseModel("Thing").set_data({{"a", 1}}), engine::UsageError);

    BaseModel builder("Thing");
    // The order of the chain matters: the map has to come first, and the factories have to be in
    // place when the data arrives, so that "2.5" is stored as a number.
    builder.set_translation_map({{"amount", "Amount"}})
        .set_data_model_factories({{"amount", factories::toNumber}})
        .set_data({{"Amount", "2.5"}, {"Other", 1}});
    EXPECT_EQ(builder.object()._modelname, "Thing");
    EXPECT_EQ(builder.object().number("amount"), 2.5);
    // model() still holds the record as it was sent, unmapped key and text amount included; only
    // object() has the converted fields.
    EXPECT_EQ(builder.model(), json({{"Amount", "2.5"}, {"Other", 1}}));
}

TEST(ClientModel, TextsAndSearch) {
    // These flags come as numbers and 0 means no, so IsSuspended 0 reads as Active. That differs
    // from an order's rush field, where 0 counts as set.
    ClientModel client(json{{"Id", 1},
                            {"FirstName", "Ann"},
                            {"LastName", "O.Smith (Jr)"},
                            {"SiteName", "North"},
                            {"Phone", "555-0100"},
                            {"IsRecurring", 1},
                            {"IsSuspended", 0},
                            {"Location_Id", 9},
                            {"Address", {{"zipcode", "62701"}}}});
    EXPECT_EQ(client.get_name(), "Ann O.Smith (Jr)");
    EXPECT_EQ(client.get_frequency(), "Recurring");
    EXPECT_EQ(client.get_status_string(), "Active");
    EXPECT_EQ(client.location_id(), 9);
    // The address is a nested record here and is handed out as json text.
    EXPECT_EQ(client.address_json(), R"({"zipcode":"62701"})");
    for (const char* hit : {"smi", "ann", "north", "0100", "o.s", "(jr)"}) {
        EXPECT_TRUE(client.onSearch(hit)) << hit;
    }
    // Full stops and parentheses are plain characters, not patterns.
    for (const char* miss : {"o.x", "(x", "zed", "a.n"})
        EXPECT_FALSE(client.onSearch(miss)) << miss;
    // Smith contains no full stop; read as a pattern, "." would match any letter.
    EXPECT_FALSE(ClientModel(json{{"LastName", "Smith"}}).onSearch("."));
    EXPECT_EQ(ClientModel(json{{"IsRecurring", 0}, {"IsSuspended", 1}}).get_frequency(),
              "As Needed");
    EXPECT_EQ(ClientModel(json{{"IsSuspended", 1}}).get_status_string(), "Suspended");
    // The joining space stays even when both names are missing, so the result is not empty.
    EXPECT_EQ(ClientModel(json::object()).get_name(), " ");
}

TEST(CustomerModel, CommercialAccounts) {
    struct Case {
        json id;
        bool commercial;
    };
    // Account id 1 is not commercial, and 1.0 is the same number. A missing id and the text "4"
    // are not commercial either; only the number 4 is.
    const Case cases[] = {{1, false}, {nullptr, false}, {4, true}, {1.0, false}, {"4", false}};
    for (const Case& c : cases) {
        json record = {{"firstname", "A"}};
        if (!c.id.is_null()) record["commercial_account_id"] = c.id;
        EXPECT_EQ(CustomerModel(record).is_commercial(), c.commercial) << c.id;
    }
}

TEST(CustomerModel, FieldsAndSearch) {
    CustomerModel customer(json{{"firstname", "Bea"},
                                {"lastname", "Stone"},
                                {"email", "BEA@Mail.example"},
                                {"commercial_account", "Hotel Nine"},
                                {"commercial_account_warning_message", "Gate code 12"},
                                {"phone", "555"}});
    EXPECT_EQ(customer.warning_message(), "Gate code 12");
    EXPECT_TRUE(customer.onSearch("hotel"));
    // The stored address has capitals and the query none, so the model's text must be matched
    // regardless of case.
    EXPECT_TRUE(customer.onSearch("bea@mail"));
    EXPECT_FALSE(customer.onSearch("555"));  // the phone is not searched
}

TEST(NoteModel, TextAndImageShapes) {
    // Set before t is worked out, because both local() and the printed date depend on the zone;
    // 15:07 has to come back as 03:07 PM.
    FixedTimeZone tz(kEastern);
    const double t = FixedTimeZone::local(2024, 3, 8, 15, 7);
    // The cast keeps the text a whole number; std::to_string on a double would add six decimals.
    const std::string tText = std::to_string(static_cast<long long>(t));

    // The second argument selects the image mapping: id becomes image_id, uploaded becomes
    // creation_time, and id() stays at 0.
    NoteModel image(json{{"id", 7}, {"uploaded", tText}, {"url", "https://img.example/7.jpg"}},
                    true);
    EXPECT_TRUE(image.is_image());
    EXPECT_EQ(image.image_id(), 7);
    EXPECT_EQ(image.id(), 0);
    EXPECT_EQ(image.creation_time(), t);
    EXPECT_EQ(image.url(), "https://img.example/7.jpg");
    EXPECT_EQ(image.get_date_string(), "Mar 08 2024, 03:07 PM");

    NoteModel note(json{{"id", 3}, {"note", "Left at door"}, {"creation_time", t}, {"author", 2}});
    EXPECT_EQ(note.id(), 3);
    EXPECT_EQ(note.note(), "Left at door");
    EXPECT_FALSE(note.image_id());
    EXPECT_EQ(NoteModel(json{{"note", "x"}}).id(), 0);
    // An unreadable time gives an empty date text and not a date in 1970.
    EXPECT_EQ(NoteModel(json{{"creation_time", "yesterday"}}).get_date_string(), "");
}

TEST(PromoModel, Descriptions) {
    // Percentage amounts are fractions: 0.15 is shown as 15 and 0.125 as 12.5. A Fixed amount is
    // shown as it is, without a currency sign.
    EXPECT_EQ(PromoModel(json{{"name", "SPRING"}, {"type", "Percentage"}, {"amount", 0.15}})
                  .get_description(),
              "SPRING - 15% off");
    EXPECT_EQ(
        PromoModel(json{{"name", "SPRING"}, {"type", "Fixed"}, {"amount", 5}}).get_description(),
        "SPRING - 5 off");
    EXPECT_EQ(PromoModel(json{{"name", "HALF"}, {"type", "Percentage"}, {"amount", 0.125}})
                  .get_description(),
              "HALF - 12.5% off");
}

TEST(ReviewModel, BuiltThroughTheBuilder) {
    // The id is taken from review_id; the plain id 99 is not mapped and must not replace the 4.
    ReviewModel review(
        json{{"review_id", 4}, {"driver_rating", 5}, {"comment", "Great"}, {"id", 99}});
    EXPECT_EQ(review._modelname, "ReviewModel");
    EXPECT_EQ(review.id(), 4);
    EXPECT_EQ(review.driver_rating(), 5);
    EXPECT_EQ(review.comment(), "Great");
}

TEST(ServiceOriginModel, RateDescriptions) {
    const json base = {{"price", 1.5},           {"rush_price", 2.25},
                       {"provider_price", 0.75}, {"provider_rush_price", 1},
                       {"unit", "lb"},           {"custom_pricing", false}};
    ServiceOriginModel service(base);
    EXPECT_EQ(service.get_rate_description(false), "$1.50 per lb");
    EXPECT_EQ(service.get_rate_description(true), "$2.25 per lb");
    EXPECT_EQ(service.get_provider_rate_description(false), "$0.75 per lb");
    EXPECT_EQ(service.get_provider_rate_description(true), "$1.00 per lb");

    // Without a rush price the rush rate falls back to the normal one, $1.50.
    json noRush = base;
    noRush.erase("rush_price");
    EXPECT_EQ(ServiceOriginModel(noRush).get_rate_description(true), "$1.50 per lb");

    // The custom flag outweighs the prices still in the record. The wording differs by one letter
    // between the two methods, and both texts are fixed here.
    json custom = base;
    custom["custom_pricing"] = true;
    EXPECT_EQ(ServiceOriginModel(custom).get_rate_description(true), "Custom price");
    EXPECT_EQ(ServiceOriginModel(custom).get_provider_rate_description(false), "Custom priced");

    EXPECT_EQ(service.get_input_type(), "number");
    EXPECT_EQ(service.get_format(), "%d");
    // The key is partial_unit here, whereas ServiceModel reads service_partial_unit; the effect on
    // input type and format is the same.
    ServiceOriginModel partial(json{{"partial_unit", true}});
    EXPECT_EQ(partial.get_input_type(), "decimal");
    EXPECT_EQ(partial.get_format(), "%.2f");
}

TEST(WalletModel, TransactionsBecomeModels) {
    // The "junk" entry is skipped, so the transaction with id 2 ends up at index 1. Its time
    // fields may come as text or as numbers.
    WalletModel wallet(json{{"available_balance", 12.5},
                            {"pending_balance", 3},
                            {"transactions",
                             {{{"id", 1}, {"amount", -5}, {"unixtime", "1709888400"}},
                              "junk",
                              {{"id", 2}, {"order_id", 55}, {"pending_till", 1709900000}}}}});
    ASSERT_EQ(wallet.transactions().size(), 2u);
    EXPECT_EQ(wallet.transactions()[0].amount(), -5);
    EXPECT_EQ(wallet.transactions()[0].unixtime(), 1709888400);
    // The first transaction carries no pending_till, and a missing one reads as 0.
    EXPECT_EQ(wallet.transactions()[0].pending_till(), 0);
    EXPECT_EQ(wallet.transactions()[1].order_id(), 55);
    EXPECT_EQ(wallet.transactions()[1].pending_till(), 1709900000);
    EXPECT_EQ(wallet.available_balance(), 12.5);
    // A single record where the list belongs gives no transactions, not one.
    EXPECT_TRUE(WalletModel(json{{"transactions", {{"id", 1}}}}).transactions().empty());
}

TEST(TutorialAndTokenModels, ServerKeys) {
    // Several accessors differ from the server's keys: id() reads assignment_id, required() reads
    // is_required, and completed_date() reads completed_on, converted from text to a number.
    TutorialModel tutorial(json{{"assignment_id", 8},
                                {"title", "Folding"},
                                {"link", "https://learn.example/1"},
                                {"is_active", true},
                                {"is_required", true},
                                {"is_complete", false},
                                {"completed_on", "1709888400"}});
    EXPECT_EQ(tutorial.id(), 8);
    EXPECT_TRUE(tutorial.required());
    EXPECT_FALSE(tutorial.complete());
    EXPECT_EQ(tutorial.completed_date(), 1709888400);

    TokenModel token(json{{"token", "abc"}, {"site_id", 2}, {"user_id", 5}});
    EXPECT_EQ(token.token(), "abc");
    EXPECT_EQ(token.site_id(), 2);
}

}  // namespace
