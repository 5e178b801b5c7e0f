// ZQTestRoutines: a routine library of the procedure tests, loaded by the host as it loads ZQSysLib.
//
// QUADSIN computes its outputs without derivatives:
//   inputs  0 x      real scalar
//           1 (a, b) real vector of two
//           2 limit  real scalar
//   output  0 (y1, y2) real vector of two: y1 = a x^2 + sin(b), y2 = x b
// It fails (failure word 7) when x > limit, counts its runs in the routine word and never touches
// the derivative values.
#include <cmath>
#include <cstdint>

#include "words.h"

using routines::ReadReal;
using routines::WriteReal;

extern "C" __attribute__((visibility("default"))) int ZQTestRoutinesInterfaceVersion() { return 4; }

extern "C" __attribute__((visibility("default"))) void QUADSIN(
    std::int64_t*, double* in, std::int64_t* inDims, double* out, std::int64_t* outDims, std::int64_t* inOffsets,
    std::int64_t* outOffsets, std::int64_t* routineWord, double*, std::int64_t* routineValue, std::int64_t*,
    std::int64_t*, std::int64_t*, std::int64_t*, double*, std::int64_t* failFlag) {
  if (!failFlag) return;
  if (routineWord) ++*routineWord;
  if (!in || !out || !inDims || !outDims || !inOffsets || !outOffsets || inDims[0] != 2 || outDims[0] != 2) {
    *failFlag = 6;
    return;
  }
  const std::int64_t base = routineValue ? *routineValue : 0;
  const double x = ReadReal(in, inOffsets[0] - base);
  const double a = ReadReal(in, inOffsets[1] - base);
  const double b = ReadReal(in, inOffsets[1] - base + 1);
  const double limit = ReadReal(in, inOffsets[2] - base);
  if (x > limit) {
    *failFlag = 7;
    return;
  }
  WriteReal(out, outOffsets[0] - base, a * x * x + std::sin(b));
  WriteReal(out, outOffsets[0] - base + 1, x * b);
  *failFlag = 0;
}
