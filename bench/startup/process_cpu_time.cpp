// Prints, for each PID, the CPU time its process has used so far (user and
// system, every thread, those ended included) in nanoseconds, from the
// process's CPU-time clock: /proc/PID/stat counts in clock ticks (10 ms),
// too coarse for an idle figure of 0.05% over 10 s (5 ms).
//
// usage: process_cpu_time PID...

#include <sys/types.h>
#include <ctime>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: process_cpu_time PID...\n", stderr);
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const auto pid = static_cast<pid_t>(std::strtol(argv[i], nullptr, 10));
        clockid_t clock{};
        timespec used{};
        if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
            std::fprintf(stderr, "process_cpu_time: no process %s\n", argv[i]);
            std::puts("-");
            status = 1;
            continue;
        }
        std::printf("%lld\n", static_cast<long long>(used.tv_sec) * 1'000'000'000LL + used.tv_nsec);
    }
    return status;
}
