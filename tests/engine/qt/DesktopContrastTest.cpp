// Whether the desktop asks for high contrast, read from its settings portal: a private session
// bus with a fake portal on it (tests/_support/FakeSettingsPortal.cpp), one per case. Skipped
// where dbus-daemon is not installed.
#include "engine/qt/DesktopContrast.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace {

// A child process that ends with its scope, so that neither the bus nor a fake portal outlives the
// part of the test that needs it.
class Process {
  public:
    ~Process() { stop(); }
    // Starts it and waits for its first line of output.
    QString start(const QString& program, const QStringList& args) {
        // Gives an empty string when the program does not start or prints nothing within 5
        // seconds; the callers' assertions turn that into a failure. Trimming removes the line
        // end, which would spoil the bus address.
        p_.start(program, args);
        if (!p_.waitForStarted() || !p_.waitForReadyRead(5000)) return {};
        return QString::fromUtf8(p_.readLine()).trimmed();
    }
    void stop() {
        if (p_.state() == QProcess::NotRunning) return;
        // Asks politely first and kills after 3 seconds; the second wait lets the killed process
        // be collected before QProcess is destroyed.
        p_.terminate();
        if (!p_.waitForFinished(3000)) p_.kill();
        p_.waitForFinished(1000);
    }

  private:
    QProcess p_;
};

TEST(DesktopContrast, ReadFromTheDesktopSettingsPortal) {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed: no bus to put a portal on";
    Process bus;
    // --nofork keeps the daemon as our own child, so that stop() reaches it, and --print-address=1
    // writes the address to standard output, where start() reads it.
    const QString address = bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
    ASSERT_FALSE(address.isEmpty()) << "the private session bus did not start";
    // A connection by address and under its own name leaves the user's real session bus out of the
    // test.
    const QDBusConnection connection = QDBusConnection::connectToBus(address, "contrast-test");
    ASSERT_TRUE(connection.isConnected());

    const char* appearance = "org.freedesktop.appearance.contrast";
    const char* gnome = "org.gnome.desktop.a11y.interface.high-contrast";
    struct Case {
        const char* what;
        QStringList portal;  // the fake portal's arguments; empty: no portal at all
        // Three answers: true, false for a desktop that states no wish for contrast, and nullopt
        // when there is nobody to ask or the setting is unknown.
        std::optional<bool> high;
        const char* from;
    } cases[] = {
        {"higher contrast asked",
         {QString(appearance) + "=1"},
         true,
         "the settings portal (org.freedesktop.appearance contrast 1)"},
        {"no preference",
         {QString(appearance) + "=0"},
         false,
         "the settings portal (org.freedesktop.appearance contrast 0)"},
        {"an unknown level counts as no preference",
         {QString(appearance) + "=7"},
         false,
         "the settings portal (org.freedesktop.appearance contrast 7)"},
        {"GNOME's key where the portal has no contrast",
         {QString(gnome) + "=true"},
         true,
         "the settings portal (org.gnome.desktop.a11y.interface high-contrast true)"},
        {"either asking is enough",
         {QString(appearance) + "=0", QString(gnome) + "=true"},
         true,
         "the settings portal (org.freedesktop.appearance contrast 0, "
         "org.gnome.desktop.a11y.interface high-contrast true)"},
        {"a version 1 portal, read with Read",
         {QString(appearance) + "=1", "--no-read-one"},
         true,
         "the settings portal (org.freedesktop.appearance contrast 1)"},
        {"a portal that knows neither key",
         {"org.freedesktop.appearance.color-scheme=1"},
         std::nullopt,
         "the settings portal knows no contrast setting"},
        {"no portal on the bus", {}, std::nullopt, "no settings portal on the session bus"},
    };
    // The portal is made anew in each round and stopped at its end, so one case's settings are off
    // the bus before the next begins.
    for (const Case& c : cases) {
        Process portal;
        if (!c.portal.isEmpty()) {
            // Waiting for "ready" keeps the read below from coming before the portal can answer,
            // which would look like a bus without one.
            ASSERT_EQ(portal.start(QUILLORA_FAKE_PORTAL, QStringList{address} + c.portal), "ready")
                << c.what;
        }
        // Read through the private connection, so the settings of the desktop running the test
        // have no influence.
        const engine::DesktopContrast asked = engine::readDesktopContrast(connection);
        EXPECT_EQ(asked.high, c.high) << c.what;
        EXPECT_EQ(asked.from, c.from) << c.what;
    }
}

}  // namespace
