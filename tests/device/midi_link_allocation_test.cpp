#include <gtest/gtest.h>

#include "device/midi_link.h"
#include "platform/memory/memory_midi.h"
#include "tests/support/counted_allocation.h"

namespace {

TEST(MidiLinkAllocation, StepsRingAndResetAllocateNothing) {
    memory::midi_reset();
    MidiLink link;
    link.destination = memory::midi_add_destination("Velmorant RiffTap Pro");
    const int before = test_support::allocations();
    link.reset_level();
    link.set_mix(32);
    link.set_mix(3);
    link.set_ring(1);
    link.set_ring(0);
    EXPECT_EQ(test_support::allocations(), before);
    EXPECT_EQ(memory::midi_sent().size(), 32u + 32u + 29u + 2u);
}

}  // namespace
