// The support screen: the contact choice (call, text, mail, live chat) and a live chat that
// cannot load.
#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "engine/native/System.h"
#include "ui/common/Screen.h"
#include "ui/common/WebViewScene.h"
#include "ui/support/SupportView.h"

using quillora::test::DevServer;

namespace {
class SupportScreen : public quillora::test::RunningApp {};
}  // namespace

TEST_F(SupportScreen, ContactChoiceCallsTextsMailsAndChats) {
    DevServer server;
    // The plus sign and the spaces are there to show the escaping: in the tel and sms addresses
    // below "+" becomes %2B and a space becomes %20.
    start(server.baseUrl(), {{"support_phone", "+1 555 0100"}});
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    go(kDashboardScene);
    go(kSupportScene);
    auto* view = static_cast<SupportView*>(rt->composer().currentScene());
    // One button: the scroll height stays at its floor.
    EXPECT_DOUBLE_EQ(view->frame()->scrollView()->scrollHeight(), ui::screen().screenHeight - 140);
    // Choosing an entry closes the alert, so the button is tapped anew before each choice. run
    // returns an empty text when every step of the script held, and comparing with "" prints the
    // failure otherwise.
    EXPECT_EQ(run("expect-text Help\ntap contactSupport.png\nexpect-alert \"Contact Support\"\n"
                  "shot support-choice\nalert Call\nexpect-url tel:%2B1%20555%200100\n"
                  "tap contactSupport.png\nalert Text\nexpect-url sms:%2B1%20555%200100\n"
                  "tap contactSupport.png\nalert Email\n"
                  "expect-url mailto:support@quillora.example?subject=&body=\n"
                  "tap contactSupport.png\nalert Cancel\nexpect-scene support\n"),
              "");
    // A vertical drag that starts on the button belongs to the scroll view: no choice opens.
    EXPECT_EQ(run("drag 400 240 400 400\nwait 100\n"), "");
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(run("tap contactSupport.png\nalert \"Live Chat\"\nsettle\nexpect-scene webview\n"
                  "expect-text \"Live Chat\"\nshot live-chat\n"),
              "");
    // The cast is unchecked and relies on the script above having reached the web view.
    auto* web = static_cast<WebViewScene*>(rt->composer().currentScene());
    EXPECT_EQ(web->address(), config::settings().liveChatPage);
    EXPECT_FALSE(web->bar()->isLoading());
    EXPECT_EQ(alertTitle(), "");
    // Two steps back: the web view was opened on top of support, and support on top of the
    // dashboard.
    EXPECT_EQ(run("tap backIcn@3x.png\nsettle\nexpect-scene support\ntap backIcn@3x.png\nsettle\n"),
              "");
    EXPECT_EQ(current(), kDashboardScene);
}

TEST_F(SupportScreen, LiveChatThatCannotLoadShowsError) {
    DevServer server;
    // Nothing is expected to listen at this address, so the page load fails at the connection.
    start(server.baseUrl(), {{"live_chat_page", "http://127.0.0.1:1/"}});
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    go(kSupportScene);
    // Choice 4 is Live Chat, after Call, Text and Email. Calling contact directly skips the alert,
    // which the test above already covers.
    SupportView::contact(4);
    rt->settle();
    EXPECT_EQ(current(), kWebViewScene);
    EXPECT_EQ(alertTitle(), "Error!");
    // Closing the error leaves the user on the web view; it does not navigate back by itself.
    EXPECT_EQ(run("shot live-chat-error\nalert OK\nexpect-scene webview\n"), "");
}
