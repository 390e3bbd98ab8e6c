// The cost of the link's messages against a MIDI system that only counts,
// beside a baseline that does the least any sender must: copy the 272-byte
// packet template and make one call.
#include <benchmark/benchmark.h>

#include "device/midi_link.h"
#include "platform/memory/memory_midi.h"

namespace {

void count_only() {
    memory::midi_reset();
    memory::midi_set_recording(false);
}

void baseline_copy_and_send(benchmark::State& state) {
    count_only();
    const MIDIEndpointRef destination = memory::midi_add_destination("Velmorant RiffTap Pro");
    for (auto _ : state) {
        MIDIPacketList list = packet_template;
        benchmark::DoNotOptimize(&list);
        MIDISend(1, destination, &list);
    }
}
BENCHMARK(baseline_copy_and_send);

void set_mix_one_step(benchmark::State& state) {
    count_only();
    MidiLink link;
    link.destination = memory::midi_add_destination("Velmorant RiffTap Pro");
    int level = 0;
    for (auto _ : state) {
        level ^= 1;
        link.set_mix(level);
    }
}
BENCHMARK(set_mix_one_step);

// 32 step-downs, 32 step-ups and the ring: the longest resynchronisation.
void full_resynchronisation(benchmark::State& state) {
    count_only();
    MidiLink link;
    link.destination = memory::midi_add_destination("Velmorant RiffTap Pro");
    for (auto _ : state) {
        link.reset_level();
        link.set_mix(32);
        link.set_ring(1);
    }
    state.SetItemsProcessed(state.iterations() * 65);
}
BENCHMARK(full_resynchronisation);

}  // namespace
