// Host allocator. Blocks are 16-byte aligned; a request the host cannot serve yields null.
#pragma once

#include <cstddef>

#include "host/api.h"

DAVAVI_API void* MyAllocate(std::size_t count) noexcept;
DAVAVI_API void MyFree(void* block) noexcept;

namespace davavi_test {
// Makes the n-th MyAllocate from now fail (1: the next one); 0 switches failure off.
DAVAVI_API void FailAllocationAt(long n) noexcept;
// Makes every MyAllocate fail while on.
DAVAVI_API void FailAllAllocations(bool on) noexcept;
// Blocks handed out by MyAllocate and not yet returned.
DAVAVI_API long LiveBlocks() noexcept;
// MyAllocate calls so far (failed ones included).
DAVAVI_API long AllocationCalls() noexcept;
// The byte count of the last MyAllocate call.
DAVAVI_API std::size_t LastAllocationSize() noexcept;
}  // namespace davavi_test
