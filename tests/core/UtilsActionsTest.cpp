/*
 * Checks the helpers that hand phone numbers, mail and links to the system, and those that empty a
 * group and put the keyboard away. The headless runtime records addresses in openedURLs() in the
 * order they were opened, so the tests compare text. The helpers take no runtime argument, so each
 * test creates one before calling them.
 */
#include <gtest/gtest.h>

#include "core/UtilsActions.h"
#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/NativeField.h"

TEST(UtilsActions, AddressesGoToTheSystemEncoded) {
    engine::HeadlessRuntime rt;
    Utils::makeCall("+1 555 0100");
    Utils::sendSMS("+1 555 0100");
    Utils::sendEmail("Support", "help@quillora.example", "", "");
    // Left bare, "#" would start a fragment and "&" a new mail field, cutting the subject or body
    // short.
    Utils::sendEmail("Support", "help@quillora.example", "Order #5", "Hi & bye");
    EXPECT_EQ(rt.openedURLs(),
              (std::vector<std::string>{
                  "tel:%2B1%20555%200100", "sms:%2B1%20555%200100",
                  "mailto:help@quillora.example?subject=&body=",
                  "mailto:help@quillora.example?subject=Order%20%235&body=Hi%20%26%20bye"}));
}

TEST(UtilsActions, LinkObjectsOpenOnEndedOnly) {
    engine::HeadlessRuntime rt;
    auto link = engine::display::newRect(10, 10);
    link->userData["link"] = std::string("https://quillora.example/");
    auto sms = engine::display::newRect(10, 10);
    // Without a link, the number in the options list is opened as an sms: address.
    sms->userData["options"] = std::vector<std::string>{"5550100"};
    engine::TouchEvent e;
    e.target = link.get();
    e.phase = engine::TouchPhase::Began;
    EXPECT_FALSE(openURL(e));
    e.phase = engine::TouchPhase::Ended;
    EXPECT_TRUE(openURL(e));
    e.target = sms.get();
    EXPECT_TRUE(openURL(e));
    EXPECT_EQ(rt.openedURLs(),
              (std::vector<std::string>{"https://quillora.example/", "sms:5550100"}));
}

TEST(UtilsActions, ClearGroupAndKeyboard) {
    engine::HeadlessRuntime rt;
    auto g = engine::Group::create();
    for (int i = 0; i < 3; ++i) g->insert(engine::display::newRect(1, 1));
    Utils::clearGroup(*g);
    EXPECT_EQ(g->numChildren(), 0u);
    auto field = engine::native::newTextField(0, 0, 100, 40);
    rt.stage()->insert(field);
    engine::native::setKeyboardFocus(field.get());
    EXPECT_TRUE(kbdown());
    EXPECT_EQ(engine::native::keyboardFocus(), nullptr);
}
