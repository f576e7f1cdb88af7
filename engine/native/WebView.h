#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

// What a web view reports: type "started" when a page begins to load, "loaded" with the page's
// address, or "error" with a code (an HTTP status, a negative network error, or -1 for a
// refused address) and a message.
struct UrlEvent {
    std::string type;  // "started", "loaded" or "error"
    std::string url;
    int errorCode = 0;
    std::string errorMessage;
};

class WebView;

// A browser engine's page behind a web view, where the runtime has one (the window runtime's
// Qt WebEngine). The view tells it what to show; it reports back through the view's page...
// calls. It never calls back before the call that asked has returned.
class WebPage {
  public:
    virtual ~WebPage() = default;
    virtual void load(const std::string& url) = 0;
    virtual void loadHtml(const std::string& html, const std::string& baseUrl) = 0;
    virtual void reload() = 0;
    virtual bool back() = 0;
    virtual void runScript(const std::string& script) = 0;
};

// A web view. Where the runtime has a browser engine (the window runtime with Qt WebEngine)
// it shows the page for real, scripts and styles included; links that leave the web ("tel:",
// "sms:", "mailto:") go to the system instead of the page. Elsewhere (the headless runtime, a
// build without Qt WebEngine) it fetches the page and shows it as a phone's reader view would:
// the address, the title, the text, and the page's links and form buttons, which it follows;
// "Open in browser" hands the page to the system. The app loads only http and https pages.
class WebView : public Group {
  public:
    WebView(double width, double height);
    ~WebView() override;

    void request(const std::string& url);
    void reload();
    bool back();
    // The address of the page shown (after redirects and the links the user followed).
    const std::string& url() const { return url_; }
    const std::string& title() const { return title_; }
    bool isLoading() const { return loading_ != 0 || pageLoading_; }
    double width() const override { return w_; }
    double height() const override { return h_; }
    Rect localBounds() const override { return {-w_ / 2, -h_ / 2, w_, h_}; }
    // On screen: not removed, on the stage, it and every parent visible.
    bool isShown() const;

    void addUrlListener(std::function<void(const UrlEvent&)> fn);

    // The browser engine's page; nullptr where the view shows its text rendering.
    WebPage* page() const { return page_.get(); }
    // The engine's own pages (the map): markup with a base address for its files, scripts run
    // in it, and the texts its script posts with console.log("quillora:" + text). Only with a
    // browser engine; the text rendering runs no scripts.
    void loadHtml(const std::string& html, const std::string& baseUrl);
    void runScript(const std::string& script);
    void setScriptMessageHandler(std::function<void(const std::string&)> fn);

    // What the browser engine reports; each runs as a later event of the loop.
    void pageStarted(const std::string& url);
    void pageLoaded(const std::string& url, const std::string& title);
    void pageFailed(const std::string& url, int code, const std::string& message);
    void pageShowsAddress(const std::string& url);
    void pageOpensLink(const std::string& url);  // a link the web cannot show: to the system
    void pageSays(const std::string& text);

    // The text rendering: the page's text, and its links and form buttons as the view shows
    // them (empty with a browser engine).
    const std::string& pageText() const { return text_; }
    struct Action {
        std::string label;
        std::string url;
        std::string method = "GET";
        std::string body;  // form fields, form-encoded
    };
    const std::vector<Action>& actions() const { return actions_; }
    // Follows a link or submits a form button (what a tap on it does).
    void perform(const Action& action);

  private:
    void load(std::string method, std::string url, std::string body, bool addToHistory,
              int redirects);
    void finished(const std::string& url, int status, const std::string& body, bool isError,
                  const std::string& reason, bool addToHistory, int redirects,
                  const std::string& location);
    void refuse(const std::string& url);
    void later(std::function<void(WebView&)> fn);
    void layout();
    void fire(const UrlEvent& e);

    double w_, h_;
    std::string url_, title_, text_;
    std::vector<Action> actions_;
    std::vector<std::string> history_;
    std::vector<std::function<void(const UrlEvent&)>> listeners_;
    std::function<void(const std::string&)> onScriptMessage_;
    std::uint64_t loading_ = 0;
    bool pageLoading_ = false;
    std::unique_ptr<WebPage> page_;
    GroupRef content_;
};

namespace native {
std::shared_ptr<WebView> newWebView(double x, double y, double width, double height);

// The runtime's browser engine: makes the page of each new web view, or gives nullptr for the
// text rendering. Unset (the headless runtime): every view shows its text rendering.
using WebPageMaker = std::function<std::unique_ptr<WebPage>(WebView& view)>;
void setWebPageMaker(WebPageMaker maker);
bool hasWebPageMaker();
// Every web view still alive, oldest first.
std::vector<WebView*> liveWebViews();

// How the window runtime's browser engine starts (settings of the app). Chromium's flags go to
// every start; rootFlags are added when the app runs as root, where Chromium's sandbox cannot
// work.
struct BrowserSettings {
    bool enabled = true;
    std::string flags = "--disable-gpu";
    std::string rootFlags = "--no-sandbox";
};
void setBrowserSettings(const BrowserSettings& settings);
const BrowserSettings& browserSettings();
}  // namespace native

}  // namespace engine
