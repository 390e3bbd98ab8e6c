// panel_in_memory
// The panel's window as the shell builds it, in the user's language, with the
// device stood in for on the in-memory MIDI system, for tests that look at
// the window from outside (a screen reader's view of it). Prints "ready" on
// standard output once the window is shown; then reads commands, one a line,
// on standard input:
//   plug     the device appears at "129:0", and the poll ticks
//   unplug   the device goes, and the poll ticks
//   quit     the window closes and the program ends (also at end of input)
// Each command is answered with "done". Its settings live in a temporary
// folder. Not part of the panel.

#include <QtCore/QSocketNotifier>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "shell/app/translations.h"
#include "shell/window/native_view.h"
#include "shell/window/panel_window.h"
#include "tests/support/panel_window_loader.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    install_translations();
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    QString error;
    const std::unique_ptr<QWidget> window = test_support::load_panel_window(error);
    if (window == nullptr) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    finish_panel_window(window.get());
    window->show();
    auto* host = qobject_cast<NativeView*>(qobject_cast<QMainWindow*>(window.get())->centralWidget());
    auto& dialog = static_cast<MainDialog&>(*host->dialog());
    MIDIEndpointRef device = 0;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string command;
        if (!std::getline(std::cin, command) || command == "quit") {
            input.setEnabled(false);
            window->close();
            QApplication::quit();
        } else if (command == "plug" && device == 0) {
            device = memory::midi_add_destination(device_name);
            memory::midi_set_address(device, "129:0");
            host->timer_thunk(dialog.poll_timer().timer());
        } else if (command == "unplug" && device != 0) {
            memory::midi_remove_destination(device);
            device = 0;
            host->timer_thunk(dialog.poll_timer().timer());
        }
        std::cout << "done\n" << std::flush;
    });
    std::cout << "ready\n" << std::flush;
    return QApplication::exec();
}
