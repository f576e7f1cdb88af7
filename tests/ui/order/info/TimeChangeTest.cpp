/*
 * Drives the change of a pickup or dropoff time through its steps without a screen or a backend.
 * The fixture hands TimeChange a set of lambdas that write words to a log and keep the callbacks,
 * so a test decides when a question, an update or a reload is answered and in what order. A change
 * runs from the question, if not yet confirmed, through update and reload to either "changed" or
 * "failed". The last test checks the data given to the time picker.
 */
#include <gtest/gtest.h>

#include "ui/order/info/TimeChange.h"

namespace {

using namespace ui::info;
using nlohmann::json;

// The steps recorded as words; the test answers questions and requests by hand.
struct Flow : ::testing::Test {
    // Stands for the remembered yes: the first step reads it and the second sets it, so a test can
    // preset it to skip the question.
    bool confirmed = false;
    std::vector<std::string> log;
    // The callbacks below are empty until the matching step has run; calling one earlier would
    // throw std::bad_function_call. Each new request overwrites the former one's callbacks.
    std::function<void(bool)> answer;
    std::function<void(const json&)> updated;
    TimeChange::Failure updateFailed;
    std::function<void(const json&)> reloaded;
    TimeChange::Failure reloadFailed;
    // Holds the record passed with the latest failure, or nothing. It is kept apart from the log
    // because just some failures carry one.
    std::optional<json> failedRecord;

    TimeChange flow{TimeChange::Steps{
        [this] { return confirmed; }, [this] { confirmed = true; },
        [this](std::function<void(bool)> a) {
            log.push_back("ask");
            answer = std::move(a);
        },
        [this] { log.push_back("warn"); }, [this](bool on) { log.push_back(on ? "busy" : "idle"); },
        [this](const json& fields, std::function<void(const json&)> ok, TimeChange::Failure no,
               std::function<void(std::uint64_t, bool)>) {
            log.push_back("update " + fields.dump());
            updated = std::move(ok);
            updateFailed = std::move(no);
        },
        [this](std::function<void(const json&)> ok, TimeChange::Failure no) {
            log.push_back("reload");
            reloaded = std::move(ok);
            reloadFailed = std::move(no);
        },
        [this](const json& record) { log.push_back("changed " + record.dump()); },
        [this](const std::string& message, const std::optional<json>& record) {
            log.push_back("failed " + message);
            failedRecord = record;
        }}};
};

TEST_F(Flow, NoSendsNothingAndTheNextChangeAsksAgain) {
    // The return value tells whether the change was taken up: 1000 is, 2000 is turned away while
    // the question waits and leaves no word in the log.
    EXPECT_TRUE(flow.chosen("pickup_time", 1000));
    EXPECT_FALSE(flow.chosen("pickup_time", 2000));  // the question is still up
    answer(false);
    EXPECT_FALSE(flow.busy());
    EXPECT_TRUE(flow.chosen("pickup_time", 3000));
    EXPECT_EQ(log, (std::vector<std::string>{"ask", "warn", "ask"}));
    EXPECT_FALSE(confirmed);
}

TEST_F(Flow, YesIsRememberedForTheVisit) {
    flow.chosen("dropoff_time", 7200);
    answer(true);
    // The update's answer does not end the change; a reload follows, and the record it brings is
    // the one reported as changed.
    updated({{"order_id", 4}, {"dropoff_time", 7200}});
    reloaded({{"order_id", 4}, {"dropoff_time", 7200}});
    EXPECT_TRUE(confirmed);
    flow.chosen("pickup_time", 3600);
    // The second change has no "ask", since the yes was remembered. The requested time prints as
    // 7200.0 because it is sent as a floating-point number, while the answer's 7200 is an integer.
    // Keys print in alphabetical order, so dropoff_time precedes order_id.
    EXPECT_EQ(log,
              (std::vector<std::string>{"ask", "busy", "update {\"dropoff_time\":7200.0}", "reload",
                                        "idle", "changed {\"dropoff_time\":7200,\"order_id\":4}",
                                        "busy", "update {\"pickup_time\":3600.0}"}));
    EXPECT_FALSE(flow.chosen("pickup_time", 1));  // busy until the answer
}

TEST_F(Flow, FailuresGiveTheMessageAndTheServersRecordWhenTheUpdateWentThrough) {
    // Each case plays the answers that lead to one failure. An update counts as refused when its
    // result lacks the field, has false for it or is no object. Once the update went through, a
    // failed reload hands over the update's record if that has an order_id.
    struct Case {
        const char* name;
        std::function<void(Flow&)> answers;
        std::string message;
        bool withRecord;
    } cases[] = {
        {"refused", [](Flow& f) { f.updateFailed("Field pickup_time must be a time."); },
         "Field pickup_time must be a time.", false},
        {"result without the field",
         [](Flow& f) {
             f.updated({{"order_id", 4}});
         },
         kTimeRefusedMessage, false},
        {"field false",
         [](Flow& f) {
             f.updated({{"pickup_time", false}});
         },
         kTimeRefusedMessage, false},
        {"result no record", [](Flow& f) { f.updated("ok"); }, kTimeRefusedMessage, false},
        {"reload failed",
         [](Flow& f) {
             f.updated({{"order_id", 4}, {"pickup_time", 5400}, {"pickup_time_end", 9000}});
             f.reloadFailed("Connection Error");
         },
         "Connection Error", true},
        {"reload failed, update gave no order",
         [](Flow& f) {
             f.updated({{"pickup_time", 5400}});
             f.reloadFailed("Connection Error");
         },
         "Connection Error", false},
    };
    // With the yes already given, chosen sends the update at once, so the callbacks exist when a
    // case uses them.
    confirmed = true;
    for (const Case& c : cases) {
        log.clear();
        failedRecord.reset();
        // All cases share one flow, so this also shows that the failure before it left the flow
        // ready for another change.
        ASSERT_TRUE(flow.chosen("pickup_time", 5400)) << c.name;
        c.answers(*this);
        EXPECT_FALSE(flow.busy()) << c.name;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "failed " + c.message) << c.name;
        EXPECT_EQ(log[log.size() - 2], "idle") << c.name;  // indicator off before the alert
        EXPECT_EQ(failedRecord.has_value(), c.withRecord) << c.name;
        // The 9000 comes from the update's answer, which shows that its record is passed on
        // although the reload failed.
        if (c.withRecord) {
            EXPECT_EQ((*failedRecord)["pickup_time_end"], 9000) << c.name;
        }
    }
}

TEST_F(Flow, AnswersAfterForgetChangeNothing) {
    confirmed = true;
    flow.chosen("pickup_time", 5400);
    // Forgetting a change under way turns the indicator off, hence the "idle" in the log; both
    // late answers add nothing after it.
    flow.forget();
    EXPECT_FALSE(flow.busy());
    updated({{"pickup_time", 5400}});
    updateFailed("late");
    EXPECT_EQ(log, (std::vector<std::string>{"busy", "update {\"pickup_time\":5400.0}", "idle"}));

    // A question answered after the tab was shown again sends nothing either.
    confirmed = false;
    log.clear();
    flow.chosen("pickup_time", 5400);
    flow.forget();
    answer(true);
    // There is no "idle" here because the indicator had not been turned on yet, and the late yes
    // is not remembered either.
    EXPECT_EQ(log, (std::vector<std::string>{"ask"}));
    EXPECT_FALSE(confirmed);
}

// With the window at 1000000, three days (259200 seconds) later is 1259200. A present time of
// 1100000 is earlier and is used as it is; 2000000 is later, so the picker starts at 1259200.
TEST(TimePicker, StartsAtTheEarlierOfNowAndThreeDaysAfterTheWindow) {
    const json soon = timePickerData("Pickup", 1000000, 1100000);
    EXPECT_EQ(soon["stime"], 1100000.0);
    EXPECT_EQ(soon["time"], 1000000.0);
    EXPECT_EQ(soon["limit"]["days"], (json{{"from", -10}, {"to", 10}}));
    EXPECT_EQ(timePickerData("Pickup", 1000000, 2000000)["stime"], 1000000.0 + 259200);
    EXPECT_EQ(timePickerData("Delivery Date & Time", 0, 5)["title"], "Delivery Date & Time");
}

}  // namespace
