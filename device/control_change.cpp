/*
 * Builds changes that set one part and leave the other at its keep default, then works out the
 * resulting values from a current state the caller passes in.
 */
#include "device/control_change.h"

#include <cstdint>

#include "device/control_values.h"

ControlChange ControlChange::level(int level) {
    ControlChange change;
    change.mix = level;
    return change;
}

ControlChange ControlChange::step(int steps) {
    ControlChange change;
    change.mix = steps;
    change.mix_relative = true;
    return change;
}

ControlChange ControlChange::ring_to(Ring ring) {
    ControlChange change;
    change.ring = ring;
    return change;
}

int ControlChange::mix_from(int current) const {
    if (!mix) return control_values::clamp_mix(current);
    // A step of 5 from 30 gives 35, held to 32; widening first keeps the sum from overflowing int.
    return control_values::clamp_mix(mix_relative ? std::int64_t{current} + *mix : *mix);
}

int ControlChange::ring_from(int current) const {
    // Normalised before the switch, so a current of -1 counts as on: keep gives 1, toggle gives 0.
    const int ring_now = control_values::ring_of(current);
    switch (ring) {
        case Ring::keep: return ring_now;
        case Ring::on: return control_values::ring_on;
        case Ring::off: return control_values::ring_off;
        case Ring::toggle:
            return ring_now == control_values::ring_on ? control_values::ring_off : control_values::ring_on;
    }
    return ring_now;
}
