// Common definitions of the stand-in host library.
#pragma once

#include <cstdint>

#define DAVAVI_API __attribute__((visibility("default")))

typedef std::int64_t __int64;
