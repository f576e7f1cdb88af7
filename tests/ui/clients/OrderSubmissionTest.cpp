// Creating an order for a client on the in-process responder: what the three calls send, and
// the one outcome the provider is told whatever the server answers.
#include <gtest/gtest.h>

#include "_support/ServicesFixture.h"
#include "ui/clients/addOrder/OrderSubmission.h"

namespace {

using nlohmann::json;
using svctest::parseForm;
using Form = std::map<std::string, std::string>;

// Answer for any path that a test has not listed in replies, so a test names just the calls whose
// answer matters to it.
const char* const kOk = R"({"status":"ok","result":{}})";

// Runs a submission against canned answers chosen by request path. The answer function looks in
// replies first and falls back to kOk; the base fixture's sent list then shows which calls went
// out and with what body.
class Submission : public svctest::ResponderTest {
  protected:
    void SetUp() override {
        ResponderTest::SetUp();
        // Set after the base SetUp has run. The lambda holds this and looks into replies at the
        // moment of a request, so a test can swap the map between two submissions without
        // installing a new answer.
        answer = [this](const engine::net::Sent& s) {
            // The 8 is the length of "/api/v1/": a URL ending in "/api/v1/orders/new" gives the
            // key "orders/new".
            const std::string path = s.url.substr(s.url.find("/api/v1/") + 8);
            auto it = replies.find(path);
            return replyWith(it == replies.end() ? kOk : it->second);
        };
    }
    // The paths sent, in order.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& s : sent) out.push_back(s.url.substr(s.url.find("/api/v1/") + 8));
        return out;
    }
    // Runs one submission to its end and returns what the callback was told, or nullopt if it was
    // not called by the time settle returned. The callback writes to a local, so it has to run
    // inside this function.
    std::optional<addOrder::SubmissionOutcome> submit(NewOrderDetails details = {
                                                          1900000000, 1900086400, std::nullopt}) {
        std::optional<addOrder::SubmissionOutcome> outcome;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(submission.start(jane, details, guru,
                                     [&](const addOrder::SubmissionOutcome& o) { outcome = o; }));
        settle();
        return outcome;
    }

    // Default for the create call, giving order number 41. The assignment is not listed and so
    // gets kOk, which makes the plain submit() a success.
    std::map<std::string, std::string> replies{
        {"orders/new", R"({"status":"ok","result":{"order_id":41,"order":{}}})"}};
    ClientModel jane{json{{"Id", 1},
                          {"FirstName", "Jane"},
                          {"LastName", "Smith"},
                          {"Location_Id", 1},
                          {"Address", {{"address", "12 Main St"}, {"city", "Springfield"}}}}};
    UserModel guru{json{{"id", 2}}};
    // Declared before submission, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    ClientsController controller;
    addOrder::OrderSubmission submission{controller};
};

TEST_F(Submission, CreatesAtTheClientsAddressThenGivesTheOrderToTheProvider) {
    // The ampersand would split the form body in two if it were sent unescaped, so the round trip
    // through parseForm also checks the encoding.
    const auto outcome = submit({1900000000, 1900086400, std::string("Hang dry & fold")});
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->created);
    EXPECT_EQ(outcome->orderId, 41);
    // Stops the test on a mismatch, since sent[0] and sent[1] are indexed below. It also shows
    // that no cancel follows a success.
    ASSERT_EQ(paths(), (std::vector<std::string>{"orders/new", "orders/assignprovider"}));
    const Form created = parseForm(sent[0].body);
    EXPECT_EQ(created.at("user_id"), "1");
    EXPECT_EQ(created.at("location_id"), "1");
    // Compared as parsed JSON, so the order of the keys in the sent text does not matter.
    EXPECT_EQ(json::parse(created.at("address")),
              (json{{"address", "12 Main St"}, {"city", "Springfield"}}));
    EXPECT_EQ(created.at("pickup_time"), "1900000000");
    EXPECT_EQ(created.at("dropoff_time"), "1900086400");
    EXPECT_EQ(created.at("special_instructions"), "Hang dry & fold");
    // The field has to be there with an empty value; at() throws if it is missing.
    EXPECT_EQ(created.at("send_notification"), "");
    EXPECT_EQ(created.at("source"), "Quillora App");
    // The sum is zero only if both fields are absent.
    EXPECT_EQ(created.count("promo_id") + created.count("name"), 0u);
    // The whole form is compared, so an extra field would fail too.
    EXPECT_EQ(parseForm(sent[1].body), (Form{{"order_id", "41"}, {"provider_id", "2"}}));
    EXPECT_FALSE(submission.busy());
}

// An absent optional leaves the field out of the form, while an empty string sends it with an
// empty value.
TEST_F(Submission, PreferencesNeverConfirmedAreNotSentAndEmptyOnesAre) {
    submit();
    EXPECT_EQ(parseForm(sent[0].body).count("special_instructions"), 0u);
    // Without this, sent[0] would still be the create call of the first submission.
    sent.clear();
    submit({1900000000, 1900086400, std::string()});
    EXPECT_EQ(parseForm(sent[0].body).at("special_instructions"), "");
}

TEST_F(Submission, EveryFailureEndsInOneMessageAndNothingHalfMadeGoesUnmentioned) {
    const std::string refused = R"({"status":"error","message":"Assigned by the office."})";
    // One row per way to fail: the answers to give, the calls expected and the outcome. The order
    // number stays unset until a create has succeeded, and leftOver is true only where the cancel
    // fails too. The fourth row sends the number as the text "41" and still expects 41, so both
    // forms are accepted.
    struct Case {
        const char* name;
        std::map<std::string, std::string> replies;
        std::vector<std::string> sent;
        std::string message;
        std::optional<std::int64_t> orderId;
        bool leftOver;
    } cases[] = {
        {"the create refused",
         {{"orders/new", R"({"status":"error","message":"This client is suspended."})"}},
         {"orders/new"},
         "This client is suspended.",
         std::nullopt,
         false},
        {"a create answer without an order number",
         {{"orders/new", R"({"status":"ok","result":{"order":{}}})"}},
         {"orders/new"},
         addOrder::OrderSubmission::kNoNumber,
         std::nullopt,
         false},
        {"an order number that is no number",
         {{"orders/new", R"({"status":"ok","result":{"order_id":"soon"}})"}},
         {"orders/new"},
         addOrder::OrderSubmission::kNoNumber,
         std::nullopt,
         false},
        {"the assignment refused: the order is cancelled again",
         {{"orders/new", R"({"status":"ok","result":{"order_id":"41"}})"},
          {"orders/assignprovider", refused}},
         {"orders/new", "orders/assignprovider", "orders/cancel"},
         "Assigned by the office.",
         41,
         false},
        {"the cancel refused as well: the order is named",
         {{"orders/new", R"({"status":"ok","result":{"order_id":41}})"},
          {"orders/assignprovider", refused},
          {"orders/cancel", R"({"status":"error","message":"No."})"}},
         {"orders/new", "orders/assignprovider", "orders/cancel"},
         "Assigned by the office.\n\n" + addOrder::leftOverLine(41),
         41,
         true},
    };
    for (const Case& c : cases) {
        // Cleared at the start of a round and not at its end, so the last row's requests are still
        // there after the loop.
        sent.clear();
        // Replaces the whole map, including the default create answer. The fourth row lists no
        // cancel, so its cancel gets kOk and the order does not count as left over.
        replies = c.replies;
        const auto outcome = submit();
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_FALSE(outcome->created) << c.name;
        EXPECT_EQ(paths(), c.sent) << c.name;
        EXPECT_EQ(outcome->message, c.message) << c.name;
        EXPECT_EQ(outcome->orderId, c.orderId) << c.name;
        EXPECT_EQ(outcome->leftOver, c.leftOver) << c.name;
        // The same submission object serves all rows, so a failure has to leave it free for the
        // next start.
        EXPECT_FALSE(submission.busy()) << c.name;
    }
    // The last request of the last row is the cancel. It carries the number from the create answer
    // and a fixed reason.
    EXPECT_EQ(parseForm(sent.back().body),
              (Form{{"order_id", "41"}, {"reason", "Assign error (system)"}}));
}

TEST_F(Submission, ASecondStartWhileOneIsUnderWaySendsNothing) {
    int done = 0;
    // Nothing has settled yet, so this submission is still under way when the second start comes.
    ASSERT_TRUE(submission.start(jane, {1900000000, 1900086400, std::nullopt}, guru,
                                 [&](const addOrder::SubmissionOutcome&) { ++done; }));
    // Refused by its return value alone: its callback must not run either, or done would reach 2
    // below.
    EXPECT_FALSE(submission.start(jane, {1900000000, 1900086400, std::nullopt}, guru,
                                  [&](const addOrder::SubmissionOutcome&) { ++done; }));
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(paths(), (std::vector<std::string>{"orders/new", "orders/assignprovider"}));
}

}  // namespace
