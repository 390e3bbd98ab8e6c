#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

#include "device/control_change.h"

// A change asked of the panel from outside (the command line, the one-panel
// socket): the core's ControlChange (the unit to drive, a level, a step of
// it, a ring setting), as these spell it, and whether the panel is to quit.
// Plain values; no part of the desktop is needed.
//
// On the socket it is one line of at most 230 bytes with its '\n':
//   "control" [" unit=" ID] [" mix=" N | "+"N | "-"N] [" ring=" on|off|toggle]
//   [" quit"]
// where ID is the unit as the user named it (unit_word.h), N is 0 to 32 for
// a level and 0 to 999 for a step. Any request is answered with the panel's
// state (PanelState) after the change. The line "units" asks for the units
// present instead (UnitListing).
struct ControlRequest : ControlChange {
    // The longest step the line and the command line take.
    static constexpr int step_maximum = 999;

    bool quit = false;

    // Reads a value of --mix ("12", "+1", "-3") into `mix`; false when it is
    // no such value or a level out of 0..32 (then nothing is set).
    bool set_mix(const QString& value);
    // Reads a value of --ring ("on", "off", "toggle"); false for another.
    bool set_ring(const QString& value);
    // Reads a value of --device: a unit as the user names it (its id, or the
    // id as the panel shows it: unit_text.h), kept as given until resolved;
    // false for an empty one or one longer than 63 bytes of UTF-8 (no
    // unit's id is), and then nothing is set.
    bool set_unit(const QString& value);

    // The socket line, without its '\n'.
    QByteArray to_line() const;
    // The request of a socket line (without its '\n'), or none when the line
    // is not one.
    static std::optional<ControlRequest> from_line(const QByteArray& line);
};
