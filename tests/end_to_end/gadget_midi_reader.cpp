// gadget_midi_reader UDC_FILE CONTROLLER CARD_ID
//
// Plugs the USB MIDI gadget in and prints what reaches the device over USB.
// Writing CONTROLLER (dummy_udc.0) to UDC_FILE, the gadget's UDC attribute in
// configfs, binds the gadget: that is the plug. The gadget's own sound card
// (its id CARD_ID is set in configfs) exists once the write returns, and its
// rawmidi device is opened at once: the card takes in what the host sends only
// while it is open and read, and the host needs about 0.45 s to enumerate the
// device, so nothing the host sends is missed.
//
// stdout: one line per MIDI message that arrived, "raw B0 0C 01", always with
// its status byte (the host writes running status); a data byte with no status
// before it is a line of its own, "raw 0C". Each line is flushed.
// stderr: "gadget_midi_reader: reading /dev/snd/midiC0D0" once reading, and
// at the end "gadget_midi_reader: N messages, first F ms, last L ms after the
// bind" (F and L to 0.1 ms; "none" without messages), or the error. With
// GADGET_MIDI_READER_TIMES set, also "gadget_midi_reader: at T ms" for each
// read that completed a message, T on CLOCK_MONOTONIC (monotonic_ms's clock).
// Exits 0 when the card goes (the unplug: writing "" to UDC_FILE) or on
// SIGINT or SIGTERM, 1 when the plug or the reading fails, 2 on bad usage.

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "tests/support/gadget_midi.h"

namespace {

constexpr const char* kUsage = "usage: gadget_midi_reader UDC_FILE CONTROLLER CARD_ID\n";

double now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void print_raw_line(const unsigned char* bytes, std::size_t length) {
    std::fputs("raw", stdout);
    for (std::size_t i = 0; i < length; ++i) std::printf(" %02X", bytes[i]);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* udc_file = argv[1];
    const char* controller = argv[2];
    const char* card_id = argv[3];

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return 1;
    const int signal_fd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signal_fd < 0) return 1;

    const double bound_at = now_ms();
    if (!gadget_midi::plug(udc_file, controller)) {
        std::fprintf(stderr, "gadget_midi_reader: cannot write %s to %s: %s\n", controller, udc_file,
                     std::strerror(errno));
        return 1;
    }
    const int midi_fd = gadget_midi::open_rawmidi(card_id);
    if (midi_fd < 0) {
        std::fprintf(stderr, "gadget_midi_reader: no rawmidi device for the card \"%s\" after the bind\n", card_id);
        return 1;
    }
    std::fprintf(stderr, "gadget_midi_reader: reading %s\n", gadget_midi::rawmidi_path(card_id).c_str());

    std::array<pollfd, 2> fds{};
    fds[0] = {signal_fd, POLLIN, 0};
    fds[1] = {midi_fd, POLLIN, 0};

    gadget_midi::MessageSplitter printer(print_raw_line);
    const bool print_times = std::getenv("GADGET_MIDI_READER_TIMES") != nullptr;
    double first_ms = -1.0;
    double last_ms = -1.0;
    int status = 0;
    for (;;) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            status = 1;
            break;
        }
        if ((fds[0].revents & POLLIN) != 0) break;
        if (fds[1].revents != 0) {
            std::array<unsigned char, 256> bytes{};
            const ssize_t length = read(midi_fd, bytes.data(), bytes.size());
            if (length < 0 && errno == EAGAIN) continue;
            if (length <= 0) break;  // the card went: unplugged
            const long before = printer.count();
            printer.feed(bytes.data(), static_cast<std::size_t>(length));
            if (printer.count() > before) {
                const double at = now_ms();
                last_ms = at - bound_at;
                if (first_ms < 0) first_ms = last_ms;
                if (print_times) std::fprintf(stderr, "gadget_midi_reader: at %.1f ms\n", at);
            }
        }
    }
    close(midi_fd);
    if (first_ms < 0) {
        std::fputs("gadget_midi_reader: 0 messages, first none, last none after the bind\n", stderr);
    } else {
        std::fprintf(stderr, "gadget_midi_reader: %ld messages, first %.1f ms, last %.1f ms after the bind\n",
                     printer.count(), first_ms, last_ms);
    }
    return status;
}
