#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>

#include <optional>

// The panel's one connection to the session bus, joined once per process on
// a thread of its own, so that a bus that never answers (a stopped
// dbus-daemon, a socket that accepts and says nothing) holds up nothing: the
// loop, the signals, the one-panel socket and the window go on. libdbus gives
// up on such a bus after 25 s (the timeout of its Hello); a bus that wakes
// before then is joined. Everyone who talks on the session bus takes the
// connection from here, never from QDBusConnection::sessionBus(), which would
// wait for a join underway. Without a bus to look for (no
// DBUS_SESSION_BUS_ADDRESS, $XDG_RUNTIME_DIR/bus or DISPLAY) nothing is
// started and the join has failed at once. Main thread only, but for
// join_underway().
class SessionBus final : public QObject {
    Q_OBJECT

public:
    // The one instance, never destroyed; the first call starts the join.
    static SessionBus& shared();

    // The connection once joined, or none: while the join is underway, and
    // for good once it failed.
    std::optional<QDBusConnection> connection() const;
    bool joining() const { return joining_; }
    // Why the join failed, for a sentence; empty otherwise.
    const QString& error() const { return error_; }

    // Whether a join was started and has not ended. A process that ends
    // meanwhile must end with std::_Exit: Qt's connection thread is held by
    // the join, and the exit would wait for it (any thread).
    static bool join_underway();

signals:
    // Once, on the main loop, when the join ends either way.
    void finished();

private:
    SessionBus();
    void join_ended(const QDBusConnection& connection);

    std::optional<QDBusConnection> connection_;
    bool joining_ = false;
    QString error_;
};
