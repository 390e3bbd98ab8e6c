/*
 * Checks that the running panel allocates nothing on its repeated paths: ticks with the device
 * present, away or never seen, a slider move and a full resynchronisation. Each check reads the
 * allocation counter, runs the one operation and reads the counter again. Opening the dialog and
 * telling a new status are kept outside the counted stretch, so each test first brings the panel
 * to a steady state.
 */
#include <gtest/gtest.h>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"
#include "tests/support/counted_allocation.h"
#include "tests/support/panel_fixture.h"

namespace {

class MainDialogAllocationTest : public test_support::PanelTest {};

TEST_F(MainDialogAllocationTest, APresentTickAUserChangeAndAFullResynchronisationAllocateNothing) {
    add_controls();
    memory::midi_add_destination(device_name);
    MainDialog& panel = open_dialog();
    memory::midi_clear_sent();

    int before = test_support::allocations();
    // The result goes into a local and is checked after the counter, so that only the tick lies
    // between the two readings.
    const int ticks = memory::advance_clock(MainDialog::poll_interval);
    EXPECT_EQ(test_support::allocations(), before) << "present tick";
    EXPECT_EQ(ticks, 1);

    before = test_support::allocations();
    const bool moved = memory::user_set_value(slider, 32);
    EXPECT_EQ(test_support::allocations(), before) << "slider change";
    EXPECT_TRUE(moved);

    memory::midi_clear_sent();
    before = test_support::allocations();
    panel.resync_device();
    EXPECT_EQ(test_support::allocations(), before) << "resynchronisation";
    // The slider was left at 32, so this is the longest resynchronisation: 32 steps down, 32 up
    // and 1 ring message.
    EXPECT_EQ(memory::midi_sent().size(), 65u);
}

// Also while the chosen unit is away and the other one is left alone: each
// tick scans, and reads no id it read before.
TEST_F(MainDialogAllocationTest, TicksWithTwoUnitsAndOneChosenAllocateNothingWhetherItIsThereOrAway) {
    add_controls();
    memory::prefs_store("unit", "RTP0002");
    memory::prefs_store("general_unit", "RTP0001");
    memory::midi_set_unit(memory::midi_add_destination(device_name), "RTP0001", kUnitIDSerialNumber);
    const MIDIEndpointRef chosen = memory::midi_add_destination(device_name);
    memory::midi_set_unit(chosen, "RTP0002", kUnitIDSerialNumber);
    MainDialog& panel = open_dialog();
    // The index follows the order of plugging in, so 1 is the remembered RTP0002. Were the first
    // unit driven, removing the other below would not test an absence.
    ASSERT_EQ(panel.driven_unit(), 1);

    int before = test_support::allocations();
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval * 4), 4);
    EXPECT_EQ(test_support::allocations(), before) << "present";

    memory::midi_remove_destination(chosen);
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval), 1);  // the status is told
    ASSERT_EQ(panel.status().state(), DeviceStatus::State::looking);
    before = test_support::allocations();
    EXPECT_EQ(memory::advance_clock(MainDialog::poll_interval * 4), 4);
    EXPECT_EQ(test_support::allocations(), before) << "away";
}

TEST_F(MainDialogAllocationTest, TicksWhileTheDeviceIsMissingAllocateNothingOnceTheStatusIsTold) {
    add_controls();
    open_dialog();
    // Read after open, which has already told the status; the four ticks then find nothing new to
    // tell.
    const int before = test_support::allocations();
    const int ticks = memory::advance_clock(MainDialog::poll_interval * 4);
    EXPECT_EQ(test_support::allocations(), before);
    EXPECT_EQ(ticks, 4);
}

}  // namespace
