/*
 * Feeds a SleepWatch made-up clock readings and checks which looks it reports as a sleep, then
 * runs it on the real clocks. A sleep shows as growth of boot time's lead over monotonic time, so
 * the table varies that lead and the spread of the reads separately.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/alsa/sleep_watch.h"

namespace {

constexpr std::int64_t ms = 1'000'000;  // nanoseconds

// A look whose clocks were read `spread` apart, at monotonic time `at`, with
// boot time ahead of the monotonic clock by `asleep` (the time slept so far).
SleepWatch::Readings look(std::int64_t at, std::int64_t asleep, std::int64_t spread = 0) {
    // Boot time is read midway: look(500 ms, 0, 200 ms) gives 500, 600 and 700 ms.
    return {at, at + spread / 2 + asleep, at + spread};
}

struct Case {
    const char* name;
    std::vector<SleepWatch::Readings> looks;
    // The answer expected for the look at the same index.
    std::vector<bool> slept;
};

// The lead is a running total: 0, 4200, 4200 ms is one sleep, told at the second look. After a
// first look spread over 300 ms the lead is known only to within 150 ms, yet a rise to 1000 ms is
// at least 850.
const Case cases[] = {
    {"the first look only sets the baseline, whatever was slept before the process", {look(0, 9000 * ms)}, {false}},
    {"awake, looks every half second", {look(0, 0), look(500 * ms, 0), look(1000 * ms, 0)}, {false, false, false}},
    {"a look preempted for 200 ms between its reads is no sleep",
     {look(0, 0), look(500 * ms, 0, 200 * ms), look(1000 * ms, 0), look(1500 * ms, 0, 300 * ms)},
     {false, false, false, false}},
    {"a 4.2 s suspend cycle is told once",
     {look(0, 0), look(500 * ms, 4200 * ms), look(1000 * ms, 4200 * ms)},
     {false, true, false}},
    {"two sleeps are told twice",
     {look(0, 0), look(500 * ms, 1000 * ms), look(1000 * ms, 1000 * ms), look(1500 * ms, 3000 * ms)},
     {false, true, false, true}},
    {"a sleep behind a widely spread look is still told",
     {look(0, 0, 300 * ms), look(500 * ms, 1000 * ms)},
     {false, true}},
    {"growth within the threshold is not a sleep",
     {look(0, 0), look(500 * ms, SleepWatch::threshold_ns)},
     {false, false}},
};

TEST(SleepWatch, TellsEachSleepOnceAndNothingElse) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new watch for each case, as it carries its baseline from look to look.
        SleepWatch watch;
        ASSERT_EQ(c.looks.size(), c.slept.size());
        for (std::size_t i = 0; i < c.looks.size(); ++i) EXPECT_EQ(watch.slept(c.looks[i]), c.slept[i]) << "look " << i;
    }
}

TEST(SleepWatch, TheRealClocksTellNoSleepWhileAwake) {
    SleepWatch watch;
    // Holds only if the machine is not suspended during the loop.
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(watch.slept()) << "look " << i;
    const SleepWatch::Readings now = SleepWatch::read_clocks();
    EXPECT_LE(now.monotonic_before, now.monotonic_after);
    EXPECT_GE(now.boottime, now.monotonic_before);
}

}  // namespace
