#pragma once

#include <QtCore/QByteArray>

// How the panel is to start, from its command line.
struct LaunchOptions {
    // --hidden: the window starts hidden, the panel in the system tray only.
    bool hidden = false;
    // The launcher's activation token (activation_token.h), read before Qt
    // starts, which takes it out of the environment.
    QByteArray activation_token;
};
