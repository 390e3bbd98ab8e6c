#pragma once

#include <cstdint>

#include "device/control_values.h"
#include "platform/midi_services.h"

// The panel's only sender of the device's Control Change messages on
// controller 12, channel 1. The device takes its mix level only in single
// steps, so the link remembers the level it last told the device and sends
// one step message per step of difference. Main thread only; allocates
// nothing per message. MIDI errors are neither reported nor retried.
class MidiLink {
public:
    // Value bytes of the device's controller.
    static constexpr std::uint8_t step_down = 0;
    static constexpr std::uint8_t step_up = 1;
    static constexpr std::uint8_t ring_off = 2;
    static constexpr std::uint8_t ring_on = 3;
    // The lowest level is reached from any level in this many step-downs.
    static constexpr int level_steps = control_values::mix_maximum - control_values::mix_minimum;

    // Creates the client "BrixMidi" and its output port "Output port"; either
    // stays 0 when its creation fails.
    MidiLink();
    // Clears the destination, then disposes of the client (and with it the
    // port) when there is one.
    ~MidiLink();
    MidiLink(const MidiLink&) = delete;
    MidiLink& operator=(const MidiLink&) = delete;

    // Sends one message B0 0C `value`, in a packet list of its own, to
    // `destination` (0 when there is no device: still handed to the MIDI
    // services, which drop it).
    void send_control(std::uint8_t value);
    // Moves the device from `level` to `new_level` (0 to 32) in single steps;
    // `level` changes first, whether or not a device is there.
    void set_mix(int new_level);
    // Switches the ring off for 0 and on for any other value (a mixed
    // checkbox, -1, counts as on).
    void set_ring(int value);
    // Drives the device's level to the bottom, whatever it was: 32 step-downs.
    void reset_level();

    MIDIClientRef client = 0;
    MIDIPortRef port = 0;
    // The device's destination, 0 while it is missing; set by discovery.
    MIDIEndpointRef destination = 0;
    // The level last told to the device, in steps.
    std::int32_t level = 0;
};

// One packet list holding one packet: sent at once (time stamp 0), three data
// bytes, the rest of the 272 bytes zero.
extern const MIDIPacketList packet_template;
