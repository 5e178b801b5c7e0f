// What the catalogue's programs read of one three-dimensional distribution and its domains, for
// one pass: the three axes, the derivative orders, the integrals requested and the elements of
// the fourteen arrays.
#pragma once

#include "distribution/axis.h"
#include "distribution/elements.h"
#include "distribution/walker.h"
#include "distribution3d/catalogue3d.h"
#include "distribution3d/distribution3d.h"
#include "domains/domain.h"
#include "frame/isinset.h"

namespace zq::d3 {

// The array that VALUE currently holds; null when the host could not make one.
inline ZQ_BASE_III* ValueArray(ZQ_DISTRIBUTION3D& dist) {
  ZQ_Type* value = dist.VALUE.VirtualLink();
  return value ? static_cast<ZQ_DISTRIBUTION3D::Values*>(value) : nullptr;
}

class HostContext {
  using Table = zq::dist::ElementTable<3>;

 public:
  HostContext(ZQ_DISTRIBUTION3D& d, ZQ_DOMAIN& x, ZQ_DOMAIN& y, ZQ_DOMAIN& z)
      : dist_(d), axes_{zq::dist::AxisView(&x), zq::dist::AxisView(&y), zq::dist::AxisView(&z)},
        arrays_{Table(ValueArray(d)), Table(Base(d.DDX)),   Table(Base(d.DDY)),   Table(Base(d.DDZ)),
                Table(Base(d.D2DX2)), Table(Base(d.D2DY2)), Table(Base(d.D2DZ2)), Table(Base(d.IDX)),
                Table(Base(d.IDY)),   Table(Base(d.IDZ)),   Table(Base(d.IDXDY)), Table(Base(d.IDXDZ)),
                Table(Base(d.IDYDZ)), Table(Base(d.IDXDYDZ))} {}

  zq::dist::AxisView& Axis(int axis) { return axes_[axis]; }
  int Order(int axis) {
    ZQ_INTEGERPARAMETER* p[3] = {&dist_.HIGHESTORDERXDERIVATIVE, &dist_.HIGHESTORDERYDERIVATIVE,
                                 &dist_.HIGHESTORDERZDERIVATIVE};
    return p[axis]->v();
  }
  int OrderUsed(int axis) {
    ZQ_INTEGERPARAMETER* p[3] = {&dist_.HIGHESTORDERXDERIVATIVEUSED, &dist_.HIGHESTORDERYDERIVATIVEUSED,
                                 &dist_.HIGHESTORDERZDERIVATIVEUSED};
    return p[axis]->v();
  }
  bool Integral(const char* name) { return IsInSet(name, dist_.INTEGRALS.v()) != 0; }
  [[gnu::always_inline]] ZQ_VarParam* Element(int array, const int* keys) { return arrays_[array](keys); }
  const ZQ_VarParam* Prefetch(int array, const int* keys) const { return arrays_[array].Prefetch(keys); }

 private:
  template <class A>
  static ZQ_BASE_III* Base(A& array) { return static_cast<ZQ_BASE_III*>(&array); }

  ZQ_DISTRIBUTION3D& dist_;
  zq::dist::AxisView axes_[3];
  Table arrays_[kArrayCount];
};

// Both passes walk the catalogue through here (the tests run the passes, and read the catalogue's
// data, but do not call this walk themselves); false when the walk could not finish.
template <class Pass>
bool WalkCatalogue(ZQ_DISTRIBUTION3D& dist, ZQ_DOMAIN& x, ZQ_DOMAIN& y, ZQ_DOMAIN& z, Pass& pass) {
  HostContext ctx(dist, x, y, z);
  return zq::dist::Walk<kCatalogue>(ctx, pass);
}

}  // namespace zq::d3
