// The poll run early when the MIDI system's descriptor reads ready: the same
// poll as a tick, with the ticks on their schedule.

#include <gtest/gtest.h>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"
#include "tests/support/panel_fixture.h"

namespace {

using test_support::repeated;

// The number means nothing by itself: it only has to differ from the -1 reported when nothing is
// watched.
constexpr int kWakeDescriptor = 7;

class EarlyPollTest : public test_support::PanelTest {};

TEST_F(EarlyPollTest, AReadyDescriptorPollsAtOnceAndTheTicksKeepTheirSchedule) {
    memory::midi_set_wake_descriptor(kWakeDescriptor);
    add_controls();
    MainDialog& panel = open_dialog();
    EXPECT_EQ(memory::timer_watched_descriptor(panel.poll_timer().timer()), kWakeDescriptor);
    EXPECT_TRUE(all_subviews(false));

    memory::midi_add_destination(device_name);
    // 0.2 s is short of the 0.5 s interval, so no tick runs and the messages below can only come
    // from the descriptor.
    EXPECT_EQ(memory::advance_clock(0.2), 0);
    EXPECT_EQ(memory::make_descriptor_ready(kWakeDescriptor), 1);
    EXPECT_EQ(sent(), repeated({{step_down, 32}, {ring_on, 1}}));
    EXPECT_TRUE(all_subviews(true));

    memory::midi_clear_sent();
    // 0.2 + 0.3 reaches 0.5 s counted from open. Had the early poll restarted the interval, the
    // tick would be due at 0.7 s and this would return 0.
    EXPECT_EQ(memory::advance_clock(0.3), 1) << "the first tick moved";
    EXPECT_TRUE(sent().empty()) << "the device online was resynchronised again";
}

TEST_F(EarlyPollTest, NoDescriptorIsWatchedWithoutOneAndNoneOnceClosed) {
    add_controls();
    MainDialog& panel = open_dialog();
    EXPECT_EQ(memory::timer_watched_descriptor(panel.poll_timer().timer()), -1);

    memory::midi_set_wake_descriptor(kWakeDescriptor);
    MainDialog& watched = open_dialog();
    watched.close();
    // A device is there to be found, so the silence below comes from the close and not from a lack
    // of anything to resynchronise.
    memory::midi_add_destination(device_name);
    EXPECT_EQ(memory::make_descriptor_ready(kWakeDescriptor), 0);
    EXPECT_TRUE(sent().empty());
}

}  // namespace
