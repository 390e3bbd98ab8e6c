#pragma once

// The exact MIDI destination name of the device, in ASCII (so the same bytes
// in Mac Roman and UTF-8): 21 characters; all 22 bytes, the NUL included,
// take part in the comparison. Never translated.
inline constexpr char device_name[] = "Velmorant RiffTap Pro";
static_assert(sizeof(device_name) == 22);
