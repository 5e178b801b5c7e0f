// SETTLE, in ZQTestRoutines: a routine that changes one of its inputs.
//   inputs  0 x  real scalar
//           1 z  real scalar, which the routine settles at 2 x after using it
//   output  0 y  real scalar: y = x^2 + 3 z
// Counts its runs in the routine word; gives no derivatives.
#include <cstdint>

#include "words.h"

using routines::ReadReal;
using routines::WriteReal;

extern "C" __attribute__((visibility("default"))) void SETTLE(
    std::int64_t*, double* in, std::int64_t*, double* out, std::int64_t*, std::int64_t* inOffsets,
    std::int64_t* outOffsets, std::int64_t* routineWord, double*, std::int64_t* routineValue, std::int64_t*,
    std::int64_t*, std::int64_t*, std::int64_t*, double*, std::int64_t* failFlag) {
  if (!failFlag) return;
  if (routineWord) ++*routineWord;
  if (!in || !out || !inOffsets || !outOffsets) {
    *failFlag = 6;
    return;
  }
  const std::int64_t base = routineValue ? *routineValue : 0;
  const double x = ReadReal(in, inOffsets[0] - base);
  const double z = ReadReal(in, inOffsets[1] - base);
  WriteReal(out, outOffsets[0] - base, x * x + 3 * z);
  WriteReal(in, inOffsets[1] - base, 2 * x);
  *failFlag = 0;
}
