// Reading and writing the 64-bit words of a routine's buffers, which need not be aligned for a
// double where the host hands them over.
#pragma once

#include <cstdint>
#include <cstring>

namespace routines {

inline double ReadReal(const double* buffer, std::int64_t word) {
  double v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(buffer) + 8 * word, sizeof v);
  return v;
}

inline void WriteReal(double* buffer, std::int64_t word, double v) {
  std::memcpy(reinterpret_cast<unsigned char*>(buffer) + 8 * word, &v, sizeof v);
}

}  // namespace routines
