#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

#include "device/control_change.h"

// A change asked of the panel from outside (the command line, the one-panel
// socket): the core's ControlChange (a level, a step of it, a ring setting),
// as these spell it, and whether the panel is to quit. Plain values; no part
// of the desktop is needed.
//
// On the socket it is one line of at most 64 bytes with its '\n':
//   "control" [" mix=" N | "+"N | "-"N] [" ring=" on|off|toggle] [" quit"]
// where N is 0 to 32 for a level and 0 to 999 for a step. Any request is
// answered with the panel's state (PanelState) after the change.
struct ControlRequest : ControlChange {
    // The longest step the line and the command line take.
    static constexpr int step_maximum = 999;

    bool quit = false;

    // Reads a value of --mix ("12", "+1", "-3") into `mix`; false when it is
    // no such value or a level out of 0..32 (then nothing is set).
    bool set_mix(const QString& value);
    // Reads a value of --ring ("on", "off", "toggle"); false for another.
    bool set_ring(const QString& value);

    // The socket line, without its '\n'.
    QByteArray to_line() const;
    // The request of a socket line (without its '\n'), or none when the line
    // is not one.
    static std::optional<ControlRequest> from_line(const QByteArray& line);
};
