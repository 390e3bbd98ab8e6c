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

#include <fcntl.h>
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

namespace {

constexpr const char* kUsage = "usage: gadget_midi_reader UDC_FILE CONTROLLER CARD_ID\n";

double now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Splits a byte stream into MIDI messages, with running status, and prints
// each one as a "raw" line.
class MessagePrinter {
public:
    void feed(unsigned char byte) {
        if (byte >= 0xF8) {  // real time: a message of its own, anywhere
            print(&byte, 1);
            return;
        }
        if (in_exclusive_) {
            if (byte < 0x80 && exclusive_length_ < exclusive_.size()) {
                exclusive_[exclusive_length_++] = byte;
                return;
            }
            if (byte == 0xF7 && exclusive_length_ < exclusive_.size()) exclusive_[exclusive_length_++] = byte;
            print(exclusive_.data(), exclusive_length_);
            in_exclusive_ = false;
            if (byte < 0x80 || byte == 0xF7) return;
        }
        if (byte == 0xF0) {
            running_status_ = 0;
            in_exclusive_ = true;
            exclusive_[0] = byte;
            exclusive_length_ = 1;
            return;
        }
        if (byte >= 0x80) {
            begin(byte);
            return;
        }
        if (length_ == 0) {
            if (running_status_ == 0) {
                print(&byte, 1);
                return;
            }
            begin(running_status_);
        }
        message_[length_++] = byte;
        if (length_ == expected_) complete();
    }

    long count() const { return count_; }

private:
    // Data bytes that follow a status byte.
    static std::size_t data_bytes(unsigned char status) {
        switch (status & 0xF0) {
            case 0xC0:
            case 0xD0: return 1;
            case 0xF0: return status == 0xF1 || status == 0xF3 ? 1 : status == 0xF2 ? 2 : 0;
            default: return 2;
        }
    }

    void begin(unsigned char status) {
        if (length_ > 0) print(message_.data(), length_);  // cut short by this status
        message_[0] = status;
        length_ = 1;
        expected_ = 1 + data_bytes(status);
        // System common messages cancel running status; channel messages set it.
        running_status_ = status < 0xF0 ? status : 0;
        if (length_ == expected_) complete();
    }

    void complete() {
        print(message_.data(), length_);
        length_ = 0;
    }

    void print(const unsigned char* bytes, std::size_t length) {
        std::fputs("raw", stdout);
        for (std::size_t i = 0; i < length; ++i) std::printf(" %02X", bytes[i]);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        ++count_;
    }

    unsigned char running_status_ = 0;  // 0: none
    std::array<unsigned char, 3> message_{};
    std::size_t length_ = 0;    // bytes of message_ received; 0: between messages
    std::size_t expected_ = 0;  // bytes of the whole message
    bool in_exclusive_ = false;
    std::array<unsigned char, 512> exclusive_{};  // longer ones are printed cut short
    std::size_t exclusive_length_ = 0;
    long count_ = 0;
};

bool write_file(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const auto length = std::strlen(text);
    const bool written = write(fd, text, length) == static_cast<ssize_t>(length);
    return close(fd) == 0 && written;
}

// The rawmidi device of the card whose id is `card_id`, or "" without one.
std::string rawmidi_path(const char* card_id) {
    std::array<char, 64> target{};
    const std::string link = std::string("/proc/asound/") + card_id;
    const ssize_t length = readlink(link.c_str(), target.data(), target.size() - 1);
    if (length <= 4 || std::strncmp(target.data(), "card", 4) != 0) return "";
    return std::string("/dev/snd/midiC") + (target.data() + 4) + "D0";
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
    if (!write_file(udc_file, controller)) {
        std::fprintf(stderr, "gadget_midi_reader: cannot write %s to %s: %s\n", controller, udc_file,
                     std::strerror(errno));
        return 1;
    }
    const std::string path = rawmidi_path(card_id);
    const int midi_fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (midi_fd < 0) {
        std::fprintf(stderr, "gadget_midi_reader: no rawmidi device for the card \"%s\" after the bind\n", card_id);
        return 1;
    }
    std::fprintf(stderr, "gadget_midi_reader: reading %s\n", path.c_str());

    std::array<pollfd, 2> fds{};
    fds[0] = {signal_fd, POLLIN, 0};
    fds[1] = {midi_fd, POLLIN, 0};

    MessagePrinter printer;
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
            for (ssize_t i = 0; i < length; ++i) printer.feed(bytes[static_cast<std::size_t>(i)]);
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
