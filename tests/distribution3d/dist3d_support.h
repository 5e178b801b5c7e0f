// Support for the tests of the three-dimensional distribution: a distribution on three domains
// whose node numbering the test states directly (Grid), the host's assignment log read back, and
// one taken through its passes over domains with exact node positions (Road).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "distribution3d/distribution3d.h"
#include "domains/domain.h"
#include "host/standin/standin.h"
#include "support/axes.h"
#include "support/host_fixture.h"
#include "support/passes_agree.h"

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
      davavi_test::UserSetInt(dom_[a]->ENDNODE, axes[a]->end);
      davavi_test::UserSet(dom_[a]->INTERIOR, ZQ_IntSetValue(axes[a]->interior.c_str()));
      davavi_test::UserSetInt(dom_[a]->HIGHESTORDERDERIVATIVE, axes[a]->order);
      davavi_test::SetExternalLink(*(refs[a]), dom_[a]);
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

// All seven integrals.
inline constexpr const char* kAllIntegrals = "idx idy idz idxdy idxdz idydz idxdydz";

// A distribution over three domains whose sections and exact node positions are set directly
// (support/axes.h), assigned and bound; the passes when asked for, with every term they recorded
// named by its array and keys.
class Road : public disttest::PassRecord {
 public:
  // integrals: the INTEGRALS names blank-separated ("idx idxdy"), or null for the default.
  Road(const disttest::AxisData& x, const disttest::AxisData& y, const disttest::AxisData& z,
       const char* integrals = kAllIntegrals) {
    const disttest::AxisData* data[3] = {&x, &y, &z};
    for (int a = 0; a < 3; ++a) axes_[a] = std::make_unique<disttest::DomainData>(*data[a]);
    dist_ = static_cast<ZQ_DISTRIBUTION3D*>(DISTRIBUTION3DFactory());
    davavi_test::SetExternalLink(dist_->XDOMAIN, &axes_[0]->Domain());
    davavi_test::SetExternalLink(dist_->YDOMAIN, &axes_[1]->Domain());
    davavi_test::SetExternalLink(dist_->ZDOMAIN, &axes_[2]->Domain());
    if (integrals) davavi_test::UserSet(dist_->INTEGRALS, ZQ_StrSetValue(disttest::SetLiteral(integrals).c_str()));
    dist_->ExecuteAssignments(1, 1);
    dist_->SetDims();
  }
  ~Road() {
    dist_->Release();
    for (auto& a : axes_) a.reset();
  }
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  // Both passes, then every term they named.
  void Passes() {
    RunPasses(*dist_);
    using Values = ZQ_DISTRIBUTION3D::Values;
    if (ZQ_Type* v = dist_->VALUE.VirtualLink()) terms_.Add<3>("VALUE", *static_cast<Values*>(v), disttest::Value());
    terms_.Add<3>("DDX", dist_->DDX, disttest::Derivative(0, 1));
    terms_.Add<3>("DDY", dist_->DDY, disttest::Derivative(1, 1));
    terms_.Add<3>("DDZ", dist_->DDZ, disttest::Derivative(2, 1));
    terms_.Add<3>("D2DX2", dist_->D2DX2, disttest::Derivative(0, 2));
    terms_.Add<3>("D2DY2", dist_->D2DY2, disttest::Derivative(1, 2));
    terms_.Add<3>("D2DZ2", dist_->D2DZ2, disttest::Derivative(2, 2));
    terms_.Add<3>("IDX", dist_->IDX, disttest::Integral({0}));
    terms_.Add<3>("IDY", dist_->IDY, disttest::Integral({1}));
    terms_.Add<3>("IDZ", dist_->IDZ, disttest::Integral({2}));
    terms_.Add<3>("IDXDY", dist_->IDXDY, disttest::Integral({0, 1}));
    terms_.Add<3>("IDXDZ", dist_->IDXDZ, disttest::Integral({0, 2}));
    terms_.Add<3>("IDYDZ", dist_->IDYDZ, disttest::Integral({1, 2}));
    terms_.Add<3>("IDXDYDZ", dist_->IDXDYDZ, disttest::Integral({0, 1, 2}));
    for (int a = 0; a < 3; ++a) terms_.AddLengths(a, axes_[a]->Domain());
  }

  // Both passes, which must succeed within the pattern buffer.
  void PassesSucceed() {
    Passes();
    EXPECT_GE(StructureResult(), 0);
    EXPECT_GE(ExpressionResult(), 0);
    EXPECT_EQ(davavi_test::PatternOverflows(), 0);
  }

  ZQ_DISTRIBUTION3D& Dist() { return *dist_; }
  const davavi::EquationRecord& Record() const { return *davavi_test::RecordIfAny(*dist_); }
  const std::vector<davavi::StructureInstance>& Structure() const { return Record().structure; }
  const std::vector<davavi::ExpressionInstance>& Expressions() const { return Record().expressions; }
  const disttest::Terms& Terms() const { return terms_; }
  const disttest::Term& Of(const ZQ_VarParam* p) const { return terms_.Of(p); }
  std::string Name(const ZQ_VarParam* p) const { return terms_.Name(p, 3); }
  // The term an instance defines: its first leaf.
  std::string Defines(const davavi::ExpressionInstance& e) const { return Name(davavi_test::Leaves(e).front()); }
  const disttest::DomainData& Axis(int a) const { return *axes_[a]; }
  std::vector<const disttest::DomainData*> Axes() const { return {axes_[0].get(), axes_[1].get(), axes_[2].get()}; }
  // The residual in infix with terms named "DDX(1,0,2)", "h(1)".
  std::string Infix(const davavi::ExpressionInstance& e) const {
    return davavi_test::Infix(e, [&](const ZQ_VarParam* p) { return Name(p); });
  }
  static int Template(const davavi::ExpressionInstance& e) { return std::stoi(e.name.substr(6)); }

 private:
  std::unique_ptr<disttest::DomainData> axes_[3];
  ZQ_DISTRIBUTION3D* dist_ = nullptr;
  disttest::Terms terms_;
};

}  // namespace d3test
