// Host allocator. Blocks are 16-byte aligned; a request the host cannot serve yields null.
#pragma once

#include <cstddef>

#include "host/api.h"

DAVAVI_API void* MyAllocate(std::size_t count) noexcept;
DAVAVI_API void MyFree(void* block) noexcept;
