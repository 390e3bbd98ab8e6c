#include "shell/remote/control_command.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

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

int report(const PanelState& state, bool status, bool json) {
    if (status) {
        std::fprintf(stdout, "%s\n", (json ? state.json() : state.text()).toLocal8Bit().constData());
        std::fflush(stdout);
    }
    return EXIT_SUCCESS;
}

int ask_panel(LocalLineClient& panel, const ControlRequest& request, bool status, bool json) {
    const QByteArray answer = panel.ask(request.to_line() + '\n', answer_wait_ms);
    const std::optional<PanelState> state = PanelState::from_answer(answer);
    if (!state) {
        platform::qt::say(
            QCoreApplication::translate("ControlCommand", "the running panel did not answer (%1)").arg(panel.error()));
        return status_failed;
    }
    report(*state, status, json);
    if (!state->saved) {
        platform::qt::say(
            QCoreApplication::translate("ControlCommand", "the running panel made the change but could not save it"));
        return status_failed;
    }
    return EXIT_SUCCESS;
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
