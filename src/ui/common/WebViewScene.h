#pragma once

// A web page under the guide's bar, with back and reload. Scene "webview", entered with the
// parameters url, backScene (where back leads) and title; the tutorial screen shows its pages
// the same way.

#include <memory>
#include <string>

#include "engine/composer/Scene.h"
#include "engine/native/WebView.h"
#include "ui/common/topbarGui.h"

class WebViewScene : public engine::Scene {
  public:
    static inline const std::string kErrorTitle = "Error!";

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    ui::TopbarGui* bar() const { return bar_.get(); }
    engine::WebView* webView() const { return web_.get(); }
    const std::string& address() const { return address_; }

    // Goes to a scene with the options it was entered with when it is in the scene stack (so
    // its parameters survive the round trip), else without options.
    static void returnTo(const std::string& sceneName);

  protected:
    // Shows the page: a new web view below the bar, the loading mark turning until it loads.
    // Reload loads this address again (not the page shown at the time).
    void openPage(const std::string& title, const std::string& url, std::string backScene);

  private:
    void closePage();
    void onUrlEvent(const engine::UrlEvent& e);

    std::shared_ptr<ui::TopbarGui> bar_;
    std::shared_ptr<engine::WebView> web_;
    std::string address_, backScene_;
};
