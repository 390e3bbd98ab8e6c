#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>

#include "shell/guard/local_line_server.h"

// One panel per user session. The first panel listens on the local socket
// rifftap-panel.socket in a private runtime folder (RuntimeFolder: the
// session's XDG_RUNTIME_DIR, else a folder of the user's own); a later launch
// connects to it, asks it to bring its window to the front ("raise\n", or
// "raise TOKEN\n" with the launcher's activation token, answered
// "raised\n"), and learns that it is the second, before it has
// touched the device or the settings. Every other line a client sends goes
// to `on_request`, whose answer line is sent back (nothing for a line it does
// not know): the scripts' requests (ControlRequest).
//
// A socket file is removed only when it is provably left behind: it is a
// socket and connecting to it is refused (nothing listens), decided under a
// lock beside it (rifftap-panel.lock, see FileLock), so two launches at once
// cannot both become the first, and a live panel that is merely slow (a full
// queue, stopped) keeps its socket: the launch then ends as the second.
// Without the lock (the lock path is not a regular file), nothing is
// removed, and binding the socket still lets only one become the first. The
// first panel's server holds against idle and stalled connections
// (LocalLineServer).
//
// Waits are bounded: about a second for the lock, half a second to connect
// and a second for the answer. Main thread only.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Role {
        first,   // this panel runs and answers later launches
        second,  // another panel runs and was asked to come to the front
        alone,   // no usable runtime folder or socket: this panel runs unguarded
    };

    // Decides the role now; `on_raise` runs on the main loop of the first
    // panel whenever a later launch asks it to come to the front, with the
    // launch's activation token (empty without one), and
    // `on_request` for any other line. What it found is said on stderr, once,
    // when it is not the first.
    // `launch_token` is this launch's own, passed on when it is the second.
    explicit SingleInstance(std::function<void(const QByteArray& token)> on_raise,
                            LocalLineServer::Answer on_request = {}, QByteArray launch_token = {},
                            QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const { return role_; }

    // <runtime folder>/rifftap-panel.socket, or empty without a usable folder.
    static QString socket_path();
    // The lock beside the socket at `socket_path`, held while the role is
    // decided (and by a script that changes the settings with no panel).
    static QString lock_path(const QString& socket_path);

private:
    Role decide(const QString& path);

    std::function<void(const QByteArray& token)> on_raise_;
    LocalLineServer::Answer on_request_;
    QByteArray launch_token_;
    std::unique_ptr<LocalLineServer> server_;
    Role role_ = Role::alone;
};
