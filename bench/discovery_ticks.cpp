// The panel's poll while the device is missing, on the ALSA sequencer (the
// kernel's, in the VM) and the in-memory window system: the dialog opened
// among DESTINATIONS writable ports of other clients (10 per client), then
// TICKS ticks delivered through the timer thunk as the host view delivers
// them. Prints the CPU time per tick; system calls per tick are counted by
// running it under strace -c with TICKS and with 0 ticks (discovery_ticks.sh).
//
// usage: discovery_ticks DESTINATIONS TICKS
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>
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
    if (argc != 3) {
        std::fputs("usage: discovery_ticks DESTINATIONS TICKS\n", stderr);
        return 2;
    }
    const int destinations = std::atoi(argv[1]);
    const int ticks = std::atoi(argv[2]);

    std::vector<snd_seq_t*> others;
    for (int made = 0; made < destinations;) {
        snd_seq_t* seq = nullptr;
        if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
            std::fputs("discovery_ticks: no sequencer\n", stderr);
            return 1;
        }
        snd_seq_set_client_name(seq, "Other MIDI device");
        for (int port = 0; port < 10 && made < destinations; ++port, ++made) {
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
    const platform::TimerRef timer = panel->poll_timer.timer;
    timer_thunk(timer);  // takes in what opening announced

    const double start = thread_cpu_seconds();
    for (int i = 0; i < ticks; ++i) timer_thunk(timer);
    const double spent = thread_cpu_seconds() - start;
    if (panel->link.destination != 0) std::fputs("discovery_ticks: a device was found\n", stderr);
    if (ticks > 0) std::printf("%d destinations: %.1f us CPU per tick\n", destinations, spent / ticks * 1e6);

    panel.reset();
    for (snd_seq_t* seq : others) snd_seq_close(seq);
    return 0;
}
