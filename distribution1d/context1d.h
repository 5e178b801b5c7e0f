// What the catalogue's programs read of one distribution and its domain, for one pass: the x
// axis, the derivative orders, the integrals requested and the elements of the four arrays.
#pragma once

#include "distribution/axis.h"
#include "distribution/elements.h"
#include "distribution/walker.h"
#include "distribution1d/catalogue1d.h"
#include "distribution1d/distribution1d.h"
#include "domains/domain.h"
#include "frame/isinset.h"

namespace zq::d1 {

// "idx" requested, as 0 or 1 whatever non-zero value the membership test gives.
inline int IdxRequested(ZQ_STRINGSET& integrals) { return IsInSet("idx", integrals.v()) != 0 ? 1 : 0; }

// The array that VALUE currently holds; null when the host could not make one.
inline ZQ_BASE_I* ValueArray(ZQ_DISTRIBUTION1D& dist) {
  ZQ_Type* value = dist.VALUE.VirtualLink();
  return value ? static_cast<ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE>*>(value) : nullptr;
}

// Each array with the index set the distribution binds it to (BindArrays).
class HostContext {
  using Table = zq::dist::ElementTable<1>;

 public:
  HostContext(ZQ_DISTRIBUTION1D& dist, ZQ_DOMAIN& dom)
      : dist_(dist), x_(&dom),
        arrays_{Table(ValueArray(dist), &dist.ZQ_VALUE_SET1), Table(&dist.DDX, &dist.ZQ_DDX_SET1),
                Table(&dist.D2DX2, &dist.ZQ_D2DX2_SET1), Table(&dist.IDX, &dist.ZQ_IDX_SET1)} {}

  zq::dist::AxisView& Axis(int /*axis*/) { return x_; }
  int Order(int /*axis*/) { return dist_.HIGHESTORDERXDERIVATIVE.v(); }
  int OrderUsed(int /*axis*/) { return dist_.HIGHESTORDERXDERIVATIVEUSED.v(); }
  bool Integral(const char* name) { return IsInSet(name, dist_.INTEGRALS.v()) != 0; }
  [[gnu::always_inline]] ZQ_VarParam* Element(int array, const int* keys) { return arrays_[array](keys); }
  const ZQ_VarParam* Prefetch(int array, const int* keys) const { return arrays_[array].Prefetch(keys); }

 private:
  ZQ_DISTRIBUTION1D& dist_;
  zq::dist::AxisView x_;
  Table arrays_[kArrayCount];
};

// Both passes walk the catalogue through here (the tests run the passes, and read the catalogue's
// data, but do not call this walk themselves); false when the walk could not finish.
template <class Pass>
bool WalkCatalogue(ZQ_DISTRIBUTION1D& dist, ZQ_DOMAIN& dom, Pass& pass) {
  HostContext ctx(dist, dom);
  return zq::dist::Walk<kCatalogue>(ctx, pass);
}

}  // namespace zq::d1
