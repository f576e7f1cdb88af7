#pragma once

#include <memory>

class QWidget;
#include <string>
#include <vector>

namespace engine {

class PhoneWindow;
class WebPage;
class WebView;
namespace browser {
class Browser;
}

// The window's web views as pages of the browser plugin (Qt WebEngine), each placed over the
// phone screen where its view is, like the other native views. The plugin is loaded when the
// first web view is made; without it (not built, not found, or the web_engine setting off) web
// views show their text rendering. One log line says which, with Chromium's flags.
class QtWebPages {
  public:
    explicit QtWebPages(PhoneWindow& window);
    ~QtWebPages();  // every page is closed before the browser goes
    // Places, shows and hides the pages; once a frame with the other native views.
    void sync();

  private:
    class Adaptor;
    class BackKeys;
    std::unique_ptr<WebPage> make(WebView& view);
    bool start();
    bool ownsWidget(const QWidget* widget) const;

    PhoneWindow& window_;
    enum class State { Untried, Running, Unavailable } state_ = State::Untried;
    std::unique_ptr<browser::Browser> browser_;
    std::vector<Adaptor*> pages_;
    std::unique_ptr<BackKeys> backKeys_;
};

}  // namespace engine
