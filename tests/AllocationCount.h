// Counts the program's heap allocations (operator new is replaced in
// AllocationCount.cpp), so a test or a benchmark can show that a per-frame
// path makes none. Under AddressSanitizer, which owns operator new, nothing
// is counted. With HD_BENCH_TRACE_ALLOCATIONS=1 in the environment, each
// allocation made while watching is reported on stderr with its call stack
// (the first 20), to find where one comes from.
#pragma once
#include <cstddef>

namespace hd::test {

bool AllocationCounting();
size_t AllocationCount();
void WatchAllocations(bool on);

}  // namespace hd::test
