#include "shell/desktop/session_bus.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtDBus/QDBusError>

#include <atomic>
#include <thread>

namespace {

constexpr const char* connection_name = "rifftap-panel-session";

std::atomic<bool> g_join_underway{false};

// Why libdbus can find no session bus, or empty when it may: it looks for the
// address in the environment, then for the user's bus socket, then for an X
// display to start a bus on. Asking it when none of these is there would
// start QtDBus's connection thread and page in its code, about 0.6 MiB, only
// to fail.
QString why_no_session_bus() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") || qEnvironmentVariableIsSet("DISPLAY")) return {};
    const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime_dir.isEmpty() && QFileInfo::exists(runtime_dir + QLatin1String("/bus"))) return {};
    return QStringLiteral("no DBUS_SESSION_BUS_ADDRESS, $XDG_RUNTIME_DIR/bus or DISPLAY");
}

}  // namespace

SessionBus& SessionBus::shared() {
    // Never destroyed: the join's thread may outlive everything else.
    static SessionBus* const bus = new SessionBus;
    return *bus;
}

SessionBus::SessionBus() : error_(why_no_session_bus()) {
    if (!error_.isEmpty()) return;
    joining_ = true;
    g_join_underway = true;
    // Detached: a join that never ends must not hold up the process's end.
    std::thread([] {
        const QDBusConnection connection =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QLatin1String(connection_name));
        g_join_underway = false;
        const auto tell = [connection] { shared().join_ended(connection); };
        QMetaObject::invokeMethod(&shared(), tell, Qt::QueuedConnection);
    }).detach();
}

std::optional<QDBusConnection> SessionBus::connection() const { return connection_; }

bool SessionBus::join_underway() { return g_join_underway; }

void SessionBus::join_ended(const QDBusConnection& connection) {
    joining_ = false;
    if (connection.isConnected()) {
        connection_ = connection;
    } else {
        error_ = connection.lastError().message();
        if (error_.isEmpty()) error_ = QStringLiteral("not connected");
    }
    emit finished();
}
