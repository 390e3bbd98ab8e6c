#pragma once

#include <QtCore/QObject>

class QDBusConnection;
class QDBusServiceWatcher;

// Whether a system tray shows the panel's icon, and when that changes. Qt's
// QSystemTrayIcon shows the icon; this follows what it follows.
// - X11: Qt chooses when the icon is made: a StatusNotifierItem when a tray
//   host's watcher (org.kde.StatusNotifierWatcher) is on the session bus, an
//   XEmbed icon otherwise, and keeps the choice (Qt 6.4 for the whole run, so
//   a watcher that appears later is never used; every X11 desktop with such
//   a host also runs an XEmbed tray). An XEmbed tray that starts later gets
//   the icon then, and one that ends takes it away: Qt's X11 platform reports
//   both, and so does this.
// - Wayland and the other platforms: StatusNotifierItems only. Qt 6.4 asks
//   once per run whether a watcher is there and keeps the answer, so the icon
//   must not be made (nor Qt asked about the tray) before one is:
//   `icon_allowed` turns true when the watcher first appears, and `changed`
//   fires. Qt registers the icon again with a watcher that restarts.
// Without a session bus there is no StatusNotifierItem, and nothing fails; the
// bus is asked only once SessionBus has joined it, and never waited for, so
// a watcher that is already there counts from its answer on.
// Main thread only.
class TrayPresence final : public QObject {
    Q_OBJECT

public:
    explicit TrayPresence(QObject* parent = nullptr);

    // Whether a tray shows the icon now (once it is made).
    bool shown() const { return shown_; }
    // Whether the icon may be made now.
    bool icon_allowed() const { return icon_allowed_; }

signals:
    // `shown` changed, or the icon may now be made.
    void changed();

private slots:
    void update();

private:
    // Follows the watcher on `bus`, and asks once whether it is there.
    void watch(const QDBusConnection& bus);

    bool under_x11_ = false;
    bool watcher_present_ = false;
    bool shown_ = false;
    bool icon_allowed_ = false;
    QDBusServiceWatcher* watcher_ = nullptr;
};
