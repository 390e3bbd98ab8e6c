#pragma once

#include "platform/midi_services.h"

// Statuses beyond those of platform/midi_services.h, with the values the
// system gives them.
inline constexpr OSStatus kStatusParameterError = -50;
inline constexpr OSStatus kStatusServerStartError = -10840;  // the client cannot be set up
inline constexpr OSStatus kStatusNoResources = -10841;       // every client or port slot taken, or no memory
