/*
 * Shows a web page inside the display tree in one of two ways, fixed when the view is built. If
 * the installed maker gives a page, requests go to it and its reports come back through later() as
 * loop events. Otherwise load() fetches the address, finished() cuts title, text, links and forms
 * out of the markup with regular expressions, and layout() rebuilds the drawn children from those
 * fields. A tapped link or form button goes through perform() into the next load. The view must be
 * owned by a shared_ptr, since posted work and tap handlers reach it through weak pointers.
 */
#include "engine/native/WebView.h"

#include <QRegularExpression>
#include <QString>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/native/System.h"
#include "engine/net/Http.h"

namespace engine {

namespace {

constexpr auto kOpts =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// Reads one attribute value out of a tag's text. Group 2 holds a double-quoted value, group 3 a
// single-quoted one and group 4 a bare one, so method='post' is found in group 3. Gives an empty
// string when the attribute is absent.
QString attr(const QString& tag, const QString& name) {
    const QRegularExpression re(name + R"re(\s*=\s*("([^"]*)"|'([^']*)'|([^\s>]+)))re", kOpts);
    const auto m = re.match(tag);
    if (!m.hasMatch()) return {};
    // capturedStart() is -1 for an alternative that took no part in the match, which tells it
    // apart from a quoted value that is empty.
    for (int i = 2; i <= 4; ++i)
        if (m.capturedStart(i) >= 0) return m.captured(i);
    return {};
}

// Drops the markup, decodes entities and folds each run of whitespace, line breaks included, into
// one space.
QString plain(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// The gate for addresses passed to request() and load(): a valid http or https URL with a host. A
// relative address fails here, so links and redirects are resolved against their page first.
bool httpAddress(const std::string& url) {
    const QUrl u(QString::fromStdString(url));
    return u.isValid() && (u.scheme() == "http" || u.scheme() == "https") && !u.host().isEmpty();
}

}  // namespace

namespace {
native::WebPageMaker& pageMaker() {
    static native::WebPageMaker maker;
    return maker;
}
// Raw pointers in order of construction. The constructor adds a view and the destructor takes it
// out, so no entry outlives its view.
std::vector<WebView*>& registry() {
    static std::vector<WebView*> views;
    return views;
}
}  // namespace

// weak_from_this() is still empty during construction, so the tap handler made by this first
// layout() reaches no view. There is no address to open yet either, and load() lays out again once
// it has set one.
WebView::WebView(double width, double height) : w_(width), h_(height) {
    name = "webView";
    content_ = Group::create();
    insert(content_);
    registry().push_back(this);
    // The page only keeps the view; it reports later, never from here.
    if (pageMaker()) page_ = pageMaker()(*this);
    layout();
}

// Cancelling drops the listener of a fetch still under way. The page holds a reference to this
// view, so it is destroyed first, while the view's other members still exist.
WebView::~WebView() {
    if (loading_) net::cancel(loading_);
    page_.reset();
    auto& views = registry();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

bool WebView::isShown() const {
    return isShownOnStage();
}

void WebView::addUrlListener(std::function<void(const UrlEvent&)> fn) {
    listeners_.push_back(std::move(fn));
}

void WebView::fire(const UrlEvent& e) {
    if (e.type == "loaded") log::line("Web view loaded " + e.url);
    if (e.type == "error")
        log::line("Web view error " + std::to_string(e.errorCode) + " (" + e.errorMessage +
                  "): " + e.url);
    // Iterates over a copy, because a listener may add another one and so reallocate listeners_
    // during the loop.
    auto copy = listeners_;
    for (auto& fn : copy) fn(e);
}

// Runs fn as a later loop event, and drops it if the view has been destroyed or removed by then.
// The locked pointer keeps the view alive while fn and the listeners it calls run.
void WebView::later(std::function<void(WebView&)> fn) {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    loop().post([weak, fn = std::move(fn)] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (self && !self->isRemoved()) fn(*self);
    });
}

void WebView::refuse(const std::string& url) {
    // Reported as a later event, like any load.
    later([url](WebView& v) {
        v.fire({"error", url, -1, "Only http and https pages can be shown"});
    });
}

// With a browser page the address is checked here and the page takes over. Without one, load()
// makes the same check and the address is entered in the history once its answer arrives.
void WebView::request(const std::string& url) {
    if (page_) {
        if (!httpAddress(url)) return refuse(url);
        url_ = url;
        // Set at once, so isLoading() is already true when request() returns, before the page
        // reports its start.
        pageLoading_ = true;
        page_->load(url);
        return;
    }
    load("GET", url, "", true, 0);
}

void WebView::reload() {
    if (page_) {
        if (!url_.empty()) page_->reload();
        return;
    }
    // Fetches with GET even if the page shown came from a POST, and adds no history entry.
    if (!url_.empty()) load("GET", url_, "", false, 0);
}

// The last history entry is the current page, so going back needs at least two. With entries A and
// B, B is dropped and A is loaded without being added again. Returns false when there is nowhere
// to go.
bool WebView::back() {
    if (page_) return page_->back();
    if (history_.size() < 2) return false;
    history_.pop_back();
    load("GET", history_.back(), "", false, 0);
    return true;
}

// A browser page is given just the address; the method and body matter to the text rendering
// alone.
void WebView::perform(const Action& a) {
    if (page_) return request(a.url);
    load(a.method, a.url, a.body, true, 0);
}

void WebView::loadHtml(const std::string& html, const std::string& baseUrl) {
    if (!page_) return;
    pageLoading_ = true;
    page_->loadHtml(html, baseUrl);
}

void WebView::runScript(const std::string& script) {
    if (page_) page_->runScript(script);
}

void WebView::setScriptMessageHandler(std::function<void(const std::string&)> fn) {
    onScriptMessage_ = std::move(fn);
}

// This and the following page... calls change the view's state inside the posted event, right
// before listeners are told, so a listener reading isLoading(), url() or title() sees values that
// fit the event.
void WebView::pageStarted(const std::string& url) {
    later([url](WebView& v) {
        v.pageLoading_ = true;
        v.fire({"started", url, 0, ""});
    });
}

void WebView::pageLoaded(const std::string& url, const std::string& title) {
    later([url, title](WebView& v) {
        v.pageLoading_ = false;
        v.title_ = title;
        // An empty address keeps the previous one, so reload() still has something to work with.
        if (!url.empty()) v.url_ = url;
        v.fire({"loaded", url, 0, ""});
    });
}

void WebView::pageFailed(const std::string& url, int code, const std::string& message) {
    later([url, code, message](WebView& v) {
        v.pageLoading_ = false;
        // Code 0 becomes -1, so an error event from the page never carries the 0 that stands for
        // no error.
        v.fire({"error", url, code == 0 ? -1 : code, message});
    });
}

void WebView::pageShowsAddress(const std::string& url) {
    later([url](WebView& v) { v.url_ = url; });
}

void WebView::pageOpensLink(const std::string& url) {
    // The system opens what it can ("tel:", "sms:", "mailto:") and refuses the rest.
    later([url](WebView&) { native::openURL(url); });
}

void WebView::pageSays(const std::string& text) {
    later([text](WebView& v) {
        // The handler is looked up when the event runs, so a text already queued goes to the
        // handler set by then.
        if (v.onScriptMessage_) v.onScriptMessage_(text);
    });
}

// Starts a fetch for the text rendering; redirects counts the hops already followed. The strings
// are taken by value because callers pass parts of actions_ or history_, and actions_ is cleared
// below.
void WebView::load(std::string method, std::string url, std::string body, bool addToHistory,
                   int redirects) {
    // An earlier fetch is stopped even if the new address is then refused. Otherwise its late
    // answer could replace what the newer call shows.
    if (loading_) net::cancel(loading_);
    loading_ = 0;
    if (!httpAddress(url)) return refuse(url);
    url_ = url;
    title_.clear();
    text_ = "Loading...";
    actions_.clear();
    layout();
    net::Request r;
    r.method = method;
    r.url = url;
    r.body = body;
    // Posted before the request is made, so "started" comes ahead of the answer. A redirect hop
    // passes redirects above 0 and stays silent, so listeners see one start for the whole chain.
    if (redirects == 0) later([url](WebView& v) { v.fire({"started", url, 0, ""}); });
    if (method == "POST") r.headers["Content-Type"] = "application/x-www-form-urlencoded";
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    loading_ = net::request(r, [weak, url, addToHistory, redirects](const net::Event& e) {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->isRemoved() || e.phase != net::Phase::Ended) return;
        // Cleared before finished(), because a redirect calls load() from there and stores the id
        // of the next request.
        self->loading_ = 0;
        std::string location;
        for (const auto& [k, v] : e.responseHeaders)
            if (QString::fromStdString(k).compare("location", Qt::CaseInsensitive) == 0)
                location = v;
        // The response goes in twice: it is the page's markup on success and the reason text when
        // isError is set.
        self->finished(url, e.status, e.response, e.isError, e.response, addToHistory, redirects,
                       location);
    });
}

// Turns an answer into title, text and actions, then reports it. Runs inside a loop event, so it
// may call fire() directly. A network failure leaves the history as it was.
void WebView::finished(const std::string& url, int status, const std::string& body, bool isError,
                       const std::string& reason, bool addToHistory, int redirects,
                       const std::string& location) {
    if (isError) {
        text_ = "This page could not be loaded.";
        title_.clear();
        layout();
        fire({"error", url, -1, reason.empty() ? "The page could not be loaded" : reason});
        return;
    }
    // A form's answer may send the browser on; follow it as a GET.
    if (status >= 300 && status < 400 && !location.empty() && redirects < 5) {
        // Location may be relative: "../home" on a page at /shop/form leads to /home. Counts 0 to
        // 4 are followed, so after five hops a further redirect answer is shown as a page itself.
        const QUrl next =
            QUrl(QString::fromStdString(url)).resolved(QUrl(QString::fromStdString(location)));
        load("GET", next.toString().toStdString(), "", addToHistory, redirects + 1);
        return;
    }
    // The same address twice in a row is stored once, so back() does not return to the page
    // already shown. This comes before the status check, so a 404 page is entered too.
    if (addToHistory && (history_.empty() || history_.back() != url)) history_.push_back(url);
    const QString html = QString::fromStdString(body);
    const auto titleMatch = QRegularExpression("<title[^>]*>(.*?)</title>", kOpts).match(html);
    title_ = titleMatch.hasMatch() ? plain(titleMatch.captured(1)).toStdString() : "";
    QString bodyHtml = html;
    // The \1 makes the closing tag match the opening one, so a style block does not end at a
    // script's end tag. The title goes as well, since it is drawn on its own.
    bodyHtml.remove(QRegularExpression("<(script|style|title)[^>]*>.*?</\\1>", kOpts));
    // What the page hides until its script shows it stays hidden here: no script runs.
    bodyHtml.remove(
        QRegularExpression("<(\\w+)\\b[^>]*\\shidden(?=[\\s=>])[^>]*>.*?</\\1>", kOpts));
    // Forms are left out of the text because they appear as buttons below it.
    bodyHtml.remove(QRegularExpression("<form[^>]*>.*?</form>", kOpts));
    QString text = plain(bodyHtml);
    // Pages usually repeat their title as the first heading; the view shows it once.
    const QString shownTitle = QString::fromStdString(title_);
    // With the title "News", the text "News Rain is coming" becomes "Rain is coming".
    if (!shownTitle.isEmpty() && text.startsWith(shownTitle))
        text = text.mid(shownTitle.size()).trimmed();
    text_ = text.left(1500).toStdString();
    actions_.clear();
    const QUrl base(QString::fromStdString(url));
    // The whitespace after "a" keeps tags such as abbr from matching.
    auto links = QRegularExpression("<a\\s([^>]*)>(.*?)</a>", kOpts).globalMatch(html);
    while (links.hasNext()) {
        const auto m = links.next();
        const QString href = attr(m.captured(1), "href");
        const QUrl target = base.resolved(QUrl(href));
        // Links to other schemes, such as tel, are left out of the actions. The href is tested
        // too, since an empty one resolves to the page's own address and would pass the scheme
        // test.
        if (href.isEmpty() || !(target.scheme() == "http" || target.scheme() == "https")) continue;
        Action link;
        link.label = plain(m.captured(2)).toStdString();
        link.url = target.toString().toStdString();
        actions_.push_back(std::move(link));
    }
    // Searches the full markup, because bodyHtml has lost its forms by now.
    auto forms = QRegularExpression("<form([^>]*)>(.*?)</form>", kOpts).globalMatch(html);
    while (forms.hasNext()) {
        const auto f = forms.next();
        const QString method = attr(f.captured(1), "method").toUpper();
        // A form without an action resolves to the address of the page it is on.
        const QUrl action = base.resolved(QUrl(attr(f.captured(1), "action")));
        QUrlQuery fields;
        auto inputs = QRegularExpression("<input\\s([^>]*)>", kOpts).globalMatch(f.captured(2));
        QString submitLabel;
        while (inputs.hasNext()) {
            const QString tag = inputs.next().captured(1);
            const QString type = attr(tag, "type").toLower();
            // A submit input gives the button its label and is not sent as a field. Other inputs
            // are sent with the values written in the markup, if they have a name.
            if (type == "submit") {
                submitLabel = attr(tag, "value");
            } else if (!attr(tag, "name").isEmpty()) {
                fields.addQueryItem(attr(tag, "name"), attr(tag, "value"));
            }
        }
        const auto button =
            QRegularExpression("<button[^>]*>(.*?)</button>", kOpts).match(f.captured(2));
        // A button element's text wins over a submit input's value; "Submit" stands in when both
        // are empty.
        if (button.hasMatch()) submitLabel = plain(button.captured(1));
        if (submitLabel.isEmpty()) submitLabel = "Submit";
        Action a;
        a.label = submitLabel.toStdString();
        a.method = method == "POST" ? "POST" : "GET";
        // A GET form carries its fields in the address: action /find with q set to tea gives
        // /find?q=tea, replacing a query the action already had. A POST form leaves the address
        // alone and puts the encoded fields in the body.
        if (a.method == "GET") {
            QUrl withQuery = action;
            withQuery.setQuery(fields);
            a.url = withQuery.toString().toStdString();
        } else {
            a.url = action.toString().toStdString();
            a.body = fields.toString(QUrl::FullyEncoded).toStdString();
        }
        actions_.push_back(std::move(a));
    }
    // Drawn before the event goes out, so listeners find the new content in place. An HTTP error
    // page is shown like any other and still reported as an error with its status.
    layout();
    if (status >= 400) {
        fire({"error", url, status, "The server answered " + std::to_string(status)});
        return;
    }
    fire({"loaded", url, 0, ""});
}

// Rebuilds the children from url_, title_, text_ and actions_, so it must be called after a change
// to them. The origin is the view's centre: x runs from -w_/2 to w_/2, and y starts at -h_/2 and
// grows downwards.
void WebView::layout() {
    content_->removeChildren();
    auto clip = display::newContainer(w_, h_);
    content_->insert(clip);
    auto bg = display::newRect(w_, h_);
    bg->setFillColor(1, 1, 1);
    clip->insert(bg);
    // The browser engine's page covers the view; white until it has drawn.
    if (page_) return;
    const double left = -w_ / 2 + 30, top = -h_ / 2;
    // The address, and the way out to the system's browser.
    auto bar = display::newRoundedRect(w_ - 40, 56, 28);
    bar->setPosition(0, top + 44);
    bar->setFillColor(0.94, 0.95, 0.96);
    clip->insert(bar);
    // At a width of 640 the address runs from -286 to 64 and the link on the right ends at 280,
    // which leaves 216 for the link's label.
    auto address = display::newText(url_.empty() ? "about:blank" : url_, {"system", 22}, w_ - 290);
    address->setColor(0.35, 0.38, 0.42);
    address->setAnchor(0, 0.5);
    address->setPosition(left + 4, top + 44);
    address->setWrapSize(w_ - 290, 30);
    clip->insert(address);
    auto open = display::newText("Open in browser", {"system-bold", 22});
    open->setColor(0, 0.47, 1);
    open->setAnchor(1, 0.5);
    open->setPosition(w_ / 2 - 40, top + 44);
    clip->insert(open);
    // Tap handlers hold the view weakly. The view owns these children, so a strong pointer would
    // form a cycle and keep it alive for good.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    open->addTapListener([weak](const TapEvent&) {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock()); self && !self->url_.empty())
            native::openURL(self->url_);
        return true;
    });
    // From here y is the top edge of the next item, moved on by measured heights because title and
    // text wrap.
    double y = top + 110;
    if (!title_.empty()) {
        auto t = display::newText(title_, {"system-bold", 36}, w_ - 60);
        t->setColor(0.1, 0.1, 0.1);
        t->setAnchor(0, 0);
        t->setPosition(left, y);
        clip->insert(t);
        y += t->height() + 20;
    }
    auto body = display::newText(text_, {"system", 27}, w_ - 60);
    body->setColor(0.3, 0.3, 0.3);
    body->setAnchor(0, 0);
    body->setPosition(left, y);
    clip->insert(body);
    y += body->height() + 30;
    for (const Action& a : actions_) {
        auto button = Group::create();
        auto shape = display::newRoundedRect(w_ - 60, 80, 40);
        shape->setFill(
            Paint::solid(a.method == "POST" ? Color{0, 0.47, 1, 1} : Color{0.93, 0.95, 1, 1}));
        button->insert(shape);
        auto label = display::newText(a.label, {"system-bold", 28});
        if (a.method == "POST")
            label->setColor(1, 1, 1);
        else
            label->setColor(0, 0.4, 0.9);
        button->insert(label);
        // Buttons are placed by their centre, so half of the 80 height is added; the step of 100
        // leaves a gap of 20.
        button->setPosition(0, y + 40);
        clip->insert(button);
        // The handler keeps its own copy, since load() clears actions_ while the tap is being
        // handled.
        const Action copy = a;
        shape->addTapListener([weak, copy](const TapEvent&) {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->perform(copy);
            return true;
        });
        y += 100;
    }
}

namespace native {
std::shared_ptr<WebView> newWebView(double x, double y, double width, double height) {
    // Made through make_shared so that weak_from_this() works; without it, later() would drop its
    // work and taps would do nothing.
    auto v = std::make_shared<WebView>(width, height);
    v->setPosition(x, y);
    return v;
}

// Affects views built afterwards; existing ones keep the page or text rendering they began with.
void setWebPageMaker(WebPageMaker maker) {
    pageMaker() = std::move(maker);
}

bool hasWebPageMaker() {
    return static_cast<bool>(pageMaker());
}

// Leaves out views that are removed but still referenced somewhere. The pointers do not own the
// views, so use them before one can be destroyed.
std::vector<WebView*> liveWebViews() {
    std::vector<WebView*> out;
    for (WebView* v : registry())
        if (!v->isRemoved()) out.push_back(v);
    return out;
}

namespace {
BrowserSettings& settingsInForce() {
    static BrowserSettings s;
    return s;
}
}  // namespace

void setBrowserSettings(const BrowserSettings& settings) {
    settingsInForce() = settings;
}

// The reference is to the one shared object, so a later setBrowserSettings() shows through it.
const BrowserSettings& browserSettings() {
    return settingsInForce();
}
}  // namespace native

}  // namespace engine
