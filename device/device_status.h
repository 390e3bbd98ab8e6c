#pragma once

#include <cstddef>

#include "framework/callback.h"
#include "platform/midi_services.h"

// The one line that tells the panel's user what it is doing about the device:
//   "Looking for Velmorant RiffTap Pro…"
//   "Connected to Velmorant RiffTap Pro (20:0)"  (the address as the MIDI
//                                                  system names it; without
//                                                  the brackets when it has
//                                                  no address to give)
//   "No MIDI sequencer: load the snd-seq module"
//   "Velmorant RiffTap Pro does not accept messages"  (its resynchronisation
//                                                       was refused)
// UTF-8 text. `update` runs after every scan and fires `changed()` only when the
// line changes, so a user interface shows it without polling. Main thread
// only; allocates nothing except the address string, read only when a new
// destination is held.
class DeviceStatus {
public:
    enum class State {
        none,          // before the first update
        no_sequencer,  // the MIDI system is missing: nothing can be found
        looking,       // the MIDI system is there, the device is not
        connected,     // the device's destination is held
        refusing,      // held, but the MIDI system refused its resynchronisation
    };

    // Room for the longest line with an address of up to 31 bytes; a longer
    // address is cut short.
    static constexpr std::size_t text_capacity = 96;

    DeviceStatus() = default;
    DeviceStatus(const DeviceStatus&) = delete;
    DeviceStatus& operator=(const DeviceStatus&) = delete;
    DeviceStatus(DeviceStatus&&) = delete;
    DeviceStatus& operator=(DeviceStatus&&) = delete;
    ~DeviceStatus() = default;

    // After a scan: connected when `destination` is not 0 (refusing when
    // `refused`); otherwise looking when `client` reads online, and no
    // sequencer when it reads offline or cannot be read (a client of 0). On a
    // change of state, or of the held destination while connected, the text
    // is rewritten and `changed()` fires with the new state as an int.
    void update(MIDIClientRef client, MIDIEndpointRef destination, bool refused = false);

    State state() const { return state_; }
    // NUL-terminated; "" before the first update.
    const char* text() const { return text_; }

    // Fired after each change; its functor belongs to the status.
    Callback& changed() { return changed_; }

private:
    void write_text(MIDIEndpointRef destination);

    Callback changed_;
    State state_ = State::none;
    MIDIEndpointRef destination_ = 0;
    char text_[text_capacity] = {};
};
