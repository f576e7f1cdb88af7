// The login screen in the running app against the development backend: the wrong-password
// sign, what is sent for e-mail and password.
#include <gtest/gtest.h>

#include "_support/RunningApp.h"
#include "config.h"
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

// The sign says "Could not sign you in" for every cause; the line under it tells which.
TEST_F(LoginScreen, TheLineUnderTheErrorSignTellsTheCause) {
    struct Case {
        const char* name;
        std::string server;  // "" = the development backend
        std::string email;
        std::string expected;
    };
    const Case cases[] = {
        {"wrong password", "", "guru@demo.quillora", "Please check your email and password."},
        {"no e-mail", "", "   ", "Please type your email."},
        // Plain http to a host that is not this machine: the app keeps the password.
        {"cleartext", "http://quillora.invalid/", "guru@demo.quillora",
         "The server address is not secure (https), so your password was not sent."},
        // Nothing listens on the discard port of this machine.
        {"connection", "http://127.0.0.1:9/", "guru@demo.quillora",
         "The server could not be reached. Please check your connection and try again."},
    };
    const std::string backend = sharedServer().baseUrl();
    for (const Case& c : cases) {
        LoginView& login = openLogin();
        config::mutableSettings().server = c.server.empty() ? backend : c.server;
        login.emailField()->setText(c.email);
        login.passwordField()->setText("not the password");
        login.proceed();
        rt->settle();
        config::mutableSettings().server = backend;
        EXPECT_TRUE(login.errorSign()->isVisible()) << c.name;
        EXPECT_EQ(login.errorCause(), c.expected) << c.name;
        EXPECT_EQ(login.passwordField()->text(), "not the password") << c.name;
        login.emailField()->setText("guru@demo.quillora");
        login.proceed();
        EXPECT_EQ(login.errorCause(), "") << "hidden with the sign: " << c.name;
        rt->settle();
    }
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
