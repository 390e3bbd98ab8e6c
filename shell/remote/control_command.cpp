#include "shell/remote/control_command.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/qt/qt_preferences.h"
#include "platform/qt/stderr_line.h"
#include "shell/guard/local_line_client.h"
#include "shell/guard/runtime_folder.h"
#include "shell/guard/settings_writer.h"
#include "shell/remote/offline_control.h"

namespace {

constexpr int status_failed = 1;
constexpr int connect_wait_ms = 500;
// A panel's answer waits for its save (the settings lock, an fsync).
constexpr int answer_wait_ms = 10000;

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
    const RuntimeFolder::Found folder = RuntimeFolder::find();
    const QString path =
        folder.path.isEmpty() ? QString() : folder.path + QLatin1Char('/') + QLatin1String(RuntimeFolder::socket_name);
    LocalLineClient panel;
    if (path.isEmpty()) {
        platform::qt::say(
            QCoreApplication::translate("ControlCommand",
                                        "no private runtime folder to reach a running panel through "
                                        "(%1): a panel that runs is found by its lock beside the settings")
                .arg(folder.passed_over));
    } else {
        switch (panel.connect_to(path, connect_wait_ms)) {
            case LocalLineClient::Reach::connected: return ask_panel(panel, request, status, json);
            case LocalLineClient::Reach::busy:
                platform::qt::say(
                    QCoreApplication::translate("ControlCommand", "a panel is running but does not answer"));
                return status_failed;
            case LocalLineClient::Reach::refused:
            case LocalLineClient::Reach::absent:
            case LocalLineClient::Reach::failed: break;
        }
    }
    std::unique_ptr<SettingsWriter> writer;
    switch (SettingsWriter::claim_for_change(&writer)) {
        case SettingsWriter::Change::claimed: return apply_offline(request, status, json);
        case SettingsWriter::Change::settings_busy:
            platform::qt::say(QCoreApplication::translate(
                "ControlCommand", "the settings stay locked by another process: nothing is changed"));
            return status_failed;
        case SettingsWriter::Change::panel_runs: break;
    }
    // A panel that started since listens before it claims the settings.
    if (!path.isEmpty() && panel.connect_to(path, connect_wait_ms) == LocalLineClient::Reach::connected) {
        return ask_panel(panel, request, status, json);
    }
    const QString settings = platform::qt::QtPreferences::shared().path();
    platform::qt::say(
        path.isEmpty()
            ? QCoreApplication::translate("ControlCommand",
                                          "a panel runs with the settings in %1, but without a runtime folder it "
                                          "cannot be reached from here; nothing is changed")
                  .arg(settings)
            : QCoreApplication::translate("ControlCommand",
                                          "a panel runs with the settings in %1, but not at %2 (it was started in "
                                          "another session, or with another XDG_RUNTIME_DIR), so it cannot be "
                                          "reached from here; nothing is changed")
                  .arg(settings, path));
    return status_failed;
}
