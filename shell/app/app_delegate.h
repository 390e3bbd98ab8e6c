#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <utility>

#include "platform/qt/qt_application_delegate.h"
#include "shell/app/launch_options.h"
#include "shell/app/termination_signals.h"
#include "shell/desktop/background_policy.h"
#include "shell/desktop/close_to_background.h"
#include "shell/desktop/hidden_window_notices.h"
#include "shell/desktop/panel_tray.h"
#include "shell/desktop/tray_presence.h"
#include "shell/guard/settings_writer.h"
#include "shell/guard/single_instance.h"
#include "shell/remote/dbus_interface.h"
#include "shell/remote/panel_control.h"

// The application's delegate. The application menu's items (actions found by
// object name):
//   actionQuit         ends the panel: the window closes, the settings are
//                      saved and the application ends
//   actionKeepRunning  "Keep Running in the Background" (checkable; on unless
//                      the user turned it off, kept in the settings file:
//                      background_setting.h)
//   actionStartAtLogin "Start at Login" (StartAtLoginItem, as in the tray)
//   actionHide         minimises the window
//   actionAbout        a box with the application's name and version
//   actionHelp         a short text on what the panel does and which device
//                      it looks for
// The panel has an icon in the system tray where the desktop has one
// (PanelTray, TrayPresence). What closing the window, --hidden and a tray that
// goes away do follows BackgroundPolicy: with "Keep Running in the Background"
// on, a close hides the window (CloseToBackground), after saving what a close
// saves, into the tray or, without one, the background; the panel keeps the
// device in step with no window, and says so once (HiddenWindowNotices). With
// it off, a close ends the panel. SIGINT, SIGTERM and SIGHUP end it as Quit
// does. When the loop ends with the window still open or hidden, it is closed,
// so the settings are saved on every way out. One panel runs per user session:
// a later launch shows this window, hidden or not, with the launcher's
// activation token so that a window manager or compositor that prevents focus
// stealing lets it come to the front, and ends before it loads anything
// (SingleInstance). With LaunchOptions::displayless the window is never shown
// and there is no tray icon: the panel keeps the device in step as ever, and a
// launch with a display takes over from it. Scripts reach the running panel
// through the one-panel socket and the session bus (PanelControl,
// DBusInterface).
class AppDelegate final : public platform::qt::ApplicationDelegate {
public:
    // `tray_available` tells whether a tray shows the icon now; without it,
    // TrayPresence tells, where the platform has a screen (not offscreen or
    // minimal).
    explicit AppDelegate(const LaunchOptions& options = {}, std::function<bool()> tray_available = {})
        : options_(options), tray_available_(std::move(tray_available)) {}

    bool should_finish_launching() override;
    // The panel ends itself once its window has really closed: the window
    // may only hide, and a box closed after it must not end the panel.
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
    bool tray_shown() const;
    // The window's menu items of the background and of starting at login.
    void connect_background_items(QWidget* window);
    // At a close by the user: hides the window instead when the policy says
    // so, and answers whether it did.
    bool hide_instead_of_closing();
    // Makes the tray icon once the platform allows it.
    void make_tray();
    // The tray came or went.
    void tray_changed();

    LaunchOptions options_;
    std::function<bool()> tray_available_;
    QPointer<QWidget> window_;
    // Destroyed last: on a hand-over the socket goes after the bus name, so
    // the launch that takes over finds both free.
    std::unique_ptr<SingleInstance> instance_;
    // Held from before the settings are read until after the last save.
    std::unique_ptr<SettingsWriter> writer_;
    std::unique_ptr<TerminationSignals> signals_;
    BackgroundPolicy policy_{true};
    HiddenWindowNotices notices_;
    std::unique_ptr<TrayPresence> presence_;
    std::unique_ptr<PanelTray> tray_;
    std::unique_ptr<PanelControl> control_;
    std::unique_ptr<DBusInterface> bus_;
    CloseToBackground* close_to_background_ = nullptr;  // owned by the window
};
