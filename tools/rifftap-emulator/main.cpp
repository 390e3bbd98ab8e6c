// rifftap-emulator: a stand-in for the Velmorant RiffTap Pro on the ALSA
// sequencer. It registers a client and a writable port, both named after the
// device, and applies the device's protocol: Control Change on channel 1,
// controller 12; value 0 steps the mix level down, 1 up (level kept 0..32),
// 2 turns the ring off, 3 on. It starts at level 0 with the ring off.
// Like the device's own MIDI port, it takes messages only from a client
// connected to its port (a subscription, as `aconnect` makes); with
// --accept-unconnected it takes them from anyone.
//
// SIGUSR1 unplugs it and plugs it back in one step, as a device back before
// anyone could look: its port is deleted and made again at the same address
// (a new port to every other client, with no connections), and it starts
// again from level 0 with the ring off. What reached the old port is printed
// before the "replugged" line; only what reaches the new one comes after it.
//
// stdout: one line per state change, "level 12 ring on"; with --raw also
// "raw B0 0C 01" for every message received, before its state line;
// "replugged" at each replug. Each line is flushed. stderr: "rifftap-emulator:
// "NAME" at CLIENT:PORT" each time the port exists, one line per message
// refused, and errors. --version prints "rifftap-emulator 0.1.0"; a usage
// error (an unknown option, an argument, a bad or missing value, an option
// given twice) is named on stderr with a pointer to --help, exit status 2.

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    "  --version       print the version and exit\n"
    "Prints \"level L ring on|off\" at each change of state; exits on SIGINT or SIGTERM.\n"
    "SIGUSR1 replugs it: its port goes and comes back at the same address at once.\n";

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

// A usage error on stderr: "rifftap-emulator: REASON", then where to read
// more.
void say_usage_error(const std::string& reason) {
    std::fprintf(stderr, "rifftap-emulator: %s\nTry 'rifftap-emulator --help' for more information.\n", reason.c_str());
}

// Reads the options into `options`; --help and --version print and exit
// with status 0. False after a usage error, said: an unknown option, an
// argument, a missing or invalid value, or an option given twice (the
// second value would silently win).
bool parse_options(int argc, char** argv, Options& options) {
    bool named = false;
    bool counted = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool has_value = i + 1 < argc;
        bool again = false;
        if (std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (std::strcmp(arg, "--version") == 0) {
            std::puts("rifftap-emulator " RIFFTAP_VERSION);
            std::exit(0);
        } else if (std::strcmp(arg, "--raw") == 0) {
            again = options.raw;
            options.raw = true;
        } else if (std::strcmp(arg, "--accept-unconnected") == 0) {
            again = options.accept_unconnected;
            options.accept_unconnected = true;
        } else if (std::strcmp(arg, "--name") == 0) {
            if (!has_value || argv[i + 1][0] == '\0') {
                say_usage_error("--name needs a NAME that is not empty");
                return false;
            }
            again = named;
            named = true;
            options.name = argv[++i];
        } else if (std::strcmp(arg, "--exit-after") == 0) {
            if (!has_value) {
                say_usage_error("--exit-after needs a number N");
                return false;
            }
            char* end = nullptr;
            errno = 0;
            const char* value = argv[++i];
            options.exit_after = std::strtol(value, &end, 10);
            if (errno != 0 || end == value || *end != '\0' || options.exit_after < 1) {
                say_usage_error(std::string("--exit-after takes a whole number from 1, not '") + value + "'");
                return false;
            }
            again = counted;
            counted = true;
        } else {
            say_usage_error(std::string(arg[0] == '-' ? "unknown option '" : "unexpected argument '") + arg + "'");
            return false;
        }
        if (again) {
            say_usage_error(std::string(arg) + " is given more than once");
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

// The device's port, at `number` unless it is -1 (then the first free one);
// its number, or a negative error.
int create_port(snd_seq_t* seq, const char* name, int number) {
    snd_seq_port_info_t* info = nullptr;
    snd_seq_port_info_alloca(&info);
    snd_seq_port_info_set_name(info, name);
    snd_seq_port_info_set_capability(info, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
    snd_seq_port_info_set_type(info, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    snd_seq_port_info_set_midi_channels(info, 16);
    if (number >= 0) {
        snd_seq_port_info_set_port(info, number);
        snd_seq_port_info_set_port_specified(info, 1);
    }
    const int result = snd_seq_create_port(seq, info);
    return result < 0 ? result : snd_seq_port_info_get_port(info);
}

void print_ready(snd_seq_t* seq, const char* name, int port) {
    std::fprintf(stderr, "rifftap-emulator: \"%s\" at %d:%d\n", name, snd_seq_client_id(seq), port);
}

// The device's side of the sequencer: its port, the connections to it and
// its state.
class Device {
public:
    Device(snd_seq_t* seq, snd_midi_event_t* decoder, const Options& options, int port)
        : seq_(seq), decoder_(decoder), options_(options), port_(port), connections_(seq, port) {}

    // Takes every event waiting in the input; false once --exit-after is reached.
    bool take_pending() {
        for (;;) {
            snd_seq_event_t* event = nullptr;
            const int result = snd_seq_event_input(seq_, &event);
            if (result == -ENOSPC) {
                std::fputs("rifftap-emulator: input overflow, messages lost\n", stderr);
                connections_.reload();
                continue;
            }
            if (result < 0 || event == nullptr) return true;
            if (connections_.apply(*event)) continue;
            std::array<unsigned char, 256> bytes{};
            const long length = snd_midi_event_decode(decoder_, bytes.data(), bytes.size(), event);
            if (length <= 0) continue;  // not a MIDI message
            if (!options_.accept_unconnected && !connections_.connected(event->source.client)) {
                std::fprintf(stderr,
                             "rifftap-emulator: refused a message from %d:%d, which is not connected to the port\n",
                             event->source.client, event->source.port);
                continue;
            }
            if (options_.raw) print_raw(bytes.data(), length);
            if (apply(state_, *event)) print_state(state_);
            if (options_.exit_after > 0 && ++received_ >= options_.exit_after) return false;
        }
    }

    // Deletes the port and makes it again at its number; false when that
    // failed (then there is no port, and failed() is true) or --exit-after
    // was reached.
    bool replug() {
        if (!take_pending()) return false;
        snd_seq_delete_simple_port(seq_, port_);
        // Once the deletion returns, nothing more reaches the old port: what
        // did is all in the input now.
        if (!take_pending()) return false;
        state_ = DeviceState{};
        if (create_port(seq_, options_.name, port_) != port_) {
            std::fputs("rifftap-emulator: cannot make the port again\n", stderr);
            failed_ = true;
            return false;
        }
        connections_.reload();
        std::fputs("replugged\n", stdout);
        std::fflush(stdout);
        print_ready(seq_, options_.name, port_);
        return true;
    }

    bool failed() const { return failed_; }

private:
    snd_seq_t* seq_;
    snd_midi_event_t* decoder_;
    Options options_;
    int port_;
    Connections connections_;
    DeviceState state_;
    long received_ = 0;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) return 2;

    // Signals arrive through a descriptor polled with the sequencer's, so that
    // none is lost between two polls.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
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
        port = create_port(seq, options.name, -1);
    }
    if (port < 0) {
        std::fputs("rifftap-emulator: cannot set up the sequencer client\n", stderr);
        if (decoder != nullptr) snd_midi_event_free(decoder);
        snd_seq_close(seq);
        return 1;
    }
    snd_midi_event_no_status(decoder, 1);  // every raw line starts with its status byte
    print_ready(seq, options.name, port);

    std::array<pollfd, 8> fds{};
    const int seq_fd_count = snd_seq_poll_descriptors(seq, fds.data() + 1, fds.size() - 1, POLLIN);
    fds[0] = {signal_fd, POLLIN, 0};

    Device device(seq, decoder, options, port);
    for (bool running = true; running;) {
        if (poll(fds.data(), static_cast<nfds_t>(seq_fd_count) + 1, -1) < 0 && errno != EINTR) break;
        if ((fds[0].revents & POLLIN) != 0) {
            signalfd_siginfo info{};
            if (read(signal_fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info) || info.ssi_signo != SIGUSR1) {
                break;
            }
            running = device.replug();
        }
        running = running && device.take_pending();
    }
    snd_midi_event_free(decoder);
    snd_seq_close(seq);
    return device.failed() ? 1 : 0;
}
