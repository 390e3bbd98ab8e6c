// seq_listener CLIENT PORT: a sequencer client named CLIENT with one
// writable port named PORT, which prints every MIDI message that reaches it,
// as a neighbour whose port bears another program's name would receive them.
//
// stdout: one line per message, "raw B0 0C 01" (gadget_midi_reader's form),
// each flushed. stderr: "seq_listener: CLIENT at C:P" once the port exists.
// Exits 0 on SIGINT or SIGTERM, 1 when the sequencer or the port cannot be
// had, 2 on bad usage.

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>

namespace {

void print_raw_line(const unsigned char* bytes, long length) {
    std::fputs("raw", stdout);
    for (long i = 0; i < length; ++i) std::printf(" %02X", bytes[i]);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: seq_listener CLIENT PORT\n", stderr);
        return 2;
    }
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    if (sigprocmask(SIG_BLOCK, &ending, nullptr) != 0) return 1;
    const int signal_fd = signalfd(-1, &ending, SFD_CLOEXEC);
    if (signal_fd < 0) return 1;

    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
        std::fputs("seq_listener: no sequencer\n", stderr);
        return 1;
    }
    snd_seq_set_client_name(seq, argv[1]);
    const int port = snd_seq_create_simple_port(seq, argv[2], SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    snd_midi_event_t* decoder = nullptr;
    if (port < 0 || snd_midi_event_new(256, &decoder) < 0) {
        std::fprintf(stderr, "seq_listener: cannot make the port \"%s\"\n", argv[2]);
        return 1;
    }
    snd_midi_event_no_status(decoder, 0);  // every line with its status byte
    std::fprintf(stderr, "seq_listener: %s at %d:%d\n", argv[1], snd_seq_client_id(seq), port);

    std::array<pollfd, 2> fds{};
    fds[0] = {signal_fd, POLLIN, 0};
    snd_seq_poll_descriptors(seq, &fds[1], 1, POLLIN);
    for (;;) {
        if (poll(fds.data(), fds.size(), -1) < 0) continue;  // EINTR
        if ((fds[0].revents & POLLIN) != 0) break;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq, &event) >= 0 && event != nullptr) {
            std::array<unsigned char, 256> bytes{};
            snd_midi_event_reset_decode(decoder);
            const long length = snd_midi_event_decode(decoder, bytes.data(), bytes.size(), event);
            if (length > 0) print_raw_line(bytes.data(), length);
        }
    }
    snd_midi_event_free(decoder);
    snd_seq_close(seq);
    return 0;
}
