#include "host/memory.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long> g_live{0};
std::atomic<long> g_calls{0};
std::atomic<long> g_failAt{0};
std::atomic<bool> g_failAll{false};
std::atomic<std::size_t> g_lastSize{0};
}  // namespace

void* MyAllocate(std::size_t count) noexcept {
  g_calls.fetch_add(1, std::memory_order_relaxed);
  g_lastSize.store(count, std::memory_order_relaxed);
  if (g_failAll.load(std::memory_order_relaxed)) return nullptr;
  long n = g_failAt.load(std::memory_order_relaxed);
  if (n > 0) {
    if (n == 1) {
      g_failAt.store(0, std::memory_order_relaxed);
      return nullptr;
    }
    g_failAt.store(n - 1, std::memory_order_relaxed);
  }
  std::size_t rounded = count == 0 ? 16 : (count + 15) / 16 * 16;
  if (rounded < count) return nullptr;
  void* p = std::aligned_alloc(16, rounded);
  if (p) g_live.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void MyFree(void* block) noexcept {
  if (!block) return;
  g_live.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}

namespace davavi_test {
void FailAllocationAt(long n) noexcept { g_failAt.store(n < 0 ? 0 : n); }
void FailAllAllocations(bool on) noexcept { g_failAll.store(on); }
long LiveBlocks() noexcept { return g_live.load(); }
long AllocationCalls() noexcept { return g_calls.load(); }
std::size_t LastAllocationSize() noexcept { return g_lastSize.load(); }
}  // namespace davavi_test
