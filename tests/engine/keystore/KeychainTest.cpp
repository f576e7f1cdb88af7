// The keychain path against a real secret service: a private session bus with gnome-keyring on
// it, both started for this test and stopped after it. Skipped where they are not installed.
#include "engine/core/Log.h"
#include "engine/keystore/Keystore.h"
#include "engine/storage/Files.h"

#include "_support/LoopPump.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Runs a private D-Bus daemon and a gnome-keyring daemon as child processes, so the test has a
// secret service of its own. start() must be called first: it fills address() when the bus is up,
// and it returns false when a step fails, with a reason in why() for missing programs or a service
// that does not appear. The destructor stops both children.
class SecretService {
  public:
    // True once org.freedesktop.secrets answers on the private bus.
    bool start(const QString& home) {
        const QString dbusDaemon = QStandardPaths::findExecutable("dbus-daemon");
        const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
        const QString dbusSend = QStandardPaths::findExecutable("dbus-send");
        if (dbusDaemon.isEmpty() || keyring.isEmpty() || dbusSend.isEmpty()) {
            why_ = "dbus-daemon, dbus-send or gnome-keyring-daemon is not installed";
            return false;
        }

        // --nofork keeps the daemon as our direct child, so terminate() later reaches it. The
        // address goes to descriptor 1, standard output, where it is read below.
        bus_.start(dbusDaemon, {"--session", "--nofork", "--print-address=1"});
        if (!bus_.waitForStarted() || !bus_.waitForReadyRead(5000)) return false;
        address_ = QString::fromUtf8(bus_.readLine()).trimmed();
        if (address_.isEmpty()) return false;

        // A copy of our own environment with four values replaced. It is given to the child
        // processes and leaves this process unchanged; the test sets its own bus address
        // afterwards.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        env.insert("HOME", home);
        env.insert("XDG_RUNTIME_DIR", home);
        env.insert("XDG_DATA_HOME", home + "/share");
        keyring_.setProcessEnvironment(env);
        // --unlock makes the daemon read the keyring password from standard input, so no prompt
        // appears.
        keyring_.start(keyring, {"--foreground", "--unlock", "--components=secrets"});
        if (!keyring_.waitForStarted()) return false;
        keyring_.write("test-keyring-password");
        keyring_.waitForBytesWritten(2000);  // nothing is written without an event loop otherwise
        // Closing the channel gives the daemon the end of its input, which completes the password.
        keyring_.closeWriteChannel();

        // The daemon takes its bus name some time after it starts, so ask up to 100 times with 50
        // ms between, which is at least 5 seconds of pauses before giving up. NameHasOwner asks
        // the bus itself and does not start the service.
        for (int i = 0; i < 100; ++i) {
            QProcess ask;
            ask.setProcessEnvironment(env);
            ask.start(dbusSend,
                      {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                       "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
            ask.waitForFinished(2000);
            if (ask.readAllStandardOutput().contains("boolean true")) return true;
            QThread::msleep(50);
        }
        why_ = "the secret service did not appear: " +
               QString::fromUtf8(keyring_.readAllStandardError());
        return false;
    }
    ~SecretService() {
        // The keyring goes first, while the bus it is connected to is still there.
        for (QProcess* p : {&keyring_, &bus_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            // Ask politely, allow 3 seconds, then kill. The last wait collects the process before
            // its QProcess is destroyed.
            if (!p->waitForFinished(3000)) p->kill();
            p->waitForFinished(1000);
        }
    }
    const QString& address() const { return address_; }
    const QString& why() const { return why_; }

  private:
    QProcess bus_;
    QProcess keyring_;
    QString address_;
    QString why_;
};

}  // namespace

TEST(Keychain, SecretsGoToTheSecretServiceWhenOneIsReachable) {
    testsupport::qtApp();
    // Declared before the service, so it is destroyed after it: the daemons have stopped by the
    // time their home folder is deleted.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    SecretService service;
    if (!service.start(home.path()))
        GTEST_SKIP() << "no secret service: " << service.why().toStdString();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", service.address().toUtf8().constData(), 1);
    ASSERT_TRUE(storage::setDataRoot((home.path() + "/data").toStdString()));
    log::startCapture();
    log::setQuiet(true);

    keystore::Options o;
    o.service = "QuilloraTest";
    keystore::configure(o);
    EXPECT_EQ(keystore::get("token"), std::nullopt);
    ASSERT_TRUE(keystore::set("token", "tok-keychain-1"));
    // Asked after a write, so it tells where the token really went. The missing keystore.json
    // below confirms it from the disk.
    EXPECT_FALSE(keystore::usingFileFallback());
    EXPECT_EQ(keystore::get("token"), "tok-keychain-1");
    EXPECT_FALSE(storage::fileExists("keystore.json"));
    EXPECT_TRUE(keystore::remove("token"));
    EXPECT_EQ(keystore::get("token"), std::nullopt);
    // Removing a key that is already gone also counts as success.
    EXPECT_TRUE(keystore::remove("token"));
    for (const auto& line : log::captured())
        EXPECT_EQ(line.find("tok-keychain-1"), std::string::npos) << line;

    log::setQuiet(false);
    log::stopCapture();
}
