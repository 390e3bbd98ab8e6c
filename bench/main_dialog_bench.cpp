// The poll's cost on the in-memory systems, with a MIDI system that only
// counts sends: one tick while the device is present and online, and one
// while it is missing among 0, 10, 100, 1000 and 2000 other destinations,
// each tick delivered through the timer thunk as the host view delivers it.
// baseline_name_reads measures the in-memory MIDI system's own share of a
// scan (fetching each destination and its name) alone.
//
// Figures that say how sure they are: --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true gives the median with the mean and
// spread of five runs (bench/main_dialog_bench.sh adds the min and max).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "device/main_dialog.h"
#include "framework/thunks.h"
#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"

namespace {

// A fresh world with the panel's window and controls, and an opened dialog.
std::unique_ptr<MainDialog> open_panel(int other_destinations, bool device_present) {
    memory::midi_reset();
    memory::midi_set_recording(false);
    memory::window_reset();
    const platform::ScreenRef screen = memory::make_screen({{0, 0}, {960, 800}}, {{0, 0}, {960, 778}});
    const platform::ViewRef host = memory::window_content_view(memory::make_window({{0, 0}, {368, 136}}, screen));
    memory::make_view(host, memory::ControlKind::slider, MainDialog::mix_tag);
    memory::make_view(host, memory::ControlKind::checkbox, MainDialog::ring_tag);
    for (int i = 0; i < other_destinations; ++i) {
        memory::midi_add_destination("Other MIDI device " + std::to_string(i));
    }
    if (device_present) memory::midi_add_destination(device_name);
    auto panel = std::make_unique<MainDialog>();
    panel->host = host;
    panel->open();
    return panel;
}

void present_tick(benchmark::State& state) {
    const auto panel = open_panel(0, true);
    const platform::TimerRef timer = panel->poll_timer().timer();
    for (auto _ : state) timer_thunk(timer);
    if (panel->link().destination == 0) state.SkipWithError("the device went missing");
}
BENCHMARK(present_tick);

void missing_scan(benchmark::State& state) {
    const int destinations = static_cast<int>(state.range(0));
    const auto panel = open_panel(destinations, false);
    const platform::TimerRef timer = panel->poll_timer().timer();
    for (auto _ : state) timer_thunk(timer);
    if (panel->link().destination != 0) state.SkipWithError("a device was found");
    if (destinations > 0) {
        state.counters["per_destination"] = benchmark::Counter(
            destinations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}
BENCHMARK(missing_scan)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Arg(2000);

// What any scan must pay the MIDI system: fetch each destination, read its
// name and release it. The scan's own cost is the difference.
void baseline_name_reads(benchmark::State& state) {
    const int destinations = static_cast<int>(state.range(0));
    const auto panel = open_panel(destinations, false);
    for (auto _ : state) {
        const auto count = static_cast<ItemCount>(MIDIGetNumberOfDestinations());
        for (ItemCount i = 0; i < count; ++i) {
            StringRef name = nullptr;
            MIDIObjectGetStringProperty(MIDIGetDestination(i), kMIDIPropertyName, &name);
            benchmark::DoNotOptimize(name);
            platform::string_release(name);
        }
    }
    state.counters["per_destination"] =
        benchmark::Counter(destinations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(baseline_name_reads)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
