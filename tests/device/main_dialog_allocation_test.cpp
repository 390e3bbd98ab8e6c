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
    EXPECT_EQ(memory::midi_sent().size(), 65u);
}

TEST_F(MainDialogAllocationTest, TicksWhileTheDeviceIsMissingAllocateNothingOnceTheStatusIsTold) {
    add_controls();
    open_dialog();
    const int before = test_support::allocations();
    const int ticks = memory::advance_clock(MainDialog::poll_interval * 4);
    EXPECT_EQ(test_support::allocations(), before);
    EXPECT_EQ(ticks, 4);
}

}  // namespace
