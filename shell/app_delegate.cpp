/*
 * Ties the panel's window to the process around it: the single-instance check, the menu actions
 * and the termination signals. should_finish_launching runs before there is a window and can end
 * the launch; did_finish_launching then records the window that the callbacks and will_terminate
 * share. That pointer turns null by itself when the window is destroyed, so they test it before
 * use.
 */
#include "shell/app_delegate.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include "device/main_dialog.h"
#include "shell/bundle_text.h"
#include "shell/panel_window.h"

namespace {

// Runs `work` whenever the window's action `name` triggers; nothing when the
// interface file lacks the action.
template <class Work>
void on_action(QWidget* window, const char* name, Work work) {
    if (auto* action = window->findChild<QAction*>(QLatin1String(name))) {
        // The window is the connection's context object, so the connection ends with it and the
        // work can't run on a destroyed window.
        QObject::connect(action, &QAction::triggered, window, work);
    }
}

}  // namespace

QString AppDelegate::about_text() {
    // The text is rich text, so the values are escaped. One arg() call fills all places in a
    // single pass, so a "%2" inside a name stays as it is.
    return QObject::tr("<b>%1</b><p>Version %2</p><p>The control panel of the %3.</p>")
        .arg(bundle_text("CFBundleName").toHtmlEscaped(), bundle_text("CFBundleShortVersionString").toHtmlEscaped(),
             QString::fromLatin1(device_name).toHtmlEscaped());
}

QString AppDelegate::help_text() {
    return QObject::tr(
               "<p>%1 sets the mix level and the ring of a MIDI device named <b>%2</b>.</p>"
               "<p>It looks for that name among the ALSA sequencer's MIDI destinations when it starts and "
               "then twice a second. While the device is missing, the controls are disabled; when it "
               "appears, the panel brings it to the slider's level and the checkbox's ring setting.</p>"
               "<p>The slider, the checkbox and the window position are saved when the window closes. "
               "Without the device, try the panel with <tt>rifftap-emulator</tt>.</p>")
        .arg(bundle_text("CFBundleName").toHtmlEscaped(), QString::fromLatin1(device_name).toHtmlEscaped());
}

bool AppDelegate::should_finish_launching() {
    instance_ = std::make_unique<SingleInstance>([this] {
        // A later launch may call before did_finish_launching has set the window; there is then
        // nothing to bring forward.
        if (window_ == nullptr) return;
        window_->show();
        // Only the minimised bit is cleared, so a maximised window comes back maximised.
        window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window_->raise();
        window_->activateWindow();
    });
    return instance_->role() != SingleInstance::Role::second;
}

void AppDelegate::did_finish_launching(QWidget* window) {
    window_ = window;
    finish_panel_window(window);
    on_action(window, "actionQuit", [window] { window->close(); });
    on_action(window, "actionHide", [window] { window->showMinimized(); });
    on_action(window, "actionAbout", [window] {
        QMessageBox::about(window, QObject::tr("About %1").arg(bundle_text("CFBundleName")), about_text());
    });
    on_action(window, "actionHelp", [window] {
        QMessageBox::information(window, QObject::tr("%1 Help").arg(bundle_text("CFBundleName")), help_text());
    });
    // The panel's window first, so its settings are saved, then any box
    // still open, so the application can end.
    signals_ = std::make_unique<TerminationSignals>([this] {
        if (window_ != nullptr) window_->close();
        QApplication::closeAllWindows();
    });
}

void AppDelegate::will_terminate() {
    // A window already closed is hidden and is not closed again; a minimised one still counts as
    // visible.
    if (window_ != nullptr && window_->isVisible()) window_->close();
}
