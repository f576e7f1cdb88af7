/*
 * Drives native text fields, alerts and URL opening against a headless runtime that each test
 * builds for itself. What the app hears back from fields and alerts is queued, so a test acts,
 * checks that nothing has arrived yet, calls advance(0) and then compares the whole recorded
 * sequence. Queries such as isShown, topAlert and openedURLs answer at once and are read without
 * advancing the loop.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/native/System.h"

using namespace engine;

TEST(NativeFields, InputEventsArriveInOrderAfterTheCall) {
    HeadlessRuntime rt;
    auto email = native::newTextField(400, 300, 600, 60);
    auto pass = native::newTextField(400, 400, 600, 60);
    rt.stage()->insert(email);
    rt.stage()->insert(pass);
    std::vector<std::string> seen;
    // The listeners name their field without holding it: a field that kept itself alive
    // would never go.
    for (auto f : {email, pass})
        f->addInputListener([&seen, isEmail = f == email](const InputEvent& e) {
            // Indexed by the numeric value of the phase, so the words must stay in the enum's
            // order: value 2 gives "submitted".
            static const char* const kPhase[] = {"began", "editing", "submitted", "ended"};
            seen.push_back(std::string(isEmail ? "email " : "pass ") +
                           kPhase[static_cast<int>(e.phase)] + " " + e.text);
        });
    email->userType("a@b.c");
    email->userSubmit();
    EXPECT_TRUE(seen.empty());  // events are later events of the loop
    rt.advance(0);
    // Focus alone gives "pass began" with no text yet, hence the trailing space in the expected
    // string. The email field got its began event from userType, with no focus call.
    pass->userFocus();
    pass->userType("secret");
    native::setKeyboardFocus(nullptr);
    rt.advance(0);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"email began ", "email editing a@b.c",
                                        "email submitted a@b.c", "email ended a@b.c", "pass began ",
                                        "pass editing secret", "pass ended secret"}));
    email->setText("typed by the app");
    rt.advance(0);
    EXPECT_EQ(seen.size(), 7u);  // setting the text is not an input event
}

TEST(NativeFields, ShownOnlyOnTheStageAndWhileVisible) {
    HeadlessRuntime rt;
    auto group = Group::create();
    auto f = native::newTextField(0, 0, 100, 40);
    group->insert(f);
    EXPECT_FALSE(f->isShown());
    rt.stage()->insert(group);
    EXPECT_TRUE(f->isShown());
    group->setVisible(false);
    EXPECT_FALSE(f->isShown());
    group->setVisible(true);
    // The group is visible again by now, so this isShown depends on the stage alone. The local
    // pointer still holds the field, so an empty liveFields shows that the list does not go by the
    // object's lifetime.
    f->removeSelf();
    EXPECT_FALSE(f->isShown());
    EXPECT_TRUE(native::liveFields().empty());
}

TEST(Alerts, QueueOneAtATimeAndReportTheOneBasedIndex) {
    HeadlessRuntime rt;
    std::vector<std::string> results;
    auto record = [&results](const std::string& name) {
        // The name is copied into the callback, because the string passed to record is gone by the
        // time the alert completes.
        return [&results, name](const AlertEvent& e) {
            results.push_back(name + (e.answered() ? " clicked " : " cancelled ") +
                              std::to_string(e.index));
        };
    };
    native::showAlert("First", "one", {"Ok"}, record("first"));
    const auto second = native::showAlert("Second", "two", {"No", "Yes"}, record("second"));
    native::showAlert("Third", "three", {"A", "B", "C", "D", "E", "F"}, record("third"));
    ASSERT_NE(native::topAlert(), nullptr);
    EXPECT_EQ(native::topAlert()->title, "First");
    // A press outside the button range changes nothing: "First" is still on top for the next press
    // to answer.
    EXPECT_FALSE(native::pressAlertButton(2));  // it has one button
    EXPECT_TRUE(native::pressAlertButton(1));
    EXPECT_EQ(native::topAlert()->title, "Second");
    native::pressAlertButton(2);
    EXPECT_EQ(native::topAlert()->buttons.size(), 5u);  // at most five buttons
    // A cancel reports index 0, which no button can have since they count from 1.
    native::cancelAlert(native::topAlert()->id);
    native::cancelAlert(second);  // already answered: nothing happens
    EXPECT_EQ(native::topAlert(), nullptr);
    EXPECT_TRUE(results.empty());  // completions are later events
    rt.advance(0);
    EXPECT_EQ(results, (std::vector<std::string>{"first clicked 1", "second clicked 2",
                                                 "third cancelled 0"}));
}

TEST(System, OpenURLAcceptsOnlyKnownSchemes) {
    HeadlessRuntime rt;
    EXPECT_TRUE(native::openURL("tel:5551234"));
    EXPECT_TRUE(native::openURL("mailto:help@example.com?subject=Hi"));
    EXPECT_TRUE(native::openURL("https://example.com/"));
    EXPECT_FALSE(native::openURL("file:///etc/passwd"));
    EXPECT_FALSE(native::openURL("javascript:alert(1)"));
    // The body is percent-encoded: a space becomes %20, and & becomes %26 so that it cannot be
    // read as the start of another parameter.
    EXPECT_TRUE(native::showSMSPopup({"5551234"}, "On my way & soon"));
    EXPECT_EQ(rt.openedURLs(),
              (std::vector<std::string>{"tel:5551234", "mailto:help@example.com?subject=Hi",
                                        "https://example.com/",
                                        "sms:5551234?body=On%20my%20way%20%26%20soon"}));
}
