/*
 * Lays out a two-page welcome screen that scrolls over a fixed backdrop, and fades the backdrop's
 * logo and tagline as the pages move up. create() puts the backdrop into the view, then the scroll
 * view, then fills the scroll content from top to bottom, with measured text heights deciding
 * where the next part starts. show() needs what create() stored: it sets the band's and the
 * scroll's height from the "Ready to start?" text and fades the logo in. Only when that fade is
 * complete does the scroll listener take over the opacity. stopFollowing() ends both the fade and
 * the following, and is shared by show(), hide() and destroy().
 */
#include "ui/welcome/WelcomeView.h"

#include "engine/core/AsciiText.h"

#include <algorithm>
#include <cctype>

#include "config.h"
#include "core/Consts.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "core/ScreenMetrics.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/native/System.h"
#include "engine/widget/Button.h"
#include "ui/common/CElements.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"
#include "ui/common/UIBuilder.h"

namespace {

// The settings are read at the tap, not when the buttons are built. Sign up and "REQUEST A DEMO"
// both lead here.
void openDemoRequestPage() {
    engine::native::openURL(config::settings().demoRequestPage);
}

// The white rounded buttons of the welcome pages; the action runs when the touch ends.
std::shared_ptr<engine::widget::Button> whiteButton(const std::string& label, double w,
                                                    double radius, const ui::ButtonStyle& style,
                                                    std::function<void()> action) {
    engine::widget::ShapeButtonOptions o;
    o.label = label;
    o.shape = engine::widget::ButtonShape::RoundedRect;
    o.width = w;
    // addSecondPageFoot() and addFirstPageButtons() count on this height: they place the button's
    // centre 50 below the y where its top should be.
    o.height = 100;
    o.cornerRadius = radius;
    o.emboss = true;
    o.fillColor = style.fill;
    o.labelColor = style.label;
    o.font = style.font;
    // The button outlives this call, so the handler owns the action.
    o.onEvent = [action = std::move(action)](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) action();
    };
    return engine::widget::newShapeButton(o);
}

// Leaves the new text as the builder's current object, so a caller can go on to position it and
// then measure it with getCurrentObject(). The anchor is the top-left corner unless the caller
// sets another, as the "Key Features" heading does.
ui::UIBuilder& pageText(ui::UIBuilder& b, const std::string& text, const engine::FontSpec& font,
                        double width = 0) {
    return b.gotoRoot()
        .addText(text, font, width)
        .anchor(0, 0)
        .textColor(ui::palette().text.welcomePageText);
}

// Behind the scroll view, fixed: the cover under its gradient, the logo and the tagline.
void addBackdrop(ui::UIBuilder& b, engine::ObjectRef& logo, engine::ObjectRef& tagline) {
    const double left = screenLeft, top = screenTop, w = screenWidth, h = screenHeight;
    b.addRect(w, h).anchor(0, 0).position(left, top).fillColor(ui::palette().underWelcomeCover);
    b.gotoRoot().addImage("new-images/qv-cover.png").fitXY(w, 2 * h).position(centerX, centerY);
    b.gotoRoot()
        .addRect(w, h)
        .anchor(0, 0)
        .position(left, top)
        .fill(ui::CElements::getLoginGradient())
        .alpha(ui::palette().veilOpacity);
    b.gotoRoot()
        .addImage("new-images/qvs_logo_light.png")
        .fitXY(w * 0.8, h)
        .anchor(0.5, 0)
        .position(centerX, top + 120)
        .setTag("logo");
    // Taken at once, because the next object added becomes the current one. followScroll() changes
    // the opacity through these two references.
    logo = b.getCurrentObject();
    b.gotoRoot()
        .addImage("new-images/washAndFoldText.png")
        .fitXY(w - 150, h)
        .position(centerX, centerY - 100)
        .setTag("tagline");
    tagline = b.getCurrentObject();
}

std::shared_ptr<engine::widget::ScrollView> newPagesScroll() {
    engine::widget::ScrollViewOptions so;
    so.left = screenLeft;
    so.top = screenTop;
    so.width = screenWidth;
    so.height = screenHeight;
    // The backdrop lies behind the scroll view and has to show through it.
    so.hideBackground = true;
    so.horizontalScrollDisabled = true;
    auto scroll = engine::widget::newScrollView(so);
    scroll->id = "welcomeScroll";
    return scroll;
}

// The first page's foot: log in and sign up side by side, "Learn More" under them.
void addFirstPageButtons(ui::UIBuilder& b, std::function<void()> learnMore) {
    // These positions count inside the scroll content, so the middle is w / 2 and not centerX.
    const double w = screenWidth, h = screenHeight, cx = w / 2;
    engine::widget::ImageButtonOptions lo;
    lo.defaultFile = "images/Welcome/login@3x.png";
    lo.overFile = "images/Welcome/loginOVER@3x.png";
    lo.onEvent = [](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) gotoScene(kLoginScene);
    };
    auto login = engine::widget::newImageButton(lo);
    b.gotoRoot().add(login).fitX(w * 0.4);
    // fitX() comes first because the position is worked out from the fitted size. The inner edges
    // end up 30 from the middle and the bottoms at h - 158: with w 750 and images 300 wide, log in
    // spans 45 to 345 and sign up 405 to 705.
    login->setPosition(cx - 30 - login->contentWidth() / 2, h - 158 - login->contentHeight() / 2);

    engine::widget::ImageButtonOptions su;
    su.defaultFile = "images/Welcome/signup@3x.png";
    su.overFile = "images/Welcome/signupOVER@3x.png";
    su.onRelease = [](const engine::TouchEvent&) { openDemoRequestPage(); };
    auto signup = engine::widget::newImageButton(su);
    b.gotoRoot().add(signup).fitX(w * 0.4);
    signup->setPosition(cx + 30 + signup->contentWidth() / 2,
                        h - 158 - signup->contentHeight() / 2);

    auto more = whiteButton("Learn More", w - 113, 19, ui::palette().button.welcomeLearnMore,
                            std::move(learnMore));
    // Centre at h - 75, so the button of height 100 runs from h - 125 to h - 25, which leaves 33
    // under the two images.
    more->setPosition(cx, h - 125 + 50);
    b.gotoRoot().add(more);
}

// The second page's three features from y on, each an icon, a title over a rule and a line of
// text. Returns the y under the last one.
double addFeatures(ui::UIBuilder& b, double y) {
    const double w = screenWidth;
    struct Feature {
        const char* icon;
        double boxW, boxH;
        const char* title;
        const char* description;
    };
    const Feature features[] = {
        {"new-images/welcome/1.png", 60, 300, "Efficient Order Management",
         "Receive new orders on the Quillora mobile app."},
        {"new-images/welcome/2.png", 70, 100, "Real Time Order Status",
         "Update order status from pickup through delivery."},
        {"new-images/welcome/3.png", 70, 70, "Built-in Client Payment Processing",
         "Process payment for completed orders."},
    };
    for (const Feature& f : features) {
        // Anchored at its right edge, so icons of different widths all end at x 140, 35 before the
        // text column.
        b.gotoRoot().addImage(f.icon).fitXY(f.boxW, f.boxH).anchor(1, 0).position(140, y);
        pageText(b, f.title, ui::type().welcomeFeatureTitle, w - 250).position(175, y);
        // Measured while the title is still the current object; the description added below takes
        // its place. A title that wraps thus pushes the rule and the description down.
        const double titleBottom = y + b.getCurrentObject()->contentHeight();
        // Starts with the text at 175 and stops 100 short of the right edge: with w 750 it is 475
        // wide and ends at 650.
        auto rule = engine::display::newRect(w - 100 - 175, 2);
        rule->setAnchor(0, 0);
        rule->setPosition(175, titleBottom + 6);
        rule->setFillColor(ui::palette().welcomeFeatureRule);
        b.gotoRoot().add(rule);
        pageText(b, f.description, ui::type().welcomeFeatureText, w - 250)
            .position(175, titleBottom + 20);
        // The gap of 100 is added after the last feature too, so the result is where the next part
        // can start. From y 500, a title 40 high and a description 30 high give 540 + 20 + 30 +
        // 100 = 690.
        y = titleBottom + 20 + b.getCurrentObject()->contentHeight() + 100;
    }
    return y;
}

// The second page's foot from y on: the web site's button, then "Ready to start?" with the demo
// request beside it. Returns the "Ready to start?" text.
engine::ObjectRef addSecondPageFoot(ui::UIBuilder& b, double y) {
    const double w = screenWidth, cx = w / 2;
    auto site =
        whiteButton("LEARN MORE AT " + engine::text::toUpperAscii(config::settings().webDomain),
                    w - 200, 22, ui::palette().button.welcomeWebSite,
                    [] { engine::native::openURL(config::settings().webSite); });
    site->setPosition(cx, y + 50);
    b.gotoRoot().add(site);
    // The button's own height, then a gap of 100.
    y += 100 + 100;

    b.gotoRoot()
        .addText("Ready to start?", ui::type().welcomeReady)
        .anchor(0.5, 0)
        .position(cx - 120, y)
        .textColor(ui::palette().text.welcomeReady)
        .setTag("ready");
    engine::ObjectRef ready = b.getCurrentObject();

    engine::widget::LabelButtonOptions demo;
    demo.label = "REQUEST A DEMO";
    demo.labelColor = ui::palette().button.welcomeDemo.label;
    demo.font = ui::palette().button.welcomeDemo.font;
    demo.onRelease = [](const engine::TouchEvent&) { openDemoRequestPage(); };
    auto demoButton = engine::widget::newLabelButton(demo);
    // Starts from the text's middle, adds half its width, a gap of 20 and half of this button.
    // With w 750, a text 200 wide and a button 240 wide: 255 + 100 + 20 + 120 = 495, so the button
    // spans 375 to 615.
    demoButton->setPosition(cx - 120 + ready->contentWidth() / 2 + 20 + demoButton->width() / 2,
                            y + ready->contentHeight() / 2);
    b.gotoRoot().add(demoButton);
    return ready;
}

}  // namespace

// The offset is negative when the content has moved up: -100 gives 0.75 and -400 gives 0. Pulled
// down to 50 it would be 1.125, which the clamp holds at 1.
double WelcomeView::fadeForOffset(double contentY) {
    return std::clamp(1 - (-contentY) / 400, 0.0, 1.0);
}

void WelcomeView::create(const engine::SceneParams&) {
    accessTitle = "Welcome";  // the screen shows its title as a picture
    // Must come before the first use of screenWidth and its companions, which the helpers above
    // read as well.
    refreshScreenMetrics();
    const double w = screenWidth, h = screenHeight;
    ui::UIBuilder b;
    b.setRoot(view());
    addBackdrop(b, logo_, tagline_);
    scroll_ = newPagesScroll();
    view()->insert(scroll_);

    // Inside the scroll view, x and y count from the screen's top-left corner.
    b.setRoot(scroll_->content());
    // Kept for show(), which makes the band reach 800 below the top of the "Ready to start?" text.
    // With h 1334 the band starts at 1034; if that text is at 2400, the height becomes 2166.
    bandTop_ = h - 300;
    b.addRect(w, 300).anchor(0, 0).position(0, bandTop_).fillColor(ui::palette().welcomeBand);
    band_ = b.getCurrentObject();
    addFirstPageButtons(b, [this, h] {
        engine::widget::ScrollToOptions to;
        // Moves the content up by one screen height, which brings the second page to the top.
        to.y = -h;
        scroll_->scrollToPosition(to);
    });

    pageText(b, "Key Features", ui::type().welcomeHeading).anchor(0.5, 0).position(w / 2, h + 100);
    const double featuresTop = h + 100 + b.getCurrentObject()->contentHeight() + 125;
    // addFeatures() runs first, and the y it returns is where the foot begins.
    ready_ = addSecondPageFoot(b, addFeatures(b, featuresTop));
}

void WelcomeView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    const double readyBottom = ready_->y() + ready_->contentHeight();
    // The band then lies behind the whole second page.
    band_->setSize(band_->width(), ready_->y() + 800 - bandTop_);
    // The scroll ends 25 under the text, well before the band does.
    scroll_->setScrollHeight(readyBottom + 25);

    // Cancels a fade still running from an earlier show and silences the listener, which would
    // otherwise overwrite the opacity during the new fade.
    stopFollowing();
    logo_->setAlpha(0);
    engine::transition::Params fade;
    fade.time = 300;
    fade.alpha = 1;
    // The handle is cleared because the fade is over and there is nothing left to cancel.
    // followScroll() runs at once, since the content may have moved during the fade while the
    // listener was idle.
    fade.onComplete = [this] {
        logoFade_ = 0;
        following_ = true;
        followScroll();
    };
    logoFade_ = engine::transition::to(logo_, fade);
    // Moves with the scroll only: a still screen has nothing to update.
    scroll_->contentListener = [this] {
        if (following_) followScroll();
    };
    // Returns to the first page in the same 300 that the logo takes to appear.
    engine::widget::ScrollToOptions back;
    back.y = 0;
    back.time = 300;
    scroll_->scrollToPosition(back);
}

void WelcomeView::hide(engine::Phase phase) {
    // The logo follows the scroll only while the screen is shown.
    if (phase == engine::Phase::Will) stopFollowing();
}

void WelcomeView::destroy() {
    // The fade's completion handler holds this, so it must not run once the view is gone.
    stopFollowing();
}

void WelcomeView::followScroll() {
    const double a = fadeForOffset(scroll_->getContentPosition().y);
    logo_->setAlpha(a);
    tagline_->setAlpha(a);
}

// Can be called in any state: a handle of 0 means that no fade is running, and a second call
// changes nothing.
void WelcomeView::stopFollowing() {
    if (logoFade_) engine::transition::cancel(logoFade_);
    logoFade_ = 0;
    following_ = false;
}
