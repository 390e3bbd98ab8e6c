#include "shell/app/panel_classes.h"

#include <memory>

#include "device/control_values.h"
#include "platform/qt/qt_preferences.h"
#include "shell/app/app_delegate.h"
#include "shell/app/auto_menu_titles.h"
#include "shell/window/event_dispatcher.h"
#include "shell/window/native_view.h"
#include "shell/window/panel_dialog.h"

void register_panel_classes(platform::qt::ClassRegistry& registry, const LaunchOptions& options) {
    // Any stored ring but off or on is not the user's: it reads as absent, as
    // a value that is no number does, and the dialog's default applies.
    platform::qt::QtPreferences::limit(QStringLiteral("ring"), control_values::ring_off, control_values::ring_on);
    // Either host view makes the panel's one dialog, which tells its status
    // in the window's status bar.
    registry.register_widget_class(QStringLiteral("NativeView"),
                                   [](QWidget* parent) { return new NativeView(parent, &PanelDialog::make); });
    registry.register_widget_class(QStringLiteral("EventDispatcher"),
                                   [](QWidget* parent) { return new EventDispatcher(parent, &PanelDialog::make); });
    registry.set_menu_titles_class([] { return std::make_unique<AutoMenuTitles>(); });
    registry.set_application_delegate([options] { return std::make_unique<AppDelegate>(options); });
}
