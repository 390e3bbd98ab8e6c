#include "shell/desktop/desktop_notification.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>

#include <optional>

#include "shell/desktop/session_bus.h"
#include "shell/window/bundle_text.h"

namespace {

constexpr const char* identity = "io.github.rifftap.panel";
// Notify's expire_timeout: the server's own choice.
constexpr int server_default_timeout = -1;

}  // namespace

namespace desktop_notification {

void show(const QString& summary, const QString& body) {
    SessionBus& bus = SessionBus::shared();
    if (!bus.connection() && !bus.joining()) return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(identity));
    notify << bundle_text("CFBundleName") << uint{0} << QString::fromLatin1(identity) << summary << body
           << QStringList() << hints << server_default_timeout;
    // The answer (the notification's id, or an error without a server) is
    // not needed; the call is not waited for. While the bus is being joined,
    // it goes once the join has ended, should it succeed.
    if (const std::optional<QDBusConnection> connection = bus.connection()) {
        connection->asyncCall(notify);
        return;
    }
    QObject::connect(
        &bus, &SessionBus::finished, &bus,
        [notify] {
            if (const std::optional<QDBusConnection> joined = SessionBus::shared().connection())
                joined->asyncCall(notify);
        },
        Qt::SingleShotConnection);
}

}  // namespace desktop_notification
