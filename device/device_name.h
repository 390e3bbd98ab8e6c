#pragma once

#include "platform/midi_services.h"

// The exact MIDI destination name of the device, in ASCII (so the same bytes
// in Mac Roman and UTF-8): 21 characters; all 22 bytes, the NUL included,
// take part in the comparison. Never translated.
inline constexpr char device_name[] = "Velmorant RiffTap Pro";
static_assert(sizeof(device_name) == 22);

// Whether the destination's name, read and copied into a zero-filled 64-byte
// buffer in Mac Roman, is exactly device_name. An unreadable name, or one
// that does not fit or convert, does not match. Allocates nothing beyond the
// MIDI system's name read.
bool names_the_device(MIDIEndpointRef destination);
