/*
 * Carries out one command line request, through the running panel if there is one and on the saved
 * settings if not. run_control_command() tries the socket first; a connection leads to
 * ask_panel(), which sends the request and reads the state back. Otherwise it claims the settings,
 * and only a successful claim leads to apply_offline(). When the claim shows that a panel runs
 * after all, the socket is tried once more before giving up. Results go to standard output through
 * print(), reasons to standard error, and each helper's return value is the exit status.
 */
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
#include "shell/remote/unit_listing.h"

namespace {

constexpr int status_failed = 1;
constexpr int connect_wait_ms = 500;
// A panel's answer waits for its save (the settings lock, an fsync).
constexpr int answer_wait_ms = 10000;

// Writes `text` to standard output; a write that fails (a full disk, a
// closed pipe) is said and fails the command.
int print(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
                         static_cast<std::size_t>(bytes.size());
    // fwrite() may only fill the buffer, so a full disk can show up as late as fflush(); both
    // results are needed for success.
    if (std::fflush(stdout) == 0 && written) return EXIT_SUCCESS;
    // Kept at once, before translating and printing can overwrite errno.
    const int error = errno;
    platform::qt::say(
        QCoreApplication::translate("ControlCommand", "cannot write the status (%1)").arg(qt_error_string(error)));
    return status_failed;
}

// Prints the status when asked.
int report(const PanelState& state, const ControlOutput& output) {
    if (!output.status) return EXIT_SUCCESS;
    return print((output.json ? state.json() : state.text()) + QLatin1Char('\n'));
}

// The text form is printed as it stands; only the JSON gets its newline here.
int report(const UnitListing& listing, const ControlOutput& output) {
    return print(output.json ? listing.json() + QLatin1Char('\n') : listing.text());
}

int not_answered(const LocalLineClient& panel) {
    platform::qt::say(
        QCoreApplication::translate("ControlCommand", "the running panel did not answer (%1)").arg(panel.error()));
    return status_failed;
}

// The running panel's units, asked on a connection of their own.
std::optional<UnitListing> ask_units(LocalLineClient& panel, const QString& path) {
    // Connects the same client anew. A failed connect gives nullopt, and the caller then words its
    // message without the units.
    if (panel.connect_to(path, connect_wait_ms) != LocalLineClient::Reach::connected) return std::nullopt;
    return UnitListing::from_answer(panel.ask(QByteArrayLiteral("units\n"), answer_wait_ms));
}

int ask_panel(LocalLineClient& panel, const QString& path, const ControlRequest& request, const ControlOutput& output) {
    // With `list` only "units" is sent; the request itself does not go to the panel.
    if (output.list) {
        const std::optional<UnitListing> listing =
            UnitListing::from_answer(panel.ask(QByteArrayLiteral("units\n"), answer_wait_ms));
        return listing ? report(*listing, output) : not_answered(panel);
    }
    const QByteArray answer = panel.ask(request.to_line() + '\n', answer_wait_ms);
    const std::optional<PanelState> state = PanelState::from_answer(answer);
    if (!state) return not_answered(panel);
    // The panel did answer, but does not know the unit: the second question only serves to name
    // the units present, and an empty listing stands in when it fails.
    if (!state->unit_known) {
        const std::optional<UnitListing> listing = ask_units(panel, path);
        platform::qt::say(listing ? listing->unknown_unit(QString::fromStdString(request.unit))
                                  : UnitListing().unknown_unit(QString::fromStdString(request.unit)));
        return status_failed;
    }
    // Reported before the save is checked: with --status an unsaved change still prints the state,
    // and the command then ends with 1.
    const int reported = report(*state, output);
    if (!state->saved) {
        platform::qt::say(
            QCoreApplication::translate("ControlCommand", "the running panel made the change but could not save it"));
        return status_failed;
    }
    return reported;
}

// Call it only while the caller holds the claim on the settings. A null state means failure, with
// the reason in `error`; a quit with no panel is mentioned but does not change the exit status.
int apply_offline(const ControlRequest& request, const ControlOutput& output) {
    QString error;
    UnitListing listing;
    const std::optional<PanelState> state = OfflineControl::apply(request, &error, &listing);
    if (!state) {
        platform::qt::say(error);
        return status_failed;
    }
    if (request.quit)
        platform::qt::say(QCoreApplication::translate("ControlCommand", "no panel is running: there is none to quit"));
    return output.list ? report(listing, output) : report(*state, output);
}

}  // namespace

int run_control_command(const ControlRequest& request, const ControlOutput& output, bool* panel_reached) {
    // Set to true up front and to false only once the settings are claimed, so the early returns,
    // a busy panel or locked settings among them, leave it true.
    if (panel_reached != nullptr) *panel_reached = true;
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
            case LocalLineClient::Reach::connected: return ask_panel(panel, path, request, output);
            case LocalLineClient::Reach::busy:
                platform::qt::say(
                    QCoreApplication::translate("ControlCommand", "a panel is running but does not answer"));
                return status_failed;
            // None of these three proves that no panel runs, as it may listen in another runtime
            // folder; the writer lock settles that below.
            case LocalLineClient::Reach::refused:
            case LocalLineClient::Reach::absent:
            case LocalLineClient::Reach::failed: break;
        }
    }
    // Declared outside the switch so that the claim lasts until the function returns, and so
    // through the whole of apply_offline().
    std::unique_ptr<SettingsWriter> writer;
    switch (SettingsWriter::claim_for_change(&writer)) {
        case SettingsWriter::Change::claimed:
            if (panel_reached != nullptr) *panel_reached = false;
            return apply_offline(request, output);
        case SettingsWriter::Change::settings_busy:
            platform::qt::say(QCoreApplication::translate(
                "ControlCommand", "the settings stay locked by another process: nothing is changed"));
            return status_failed;
        case SettingsWriter::Change::panel_runs: break;
    }
    // A panel that started since listens before it claims the settings.
    if (!path.isEmpty() && panel.connect_to(path, connect_wait_ms) == LocalLineClient::Reach::connected) {
        return ask_panel(panel, path, request, output);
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
