#include "shell/desktop/tray_presence.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusServiceWatcher>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QSystemTrayIcon>

namespace {

constexpr const char* watcher_service = "org.kde.StatusNotifierWatcher";

}  // namespace

TrayPresence::TrayPresence(QObject* parent)
    : QObject(parent), under_x11_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        watcher_ = new QDBusServiceWatcher(QLatin1String(watcher_service), bus,
                                           QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            watcher_present_ = true;
            update();
        });
        connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            watcher_present_ = false;
            update();
        });
        // Once, at start, as Qt itself asks.
        if (const QDBusConnectionInterface* names = bus.interface()) {
            watcher_present_ = names->isServiceRegistered(QLatin1String(watcher_service)).value();
        }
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
