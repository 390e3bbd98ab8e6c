#include "shell/desktop/desktop_notification.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>

#include "shell/window/bundle_text.h"

namespace {

constexpr const char* identity = "io.github.rifftap.panel";
// Notify's expire_timeout: the server's own choice.
constexpr int server_default_timeout = -1;

}  // namespace

namespace desktop_notification {

void show(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(identity));
    notify << bundle_text("CFBundleName") << uint{0} << QString::fromLatin1(identity) << summary << body
           << QStringList() << hints << server_default_timeout;
    // The answer (the notification's id, or an error without a server) is
    // not needed; the call is not waited for.
    bus.asyncCall(notify);
}

}  // namespace desktop_notification
