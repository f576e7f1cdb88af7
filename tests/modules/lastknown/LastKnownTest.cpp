#include "modules/lastknown/LastKnown.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>

#include "core/DateText.h"

namespace {

TEST(LastKnown, KeepsEachAnswerUnderItsCallAndFields) {
    EXPECT_EQ(LastKnown::key("orders/view", {{"order_id", 8}}), "orders/view?order_id=8");
    EXPECT_EQ(LastKnown::key("orders/all", {{"page", 0}, {"site_id", 1}}),
              LastKnown::key("orders/all", {{"site_id", 1}, {"page", 0}}));
    EXPECT_EQ(LastKnown::key("users/me", nullptr), "users/me?");

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/answers/7";
    setWallClock([] { return 1000.0; });
    {
        LastKnown answers(folder);
        answers.keep("a", "first");
        answers.keep("a", "second");
        answers.keep("b", "other");
    }
    setWallClock(nullptr);
    LastKnown again(folder);  // a new start reads what the last one kept
    ASSERT_TRUE(again.recall("a"));
    EXPECT_EQ(again.recall("a")->text, "second");
    EXPECT_DOUBLE_EQ(again.recall("a")->savedAt, 1000);
    EXPECT_FALSE(again.recall("c"));
    // A file changed behind the index is not an answer.
    std::filesystem::remove(folder + "/" + std::string(40, '0'));
    again.clear();
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(LastKnown(folder).recall("a"));
}

// The oldest answers go first once the cap is reached; one larger than half the cap is not
// kept, and does not leave an older answer of its key standing.
TEST(LastKnown, StaysUnderItsCapOldestFirst) {
    QTemporaryDir dir;
    LastKnown answers(dir.path().toStdString(), 100);
    double now = 1;
    setWallClock([&] { return now; });
    answers.keep("old", std::string(40, 'o'));
    now = 2;
    answers.keep("mid", std::string(40, 'm'));
    now = 3;
    answers.keep("new", std::string(40, 'n'));
    EXPECT_FALSE(answers.recall("old"));
    EXPECT_TRUE(answers.recall("mid"));
    EXPECT_TRUE(answers.recall("new"));
    EXPECT_LE(answers.bytes(), 100u);
    answers.keep("mid", std::string(60, 'x'));
    EXPECT_FALSE(answers.recall("mid"));
    EXPECT_TRUE(answers.recall("new"));
    setWallClock(nullptr);
}

}  // namespace
