/*
 * Sends level and ring changes as three-byte messages, all through `send_control`. `set_mix` and
 * `reset_level` share `level`, from which the next steps are counted, so when the device's own
 * level is unknown `reset_level` has to run before `set_mix`.
 */
#include "device/midi_link.h"

namespace {

constexpr std::uint8_t control_change_channel_1 = 0xB0;
constexpr std::uint8_t controller_12 = 0x0C;

constexpr MIDIPacketList make_packet_template() {
    MIDIPacketList list{};
    list.numPackets = 1;
    list.packet[0].timeStamp = 0;
    list.packet[0].length = 3;
    return list;
}

}  // namespace

const MIDIPacketList packet_template = make_packet_template();

MidiLink::MidiLink() {
    MIDIClientCreate("BrixMidi", nullptr, nullptr, &client);
    MIDIOutputPortCreate(client, "Output port", &port);
}

MidiLink::~MidiLink() {
    destination = 0;
    if (client != 0) MIDIClientDispose(client);
}

void MidiLink::send_control(std::uint8_t value) {
    MIDIPacketList list = packet_template;
    list.packet[0].data[0] = control_change_channel_1;
    list.packet[0].data[1] = controller_12;
    list.packet[0].data[2] = value;
    MIDISend(port, destination, &list);
}

void MidiLink::set_mix(int new_level) {
    // Wide enough that no pair of levels overflows it.
    const std::int64_t delta = std::int64_t{new_level} - level;
    // At most one loop below runs: from 5 to 3 `delta` is -2, so the first sends nothing and the
    // second two step-downs; an equal level sends nothing.
    level = new_level;
    for (std::int64_t step = 0; step < delta; ++step) send_control(step_up);
    for (std::int64_t step = 0; step < -delta; ++step) send_control(step_down);
}

void MidiLink::set_ring(int value) { send_control(value != 0 ? ring_on : ring_off); }

void MidiLink::reset_level() {
    // Set directly, not through `set_mix`, which would send nothing if `level` were already 0.
    level = 0;
    for (int step = 0; step < level_steps; ++step) send_control(step_down);
}
