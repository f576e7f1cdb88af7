// The guard that binds answers to their owner, its show and its subject: what a ticket says after
// each thing that can happen before its answer, the busy marks of changes sent, and bind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/AnswerGuard.h"

namespace {

using nlohmann::json;

TEST(AnswerGuard, ATicketFollowsItsShowItsSubjectAndItsOwner) {
    struct Case {
        const char* happened;  // after a ticket of a show of order 10 was taken
        std::function<void(std::unique_ptr<AnswerGuard>&)> then;
        bool current, subjectShown, alive;
    } cases[] = {
        {"nothing", [](auto&) {}, true, true, true},
        {"the screen was left", [](auto& g) { g->end(); }, false, false, true},
        {"order 12 is shown", [](auto& g) { g->begin(12); }, false, false, true},
        {"left, then order 10 opened again",
         [](auto& g) {
             g->end();
             g->begin(10);
         },
         false, true, true},
        {"order 10 shown again at once", [](auto& g) { g->begin(10); }, false, true, true},
        {"order 10 again, then left",
         [](auto& g) {
             g->begin(10);
             g->end();
         },
         false, false, true},
        {"the screen is gone", [](auto& g) { g.reset(); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.happened);
        auto guard = std::make_unique<AnswerGuard>();
        guard->begin(10);
        const AnswerGuard::Ticket ticket = guard->ticket();
        c.then(guard);
        EXPECT_EQ(ticket.isCurrent(), c.current);
        EXPECT_EQ(ticket.subjectShown(), c.subjectShown);
        EXPECT_EQ(ticket.alive(), c.alive);
        EXPECT_EQ(ticket.subject(), 10);
    }
    // An owner without shows: its tickets hold while it lives.
    auto controller = std::make_unique<AnswerGuard>();
    const AnswerGuard::Ticket t = controller->ticket();
    EXPECT_TRUE(t.isCurrent());
    controller.reset();
    EXPECT_FALSE(t.isCurrent());
    EXPECT_FALSE(AnswerGuard::Ticket().isCurrent());
    EXPECT_FALSE(AnswerGuard::Ticket().answered());
}

TEST(AnswerGuard, AChangeSentKeepsOnlyItsOwnSubjectAndKindBusyUntilItsAnswer) {
    AnswerGuard guard;
    guard.begin(5);
    const std::optional<AnswerGuard::Ticket> step = guard.send(5, "step");
    ASSERT_TRUE(step);
    EXPECT_FALSE(guard.send(5, "step")) << "a second tap on order 5 sends nothing";
    EXPECT_TRUE(guard.send(5, "cancel")) << "another kind of change is its own";

    // The provider goes to order 8: its step is free, order 5's mark stays.
    guard.end();
    guard.begin(8);
    EXPECT_FALSE(guard.busy(8, "step"));
    const std::optional<AnswerGuard::Ticket> other = guard.send(8, "step");
    ASSERT_TRUE(other);
    EXPECT_TRUE(guard.busy(5, "step"));

    // Order 5's answer frees order 5 only, though order 8 is on screen.
    EXPECT_TRUE(step->answered());
    EXPECT_FALSE(step->subjectShown());
    EXPECT_FALSE(guard.busy(5, "step"));
    EXPECT_TRUE(guard.busy(8, "step"));
    // Answering twice frees nothing sent later.
    guard.begin(5);
    const std::optional<AnswerGuard::Ticket> again = guard.send(5, "step");
    ASSERT_TRUE(again);
    EXPECT_TRUE(step->answered());
    EXPECT_TRUE(guard.busy(5, "step"));
    EXPECT_TRUE(again->subjectShown());
}

TEST(AnswerGuard, AnAnswerAfterItsOwnerIsGoneTouchesNothing) {
    auto guard = std::make_unique<AnswerGuard>();
    guard->begin(5);
    const std::optional<AnswerGuard::Ticket> sent = guard->send(5, "step");
    ASSERT_TRUE(sent);
    guard.reset();
    EXPECT_FALSE(sent->answered());
    EXPECT_FALSE(sent->subjectShown());
}

TEST(AnswerGuard, ABoundCallbackRunsOnlyWhileItsShowIsOn) {
    AnswerGuard guard;
    guard.begin(3);
    int runs = 0;
    std::function<void(const std::string&)> answer =
        guard.bind([&](const std::string& text) { runs += text == "ok" ? 1 : 100; });
    answer("ok");
    EXPECT_EQ(runs, 1);
    guard.begin(3);
    answer("ok");
    EXPECT_EQ(runs, 1) << "a later show of the same order is another show";
}

TEST(AnswerGuard, SubjectsAreOrderIdsAsNumbersOrNumericText) {
    struct Case {
        json id;
        AnswerGuard::Subject expected;
    } cases[] = {
        {12, 12},
        {12.0, 12},
        {"12", 12},
        {" 12 ", 12},
        {"x", std::nullopt},
        {12.5, std::nullopt},
        {json(), std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerGuard::subjectOf(c.id), c.expected) << c.id;
}

}  // namespace
