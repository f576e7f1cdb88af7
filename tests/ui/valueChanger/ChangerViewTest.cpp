// The value changer as a screen: what each showing applies, the refusals, the confirmation and
// the two callbacks. Screenshots go to the build's shots/valueChanger folder.
#include <gtest/gtest.h>

#include "_support/BuildDir.h"

#include <filesystem>
#include <optional>

#include "core/Navigation.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/native/System.h"
#include "engine/widget/Button.h"
#include "ui/common/CElements.h"
#include "ui/common/Screen.h"
#include "ui/valueChanger/ChangerView.h"

namespace {

// Only the resource directory is set; the other settings keep their defaults. Being a function, it
// can initialise the fixture's runtime member in place.
engine::RuntimeConfig withPictures() {
    engine::RuntimeConfig c;
    c.resourceDir = quillora::test::resourceDir();
    return c;
}

// The callbacks append to events as text, so one comparison shows which of them ran, with what, in
// which order and how often.
struct Changer : ::testing::Test {
    engine::HeadlessRuntime rt{withPictures()};
    std::vector<std::string> events;

    // The navigation stack and the alerts live outside the runtime, so they are cleared before and
    // after each test. A plain scene is entered first, and the 600 ms let its transition finish
    // before a changer opens on top.
    void SetUp() override {
        resetNavigation();
        engine::native::clearAlerts();
        rt.composer().registerScene(kChangerScene, [] { return std::make_unique<ChangerView>(); });
        rt.composer().registerScene("caller", [] { return std::make_unique<engine::Scene>(); });
        gotoScene("caller");
        rt.advance(600);
    }
    void TearDown() override {
        engine::native::clearAlerts();
        resetNavigation();
    }

    // The base request: 12 with two decimals, bounds 5 to 30. Tests change a copy, and have to
    // clear the bounds if their values lie outside them.
    ui::ChangerRequest radius() {
        ui::ChangerRequest r;
        r.name = "Service Radius";
        r.title = "Service Radius value";
        r.text = "Enter new value";
        r.confirm = "Service Radius Confirmation";
        r.value = 12;
        r.format = "%.2f";
        r.postfix = " miles";
        r.inputType = "decimal";
        r.min_value = 5;
        r.max_value = 30;
        r.align = "right";
        r.description = "Orders within this distance of your location are offered to you.";
        // to_string(2.0) is "2.000000" and the first five characters are kept, so the event for 2
        // written as "2" reads "update 2.000 2".
        r.updateCallback = [this](double n, const std::string& w, const AnswerGuard::Ticket&) {
            events.push_back("update " + std::to_string(n).substr(0, 5) + " " + w);
        };
        r.discardCallback = [this] { events.push_back("discard"); };
        return r;
    }
    // Takes the request by value, so a test can open the same one again. The cast is unchecked: it
    // holds only if the changer really is the current scene once the 600 ms are over.
    ChangerView* open(ui::ChangerRequest r) {
        EXPECT_TRUE(ui::openChanger(std::move(r)));
        rt.advance(600);
        return static_cast<ChangerView*>(rt.composer().currentScene());
    }
    // Types into the field and ends with its return key.
    void submit(ChangerView* v, const std::string& text) {
        // userType replaces the whole text rather than adding to it, so successive entries in one
        // test don't run together.
        v->field()->userType(text);
        v->field()->userSubmit();
        rt.advance(50);
    }
    // Gives "title: message" of the top alert, or an empty string when none is up, so one
    // comparison covers both cases.
    std::string alert() const {
        const auto* a = engine::native::topAlert();
        return a ? a->title + ": " + a->message : "";
    }
    // Buttons count from 1. A failed assertion here leaves only this helper; the calling test goes
    // on.
    void press(int button) {
        ASSERT_TRUE(engine::native::pressAlertButton(button));
        rt.advance(50);
    }
    void shot(const std::string& name) {
        const std::string dir = quillora::test::shotsDir("valueChanger");
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(rt.shot(dir + "/" + name + ".png"));
    }
};

TEST_F(Changer, ShowingAppliesTheRequestAndTheFieldStartsWithTheWrittenValue) {
    ChangerView* v = open(radius());
    ASSERT_EQ(rt.composer().getSceneName("current"), kChangerScene);
    EXPECT_EQ(v->bar()->top_txt->text(), "Service Radius");
    EXPECT_EQ(v->field()->text(), "12.00");
    EXPECT_EQ(v->field()->inputType, "decimal");
    EXPECT_EQ(v->field()->align, "right");
    EXPECT_EQ(v->field()->placeholder, "0.0");
    EXPECT_EQ(v->field()->returnKey, "done");
    EXPECT_TRUE(v->field()->isShown());
    shot("changer-radius");

    // A second request replaces every part of the first; "normal" is the plain keyboard.
    ui::ChangerRequest q;
    q.name = "Add Service";
    q.value = 2.5;
    // 2.5 with "%d" shows as "2". The alignment isn't set, so "left" below proves that the "right"
    // of the first request did not linger.
    q.format = "%d";
    q.prefix = "$";
    q.inputType = "normal";
    q.sideButtonProvider = [](const AnswerGuard::Ticket&) {
        return ui::CElements::getDeleteButton(nullptr);
    };
    v = open(q);
    EXPECT_EQ(v->bar()->top_txt->text(), "Add Service");
    EXPECT_EQ(v->field()->text(), "2");
    EXPECT_EQ(v->field()->inputType, "default");
    EXPECT_EQ(v->field()->align, "left");
    // Untouched: "2" is the starting value as shown, so it ends at once without an alert...
    q.discardCallback = [this] { events.push_back("discard"); };
    v = open(q);
    v->end();
    rt.advance(50);
    EXPECT_EQ(alert(), "");
    EXPECT_EQ(events, std::vector<std::string>{"discard"});
    // ... and leaving hides the native field, which floats above every scene.
    gotoScene("caller");
    rt.advance(600);
    // The view is read after its scene was left, so this relies on the composer keeping a scene
    // alive when another one takes over.
    EXPECT_FALSE(v->field()->isShown());
}

TEST_F(Changer, RefusalsExplainAndChangeNothing) {
    ChangerView* v = open(radius());
    submit(v, "");
    EXPECT_EQ(alert(), "Error: Please enter a number.");
    shot("changer-error");
    press(1);
    EXPECT_EQ(v->field()->text(), "");
    // These carry no correction, so closing the alert leaves the typed text in place for the
    // provider to mend.
    for (const char* junk : {"12abc", "inf", "nan", "0x1F"}) {
        submit(v, junk);
        EXPECT_EQ(alert(), "Error: \"" + std::string(junk) +
                               "\" is not a number. Please enter a number such as 2 or 2.5.");
        press(1);
        EXPECT_EQ(v->field()->text(), junk);
    }
    submit(v, "-6");
    EXPECT_EQ(alert(), "Error: Your value can't be negative.");
    press(1);
    // Out of bounds: closing the alert puts the bound into the field.
    submit(v, "30.5");
    EXPECT_EQ(alert(), "Error: Your value can't be more than 30");
    press(1);
    EXPECT_EQ(v->field()->text(), "30.00");
    submit(v, "4");
    EXPECT_EQ(alert(), "Error: Your value can't be less than 5");
    press(1);
    EXPECT_EQ(v->field()->text(), "5.00");
    // None of the refusals may reach a callback or leave the screen.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(rt.composer().getSceneName("current"), kChangerScene);
}

// The value is cut to its format before the question is asked: "2.7" with "%d" becomes "2" in the
// field, "2 lb" in the alert, and 2 with "2" in the callback. The provider so never agrees to one
// number while another is sent.
TEST_F(Changer, WhatIsConfirmedIsWhatIsSentAndOnlyOnce) {
    ui::ChangerRequest q = radius();
    q.format = "%d";
    q.value = 3;
    q.postfix = " lb";
    // With the radius bounds still set, "2.7" would be refused for being less than 5 and no
    // confirmation would appear.
    q.min_value.reset();
    q.max_value.reset();
    ChangerView* v = open(q);
    submit(v, "2.7");
    EXPECT_EQ(v->field()->text(), "2");
    EXPECT_EQ(alert(), "Service Radius Confirmation: 2 lb");
    shot("changer-confirm");
    // Ending again while the confirmation is up asks nothing more.
    v->end();
    // A second alert would let the same change be confirmed twice.
    EXPECT_EQ(engine::native::alertCount(), 1u);
    // Button 1 confirms, which runs the update callback and closes this showing to further ends.
    press(1);
    EXPECT_EQ(events, std::vector<std::string>{"update 2.000 2"});
    EXPECT_TRUE(v->confirmed());
    // However often the provider ends again, the value went once.
    submit(v, "5");
    v->end();
    rt.advance(50);
    EXPECT_EQ(alert(), "");
    EXPECT_EQ(events.size(), 1u);

    // A fresh showing takes ends again; "Discard Changes" calls the discard callback.
    v = open(q);
    EXPECT_FALSE(v->confirmed());
    // Written as "19", which differs from the starting "3", so the confirmation comes up and its
    // second button can be tried.
    submit(v, "19.99");
    press(2);
    EXPECT_EQ(events.back(), "discard");
}

// The alert outlives the showing that raised it: press still finds it after the reopening. Its
// answer must reach neither the old request's callback, which would send a value no longer on
// screen, nor the new one's, which never asked.
TEST_F(Changer, AnAlertOfAnEarlierShowingChangesNothing) {
    ChangerView* v = open(radius());
    submit(v, "20");
    ASSERT_EQ(alert(), "Service Radius Confirmation: 20.00 miles");
    // The changer is shown again (another caller) before the provider answers.
    ui::ChangerRequest other = radius();
    other.updateCallback = [this](double, const std::string&, const AnswerGuard::Ticket&) {
        events.push_back("other");
    };
    v = open(other);
    press(1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(v->confirmed());
}

// Covers two parts that a request may leave out, the draft and the side button, first present and
// then gone again in the same view.
TEST_F(Changer, ADraftStartsTheFieldAndTheSideButtonComesAndGoes) {
    ui::ChangerRequest q = radius();
    q.draft = "19.99";
    int deletes = 0;
    q.sideButtonProvider = [&deletes](const AnswerGuard::Ticket&) {
        return ui::CElements::getDeleteButton([&deletes] { ++deletes; });
    };
    ChangerView* v = open(q);
    EXPECT_EQ(v->field()->text(), "19.99");
    // The side button sits 80 left of the right edge and 50 below the status bar. The hit may be
    // the button itself or a piece inside it, hence the look at the parent.
    auto buttons =
        rt.touches().hitTest(ui::screen().screenRight - 80, ui::screen().statusBarHeight + 50);
    ASSERT_FALSE(buttons.empty());
    EXPECT_TRUE(dynamic_cast<engine::widget::Button*>(buttons.front()) ||
                dynamic_cast<engine::widget::Button*>(buttons.front()->parent()));
    // Focus is given to the field first, so that the null focus after the tap shows that tapping
    // the button takes the keyboard away.
    engine::native::setKeyboardFocus(v->field().get());
    rt.touch(engine::TouchPhase::Began, ui::screen().screenRight - 80,
             ui::screen().statusBarHeight + 50);
    rt.touch(engine::TouchPhase::Ended, ui::screen().screenRight - 80,
             ui::screen().statusBarHeight + 50);
    rt.advance(50);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(engine::native::keyboardFocus(), nullptr);
    // The draft is only the field's text: the starting value still decides what changed.
    submit(v, "12");
    // "12" is written "12.00", the same as the starting 12, so this ends as unchanged even though
    // the draft was 19.99.
    EXPECT_EQ(events, std::vector<std::string>{"discard"});

    q.draft.reset();
    q.sideButtonProvider = nullptr;
    v = open(q);
    EXPECT_EQ(v->field()->text(), "12.00");
    buttons =
        rt.touches().hitTest(ui::screen().screenRight - 80, ui::screen().statusBarHeight + 50);
    for (auto* o : buttons) EXPECT_EQ(dynamic_cast<engine::widget::Button*>(o), nullptr);
}

// A ticket stands for one showing of the changer. It stays current after the confirmation, while
// the provider still looks at that showing, and stops being current once the changer is shown
// afresh, so a late answer can tell whether it may still navigate.
TEST_F(Changer, OnceAValueIsConfirmedTheSideButtonWaitsAndItsAnswerKnowsWhereTheProviderIs) {
    ui::ChangerRequest q = radius();
    int deletes = 0;
    // Optional, because the ticket exists only once the update callback has run.
    std::optional<AnswerGuard::Ticket> sent;
    q.sideButtonProvider = [&deletes](const AnswerGuard::Ticket&) {
        return ui::CElements::getDeleteButton([&deletes] { ++deletes; });
    };
    q.updateCallback = [&sent](double, const std::string&, const AnswerGuard::Ticket& changer) {
        sent = changer;
    };
    const double x = ui::screen().screenRight - 80, y = ui::screen().statusBarHeight + 50;
    // A tap is a touch that begins and ends at the same point; the 50 ms give the button's action
    // time to run.
    auto tapSide = [&] {
        rt.touch(engine::TouchPhase::Began, x, y);
        rt.touch(engine::TouchPhase::Ended, x, y);
        rt.advance(50);
    };
    ChangerView* v = open(q);
    submit(v, "20");
    press(1);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->isCurrent());
    // Removing the item would race the change just confirmed.
    tapSide();
    // The tap landed on the button, yet its action must not run and no alert may explain why.
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(alert(), "");
    shot("changer-confirmed-side-button");
    // Shown afresh: the earlier answer no longer leads from here, and the button answers.
    open(q);
    EXPECT_FALSE(sent->isCurrent());
    tapSide();
    EXPECT_EQ(deletes, 1);
}

}  // namespace
