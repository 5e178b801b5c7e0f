// Support for the tests of the two-dimensional distribution: two domains and a distribution,
// made through their creation functions and linked, with the domains' numbering either set by
// hand (so a test states exactly what the statements read) or placed by the domains' own
// assignments.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distribution2d/distribution2d.h"
#include "domains/domain.h"
#include "host/davavi.h"
#include "support/host_fixture.h"

ZQ_EXPORT_C ZQ_ModelType* DOMAINFactory();

namespace d2test {

// What a domain presents to the distribution: its last node, inner nodes and highest order.
struct Axis {
  int end = 4;
  std::vector<int> interior = {1, 2, 3};
  int order = 1;
};

inline ZQ_IntSetValue Ints(const std::vector<int>& items) {
  ZQ_IntSetValue set(static_cast<const char*>(nullptr));
  for (int v : items) set += v;
  return set;
}

// The elements of an integer set value, in order.
inline std::vector<int> Items(const SUValue& set) {
  std::vector<int> out;
  for (int p = 0, n = set.SetSize(); p < n; ++p) out.push_back(set.Integer(p));
  return out;
}

class Grid {
 public:
  Grid() {
    x_ = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
    y_ = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
    dist_ = static_cast<ZQ_DISTRIBUTION2D*>(DISTRIBUTION2DFactory());
    dist_->XDOMAIN.SetExternalLink(x_);
    dist_->YDOMAIN.SetExternalLink(y_);
  }
  ~Grid() {
    dist_->Release();
    y_->Release();
    x_->Release();
  }
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  // The numbering as the statements read it, without running the domains' assignments.
  void Set(ZQ_DOMAIN& d, const Axis& a) {
    d.ENDNODE.UserSetInt(a.end);
    d.INTERIOR.SetCurrentValue(Ints(a.interior));
    d.HIGHESTORDERDERIVATIVE.UserSetInt(a.order);
  }
  void Set(const Axis& x, const Axis& y) {
    Set(*x_, x);
    Set(*y_, y);
  }
  // A domain placed by its own assignments.
  void Place(ZQ_DOMAIN& d, const char* method, int sections, int order) {
    d.DISCRETIZATIONMETHOD.UserSet(method);
    d.NUMSECTIONS.UserSetInt(sections);
    d.HIGHESTORDERDERIVATIVE.UserSetInt(order);
    // The first call on fresh sections reads locations that only that call assigns.
    d.ExecuteAssignments(1, 1);
    d.ExecuteAssignments(1, 1);
    d.SetDims();
  }

  ZQ_DOMAIN& X() { return *x_; }
  ZQ_DOMAIN& Y() { return *y_; }
  ZQ_DISTRIBUTION2D& Dist() { return *dist_; }

 private:
  ZQ_DOMAIN* x_ = nullptr;
  ZQ_DOMAIN* y_ = nullptr;
  ZQ_DISTRIBUTION2D* dist_ = nullptr;
};

}  // namespace d2test
