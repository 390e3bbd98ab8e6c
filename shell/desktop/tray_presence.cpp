#include "shell/desktop/tray_presence.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusServiceWatcher>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QSystemTrayIcon>

#include <optional>

#include "shell/desktop/session_bus.h"

namespace {

constexpr const char* watcher_service = "org.kde.StatusNotifierWatcher";

}  // namespace

TrayPresence::TrayPresence(QObject* parent)
    : QObject(parent), under_x11_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    // The bus as SessionBus joins it, never waited for: a watcher is looked
    // for once the join has ended.
    SessionBus& bus = SessionBus::shared();
    if (const std::optional<QDBusConnection> connection = bus.connection()) {
        watch(*connection);
    } else if (bus.joining()) {
        connect(&bus, &SessionBus::finished, this, [this] {
            if (const std::optional<QDBusConnection> joined = SessionBus::shared().connection()) watch(*joined);
        });
    }
    if (under_x11_) {
        // The XEmbed tray manager coming or going: the signal of Qt's X11
        // platform that its own tray icon follows (declared in a private
        // header, so connected by name). The native interface is a QObject
        // and nothing but one.
        auto* native = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface());
        if (native != nullptr) connect(native, SIGNAL(systemTrayWindowChanged(QScreen*)), this, SLOT(update()));
    }
    update();
}

void TrayPresence::watch(const QDBusConnection& bus) {
    watcher_ =
        new QDBusServiceWatcher(QLatin1String(watcher_service), bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        watcher_present_ = true;
        update();
    });
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        watcher_present_ = false;
        update();
    });
    // Once, as Qt itself asks, but without waiting for the answer.
    QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << QString::fromLatin1(watcher_service);
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<bool> reply = *call;
        if (!reply.isError() && reply.value()) {
            watcher_present_ = true;
            update();
        }
        call->deleteLater();
    });
}

void TrayPresence::update() {
    const bool was_shown = shown_;
    const bool was_allowed = icon_allowed_;
    if (under_x11_) {
        icon_allowed_ = true;
        shown_ = QSystemTrayIcon::isSystemTrayAvailable();
    } else {
        icon_allowed_ = icon_allowed_ || watcher_present_;
        shown_ = watcher_present_;
    }
    if (shown_ != was_shown || icon_allowed_ != was_allowed) emit changed();
}
