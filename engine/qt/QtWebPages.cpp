#include "engine/qt/QtWebPages.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/native/WebView.h"
#include "engine/qt/BrowserPlugin.h"
#include "engine/qt/PhoneWindow.h"

namespace engine {

namespace {
// Pages are laid out as wide as a phone's screen in CSS pixels, whatever the window's size.
constexpr double kPhoneCssWidth = 412;
}  // namespace

class QtWebPages::Adaptor : public WebPage {
  public:
    Adaptor(QtWebPages& owner, WebView& view, std::unique_ptr<browser::Page> page)
        : owner_(&owner), view_(view), page_(std::move(page)) {
        owner_->pages_.push_back(this);
    }
    ~Adaptor() override {
        if (owner_) {
            auto& list = owner_->pages_;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
        }
    }
    // The window is closing: the page goes now, the view lives on without it.
    void detach() {
        page_.reset();
        owner_ = nullptr;
    }
    WebView& view() { return view_; }
    QWidget* widget() { return page_ ? page_->widget() : nullptr; }

    void load(const std::string& url) override {
        if (page_) page_->load(url);
    }
    void loadHtml(const std::string& html, const std::string& baseUrl) override {
        if (page_) page_->loadHtml(html, baseUrl);
    }
    void reload() override {
        if (page_) page_->reload();
    }
    bool back() override { return page_ && page_->back(); }
    void runScript(const std::string& script) override {
        if (page_) page_->runScript(script);
    }
    void setZoom(double factor) {
        if (page_) page_->setZoom(factor);
    }

  private:
    QtWebPages* owner_;
    WebView& view_;
    std::unique_ptr<browser::Page> page_;
};

QtWebPages::QtWebPages(PhoneWindow& window) : window_(window) {
    native::setWebPageMaker([this](WebView& view) { return make(view); });
}

QtWebPages::~QtWebPages() {
    native::setWebPageMaker(nullptr);
    for (Adaptor* a : std::vector<Adaptor*>(pages_)) a->detach();
    pages_.clear();
    browser_.reset();
}

bool QtWebPages::start() {
    if (state_ != State::Untried) return state_ == State::Running;
    state_ = State::Unavailable;
    const native::BrowserSettings& s = native::browserSettings();
    if (!s.enabled) {
        log::line("Web views: text rendering (the web_engine setting is off)");
        return false;
    }
    const QString path =
        QCoreApplication::applicationDirPath() + "/" + QString(browser::kPluginFileName);
    if (!QFileInfo::exists(path)) {
        log::line("Web views: text rendering (this build has no Qt WebEngine plugin)");
        return false;
    }
    // Kept loaded for the rest of the run.
    static QLibrary library;
    library.setFileName(path);
    auto create =
        reinterpret_cast<browser::CreateBrowserFn>(library.resolve(browser::kCreateBrowserSymbol));
    if (!create) {
        log::line("Web views: text rendering (the Qt WebEngine plugin did not load: " +
                  library.errorString().toStdString() + ")");
        return false;
    }
    std::string flags = s.flags;
    const bool root = geteuid() == 0;
    if (root && !s.rootFlags.empty()) flags += (flags.empty() ? "" : " ") + s.rootFlags;
    std::string error;
    browser_.reset(create(flags.c_str(), &error));
    if (!browser_) {
        log::line("Web views: text rendering (Qt WebEngine did not start: " + error + ")");
        return false;
    }
    log::line("Web views: Qt WebEngine, Chromium flags \"" + flags + "\"" +
              (root ? " (running as root: without Chromium's sandbox)" : ""));
    state_ = State::Running;
    return true;
}

std::unique_ptr<WebPage> QtWebPages::make(WebView& view) {
    if (!start()) return nullptr;
    // The view owns its page, so the page never reports to a view that is gone.
    WebView* v = &view;
    browser::PageEvents events;
    events.started = [v](const std::string& url) { v->pageStarted(url); };
    events.loaded = [v](const std::string& url, const std::string& title) {
        v->pageLoaded(url, title);
    };
    events.failed = [v](const std::string& url, int code, const std::string& message) {
        v->pageFailed(url, code, message);
    };
    events.addressChanged = [v](const std::string& url) { v->pageShowsAddress(url); };
    events.external = [v](const std::string& url) { v->pageOpensLink(url); };
    events.message = [v](const std::string& text) { v->pageSays(text); };
    auto page = browser_->newPage(&window_, std::move(events));
    if (!page) return nullptr;
    return std::make_unique<Adaptor>(*this, view, std::move(page));
}

void QtWebPages::sync() {
    const double zoom = std::clamp(window_.screenRect().width() / kPhoneCssWidth, 0.25, 5.0);
    for (Adaptor* a : pages_) {
        QWidget* w = a->widget();
        if (!w) continue;
        WebView& v = a->view();
        if (!v.isShown()) {
            w->hide();
            continue;
        }
        const Rect b = v.contentTransform().mapRect(v.localBounds());
        const QRect r = QRectF(window_.contentToWindow({b.x, b.y}),
                               window_.contentToWindow({b.right(), b.bottom()}))
                            .toRect();
        if (w->geometry() != r) w->setGeometry(r);
        a->setZoom(zoom);
        if (!w->isVisible()) w->show();
    }
}

}  // namespace engine
