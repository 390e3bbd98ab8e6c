// dbus_flood COUNT: COUNT Properties.Set calls of the panel's Mix, pipelined
// (each sent without waiting for the one before), on the session bus; the
// last sets 32 and every other one a level below it. Prints "sent" once all
// are handed to the bus, "applied" once a PropertiesChanged tells Mix 32,
// and at the end "replies N errors E". Exit status 0 when every call was
// answered without an error, 1 otherwise, 2 for bad usage. Each line is
// flushed as it is printed, for a script that waits for it.
#include <QtCore/QCoreApplication>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusVariant>

#include <cstdio>

namespace {

constexpr int reply_wait_ms = 300000;

class MixWatch final : public QObject {
    Q_OBJECT

public slots:
    void changed(const QString& /*interface*/, const QVariantMap& values, const QStringList& /*invalidated*/) {
        if (told_ || values.value(QStringLiteral("Mix")).toInt() != 32) return;
        told_ = true;
        std::printf("applied\n");
        std::fflush(stdout);
    }

private:
    bool told_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    bool number = false;
    const int count = argc == 2 ? QString::fromLocal8Bit(argv[1]).toInt(&number) : 0;
    if (!number || count < 1) {
        std::fprintf(stderr, "usage: dbus_flood COUNT\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    MixWatch watch;
    if (!bus.isConnected() ||
        !bus.connect(QString(), QStringLiteral("/io/github/rifftap/panel"),
                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), &watch,
                     SLOT(changed(QString, QVariantMap, QStringList)))) {
        std::fprintf(stderr, "dbus_flood: no session bus\n");
        return 1;
    }
    int replies = 0;
    int errors = 0;
    for (int i = 0; i < count; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("io.github.rifftap.panel"), QStringLiteral("/io/github/rifftap/panel"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        const int level = i == count - 1 ? 32 : i % 32;
        call << QStringLiteral("io.github.rifftap.panel.Panel") << QStringLiteral("Mix")
             << QVariant::fromValue(QDBusVariant(level));
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, reply_wait_ms), &application);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&, watcher] {
            watcher->deleteLater();
            ++replies;
            if (watcher->isError()) {
                if (errors == 0) std::fprintf(stderr, "dbus_flood: %s\n", qPrintable(watcher->error().message()));
                ++errors;
            }
            if (replies == count) application.quit();
        });
    }
    std::printf("sent\n");
    std::fflush(stdout);
    application.exec();
    std::printf("replies %d errors %d\n", replies, errors);
    return errors == 0 ? 0 : 1;
}

#include "dbus_flood.moc"
