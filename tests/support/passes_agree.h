// Both equation passes of a distribution, and the check that they describe the same system: the
// k-th declaration and the k-th registration are one instance (group, and non-zeros that are the
// residual's variable leaves in order, none twice), every stream is one tree carrying its
// instance's index, and the counts and bookkeeping add up.
//
// Road: Structure(), Expressions(), Dist() (with LocalEquationCount and LocalNonZeroCount),
// PatternUsed(), StructureResult() and ExpressionResult() after both passes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "host/standin/standin.h"

namespace disttest {

// What a road keeps of both passes: their results and the pattern buffer, which stays the
// host's while the road lives.
class PassRecord {
 public:
  int StructureResult() const { return structure_; }
  int ExpressionResult() const { return expression_; }
  long PatternUsed() const { return patternUsed_; }

 protected:
  // SetUpEquations, then JacPattern into a fresh pattern buffer of `size` entries.
  template <class Dist>
  void RunPasses(Dist& dist, std::size_t size = std::size_t{1} << 20) {
    structure_ = dist.SetUpEquations();
    pattern_.assign(size, 0);
    davavi_test::SetPatternBuffer(pattern_.data(), pattern_.data() + pattern_.size());
    __int64* first = pattern_.data();
    __int64* second = pattern_.data();
    expression_ = dist.JacPattern(first, second, nullptr);
    patternUsed_ = first - pattern_.data();
  }

 private:
  std::vector<__int64> pattern_;
  int structure_ = 0, expression_ = 0;
  long patternUsed_ = 0;  // pattern entries the expression pass wrote
};

template <class Road>
void ExpectPassesAgree(Road& road, int baseCount = 0) {
  const auto& st = road.Structure();
  const auto& ex = road.Expressions();
  ASSERT_EQ(st.size(), ex.size());
  long nonzeros = 0;
  for (std::size_t k = 0; k < st.size(); ++k) {
    EXPECT_EQ(st[k].group, ex[k].group) << k;
    EXPECT_EQ(st[k].nonzeros, davavi_test::Leaves(ex[k])) << k;
    // No term twice in one instance: distinct keys name distinct elements.
    std::set<const ZQ_VarParam*> distinct(st[k].nonzeros.begin(), st[k].nonzeros.end());
    EXPECT_EQ(distinct.size(), st[k].nonzeros.size()) << k;
    EXPECT_EQ(ex[k].index, baseCount + static_cast<int>(k));
    EXPECT_TRUE(davavi_test::IsSingleTree(ex[k])) << k;
    for (const auto& t : ex[k].stream) EXPECT_EQ(t.index, ex[k].index);
    nonzeros += static_cast<long>(st[k].nonzeros.size());
  }
  EXPECT_EQ(road.Dist().LocalEquationCount, static_cast<std::int64_t>(st.size()));
  EXPECT_EQ(road.Dist().LocalNonZeroCount, nonzeros);
  EXPECT_EQ(road.PatternUsed(), nonzeros);
  EXPECT_EQ(road.StructureResult(), baseCount + static_cast<int>(st.size()));
  EXPECT_EQ(road.ExpressionResult(), baseCount + static_cast<int>(ex.size()));
}

}  // namespace disttest
