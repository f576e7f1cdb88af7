// Transfers through QNetworkAccessManager. Qt signals arrive while the runtime pumps Qt events;
// each is turned into a posted loop event by the request table, never handled in place.
//
// One Transfer object carries a request, an upload or a download from its call to its end: its
// redirects (followed here, hop by hop, so that credentials stay with their origin), its
// deadline over the whole transfer and its byte cap.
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
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/AsciiText.h"
#include "engine/core/Log.h"
#include "engine/net/SecureLayer.h"
#include "engine/storage/Files.h"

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

bool fetchable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

int portOf(const QUrl& url) {
    return url.port(url.scheme().compare("https", Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

bool isCredential(const std::string& header) {
    for (const char* name : {"Authorization", "Proxy-Authorization", "Cookie"})
        if (text::equalsIgnoringAsciiCase(header, name)) return true;
    return false;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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

// Whether the request surely never reached the server: no connection was made. Anything else
// (a reset, a timeout, a failure the stack cannot place) may have come after it went out.
Failure failureOf(QNetworkReply* reply) {
    switch (reply->error()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::ProtocolInvalidOperationError:
            return Failure::NotSent;
        default:
            return Failure::Unknown;
    }
}

std::string reasonOf(QNetworkReply* reply) {
    const auto error = reply->error();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return kTimedOut;  // our own cancel never reaches a listener
    return reply->errorString().toStdString();
}

// A reply that ends before the length it announced was cut off, even when Qt reports no error
// (it does not always, when the server closes the connection early).
bool cutShort(QNetworkReply* reply, qint64 received) {
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() && received < announced.toLongLong();
}
constexpr const char* kCutShort = "The connection closed before the whole reply arrived";
constexpr qint64 kReadBufferBytes = 256 * 1024;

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

class Transfer : public QObject {
  public:
    enum class Kind { Request, Upload, Download };

    struct Plan {
        Kind kind = Kind::Request;
        std::string method;
        std::string url;
        Headers headers;
        int timeoutMs = 0;
        Bounds bounds;
        QByteArray body;       // requests
        std::string filePath;  // the file sent (uploads) or written (downloads)
    };

    Transfer(QNetworkAccessManager* nam, RequestId id, Plan plan)
        : QObject(nam), nam_(nam), id_(id), plan_(std::move(plan)) {}

    // Checks what can be checked before the first byte, then sends the first hop.
    void begin() {
        const QUrl url(QString::fromStdString(plan_.url), QUrl::StrictMode);
        if (!fetchable(url)) return failWith("Unsupported URL: " + plan_.url, Failure::NotSent);
        origin_ = url;
        if (plan_.kind == Kind::Upload) {
            auto file = std::make_unique<QFile>(QString::fromStdString(plan_.filePath));
            if (!file->open(QIODevice::ReadOnly))
                return failWith("Cannot read " + plan_.filePath, Failure::NotSent);
            upload_ = file.release();
            upload_->setParent(this);
        }
        if (plan_.kind == Kind::Download) {
            const QString path = QString::fromStdString(plan_.filePath);
            if (!storage::makePrivateFolders(QFileInfo(path).absolutePath().toStdString()))
                return failWith("Cannot create the folder of " + plan_.filePath, Failure::NotSent);
            out_ = new QSaveFile(path, this);  // an unfinished file is dropped with it
            if (!out_->open(QIODevice::WriteOnly) ||
                !out_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                return failWith("Cannot write " + plan_.filePath, Failure::NotSent);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            plan_.bounds.deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return failWith(kTimedOut, Failure::NotSent);
        auto* deadline = new QTimer(this);
        deadline->setSingleShot(true);
        deadline->setTimerType(Qt::PreciseTimer);  // a coarse one may end a transfer 5 % early
        connect(deadline, &QTimer::timeout, this, [this] { failWith(kTimedOut); });
        deadline->start(static_cast<int>(std::min<std::int64_t>(left.count(), INT32_MAX)));
        sendHop(url);
    }

    // cancel(): nothing more is reported.
    void abortQuietly() {
        done_ = true;
        dropReply();
        if (out_) out_->cancelWriting();
        deleteLater();
    }

  private:
    bool followsRedirects() const {
        return plan_.kind != Kind::Upload && (plan_.method == "GET" || plan_.method == "HEAD");
    }

    void sendHop(const QUrl& url) {
        QNetworkRequest req(url);
        for (const auto& [name, value] : plan_.headers) req.setRawHeader(bytes(name), bytes(value));
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
        req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
        if (const int ms = effectiveTimeoutMs(plan_.timeoutMs); ms > 0) req.setTransferTimeout(ms);
        at_ = url;
        metaSeen_ = false;
        received_ = 0;
        reply_ = send(nam_, req, plan_.method, upload_, plan_.body);
        // The file goes with the reply that reads it, never before (uploads have one hop).
        if (upload_) upload_->setParent(reply_);
        // Qt stops reading from the connection while this much waits unread, so a fast sender
        // cannot pile up more than that between two of our reads.
        reply_->setReadBufferSize(kReadBufferBytes);
        connect(reply_, &QNetworkReply::metaDataChanged, this, [this] { onMetaData(); });
        connect(reply_, &QNetworkReply::readyRead, this, [this] { onData(); });
        connect(reply_, &QNetworkReply::finished, this, [this] { onFinished(); });
        if (plan_.kind == Kind::Upload)
            connect(reply_, &QNetworkReply::uploadProgress, this,
                    [this](qint64 sent, qint64 total) { progress(sent, total); });
        if (plan_.kind == Kind::Download)
            connect(reply_, &QNetworkReply::downloadProgress, this,
                    [this](qint64 received, qint64 total) {
                        if (!redirecting()) progress(received, total);
                    });
    }

    // The answer to HEAD announces the length of a body it does not send.
    bool hasBody() const { return plan_.method != "HEAD"; }

    bool redirecting() const {
        return followsRedirects() && isRedirect(statusOf(reply_)) &&
               reply_->hasRawHeader("Location");
    }

    void onMetaData() {
        if (done_ || metaSeen_ || statusOf(reply_) < 0) return;
        metaSeen_ = true;
        if (redirecting()) return redirect();
        const QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (hasBody() && announced.isValid() && announced.toLongLong() > plan_.bounds.maxBytes)
            return failWith(tooLargeReason(plan_.bounds.maxBytes));
        // The reply is read into the text handed over, grown once (a long list is 13-66 MB).
        if (hasBody() && !out_ && announced.isValid() && announced.toLongLong() > 0)
            body_.reserve(static_cast<std::size_t>(announced.toLongLong()));
    }

    // The body of a redirect is never read: the next hop goes at once.
    void redirect() {
        const QByteArray location = reply_->rawHeader("Location");
        const QUrl next = at_.resolved(QUrl::fromEncoded(location));
        if (++hops_ > kMaxRedirects) return failWith("Too many redirects");
        if (!fetchable(next)) return failWith("Redirect to an unsupported address");
        if (at_.scheme().compare("https", Qt::CaseInsensitive) == 0 &&
            next.scheme().compare("https", Qt::CaseInsensitive) != 0)
            return failWith("Redirect from https to plain http refused");
        if (!sameOrigin(next, origin_)) {
            const auto before = plan_.headers.size();
            std::erase_if(plan_.headers, [](const auto& h) { return isCredential(h.first); });
            if (plan_.headers.size() != before)
                log::line("Redirect to " + next.host().toStdString() +
                          ", another site: followed without the credentials");
        }
        dropReply();
        sendHop(next);
    }

    void onData() {
        if (done_ || redirecting()) return;
        const QByteArray chunk = reply_->readAll();
        received_ += chunk.size();
        if (received_ > plan_.bounds.maxBytes)
            return failWith(tooLargeReason(plan_.bounds.maxBytes));
        if (out_) {
            if (out_->write(chunk) != chunk.size()) writeFailed_ = true;
        } else {
            body_.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        }
    }

    void onFinished() {
        if (done_) return;
        if (isNetworkError(reply_)) return failWith(reasonOf(reply_), failureOf(reply_));
        if (!metaSeen_) {  // the headers had not been looked at: a redirect or a length over
            const QNetworkReply* before = reply_;
            onMetaData();
            if (done_ || reply_ != before) return;
        }
        onData();
        if (done_) return;
        if (hasBody() && cutShort(reply_, received_)) return failWith(kCutShort);
        Event e;
        e.requestId = id_;
        e.url = plan_.url;
        e.phase = Phase::Ended;
        e.status = statusOf(reply_);
        for (const auto& [name, value] : reply_->rawHeaderPairs())
            e.responseHeaders[text(name)] = text(value);
        e.bytesTransferred = e.bytesEstimated = received_;
        if (out_) {
            if (writeFailed_) out_->cancelWriting();
            if (!out_->commit()) return failWith("Cannot write " + plan_.filePath);
            e.filePath = plan_.filePath;
        } else {
            e.response = std::move(body_);
        }
        finish();
        deliver(id_, std::move(e), true);
    }

    void progress(qint64 done, qint64 total) {
        if (done_ || done == lastProgress_ || done == 0) return;
        lastProgress_ = done;
        Event e;
        e.requestId = id_;
        e.url = plan_.url;
        e.phase = Phase::Progress;
        e.bytesTransferred = done;
        e.bytesEstimated = total;
        deliver(id_, std::move(e), false);
    }

    // failure: what the failure tells of the request (Unknown unless it surely never left).
    void failWith(const std::string& reason, Failure failure = Failure::Unknown) {
        if (done_) return;
        if (out_) out_->cancelWriting();
        finish();
        if (isActive(id_)) fail(id_, plan_.url, reason, failure);
    }

    // Frees what was read and the connection of the transfer; this goes after the event.
    void finish() {
        done_ = true;
        std::string().swap(body_);
        dropReply();
        deleteLater();
    }

    void dropReply() {
        if (!reply_) return;
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        if (reply->isRunning()) reply->abort();
        reply->deleteLater();
    }

    QNetworkAccessManager* nam_;
    RequestId id_;
    Plan plan_;
    QUrl origin_, at_;
    QNetworkReply* reply_ = nullptr;
    QFile* upload_ = nullptr;
    QSaveFile* out_ = nullptr;
    std::string body_;  // the reply, as it is handed over
    qint64 received_ = 0;
    qint64 lastProgress_ = -1;
    int hops_ = 0;
    bool metaSeen_ = false;
    bool writeFailed_ = false;
    bool done_ = false;
};

void start(RequestId id, Transfer::Plan plan) {
    QNetworkAccessManager* nam = manager();
    if (!nam) return fail(id, plan.url, "The network is not available", Failure::NotSent);
    QPointer<Transfer> transfer = new Transfer(nam, id, std::move(plan));
    setAbort(id, [transfer] {
        if (transfer) transfer->abortQuietly();
    });
    transfer->begin();
}

// Starts now, or once the secure layer has loaded for an https address.
void startWhenReady(RequestId id, Transfer::Plan plan) {
    if (!mustWait(plan.url)) return start(id, std::move(plan));
    const std::string url = plan.url;
    theManager().secure->whenReady(url, [id, plan = std::move(plan)]() mutable {
        if (isActive(id)) start(id, std::move(plan));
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

void sendWithQt(RequestId id, const Request& r, Bounds bounds) {
    startWhenReady(id, {Transfer::Kind::Request,
                        r.method,
                        r.url,
                        r.headers,
                        r.timeoutMs,
                        bounds,
                        bytes(r.body),
                        {}});
}

void uploadWithQt(RequestId id, const Upload& u, Bounds bounds) {
    startWhenReady(
        id,
        {Transfer::Kind::Upload, u.method, u.url, u.headers, u.timeoutMs, bounds, {}, u.filePath});
}

void downloadWithQt(RequestId id, const Download& d, const std::string& filePath, Bounds bounds) {
    startWhenReady(
        id,
        {Transfer::Kind::Download, d.method, d.url, d.headers, d.timeoutMs, bounds, {}, filePath});
}

}  // namespace engine::net::detail
