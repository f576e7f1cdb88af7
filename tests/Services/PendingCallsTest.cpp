// The actions kept under request ids: which answers succeed, and the answers that run nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Services/PendingCalls.h"

using nlohmann::json;

namespace {

TEST(PendingCalls, StatusOkSucceedsWithTheResultAndAnythingElseFailsWithTheMessage) {
    struct Case {
        json reply;
        std::optional<json> result;  // nothing: the failure action runs
        const char* message;
    };
    // json() is a present result that holds null, so an ok reply without a result must still run
    // the success action; nullopt means that action never ran. The number 200 is not the string
    // "ok", and without a message the text falls back to "Unknown error".
    const Case cases[] = {
        {{{"status", "ok"}, {"result", {{"n", 1}}}}, json{{"n", 1}}, ""},
        {{{"status", "ok"}}, json(), ""},
        {{{"status", "error"}, {"message", "No."}}, std::nullopt, "No."},
        {{{"status", 200}, {"result", 1}}, std::nullopt, "Unknown error"},
        {json::array({"ok"}), std::nullopt, "Unknown error"},
    };
    for (const Case& c : cases) {
        PendingCalls calls;
        std::optional<json> result;
        std::string message;
        // A wrong id replaces the result, so comparing the result below checks the id too.
        calls.keep(
            3, [&](const json& r, RequestId id) { result = id == 3 ? r : json("wrong id"); },
            [&](const std::string& m, RequestId) { message = m; });
        calls.answer()(c.reply, 3);
        EXPECT_EQ(result, c.result) << c.reply.dump();
        EXPECT_EQ(message, c.message) << c.reply.dump();
        EXPECT_EQ(calls.size(), 0u);
    }
}

TEST(PendingCalls, AnAnswerRunsItsActionsOnceAndOnlyWhileTheyAreKept) {
    auto calls = std::make_unique<PendingCalls>();
    int runs = 0;
    // Taken before anything is kept, so ids must be looked up when the callback runs.
    const ApiCallback answer = calls->answer();
    calls->keep(
        1, [&](const json&, RequestId) { ++runs; }, nullptr);
    calls->keep(
        2, [&](const json&, RequestId) { ++runs; }, nullptr);
    const json ok = {{"status", "ok"}};
    answer(ok, 7);  // not kept
    answer(ok, 1);
    answer(ok, 1);  // already answered
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(calls->size(), 1u);
    // Id 2 is still kept here, so the callback outlives its owner with an action pending.
    calls.reset();
    answer(ok, 2);  // its owner has gone
    EXPECT_EQ(runs, 1);
}

}  // namespace
