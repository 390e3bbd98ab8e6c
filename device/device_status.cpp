#include "device/device_status.h"

#include <cstdint>
#include <cstdio>

#include "device/device_name.h"

bool DeviceStatus::update(MIDIClientRef client, MIDIEndpointRef destination, bool refused) {
    State next = refused ? State::refusing : State::connected;
    if (destination == 0) {
        std::int32_t offline = 1;  // a failed read (no client) counts as no MIDI system
        MIDIObjectGetIntegerProperty(client, kMIDIPropertyOffline, &offline);
        next = offline == 0 ? State::looking : State::no_sequencer;
    }
    // Each retry of a refusing device may hold a new destination: the line stays.
    if (next == state_ && (destination == destination_ || next == State::refusing)) return false;
    state_ = next;
    destination_ = destination;
    read_address(destination);
    changed_.fire(static_cast<int>(state_));
    return true;
}

void DeviceStatus::read_address(MIDIEndpointRef destination) {
    address_[0] = '\0';
    if (state_ != State::connected) return;
    StringRef address = nullptr;
    MIDIObjectGetStringProperty(destination, kMIDIPropertyAddress, &address);
    std::snprintf(address_, sizeof address_, "%s", platform::string_utf8(address));
    platform::string_release(address);
}
