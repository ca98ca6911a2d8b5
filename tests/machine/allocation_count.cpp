/*
 * Replaces the global allocation operators with versions over malloc, aligned_alloc and free that
 * share one atomic counter. A request is counted before memory is sought, so a failed one counts
 * too, and the array forms forward to the single ones and so count once. The total only grows,
 * since frees do not lower it: a caller compares two readings.
 */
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
  // malloc may return null for zero bytes, which would be thrown as a failure, so one byte is
  // asked for.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Over-aligned types (a scene object keeps its pose on one cache line) come
// through the aligned forms, and count the same.
void* operator new(std::size_t size, std::align_val_t align) {
  ++allocations;
  const std::size_t a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become 128, and zero
  // becomes 64.
  if (void* p = std::aligned_alloc(a, size ? (size + a - 1) / a * a : a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#endif
