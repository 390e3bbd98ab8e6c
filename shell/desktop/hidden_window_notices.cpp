#include "shell/desktop/hidden_window_notices.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

#include "platform/qt/qt_preferences.h"
#include "platform/qt/stderr_line.h"
#include "shell/desktop/desktop_notification.h"
#include "shell/desktop/panel_tray.h"
#include "shell/window/bundle_text.h"

namespace {

// How to get the window back and how to end the panel, without a tray.
QString way_back() {
    //: %1 is the program's name; "Keep Running in the Background" is the
    //: window's menu item of that name.
    return QObject::tr(
               "To show its window, start %1 again (from the applications menu, say). To end it, run "
               "rifftap-panel --quit, or uncheck \"Keep Running in the Background\" in its window's menu "
               "and close the window.")
        .arg(bundle_text("CFBundleName"));
}

void tell_without_tray(const QString& what) {
    const QString body = way_back();
    platform::qt::say(what + QLatin1Char(' ') + body);
    desktop_notification::show(what, body);
}

// True the first time ever that the user is to be told what `key` (a key of
// the settings file, 1 once told) stands for, and from then on false: the
// key is stored and saved at once. Where the settings cannot be saved, the
// run's own flag `told` still keeps it to once per run.
bool first_time(const char* key, bool& told) {
    if (told) return false;
    told = true;
    platform::qt::QtPreferences& preferences = platform::qt::QtPreferences::shared();
    const std::optional<std::int32_t> stored = preferences.int_value(QLatin1String(key));
    if (stored && *stored == 1) return false;
    preferences.set_int_value(QLatin1String(key), 1);
    static_cast<void>(preferences.synchronize());  // a failed save is said by the store; the run's flag holds
    return true;
}

}  // namespace

void HiddenWindowNotices::hidden_in_tray(PanelTray* tray) {
    if (!first_time("told_tray", told_tray_)) return;
    const QString text = QObject::tr(
                             "%1 keeps running in the system tray and keeps the device set; "
                             "Quit from the icon's menu ends it")
                             .arg(bundle_text("CFBundleName"));
    platform::qt::say(text);
    if (tray != nullptr) tray->tell(text);
}

void HiddenWindowNotices::hidden_in_background() {
    if (!first_time("told_background", told_background_)) return;
    tell_without_tray(
        QObject::tr("%1 keeps running in the background and keeps the device set.").arg(bundle_text("CFBundleName")));
}

void HiddenWindowNotices::tray_gone() {
    if (told_tray_gone_) return;
    told_tray_gone_ = true;
    tell_without_tray(QObject::tr("The system tray has gone; %1 keeps running in the background and keeps the "
                                  "device set.")
                          .arg(bundle_text("CFBundleName")));
}
