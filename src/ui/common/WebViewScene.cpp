/*
 * Shows one web page under a bar for as long as the scene is on screen. create builds the bar and
 * ties its buttons to the stored address and back scene. Each entry then opens a fresh web view
 * through openPage, and leaving removes it through closePage. The web view reports through
 * onUrlEvent, which stops the loading mark. create has to run first, since openPage and closePage
 * use the bar without checking it.
 */
#include "ui/common/WebViewScene.h"

#include "core/Navigation.h"
#include "core/ScreenMetrics.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"

namespace {

// Gives an empty string for a missing key or a value that is not a string, so odd parameters do
// not throw.
std::string textParam(const engine::SceneParams& params, const char* key) {
    if (!params.is_object() || !params.contains(key) || !params[key].is_string()) return "";
    return params[key].get<std::string>();
}

}  // namespace

void WebViewScene::returnTo(const std::string& sceneName) {
    // Searches from the newest entry down, so a scene stacked twice returns with its latest
    // options. Testing before the decrement lets the unsigned index stop at 0 without wrapping.
    for (std::size_t i = scene_stack.size(); i-- > 0;) {
        if (scene_stack[i].name == sceneName) {
            // A copy, so it stays valid if gotoScene changes the stack.
            const engine::SceneOptions options = scene_stack[i].options;
            gotoScene(sceneName, options);
            return;
        }
    }
    gotoScene(sceneName);
}

void WebViewScene::create(const engine::SceneParams&) {
    refreshScreenMetrics();
    ui::addScreenBackground(view(), ui::palette().listGround);
    bar_ = ui::TopbarGui::create();
    bar_->setOnBackAction([this] {
        if (!backScene_.empty()) returnTo(backScene_);
    });
    bar_->setOnRefreshAction([this] {
        if (!web_ || address_.empty()) return;
        bar_->startLoading();
        web_->request(address_);
    });
    view()->insert(bar_);
}

void WebViewScene::show(engine::Phase phase, const engine::SceneParams& params) {
    // Opening in one phase only keeps the page from being built twice per showing.
    if (phase != engine::Phase::Will) return;
    openPage(textParam(params, "title"), textParam(params, "url"), textParam(params, "backScene"));
}

void WebViewScene::hide(engine::Phase phase) {
    if (phase == engine::Phase::Did) closePage();
}

void WebViewScene::openPage(const std::string& title, const std::string& url,
                            std::string backScene) {
    closePage();
    address_ = url;
    backScene_ = std::move(backScene);
    bar_->setTitle(title);
    const ui::ScreenMetrics s = ui::screen();
    const double top = bar_->barHeight();
    const double height = s.screenBottom - top;
    // Placed by its centre: with a bar of 100 and a screen bottom of 1100, the height is 1000 and
    // the centre lies at y 600.
    web_ = engine::native::newWebView(s.centerX, top + height / 2, s.screenWidth, height);
    // Attached before the request, so that no early event is missed.
    web_->addUrlListener([this](const engine::UrlEvent& e) { onUrlEvent(e); });
    view()->insert(web_);
    bar_->toFront();
    bar_->startLoading();
    web_->request(address_);
}

void WebViewScene::closePage() {
    bar_->finishLoading();
    if (web_) {
        web_->removeSelf();
        web_ = nullptr;
    }
}

void WebViewScene::onUrlEvent(const engine::UrlEvent& e) {
    if (e.type == "loaded") {
        bar_->finishLoading();
        return;
    }
    if (e.errorCode != 0) {
        // A failed page must not look as if it were still loading.
        bar_->finishLoading();
        engine::native::showAlert(kErrorTitle, e.errorMessage, {"OK"});
    }
}
