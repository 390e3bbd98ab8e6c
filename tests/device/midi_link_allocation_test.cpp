#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "device/midi_link.h"
#include "platform/memory/memory_midi.h"

// Every allocation of this binary goes through these (every form of new, so
// that no delete here frees what another allocator made), so a test can tell
// whether the code under test allocated.
// NOLINTBEGIN(cppcoreguidelines-no-malloc): the replaced allocator is malloc and free
namespace {
int allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
// NOLINTEND(cppcoreguidelines-no-malloc)

namespace {

TEST(MidiLinkAllocation, StepsRingAndResetAllocateNothing) {
    memory::midi_reset();
    MidiLink link;
    link.destination = memory::midi_add_destination("Velmorant RiffTap Pro");
    const int before = allocations;
    link.reset_level();
    link.set_mix(32);
    link.set_mix(3);
    link.set_ring(1);
    link.set_ring(0);
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(memory::midi_sent().size(), 32u + 32u + 29u + 2u);
}

}  // namespace
