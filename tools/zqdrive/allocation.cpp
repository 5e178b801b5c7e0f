// The driver's operator new and delete. The process's own allocations (the host's records, the
// report) fail with std::bad_alloc, which the library takes for a failed pass; counting them here
// is how the driver learns that memory ran out. They allocate as the standard ones do, and the
// deletes pair with them. In a file of their own, so that no other code inlines them.
#include <atomic>
#include <cstdlib>
#include <new>

#include "failures.h"

namespace {
std::atomic<long> g_failed{0};

void* Allocate(std::size_t size) noexcept {
  if (void* p = std::malloc(size ? size : 1)) return p;
  g_failed.fetch_add(1, std::memory_order_relaxed);
  return nullptr;
}
}  // namespace

long zqdrive::FailedAllocations() { return g_failed.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
