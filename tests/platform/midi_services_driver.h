#pragma once

#include <memory>
#include <string>
#include <vector>

// What the MIDI-services contract needs beyond midi_services.h: devices that
// come and go as a user plugs them in and out, and what reached them. The
// memory backend's driver changes its world; the ALSA backend's runs
// sequencer clients of its own on the kernel's sequencer. The contract then
// reads everything back through midi_services.h alone.

namespace contract {

// A device the driver plugged in; valid while the driver lives.
using Device = int;

class MidiDriver {
public:
    virtual ~MidiDriver() = default;

    // Empty when the backend can run here; otherwise why not.
    virtual std::string unavailable() const = 0;

    // A device whose one destination is named `name` appears.
    virtual Device plug(const char* name) = 0;
    // Its destination goes away.
    virtual void unplug(Device device) = 0;
    // It comes back as it was (in ALSA at the same address).
    virtual void replug(Device device) = 0;
    // What reached the device since the last call, one "B0 0C 01" (bytes in
    // upper-case hex) per message, in order.
    virtual std::vector<std::string> take_received(Device device) = 0;
};

// The backend's driver; defined once in each contract binary.
std::unique_ptr<MidiDriver> make_midi_driver();

}  // namespace contract
