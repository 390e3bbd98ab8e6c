#include "device/device_status.h"

#include <cstdint>
#include <cstdio>

#include "device/device_name.h"

bool DeviceStatus::update(MIDIClientRef client, MIDIEndpointRef destination, bool refused) {
    State next = refused ? State::refusing : State::connected;
    std::int32_t holder = -1;  // a failed read: no holder known
    if (destination == 0) {
        std::int32_t offline = 1;  // a failed read (no client) counts as no MIDI system
        MIDIObjectGetIntegerProperty(client, kMIDIPropertyOffline, &offline);
        next = offline == 0 ? State::looking : State::no_sequencer;
    } else if (refused) {
        MIDIObjectGetIntegerProperty(destination, kMIDIPropertyHolderPID, &holder);
        if (holder >= 0) next = State::busy;
    }
    if (next != State::busy) holder = -1;
    // Each retry of a refusing or busy device may hold a new destination:
    // the line stays while the holder does.
    const bool retried = next == State::refusing || next == State::busy;
    if (next == state_ && holder == holder_pid_ && (destination == destination_ || retried)) return false;
    state_ = next;
    destination_ = destination;
    holder_pid_ = holder;
    read_address(destination);
    read_holder_name(destination);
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

void DeviceStatus::read_holder_name(MIDIEndpointRef destination) {
    holder_name_[0] = '\0';
    if (holder_pid_ <= 0) return;
    StringRef name = nullptr;
    MIDIObjectGetStringProperty(destination, kMIDIPropertyHolderName, &name);
    std::snprintf(holder_name_, sizeof holder_name_, "%s", platform::string_utf8(name));
    platform::string_release(name);
}
