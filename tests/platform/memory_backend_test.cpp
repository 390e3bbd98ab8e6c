/*
 * Drives the in-memory window and MIDI backends through the public calls and the backend's own
 * control calls, and checks what comes back. Time is a manual clock: a timer ticks only inside
 * `advance_clock`, which returns the number of ticks it fired. Each fixture resets its backend
 * before a test, because that state is shared by the process and would carry timers or
 * destinations from one test into the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"

namespace {

using namespace platform;

class MemoryWindow : public testing::Test {
protected:
    void SetUp() override { memory::window_reset(); }
};

TEST_F(MemoryWindow, TimersFireInTimeOrderUntilInvalidated) {
    ViewRef host = memory::window_content_view(memory::make_window({}, nullptr));
    std::vector<int> fired;
    int a = 1;
    int b = 2;
    memory::set_action_handler(host, [&](Action, void* sender) {
        fired.push_back(*static_cast<int*>(timer_user_info(static_cast<TimerRef>(sender))));
    });
    TimerRef slow = timer_schedule_repeating(1.0, host, Action::timer_thunk, &a);
    TimerRef fast = timer_schedule_repeating(0.5, host, Action::timer_thunk, &b);
    // The clock stands at 0.4 afterwards, short of the first due time of 0.5.
    EXPECT_EQ(memory::advance_clock(0.4), 0);
    EXPECT_EQ(memory::advance_clock(0.6), 3);  // 0.5 fast, 1.0 slow then fast (scheduling order)
    EXPECT_EQ(fired, (std::vector<int>{2, 1, 2}));
    timer_invalidate(fast);
    // From 1.0 to 2.0 the fast timer would have ticked at 1.5 and 2.0; with it gone only the slow
    // one is left, at 2.0.
    EXPECT_EQ(memory::advance_clock(1.0), 1);
    EXPECT_EQ(fired.back(), 1);
    EXPECT_FALSE(memory::timer_is_valid(fast));
    EXPECT_TRUE(memory::timer_is_valid(slow));
    EXPECT_EQ(memory::live_timer_count(), 1);
}

TEST_F(MemoryWindow, TimerInvalidatedByItsOwnTickFiresNoMore) {
    ViewRef host = memory::window_content_view(memory::make_window({}, nullptr));
    int ticks = 0;
    memory::set_action_handler(host, [&](Action, void* sender) {
        ++ticks;
        timer_invalidate(static_cast<TimerRef>(sender));
    });
    timer_schedule_repeating(0.5, host, Action::timer_thunk, nullptr);
    // Five seconds hold ten periods of 0.5, so a timer that outlived its first tick would return
    // 10 here.
    EXPECT_EQ(memory::advance_clock(5.0), 1);
    EXPECT_EQ(ticks, 1);
}

class MemoryMidi : public testing::Test {
protected:
    void SetUp() override { memory::midi_reset(); }
};

TEST_F(MemoryMidi, RemovedDestinationsLeaveTheListAndFailTheirProperties) {
    const MIDIEndpointRef a = memory::midi_add_destination("A");
    const MIDIEndpointRef b = memory::midi_add_destination("B");
    memory::midi_remove_destination(a);
    EXPECT_EQ(MIDIGetNumberOfDestinations(), 1u);
    EXPECT_EQ(MIDIGetDestination(0), b);
    EXPECT_EQ(MIDIGetDestination(1), 0u);
    std::int32_t offline = 1;
    EXPECT_NE(MIDIObjectGetIntegerProperty(a, kMIDIPropertyOffline, &offline), kMIDIStatusOK);
    EXPECT_EQ(offline, 1);
    StringRef name = nullptr;
    // `b` is still listed, yet its name read must fail and leave `name` null, so there is nothing
    // to release.
    memory::midi_set_name_unreadable(b, true);
    EXPECT_NE(MIDIObjectGetStringProperty(b, kMIDIPropertyName, &name), kMIDIStatusOK);
    EXPECT_EQ(name, nullptr);
}

}  // namespace
