#pragma once

#include <optional>

#include "shell/app/launch_options.h"

// What the panel does with its command line before the window system starts:
//   -h, --help     the usage on standard output; exit status 0
//   -v, --version  "rifftap-panel 0.1.0" on standard output; exit status 0
//   --hidden       starts with the window hidden (LaunchOptions::hidden)
//   --autostart on|off
//                  writes or removes the entry that starts the panel at login
//                  (autostart.h) and says which on standard output; exit
//                  status 0, or 1 with the reason on standard error when it
//                  cannot; nothing else starts
//   --mix, --ring, --status, --json, --list, --quit, and --device with them
//                  the request to the panel (run_control_command)
//   --device ID    alone (or with --hidden): the running panel drives the
//                  unit ID from now on, and the command ends; with none
//                  running the choice is saved, as with --mix, and the panel
//                  starts, driving it. A unit neither present nor remembered
//                  is an error: it is said with the ids present, exit
//                  status 1, and nothing starts
//   anything else  an unknown option, value or any argument, or one of the
//                  panel's options given twice: the reason and a pointer to
//                  --help, two lines on standard error; exit status 2
// Values match whatever their case ("--ring ON"). Qt's own options
// (-platform, -display, -style, ...) are accepted and left for QApplication,
// which takes them as it does. Whatever it prints is in the user's language
// (translations.h), Qt's texts (the usage's headings, the parser's errors)
// too: only then are the catalogues loaded, under an application object of
// its own, so that a start of the panel loads them once, with its window.
// With no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY
// nor a platform chosen with QT_QPA_PLATFORM or -platform), the panel is to
// run without a window (LaunchOptions::displayless), on Qt's "minimal"
// platform, which this sets in QT_QPA_PLATFORM. A display that is named but
// cannot be reached ends with one line on standard error and exit status 1
// when Qt gives up on it, instead of aborting. Answers the exit status when
// the panel is not to start, nothing when it is. Main thread, before
// QApplication exists.
std::optional<int> handle_command_line(int argc, char** argv, LaunchOptions& options);
