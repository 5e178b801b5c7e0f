// ZQSysLib: the routine library that procedure objects call through the host.
//
// Calling convention shared with the host: sixteen arguments, all passed by address, plain C linkage.
// Argument buffers are arrays of 64-bit words; an argument starts at the word given by its offset less
// the language base index, which the host hands over in the routine-value word. Scalars of integer type
// are signed 64-bit words, reals IEEE doubles. The failure word is 1 on entry; a routine clears it on
// success and leaves a positive code on failure.
//
// INTERP: piecewise-linear interpolation.
//   inputs  0 x   real scalar
//           1 xs  real vector (length p = input dimension size 0)
//           2 ys  real vector (length q = input dimension size 1)
//           3 n   integer scalar: the first n points of (xs, ys) are used
//   output  0 y   real scalar
// Beyond the first and last point the end segments are extended linearly. A point x on an inner knot
// uses the segment to its right. Derivative entry e is d y(row) / d input(col), both numbered from 1,
// the inputs counted as x, each xs, each ys, n; the derivative with respect to n is 0.
#include <cstdint>
#include <cstring>

namespace {

enum Failure : std::int64_t {
  kOk = 0,
  kTooFewPoints = 2,     // n < 2
  kTooManyPoints = 3,    // n exceeds the length of xs or ys
  kNotAscending = 4,     // xs[0..n-1] not strictly ascending
  kBadEntry = 5,         // a derivative entry that names no output or no input
  kBadArguments = 6,     // missing pointers or negative sizes
};

double ReadReal(const double* buffer, std::int64_t word) {
  double v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(buffer) + 8 * word, sizeof v);
  return v;
}

std::int64_t ReadInteger(const double* buffer, std::int64_t word) {
  std::int64_t v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(buffer) + 8 * word, sizeof v);
  return v;
}

void WriteReal(double* buffer, std::int64_t word, double v) {
  std::memcpy(reinterpret_cast<unsigned char*>(buffer) + 8 * word, &v, sizeof v);
}

std::int64_t Interpolate(const double* in, const std::int64_t* dims, const std::int64_t* offsets,
                         std::int64_t base, double* out, const std::int64_t* outOffsets,
                         std::int64_t entries, const std::int64_t* rows, const std::int64_t* cols,
                         double* derivatives, std::int64_t* segment) {
  if (!in || !dims || !offsets || !out || !outOffsets) return kBadArguments;
  const std::int64_t p = dims[0];
  const std::int64_t q = dims[1];
  if (p < 0 || q < 0 || entries < 0) return kBadArguments;
  if (entries > 0 && (!rows || !cols || !derivatives)) return kBadArguments;

  const std::int64_t wx = offsets[0] - base;
  const std::int64_t wxs = offsets[1] - base;
  const std::int64_t wys = offsets[2] - base;
  const std::int64_t wn = offsets[3] - base;
  const std::int64_t wy = outOffsets[0] - base;

  const std::int64_t n = ReadInteger(in, wn);
  if (n < 2) return kTooFewPoints;
  if (n > p || n > q) return kTooManyPoints;
  for (std::int64_t k = 0; k + 1 < n; ++k) {
    // Written so that a NaN knot also fails.
    if (!(ReadReal(in, wxs + k) < ReadReal(in, wxs + k + 1))) return kNotAscending;
  }

  const double x = ReadReal(in, wx);
  std::int64_t i = 0;  // segment [xs[i], xs[i+1]]
  while (i + 2 < n && ReadReal(in, wxs + i + 1) <= x) ++i;
  const double a = ReadReal(in, wxs + i);
  const double b = ReadReal(in, wxs + i + 1);
  const double ya = ReadReal(in, wys + i);
  const double yb = ReadReal(in, wys + i + 1);
  const double h = b - a;
  const double t = (x - a) / h;
  const double slope = (yb - ya) / h;

  // Check every entry before writing anything, so a failed run leaves the derivatives as they were.
  for (std::int64_t e = 0; e < entries; ++e) {
    if (rows[e] != 1 || cols[e] < 1 || cols[e] > p + q + 2) return kBadEntry;
  }
  for (std::int64_t e = 0; e < entries; ++e) {
    const std::int64_t c = cols[e] - 1;  // 0 x, 1..p xs, p+1..p+q ys, p+q+1 n
    double d = 0.0;
    if (c == 0) {
      d = slope;
    } else if (c <= p) {
      const std::int64_t j = c - 1;
      if (j == i) d = slope * (x - b) / h;
      else if (j == i + 1) d = -slope * (x - a) / h;
    } else if (c <= p + q) {
      const std::int64_t j = c - 1 - p;
      if (j == i) d = 1.0 - t;
      else if (j == i + 1) d = t;
    }
    derivatives[e] = d;
  }
  WriteReal(out, wy, ya + t * (yb - ya));
  if (segment) *segment = i;
  return kOk;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int ZQSysLibInterfaceVersion() { return 4; }

extern "C" __attribute__((visibility("default"))) void INTERP(
    std::int64_t* callCode, double* inputBuffer, std::int64_t* inputDimSizes, double* outputBuffer,
    std::int64_t* outputDimSizes, std::int64_t* inputOffsets, std::int64_t* outputOffsets,
    std::int64_t* routineWord, double* routineReals, std::int64_t* routineValue, std::int64_t* entryCount,
    std::int64_t* entryRows, std::int64_t* entryCols, std::int64_t* scratchWord, double* derivativeValues,
    std::int64_t* failFlag) {
  (void)callCode;
  (void)outputDimSizes;
  (void)routineReals;
  if (!failFlag) return;
  // The routine word counts the runs, so that the host can tell a run from a cached answer.
  if (routineWord) ++*routineWord;
  const std::int64_t base = routineValue ? *routineValue : 0;
  const std::int64_t entries = entryCount ? *entryCount : 0;
  *failFlag = Interpolate(inputBuffer, inputDimSizes, inputOffsets, base, outputBuffer, outputOffsets,
                          entries, entryRows, entryCols, derivativeValues, scratchWord);
}
