/*
 * Implements the header's two total int conversions; rounding shifts by a half, then reuses
 * truncation's NaN and saturation handling.
 */
#include "domains/conversion.h"

#include <climits>
#include <cmath>

namespace zq::domains {

int TruncToInt(double x) {
  if (std::isnan(x) || std::isinf(x)) return 0;
  // The bounds are INT_MAX + 1 and INT_MIN - 1, so every value strictly between them truncates
  // into int.
  if (x >= 2147483648.0) return INT_MAX;
  if (x <= -2147483649.0) return INT_MIN;
  return static_cast<int>(x);
}

int RoundToInt(double x) { return x >= 0.0 ? TruncToInt(x + 0.5) : TruncToInt(x - 0.5); }

}  // namespace zq::domains
