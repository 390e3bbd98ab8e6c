#include "device/device_status.h"

#include <cstdint>
#include <cstdio>

#include "device/main_dialog.h"

void DeviceStatus::update(MIDIClientRef client, MIDIEndpointRef destination, bool refused) {
    State next = refused ? State::refusing : State::connected;
    if (destination == 0) {
        std::int32_t offline = 1;  // a failed read (no client) counts as no MIDI system
        MIDIObjectGetIntegerProperty(client, kMIDIPropertyOffline, &offline);
        next = offline == 0 ? State::looking : State::no_sequencer;
    }
    // Each retry of a refusing device may hold a new destination: the line stays.
    if (next == state_ && (destination == destination_ || next == State::refusing)) return;
    state_ = next;
    destination_ = destination;
    write_text(destination);
    changed_.fire(static_cast<int>(state_));
}

void DeviceStatus::write_text(MIDIEndpointRef destination) {
    switch (state_) {
        case State::none: text_[0] = '\0'; return;
        case State::no_sequencer:
            std::snprintf(text_, sizeof text_, "No MIDI sequencer: load the snd-seq module");
            return;
        case State::looking: std::snprintf(text_, sizeof text_, "Looking for %s\u2026", device_name); return;
        case State::refusing: std::snprintf(text_, sizeof text_, "%s does not accept messages", device_name); return;
        case State::connected: break;
    }
    StringRef address = nullptr;
    MIDIObjectGetStringProperty(destination, kMIDIPropertyAddress, &address);
    const char* place = platform::string_utf8(address);
    if (place[0] == '\0') {
        std::snprintf(text_, sizeof text_, "Connected to %s", device_name);
    } else {
        std::snprintf(text_, sizeof text_, "Connected to %s (%.31s)", device_name, place);
    }
    platform::string_release(address);
}
