/*
 * Puts one button on a help frame and leads from its release to an alert of contact methods, then
 * to the chosen one. The steps after the button are static and use no member of the view, so a
 * late answer to the alert needs no live view. Phone, text and mail leave through the system's
 * address handling, while the chat stays in the app as a web view scene.
 */
#include "ui/support/SupportView.h"

#include "config.h"
#include "core/Navigation.h"
#include "core/Utils.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "ui/common/ScrollDispatcher.h"
#include "ui/common/WebViewScene.h"

void SupportView::create(const engine::SceneParams&) {
    frame_ = std::make_unique<ui::HelpFrame>(view(), "Help");
    ui::HelpButton contactButton;
    contactButton.imageName = "contactSupport";
    contactButton.onRelease = [](const engine::TouchEvent&) { showContactChoice(); };
    frame_->addButtons({contactButton});
    // A vertical drag that starts on the button scrolls the screen instead.
    for (const auto& button : frame_->buttons())
        ui::dispatchScrollTouch(frame_->scrollView(), button);
}

void SupportView::showContactChoice() {
    engine::native::showAlert(kChoiceTitle, kChoiceMessage,
                              {"Call", "Text", "Email", "Live Chat", "Cancel"},
                              [](const engine::AlertEvent& e) {
                                  if (e.answered()) contact(e.index);
                              });
}

void SupportView::contact(int button) {
    const config::Settings& s = config::settings();
    // The numbers follow the order of the labels in showContactChoice, counted from 1: "Email" is
    // third there and arrives as 3. A label added or moved there needs the same change here.
    switch (button) {
        case 1:
            engine::native::openURL(Utils::telAddress(s.supportPhone));
            break;
        case 2:
            engine::native::openURL(Utils::smsAddress(s.supportPhone));
            break;
        case 3:
            engine::native::openURL(Utils::mailtoAddress(s.supportEmail, "", ""));
            break;
        case 4: {
            engine::SceneOptions o;
            o.params = {
                {"url", s.liveChatPage}, {"backScene", kSupportScene}, {"title", "Live Chat"}};
            gotoScene(kWebViewScene, o);
            break;
        }
        default:
            break;  // Cancel
    }
}
