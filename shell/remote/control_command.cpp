#include "shell/remote/control_command.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/qt/file_lock.h"
#include "platform/qt/stderr_line.h"
#include "shell/guard/local_line_client.h"
#include "shell/guard/single_instance.h"
#include "shell/remote/offline_control.h"

namespace {

constexpr int status_failed = 1;
constexpr int connect_wait_ms = 500;
// A panel's answer waits for its save (the settings lock, an fsync).
constexpr int answer_wait_ms = 10000;
// A panel that is starting holds the lock while it decides its role (about
// a second at most).
constexpr int lock_wait_ms = 3000;

// Prints the status when asked; a write that fails (a full disk, a closed
// pipe) is said and fails the command.
int report(const PanelState& state, bool status, bool json) {
    if (!status) return EXIT_SUCCESS;
    const QByteArray line = (json ? state.json() : state.text()).toLocal8Bit() + '\n';
    const bool written = std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout) ==
                         static_cast<std::size_t>(line.size());
    if (std::fflush(stdout) == 0 && written) return EXIT_SUCCESS;
    const int error = errno;
    platform::qt::say(
        QCoreApplication::translate("ControlCommand", "cannot write the status (%1)").arg(qt_error_string(error)));
    return status_failed;
}

int ask_panel(LocalLineClient& panel, const ControlRequest& request, bool status, bool json) {
    const QByteArray answer = panel.ask(request.to_line() + '\n', answer_wait_ms);
    const std::optional<PanelState> state = PanelState::from_answer(answer);
    if (!state) {
        platform::qt::say(
            QCoreApplication::translate("ControlCommand", "the running panel did not answer (%1)").arg(panel.error()));
        return status_failed;
    }
    const int reported = report(*state, status, json);
    if (!state->saved) {
        platform::qt::say(
            QCoreApplication::translate("ControlCommand", "the running panel made the change but could not save it"));
        return status_failed;
    }
    return reported;
}

int apply_offline(const ControlRequest& request, bool status, bool json) {
    QString error;
    const std::optional<PanelState> state = OfflineControl::apply(request, &error);
    if (!state) {
        platform::qt::say(error);
        return status_failed;
    }
    if (request.quit)
        platform::qt::say(QCoreApplication::translate("ControlCommand", "no panel is running: there is none to quit"));
    return report(*state, status, json);
}

}  // namespace

int run_control_command(const ControlRequest& request, bool status, bool json) {
    const QString path = SingleInstance::socket_path();
    if (path.isEmpty()) return apply_offline(request, status, json);

    LocalLineClient panel;
    switch (panel.connect_to(path, connect_wait_ms)) {
        case LocalLineClient::Reach::connected: return ask_panel(panel, request, status, json);
        case LocalLineClient::Reach::busy:
            platform::qt::say(QCoreApplication::translate("ControlCommand", "a panel is running but does not answer"));
            return status_failed;
        case LocalLineClient::Reach::refused:
        case LocalLineClient::Reach::absent:
        case LocalLineClient::Reach::failed: break;
    }
    // A panel may have started since: it listens before it lets the lock go.
    platform::qt::FileLock lock(SingleInstance::lock_path(path));
    if (lock.lock(lock_wait_ms) == platform::qt::FileLock::Result::busy) {
        platform::qt::say(QCoreApplication::translate("ControlCommand", "%1 stays locked: a panel is starting or stuck")
                              .arg(lock.path()));
        return status_failed;
    }
    if (panel.connect_to(path, connect_wait_ms) == LocalLineClient::Reach::connected) {
        lock.unlock();
        return ask_panel(panel, request, status, json);
    }
    return apply_offline(request, status, json);
}
