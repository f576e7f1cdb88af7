// Transfers through QNetworkAccessManager. Qt signals arrive while the runtime pumps Qt events;
// each is turned into a posted loop event by the request table, never handled in place.
#include "engine/net/Transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

#include <memory>

#include "engine/net/SecureLayer.h"

namespace engine::net::detail {

namespace {

// Keeps no cookies and offers none.
class NoCookieJar : public QNetworkCookieJar {
  public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Both pointers become null by themselves when the application object deletes the manager, so a
// late caller finds null instead of a dangling pointer.
struct Manager {
    QPointer<QNetworkAccessManager> nam;
    QPointer<SecureLayer> secure;  // the manager's child
};

// Creates the manager on first use, and again if the earlier one went away with its application
// object. Without an application both pointers stay null, and callers must check for that.
Manager& theManager() {
    static Manager m;
    if (!m.nam) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return m;
        // Owned by the application object, so it goes away before Qt does.
        m.nam = new QNetworkAccessManager(app);
        // The manager takes ownership of the jar, so nothing here deletes it.
        m.nam->setCookieJar(new NoCookieJar(m.nam));
        m.nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        m.secure = new SecureLayer(m.nam);
    }
    return m;
}

QNetworkAccessManager* manager() {
    return theManager().nam;
}

// Whether a transfer to url must wait for the secure layer (loading ahead, an https url).
bool mustWait(const std::string& url) {
    // With no application there is no layer and the answer is false. The transfer then goes
    // straight on to its start function, which reports the failure.
    SecureLayer* layer = theManager().secure;
    return layer && layer->holds(url);
}

// The explicit size keeps zero bytes inside a body. A conversion from a C string would stop at the
// first one.
QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::string text(const QByteArray& b) {
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

bool isGet(const std::string& method) {
    return method == "GET";
}

// The Qt request, or an error text for an address we do not fetch.
QNetworkRequest makeRequest(const std::string& url, const std::string& method,
                            const Headers& headers, int timeoutMs, std::string* error) {
    // Strict parsing makes a malformed address invalid instead of letting Qt repair it into
    // something the caller did not ask for.
    const QUrl qurl(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = qurl.scheme().toLower();
    if (!qurl.isValid() || (scheme != "http" && scheme != "https") || qurl.host().isEmpty()) {
        *error = "Unsupported URL: " + url;
        // The empty request is no error signal by itself. Callers have to test the error text
        // before they send anything.
        return {};
    }
    QNetworkRequest req(qurl);
    for (const auto& [name, value] : headers) req.setRawHeader(bytes(name), bytes(value));
    // A GET follows redirects, except from https down to http. For other methods the redirect is
    // itself the answer: a POST answered with 302 is delivered with status 302, and nothing is
    // sent again.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     isGet(method) ? QNetworkRequest::NoLessSafeRedirectPolicy
                                   : QNetworkRequest::ManualRedirectPolicy);
    // With manual control Qt neither adds nor stores cookies, so a Cookie header among the
    // caller's headers goes out as given.
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The limit is on time without any bytes moving, not on the whole transfer, so a slow but
    // steady download is not cut off. Zero or less sets no limit here.
    if (const int ms = effectiveTimeoutMs(timeoutMs); ms > 0) req.setTransferTimeout(ms);
    return req;
}

// A body device takes precedence over data. It is read while the transfer runs and is not owned
// here, so the caller must keep it open as long as the reply lives.
QNetworkReply* send(QNetworkAccessManager* nam, const QNetworkRequest& req,
                    const std::string& method, QIODevice* body, const QByteArray& data) {
    const QByteArray verb = bytes(method);
    if (body) return nam->sendCustomRequest(req, verb, body);
    // A GET or DELETE that carries data falls through to the custom request at the end, because
    // these two calls take no body.
    if (verb == "GET" && data.isEmpty()) return nam->get(req);
    if (verb == "HEAD") return nam->head(req);
    if (verb == "POST") return nam->post(req, data);
    if (verb == "PUT") return nam->put(req, data);
    if (verb == "DELETE" && data.isEmpty()) return nam->deleteResource(req);
    return nam->sendCustomRequest(req, verb, data);
}

// Gives -1 when no HTTP status arrived at all, for example when the host was not found.
int statusOf(QNetworkReply* reply) {
    const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return v.isValid() ? v.toInt() : -1;
}

// A failure of the transfer itself, as opposed to a server answer with an error status.
bool isNetworkError(QNetworkReply* reply) {
    const auto error = reply->error();
    if (error == QNetworkReply::NoError) return false;
    // Qt also reports error statuses as errors, numbered from ContentAccessDenied up. A 404 has a
    // status and such a number, so it counts as an answer. A timeout after a 200 header has a
    // status but a lower number, so it counts as a failure.
    return statusOf(reply) < 0 || error < QNetworkReply::ContentAccessDenied;
}

std::string reasonOf(QNetworkReply* reply) {
    const auto error = reply->error();
    // Qt may report an elapsed transfer timeout as a cancelled operation, so both codes get the
    // same text.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return "Request timed out";  // our own cancel never reaches a listener
    return reply->errorString().toStdString();
}

// A reply that ends before the length it announced was cut off, even when Qt reports no error
// (it does not always, when the server closes the connection early).
bool cutShort(QNetworkReply* reply, qint64 received) {
    // With 1000 bytes announced and 700 received the reply was cut short. Without an announced
    // length nothing can be concluded, and the reply passes.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() && received < announced.toLongLong();
}
constexpr const char* kCutShort = "The connection closed before the whole reply arrived";

Event endedEvent(RequestId id, const std::string& url, QNetworkReply* reply) {
    Event e;
    e.requestId = id;
    e.url = url;
    e.phase = Phase::Ended;
    e.status = statusOf(reply);
    for (const auto& [name, value] : reply->rawHeaderPairs())
        e.responseHeaders[text(name)] = text(value);
    return e;
}

// Starts the reply's bookkeeping shared by all three kinds: abort on cancel, delete when done.
void track(RequestId id, QNetworkReply* reply) {
    // The reply deletes itself after finishing. If the abort runs later than that, the guard is
    // null and nothing happens.
    QPointer<QNetworkReply> guard(reply);
    setAbort(id, [guard] {
        if (guard) {
            guard->abort();
            guard->deleteLater();
        }
    });
}

// Finishes a request or an upload with the whole reply text.
void finishWithText(RequestId id, const std::string& url, QNetworkReply* reply) {
    // The reply is also the connection's context object, so the handler cannot run after the reply
    // is gone and the raw pointer stays valid inside it.
    QObject::connect(reply, &QNetworkReply::finished, reply, [id, url, reply] {
        // Deletion must wait for the event loop, since the reply is still emitting its signal
        // here.
        reply->deleteLater();
        // Aborting a reply makes it emit finished too. A cancelled request ends here without an
        // event.
        if (!isActive(id)) return;
        // Checked before the length, so that a timeout halfway through is reported as a timeout
        // and not as a closed connection.
        if (isNetworkError(reply)) return fail(id, url, reasonOf(reply));
        Event e = endedEvent(id, url, reply);
        const QByteArray body = reply->readAll();
        if (cutShort(reply, body.size())) return fail(id, url, kCutShort);
        e.response = text(body);
        e.bytesTransferred = body.size();
        e.bytesEstimated = body.size();
        deliver(id, std::move(e), true);
    });
}

}  // namespace

// Opens a connection before any request needs it. There is no request to report to, so an unusable
// address is silently ignored.
void preconnectWithQt(const std::string& url) {
    QNetworkAccessManager* nam = manager();
    const QUrl qurl(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = qurl.scheme().toLower();
    if (!nam || !qurl.isValid() || qurl.host().isEmpty()) return;
#if QT_CONFIG(ssl)
    if (scheme == "https") {
        // Must come before whenReady(): only once loading has begun is the connect call queued.
        // Otherwise it would run at once and load the layer on this thread. The layer exists here
        // because it is created along with the manager.
        theManager().secure->loadAhead();
        QPointer<QNetworkAccessManager> guard(nam);
        const QString host = qurl.host();
        // The port defaults to 443 when the address names none; an address ending in :8443 gives
        // 8443.
        const auto port = static_cast<quint16>(qurl.port(443));
        theManager().secure->whenReady(url, [guard, host, port] {
            if (guard) guard->connectToHostEncrypted(host, port);
        });
    }
#endif
    // Plain http does not need the secure layer, so it connects without waiting.
    if (scheme == "http") nam->connectToHost(qurl.host(), static_cast<quint16>(qurl.port(80)));
}

namespace {

void sendWithQtNow(RequestId id, const Request& r) {
    QNetworkAccessManager* nam = manager();
    if (!nam) return fail(id, r.url, "The network is not available");
    std::string error;
    const QNetworkRequest req = makeRequest(r.url, r.method, r.headers, r.timeoutMs, &error);
    if (!error.empty()) return fail(id, r.url, error);
    // Listeners can be attached after sending because Qt reports progress and completion from the
    // event loop, which does not run before this function returns.
    QNetworkReply* reply = send(nam, req, r.method, nullptr, bytes(r.body));
    track(id, reply);
    finishWithText(id, r.url, reply);
}

void uploadWithQtNow(RequestId id, const Upload& u) {
    QNetworkAccessManager* nam = manager();
    if (!nam) return fail(id, u.url, "The network is not available");
    std::string error;
    const QNetworkRequest req = makeRequest(u.url, u.method, u.headers, u.timeoutMs, &error);
    if (!error.empty()) return fail(id, u.url, error);
    // Held by the unique pointer so that the early return below frees it. Ownership passes to the
    // reply once there is one.
    auto file = std::make_unique<QFile>(QString::fromStdString(u.filePath));
    if (!file->open(QIODevice::ReadOnly)) return fail(id, u.url, "Cannot read " + u.filePath);
    QNetworkReply* reply = send(nam, req, u.method, file.get(), {});
    file.release()->setParent(reply);  // stays open until the reply is gone
    track(id, reply);
    // The handler keeps the last count between calls and reports only growth: counts of 0, 4096,
    // 4096, 8192 give two events. The closing event comes from finishWithText().
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [id, url = u.url, last = qint64(-1)](qint64 sent, qint64 total) mutable {
                         if (sent == last || sent == 0) return;
                         last = sent;
                         Event e;
                         e.requestId = id;
                         e.url = url;
                         e.phase = Phase::Progress;
                         e.bytesTransferred = sent;
                         e.bytesEstimated = total;
                         deliver(id, std::move(e), false);
                     });
    finishWithText(id, u.url, reply);
}

// Streams the reply into a QSaveFile, which writes to a temporary file and replaces filePath only
// on commit. Until then an existing file at that path is left as it was.
void downloadWithQtNow(RequestId id, const Download& d, const std::string& filePath) {
    QNetworkAccessManager* nam = manager();
    if (!nam) return fail(id, d.url, "The network is not available");
    std::string error;
    const QNetworkRequest req = makeRequest(d.url, d.method, d.headers, d.timeoutMs, &error);
    if (!error.empty()) return fail(id, d.url, error);
    const QString path = QString::fromStdString(filePath);
    // Also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(id, d.url, "Cannot create the folder of " + filePath);
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) return fail(id, d.url, "Cannot write " + filePath);

    QNetworkReply* reply = send(nam, req, d.method, nullptr, {});
    QSaveFile* out = file.release();
    out->setParent(reply);  // an unfinished file is dropped with the reply
    track(id, reply);
    // Shared because two separate handlers use it: the one that writes chunks sets it, and the one
    // that finishes reads it.
    auto writeFailed = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, out, writeFailed] {
        // Emptying the reply at each signal keeps a large download from piling up in memory.
        const QByteArray chunk = reply->readAll();
        if (out->write(chunk) != chunk.size()) *writeFailed = true;
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [id, url = d.url, last = qint64(-1)](qint64 received, qint64 total) mutable {
                         if (received == last || received == 0) return;
                         last = received;
                         Event e;
                         e.requestId = id;
                         e.url = url;
                         e.phase = Phase::Progress;
                         e.bytesTransferred = received;
                         e.bytesEstimated = total;
                         deliver(id, std::move(e), false);
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [id, url = d.url, filePath, reply, out, writeFailed] {
                         reply->deleteLater();
                         if (!isActive(id)) return out->cancelWriting();
                         // An answer with an error status passes this test, so its body is saved
                         // as well and the listener has to look at the status.
                         if (isNetworkError(reply)) {
                             out->cancelWriting();
                             return fail(id, url, reasonOf(reply));
                         }
                         // Bytes may still be buffered when the reply finishes. They have to be
                         // written before the size is taken, or a complete file would look cut
                         // short.
                         const QByteArray rest = reply->readAll();
                         if (out->write(rest) != rest.size()) *writeFailed = true;
                         const qint64 size = out->size();
                         if (cutShort(reply, size)) {
                             out->cancelWriting();
                             return fail(id, url, kCutShort);
                         }
                         // After cancelWriting() the commit fails, so the next line reports failed
                         // writes and failed commits alike.
                         if (*writeFailed) out->cancelWriting();
                         if (!out->commit()) return fail(id, url, "Cannot write " + filePath);
                         Event e = endedEvent(id, url, reply);
                         e.filePath = filePath;
                         e.bytesTransferred = size;
                         e.bytesEstimated = size;
                         // Sent after the commit, so the file is in place when the listener hears
                         // of it.
                         deliver(id, std::move(e), true);
                     });
}

}  // namespace

void sendWithQt(RequestId id, const Request& r) {
    if (!mustWait(r.url)) return sendWithQtNow(id, r);
    // The request is copied into the closure, since the caller's reference may be gone when the
    // layer is ready. No abort is registered while waiting, so a cancel in that time takes effect
    // through the isActive() test.
    theManager().secure->whenReady(r.url, [id, r] {
        if (isActive(id)) sendWithQtNow(id, r);
    });
}

void uploadWithQt(RequestId id, const Upload& u) {
    if (!mustWait(u.url)) return uploadWithQtNow(id, u);
    // The file is opened only when the wait is over, so an unreadable file is reported then.
    theManager().secure->whenReady(u.url, [id, u] {
        if (isActive(id)) uploadWithQtNow(id, u);
    });
}

void downloadWithQt(RequestId id, const Download& d, const std::string& filePath) {
    if (!mustWait(d.url)) return downloadWithQtNow(id, d, filePath);
    // Neither the folder nor the temporary file is created while waiting, so a download cancelled
    // by then leaves nothing on disk.
    theManager().secure->whenReady(d.url, [id, d, filePath] {
        if (isActive(id)) downloadWithQtNow(id, d, filePath);
    });
}

}  // namespace engine::net::detail
