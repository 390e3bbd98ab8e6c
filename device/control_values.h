#pragma once

#include <cstdint>

// The rules of the device's two controls as the panel keeps, saves, limits
// and reports them, written here and nowhere else: the mix level, in steps
// of the device, and the ring, off or on.
namespace control_values {

inline constexpr int mix_minimum = 0;
inline constexpr int mix_maximum = 32;
inline constexpr int mix_default = 0;

inline constexpr int ring_off = 0;
inline constexpr int ring_on = 1;
inline constexpr int ring_default = ring_on;

// Whether `level` is one the device has.
constexpr bool is_mix(std::int64_t level) { return level >= mix_minimum && level <= mix_maximum; }

// `level` held to mix_minimum..mix_maximum; 64-bit, so that a level plus any
// step never overflows on the way in.
constexpr int clamp_mix(std::int64_t level) {
    return level < mix_minimum ? mix_minimum : level > mix_maximum ? mix_maximum : static_cast<int>(level);
}

// Whether `value` is ring_off or ring_on.
constexpr bool is_ring(std::int64_t value) { return value == ring_off || value == ring_on; }

// A stored ring: itself when it is ring_off or ring_on; any other value is
// not one the user chose, so the default applies.
constexpr int stored_ring(std::int64_t value) { return is_ring(value) ? static_cast<int>(value) : ring_default; }

// A control's ring: off for 0, on for any other value (a mixed checkbox, -1,
// counts as on, as the device is told).
constexpr int ring_of(int value) { return value != 0 ? ring_on : ring_off; }

}  // namespace control_values
