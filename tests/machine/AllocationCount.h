// Counts the program's heap allocations (operator new is replaced in
// allocation_count.cpp), so a test can show that a per-frame path makes none.
// Under AddressSanitizer, which owns operator new, nothing is counted.
#pragma once
#include <cstddef>

namespace hd::test {

bool AllocationCounting();
size_t AllocationCount();

}  // namespace hd::test
