/*
 * Stands in for the host's allocator with counters and refusals that tests can steer. MyAllocate
 * rounds each request up to a multiple of 16 bytes and serves it 16-byte aligned. It counts calls,
 * live blocks and usable bytes in process-wide atomics, and MyFree takes the same counts back. A
 * request is refused by the fail-all switch, by a countdown that refuses one chosen call, or by a
 * byte budget. That budget weighs live blocks together with the bytes charged for records through
 * ChargeRecord. Environment variables read when the library loads set the countdown and the
 * budget, and a bad value is kept as text for EnvironmentProblem.
 */
#include "host/standin/controls.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {
// Blocks handed out by MyAllocate and not yet passed to MyFree.
std::atomic<long> g_live{0};
// Sum of malloc_usable_size over live blocks, which can be more than the bytes asked for.
std::atomic<std::size_t> g_liveBytes{0};
std::atomic<long> g_calls{0};
// Refusal countdown: 0 is off, and n > 0 refuses the n-th call from now and then switches itself
// off.
std::atomic<long> g_failAt{0};
std::atomic<bool> g_failAll{false};
std::atomic<std::size_t> g_lastSize{0};
// Zero means no budget at all.
std::atomic<std::size_t> g_budget{0};
// Bytes charged through ChargeRecord and not yet released.
std::atomic<std::size_t> g_recordBytes{0};
// Bumped on every refusal path, ChargeRecord's included.
std::atomic<long> g_refusals{0};

// Every refusal goes through here, so MemoryRefusals counts all of them whatever their cause.
void* Refuse() noexcept {
  g_refusals.fetch_add(1, std::memory_order_relaxed);
  return nullptr;
}

// Whether `bytes` more fit in the budget beside the blocks and records held.
bool WithinBudget(std::size_t bytes) noexcept {
  const std::size_t budget = g_budget.load(std::memory_order_relaxed);
  if (!budget) return true;
  // Usable sizes can push held past the budget. The min keeps the subtraction from wrapping: with
  // budget 100 and held 120 the room is 0, so only a zero-byte request fits. With budget 1024 and
  // held 1000, a request of 32 is refused.
  const std::size_t held = g_liveBytes.load(std::memory_order_relaxed) + g_recordBytes.load(std::memory_order_relaxed);
  return bytes <= budget - std::min(budget, held);
}
// Only the first bad variable is kept: the budget's message is dropped if the fail-allocation
// variable was already bad.
std::string g_environmentProblem;

// A whole number of at least 1, optionally followed by one of the `suffixes` (each a power of
// 1024 above the one before); false on anything else, overflow included.
bool ReadCount(const char* text, const char* suffixes, unsigned long long& out) {
  const char* p = text;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  unsigned long long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    // Checks before multiplying, so v * 10 + digit can never wrap.
    if (v > (ULLONG_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  if (*p) {
    unsigned long long scale = 1;
    const char* s = suffixes;
    for (; *s && std::toupper(static_cast<unsigned char>(*p)) != *s; ++s) scale *= 1024;
    // An unknown character, more than one trailing character, or any suffix when `suffixes` is
    // empty all fail.
    if (!*s || p[1]) return false;
    scale *= 1024;
    if (v > ULLONG_MAX / scale) return false;
    v *= scale;
  }
  // Zero is rejected even with a suffix, as in "0K".
  if (v == 0) return false;
  out = v;
  return true;
}

// Runs when the host library is loaded, before any allocation of the program that loads it.
struct EnvironmentControls {
  // Runs when static objects are destroyed at exit. A countdown still above zero means the refused
  // call never came. Calls to FailAllocationAt also change g_failAt, while the message reports the
  // value taken from the environment.
  ~EnvironmentControls() {
    // A failure position the run never reached is worth saying: the run did not fail there.
    if (position_ && g_failAt.load() > 0) {
      char line[160];
      std::snprintf(line, sizeof line, "davavi: %s=%lld was not reached (%ld host allocations)\n",
                    davavi_test::kFailAllocationVariable, position_, g_calls.load());
      std::fputs(line, stderr);
    }
  }
  // Kept apart from g_failAt, which counts down to 0 as calls arrive.
  long long position_ = 0;
  EnvironmentControls() {
    unsigned long long v = 0;
    if (const char* text = std::getenv(davavi_test::kFailAllocationVariable)) {
      // Bounded by LONG_MAX because the countdown is stored as a long.
      if (ReadCount(text, "", v) && v <= static_cast<unsigned long long>(LONG_MAX)) {
        g_failAt.store(static_cast<long>(v));
        position_ = static_cast<long long>(v);
      }
      else
        g_environmentProblem = std::string(davavi_test::kFailAllocationVariable) +
                               " needs a whole number of at least 1, not '" + text + "'";
    }
    if (const char* text = std::getenv(davavi_test::kMemoryBudgetVariable)) {
      // Bounded by SIZE_MAX because the budget is stored as a size_t.
      if (ReadCount(text, "KMG", v) && v <= SIZE_MAX)
        g_budget.store(static_cast<std::size_t>(v));
      else if (g_environmentProblem.empty())
        g_environmentProblem = std::string(davavi_test::kMemoryBudgetVariable) +
                               " needs a byte count of at least 1 (suffix K, M or G allowed), not '" + text + "'";
    }
  }
} g_environment;

}  // namespace

void* MyAllocate(std::size_t count) noexcept {
  // The call and its size are recorded before any refusal, so refused requests show up in
  // AllocationCalls and LastAllocationSize.
  g_calls.fetch_add(1, std::memory_order_relaxed);
  g_lastSize.store(count, std::memory_order_relaxed);
  // Fail-all is checked first, so the countdown does not move while it is on.
  if (g_failAll.load(std::memory_order_relaxed)) return Refuse();
  long n = g_failAt.load(std::memory_order_relaxed);
  // With n = 3, the first two calls store 2 and then 1, and the third sees 1, stores 0 and is
  // refused.
  if (n > 0) {
    if (n == 1) {
      g_failAt.store(0, std::memory_order_relaxed);
      return Refuse();
    }
    g_failAt.store(n - 1, std::memory_order_relaxed);
  }
  // Zero bytes become 16, and 17 becomes 32. aligned_alloc takes sizes that are multiples of the
  // alignment.
  std::size_t rounded = count == 0 ? 16 : (count + 15) / 16 * 16;
  // A count near SIZE_MAX wraps to a smaller rounded value, which this test catches.
  if (rounded < count || !WithinBudget(rounded)) return Refuse();
  void* p = std::aligned_alloc(16, rounded);
  if (!p) return Refuse();
  g_live.fetch_add(1, std::memory_order_relaxed);
  // MyFree subtracts the same usable-size measure, so the byte count balances for each block.
  g_liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
  return p;
}

void MyFree(void* block) noexcept {
  // A null block changes no counter.
  if (!block) return;
  g_live.fetch_sub(1, std::memory_order_relaxed);
  g_liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

// Charges against the budget without allocating anything, and refuses as MyAllocate does, counting
// a refusal.
bool davavi::ChargeRecord(std::size_t bytes) noexcept {
  if (!WithinBudget(bytes)) {
    Refuse();
    return false;
  }
  g_recordBytes.fetch_add(bytes, std::memory_order_relaxed);
  return true;
}

// The bytes must match an earlier successful charge, or the record count drifts.
void davavi::ReleaseRecord(std::size_t bytes) noexcept { g_recordBytes.fetch_sub(bytes, std::memory_order_relaxed); }

void* davavi::detail::ChargedAllocate(std::size_t bytes) {
  // The charge comes first. If operator new then throws, the charge is taken back before the
  // exception goes on.
  if (!ChargeRecord(bytes)) throw std::bad_alloc();
  try {
    return ::operator new(bytes);
  } catch (...) {
    ReleaseRecord(bytes);
    throw;
  }
}

// `bytes` must be the size passed to ChargedAllocate for this block.
void davavi::detail::ChargedFree(void* p, std::size_t bytes) noexcept {
  ::operator delete(p);
  ReleaseRecord(bytes);
}

namespace davavi_test {
// A negative position switches the countdown off.
void FailAllocationAt(long n) noexcept { g_failAt.store(n < 0 ? 0 : n); }
void FailAllAllocations(bool on) noexcept { g_failAll.store(on); }
long LiveBlocks() noexcept { return g_live.load(); }
std::size_t LiveBytes() noexcept { return g_liveBytes.load(); }
long AllocationCalls() noexcept { return g_calls.load(); }
std::size_t LastAllocationSize() noexcept { return g_lastSize.load(); }
// Zero removes the budget.
void SetMemoryBudget(std::size_t bytes) noexcept { g_budget.store(bytes); }
long MemoryRefusals() noexcept { return g_refusals.load(); }
const char* EnvironmentProblem() noexcept {
  // Null when both environment variables were absent or valid.
  return g_environmentProblem.empty() ? nullptr : g_environmentProblem.c_str();
}
}  // namespace davavi_test
