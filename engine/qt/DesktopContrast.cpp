/*
 * Asks the desktop's settings portal over D-Bus whether high contrast is wanted, and pairs the
 * answer with a text naming its source. Two settings are read, the freedesktop one and GNOME's
 * own, and either can switch high contrast on. The answer stays empty, which is not the same as
 * false, when the bus, the portal or both settings are missing. The calls block the calling
 * thread, each for up to kTimeoutMs.
 */
#include "engine/qt/DesktopContrast.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <optional>

#include "engine/qt/QtRuntime.h"
#include "engine/system/SessionBus.h"

namespace engine {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
constexpr int kTimeoutMs = 500;

// Loops because a reply may nest one variant in another, as the older Read does.
QVariant unwrapped(QVariant v) {
    while (v.userType() == qMetaTypeId<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    return v;
}

// The setting's value, or none (unknown key, no answer).
std::optional<QVariant> readSetting(const QDBusConnection& bus, const QString& space,
                                    const QString& key) {
    // A timeout ends the loop at once, so a silent portal costs 500 ms per setting, not 1000.
    for (const char* method : {"ReadOne", "Read"}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kSettings, method);
        call << space << key;
        const QDBusMessage answer = bus.call(call, QDBus::Block, kTimeoutMs);
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
            return unwrapped(answer.arguments().first());
        // Only a portal without ReadOne is asked again.
        if (answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

DesktopContrast readDesktopContrast(const QDBusConnection& bus) {
    if (!bus.isConnected()) return {std::nullopt, "the session bus is not reachable"};
    const QDBusConnectionInterface* names = bus.interface();
    // Asked first because a call to an unowned name can make the bus start the service. A failed
    // query yields false here.
    if (!names || !names->isServiceRegistered(kService).value())
        return {std::nullopt, "no settings portal on the session bus"};
    const std::optional<QVariant> contrast =
        readSetting(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"));
    const std::optional<QVariant> gnome = readSetting(
        bus, QStringLiteral("org.gnome.desktop.a11y.interface"), QStringLiteral("high-contrast"));
    bool numberRead = false;
    const uint level = contrast ? contrast->toUInt(&numberRead) : 0;
    const bool contrastKnown = contrast && numberRead;
    // The type is checked since toBool() would also turn a string such as "no" into true.
    const bool gnomeKnown = gnome && gnome->typeId() == QMetaType::Bool;
    if (!contrastKnown && !gnomeKnown)
        return {std::nullopt, "the settings portal knows no contrast setting"};
    std::string said;
    if (contrastKnown) said = "org.freedesktop.appearance contrast " + std::to_string(level);
    if (gnomeKnown)
        said += std::string(said.empty() ? "" : ", ") + "org.gnome.desktop.a11y.interface " +
                "high-contrast " + (gnome->toBool() ? "true" : "false");
    // An unknown contrast level counts as no preference.
    const bool high = (contrastKnown && level == 1) || (gnomeKnown && gnome->toBool());
    return {high, "the settings portal (" + said + ")"};
}

DesktopContrast QtRuntime::desktopContrast() {
    // Tested first because sessionBus() connects on first use.
    if (!system::sessionBusNamed()) return {std::nullopt, "no session bus"};
    return readDesktopContrast(QDBusConnection::sessionBus());
}

}  // namespace engine
