/*
 * Settles inside the constructor whether this launch is the first panel, a second one or
 * unguarded, and keeps a server listening when it is the first. The constructor finds the runtime
 * folder and calls decide(), which takes the lock, tries the socket and then either talks to the
 * panel it reached through ask_running() or starts server_ itself. When the running panel hands
 * over, the constructor waits in wait_until_gone() and decides afresh, since another launch may
 * have got there first. Once it listens, the server's lambda turns each incoming line into a call
 * of on_raise_ or on_request_.
 */
#include "shell/guard/single_instance.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/qt/file_lock.h"
#include "platform/qt/stderr_line.h"
#include "shell/desktop/activation_token.h"
#include "shell/guard/local_line_client.h"
#include "shell/guard/runtime_folder.h"

namespace {

constexpr int lock_wait_ms = 1000;
constexpr int connect_wait_ms = 500;
constexpr int answer_wait_ms = 1000;

// Without a newline, unlike the answers: the same bytes build the request, which gets its newline
// when sent, and are compared with the line the server hands over.
const QByteArray raise_request = QByteArrayLiteral("raise");
const QByteArray raised_answer = QByteArrayLiteral("raised\n");
const QByteArray handover_answer = QByteArrayLiteral("handover\n");
// The request that changes nothing: answered with the panel's state.
const QByteArray state_request = QByteArrayLiteral("control\n");
constexpr int gone_poll_ms = 20;

QString socket_in(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(RuntimeFolder::socket_name);
}

// Whether the panel that listened at `path` has gone (nothing at the path,
// or nothing listening there any more) within `wait_ms` milliseconds.
bool wait_until_gone(const QString& path, int wait_ms) {
    QDeadlineTimer deadline(wait_ms);
    for (;;) {
        LocalLineClient probe;
        const LocalLineClient::Reach reach = probe.connect_to(path, connect_wait_ms);
        if (reach == LocalLineClient::Reach::absent || reach == LocalLineClient::Reach::refused) return true;
        if (deadline.hasExpired()) return false;
        QThread::msleep(gone_poll_ms);
    }
}

}  // namespace

QString SingleInstance::socket_path() {
    const RuntimeFolder::Found found = RuntimeFolder::find();
    return found.path.isEmpty() ? QString() : socket_in(found.path);
}

// Built from the socket's folder alone: /run/user/1000/rifftap-panel.socket gives
// /run/user/1000/rifftap-panel.lock, so launches that share a socket share the lock too.
QString SingleInstance::lock_path(const QString& socket_path) {
    return QFileInfo(socket_path).absolutePath() + QStringLiteral("/rifftap-panel.lock");
}

SingleInstance::SingleInstance(std::function<Raise(const QByteArray& token)> on_raise,
                               LocalLineServer::Answer on_request, QByteArray launch_token, Launch launch,
                               QObject* parent)
    : QObject(parent),
      on_raise_(std::move(on_raise)),
      on_request_(std::move(on_request)),
      launch_token_(std::move(launch_token)),
      launch_(launch) {
    const RuntimeFolder::Found found = RuntimeFolder::find();
    // Returning here leaves role_ at its initial value, alone, and server_ null.
    if (found.path.isEmpty()) {
        platform::qt::say(QCoreApplication::translate(
                              "SingleInstance",
                              "no private runtime folder for the socket that keeps this panel the only one (%1); "
                              "running without it")
                              .arg(found.passed_over));
        return;
    }
    if (!found.passed_over.isEmpty()) {
        platform::qt::say(QCoreApplication::translate("SingleInstance", "%1; keeping the socket in %2 instead")
                              .arg(found.passed_over, found.path));
    }
    const QString path = socket_in(found.path);
    Decision decision = decide(path);
    // With max_hand_overs at 3, decide() runs at most four times: once before the loop and once
    // after each of three waits. A fourth taking_over, or a socket that does not go in time, makes
    // this launch the second.
    for (int hand_overs = 0; decision == Decision::taking_over; ++hand_overs) {
        if (hand_overs == max_hand_overs || !wait_until_gone(path, hand_over_wait_ms)) {
            platform::qt::say(QCoreApplication::translate(
                "SingleInstance", "the panel running without a display did not hand over; it keeps running"));
            decision = Decision::second;
            break;
        }
        decision = decide(path);
        if (decision == Decision::first) {
            platform::qt::say(QCoreApplication::translate(
                "SingleInstance", "took over from the panel that ran without a display, with the values it saved"));
        }
    }
    switch (decision) {
        case Decision::first: role_ = Role::first; break;
        case Decision::second:
        // The loop ends only with another decision, so taking_over is listed here just to keep the
        // switch complete.
        case Decision::taking_over: role_ = Role::second; break;
        case Decision::alone: role_ = Role::alone; break;
    }
}

// Returns second or, for a windowed launch answered with a hand-over, taking_over. A missing or
// unexpected answer still gives second, because the connection was accepted and so a panel is
// there.
SingleInstance::Decision SingleInstance::ask_running(LocalLineClient& running) const {
    if (launch_ == Launch::displayless) {
        platform::qt::say(running.ask(state_request, answer_wait_ms).isEmpty()
                              ? QCoreApplication::translate("SingleInstance", "already running, but it did not answer")
                              : QCoreApplication::translate("SingleInstance",
                                                            "already running; rifftap-panel --status tells its state"));
        return Decision::second;
    }
    // Sends "raise" alone, or "raise abc" for the launch token abc.
    const QByteArray request = launch_token_.isEmpty() ? raise_request : raise_request + ' ' + launch_token_;
    const QByteArray answer = running.ask(request + '\n', answer_wait_ms);
    if (answer == handover_answer) return Decision::taking_over;
    if (answer != raised_answer) {
        platform::qt::say(QCoreApplication::translate("SingleInstance", "already running, but it did not answer"));
    } else if (activation_token::raise_may_be_refused()) {
        platform::qt::say(QCoreApplication::translate("SingleInstance",
                                                      "already running: asked the running panel to show its window"));
    } else {
        platform::qt::say(
            QCoreApplication::translate("SingleInstance", "already running: its window is brought to the front"));
    }
    return Decision::second;
}

SingleInstance::~SingleInstance() = default;  // the server removes its socket file

// The lock object lives until the function returns, past listen(), so a launch that waits for it
// finds the socket already answering. A lock that cannot be had is reported and does not stop the
// decision; it only rules out removing a socket file.
SingleInstance::Decision SingleInstance::decide(const QString& path) {
    platform::qt::FileLock lock(lock_path(path));
    const bool locked = lock.lock(lock_wait_ms) == platform::qt::FileLock::Result::locked;
    if (!locked)
        platform::qt::say(QCoreApplication::translate("SingleInstance", "%1 %2; deciding without it")
                              .arg(lock.path(), lock.problem()));

    LocalLineClient running;
    switch (running.connect_to(path, connect_wait_ms)) {
        // Unlocked before asking, since the answer may take as long as another launch waits for
        // the lock (1000 ms each).
        case LocalLineClient::Reach::connected: lock.unlock(); return ask_running(running);
        case LocalLineClient::Reach::busy:
            platform::qt::say(QCoreApplication::translate("SingleInstance", "already running, but it did not answer"));
            return Decision::second;
        case LocalLineClient::Reach::refused: {
            // Nothing listens: a socket a killed panel left behind, unless it
            // is no socket at all, which is not this panel's to remove.
            const QByteArray native = QFile::encodeName(path);
            struct stat info = {};
            // The order matters: unlink() is reached only with the lock held and the path shown to
            // be a socket. lstat() looks at a symbolic link itself, so a link to a socket is not
            // taken for one and stays.
            if (!locked || ::lstat(native.constData(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
                ::unlink(native.constData()) != 0) {
                platform::qt::say(
                    QCoreApplication::translate("SingleInstance",
                                                "nothing answers on %1, and it is not removed %2; running without it")
                        .arg(path, locked ? QCoreApplication::translate("SingleInstance", "(it is not a socket)")
                                          : QCoreApplication::translate("SingleInstance", "without the lock")));
                return Decision::alone;
            }
            break;
        }
        case LocalLineClient::Reach::absent: break;
        case LocalLineClient::Reach::failed:
            platform::qt::say(
                QCoreApplication::translate("SingleInstance", "cannot connect to %1 (%2); running without it")
                    .arg(path, running.error()));
            return Decision::alone;
    }
    // The lambda uses `this` and both callbacks; server_ is declared after them and so destroyed
    // before them.
    server_ = std::make_unique<LocalLineServer>([this](const QByteArray& line) {
        // The space is part of the test: "raise abc" carries the token abc, while "raised" or
        // "raises" goes to on_request_ like any other line.
        const bool with_token = line.startsWith(raise_request + ' ');
        if (line != raise_request && !with_token) return on_request_ ? on_request_(line) : QByteArray();
        const QByteArray token = with_token ? line.mid(raise_request.size() + 1) : QByteArray();
        // A token that is_carried() turns down reaches the callback as an empty one, and the
        // window is still asked for. Without a callback the answer is "raised".
        const Raise raise =
            on_raise_ ? on_raise_(activation_token::is_carried(token) ? token : QByteArray()) : Raise::raised;
        return raise == Raise::handing_over ? handover_answer : raised_answer;
    });
    bool in_use = false;
    if (const QString error = server_->listen(path, &in_use); !error.isEmpty()) {
        // Dropped at once, so that server_ is set only in a panel that really listens.
        server_.reset();
        // Without the lock, another launch may have bound it first.
        if (in_use && running.connect_to(path, connect_wait_ms) == LocalLineClient::Reach::connected) {
            return ask_running(running);
        }
        platform::qt::say(QCoreApplication::translate("SingleInstance", "cannot listen on %1 (%2); running without it")
                              .arg(path, error));
        return Decision::alone;
    }
    return Decision::first;
}
