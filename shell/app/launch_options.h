#pragma once

#include <QtCore/QByteArray>

// How the panel is to start, from its command line.
struct LaunchOptions {
    // --hidden: the window starts hidden, in the system tray or the background
    // (BackgroundPolicy decides).
    bool hidden = false;
    // No display to show a window on (neither DISPLAY nor WAYLAND_DISPLAY,
    // and no platform chosen): the panel runs on Qt's "minimal" platform,
    // with its window loaded but never shown and no tray icon, until it is
    // asked to quit or a launch with a display takes over from it.
    bool displayless = false;
    // The launcher's activation token (activation_token.h), read before Qt
    // starts, which takes it out of the environment.
    QByteArray activation_token;
};
