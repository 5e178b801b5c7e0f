// A distribution over three domains whose sections and exact node positions are set directly
// (support/axes.h), taken through its assignments, SetDims and both equation passes, with every
// term it recorded named by its array and keys.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "distribution3d/distribution3d.h"
#include "support/axes.h"
#include "support/passes_agree.h"

namespace box3d {

// All seven integrals.
inline constexpr const char* kAllIntegrals = "idx\"idy\"idz\"idxdy\"idxdz\"idydz\"idxdydz\"";

// Assigned and bound; the passes when asked for.
class Road : public disttest::PassRecord {
 public:
  // integrals: the INTEGRALS value, names each closed by a quote, or null for the default.
  Road(const disttest::AxisData& x, const disttest::AxisData& y, const disttest::AxisData& z,
       const char* integrals = kAllIntegrals) {
    const disttest::AxisData* data[3] = {&x, &y, &z};
    for (int a = 0; a < 3; ++a) axes_[a] = std::make_unique<disttest::DomainData>(*data[a]);
    dist_ = static_cast<ZQ_DISTRIBUTION3D*>(DISTRIBUTION3DFactory());
    dist_->XDOMAIN.SetExternalLink(&axes_[0]->Domain());
    dist_->YDOMAIN.SetExternalLink(&axes_[1]->Domain());
    dist_->ZDOMAIN.SetExternalLink(&axes_[2]->Domain());
    if (integrals) dist_->INTEGRALS.UserSet(ZQ_StrSetValue(integrals));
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

  ZQ_DISTRIBUTION3D& Dist() { return *dist_; }
  const davavi::EquationRecord& Record() const { return *dist_->RecordIfAny(); }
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

// A road taken through both passes, which succeed within the pattern buffer.
class Box : public Road {
 public:
  Box(const disttest::AxisData& x, const disttest::AxisData& y, const disttest::AxisData& z,
      const char* integrals = kAllIntegrals)
      : Road(x, y, z, integrals) {
    Passes();
    EXPECT_GE(StructureResult(), 0);
    EXPECT_GE(ExpressionResult(), 0);
    EXPECT_EQ(davavi_test::PatternOverflows(), 0);
  }
};

}  // namespace box3d
