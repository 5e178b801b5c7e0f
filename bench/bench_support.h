// Shared by the benchmarks.
#pragma once

#include <malloc.h>

namespace zqbench {

// The process keeps the memory that released objects gave back, as a long-running host does, so
// that a run pays for its own work and not for the system mapping fresh pages for it.
inline const bool kKeepFreedMemory = [] {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_TOP_PAD, 256 << 20);
  return true;
}();

}  // namespace zqbench
