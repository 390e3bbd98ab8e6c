// rifftap-emulator: a stand-in for the Velmorant RiffTap Pro on the ALSA
// sequencer. It registers a client and a writable port, both named after the
// device, and applies the device's protocol: Control Change on channel 1,
// controller 12; value 0 steps the mix level down, 1 up (level kept 0..32),
// 2 turns the ring off, 3 on. It starts at level 0 with the ring off.
// Like the device's own MIDI port, it takes messages only from a client
// connected to its port (a subscription, as `aconnect` makes); with
// --accept-unconnected it takes them from anyone.
//
// stdout: one line per state change, "level 12 ring on"; with --raw also
// "raw B0 0C 01" for every message received, before its state line. Each line
// is flushed. stderr: "rifftap-emulator: "NAME" at CLIENT:PORT" once the port
// exists, one line per message refused, and errors.

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/signalfd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "usage: rifftap-emulator [--name NAME] [--raw] [--exit-after N] [--accept-unconnected]\n"
    "Stands in for the Velmorant RiffTap Pro on the ALSA sequencer.\n"
    "  --name NAME     client and port name (default \"Velmorant RiffTap Pro\")\n"
    "  --raw           also print every message received, as \"raw B0 0C 01\"\n"
    "  --exit-after N  exit after N messages taken (N >= 1)\n"
    "  --accept-unconnected\n"
    "                  take messages from clients not connected to the port too\n"
    "  --help          print this and exit\n"
    "Prints \"level L ring on|off\" at each change of state; exits on SIGINT or SIGTERM.\n";

struct Options {
    const char* name = "Velmorant RiffTap Pro";
    bool raw = false;
    long exit_after = 0;  // 0: never
    bool accept_unconnected = false;
};

struct DeviceState {
    int level = 0;  // 0 to 32
    bool ring = false;
};

constexpr unsigned char kChannel = 0;  // channel 1
constexpr unsigned kController = 12;
constexpr int kMaxLevel = 32;

// Applies one event; true when the state changed.
bool apply(DeviceState& state, const snd_seq_event_t& event) {
    if (event.type != SND_SEQ_EVENT_CONTROLLER || event.data.control.channel != kChannel ||
        event.data.control.param != kController) {
        return false;
    }
    const DeviceState before = state;
    switch (event.data.control.value) {
        case 0: state.level = state.level > 0 ? state.level - 1 : 0; break;
        case 1: state.level = state.level < kMaxLevel ? state.level + 1 : kMaxLevel; break;
        case 2: state.ring = false; break;
        case 3: state.ring = true; break;
        default: break;
    }
    return state.level != before.level || state.ring != before.ring;
}

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (std::strcmp(arg, "--raw") == 0) {
            options.raw = true;
        } else if (std::strcmp(arg, "--accept-unconnected") == 0) {
            options.accept_unconnected = true;
        } else if (std::strcmp(arg, "--name") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.name = argv[++i];
        } else if (std::strcmp(arg, "--exit-after") == 0 && i + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            options.exit_after = std::strtol(argv[++i], &end, 10);
            if (errno != 0 || *end != '\0' || options.exit_after < 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

void print_raw(const unsigned char* bytes, long length) {
    std::fputs("raw", stdout);
    for (long i = 0; i < length; ++i) std::printf(" %02X", bytes[i]);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// How many connections each sequencer client holds to our port, kept from
// the kernel's notices, which reach the port in order with the messages: a
// message is judged by the connections as they were when it was sent.
class Connections {
public:
    Connections(snd_seq_t* seq, int port) : seq_(seq), port_(port) {}

    // Applies a connection notice for our port; false for any other event.
    bool apply(const snd_seq_event_t& event) {
        if (event.source.client != SND_SEQ_CLIENT_SYSTEM ||
            (event.type != SND_SEQ_EVENT_PORT_SUBSCRIBED && event.type != SND_SEQ_EVENT_PORT_UNSUBSCRIBED)) {
            return false;
        }
        const snd_seq_connect_t& connect = event.data.connect;
        if (connect.dest.client != snd_seq_client_id(seq_) || connect.dest.port != port_) return true;
        int& count = counts_[connect.sender.client];
        count = event.type == SND_SEQ_EVENT_PORT_SUBSCRIBED ? count + 1 : (count > 0 ? count - 1 : 0);
        return true;
    }

    bool connected(unsigned char client) const { return counts_[client] > 0; }

    // After lost notices: the connections as the kernel lists them now.
    void reload() {
        counts_.fill(0);
        snd_seq_query_subscribe_t* query = nullptr;
        snd_seq_query_subscribe_alloca(&query);
        const snd_seq_addr_t root{static_cast<unsigned char>(snd_seq_client_id(seq_)),
                                  static_cast<unsigned char>(port_)};
        snd_seq_query_subscribe_set_root(query, &root);
        snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_WRITE);
        for (int index = 0;; ++index) {
            snd_seq_query_subscribe_set_index(query, index);
            if (snd_seq_query_port_subscribers(seq_, query) < 0) break;
            ++counts_[snd_seq_query_subscribe_get_addr(query)->client];
        }
    }

private:
    snd_seq_t* seq_;
    int port_;
    std::array<int, 256> counts_{};
};

void print_state(const DeviceState& state) {
    std::printf("level %d ring %s\n", state.level, state.ring ? "on" : "off");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Signals arrive through a descriptor polled with the sequencer's, so that
    // none is lost between two polls.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return 1;
    const int signal_fd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signal_fd < 0) {
        std::perror("rifftap-emulator: signalfd");
        return 1;
    }

    // The failure to open is reported below, in one line of our own.
    snd_lib_error_set_handler(ignore_alsa_error);
    snd_seq_t* seq = nullptr;
    const int opened = snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK);
    if (opened < 0) {
        std::fprintf(stderr, "rifftap-emulator: no ALSA sequencer (/dev/snd/seq): %s; load the snd-seq module\n",
                     snd_strerror(opened));
        return 1;
    }
    // Everything is in place before the port appears: a sender that finds it
    // sees the device's name, and nothing sent is lost (resizing the input
    // pool drops the events queued in it). The pool has room for bursts: a
    // full resynchronisation is 65 messages.
    snd_midi_event_t* decoder = nullptr;
    int port = -1;
    if (snd_seq_set_client_pool_input(seq, 1000) >= 0 && snd_seq_set_client_name(seq, options.name) >= 0 &&
        snd_midi_event_new(256, &decoder) >= 0) {
        port = snd_seq_create_simple_port(seq, options.name, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }
    if (port < 0) {
        std::fputs("rifftap-emulator: cannot set up the sequencer client\n", stderr);
        if (decoder != nullptr) snd_midi_event_free(decoder);
        snd_seq_close(seq);
        return 1;
    }
    snd_midi_event_no_status(decoder, 1);  // every raw line starts with its status byte
    std::fprintf(stderr, "rifftap-emulator: \"%s\" at %d:%d\n", options.name, snd_seq_client_id(seq), port);

    std::array<pollfd, 8> fds{};
    const int seq_fd_count = snd_seq_poll_descriptors(seq, fds.data() + 1, fds.size() - 1, POLLIN);
    fds[0] = {signal_fd, POLLIN, 0};

    Connections connections(seq, port);
    DeviceState state;
    long received = 0;
    bool running = true;
    while (running) {
        if (poll(fds.data(), static_cast<nfds_t>(seq_fd_count) + 1, -1) < 0 && errno != EINTR) break;
        if ((fds[0].revents & POLLIN) != 0) break;
        for (;;) {
            snd_seq_event_t* event = nullptr;
            const int result = snd_seq_event_input(seq, &event);
            if (result == -ENOSPC) {
                std::fputs("rifftap-emulator: input overflow, messages lost\n", stderr);
                connections.reload();
                continue;
            }
            if (result < 0 || event == nullptr) break;
            if (connections.apply(*event)) continue;
            std::array<unsigned char, 256> bytes{};
            const long length = snd_midi_event_decode(decoder, bytes.data(), bytes.size(), event);
            if (length <= 0) continue;  // not a MIDI message
            if (!options.accept_unconnected && !connections.connected(event->source.client)) {
                std::fprintf(stderr,
                             "rifftap-emulator: refused a message from %d:%d, which is not connected to the port\n",
                             event->source.client, event->source.port);
                continue;
            }
            if (options.raw) print_raw(bytes.data(), length);
            if (apply(state, *event)) print_state(state);
            if (options.exit_after > 0 && ++received >= options.exit_after) {
                running = false;
                break;
            }
        }
    }
    snd_midi_event_free(decoder);
    snd_seq_close(seq);
    return 0;
}
