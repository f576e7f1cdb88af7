// The driver's commands on native fields and alerts, and how it splits a script line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/driver/Driver.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"

using namespace engine;

TEST(Driver, TypesSubmitsAndAnswersAlerts) {
    HeadlessRuntime rt;
    auto field = native::newTextField(400, 300, 600, 60);
    field->placeholder = "Type your email here";
    rt.stage()->insert(field);
    std::string submitted;
    field->addInputListener([&](const InputEvent& e) {
        if (e.phase == "submitted") {
            submitted = e.text;
            native::showAlert("Thanks", "We got " + e.text, {"Ok", "Again"});
        }
    });
    std::ostringstream out;
    Driver driver(rt, out, ::testing::TempDir());
    const int rc = driver.runText(
        "type \"Type your email here\" \"a b@c.d\"\n"
        "submit 1\n"
        "expect-alert Thanks\n"
        "expect-text \"We got a b@c.d\"\n"
        "alert Again\n");
    EXPECT_EQ(rc, 0) << out.str();
    EXPECT_EQ(submitted, "a b@c.d");
    EXPECT_EQ(native::alertCount(), 0u);

    std::ostringstream out2;
    Driver second(rt, out2, ::testing::TempDir());
    EXPECT_EQ(second.runText("type \"no such field\" x\n"), 1);
    EXPECT_NE(out2.str().find("FAIL line 1: no field on screen has the placeholder"),
              std::string::npos);
}

TEST(Driver, SplitsQuotedWords) {
    std::string error;
    EXPECT_EQ(Driver::split("tap \"Forgot your password?\"  # comment", &error),
              (std::vector<std::string>{"tap", "Forgot your password?"}));
    EXPECT_EQ(Driver::split("type 2 \"say \\\"hi\\\"\"", &error),
              (std::vector<std::string>{"type", "2", "say \"hi\""}));
    EXPECT_EQ(Driver::split("type 1 \"two\\nlines \\\\n\" a\\nb", &error),
              (std::vector<std::string>{"type", "1", "two\nlines \\n", "a\\nb"}));
    Driver::split("tap \"open", &error);
    EXPECT_EQ(error, "unterminated quote");
}
