/*
 * Fills the registry with factories and builds nothing itself; main() calls it before
 * application_main().
 */
#include "shell/panel_classes.h"

#include <memory>

#include "device/main_dialog.h"
#include "shell/app_delegate.h"
#include "shell/auto_menu_titles.h"
#include "shell/native_view.h"

void register_panel_classes(platform::qt::ClassRegistry& registry) {
    registry.register_widget_class(QStringLiteral("NativeView"), [](QWidget* parent) {
        return new NativeView(parent, [](platform::ViewRef host) {
            auto dialog = std::make_unique<MainDialog>();
            // Set before the dialog is handed over as a DialogWindow, so its receiver gets it with
            // the host in place.
            dialog->host = host;
            return std::unique_ptr<DialogWindow>(std::move(dialog));
        });
    });
    registry.set_menu_titles_class([] { return std::make_unique<AutoMenuTitles>(); });
    registry.set_application_delegate([] { return std::make_unique<AppDelegate>(); });
}
