// The window's notifications: the desktop's notification service on the session bus
// (org.freedesktop.Notifications, which every Linux desktop offers). Without a session bus
// named by the environment, nothing is asked.
#include "engine/qt/QtRuntime.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

#include "engine/core/Log.h"
#include "engine/system/SessionBus.h"

namespace engine {

namespace {

constexpr int kShownMs = 8000;

}  // namespace

bool QtRuntime::notify(const std::string& title, const std::string& text) {
    if (!system::sessionBusNamed()) {
        log::line("Notification not shown (no session bus): " + title);
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        log::line("Notification not shown (the session bus is not reachable): " + title);
        return false;
    }
    QDBusInterface service("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", bus);
    if (!service.isValid()) {
        log::line("Notification not shown (no notification service): " + title);
        return false;
    }
    // Asynchronous: the answer (the notification's id) is not needed.
    service.asyncCall("Notify", QStringLiteral("Quillora"), 0u, QString(),
                      QString::fromStdString(title), QString::fromStdString(text), QStringList(),
                      QVariantMap(), kShownMs);
    return true;
}

}  // namespace engine
