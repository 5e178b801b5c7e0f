// What the catalogue's programs read of the two-dimensional distribution and its domains, for one
// pass: the two axes, the derivative orders, the integrals requested and the elements of the
// eight arrays, keyed (x node, y node).
#pragma once

#include "distribution/axis.h"
#include "distribution/elements.h"
#include "distribution/walker.h"
#include "distribution2d/catalogue2d.h"
#include "distribution2d/distribution2d.h"
#include "distribution2d/links2d.h"
#include "domains/domain.h"
#include "frame/isinset.h"

namespace zq::d2 {

class HostContext {
 public:
  using Table = zq::dist::ElementTable<2>;

  HostContext(ZQ_DISTRIBUTION2D& dist, ZQ_DOMAIN& x, ZQ_DOMAIN& y)
      : dist_(dist), axes_{zq::dist::AxisView(&x), zq::dist::AxisView(&y)},
        arrays_{Table(ValueArray(dist)), Table(&dist.DDX),   Table(&dist.DDY), Table(&dist.D2DX2),
                Table(&dist.D2DY2),      Table(&dist.IDX),   Table(&dist.IDY), Table(&dist.IDXDY)} {}

  zq::dist::AxisView& Axis(int axis) { return axes_[axis]; }
  int Order(int axis) {
    return (axis == zq::dist::kAxisX ? dist_.HIGHESTORDERXDERIVATIVE : dist_.HIGHESTORDERYDERIVATIVE).v();
  }
  int OrderUsed(int axis) {
    return (axis == zq::dist::kAxisX ? dist_.HIGHESTORDERXDERIVATIVEUSED : dist_.HIGHESTORDERYDERIVATIVEUSED).v();
  }
  bool Integral(const char* name) { return Requested(dist_.INTEGRALS, name) != 0; }
  [[gnu::always_inline]] ZQ_VarParam* Element(int array, const int* keys) { return arrays_[array](keys); }
  const ZQ_VarParam* Prefetch(int array, const int* keys) const { return arrays_[array].Prefetch(keys); }

 private:
  ZQ_DISTRIBUTION2D& dist_;
  zq::dist::AxisView axes_[2];
  Table arrays_[kArrayCount];
};

// Both passes walk the catalogue through here (the tests run the passes, and read the catalogue's
// data, but do not call this walk themselves); false when the walk could not finish.
template <class Pass>
bool WalkCatalogue(ZQ_DISTRIBUTION2D& dist, ZQ_DOMAIN& x, ZQ_DOMAIN& y, Pass& pass) {
  HostContext ctx(dist, x, y);
  return zq::dist::Walk<kCatalogue>(ctx, pass);
}

}  // namespace zq::d2
