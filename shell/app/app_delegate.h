#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <utility>

#include "platform/qt/qt_application_delegate.h"
#include "shell/app/launch_options.h"
#include "shell/app/termination_signals.h"
#include "shell/desktop/close_to_tray.h"
#include "shell/desktop/panel_tray.h"
#include "shell/guard/settings_writer.h"
#include "shell/guard/single_instance.h"
#include "shell/remote/dbus_interface.h"
#include "shell/remote/panel_control.h"

// The application's delegate. The application menu's items (actions found by
// object name):
//   actionQuit   ends the panel: the window closes, the settings are saved
//                and the application ends
//   actionHide   minimises the window
//   actionAbout  a box with the application's name and version
//   actionHelp   a short text on what the panel does and which device it
//                looks for
// The panel has an icon in the system tray (PanelTray). While a tray shows it,
// closing the window hides it instead (CloseToTray), after saving what a close
// saves: the panel keeps the device in step with no window, and says so the
// first time, on stderr and from the icon. Without a tray, closing the window
// ends the panel. SIGINT, SIGTERM and SIGHUP end it as Quit does. When the loop
// ends with the window still open or hidden, it is closed, so the settings are
// saved on every way out. One panel runs per user session: a later launch
// shows this window, hidden or not, with the launcher's activation token so
// that a window manager or compositor that prevents focus stealing lets it
// come to the front, and ends before it loads anything (SingleInstance). With LaunchOptions::hidden the window starts
// hidden, where a tray shows the icon; otherwise it is shown, and stderr says why. With LaunchOptions::displayless the
// window is never shown and there is no tray icon: the panel keeps the device in step as ever, and a launch with a
// display takes over from it. Scripts reach the running panel
// through the one-panel socket and the session bus (PanelControl, DBusInterface).
class AppDelegate final : public platform::qt::ApplicationDelegate {
public:
    // `tray_available` tells whether a tray shows the icon now (PanelTray's
    // answer unless a test says otherwise).
    explicit AppDelegate(const LaunchOptions& options = {},
                         std::function<bool()> tray_available = &PanelTray::available)
        : options_(options), tray_available_(std::move(tray_available)) {}

    bool should_finish_launching() override;
    // The panel ends itself once its window has really closed: the window
    // only hides while a tray shows the icon, and a box closed after it must
    // not end the panel.
    bool should_terminate_after_last_window_closed() override { return false; }
    bool should_show_window_at_launch() override;
    void did_finish_launching(QWidget* window) override;
    void will_terminate() override;

    // The texts of the About and Help boxes.
    static QString about_text();
    static QString help_text();

private:
    // Shows, raises and activates the window, with the activation token of
    // the launch that asked for it (empty when none, or it is the tray).
    void show_window(const QByteArray& token = {});
    void hide_window();
    void quit();
    // A launch with a display asked this panel, which has none, to come to
    // the front: it ends for that launch to take over (SingleInstance).
    SingleInstance::Raise hand_over();

    LaunchOptions options_;
    std::function<bool()> tray_available_;
    QPointer<QWidget> window_;
    // Destroyed last: on a hand-over the socket goes after the bus name, so
    // the launch that takes over finds both free.
    std::unique_ptr<SingleInstance> instance_;
    // Held from before the settings are read until after the last save.
    std::unique_ptr<SettingsWriter> writer_;
    std::unique_ptr<TerminationSignals> signals_;
    std::unique_ptr<PanelTray> tray_;
    std::unique_ptr<PanelControl> control_;
    std::unique_ptr<DBusInterface> bus_;
    CloseToTray* close_to_tray_ = nullptr;  // owned by the window
    bool told_hidden_ = false;
};
