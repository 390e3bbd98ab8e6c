/*
 * Takes the panel from launch to exit: it settles which process runs, decides whether the window
 * shows at launch, wires the menu, tray, signals and remote control to that window, and ends it
 * all in order. The launch steps build on each other: the instance and the settings writer come
 * first, then the window, then whatever needs the window. Closing, hiding and a vanishing tray are
 * put to one background policy, which weighs the keep-running setting against whether a tray is
 * there. The ways of ending meet in closing the window for good, since that close is what saves
 * the settings.
 */
#include "shell/app/app_delegate.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include "device/device_name.h"
#include "platform/qt/stderr_line.h"
#include "shell/app/translations.h"
#include "shell/desktop/activation_token.h"
#include "shell/desktop/background_setting.h"
#include "shell/desktop/start_at_login_item.h"
#include "shell/window/bundle_text.h"
#include "shell/window/dialog_view.h"
#include "shell/window/panel_dialog.h"
#include "shell/window/panel_window.h"

namespace {

// Runs `work` whenever the window's action `name` triggers; nothing when the
// interface file lacks the action.
template <class Work>
void on_action(QWidget* window, const char* name, Work work) {
    // The window is also the connection's context object, so `work` is no longer called once the
    // window is destroyed.
    if (auto* action = window->findChild<QAction*>(QLatin1String(name))) {
        QObject::connect(action, &QAction::triggered, window, work);
    }
}

// The platforms without a screen (offscreen, minimal) have no tray either.
bool has_screen() {
    // Reads Qt's platform name, so it needs the application object to exist already.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

// The text is shown as rich text, so the names are escaped before they go in. One arg() call fills
// all four places in a single pass, so a "%2" inside a value would not be replaced in turn.
QString AppDelegate::about_text() {
    //: %1 is the program's name, %2 its version, %3 the device's name (never
    //: translated), %4 the homepage's address.
    return QObject::tr(
               "<b>%1</b><p>Version %2</p><p>The control panel of the %3.</p>"
               "<p>Copyright \u00a9 2026 The RiffTap Panel developers.<br>Free software under the MIT "
               "licence.</p><p><a href=\"%4\">%4</a></p>")
        .arg(bundle_text("CFBundleName").toHtmlEscaped(), bundle_text("CFBundleShortVersionString").toHtmlEscaped(),
             QString::fromLatin1(device_name).toHtmlEscaped(), QStringLiteral(RIFFTAP_HOMEPAGE));
}

// Two separately translated texts joined together. The arg() call belongs to the first one alone;
// the second has no places to fill.
QString AppDelegate::help_text() {
    return QObject::tr(
               "<p>%1 sets the mix level and the ring of a MIDI device named <b>%2</b>.</p>"
               "<p>It looks for that name among the ALSA sequencer's MIDI destinations when it starts and "
               "then twice a second. While the device is missing, the controls are disabled; when it "
               "appears, the panel brings it to the slider's level and the checkbox's ring setting.</p>"
               "<p>While <i>Keep Running in the Background</i> is checked in the panel's menu, closing the "
               "window only hides it: the panel keeps the device set, also after the computer wakes from "
               "sleep. Its icon in the system tray brings the window back, or, where the desktop has no "
               "tray, starting the panel again does. Unchecked, closing the window ends the panel. Quit "
               "always ends it.</p>"
               "<p>The slider, the checkbox and the window position are saved when the window closes. "
               "Without the device, try the panel with <tt>rifftap-emulator</tt>.</p>")
               .arg(bundle_text("CFBundleName").toHtmlEscaped(), QString::fromLatin1(device_name).toHtmlEscaped()) +
           QObject::tr(
               "<p>With several units of the device plugged in, the <i>Unit</i> menu lists them by their ids; "
               "the one checked is the one the panel drives. Each unit keeps its own level and ring, and the "
               "unit chosen last is driven again whenever it is plugged in.</p>");
}

// Answers false when this process must not go on: another instance already runs, or the settings
// writer could not be claimed. The caller should then build no window.
bool AppDelegate::should_finish_launching() {
    install_translations();
    instance_ = std::make_unique<SingleInstance>(
        [this](const QByteArray& token) {
            // A panel without a display has no window to raise for the new launch, so it gives up
            // its place instead.
            if (options_.displayless) return hand_over();
            show_window(token);
            return SingleInstance::Raise::raised;
        },
        // Before the window exists, a request is not answered.
        [this](const QByteArray& line) { return control_ == nullptr ? QByteArray() : control_->answer(line); },
        options_.activation_token,
        options_.displayless ? SingleInstance::Launch::displayless : SingleInstance::Launch::windowed);
    // A second launch stops here, before it tries to claim the settings writer.
    if (instance_->role() == SingleInstance::Role::second) return false;
    writer_ = SettingsWriter::claim_for_panel();
    if (writer_ == nullptr) return false;
    // Watches for a tray only when no tray_available_ callback was given, as that callback then
    // answers the question. Without a screen presence_ stays null, and tray_shown() reads false.
    if (!tray_available_ && has_screen()) presence_ = std::make_unique<TrayPresence>();
    return true;
}

bool AppDelegate::tray_shown() const {
    if (tray_available_) return tray_available_();
    return presence_ != nullptr && presence_->shown();
}

bool AppDelegate::should_show_window_at_launch() {
    if (options_.displayless) {
        if (!options_.hidden) {
            platform::qt::say(
                QObject::tr("no display: running without a window; a launch on a desktop takes over, "
                            "and rifftap-panel --quit ends it"));
        }
        return false;
    }
    // The policy must know the setting before show_at_launch() is asked below.
    policy_.set_keep_running(background_setting::keep_running());
    if (!options_.hidden) return true;
    const bool tray = tray_shown();
    // Only a launch that asked to be hidden gets this far. The policy may overrule it, so that the
    // panel is not left running with no way to reach it.
    if (!policy_.show_at_launch(true, tray)) return false;
    platform::qt::say(
        QObject::tr("no system tray to wait in, and \"Keep Running in the Background\" is off: "
                    "showing the window"));
    return true;
}

// Expects should_finish_launching() to have answered true, since it uses the presence watcher made
// there. The order matters: the tray exists before the hidden-start notice is considered, and the
// remote control before the bus that is handed its pointer.
void AppDelegate::did_finish_launching(QWidget* window) {
    window_ = window;
    finish_panel_window(window);
    // A window never shown has no place of its own: wholly left of x = 0 the
    // dialog saves no position (WidgetDialog::save), so the settings keep the
    // one of the user's last window on a desktop.
    if (options_.displayless) window->move(-window->frameGeometry().width(), window->y());
    on_action(window, "actionQuit", [this] { quit(); });
    on_action(window, "actionHide", [window] { window->showMinimized(); });
    on_action(window, "actionAbout", [window] {
        QMessageBox::about(window, QObject::tr("About %1").arg(bundle_text("CFBundleName")), about_text());
    });
    on_action(window, "actionHelp", [window] {
        QMessageBox::information(window, QObject::tr("%1 Help").arg(bundle_text("CFBundleName")), help_text());
    });
    // Read here as well because a displayless launch returns from should_show_window_at_launch()
    // before it reads the setting, and the menu item below takes its check mark from the policy.
    policy_.set_keep_running(background_setting::keep_running());
    connect_background_items(window);
    make_tray();
    if (presence_ != nullptr)
        QObject::connect(presence_.get(), &TrayPresence::changed, window, [this] { tray_changed(); });
    // The first callback is asked at each close: true means the window was hidden instead, false
    // lets it close. The second posts the quit rather than calling it, so the close finishes
    // first.
    close_to_background_ = new CloseToBackground(
        window, [this] { return hide_instead_of_closing(); },
        // The window has closed for good (Quit, or the policy said so): the
        // dialog saves next, then the loop ends.
        [] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); });
    // Without a display there is no desktop to tell: the panel said so itself.
    if (!options_.displayless && !window->isVisible() && !tray_shown()) notices_.hidden_in_background();
    signals_ = std::make_unique<TerminationSignals>([this] { quit(); });
    // From here on the instance's request callback finds control_ set and passes lines to it.
    control_ = std::make_unique<PanelControl>(PanelDialog::of(window), [this] { quit(); });
    bus_ = std::make_unique<DBusInterface>(control_.get());
}

void AppDelegate::connect_background_items(QWidget* window) {
    if (auto* keep_running = window->findChild<QAction*>(QStringLiteral("actionKeepRunning"))) {
        // Checkable comes first, as Qt ignores setChecked() on an action that is not. Listening to
        // triggered rather than toggled means setting the initial mark does not write the setting
        // back.
        keep_running->setCheckable(true);
        keep_running->setChecked(policy_.keep_running());
        QObject::connect(keep_running, &QAction::triggered, window, [this](bool on) {
            // The policy changes at once for the next close, and the stored setting carries the
            // choice to later runs.
            policy_.set_keep_running(on);
            background_setting::set_keep_running(on);
        });
    }
    if (auto* start_at_login = window->findChild<QAction*>(QStringLiteral("actionStartAtLogin"))) {
        new StartAtLoginItem(
            start_at_login, window->findChild<QMenu*>(QStringLiteral("menuApplication")),
            [window](const QString& error) { QMessageBox::warning(window, bundle_text("CFBundleName"), error); });
    }
}

void AppDelegate::make_tray() {
    // May be called repeatedly: an existing icon is kept, and a call that comes too early does
    // nothing, so tray_changed() can try again.
    if (tray_ != nullptr || window_ == nullptr || !has_screen()) return;
    if (presence_ != nullptr && !presence_->icon_allowed()) return;
    tray_ = std::make_unique<PanelTray>(
        window_, PanelTray::Actions{[this] { show_window(); }, [this] { hide_window(); }, [this] { quit(); }});
}

// Answers whether the close was turned into a hide. The tray is asked once, before hiding, and the
// policy's outcome also picks the notice: one tied to the tray icon, or one for a panel with no
// icon.
bool AppDelegate::hide_instead_of_closing() {
    const bool tray = tray_shown();
    const BackgroundPolicy::Close outcome = policy_.on_close(tray, false);
    if (outcome == BackgroundPolicy::Close::close) return false;
    hide_window();
    if (outcome == BackgroundPolicy::Close::hide_in_tray) {
        notices_.hidden_in_tray(tray_.get());
    } else {
        notices_.hidden_in_background();
    }
    return true;
}

void AppDelegate::tray_changed() {
    // The icon may have been held back at launch, so a change in the tray is the moment to try
    // making it.
    make_tray();
    // With a tray or a visible window the user can still reach the panel. The trouble below is a
    // hidden window whose icon has gone.
    if (tray_shown() || window_ == nullptr || window_->isVisible()) return;
    // A window closed for good must not come back while the program is ending.
    if (close_to_background_ != nullptr && close_to_background_->closed()) return;
    if (policy_.show_when_tray_goes()) {
        platform::qt::say(
            QObject::tr("the system tray has gone, and \"Keep Running in the Background\" is off: "
                        "showing the window"));
        show_window();
    } else {
        notices_.tray_gone();
    }
}

void AppDelegate::show_window(const QByteArray& token) {
    if (window_ == nullptr) return;
    // The token goes ahead of show() except under X11, where it follows once the window is shown
    // and has asked for activation.
    const bool under_x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!under_x11) activation_token::hand_over(token, window_);
    window_->show();
    // Drops only the minimised bit, so a maximised window that was minimised by the Hide action
    // comes back maximised.
    window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_->raise();
    window_->activateWindow();
    if (under_x11) activation_token::hand_over(token, window_);
}

// Saves and ends as Quit does, once the answer is sent: the launch that
// asked takes over once this panel's socket is gone, which is the last thing
// to go (after the window has closed and saved, and the bus name).
SingleInstance::Raise AppDelegate::hand_over() {
    platform::qt::say(QObject::tr("a launch with a display takes over: ending"));
    const auto end = [this] { quit(); };
    // Posted, not called: quitting here would tear the panel down before the return value reaches
    // the launch that asked.
    QMetaObject::invokeMethod(QCoreApplication::instance(), end, Qt::QueuedConnection);
    return SingleInstance::Raise::handing_over;
}

void AppDelegate::hide_window() {
    // An already hidden window was saved when it was hidden, so it is not saved again.
    if (window_ == nullptr || !window_->isVisible()) return;
    // Before the window goes: what a close keeps, the position included.
    if (auto* view = window_->findChild<DialogView*>()) view->save_dialog();
    window_->hide();
}

// The panel's window first, so its settings are saved, then any box still
// open; then the loop ends.
void AppDelegate::quit() {
    // Must come before close(), or hide_instead_of_closing() could turn this close into a hide and
    // the panel would stay.
    if (close_to_background_ != nullptr) close_to_background_->let_close();
    if (window_ != nullptr) window_->close();
    QApplication::closeAllWindows();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void AppDelegate::will_terminate() {
    // After quit() the window has already closed and nothing is left to do. When the program ends
    // another way, this close still gets the settings saved.
    if (window_ == nullptr || (close_to_background_ != nullptr && close_to_background_->closed())) return;
    if (close_to_background_ != nullptr) close_to_background_->let_close();
    window_->close();
}
