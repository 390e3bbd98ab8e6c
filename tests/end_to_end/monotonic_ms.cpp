// monotonic_ms: prints the time on CLOCK_MONOTONIC in milliseconds, to 0.1 ms
// ("1234.5"), the clock gadget_midi_reader's times are on; for the guest
// scripts' measurements (busybox's date has no finer unit than the second).

#include <cstdio>
#include <ctime>

int main() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%.1f\n", static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6);
    return 0;
}
