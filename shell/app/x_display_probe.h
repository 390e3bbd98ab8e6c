#pragma once

#include <QtCore/QByteArray>

// Whether the X server that DISPLAY names answers, asked before Qt connects:
// Qt's xcb platform waits for ever for a server that accepts the connection
// and never answers its setup. Only a local display (":N", "unix:N") is asked,
// at its abstract socket, then at /tmp/.X11-unix/XN; any answer, even a
// refusal, counts, and so does a display that cannot be reached at all, which
// Qt then reports itself.
namespace x_display_probe {

// False only when a server accepted the connection and sent nothing back
// within `wait_ms` milliseconds.
bool answers(const QByteArray& display, int wait_ms);

}  // namespace x_display_probe
