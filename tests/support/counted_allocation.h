#pragma once

namespace test_support {

// The heap allocations the process has made so far, in every form (new,
// new[], their nothrow forms). A test binary that links
// tests/support/counted_allocation.cpp has the global allocation functions
// replaced by counting ones over malloc and free, so a test can tell whether
// the code under test allocated: it gets a binary of its own.
int allocations();

}  // namespace test_support
