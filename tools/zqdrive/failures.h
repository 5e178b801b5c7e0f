// What the driver says when a step of the host's passes fails: the step, its status and, where
// the driver can tell, why: the host had no memory to give while it ran, or (for a distribution's
// pass) a domain value its equations cannot address.
#pragma once

#include <functional>
#include <string>

namespace zqdrive {

// Whether memory ran out while one step ran: the host had none to give (it counts that itself),
// or an allocation of the process failed (counted from CountFailedAllocations on).
class MemoryWatch {
 public:
  MemoryWatch();
  bool RanOut() const;

 private:
  long host_, process_;
};

// From now on, every operator new of the process that finds no memory is counted.
void CountFailedAllocations();
// Allocations of the driver's process that failed so far.
long FailedAllocations();

// Ends the run with a RunError when `status`, that of the step `what` ("the distribution's
// SetUpEquations") watched by `watch`, is negative: saying that memory ran out where it did, and
// otherwise `explain()` where that names a cause.
void RequireStatus(const std::string& what, long status, const MemoryWatch& watch,
                   const std::function<std::string()>& explain = {});
// Runs `step` and requires its status; returns it.
long RequireStep(const std::string& what, const std::function<long()>& step,
                 const std::function<std::string()>& explain = {});
// A step that returns nothing (SetDims): fails only when memory ran out while it ran.
void WatchStep(const std::string& what, const std::function<void()>& step);

}  // namespace zqdrive
