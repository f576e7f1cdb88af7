#include "engine/qt/QtWebPages.h"

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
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
// Pages are drawn in software: no OpenGL context is shared from the start (that alone costs
// some 60 MB of memory in every run, web view or not), and Chromium runs without a GPU. Qt
// warns about both while the plugin loads and its first view is made; this keeps those two
// warnings out of the log, and nothing else.
class QuietSoftwareDrawing {
  public:
    QuietSoftwareDrawing() { previous_ = qInstallMessageHandler(&QuietSoftwareDrawing::handle); }
    ~QuietSoftwareDrawing() { qInstallMessageHandler(previous_); }

  private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.startsWith("Qt WebEngine seems to be initialized from a plugin") ||
            text.startsWith("No suitable graphics backend found"))
            return;
        if (previous_) previous_(type, context, text);
    }
    static inline QtMessageHandler previous_ = nullptr;
};

// Next to the app, where an installed app keeps it (lib/quillora beside its bin/), or in a
// folder above it (tools and benchmarks of the build tree).
QString pluginPath() {
#ifdef QUILLORA_PLUGINS_FROM_BIN
    const QDir installed(QCoreApplication::applicationDirPath() + "/" + QUILLORA_PLUGINS_FROM_BIN);
    if (installed.exists(browser::kPluginFileName))
        return QDir::cleanPath(installed.absoluteFilePath(browser::kPluginFileName));
#endif
    QDir dir(QCoreApplication::applicationDirPath());
    for (int i = 0; i < 4; ++i) {
        if (dir.exists(browser::kPluginFileName))
            return dir.absoluteFilePath(browser::kPluginFileName);
        if (!dir.cdUp()) break;
    }
    return {};
}
}  // namespace

// A page that has the keyboard would keep the back key (Escape) to itself: it goes to the phone
// window instead, as a phone's back key does.
class QtWebPages::BackKeys : public QObject {
  public:
    explicit BackKeys(QtWebPages& owner) : owner_(owner) { qApp->installEventFilter(this); }
    ~BackKeys() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Escape && key != Qt::Key_Back) return false;
        auto* widget = qobject_cast<QWidget*>(target);
        if (!widget || !owner_.ownsWidget(widget)) return false;
        QKeyEvent copy(event->type(), key, static_cast<QKeyEvent*>(event)->modifiers(), QString(),
                       static_cast<QKeyEvent*>(event)->isAutoRepeat());
        QCoreApplication::sendEvent(&owner_.window_, &copy);
        return true;
    }

  private:
    QtWebPages& owner_;
};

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
    backKeys_.reset();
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
    const QString path = pluginPath();
    if (path.isEmpty()) {
        log::line("Web views: text rendering (this build has no Qt WebEngine plugin)");
        return false;
    }
    // Kept loaded for the rest of the run.
    static QLibrary library;
    library.setFileName(path);
    QuietSoftwareDrawing quiet;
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
    backKeys_ = std::make_unique<BackKeys>(*this);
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
    std::unique_ptr<browser::Page> page;
    {
        QuietSoftwareDrawing quiet;
        page = browser_->newPage(&window_, std::move(events));
    }
    if (!page) return nullptr;
    return std::make_unique<Adaptor>(*this, view, std::move(page));
}

bool QtWebPages::ownsWidget(const QWidget* widget) const {
    for (Adaptor* a : pages_) {
        const QWidget* page = a->widget();
        if (page && (page == widget || page->isAncestorOf(widget))) return true;
    }
    return false;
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
