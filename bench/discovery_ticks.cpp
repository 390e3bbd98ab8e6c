// The panel's poll while the device is missing, on the ALSA sequencer (the
// kernel's, in the VM) and the in-memory window system: the dialog opened
// among DESTINATIONS writable ports of other clients (10 per client up to
// 500, spread over 50 clients beyond), then
// TICKS ticks delivered through the timer thunk as the host view delivers
// them. Prints the CPU time per tick; system calls per tick are counted by
// running it under strace -c with TICKS and with 0 ticks (discovery_ticks.sh).
//
// usage: discovery_ticks DESTINATIONS TICKS [announce] [paced]
//   announce  before each tick an outsider's writable port starts and ends
//             (two announcements): its CPU time, measured alone first, is
//             not counted; its two ioctl(2) a tick are the process's too,
//             and strace counts the lone run's as well
//   paced     the ticks 0.5 s apart, as the panel's timer spaces them (the
//             pause is one clock_nanosleep(2) a tick)
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "device/main_dialog.h"
#include "framework/thunks.h"
#include "platform/memory/memory_window.h"

namespace {

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: discovery_ticks DESTINATIONS TICKS [announce] [paced]\n", stderr);
        return 2;
    }
    const int destinations = std::atoi(argv[1]);
    const int ticks = std::atoi(argv[2]);
    bool announce = false;
    bool paced = false;
    for (int i = 3; i < argc; ++i) {
        announce = announce || std::strcmp(argv[i], "announce") == 0;
        paced = paced || std::strcmp(argv[i], "paced") == 0;
    }
    snd_seq_t* outsider = nullptr;
    if (announce && snd_seq_open(&outsider, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
        std::fputs("discovery_ticks: no sequencer\n", stderr);
        return 1;
    }
    if (outsider != nullptr) snd_seq_set_client_name(outsider, "Outsider");

    // 10 a client, or more where 10 would need more clients than the kernel
    // gives programs (64).
    const int ports_per_client = destinations > 500 ? (destinations + 49) / 50 : 10;
    std::vector<snd_seq_t*> others;
    for (int made = 0; made < destinations;) {
        snd_seq_t* seq = nullptr;
        if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
            std::fputs("discovery_ticks: no sequencer\n", stderr);
            return 1;
        }
        snd_seq_set_client_name(seq, "Other MIDI device");
        for (int port = 0; port < ports_per_client && made < destinations; ++port, ++made) {
            snd_seq_create_simple_port(seq, "port", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC);
        }
        others.push_back(seq);
    }

    memory::window_reset();
    const platform::ScreenRef screen = memory::make_screen({{0, 0}, {960, 800}}, {{0, 0}, {960, 778}});
    const platform::ViewRef host = memory::window_content_view(memory::make_window({{0, 0}, {368, 136}}, screen));
    memory::make_view(host, memory::ControlKind::slider, MainDialog::mix_tag);
    memory::make_view(host, memory::ControlKind::checkbox, MainDialog::ring_tag);
    auto panel = std::make_unique<MainDialog>();
    panel->host = host;
    panel->open();
    const platform::TimerRef timer = panel->poll_timer().timer();
    timer_thunk(timer);  // takes in what opening announced

    const timespec pause{0, static_cast<long>(MainDialog::poll_interval * 1e9)};
    const auto outsider_port_comes_and_goes = [&] {
        const int port = snd_seq_create_simple_port(
            outsider, "port", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, SND_SEQ_PORT_TYPE_MIDI_GENERIC);
        snd_seq_delete_simple_port(outsider, port);
    };
    // The outsider's own share, measured alone and taken off: what is left
    // is the panel's (and the pauses', which cost next to nothing).
    double outsider_spent = 0;
    if (outsider != nullptr && ticks > 0) {
        const double alone = thread_cpu_seconds();
        for (int i = 0; i < ticks; ++i) outsider_port_comes_and_goes();
        outsider_spent = thread_cpu_seconds() - alone;
        timer_thunk(timer);  // takes in what that announced
    }
    const double start = thread_cpu_seconds();
    for (int i = 0; i < ticks; ++i) {
        if (paced) nanosleep(&pause, nullptr);
        if (outsider != nullptr) outsider_port_comes_and_goes();
        timer_thunk(timer);
    }
    const double spent = thread_cpu_seconds() - start - outsider_spent;
    if (panel->link().destination != 0) std::fputs("discovery_ticks: a device was found\n", stderr);
    if (ticks > 0) {
        std::printf("%d destinations%s%s: %.1f us CPU per tick\n", destinations, announce ? ", announcing" : "",
                    paced ? ", paced" : "", spent / ticks * 1e6);
    }
    if (outsider != nullptr) snd_seq_close(outsider);

    panel.reset();
    for (snd_seq_t* seq : others) snd_seq_close(seq);
    return 0;
}
