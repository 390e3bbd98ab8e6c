#pragma once

#include <cstdint>

// Tells whether the machine has slept (suspended to RAM or to idle, or
// hibernated) since the last look. CLOCK_BOOTTIME counts the time asleep and
// CLOCK_MONOTONIC does not, so their difference grows by exactly the time
// spent asleep and stays constant while awake. Both clocks are read in user
// space (the vDSO): a look makes no system call and allocates nothing.
//
// A look reads the monotonic clock, the boot-time clock and the monotonic
// clock again, which bounds the difference from both sides however long the
// reads are delayed (preemption, a busy machine): a sleep is reported only
// when the smallest possible difference now exceeds the largest possible
// difference at the previous look by more than `threshold_ns`. So a look
// never reports a sleep that did not happen, and reports each sleep of more
// than the threshold once. Main thread only.
class SleepWatch {
public:
    // Nanoseconds: far below any real suspend cycle (a second or more), far
    // above the clocks' rounding.
    static constexpr std::int64_t threshold_ns = 50'000'000;

    // The three readings of one look, in nanoseconds.
    struct Readings {
        std::int64_t monotonic_before;
        std::int64_t boottime;
        std::int64_t monotonic_after;
    };

    // The clocks now.
    static Readings read_clocks();

    // Takes `now` as the latest look; true when the machine slept since the
    // previous one. The first look only sets the baseline (false).
    bool slept(const Readings& now);
    // The same, with the clocks read now.
    bool slept() { return slept(read_clocks()); }

private:
    bool started_ = false;
    // The largest difference (boot time minus monotonic) the previous look allows.
    std::int64_t last_upper_ = 0;
};
