#pragma once

#include <optional>
#include <string>

// A change of the device's controls asked of the panel by anyone but the
// window's own controls (a script, the bus, the command line with no panel
// running): a level or a step of it, and a ring setting; each part may keep
// its value. Plain values, in the rules of control_values.h.
struct ControlChange {
    enum class Ring { keep, on, off, toggle };

    // The level to set (0 to 32), or the step to take (relative: the sign
    // says which way); none keeps it.
    std::optional<int> mix;
    bool mix_relative = false;
    Ring ring = Ring::keep;
    // The unit to drive (UnitList ids): empty, the unit driven now; else that
    // unit is driven first and becomes the chosen one (MainDialog::apply_change).
    std::string unit;

    // A level, a step, a ring setting alone.
    static ControlChange level(int level);
    static ControlChange step(int steps);
    static ControlChange ring_to(Ring ring);

    // Whether it asks for a value (a change that asks none changes nothing
    // but the unit, when it names one).
    bool changes() const { return mix.has_value() || ring != Ring::keep; }

    // The level after the change from `current`, held to 0..32.
    int mix_from(int current) const;
    // The ring (0 off, 1 on) after the change from `current` (0 off, any
    // other value on).
    int ring_from(int current) const;
};
