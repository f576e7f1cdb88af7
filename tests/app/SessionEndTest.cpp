// A token the service no longer accepts, met in the middle of work: the call's failure is
// shown, the app leads back to sign-in with the e-mail ready, and the note the provider was
// writing is still there once they have signed in again.
#include <gtest/gtest.h>

#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "engine/keystore/Keystore.h"
#include "ui/login/LoginView.h"

namespace {

class SessionEnd : public quillora::test::RunningApp {};

constexpr const char* kSignIn = R"(settle
tap login@3x.png
settle
type 1 guru@demo.quillora
type 2 demo1234
tap loginBtn@3x.png
settle
expect-scene src.ui.dashboard.DashboardView
)";

}  // namespace

TEST_F(SessionEnd, ARefusedTokenLeadsBackToSignInAndTheNoteWaits) {
    start(sharedServer().baseUrl());
    ASSERT_EQ(run(kSignIn), "");
    ASSERT_EQ(run(R"(link vellomar://orders/5
settle
tap Info
settle
tap basic-plus.png
wait 300
type "Type anything here..." "Gate code 4411"
)"),
              "");
    // The service stops accepting the token (it expired, or was revoked elsewhere).
    AuthModule::getInstance().saveStoredLogin("guru@demo.quillora", "no-longer-valid");
    ASSERT_EQ(run(R"(tap tick.png
settle
expect-alert Error
expect-scene src.ui.login.LoginView
shot session-ended
alert Ok
)"),
              "");
    EXPECT_EQ(engine::native::topAlert(), nullptr);
    EXPECT_FALSE(globalUserModel);
    EXPECT_FALSE(engine::keystore::get(AuthModule::kTokenKey));
    auto* login = static_cast<LoginView*>(rt->composer().currentScene());
    EXPECT_EQ(login->emailField()->text(), "guru@demo.quillora");
    EXPECT_TRUE(
        engine::log::capturedContains("Signed out: the service no longer accepts the token"));
    // The back key leads to the welcome screen, not into the order of the ended session.
    ASSERT_EQ(run("back\nsettle\nexpect-scene welcome\ntap login@3x.png\nsettle\n"), "");

    // Signed in again, the note is as it was left.
    ASSERT_EQ(run(R"(type 2 demo1234
tap loginBtn@3x.png
settle
expect-scene src.ui.dashboard.DashboardView
link vellomar://orders/5
settle
tap Info
settle
tap basic-plus.png
wait 300
expect-text "Gate code 4411"
)"),
              "");
}
