// Support for the tests of the three-dimensional distribution: a distribution on three domains
// whose node numbering the test states directly, and the host's assignment log read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distribution3d/distribution3d.h"
#include "domains/domain.h"
#include "host/davavi.h"
#include "support/host_fixture.h"

ZQ_EXPORT_C ZQ_ModelType* DOMAINFactory();

namespace d3test {

inline ZQ_DISTRIBUTION3D* NewDistribution() { return static_cast<ZQ_DISTRIBUTION3D*>(DISTRIBUTION3DFactory()); }

// What a domain's own assignments would have made current, stated by the test.
struct Axis {
  int end = 4;
  std::string interior = "1 2 3";  // blank-separated node numbers
  int order = 1;                   // HIGHESTORDERDERIVATIVE
};

// A distribution linked to three domains that hold the stated numbering; none of the domains'
// own assignments run, so the values stand as given.
class Grid {
 public:
  Grid(const Axis& x, const Axis& y, const Axis& z) {
    dist_ = NewDistribution();
    ZQ_External<ZQ_DOMAIN>* refs[3] = {&dist_->XDOMAIN, &dist_->YDOMAIN, &dist_->ZDOMAIN};
    const Axis* axes[3] = {&x, &y, &z};
    for (int a = 0; a < 3; ++a) {
      dom_[a] = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
      dom_[a]->ENDNODE.UserSetInt(axes[a]->end);
      dom_[a]->INTERIOR.UserSet(ZQ_IntSetValue(axes[a]->interior.c_str()));
      dom_[a]->HIGHESTORDERDERIVATIVE.UserSetInt(axes[a]->order);
      refs[a]->SetExternalLink(dom_[a]);
    }
  }
  ~Grid() {
    dist_->Release();
    for (ZQ_DOMAIN* d : dom_) d->Release();
  }
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  ZQ_DISTRIBUTION3D& Dist() { return *dist_; }
  ZQ_DOMAIN& X() { return *dom_[0]; }
  ZQ_DOMAIN& Y() { return *dom_[1]; }
  ZQ_DOMAIN& Z() { return *dom_[2]; }

 private:
  ZQ_DISTRIBUTION3D* dist_ = nullptr;
  ZQ_DOMAIN* dom_[3] = {};
};

// The members of an integer set value in its order, "0 1 2" ("" when empty), whether the host
// holds it as a range or member by member.
inline std::string Members(const SUValue& value) {
  std::string out;
  for (int p = 0, n = value.SetSize(); p < n; ++p) out += (p ? " " : "") + std::to_string(value.Integer(p));
  return out;
}
inline std::string Members(const ZQ_Set& set) { return Members(set.v()); }

}  // namespace d3test
