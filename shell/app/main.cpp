// RiffTap Panel: the control panel of one MIDI device.

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/qt/qt_class_registry.h"
#include "platform/qt/stderr_line.h"
#include "platform/window_services.h"
#include "shell/app/command_line.h"
#include "shell/app/panel_classes.h"
#include "shell/app/termination_signals.h"
#include "shell/desktop/session_bus.h"

int main(int argc, char** argv) {
    // Before anything that can block: a SIGTERM during start-up then closes
    // the window as soon as it exists, instead of killing the panel.
    if (const QString problem = TerminationSignals::catch_from_now(); !problem.isEmpty()) platform::qt::say(problem);
    LaunchOptions options;
    if (const std::optional<int> status = handle_command_line(argc, argv, options)) return *status;

    register_panel_classes(platform::qt::ClassRegistry::shared(), options);
    const int status = platform::application_main(argc, argv);
    // Everything is saved by now. A session bus that never answered still
    // holds Qt's connection thread, which the ordinary exit would wait for.
    if (SessionBus::join_underway()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
