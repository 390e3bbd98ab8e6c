#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>

#include "shell/guard/local_line_server.h"

class LocalLineClient;

// One panel per user session. The first panel listens on the local socket
// rifftap-panel.socket in a private runtime folder (RuntimeFolder: the
// session's XDG_RUNTIME_DIR, else a folder of the user's own); a later launch
// connects to it and learns that it is the second, before it has touched the
// device or the settings. A launch that can show a window asks the running
// panel to bring its window to the front ("raise\n", or "raise TOKEN\n" with
// the launcher's activation token), answered "raised\n"; a launch without a
// display only asks for the panel's state ("control\n", ControlRequest),
// which brings nothing forward. Every other line a client sends goes to
// `on_request`, whose answer line is sent back (nothing for a line it does
// not know): the scripts' requests (ControlRequest).
//
// Hand-over: a running panel with no display to show a window on answers a
// raise with "handover\n" instead, saves and ends; its socket file goes last,
// after its session-bus name. The launch that asked then waits for the socket
// to go (at most hand_over_wait_ms) and decides again, at most
// max_hand_overs times, so that it becomes the first with the values the
// other saved.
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

    // What the first panel did when a later launch asked it to come to the front.
    enum class Raise {
        raised,       // its window is shown
        handing_over  // it has no display: it ends, for the launch to take over
    };

    // How this launch can meet a running panel.
    enum class Launch {
        windowed,     // it asks to raise that panel's window, or takes over
        displayless,  // it has no display: it only asks whether one runs
    };

    static constexpr int hand_over_wait_ms = 5000;
    static constexpr int max_hand_overs = 3;

    // Decides the role now; `on_raise` runs on the main loop of the first
    // panel whenever a later launch asks it to come to the front, with the
    // launch's activation token (empty without one), and
    // `on_request` for any other line. What it found is said on stderr, once,
    // when it is not the first, and when it took over.
    // `launch_token` is this launch's own, passed on when it is the second.
    explicit SingleInstance(std::function<Raise(const QByteArray& token)> on_raise,
                            LocalLineServer::Answer on_request = {}, QByteArray launch_token = {},
                            Launch launch = Launch::windowed, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const { return role_; }

    // <runtime folder>/rifftap-panel.socket, or empty without a usable folder.
    static QString socket_path();
    // The lock beside the socket at `socket_path`, held while the role is
    // decided. (Who may change the settings is the writer lock's to say:
    // SettingsWriter.)
    static QString lock_path(const QString& socket_path);

private:
    // How deciding went: a role, or a running panel that is handing over.
    enum class Decision { first, second, alone, taking_over };

    Decision decide(const QString& path);
    // Asks the panel `running` reached what this launch asks (Launch).
    Decision ask_running(LocalLineClient& running) const;

    std::function<Raise(const QByteArray& token)> on_raise_;
    LocalLineServer::Answer on_request_;
    QByteArray launch_token_;
    Launch launch_;
    std::unique_ptr<LocalLineServer> server_;
    Role role_ = Role::alone;
};
