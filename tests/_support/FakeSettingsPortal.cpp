// fake-settings-portal BUS_ADDRESS [KEY=VALUE...] [--no-read-one]: a desktop settings portal
// for tests, on the bus at BUS_ADDRESS until it is ended. It answers Read and ReadOne of
// org.freedesktop.portal.Settings with the values given ("org.freedesktop.appearance.contrast=1"
// is a uint32, "...=true" or "...=false" a boolean) and with the portal's "not found" error for
// any other key. --no-read-one answers ReadOne as a version 1 portal does: an unknown method.
// It prints "ready" once it owns its name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMap>
#include <QTextStream>
#include <QThread>

namespace {

class Portal : public QDBusVirtualObject {
  public:
    Portal(QMap<QString, QVariant> values, bool readOne)
        : values_(std::move(values)), readOne_(readOne) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override {
        const bool read = call.member() == QLatin1String("Read");
        const bool one = call.member() == QLatin1String("ReadOne") && readOne_;
        if (call.interface() != QLatin1String("org.freedesktop.portal.Settings") ||
            (!read && !one) || call.arguments().size() != 2) {
            bus.send(
                call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                      QStringLiteral("No such method")));
            return true;
        }
        const QString key =
            call.arguments()[0].toString() + QLatin1Char('.') + call.arguments()[1].toString();
        if (!values_.contains(key)) {
            bus.send(call.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                           QStringLiteral("Requested setting not found")));
            return true;
        }
        QVariant value = QVariant::fromValue(QDBusVariant(values_.value(key)));
        // Read puts the value in a variant once more.
        if (read) value = QVariant::fromValue(QDBusVariant(value));
        bus.send(call.createReply(value));
        return true;
    }

  private:
    QMap<QString, QVariant> values_;
    bool readOne_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    QMap<QString, QVariant> values;
    bool readOne = true;
    for (const QString& a : args.mid(2)) {
        if (a == QLatin1String("--no-read-one")) {
            readOne = false;
            continue;
        }
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        const QString key = a.left(eq), text = a.mid(eq + 1);
        if (text == QLatin1String("true") || text == QLatin1String("false"))
            values[key] = text == QLatin1String("true");
        else
            values[key] = QVariant::fromValue(static_cast<quint32>(text.toUInt()));
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args[1], QStringLiteral("portal"));
    Portal portal(values, readOne);
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal))
        return 1;
    // The portal of the case before may still hold the name for a moment.
    for (int i = 0; !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")); ++i) {
        if (i == 100) return 1;
        QThread::msleep(20);
    }
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
