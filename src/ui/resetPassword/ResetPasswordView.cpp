/*
 * Lays out the password-reset screen and runs its single request. The keyboard's submit and the
 * reset button both lead to askForConfirmation, which sends the typed address only after the user
 * confirms, and the reply goes to onAnswer. The e-mail field is created hidden, and show and hide
 * switch it on and off with the screen. The layout helpers work from the shared screen metrics,
 * which create refreshes before it calls them.
 */
#include "ui/resetPassword/ResetPasswordView.h"

#include "Services/UserApi.h"
#include "config.h"
#include "core/Consts.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "core/ScreenMetrics.h"
#include "core/UtilsActions.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "engine/widget/Button.h"
#include "ui/common/CElements.h"
#include "ui/common/LoginBackdrop.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"
#include "ui/common/UIBuilder.h"

namespace CE = ui::CElements;

namespace {

double statusBar() {
    // Read from the device at each call, not stored, so the header uses the height that holds when
    // it is built.
    return engine::Runtime::current().device().statusBarHeight;
}

// The top: the back button (to the login screen), the logo and the title.
void addHeader(ui::UIBuilder& b) {
    engine::widget::ImageButtonOptions back;
    back.defaultFile = "images/Create Order/backIcn@3x.png";
    back.overFile = "images/Create Order/backIcnOVER@3x.png";
    back.width = 55;
    back.height = 55;
    back.left = screenLeft + 55;
    back.top = screenTop + statusBar() + 10;
    back.onEvent = [](const engine::TouchEvent& e) {
        // Acts only when the touch ends, so one tap changes the scene once. The keyboard is
        // dropped before leaving.
        if (e.phase != engine::TouchPhase::Ended) return;
        kbdown();
        gotoScene(kLoginScene);
    };
    b.gotoRoot().add(engine::widget::newImageButton(back));

    // Anchored by its top right corner, so the logo's right edge stays 70 from the screen's right
    // edge whatever its height.
    b.gotoRoot()
        .addImage("new-images/qvs_logo_light.png")
        .fitX(300)
        .anchor(1, 0)
        .position(screenLeft + screenWidth - 70, screenTop + statusBar() + 20);
    b.gotoRoot()
        .addText("PASSWORD RESET", ui::type().resetTitle)
        .anchor(0.5, 0)
        .position(centerX, screenTop + 220)
        .textColor(ui::palette().text.resetTitle);
}

// "DON'T HAVE AN ACCOUNT?  SIGN UP", centred as a pair near the bottom.
void addSignUpRow(ui::UIBuilder& b) {
    auto question = engine::display::newText("DON'T HAVE AN ACCOUNT?", ui::type().resetQuestion);
    question->setColor(ui::palette().text.resetQuestion);
    engine::widget::LabelButtonOptions signup;
    signup.label = "SIGN UP";
    signup.labelColor = ui::palette().button.resetSignUp.label;
    signup.font = ui::palette().button.resetSignUp.font;
    signup.onEvent = [](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended)
            engine::native::openURL(config::settings().demoRequestPage);
    };
    auto signupButton = engine::widget::newLabelButton(signup);
    const double gap = 14;
    // The pair is centred as one piece, so both texts must be measured before either is placed.
    // With a question 300 wide, a label 100 wide and centerX at 320, the pair is 414 wide: the
    // question runs from 113 to 413 and the label from 427 to 527.
    const double pairWidth = question->width() + gap + signupButton->labelText()->width();
    const double rowY = screenTop + screenHeight - 70;
    question->setAnchor(0, 0.5);
    question->setPosition(centerX - pairWidth / 2, rowY);
    b.gotoRoot().add(question);
    // The button is placed by its centre, unlike the question, which is placed by its left edge.
    // That is why half of the label's width is added.
    signupButton->setPosition(
        centerX - pairWidth / 2 + question->width() + gap + signupButton->labelText()->width() / 2,
        rowY);
    b.gotoRoot().add(signupButton);
}

}  // namespace

void ResetPasswordView::create(const engine::SceneParams&) {
    // Has to come first: the helpers below read screenLeft, screenTop and the other metrics as
    // they place things.
    refreshScreenMetrics();
    ui::UIBuilder b;
    b.setRoot(view());
    ui::addLoginBackdrop(b, ui::CoverFit::Fit);
    addHeader(b);
    addEmailForm(b);
    addSignUpRow(b);
}

// The form: the e-mail label, field and line, the support address and the reset button.
void ResetPasswordView::addEmailForm(ui::UIBuilder& b) {
    const double left = screenLeft, top = screenTop, w = screenWidth, h = screenHeight;
    const double labelY = top + h * 0.3;
    b.gotoRoot()
        .addText("EMAIL", ui::type().loginLabel)
        .anchor(0, 0)
        .position(left + 66, labelY)
        .textColor(ui::palette().text.loginLabel);

    email_ = CE::getLoginEmailField([this](const engine::InputEvent& e) {
        // The keyboard's submit key does the same as the reset button, confirmation included.
        if (e.phase == engine::InputPhase::Submitted) askForConfirmation();
    });
    email_->returnKey = "done";
    email_->setAnchor(0, 0);
    email_->setPosition(left + 70, labelY + 60);
    // Stays hidden until show, so the field does not appear before the screen does.
    email_->setVisible(false);
    b.gotoRoot().add(email_);

    // Follows the field's real height. With labelY at 300 and a field 50 high, the field starts at
    // 360, the line lies at 450 and the support text starts at 700.
    const double lineY = labelY + 60 + email_->height() + 40;
    b.gotoRoot()
        .addImage("images/Login/line@3x.png")
        .fitX(w - 140)
        .anchor(0, 0)
        .position(left + 70, lineY);
    b.gotoRoot()
        .addText("For additional support please email " + config::settings().supportEmail,
                 ui::type().loginLabel, w - 140, 200)
        .anchor(0, 0)
        .position(left + 70, lineY + 250)
        .textColor(ui::palette().text.loginLabel);

    engine::widget::ImageButtonOptions reset;
    reset.defaultFile = "images/Login/resetPwdBtn@3x.png";
    reset.overFile = "images/Login/resetPwdBtnOVER@3x.png";
    reset.onEvent = [this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) askForConfirmation();
    };
    auto resetButton = engine::widget::newImageButton(reset);
    // The width is fitted before the position is set, because the position depends on the fitted
    // height. On a screen 1000 high with top at 0, a button 80 high is centred at 820, which puts
    // its upper edge at 780.
    b.gotoRoot().add(resetButton).fitX(w - 140);
    resetButton->setPosition(centerX, top + h * 0.78 + resetButton->contentHeight() / 2);
}

void ResetPasswordView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    email_->setVisible(true);
    // The scene can be shown again without being created again, so an address typed on an earlier
    // visit is cleared here.
    email_->setText("");
}

void ResetPasswordView::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    kbdown();
    email_->setVisible(false);
}

void ResetPasswordView::askForConfirmation() {
    kbdown();
    // Sent as typed; the server judges the address.
    const std::string email = email_->text();
    // The address is copied before the alert opens, so the request uses the text the user was
    // asked about even if the field changes meanwhile.
    engine::native::showAlert(
        "Confirmation", "Are you sure you want to reset your passoword?", {"Continue", "Cancel"},
        life_.whileAlive([this, email](const engine::AlertEvent& e) {
            // Only the first button, Continue, sends the request. Cancel and any other ending of
            // the alert leave the typed text in place.
            if (!e.pressed(1)) return;
            engine::native::setActivityIndicator(true);
            UserApi::init().resetPassword(
                email, [this, alive = life_.ticket()](const nlohmann::json& reply, RequestId) {
                    // Switched off before the ticket is checked, since the indicator does not
                    // belong to this screen and would otherwise keep running after the screen is
                    // gone.
                    engine::native::setActivityIndicator(false);
                    if (alive.alive()) onAnswer(reply);
                });
        }));
}

void ResetPasswordView::onAnswer(const nlohmann::json& reply) {
    // The reply may be anything, even not an object, so its shape is tested before a key is read.
    // A missing status, or one that is not text, counts as failure.
    const nlohmann::json* status =
        reply.is_object() && reply.contains("status") ? &reply["status"] : nullptr;
    if (status && status->is_string() && status->get<std::string>() == "ok") {
        engine::native::showAlert(
            "Sucess", "We have sent you an email with a link to reset your password.", {"OK"});
    } else {
        // The server's own message is preferred, and envelopeFailureText supplies one when there
        // is none. A message "Unknown address." ends up between the fixed opening sentence and the
        // advice to try again.
        std::string message;
        if (reply.is_object() && reply.contains("message") && reply["message"].is_string())
            message = reply["message"].get<std::string>();
        else
            message = envelopeFailureText(reply);
        engine::native::showAlert("Error",
                                  "There was a problem resetting your password. " + message +
                                      " Please try again or contact Quillora support.",
                                  {"OK"});
    }
    // Emptied after success and failure alike, so a new attempt starts with typing the address
    // again.
    email_->setText("");
}
