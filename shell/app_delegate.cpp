#include "shell/app_delegate.h"

#include <QtGui/QAction>
#include <QtWidgets/QMessageBox>

#include "platform/platform_string.h"
#include "platform/qt/qt_handles.h"
#include "platform/window_services.h"

namespace {

QString bundle_value(const char* key) {
    const StringRef value = platform::bundle_copy_info_value(key);
    QString text = QString::fromUtf8(platform::string_utf8(value));
    platform::string_release(value);
    return text;
}

// Runs `work` whenever the window's action `name` triggers; nothing when the
// interface file lacks the action.
template <class Work>
void on_action(QWidget* window, const char* name, Work work) {
    if (auto* action = window->findChild<QAction*>(QLatin1String(name))) {
        QObject::connect(action, &QAction::triggered, window, work);
    }
}

}  // namespace

void AppDelegate::did_finish_launching(QWidget* window) {
    window_ = window;
    on_action(window, "actionQuit", [window] { platform::application_terminate(platform::qt::view_ref(window)); });
    on_action(window, "actionHide", [window] { window->showMinimized(); });
    on_action(window, "actionAbout", [window] {
        const QString name = bundle_value("CFBundleName");
        QMessageBox::about(window, QObject::tr("About %1").arg(name),
                           QObject::tr("<b>%1</b><p>Version %2</p><p>Sets the level and the ring of a RiffTap Pro.</p>")
                               .arg(name.toHtmlEscaped(), bundle_value("CFBundleShortVersionString").toHtmlEscaped()));
    });
    on_action(window, "actionHelp", [window] {
        const QString name = bundle_value("CFBundleName");
        QMessageBox::information(window, QObject::tr("%1 Help").arg(name),
                                 QObject::tr("Help isn't available for %1.").arg(name));
    });
}

void AppDelegate::will_terminate() {
    if (window_ != nullptr && window_->isVisible()) window_->close();
}
