// A walk context that answers as another and also hands `seen` each element the walk starts
// loading, as it starts it: for tests of loading ahead, and for a benchmark floor that loads the
// same.
#pragma once

#include "distribution/walker.h"

namespace zq::dist {

template <class Ctx, class Seen>
class SeeingLoads {
 public:
  SeeingLoads(Ctx& ctx, Seen& seen) : ctx_(ctx), seen_(seen) {}
  AxisView& Axis(int axis) { return ctx_.Axis(axis); }
  int Order(int axis) { return ctx_.Order(axis); }
  int OrderUsed(int axis) { return ctx_.OrderUsed(axis); }
  bool Integral(const char* name) { return ctx_.Integral(name); }
  [[gnu::always_inline]] ZQ_VarParam* Element(int array, const int* keys) { return ctx_.Element(array, keys); }
  const ZQ_VarParam* Prefetch(int array, const int* keys) {
    const ZQ_VarParam* element = ctx_.Prefetch(array, keys);
    if (element) seen_(element);
    return element;
  }

 private:
  Ctx& ctx_;
  Seen& seen_;
};

}  // namespace zq::dist
