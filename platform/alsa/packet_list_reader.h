#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/midi_services.h"

// Walks the packets of a packet list as the MIDI services lay them out: back
// to back from the first packet, each starting 4-byte aligned after the
// previous one's data. Only the sizeof(MIDIPacketList) (272) bytes at `list`
// are ever read: a packet whose header or data would reach past them ends the
// walk, and so does numPackets running out. `visit(data, length)` is called
// once per whole packet, with 0 <= length <= 258 bytes inside the list.
// Reads through memcpy, so a list at any alignment is fine.
template <class Visit>
void read_packet_list(const MIDIPacketList* list, Visit visit) {
    constexpr std::size_t list_size = sizeof(MIDIPacketList);
    constexpr std::size_t length_offset = offsetof(MIDIPacket, length);
    constexpr std::size_t data_offset = offsetof(MIDIPacket, data);
    const auto* bytes = reinterpret_cast<const unsigned char*>(list);
    std::uint32_t packet_count = 0;
    std::memcpy(&packet_count, bytes + offsetof(MIDIPacketList, numPackets), sizeof packet_count);

    std::size_t offset = offsetof(MIDIPacketList, packet);
    for (std::uint32_t i = 0; i < packet_count; ++i) {
        if (offset + data_offset > list_size) return;
        std::uint16_t length = 0;
        std::memcpy(&length, bytes + offset + length_offset, sizeof length);
        const std::size_t data = offset + data_offset;
        if (data + length > list_size) return;
        visit(bytes + data, std::size_t{length});
        offset = (data + length + 3) & ~std::size_t{3};
    }
}
