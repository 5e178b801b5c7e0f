/*
 * Turns a negative status from one of the host's steps into a RunError. It tells running out of
 * memory apart from other failures by comparing two counts taken before the step with their values
 * after it: the host's memory refusals and the process's failed allocations.
 */
#include "failures.h"

#include "zqdrive.h"

namespace zqdrive {

MemoryWatch::MemoryWatch() : host_(davavi_test::MemoryRefusals()), process_(FailedAllocations()) {}

bool MemoryWatch::RanOut() const {
  return davavi_test::MemoryRefusals() != host_ || FailedAllocations() != process_;
}

void RequireStatus(const std::string& what, long status, const MemoryWatch& watch,
                   const std::function<std::string()>& explain) {
  if (status >= 0) return;
  // Memory takes precedence: when either count moved, `explain` is never called, even if it could
  // name another cause.
  if (watch.RanOut()) throw RunError{what + " ran out of memory (status " + std::to_string(status) + ")"};
  const std::string why = explain ? explain() : std::string();
  throw RunError{what + " failed with status " + std::to_string(status) + (why.empty() ? "" : ": " + why)};
}

long RequireStep(const std::string& what, const std::function<long()>& step,
                 const std::function<std::string()>& explain) {
  const MemoryWatch watch;
  const long status = step();
  RequireStatus(what, status, watch, explain);
  return status;
}

void WatchStep(const std::string& what, const std::function<void()>& step) {
  const MemoryWatch watch;
  step();
  if (watch.RanOut()) throw RunError{what + " ran out of memory"};
}

}  // namespace zqdrive
