// RiffTap Panel: the control panel of one MIDI device.

#include <optional>

#include "platform/qt/qt_class_registry.h"
#include "platform/window_services.h"
#include "shell/command_line.h"
#include "shell/panel_classes.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = handle_command_line(argc, argv)) return *status;

    register_panel_classes(platform::qt::ClassRegistry::shared());
    return platform::application_main(argc, argv);
}
