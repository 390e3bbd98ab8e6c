#include "shell/app/panel_classes.h"

#include <memory>

#include "device/main_dialog.h"
#include "platform/qt/qt_handles.h"
#include "platform/qt/qt_preferences.h"
#include "shell/app/app_delegate.h"
#include "shell/app/auto_menu_titles.h"
#include "shell/window/event_dispatcher.h"
#include "shell/window/native_view.h"
#include "shell/window/status_line.h"

namespace {

// Either host view makes the panel's one dialog, which tells its status in
// the window's status bar.
std::unique_ptr<DialogWindow> make_main_dialog(platform::ViewRef host) {
    auto dialog = std::make_unique<MainDialog>();
    dialog->host = host;
    StatusLine::attach(*dialog, platform::qt::widget(host));
    return dialog;
}

}  // namespace

void register_panel_classes(platform::qt::ClassRegistry& registry, const LaunchOptions& options) {
    // The ring is off (0) or on (1); any other stored value is not the
    // user's, so the dialog's default applies, as for a value that is no number.
    platform::qt::QtPreferences::limit(QStringLiteral("ring"), 0, 1);
    registry.register_widget_class(QStringLiteral("NativeView"),
                                   [](QWidget* parent) { return new NativeView(parent, make_main_dialog); });
    registry.register_widget_class(QStringLiteral("EventDispatcher"),
                                   [](QWidget* parent) { return new EventDispatcher(parent, make_main_dialog); });
    registry.set_menu_titles_class([] { return std::make_unique<AutoMenuTitles>(); });
    registry.set_application_delegate([options] { return std::make_unique<AppDelegate>(options); });
}
