// Controls of the stand-in's allocator and memory budget, for tests and the driver.
#pragma once

#include <cstddef>

#include "host/memory.h"

namespace davavi {
// The host's own records (its logs of calls and assignments, its equation streams) count against
// the memory budget beside the blocks: ChargeRecord counts `bytes` more, or nothing and false when
// that would pass the budget; ReleaseRecord gives them back.
DAVAVI_API bool ChargeRecord(std::size_t bytes) noexcept;
DAVAVI_API void ReleaseRecord(std::size_t bytes) noexcept;
}  // namespace davavi

namespace davavi_test {
// Makes the n-th MyAllocate from now fail (1: the next one); 0 switches failure off.
DAVAVI_API void FailAllocationAt(long n) noexcept;
// Makes every MyAllocate fail while on.
DAVAVI_API void FailAllAllocations(bool on) noexcept;
// Blocks handed out by MyAllocate and not yet returned.
DAVAVI_API long LiveBlocks() noexcept;
// Bytes held in those blocks (as the system allocator counts them).
DAVAVI_API std::size_t LiveBytes() noexcept;
// MyAllocate calls so far (failed ones included).
DAVAVI_API long AllocationCalls() noexcept;
// The byte count of the last MyAllocate call.
DAVAVI_API std::size_t LastAllocationSize() noexcept;
// A request that would raise LiveBytes above `bytes` yields null; 0 lifts the budget.
DAVAVI_API void SetMemoryBudget(std::size_t bytes) noexcept;
// How often the host had no memory to give so far: MyAllocate calls that yielded null (failed on
// purpose, beyond the budget, or refused by the system) and records refused by the budget. A
// driver tells from it a pass that ran out of memory from one that failed otherwise.
DAVAVI_API long MemoryRefusals() noexcept;

// The same controls from the environment, read when the host is loaded:
//   DAVAVI_FAIL_ALLOCATION=N   the N-th MyAllocate of the process fails (N >= 1); a process
//                              that ends before it says so on stderr
//   DAVAVI_MEMORY_BUDGET=SIZE  the budget above, in bytes or with a K, M or G suffix (1024-based)
inline constexpr const char* kFailAllocationVariable = "DAVAVI_FAIL_ALLOCATION";
inline constexpr const char* kMemoryBudgetVariable = "DAVAVI_MEMORY_BUDGET";
// Why a value in those variables was not taken (null when both were fine or absent); a host
// that cannot honour them must not run as if they were absent.
DAVAVI_API const char* EnvironmentProblem() noexcept;
}  // namespace davavi_test
