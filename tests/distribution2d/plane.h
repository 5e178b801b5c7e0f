// A distribution over two domains whose data are set directly (support/axes.h), with exact node
// positions, taken through its assignments, SetDims and both equation passes; every term the
// passes can name is known by its array, keys and meaning.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distribution2d/distribution2d.h"
#include "distribution2d/links2d.h"
#include "host/davavi.h"
#include "support/axes.h"

namespace d2test {

class Plane {
 public:
  // `integrals`: the INTEGRALS value, names each closed by a quote ("idx\"idy\"").
  Plane(const disttest::AxisData& x, const disttest::AxisData& y, const char* integrals)
      : x_(x), y_(y) {
    dist_ = static_cast<ZQ_DISTRIBUTION2D*>(DISTRIBUTION2DFactory());
    dist_->XDOMAIN.SetExternalLink(&x_.Domain());
    dist_->YDOMAIN.SetExternalLink(&y_.Domain());
    if (integrals) dist_->INTEGRALS.UserSet(ZQ_StrSetValue(integrals));
    dist_->ExecuteAssignments(1, 1);
    dist_->SetDims();
    structure_ = dist_->SetUpEquations();
    std::vector<__int64> pattern(1 << 20);
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    expression_ = dist_->JacPattern(first, second, nullptr);
    davavi_test::SetPatternBuffer(nullptr, nullptr);
    using disttest::Derivative;
    using disttest::Integral;
    terms_.Add<2>("VALUE", *zq::d2::ValueArray(*dist_), disttest::Value());
    terms_.Add<2>("DDX", static_cast<ZQ_BASE_II&>(dist_->DDX), Derivative(0, 1));
    terms_.Add<2>("DDY", static_cast<ZQ_BASE_II&>(dist_->DDY), Derivative(1, 1));
    terms_.Add<2>("D2DX2", static_cast<ZQ_BASE_II&>(dist_->D2DX2), Derivative(0, 2));
    terms_.Add<2>("D2DY2", static_cast<ZQ_BASE_II&>(dist_->D2DY2), Derivative(1, 2));
    terms_.Add<2>("IDX", static_cast<ZQ_BASE_II&>(dist_->IDX), Integral({0}));
    terms_.Add<2>("IDY", static_cast<ZQ_BASE_II&>(dist_->IDY), Integral({1}));
    terms_.Add<2>("IDXDY", static_cast<ZQ_BASE_II&>(dist_->IDXDY), Integral({0, 1}));
    terms_.AddLengths(0, x_.Domain());
    terms_.AddLengths(1, y_.Domain());
  }
  ~Plane() { dist_->Release(); }
  Plane(const Plane&) = delete;
  Plane& operator=(const Plane&) = delete;

  int StructureResult() const { return structure_; }
  int ExpressionResult() const { return expression_; }
  const davavi::EquationRecord& Record() const { return *dist_->RecordIfAny(); }
  const std::vector<davavi::ExpressionInstance>& Expressions() const { return Record().expressions; }
  const disttest::Terms& Terms() const { return terms_; }
  std::vector<const disttest::DomainData*> Axes() const { return {&x_, &y_}; }
  const disttest::DomainData& X() const { return x_; }
  const disttest::DomainData& Y() const { return y_; }

  // Both passes describe the same instances: same count, and each one's non-zeros are its
  // residual's terms in order.
  void ExpectPassesAgree() const {
    const auto& st = Record().structure;
    const auto& ex = Expressions();
    ASSERT_EQ(st.size(), ex.size());
    for (std::size_t k = 0; k < ex.size(); ++k) {
      const auto leaves = davavi_test::Leaves(ex[k]);
      ASSERT_EQ(std::vector<const ZQ_VarParam*>(leaves.begin(), leaves.end()),
                std::vector<const ZQ_VarParam*>(st[k].nonzeros.begin(), st[k].nonzeros.end()))
          << ex[k].name << " instance " << k;
      ASSERT_EQ(st[k].group, ex[k].group) << ex[k].name << " instance " << k;
    }
  }

 private:
  disttest::DomainData x_;
  disttest::DomainData y_;
  ZQ_DISTRIBUTION2D* dist_ = nullptr;
  int structure_ = 0;
  int expression_ = 0;
  disttest::Terms terms_;
};

// The ten methods, each with the template numbers of its two blocks (templates 1 to 4, the
// integral starts, come with every method).
struct MethodBlock {
  const char* method;
  int first, last;
};
inline const std::vector<MethodBlock>& Blocks() {
  static const std::vector<MethodBlock> b = {
      {"BFD1", 5, 15},    {"BFD2", 16, 31},   {"FFD1", 32, 42},   {"FFD2", 43, 58},    {"CFD2", 59, 76},
      {"CFD4", 77, 116},  {"UBFD4", 117, 146}, {"OCFE2", 147, 168}, {"OCFE3", 169, 197}, {"OCFE4", 198, 233},
  };
  return b;
}

}  // namespace d2test
