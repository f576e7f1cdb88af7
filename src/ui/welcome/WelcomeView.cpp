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
#include "ui/common/Paints.h"
#include "ui/common/UIBuilder.h"

namespace {

const engine::Color kBrandText = ui::hexColor("#005F86");

void openDemoRequestPage() {
    engine::native::openURL(config::settings().demoRequestPage);
}

// The white rounded buttons of the welcome pages; the action runs in the "ended" phase.
std::shared_ptr<engine::widget::Button> whiteButton(const std::string& label, double w,
                                                    double radius, engine::FontSpec font,
                                                    std::function<void()> action) {
    engine::widget::ShapeButtonOptions o;
    o.label = label;
    o.shape = engine::widget::ButtonShape::RoundedRect;
    o.width = w;
    o.height = 100;
    o.cornerRadius = radius;
    o.emboss = true;
    o.fillColor = {engine::Paint::solid({1, 1, 1, 1}), engine::Paint::solid(ui::grey(0.9))};
    o.labelColor = {kBrandText, kBrandText};
    o.font = std::move(font);
    o.onEvent = [action = std::move(action)](const engine::TouchEvent& e) {
        if (e.phase == "ended") action();
    };
    return engine::widget::newShapeButton(o);
}

}  // namespace

double WelcomeView::fadeForOffset(double contentY) {
    return std::clamp(1 - (-contentY) / 400, 0.0, 1.0);
}

void WelcomeView::create(const engine::SceneParams&) {
    refreshScreenMetrics();
    const double left = screenLeft, top = screenTop, w = screenWidth, h = screenHeight;

    ui::UIBuilder b;
    b.setRoot(view());
    b.addRect(w, h).anchor(0, 0).position(left, top).fillColorRGB("#4864EF");
    b.gotoRoot().addImage("new-images/qv-cover.png").fitXY(w, 2 * h).position(centerX, centerY);
    b.gotoRoot()
        .addRect(w, h)
        .anchor(0, 0)
        .position(left, top)
        .fill(ui::CElements::getLoginGradient())
        .alpha(0.8);
    b.gotoRoot()
        .addImage("new-images/qvs_logo_light.png")
        .fitXY(w * 0.8, h)
        .anchor(0.5, 0)
        .position(centerX, top + 120)
        .setTag("logo");
    logo_ = b.getCurrentObject();
    b.gotoRoot()
        .addImage("new-images/washAndFoldText.png")
        .fitXY(w - 150, h)
        .position(centerX, centerY - 100)
        .setTag("tagline");
    tagline_ = b.getCurrentObject();

    engine::widget::ScrollViewOptions so;
    so.left = left;
    so.top = top;
    so.width = w;
    so.height = h;
    so.hideBackground = true;
    so.horizontalScrollDisabled = true;
    scroll_ = engine::widget::newScrollView(so);
    scroll_->id = "welcomeScroll";
    view()->insert(scroll_);

    // Inside the scroll view, x and y count from the screen's top-left corner.
    const double cx = w / 2;
    b.setRoot(scroll_->content());

    // First page.
    bandTop_ = h - 300;
    b.addRect(w, 300).anchor(0, 0).position(0, bandTop_).fillColorRGB("#282828", 0.7);
    band_ = b.getCurrentObject();

    engine::widget::ImageButtonOptions lo;
    lo.defaultFile = "images/Welcome/login@3x.png";
    lo.overFile = "images/Welcome/loginOVER@3x.png";
    lo.onEvent = [](const engine::TouchEvent& e) {
        if (e.phase == "ended") gotoScene(kLoginScene);
    };
    auto login = engine::widget::newImageButton(lo);
    b.gotoRoot().add(login).fitX(w * 0.4);
    login->setPosition(cx - 30 - login->contentWidth() / 2, h - 158 - login->contentHeight() / 2);

    engine::widget::ImageButtonOptions su;
    su.defaultFile = "images/Welcome/signup@3x.png";
    su.overFile = "images/Welcome/signupOVER@3x.png";
    su.onRelease = [](const engine::TouchEvent&) { openDemoRequestPage(); };
    auto signup = engine::widget::newImageButton(su);
    b.gotoRoot().add(signup).fitX(w * 0.4);
    signup->setPosition(cx + 30 + signup->contentWidth() / 2,
                        h - 158 - signup->contentHeight() / 2);

    auto learnMore = whiteButton("Learn More", w - 113, 19, {"system", fontSize + 10.0}, [this, h] {
        engine::widget::ScrollToOptions to;
        to.y = -h;
        scroll_->scrollToPosition(to);
    });
    learnMore->setPosition(cx, h - 125 + 50);
    b.gotoRoot().add(learnMore);

    // Second page.
    b.gotoRoot()
        .addText("Key Features", "system", 45)
        .anchor(0.5, 0)
        .position(cx, h + 100)
        .textColor(1, 1, 1);
    double y = h + 100 + b.getCurrentObject()->contentHeight() + 125;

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
        b.gotoRoot().addImage(f.icon).fitXY(f.boxW, f.boxH).anchor(1, 0).position(140, y);
        b.gotoRoot()
            .addText(f.title, "system", 35, w - 250)
            .anchor(0, 0)
            .position(175, y)
            .textColor(1, 1, 1);
        const double titleBottom = y + b.getCurrentObject()->contentHeight();
        auto rule = engine::display::newRect(w - 100 - 175, 2);
        rule->setAnchor(0, 0);
        rule->setPosition(175, titleBottom + 6);
        rule->setFillColor(1, 1, 1, 0.5);
        b.gotoRoot().add(rule);
        b.gotoRoot()
            .addText(f.description, "system", 30, w - 250)
            .anchor(0, 0)
            .position(175, titleBottom + 20)
            .textColor(1, 1, 1);
        y = titleBottom + 20 + b.getCurrentObject()->contentHeight() + 100;
    }

    auto site =
        whiteButton("LEARN MORE AT " + engine::text::toUpperAscii(config::settings().webDomain),
                    w - 200, 22, {"system-bold", static_cast<double>(fontSize)},
                    [] { engine::native::openURL(config::settings().webSite); });
    site->setPosition(cx, y + 50);
    b.gotoRoot().add(site);
    y += 100 + 100;

    b.gotoRoot()
        .addText("Ready to start?", mainFont, 28)
        .anchor(0.5, 0)
        .position(cx - 120, y)
        .textColor(0.9, 0.9, 0.9, 0.6)
        .setTag("ready");
    ready_ = b.getCurrentObject();

    engine::widget::LabelButtonOptions demo;
    demo.label = "REQUEST A DEMO";
    demo.labelColor = {{1, 1, 1, 1}, {1, 1, 1, 0.5}};
    demo.font = {"system", 28};
    demo.onRelease = [](const engine::TouchEvent&) { openDemoRequestPage(); };
    auto demoButton = engine::widget::newLabelButton(demo);
    demoButton->setPosition(cx - 120 + ready_->contentWidth() / 2 + 20 + demoButton->width() / 2,
                            y + ready_->contentHeight() / 2);
    b.gotoRoot().add(demoButton);
}

void WelcomeView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    const double readyBottom = ready_->y() + ready_->contentHeight();
    // The band then lies behind the whole second page.
    band_->setSize(band_->width(), ready_->y() + 800 - bandTop_);
    scroll_->setScrollHeight(readyBottom + 25);

    stopFollowing();
    logo_->setAlpha(0);
    engine::transition::Params fade;
    fade.time = 300;
    fade.alpha = 1;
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
    stopFollowing();
}

void WelcomeView::followScroll() {
    const double a = fadeForOffset(scroll_->getContentPosition().y);
    logo_->setAlpha(a);
    tagline_->setAlpha(a);
}

void WelcomeView::stopFollowing() {
    if (logoFade_) engine::transition::cancel(logoFade_);
    logoFade_ = 0;
    following_ = false;
}
