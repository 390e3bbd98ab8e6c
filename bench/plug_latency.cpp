// A stand-in for the device that is plugged in PLUGS times while the panel
// runs: each plug registers a client named "Velmorant RiffTap Pro" and then
// its port, and takes the time from just before the port appears to the
// first and to the last message of the resynchronisation (RESYNC messages);
// then it unplugs (the client goes away) and waits a random 0.3 to 1.0 s, so
// that plugs fall anywhere within the panel's 0.5 s poll. Prints each plug and
// the mean and worst of both times, in milliseconds.
//
// usage: plug_latency PLUGS RESYNC
#include <alsa/asoundlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "plug_summary.h"

namespace {

constexpr const char* kDeviceName = "Velmorant RiffTap Pro";
constexpr int kPatienceMs = 5000;

double now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Plug {
    double first_ms;
    double last_ms;
};

// One plug: false when the resynchronisation did not arrive in time.
bool plug_once(int resync, Plug& plug) {
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return false;
    snd_seq_set_client_name(seq, kDeviceName);
    snd_seq_set_client_pool_input(seq, 1000);
    const double start = now_ms();
    const int port = snd_seq_create_simple_port(seq, kDeviceName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    pollfd fd{};
    snd_seq_poll_descriptors(seq, &fd, 1, POLLIN);
    int received = 0;
    while (port >= 0 && received < resync && now_ms() - start < kPatienceMs) {
        poll(&fd, 1, 50);
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq, &event) >= 0 && event != nullptr) {
            if (event->type != SND_SEQ_EVENT_CONTROLLER) continue;
            const double at = now_ms() - start;
            if (received++ == 0) plug.first_ms = at;
            plug.last_ms = at;
        }
    }
    snd_seq_close(seq);
    return received == resync;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: plug_latency PLUGS RESYNC\n", stderr);
        return 2;
    }
    const int plugs = std::atoi(argv[1]);
    const int resync = std::atoi(argv[2]);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause_ms(300, 1000);
    std::vector<Plug> results;
    for (int i = 0; i < plugs; ++i) {
        Plug plug{};
        if (!plug_once(resync, plug)) {
            std::fprintf(stderr, "plug_latency: plug %d: no full resynchronisation within %d ms\n", i + 1, kPatienceMs);
            return 1;
        }
        std::printf("plug %d: first message %.1f ms, last %.1f ms after the port appeared\n", i + 1, plug.first_ms,
                    plug.last_ms);
        results.push_back(plug);
        const timespec pause{0, static_cast<long>(pause_ms(random)) * 1'000'000L};
        nanosleep(&pause, nullptr);
    }
    print_plug_summary(results);
    return 0;
}
