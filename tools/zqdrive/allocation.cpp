// How the driver learns that its process ran out of memory: the host's records and the report
// take their memory through operator new, which, finding none, calls the new handler before it
// throws std::bad_alloc (which the library takes for a failed pass). The handler counts and
// throws; the allocation operators themselves stay the standard ones.
#include <atomic>
#include <new>

#include "failures.h"

namespace {

std::atomic<long> g_failed{0};

[[noreturn]] void NoMemory() {
  g_failed.fetch_add(1, std::memory_order_relaxed);
  throw std::bad_alloc();
}

}  // namespace

void zqdrive::CountFailedAllocations() { std::set_new_handler(NoMemory); }

long zqdrive::FailedAllocations() { return g_failed.load(std::memory_order_relaxed); }
