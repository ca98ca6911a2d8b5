/*
 * Replaces the global operator new and delete with versions built on malloc and free that add one
 * to an atomic counter, which AllocationCount reads. Each allocation then passes through Trace,
 * which prints a call stack only while WatchAllocations has watching on and the environment asked
 * for traces. Under AddressSanitizer the replacements are left out and the three functions become
 * stubs that count nothing.
 */
#include "AllocationCount.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)

namespace hd::test {
bool AllocationCounting() { return false; }
size_t AllocationCount() { return 0; }
void WatchAllocations(bool) {}
}  // namespace hd::test

#else

namespace {

std::atomic<size_t> allocations{0};
bool watching = false;
bool tracing = false;
int traced = 0;

void Trace() {
  if (!tracing || !watching || traced >= 20) return;
  tracing = false;  // no report of what the report itself does
  ++traced;
  void* frames[40];
  const int n = backtrace(frames, 40);
  static const char kLine[] = "--- allocation in a watched frame:\n";
  // Written straight to descriptor 2: building the text with strings or streams could itself
  // allocate.
  [[maybe_unused]] const ssize_t w = write(2, kLine, sizeof(kLine) - 1);
  backtrace_symbols_fd(frames, n, 2);
  tracing = true;
}

}  // namespace

namespace hd::test {

bool AllocationCounting() { return true; }
size_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

void WatchAllocations(bool on) {
  // Read once, on the first call: changing the variable later has no effect.
  static const bool wanted = [] {
    const char* e = std::getenv("HD_BENCH_TRACE_ALLOCATIONS");
    if (!e || *e != '1') return false;
    void* frames[2];
    backtrace(frames, 2);  // loads what backtrace needs before anything is watched
    return true;
  }();
  tracing = wanted;
  watching = on;
}

}  // namespace hd::test

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
  // for one byte.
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
  allocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  const std::size_t a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64
  // * 64 = 128, and 0 bytes become 64.
  if (void* p = std::aligned_alloc(a, size ? (size + a - 1) / a * a : a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#endif
