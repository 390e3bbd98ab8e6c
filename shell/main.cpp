// RiffTap Panel: the control panel of one MIDI device.

#include "platform/qt/qt_class_registry.h"
#include "platform/window_services.h"
#include "shell/panel_classes.h"

int main(int argc, char** argv) {
    register_panel_classes(platform::qt::ClassRegistry::shared());
    return platform::application_main(argc, argv);
}
