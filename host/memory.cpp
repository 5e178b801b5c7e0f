#include "host/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::atomic<long> g_live{0};
std::atomic<std::size_t> g_liveBytes{0};
std::atomic<long> g_calls{0};
std::atomic<long> g_failAt{0};
std::atomic<bool> g_failAll{false};
std::atomic<std::size_t> g_lastSize{0};
std::atomic<std::size_t> g_budget{0};
std::atomic<std::size_t> g_recordBytes{0};

// Whether `bytes` more fit in the budget beside the blocks and records held.
bool WithinBudget(std::size_t bytes) noexcept {
  const std::size_t budget = g_budget.load(std::memory_order_relaxed);
  if (!budget) return true;
  const std::size_t held = g_liveBytes.load(std::memory_order_relaxed) + g_recordBytes.load(std::memory_order_relaxed);
  return bytes <= budget - std::min(budget, held);
}
std::string g_environmentProblem;

// A whole number of at least 1, optionally followed by one of the `suffixes` (each a power of
// 1024 above the one before); false on anything else, overflow included.
bool ReadCount(const char* text, const char* suffixes, unsigned long long& out) {
  const char* p = text;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  unsigned long long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (v > (ULLONG_MAX - digit) / 10) return false;
    v = v * 10 + digit;
  }
  if (*p) {
    unsigned long long scale = 1;
    const char* s = suffixes;
    for (; *s && std::toupper(static_cast<unsigned char>(*p)) != *s; ++s) scale *= 1024;
    if (!*s || p[1]) return false;
    scale *= 1024;
    if (v > ULLONG_MAX / scale) return false;
    v *= scale;
  }
  if (v == 0) return false;
  out = v;
  return true;
}

// Runs when the host library is loaded, before any allocation of the program that loads it.
struct EnvironmentControls {
  ~EnvironmentControls() {
    // A failure position the run never reached is worth saying: the run did not fail there.
    if (position_ && g_failAt.load() > 0) {
      char line[160];
      std::snprintf(line, sizeof line, "davavi: %s=%lld was not reached (%ld host allocations)\n",
                    davavi_test::kFailAllocationVariable, position_, g_calls.load());
      std::fputs(line, stderr);
    }
  }
  long long position_ = 0;
  EnvironmentControls() {
    unsigned long long v = 0;
    if (const char* text = std::getenv(davavi_test::kFailAllocationVariable)) {
      if (ReadCount(text, "", v) && v <= static_cast<unsigned long long>(LONG_MAX)) {
        g_failAt.store(static_cast<long>(v));
        position_ = static_cast<long long>(v);
      }
      else
        g_environmentProblem = std::string(davavi_test::kFailAllocationVariable) +
                               " needs a whole number of at least 1, not '" + text + "'";
    }
    if (const char* text = std::getenv(davavi_test::kMemoryBudgetVariable)) {
      if (ReadCount(text, "KMG", v) && v <= SIZE_MAX)
        g_budget.store(static_cast<std::size_t>(v));
      else if (g_environmentProblem.empty())
        g_environmentProblem = std::string(davavi_test::kMemoryBudgetVariable) +
                               " needs a byte count of at least 1 (suffix K, M or G allowed), not '" + text + "'";
    }
  }
} g_environment;

// Small blocks (the many elements of arrays above all) come from one reserved range of addresses,
// a stretch of it per block size, carved in the order they are asked for, without headers between
// them: objects of one kind made one after another lie side by side, so a host that reads them in
// that order streams through memory, however many there are. A freed small block waits on the
// list of its size for the next request of that size; the range is never given back.
// Larger blocks, requests a full stretch cannot hold and every block of a sanitizer build (so that
// it sees each one) go to the system.
class SmallBlocks {
 public:
  constexpr SmallBlocks() = default;
  static constexpr std::size_t kLimit = 256;
  static constexpr std::size_t kSizes = kLimit / 16;

  // Null when the block is not served here.
  void* Take(std::size_t rounded) noexcept {
    if (!kEnabled || rounded > kLimit) return nullptr;
    const std::size_t kind = rounded / 16 - 1;
    Lock lock(m_busy);
    ++m_live[kind];
    if (void* p = m_free[kind]) {
      m_free[kind] = *static_cast<void**>(p);
      return p;
    }
    if ((!m_begin.load(std::memory_order_relaxed) && !Reserve()) || m_used[kind] > m_stretch - kStaggerLimit - rounded) {
      --m_live[kind];
      return nullptr;
    }
    void* p = m_begin.load(std::memory_order_relaxed) + kind * m_stretch + Stagger(kind) + m_used[kind];
    m_used[kind] += rounded;
    return p;
  }

  // The byte count of a block served here, 0 for any other.
  std::size_t SizeOf(const void* block) const noexcept {
    const char* begin = m_begin.load(std::memory_order_acquire);
    const char* p = static_cast<const char*>(block);
    if (!begin || p < begin || p >= begin + kSizes * m_stretch) return 0;
    return (static_cast<std::size_t>(p - begin) / m_stretch + 1) * 16;
  }

  void Give(void* block, std::size_t rounded) noexcept {
    const std::size_t kind = rounded / 16 - 1;
    Lock lock(m_busy);
    // With none of its size left, the stretch starts afresh: a model made again after the last
    // one was released lies in creation order as the first did, not in the order of release.
    if (--m_live[kind] == 0) {
      m_free[kind] = nullptr;
      m_used[kind] = 0;
      return;
    }
    *static_cast<void**>(block) = m_free[kind];
    m_free[kind] = block;
  }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kEnabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool kEnabled = false;
#else
  static constexpr bool kEnabled = true;
#endif
#else
  static constexpr bool kEnabled = true;
#endif

  // Stretches start at staggered offsets, so that the n-th blocks of two sizes, made together,
  // do not fall on the same cache sets.
  static constexpr std::size_t Stagger(std::size_t kind) { return kind * (9 * 4096 + 5 * 64); }
  static constexpr std::size_t kStaggerLimit = kSizes * (9 * 4096 + 5 * 64);

  struct Lock {
    explicit Lock(std::atomic_flag& flag) : m_flag(flag) {
      while (m_flag.test_and_set(std::memory_order_acquire))
        while (m_flag.test(std::memory_order_relaxed)) {
        }
    }
    ~Lock() { m_flag.clear(std::memory_order_release); }
    std::atomic_flag& m_flag;
  };

  // Address space only: pages come into being when first written. A system that will not reserve
  // that much gets a smaller range, or none (then every block comes from the system).
  bool Reserve() noexcept {
    if (m_refused) return false;
    for (std::size_t stretch = std::size_t{1} << 36; stretch >= (std::size_t{1} << 26); stretch >>= 2) {
      void* p = mmap(nullptr, kSizes * stretch, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
      if (p == MAP_FAILED) continue;
      m_stretch = stretch;
      m_begin.store(static_cast<char*>(p), std::memory_order_release);
      return true;
    }
    m_refused = true;
    return false;
  }

  std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
  std::atomic<char*> m_begin{nullptr};
  std::size_t m_stretch = 0;
  bool m_refused = false;
  std::size_t m_used[kSizes] = {};
  std::size_t m_live[kSizes] = {};
  void* m_free[kSizes] = {};
};
// Constant-initialised: usable by allocations made before any dynamic initialisation.
constinit SmallBlocks g_small;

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
  if (!WithinBudget(rounded)) return nullptr;
  void* p = g_small.Take(rounded);
  std::size_t held = rounded;
  if (!p) {
    p = std::aligned_alloc(16, rounded);
    if (!p) return nullptr;
    held = malloc_usable_size(p);
  }
  g_live.fetch_add(1, std::memory_order_relaxed);
  g_liveBytes.fetch_add(held, std::memory_order_relaxed);
  return p;
}

void MyFree(void* block) noexcept {
  if (!block) return;
  g_live.fetch_sub(1, std::memory_order_relaxed);
  if (const std::size_t size = g_small.SizeOf(block)) {
    g_liveBytes.fetch_sub(size, std::memory_order_relaxed);
    g_small.Give(block, size);
    return;
  }
  g_liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

bool davavi::ChargeRecord(std::size_t bytes) noexcept {
  if (!WithinBudget(bytes)) return false;
  g_recordBytes.fetch_add(bytes, std::memory_order_relaxed);
  return true;
}

void davavi::ReleaseRecord(std::size_t bytes) noexcept { g_recordBytes.fetch_sub(bytes, std::memory_order_relaxed); }

namespace davavi_test {
void FailAllocationAt(long n) noexcept { g_failAt.store(n < 0 ? 0 : n); }
void FailAllAllocations(bool on) noexcept { g_failAll.store(on); }
long LiveBlocks() noexcept { return g_live.load(); }
std::size_t LiveBytes() noexcept { return g_liveBytes.load(); }
long AllocationCalls() noexcept { return g_calls.load(); }
std::size_t LastAllocationSize() noexcept { return g_lastSize.load(); }
void SetMemoryBudget(std::size_t bytes) noexcept { g_budget.store(bytes); }
const char* EnvironmentProblem() noexcept {
  return g_environmentProblem.empty() ? nullptr : g_environmentProblem.c_str();
}
}  // namespace davavi_test
