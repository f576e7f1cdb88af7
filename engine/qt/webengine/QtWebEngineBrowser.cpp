// The browser plugin on Qt WebEngine: one off-the-record profile (cookies, storage and cache
// live in memory and die with the run), one QWebEngineView per page.
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cmath>

#include "engine/qt/BrowserPlugin.h"

namespace engine::browser {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

bool showsInPage(const QUrl& url) {
    static const QSet<QString> web = {"http", "https", "file", "data", "about", "blob"};
    return web.contains(url.scheme().toLower());
}

// Chromium's message for the common failures, in words; the rest as Chromium names them.
std::string failureText(const QWebEngineLoadingInfo& info) {
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        return "The server answered " + std::to_string(info.errorCode());
    switch (info.errorCode()) {
        case -102:
            return "The server refused the connection";
        case -105:
        case -137:
            return "The server's address could not be found";
        case -106:
            return "There is no internet connection";
        case -7:
        case -118:
            return "The connection timed out";
        case -101:
        case -100:
            return "The connection was closed";
        default:
            break;
    }
    QString message = info.errorString();
    message.remove(QRegularExpression("<[^>]*>"));
    message = message.simplified();
    return message.isEmpty() ? "The page could not be loaded" : text(message);
}

class EnginePage : public QWebEnginePage {
  public:
    EnginePage(QWebEngineProfile* profile, QObject* parent, const PageEvents& events)
        : QWebEnginePage(profile, parent), events_(events) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (showsInPage(url)) return true;
        // Dialling, texting and mail belong to the system, not to the page. Chromium asks only
        // for links the user tapped: a script cannot dial on its own.
        if (isMainFrame && events_.external) events_.external(text(url.toString()));
        return false;
    }

    // A link that asks for a new window opens here: a phone's web view has no tabs.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        static const QString prefix = "quillora:";
        if (message.startsWith(prefix) && events_.message)
            events_.message(text(message.mid(prefix.size())));
    }

  private:
    const PageEvents& events_;
};

class EngineView : public Page {
  public:
    EngineView(QWebEngineProfile* profile, QWidget* parent, PageEvents events)
        : events_(std::move(events)) {
        view_ = new QWebEngineView(parent);
        page_ = new EnginePage(profile, view_, events_);
        view_->setPage(page_);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        view_->hide();
        QWebEngineSettings* s = page_->settings();
        localContent(false);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        QObject::connect(page_, &QWebEnginePage::loadingChanged,
                         [this](const QWebEngineLoadingInfo& info) { report(info); });
        QObject::connect(page_, &QWebEnginePage::urlChanged, [this](const QUrl& url) {
            if (events_.addressChanged && showsInPage(url))
                events_.addressChanged(text(url.toString()));
        });
    }
    ~EngineView() override {
        // The page goes with its view; neither may report any more.
        QObject::disconnect(page_, nullptr, nullptr, nullptr);
        delete view_;
    }

    QWidget* widget() override { return view_; }
    void load(const std::string& url) override {
        localContent(false);
        view_->load(QUrl(QString::fromStdString(url)));
    }
    void loadHtml(const std::string& html, const std::string& baseUrl) override {
        localContent(true);
        page_->setHtml(QString::fromStdString(html), QUrl(QString::fromStdString(baseUrl)));
    }
    void reload() override { view_->reload(); }
    bool back() override {
        if (!page_->history()->canGoBack()) return false;
        view_->back();
        return true;
    }
    void runScript(const std::string& script) override {
        page_->runJavaScript(QString::fromStdString(script));
    }
    void setZoom(double factor) override {
        if (std::abs(view_->zoomFactor() - factor) > 0.005) view_->setZoomFactor(factor);
    }

  private:
    // Only the engine's own pages, with a file: base, may read their folder and fetch remote
    // files (the map's tiles).
    void localContent(bool allowed) {
        QWebEngineSettings* s = page_->settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, allowed);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, allowed);
    }

    void report(const QWebEngineLoadingInfo& info) {
        const std::string url = text(info.url().toString());
        // A link handed to the system (or refused) is not a page that failed.
        if (!showsInPage(info.url())) return;
        switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                if (events_.started) events_.started(url);
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                if (events_.loaded) events_.loaded(url, text(page_->title()));
                break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                // Aborted: another load took its place, which reports for itself.
                if (info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain &&
                    info.errorCode() == -3)
                    break;
                if (events_.failed) events_.failed(url, info.errorCode(), failureText(info));
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                break;
        }
    }

    PageEvents events_;
    QWebEngineView* view_ = nullptr;
    EnginePage* page_ = nullptr;
};

class EngineBrowser : public Browser {
  public:
    EngineBrowser() {
        // No storage name: off the record. Nothing the pages keep outlives the run.
        profile_ = new QWebEngineProfile();
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile_->setSpellCheckEnabled(false);
    }
    ~EngineBrowser() override { delete profile_; }

    std::unique_ptr<Page> newPage(QWidget* parent, PageEvents events) override {
        return std::make_unique<EngineView>(profile_, parent, std::move(events));
    }

  private:
    QWebEngineProfile* profile_ = nullptr;
};

}  // namespace

}  // namespace engine::browser

extern "C" __attribute__((visibility("default"))) engine::browser::Browser* quillora_create_browser(
    const char* flags, std::string* error) {
    // Chromium reads its flags once, when the first profile starts it.
    QByteArray all = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags && *flags) all = (all.isEmpty() ? QByteArray() : all + ' ') + flags;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", all);
    // Its start-up report (GL type, every init parameter) is for Qt's developers; the app logs
    // the flags itself.
    QLoggingCategory::setFilterRules("qt.webenginecontext.info=false");
    try {
        return new engine::browser::EngineBrowser();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}
