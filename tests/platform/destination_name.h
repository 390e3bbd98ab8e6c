#pragma once

#include <string>

#include "platform/midi_services.h"
#include "platform/platform_string.h"

namespace test_support {

// The destination's kMIDIPropertyName, or "(unreadable)" when the backend
// gives none.
inline std::string name_of(MIDIEndpointRef destination) {
    StringRef name = nullptr;
    if (MIDIObjectGetStringProperty(destination, kMIDIPropertyName, &name) != kMIDIStatusOK) return "(unreadable)";
    std::string text = platform::string_utf8(name);
    platform::string_release(name);
    return text;
}

}  // namespace test_support
