// The driver: its commands on native fields and alerts, a touch refused under an open alert, and
// how it splits a script line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/display/Text.h"
#include "engine/driver/Driver.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"

using namespace engine;

// The field's own listener opens the alert during submit, so expect-alert depends on submit having
// delivered the Submitted event first.
TEST(Driver, TypesSubmitsAndAnswersAlerts) {
    HeadlessRuntime rt;
    auto field = native::newTextField(400, 300, 600, 60);
    field->placeholder = "Type your email here";
    rt.stage()->insert(field);
    std::string submitted;
    field->addInputListener([&](const InputEvent& e) {
        if (e.phase == engine::InputPhase::Submitted) {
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

    // A separate stream keeps this failure apart from the first script's output. A failed line
    // makes runText return 1 and is reported by its number in the script, starting at 1.
    std::ostringstream out2;
    Driver second(rt, out2, ::testing::TempDir());
    EXPECT_EQ(second.runText("type \"no such field\" x\n"), 1);
    EXPECT_NE(out2.str().find("FAIL line 1: no field on screen has the placeholder"),
              std::string::npos);
}

TEST(Driver, SplitsQuotedWords) {
    std::string error;
    // Quotes group words and are dropped, and an unquoted # ends the line.
    EXPECT_EQ(Driver::split("tap \"Forgot your password?\"  # comment", &error),
              (std::vector<std::string>{"tap", "Forgot your password?"}));
    EXPECT_EQ(Driver::split("type 2 \"say \\\"hi\\\"\"", &error),
              (std::vector<std::string>{"type", "2", "say \"hi\""}));
    // In the script text, the quoted word holds \n, read as a line feed, and \\n, read as a
    // backslash followed by n. Outside quotes, a\nb keeps its backslash.
    EXPECT_EQ(Driver::split("type 1 \"two\\nlines \\\\n\" a\\nb", &error),
              (std::vector<std::string>{"type", "1", "two\nlines \\n", "a\\nb"}));
    Driver::split("tap \"open", &error);
    EXPECT_EQ(error, "unterminated quote");
}

// While an alert is open, a script cannot reach the screen under it: tap, tap-at, drag, type
// and submit fail naming the alert, touch nothing, and leave the alert up; once it is answered
// they work.
TEST(Driver, TouchesUnderAnOpenAlertFailAndChangeNothing) {
    HeadlessRuntime rt;
    auto button = display::newText("Press me", {"system", 40});
    button->setPosition(400, 700);
    rt.stage()->insert(button);
    int presses = 0, touches = 0;
    button->addTapListener([&](const TapEvent&) { return ++presses > 0; });
    button->addTouchListener([&](const TouchEvent&) { return ++touches > 0; });
    auto field = native::newTextField(400, 300, 600, 60);
    field->placeholder = "Note";
    rt.stage()->insert(field);
    native::showAlert("Error!", "The page could not be loaded", {"OK"});
    rt.advance(10);

    for (const std::string line : {"tap \"Press me\"", "tap-at 400 700", "drag 400 700 400 500",
                                   "type Note hello", "submit Note"}) {
        std::ostringstream out;
        Driver driver(rt, out, ::testing::TempDir());
        EXPECT_EQ(driver.runText(line + "\n"), 1) << line;
        const std::string command = line.substr(0, line.find(' '));
        EXPECT_NE(out.str().find("FAIL line 1: " + command +
                                 " under the open alert \"Error!\": "
                                 "an alert takes every touch, answer it first (alert BUTTON)"),
                  std::string::npos)
            << out.str();
    }
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(field->text(), "");
    ASSERT_NE(native::topAlert(), nullptr);
    EXPECT_EQ(native::topAlert()->title, "Error!");

    std::ostringstream out;
    Driver driver(rt, out, ::testing::TempDir());
    // The alert has to be gone before the second line of the same script runs. Exactly one press
    // shows that the refused taps were not kept for later.
    EXPECT_EQ(driver.runText("alert OK\ntap \"Press me\"\n"), 0) << out.str();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(native::alertCount(), 0u);
}

// A command the app adds runs its lines with the arguments in place (quotes, backslashes and
// line feeds arriving whole), shows its secret arguments as ***, names the line that failed,
// and cannot take a name of the driver's own.
TEST(Driver, ScriptCommandsRunTheirLinesWithTheArguments) {
    HeadlessRuntime rt;
    auto email = native::newTextField(400, 300, 600, 60);
    auto password = native::newTextField(400, 400, 600, 60);
    rt.stage()->insert(email);
    rt.stage()->insert(password);
    // WHO is a prefix of WHO2, so $WHO2 must be matched as a whole name, not as $WHO followed by
    // 2. The blank line and the comment in the body are skipped.
    addScriptCommand({.name = "fill",
                      .parameters = {"WHO", "WHO2"},
                      .body = "type 1 $WHO\n\n  # a comment\ntype 2 $WHO2\nexpect-text $WHO",
                      .secret = {"WHO2"}});
    addScriptCommand({.name = "check", .parameters = {"TEXT"}, .body = "expect-text $TEXT"});
    addScriptCommand({.name = "wait", .parameters = {}, .body = "dump", .secret = {}});

    std::ostringstream out;
    Driver driver(rt, out, ::testing::TempDir());
    // After the C++ and script escapes, the second argument is s3, a backslash, cr, a line feed
    // and et. Pasted into the body as raw text, it would break the type line in two.
    EXPECT_EQ(driver.runText("fill \"Ann \\\"A\\\" Lee\" \"s3\\\\cr\\net\"\nwait 5\n"), 0)
        << out.str();
    EXPECT_EQ(email->text(), "Ann \"A\" Lee");
    EXPECT_EQ(password->text(), "s3\\cr\net");
    // The echo quotes and escapes the visible argument again, and its number counts lines of the
    // script, not of the command's body.
    EXPECT_NE(out.str().find("ok 1: fill \"Ann \\\"A\\\" Lee\" ***\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("s3"), std::string::npos) << "the secret never shows";
    EXPECT_NE(out.str().find("ok 2: wait 5\n"), std::string::npos) << "still the driver's wait";

    // The first case gives one argument where two are needed, and the message lists the parameter
    // names. The second fails inside check and names the script line, the command and the expanded
    // body line.
    const struct {
        const char* script;
        const char* failure;
    } failures[] = {
        {"fill a\n", "FAIL line 1: fill needs WHO WHO2"},
        {"fill nobody secret\ncheck nowhere\n", "FAIL line 2: check: expect-text \"nowhere\": "},
    };
    // The commands added above are known to these new drivers too, so they are not tied to one
    // Driver object.
    for (const auto& c : failures) {
        std::ostringstream failed;
        Driver again(rt, failed, ::testing::TempDir());
        EXPECT_EQ(again.runText(c.script), 1) << c.script;
        EXPECT_NE(failed.str().find(c.failure), std::string::npos) << failed.str();
        EXPECT_EQ(failed.str().find("secret"), std::string::npos) << failed.str();
    }
}
