// A full resynchronisation of the device (32 x B0 0C 00, N x B0 0C 01,
// B0 0C 03: 33 + N messages) sent to rifftap-emulator's port, by the ALSA
// backend's MIDISend and by RtMidi's RtMidiOut::sendMessage, in the same run.
// per_message is the time of one message. Needs a sequencer and a running
// rifftap-emulator; bench/alsa_vs_rtmidi.sh boots a VM with both.
//
// Between iterations, untimed, it waits until the emulator has read every
// message, so that the emulator's input pool never overflows; the pool's
// allocation failures are printed at the end and must be 0.

#include <benchmark/benchmark.h>
#include <rtmidi/RtMidi.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi_services.h"
#include "platform/platform_string.h"

namespace {

constexpr const char* kDeviceName = "Velmorant RiffTap Pro";
constexpr unsigned char kDown[] = {0xB0, 0x0C, 0x00};
constexpr unsigned char kUp[] = {0xB0, 0x0C, 0x01};
constexpr unsigned char kRingOn[] = {0xB0, 0x0C, 0x03};

struct InputPool {
    long cells_in_use = -1;
    long alloc_failures = -1;
};

// The emulator's input pool from /proc/asound/seq/clients: the cells holding
// messages it has not read yet, and the messages dropped for want of one.
InputPool emulator_input_pool() {
    std::ifstream clients("/proc/asound/seq/clients");
    std::string line;
    bool in_emulator = false;
    bool in_input_pool = false;
    InputPool pool;
    while (std::getline(clients, line)) {
        if (line.rfind("Client ", 0) == 0) {
            in_emulator = line.find(std::string("\"") + kDeviceName + "\"") != std::string::npos;
            in_input_pool = false;
        } else if (in_emulator && line.find("Input pool") != std::string::npos) {
            in_input_pool = true;
        } else if (in_input_pool) {
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const long value = std::stol(line.substr(colon + 1));
            if (line.find("Cells in use") != std::string::npos) pool.cells_in_use = value;
            if (line.find("Alloc failures") != std::string::npos) pool.alloc_failures = value;
        }
    }
    return pool;
}

void wait_until_emulator_read_everything(benchmark::State& state) {
    state.PauseTiming();
    while (emulator_input_pool().cells_in_use > 0) sched_yield();
    state.ResumeTiming();
}

MIDIPacketList packet_list(const unsigned char (&message)[3]) {
    MIDIPacketList list{};
    list.numPackets = 1;
    list.packet[0].length = sizeof message;
    for (std::size_t i = 0; i < sizeof message; ++i) list.packet[0].data[i] = message[i];
    return list;
}

struct Backend {
    MIDIClientRef client = 0;
    MIDIPortRef port = 0;
    MIDIEndpointRef device = 0;
};

Backend& backend() {
    static Backend b = [] {
        Backend made;
        MIDIClientCreate("BrixMidi", nullptr, nullptr, &made.client);
        MIDIOutputPortCreate(made.client, "Output port", &made.port);
        const ItemCount count = MIDIGetNumberOfDestinations();
        for (ItemCount i = 0; i < count; ++i) {
            StringRef name = nullptr;
            if (MIDIObjectGetStringProperty(MIDIGetDestination(i), kMIDIPropertyName, &name) != kMIDIStatusOK) continue;
            if (std::string(platform::string_utf8(name)) == kDeviceName) made.device = MIDIGetDestination(i);
            platform::string_release(name);
        }
        return made;
    }();
    return b;
}

RtMidiOut* rtmidi() {
    static std::unique_ptr<RtMidiOut> out = [] {
        auto made = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "RtMidi bench");
        for (unsigned i = 0; i < made->getPortCount(); ++i) {
            if (made->getPortName(i).rfind(std::string(kDeviceName) + ":", 0) == 0) {
                made->openPort(i);
                return made;
            }
        }
        return std::unique_ptr<RtMidiOut>();
    }();
    return out.get();
}

void set_counters(benchmark::State& state, int messages) {
    state.SetItemsProcessed(state.iterations() * messages);
    state.counters["per_message"] =
        benchmark::Counter(messages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_backend_resynchronisation(benchmark::State& state) {
    Backend& b = backend();
    if (b.device == 0) {
        state.SkipWithError("no destination named Velmorant RiffTap Pro: is rifftap-emulator running?");
        return;
    }
    const MIDIPacketList down = packet_list(kDown);
    const MIDIPacketList up = packet_list(kUp);
    const MIDIPacketList ring = packet_list(kRingOn);
    const auto ups = state.range(0);
    for (auto _ : state) {
        wait_until_emulator_read_everything(state);
        for (int i = 0; i < 32; ++i) benchmark::DoNotOptimize(MIDISend(b.port, b.device, &down));
        for (auto i = 0; i < ups; ++i) benchmark::DoNotOptimize(MIDISend(b.port, b.device, &up));
        benchmark::DoNotOptimize(MIDISend(b.port, b.device, &ring));
    }
    set_counters(state, static_cast<int>(33 + ups));
}

void BM_rtmidi_resynchronisation(benchmark::State& state) {
    RtMidiOut* out = rtmidi();
    if (out == nullptr) {
        state.SkipWithError("RtMidi finds no Velmorant RiffTap Pro port: is rifftap-emulator running?");
        return;
    }
    const auto ups = state.range(0);
    for (auto _ : state) {
        wait_until_emulator_read_everything(state);
        for (int i = 0; i < 32; ++i) out->sendMessage(kDown, sizeof kDown);
        for (auto i = 0; i < ups; ++i) out->sendMessage(kUp, sizeof kUp);
        out->sendMessage(kRingOn, sizeof kRingOn);
    }
    set_counters(state, static_cast<int>(33 + ups));
}

// The repetitions' smallest and largest beside Google Benchmark's mean and
// median, so that a figure shows how far the load moved it.
double smallest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
double largest(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

BENCHMARK(BM_backend_resynchronisation)
    ->Arg(12)
    ->Arg(32)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest);
BENCHMARK(BM_rtmidi_resynchronisation)
    ->Arg(12)
    ->Arg(32)
    ->ComputeStatistics("min", smallest)
    ->ComputeStatistics("max", largest);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const InputPool pool = emulator_input_pool();
    std::printf("emulator input pool: %ld allocation failures (messages dropped)\n", pool.alloc_failures);
    return pool.alloc_failures == 0 ? 0 : 1;
}
