#include "shell/app/app_delegate.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include "device/device_name.h"
#include "platform/qt/stderr_line.h"
#include "shell/app/translations.h"
#include "shell/desktop/activation_token.h"
#include "shell/window/bundle_text.h"
#include "shell/window/dialog_view.h"
#include "shell/window/panel_dialog.h"
#include "shell/window/panel_window.h"

namespace {

// Runs `work` whenever the window's action `name` triggers; nothing when the
// interface file lacks the action.
template <class Work>
void on_action(QWidget* window, const char* name, Work work) {
    if (auto* action = window->findChild<QAction*>(QLatin1String(name))) {
        QObject::connect(action, &QAction::triggered, window, work);
    }
}

}  // namespace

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

QString AppDelegate::help_text() {
    return QObject::tr(
               "<p>%1 sets the mix level and the ring of a MIDI device named <b>%2</b>.</p>"
               "<p>It looks for that name among the ALSA sequencer's MIDI destinations when it starts and "
               "then twice a second. While the device is missing, the controls are disabled; when it "
               "appears, the panel brings it to the slider's level and the checkbox's ring setting.</p>"
               "<p>While its icon is in the system tray, closing the window only hides it: the panel keeps "
               "the device set, also after the computer wakes from sleep. Quit ends it.</p>"
               "<p>The slider, the checkbox and the window position are saved when the window closes. "
               "Without the device, try the panel with <tt>rifftap-emulator</tt>.</p>")
        .arg(bundle_text("CFBundleName").toHtmlEscaped(), QString::fromLatin1(device_name).toHtmlEscaped());
}

bool AppDelegate::should_finish_launching() {
    install_translations();
    instance_ = std::make_unique<SingleInstance>(
        [this](const QByteArray& token) {
            if (options_.displayless) return hand_over();
            show_window(token);
            return SingleInstance::Raise::raised;
        },
        // Before the window exists, a request is not answered.
        [this](const QByteArray& line) { return control_ == nullptr ? QByteArray() : control_->answer(line); },
        options_.activation_token,
        options_.displayless ? SingleInstance::Launch::displayless : SingleInstance::Launch::windowed);
    if (instance_->role() == SingleInstance::Role::second) return false;
    writer_ = SettingsWriter::claim_for_panel();
    return writer_ != nullptr;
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
    if (!options_.hidden) return true;
    if (tray_available_()) return false;
    platform::qt::say(QObject::tr("no system tray to wait in: showing the window"));
    return true;
}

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
    // The platforms without a screen (offscreen, minimal) have no tray either.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        tray_ = std::make_unique<PanelTray>(
            window, PanelTray::Actions{[this] { show_window(); }, [this] { hide_window(); }, [this] { quit(); }});
    }
    close_to_tray_ = new CloseToTray(
        window, tray_available_,
        [this] {
            hide_window();
            if (told_hidden_) return;
            told_hidden_ = true;
            const QString text = QObject::tr(
                                     "%1 keeps running in the system tray and keeps the device set; "
                                     "Quit from the icon's menu ends it")
                                     .arg(bundle_text("CFBundleName"));
            platform::qt::say(text);
            if (tray_ != nullptr) tray_->tell(text);
        },
        // The window has closed for good (no tray, or Quit): the dialog saves
        // next, then the loop ends.
        [] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); });
    signals_ = std::make_unique<TerminationSignals>([this] { quit(); });
    control_ = std::make_unique<PanelControl>(PanelDialog::of(window), [this] { quit(); });
    bus_ = std::make_unique<DBusInterface>(control_.get());
}

void AppDelegate::show_window(const QByteArray& token) {
    if (window_ == nullptr) return;
    const bool under_x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!under_x11) activation_token::hand_over(token, window_);
    window_->show();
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
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { quit(); }, Qt::QueuedConnection);
    return SingleInstance::Raise::handing_over;
}

void AppDelegate::hide_window() {
    if (window_ == nullptr || !window_->isVisible()) return;
    // Before the window goes: what a close keeps, the position included.
    if (auto* view = window_->findChild<DialogView*>()) view->save_dialog();
    window_->hide();
}

// The panel's window first, so its settings are saved, then any box still
// open; then the loop ends.
void AppDelegate::quit() {
    if (close_to_tray_ != nullptr) close_to_tray_->let_close();
    if (window_ != nullptr) window_->close();
    QApplication::closeAllWindows();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void AppDelegate::will_terminate() {
    if (window_ == nullptr || (close_to_tray_ != nullptr && close_to_tray_->closed())) return;
    if (close_to_tray_ != nullptr) close_to_tray_->let_close();
    window_->close();
}
