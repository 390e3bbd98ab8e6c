#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"
#include "tests/support/panel_fixture.h"

// Every allocation of this binary, in every form, goes through these, so a
// test can tell whether the code under test allocated.
// NOLINTBEGIN(cppcoreguidelines-no-malloc): the replaced allocator is malloc and free
namespace {
int allocations = 0;

void* counted_allocation(std::size_t size) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// The replacements pair malloc with free throughout; GCC, seeing them inlined
// into a delete of memory from new, would take them for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* memory = counted_allocation(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_allocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_allocation(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
// NOLINTEND(cppcoreguidelines-no-malloc)

namespace {

class MainDialogAllocationTest : public test_support::PanelTest {};

TEST_F(MainDialogAllocationTest, APresentTickAUserChangeAndAFullResynchronisationAllocateNothing) {
    add_controls();
    memory::midi_add_destination(device_name);
    MainDialog& panel = open_dialog();
    memory::midi_clear_sent();

    int before = allocations;
    const int ticks = memory::advance_clock(0.5);
    EXPECT_EQ(allocations, before) << "present tick";
    EXPECT_EQ(ticks, 1);

    before = allocations;
    const bool moved = memory::user_set_value(slider, 32);
    EXPECT_EQ(allocations, before) << "slider change";
    EXPECT_TRUE(moved);

    memory::midi_clear_sent();
    before = allocations;
    panel.resync_device();
    EXPECT_EQ(allocations, before) << "resynchronisation";
    EXPECT_EQ(memory::midi_sent().size(), 65u);
}

TEST_F(MainDialogAllocationTest, TicksWhileTheDeviceIsMissingAllocateNothingOnceTheStatusIsTold) {
    add_controls();
    open_dialog();
    const int before = allocations;
    const int ticks = memory::advance_clock(2.0);
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(ticks, 4);
}

}  // namespace
