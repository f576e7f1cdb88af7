// The login screen in the running app against the development backend: the wrong-password
// sign, what is sent for e-mail and password.
#include <gtest/gtest.h>

#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "engine/native/System.h"
#include "ui/login/LoginView.h"

namespace {

class LoginScreen : public quillora::test::RunningApp {
  protected:
    void SetUp() override {
        RunningApp::SetUp();
        start(sharedServer().baseUrl());
    }
    LoginView& openLogin() {
        gotoScene(kLoginScene);
        rt->settle();
        auto* login = dynamic_cast<LoginView*>(rt->composer().currentScene());
        EXPECT_NE(login, nullptr);
        return *login;
    }
};

}  // namespace

TEST_F(LoginScreen, WrongPasswordShowsTheSignWhichASecondTryHidesUntilTheAnswer) {
    LoginView& login = openLogin();
    login.emailField()->setText("guru@demo.quillora");
    login.passwordField()->setText("not the password");
    login.proceed();
    EXPECT_TRUE(engine::native::activityIndicatorOn());
    rt->settle();
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    EXPECT_TRUE(login.errorSign()->isVisible());
    EXPECT_EQ(current(), kLoginScene);

    login.proceed();
    EXPECT_FALSE(login.errorSign()->isVisible()) << "hidden while the second answer is out";
    rt->settle();
    EXPECT_TRUE(login.errorSign()->isVisible());
    // The typed e-mail is remembered even though the sign-in failed.
    EXPECT_EQ(AuthModule::getInstance().email(), std::optional<std::string>("guru@demo.quillora"));
}

TEST_F(LoginScreen, AnEmailOfOnlySpacesSendsNothing) {
    LoginView& login = openLogin();
    const auto before = AuthModule::getInstance().email();
    login.emailField()->setText("  \t ");
    login.passwordField()->setText("demo1234");
    login.proceed();
    EXPECT_TRUE(login.errorSign()->isVisible());
    EXPECT_FALSE(engine::native::activityIndicatorOn());
    EXPECT_EQ(AuthModule::getInstance().email(), before) << "no sign-in was started";
}

TEST_F(LoginScreen, ThePasswordKeepsItsSpacesAndTheEmailLosesThem) {
    LoginView& login = openLogin();
    login.emailField()->setText(" guru@demo.quillora ");
    login.passwordField()->setText(" demo1234");
    login.proceed();
    rt->settle();
    EXPECT_EQ(current(), kLoginScene) << "the password was sent with its space";
    EXPECT_EQ(AuthModule::getInstance().email(), std::optional<std::string>("guru@demo.quillora"));
}
