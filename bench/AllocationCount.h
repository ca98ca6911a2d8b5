// Counts the program's heap allocations (operator new is replaced in
// AllocationCount.cpp), so a benchmark can show that a frame makes none.
// With HD_BENCH_TRACE_ALLOCATIONS=1 in the environment, each allocation
// made while watching is reported on stderr with its call stack (the
// first 20), to find where one comes from.
#pragma once
#include <cstddef>

namespace hd::bench {

size_t AllocationCount();
void WatchAllocations(bool on);

}  // namespace hd::bench
