/*
 * Builds the sign-in form and carries out the sign-in. create() lays everything out with the text
 * fields, the error sign and its cause hidden; show() reveals and fills the fields, and hide()
 * puts them away. proceed() checks the e-mail, hands both values to AuthModule, and either moves
 * to the dashboard, shows the cause of the failure, or raises an alert for a wrong role. show(),
 * hide() and proceed() use the fields without a null check, so create() must have run first.
 */
#include "ui/login/LoginView.h"

#include "config.h"
#include "core/Consts.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "core/ScreenMetrics.h"
#include "core/UtilsActions.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "modules/auth/AuthModule.h"
#include "ui/common/CElements.h"
#include "ui/common/LoginBackdrop.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"
#include "ui/common/UIBuilder.h"

namespace CE = ui::CElements;

void LoginView::create(const engine::SceneParams&) {
    accessTitle = "Log in";  // its first texts are the fields' labels
    // Must come before the next line, which copies the shared screen values it refreshes.
    refreshScreenMetrics();
    const double left = screenLeft, top = screenTop, w = screenWidth, h = screenHeight;
    const double statusBar = engine::Runtime::current().device().statusBarHeight;

    ui::UIBuilder b;
    b.setRoot(view());
    ui::addLoginBackdrop(b, ui::CoverFit::Stretch);

    b.gotoRoot().add(CE::getLoginBackButton([] { gotoScene(kWelcomeScene); }));

    b.gotoRoot()
        .addImage("new-images/qvs_logo_light.png")
        .fitX(300)
        .anchor(1, 0)
        .position(left + w - 70, top + statusBar + 20);

    const double fieldLeft = left + 70;
    const double labelLeft = left + 66;
    // y walks down the form, and label() captures it by reference, so each label lands at the y of
    // the moment of the call. Starting at 600 with a field 80 high, the label is at 600, the field
    // at 660, the line at 750 and the next label at 820.
    double y = top + h * 0.3;
    auto label = [&](const std::string& text) {
        b.gotoRoot()
            .addText(text, ui::type().loginLabel)
            .anchor(0, 0)
            .position(labelLeft, y)
            .textColor(ui::palette().text.loginLabel);
    };
    auto underline = [&](double atY) {
        b.gotoRoot()
            .addImage("images/Login/line@3x.png")
            .fitX(w - 140)
            .anchor(0, 0)
            .position(fieldLeft, atY);
    };

    label("EMAIL");
    // The callback is made before password_ exists, hence the null test inside it.
    email_ = CE::getLoginEmailField([this](const engine::InputEvent& e) {
        // The "next" key moves on to the password.
        if (e.phase == engine::InputPhase::Submitted && password_)
            engine::native::setKeyboardFocus(password_.get());
    });
    email_->setAnchor(0, 0);
    email_->setPosition(fieldLeft, y + 60);
    // Both fields stay hidden until show() runs.
    email_->setVisible(false);
    b.gotoRoot().add(email_);
    y += 60 + email_->height() + 10;
    underline(y);

    y += 70;
    label("PASSWORD");
    // Submitting the password only closes the keyboard; signing in takes the proceed button.
    password_ = CE::getLoginPassField([](const engine::InputEvent& e) {
        if (e.phase == engine::InputPhase::Submitted) kbdown();
    });
    password_->setAnchor(0, 0);
    password_->setPosition(fieldLeft, y + 60);
    password_->setVisible(false);
    b.gotoRoot().add(password_);
    y += 60 + password_->height() + 10;
    underline(y);

    // Right-aligned under the password line (the constructor's own left edge would run off
    // the screen at this font size).
    auto restore = CE::getLoginRestoreButton([] { gotoScene(kResetPasswordScene); });
    restore->setPosition(left + w - 70 - restore->width() / 2, y + 55);
    b.gotoRoot().add(restore);

    b.gotoRoot()
        .addImage("images/Login/errorMsg@3x.png")
        .fitX(w - 140)
        .position(centerX, y + 175)
        .isVisible(false)
        .setTag("errorSign");
    // Fetched right after the sign is added, while it is still the builder's current object. Its
    // height is needed below to place the cause.
    error_ = b.getCurrentObject();
    cause_ = engine::display::newText("", ui::type().loginError, w - 140, 0, "center");
    cause_->setColor(ui::palette().text.loginError);
    cause_->setAnchor(0.5, 0);
    // The sign is centred on y + 175 and the cause hangs from its top edge, so a sign 60 high puts
    // the cause at y + 175 + 30 + 16 = y + 221.
    cause_->setPosition(centerX, y + 175 + error_->height() / 2 + 16);
    cause_->setVisible(false);
    cause_->accessLive = true;  // a screen reader reads the cause out as it shows
    b.gotoRoot().add(cause_);

    b.gotoRoot().add(CE::getLoginProceedButton([this] { proceed(); }));
}

void LoginView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    email_->setVisible(true);
    password_->setVisible(true);
    // Every showing starts from the stored e-mail and an empty password, replacing whatever was
    // typed before.
    email_->setText(AuthModule::getInstance().email().value_or(""));
    password_->setText("");
}

void LoginView::hide(engine::Phase phase) {
    // The keyboard closes as the scene starts to leave, but the fields disappear only once it has
    // left, so they stay visible through the transition.
    if (phase == engine::Phase::Will) {
        kbdown();
        return;
    }
    email_->setVisible(false);
    password_->setVisible(false);
}

void LoginView::hideError() {
    if (error_) error_->setVisible(false);
    if (cause_) cause_->setVisible(false);
}

void LoginView::showError(LoginFailure cause) {
    if (error_) error_->setVisible(true);
    if (!cause_) return;
    cause_->setText(loginFailureText(cause));
    cause_->setVisible(true);
}

// hideError() leaves the old text in place, so visibility decides whether there is a cause to
// report.
std::string LoginView::errorCause() const {
    return cause_ && cause_->isVisible() ? cause_->text() : "";
}

void LoginView::proceed() {
    const std::string typed = email_->text();
    const std::string password = password_->text();
    hideError();

    const auto first = typed.find_first_not_of(" \t\r\n\f\v");
    // An e-mail that is empty or only white space stops here and no request goes out.
    if (first == std::string::npos) {
        showError(LoginFailure::NoEmail);
        return;
    }
    const auto last = typed.find_last_not_of(" \t\r\n\f\v");
    const std::string email = typed.substr(first, last - first + 1);

    engine::native::setActivityIndicator(true);
    // The answer may come after this scene is gone. The indicator is not part of the scene and is
    // stopped in either case, but showError() touches members and runs only while the ticket is
    // alive.
    auto failed = [this, alive = life_.ticket()](LoginFailure cause) {
        engine::native::setActivityIndicator(false);
        if (alive.alive()) showError(cause);
    };
    AuthModule::getInstance().loginUser(
        email, password,
        {.onLogin =
             [] {
                 engine::native::setActivityIndicator(false);
                 // Screens left behind are built again for the signed-in user.
                 engine::Runtime::current().composer().removeHidden();
                 gotoScene(kDashboardScene);
             },
         .onInvalidData = [failed] { failed(LoginFailure::Refused); },
         .onError =
             [failed](const std::string& message) {
                 // onInvalidData brings no message and maps straight to Refused, while here the
                 // cause must be worked out from the text and the server setting as it is when the
                 // answer arrives.
                 failed(loginFailureOf(message, config::secureEnough(config::settings().server)));
             },
         .onWrongRole =
             [] {
                 // This outcome does not go through failed, so it must stop the indicator itself.
                 // The error sign stays hidden, as proceed() left it, and the alert alone tells
                 // the user.
                 engine::native::setActivityIndicator(false);
                 AuthModule::getInstance().saveStoredLogin(std::string(), std::nullopt);
                 engine::native::showAlert("Error", AuthModule::kWrongRoleText, {"Ok"});
             }});
}
