#include "platform/alsa/sleep_watch.h"

#include <ctime>

namespace {

std::int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

SleepWatch::Readings SleepWatch::read_clocks() {
    Readings readings{};
    readings.monotonic_before = nanoseconds(CLOCK_MONOTONIC);
    readings.boottime = nanoseconds(CLOCK_BOOTTIME);
    readings.monotonic_after = nanoseconds(CLOCK_MONOTONIC);
    return readings;
}

bool SleepWatch::slept(const Readings& now) {
    // The difference at the instant the boot-time clock was read lies between
    // these two, since that instant lies between the two monotonic readings.
    const std::int64_t lower = now.boottime - now.monotonic_after;
    const std::int64_t upper = now.boottime - now.monotonic_before;
    const bool grew = started_ && lower - last_upper_ > threshold_ns;
    started_ = true;
    last_upper_ = upper;
    return grew;
}
