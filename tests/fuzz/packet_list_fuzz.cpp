// An arbitrary packet list through the ALSA backend's decoding: the packet
// walk reads nothing outside the list's 272 bytes (the list sits in a heap
// block of exactly that size, so AddressSanitizer sees any read past it),
// hands out only packets that lie wholly inside it, and the MIDI encoder the
// backend uses turns each packet's bytes into well-formed events, recorded
// here instead of being written to a sequencer.
#include <alsa/asoundlib.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/alsa/packet_list_reader.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

snd_midi_event_t* encoder() {
    static snd_midi_event_t* instance = [] {
        snd_midi_event_t* made = nullptr;
        snd_midi_event_new(256, &made);  // as large as a packet's data
        return made;
    }();
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t list_size = sizeof(MIDIPacketList);
    const auto block = std::make_unique<unsigned char[]>(list_size);
    if (size > 0) std::memcpy(block.get(), data, size < list_size ? size : list_size);
    const auto* list = reinterpret_cast<const MIDIPacketList*>(block.get());
    FUZZ_CHECK(encoder() != nullptr);

    std::size_t previous_end = 0;
    read_packet_list(list, [&](const unsigned char* packet, std::size_t length) {
        const auto start = static_cast<std::size_t>(packet - block.get());
        FUZZ_CHECK(start >= offsetof(MIDIPacketList, packet) + offsetof(MIDIPacket, data));
        FUZZ_CHECK(start + length <= list_size);
        FUZZ_CHECK(start >= previous_end);  // packets never overlap
        previous_end = start + length;

        snd_midi_event_reset_encode(encoder());
        std::size_t done = 0;
        while (done < length) {
            snd_seq_event_t event;
            snd_seq_ev_clear(&event);
            const long used = snd_midi_event_encode(encoder(), packet + done, static_cast<long>(length - done), &event);
            if (used <= 0) break;
            FUZZ_CHECK(static_cast<std::size_t>(used) <= length - done);
            done += static_cast<std::size_t>(used);
            if (event.type == SND_SEQ_EVENT_CONTROLLER) {
                FUZZ_CHECK(event.data.control.channel < 16);
                FUZZ_CHECK(event.data.control.param < 128);
                FUZZ_CHECK(event.data.control.value >= 0 && event.data.control.value < 128);
            }
            if (snd_seq_ev_is_variable(&event)) FUZZ_CHECK(event.data.ext.len <= 256);
        }
    });
    return 0;
}
