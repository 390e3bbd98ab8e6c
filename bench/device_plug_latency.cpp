// The device plugged in PLUGS times in each of RUNS runs while the panel
// runs: the time from the sequencer's announcement of the device's port (a
// client named "Velmorant RiffTap Pro") to the first and to the last message
// of the resynchronisation (RESYNC messages) arriving at the device; then it
// unplugs, waits for the client to go and pauses a random 0.3 to 1.0 s, so
// that plugs fall anywhere within the panel's 0.5 s poll. Every device sees
// the same plugs: one loop, one seed for the pauses, one clock origin.
// Prints each plug, each run's mean and worst of both times, and at the end
// the median of the runs' means and of their worsts with the smallest and
// largest, in milliseconds.
//
//   device_plug_latency RUNS PLUGS RESYNC stand-in
//       the device is a sequencer client of this program, named like the
//       device, with one writable port; a message arrives when it reads a
//       controller change.
//   device_plug_latency RUNS PLUGS RESYNC emulator PROGRAM
//       the device is PROGRAM (rifftap-emulator) started with --raw; a
//       message arrives when it prints its "raw" line (read from a pipe).
//   device_plug_latency RUNS PLUGS RESYNC gadget UDC_FILE CONTROLLER CARD_ID
//       the device is the USB MIDI gadget made in configfs: writing
//       CONTROLLER to UDC_FILE plugs it in, "" unplugs it; a message arrives
//       when its bytes are read from the rawmidi device of the gadget's own
//       card CARD_ID, opened at once after the bind.
//
// Exits 0 once every plug was measured, 3 when a resynchronisation did not
// arrive in full within 10 s (the panel's fault), 1 when the plug or the
// watching failed, 2 on bad usage.
//
// The announcement carries the time the sequencer delivered it (a queue's
// real time, stamped by the kernel), so a late wake-up of this program does
// not shorten the figure; the messages are timed when read, by this program
// on a real-time priority when it may have one. Both times are
// CLOCK_MONOTONIC, in milliseconds.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "run_summary.h"
#include "tests/support/gadget_midi.h"

namespace {

constexpr const char* kDeviceName = "Velmorant RiffTap Pro";
constexpr double kPatienceMs = 10000;

double now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Watches the sequencer's announcements for the device's client.
class Announcements {
public:
    bool open() {
        // Duplex: starting the queue is an event to the sequencer's timer.
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return false;
        snd_seq_set_client_name(seq_, "device_plug_latency");
        queue_ = snd_seq_alloc_queue(seq_);
        if (queue_ < 0) return false;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_port_info_alloca(&port);
        snd_seq_port_info_set_name(port, "announcements");
        snd_seq_port_info_set_capability(port, SND_SEQ_PORT_CAP_WRITE);
        snd_seq_port_info_set_type(port, SND_SEQ_PORT_TYPE_APPLICATION);
        snd_seq_port_info_set_timestamping(port, 1);
        snd_seq_port_info_set_timestamp_real(port, 1);
        snd_seq_port_info_set_timestamp_queue(port, queue_);
        if (snd_seq_create_port(seq_, port) < 0 ||
            snd_seq_connect_from(seq_, snd_seq_port_info_get_port(port), SND_SEQ_CLIENT_SYSTEM,
                                 SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0 ||
            snd_seq_start_queue(seq_, queue_, nullptr) < 0 || snd_seq_drain_output(seq_) < 0) {
            return false;
        }
        snd_seq_poll_descriptors(seq_, &fd_, 1, POLLIN);
        return true;
    }

    // Where the queue's real time is on CLOCK_MONOTONIC: the clock at the
    // middle of a status query less the queue's time then.
    bool synchronise() {
        snd_seq_queue_status_t* status = nullptr;
        snd_seq_queue_status_alloca(&status);
        const double before = now_ms();
        if (snd_seq_get_queue_status(seq_, queue_, status) < 0) return false;
        const double after = now_ms();
        queue_zero_ms_ = (before + after) / 2 - to_ms(*snd_seq_queue_status_get_real_time(status));
        return true;
    }

    double queue_zero_ms() const { return queue_zero_ms_; }

    pollfd descriptor() const { return fd_; }

    // Reads what is there; sets port_at when the device's port appeared and
    // gone once its client went.
    void read() {
        for (;;) {
            snd_seq_event_t* event = nullptr;
            const int result = snd_seq_event_input(seq_, &event);
            if (result == -ENOSPC) {
                std::fputs("device_plug_latency: announcements lost (input overrun)\n", stderr);
                continue;
            }
            if (result < 0 || event == nullptr) break;
            if (event->type == SND_SEQ_EVENT_PORT_START && port_at_ < 0 && is_device(event->data.addr.client)) {
                port_at_ = queue_zero_ms_ + to_ms(event->time.time);
                client_ = event->data.addr.client;
            } else if (event->type == SND_SEQ_EVENT_CLIENT_EXIT && event->data.addr.client == client_) {
                gone_ = true;
            }
        }
    }

    void reset() {
        port_at_ = -1;
        client_ = -1;
        gone_ = false;
    }

    // When the device's port appeared (ms, CLOCK_MONOTONIC); negative before.
    double port_at() const { return port_at_; }
    bool gone() const { return gone_; }

private:
    static double to_ms(const snd_seq_real_time_t& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) * 1e-6;
    }

    bool is_device(int id) const {
        snd_seq_client_info_t* info = nullptr;
        snd_seq_client_info_alloca(&info);
        return snd_seq_get_any_client_info(seq_, id, info) >= 0 &&
               std::strcmp(snd_seq_client_info_get_name(info), kDeviceName) == 0;
    }

    snd_seq_t* seq_ = nullptr;
    int queue_ = -1;
    double queue_zero_ms_ = 0;
    pollfd fd_{};
    double port_at_ = -1;
    int client_ = -1;
    bool gone_ = false;
};

// How the device is plugged in and how its messages are read.
class Device {
public:
    virtual ~Device() = default;
    // Plugs it in; the descriptor then reads what reaches it.
    virtual bool plug() = 0;
    virtual int descriptor() const = 0;
    // Reads what is there; the number of messages complete so far.
    virtual int read() = 0;
    virtual void unplug() = 0;
};

class Emulator final : public Device {
public:
    explicit Emulator(const char* program) : program_(program) {}

    bool plug() override {
        std::array<int, 2> ends{};
        if (pipe2(ends.data(), O_CLOEXEC) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(ends[1], STDOUT_FILENO);
            // Accepts unconnected senders too: older panels sent without connecting.
            execlp(program_, program_, "--raw", "--accept-unconnected", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        fd_ = ends[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        messages_ = 0;
        return pid_ > 0;
    }

    int descriptor() const override { return fd_; }

    int read() override {
        std::array<char, 4096> text{};
        ssize_t length = 0;
        while ((length = ::read(fd_, text.data(), text.size())) > 0) {
            // Lines are "raw B0 0C 00" for each message, then state lines.
            for (ssize_t i = 0; i + 3 < length; ++i) {
                if ((i == 0 || text[static_cast<std::size_t>(i - 1)] == '\n') &&
                    std::strncmp(text.data() + i, "raw ", 4) == 0) {
                    ++messages_;
                }
            }
        }
        return messages_;
    }

    void unplug() override {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        close(fd_);
    }

private:
    const char* program_;
    pid_t pid_ = -1;
    int fd_ = -1;
    int messages_ = 0;
};

class Gadget final : public Device {
public:
    Gadget(const char* udc_file, const char* controller, const char* card_id)
        : udc_file_(udc_file), controller_(controller), card_id_(card_id) {}

    bool plug() override {
        splitter_ = gadget_midi::MessageSplitter();  // counts from 0
        if (!gadget_midi::plug(udc_file_, controller_)) return false;
        fd_ = gadget_midi::open_rawmidi(card_id_);
        return fd_ >= 0;
    }

    int descriptor() const override { return fd_; }

    int read() override {
        std::array<unsigned char, 256> bytes{};
        ssize_t length = 0;
        while ((length = ::read(fd_, bytes.data(), bytes.size())) > 0) {
            splitter_.feed(bytes.data(), static_cast<std::size_t>(length));
        }
        return static_cast<int>(splitter_.count());
    }

    void unplug() override {
        gadget_midi::unplug(udc_file_);
        close(fd_);
    }

private:
    const char* udc_file_;
    const char* controller_;
    const char* card_id_;
    int fd_ = -1;
    gadget_midi::MessageSplitter splitter_;
};

class StandIn final : public Device {
public:
    bool plug() override {
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return false;
        // The client is named before its port appears, as the device's is.
        snd_seq_set_client_name(seq_, kDeviceName);
        snd_seq_set_client_pool_input(seq_, 1000);
        messages_ = 0;
        pollfd fd{};
        snd_seq_poll_descriptors(seq_, &fd, 1, POLLIN);
        fd_ = fd.fd;
        return snd_seq_create_simple_port(seq_, kDeviceName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION) >= 0;
    }

    int descriptor() const override { return fd_; }

    int read() override {
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq_, &event) >= 0 && event != nullptr) {
            if (event->type == SND_SEQ_EVENT_CONTROLLER) ++messages_;
        }
        return messages_;
    }

    void unplug() override {
        snd_seq_close(seq_);
        seq_ = nullptr;
    }

private:
    snd_seq_t* seq_ = nullptr;
    int fd_ = -1;
    int messages_ = 0;
};

struct Plug {
    double first_ms;
    double last_ms;
    double drift_ms;  // how far the queue's time moved against CLOCK_MONOTONIC during the plug
};

enum class Outcome { measured, failed, incomplete };

// One plug; a message on stderr when it was not measured.
Outcome plug_once(Announcements& announcements, Device& device, int resync, Plug& plug) {
    announcements.read();
    announcements.reset();
    if (!announcements.synchronise()) {
        std::fputs("device_plug_latency: cannot read the queue's time\n", stderr);
        return Outcome::failed;
    }
    if (!device.plug()) {
        std::perror("device_plug_latency: cannot plug the device in");
        return Outcome::failed;
    }
    const double start = now_ms();
    std::array<pollfd, 2> fds{announcements.descriptor(), pollfd{device.descriptor(), POLLIN, 0}};
    int received = 0;
    double first_at = -1;
    double last_at = -1;
    while (received < resync && now_ms() - start < kPatienceMs) {
        poll(fds.data(), fds.size(), 100);
        // The announcement first: it comes before any message the panel sends.
        announcements.read();
        const int now_received = device.read();
        if (now_received > received) {
            last_at = now_ms();
            if (received == 0) first_at = last_at;
            received = now_received;
        }
    }
    device.unplug();
    while (!announcements.gone() && now_ms() - start < 2 * kPatienceMs) {
        poll(fds.data(), 1, 100);
        announcements.read();
    }
    const double port_at = announcements.port_at();
    const double zero_ms = announcements.queue_zero_ms();
    if (port_at < 0 || !announcements.synchronise()) {
        std::fputs("device_plug_latency: no announcement of the device's port, or the queue's time lost\n", stderr);
        return Outcome::failed;
    }
    if (received < resync) {
        std::fprintf(stderr, "device_plug_latency: %d of %d messages within %.0f ms\n", received, resync, kPatienceMs);
        return Outcome::incomplete;
    }
    plug.first_ms = first_at - port_at;
    plug.last_ms = last_at - port_at;
    plug.drift_ms = announcements.queue_zero_ms() - zero_ms;
    return Outcome::measured;
}

// One run: `plugs` plugs, each followed by a pause drawn from `random`; the
// run's plugs, or nothing with the outcome that stopped it.
Outcome run_once(Announcements& announcements, Device& device, int run, int plugs, int resync, std::mt19937& random,
                 std::vector<Plug>& results) {
    std::uniform_int_distribution<int> pause_ms(300, 1000);
    results.clear();
    for (int i = 0; i < plugs; ++i) {
        Plug plug{};
        const Outcome outcome = plug_once(announcements, device, resync, plug);
        if (outcome != Outcome::measured) {
            std::fprintf(stderr, "device_plug_latency: run %d, plug %d failed\n", run, i + 1);
            return outcome;
        }
        std::printf(
            "run %d plug %d: first message %.1f ms, last %.1f ms after the port appeared (clock drift %.2f ms)\n", run,
            i + 1, plug.first_ms, plug.last_ms, plug.drift_ms);
        std::fflush(stdout);
        results.push_back(plug);
        const timespec pause{0, static_cast<long>(pause_ms(random)) * 1'000'000L};
        nanosleep(&pause, nullptr);
    }
    return Outcome::measured;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* usage =
        "usage: device_plug_latency RUNS PLUGS RESYNC stand-in\n"
        "       device_plug_latency RUNS PLUGS RESYNC emulator PROGRAM\n"
        "       device_plug_latency RUNS PLUGS RESYNC gadget UDC_FILE CONTROLLER CARD_ID\n";
    if (argc < 5) {
        std::fputs(usage, stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int plugs = std::atoi(argv[2]);
    const int resync = std::atoi(argv[3]);
    const std::string kind = argv[4];
    StandIn stand_in;
    Emulator emulator(argc == 6 ? argv[5] : "");
    Gadget gadget(argc == 8 ? argv[5] : "", argc == 8 ? argv[6] : "", argc == 8 ? argv[7] : "");
    Device* device = nullptr;
    if (kind == "stand-in" && argc == 5) device = &stand_in;
    if (kind == "emulator" && argc == 6) device = &emulator;
    if (kind == "gadget" && argc == 8) device = &gadget;
    if (device == nullptr || runs < 1 || plugs < 1 || resync < 1) {
        std::fputs(usage, stderr);
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    // Prompt to read what reaches the device; the device and the panel run as usual.
    sched_param priority{};
    priority.sched_priority = 10;
    if (sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &priority) != 0) {
        std::perror("device_plug_latency: no real-time priority; messages are timed when this program wakes");
    }
    Announcements announcements;
    if (!announcements.open()) {
        std::fputs("device_plug_latency: cannot watch the sequencer's announcements\n", stderr);
        return 1;
    }
    std::mt19937 random(12345);
    std::vector<Plug> results;
    RunSummary first_mean, first_worst, last_mean, last_worst;
    for (int run = 1; run <= runs; ++run) {
        const Outcome outcome = run_once(announcements, *device, run, plugs, resync, random, results);
        if (outcome != Outcome::measured) return outcome == Outcome::incomplete ? 3 : 1;
        const PlugFigures first = figures(results, [](const Plug& plug) { return plug.first_ms; });
        const PlugFigures last = figures(results, [](const Plug& plug) { return plug.last_ms; });
        std::printf(
            "run %d: %d plugs: first message mean %.1f ms, worst %.1f ms; last message mean %.1f ms, worst %.1f ms\n",
            run, plugs, first.mean, first.worst, last.mean, last.worst);
        first_mean.add(first.mean);
        first_worst.add(first.worst);
        last_mean.add(last.mean);
        last_worst.add(last.worst);
    }
    std::printf(
        "%d runs of %d plugs, median of the runs (min-max): first message mean %s, worst %s; "
        "last message mean %s, worst %s\n",
        runs, plugs, first_mean.text().c_str(), first_worst.text().c_str(), last_mean.text().c_str(),
        last_worst.text().c_str());
    return 0;
}
