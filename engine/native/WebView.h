#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

// What a web view reports: type "loaded" with the page's address, or an error with a code
// (an HTTP status, or -1 for a network failure or a refused address) and a message.
struct UrlEvent {
    std::string type;  // "loaded" or "error"
    std::string url;
    int errorCode = 0;
    std::string errorMessage;
};

// A web view. This platform has no browser engine, so it fetches the page and shows it as a
// phone's reader view would: the address, the title, the text, and the page's links and form
// buttons, which it follows; "Open in browser" hands the page to the system. Only http and
// https pages are loaded.
class WebView : public Group {
  public:
    WebView(double width, double height);
    ~WebView() override;

    void request(const std::string& url);
    void reload();
    bool back();
    const std::string& url() const { return url_; }
    const std::string& title() const { return title_; }
    const std::string& pageText() const { return text_; }
    bool isLoading() const { return loading_ != 0; }

    void addUrlListener(std::function<void(const UrlEvent&)> fn);

    // A link or a form button of the page, as the view shows it.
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
    void layout();
    void fire(const UrlEvent& e);

    double w_, h_;
    std::string url_, title_, text_;
    std::vector<Action> actions_;
    std::vector<std::string> history_;
    std::vector<std::function<void(const UrlEvent&)>> listeners_;
    std::uint64_t loading_ = 0;
    GroupRef content_;
};

namespace native {
std::shared_ptr<WebView> newWebView(double x, double y, double width, double height);
}

}  // namespace engine
