#include "engine/net/SecureLayer.h"

#include <QtNetwork/qtnetworkglobal.h>
#include <QMetaObject>

#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

#include "engine/core/AsciiText.h"
#include "engine/core/Threads.h"

namespace engine::net::detail {

namespace {
bool isSecure(const std::string& url) {
    return text::equalsIgnoringAsciiCase(std::string_view(url).substr(0, 6), "https:");
}
}  // namespace

SecureLayer::~SecureLayer() {
    if (loader_.joinable()) loader_.join();
}

void SecureLayer::loadAhead() {
#if QT_CONFIG(ssl)
    if (state_ != State::NotAsked) return;
    loader_ = threadOrNone([this] {
        // Both load what the first secure request would: the backend, then its settings.
        QSslSocket::supportsSsl();
        QSslConfiguration::defaultConfiguration();
        // Queued: runs on the app's thread; dropped if this object is gone by then.
        QMetaObject::invokeMethod(
            this, [this] { loaded(); }, Qt::QueuedConnection);
    });
    // Without a thread to be had, the first secure request loads it, as without asking ahead.
    if (loader_.joinable()) state_ = State::Loading;
#endif
}

bool SecureLayer::holds(const std::string& url) const {
    return state_ == State::Loading && isSecure(url);
}

void SecureLayer::whenReady(const std::string& url, std::function<void()> send) {
    if (holds(url))
        waiting_.push_back(std::move(send));
    else
        send();
}

void SecureLayer::loaded() {
    loader_.join();
    state_ = State::Loaded;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& send : waiting) send();
}

}  // namespace engine::net::detail
