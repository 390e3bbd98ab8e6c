#pragma once

#include <QtCore/QByteArray>

// How the panel is to start, from its command line.
struct LaunchOptions {
    // --hidden: the window starts hidden, in the system tray or the background
    // (BackgroundPolicy decides).
    bool hidden = false;
    // The launcher's activation token (activation_token.h), read before Qt
    // starts, which takes it out of the environment.
    QByteArray activation_token;
};
