#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCount.h"

namespace {
std::atomic<size_t> allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)

namespace hd::test {
bool AllocationCounting() { return false; }
size_t AllocationCount() { return 0; }
}  // namespace hd::test

#else

namespace hd::test {
bool AllocationCounting() { return true; }
size_t AllocationCount() { return allocations.load(); }
}  // namespace hd::test

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#endif
