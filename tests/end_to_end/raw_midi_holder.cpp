// raw_midi_holder PATH [UID]: holds a raw MIDI node (/dev/snd/midiC1D0) open
// for writing, as JACK's raw MIDI backend or amidi holds a device, so that
// the sequencer's connection to the device's port is refused; with UID, it
// then runs as that user (a holder of another user). Prints
// "raw_midi_holder: holding PATH as pid N" once it holds it, and at SIGTERM
// or SIGINT closes it and prints "raw_midi_holder: released at T ms" (T on
// CLOCK_MONOTONIC, to 0.1 ms, gadget_midi_reader's clock). Exit status 0, 1
// when the node cannot be opened or the user taken, 2 on bad usage.

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: raw_midi_holder PATH [UID]\n", stderr);
        return 2;
    }
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigprocmask(SIG_BLOCK, &ending, nullptr);

    const int fd = open(argv[1], O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "raw_midi_holder: cannot open %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    if (argc == 3) {
        const auto uid = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) {
            std::fprintf(stderr, "raw_midi_holder: cannot become user %s: %s\n", argv[2], std::strerror(errno));
            return 1;
        }
        prctl(PR_SET_DUMPABLE, 1);  // as any program that user started itself
    }
    std::fprintf(stderr, "raw_midi_holder: holding %s as pid %d\n", argv[1], static_cast<int>(getpid()));
    int signal = 0;
    sigwait(&ending, &signal);
    close(fd);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "raw_midi_holder: released at %.1f ms\n",
                 static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6);
    return 0;
}
