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

#include "host/davavi.h"

namespace disttest {

struct PassResults {
  int structure = 0, expression = 0;
  long patternUsed = 0;  // pattern entries the expression pass wrote
};

// SetUpEquations, then JacPattern into a fresh pattern buffer of `size` entries, which stays the
// host's buffer while `pattern` lives.
template <class Dist>
PassResults RunPasses(Dist& dist, std::vector<__int64>& pattern, std::size_t size = std::size_t{1} << 20) {
  PassResults r;
  r.structure = dist.SetUpEquations();
  pattern.assign(size, 0);
  davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
  __int64* first = pattern.data();
  __int64* second = pattern.data();
  r.expression = dist.JacPattern(first, second, nullptr);
  r.patternUsed = first - pattern.data();
  return r;
}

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
