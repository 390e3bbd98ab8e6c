#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/callback.h"
#include "platform/midi_services.h"

// What the panel tells its user about the device, as data: what is
// happening (the state) and where the device is (its address, as the MIDI
// system names it, "20:0"). The words, and any hint of what to do about a
// state, belong to the user interface, in the user's language.
// `update` runs after every scan and fires `changed()` only when the state or
// the held destination changes, so a user interface shows it without polling.
// Main thread only; allocates nothing except the address string, read only
// when a new destination is held.
class DeviceStatus {
public:
    enum class State {
        none,          // before the first update
        no_sequencer,  // the MIDI system is missing: nothing can be found
        looking,       // the MIDI system is there, the device is not
        connected,     // the device's destination is held
        refusing,      // held, but the MIDI system refused its resynchronisation
        busy,          // found, but another program holds it (see holder_pid)
    };

    // Room for an address of up to 31 bytes and its NUL; a longer address is
    // cut short.
    static constexpr std::size_t address_capacity = 32;
    // Room for a holder's name of up to 31 bytes and its NUL (a Linux
    // program's name has at most 15); a longer name is cut short.
    static constexpr std::size_t holder_name_capacity = 32;

    DeviceStatus() = default;
    DeviceStatus(const DeviceStatus&) = delete;
    DeviceStatus& operator=(const DeviceStatus&) = delete;
    DeviceStatus(DeviceStatus&&) = delete;
    DeviceStatus& operator=(DeviceStatus&&) = delete;
    ~DeviceStatus() = default;

    // After a scan: connected when `destination` is not 0 (refusing when
    // `refused`, busy when it was refused because another program holds
    // it: its kMIDIPropertyHolderPID reads 0 or more); otherwise looking when `client` reads online, and no
    // sequencer when it reads offline or cannot be read (a client of 0). On a
    // change of state, or of the held destination while connected, the
    // address is read again and `changed()` fires with the new state as an
    // int; a busy device fires again only when its holder changes. True when
    // it fired.
    bool update(MIDIClientRef client, MIDIEndpointRef destination, bool refused = false);

    State state() const { return state_; }
    // The held destination's address, UTF-8 and NUL-terminated; "" unless
    // connected to a destination that has one.
    const char* address() const { return address_; }
    // While busy: the holder's process id, 0 when it cannot be named, and its
    // name, UTF-8 and NUL-terminated ("" unless the id is above 0). Otherwise
    // -1 and "".
    std::int32_t holder_pid() const { return holder_pid_; }
    const char* holder_name() const { return holder_name_; }

    // Fired after each change; its functor belongs to the status.
    Callback& changed() { return changed_; }

private:
    void read_address(MIDIEndpointRef destination);
    void read_holder_name(MIDIEndpointRef destination);

    Callback changed_;
    State state_ = State::none;
    MIDIEndpointRef destination_ = 0;
    char address_[address_capacity] = {};
    std::int32_t holder_pid_ = -1;
    char holder_name_[holder_name_capacity] = {};
};
