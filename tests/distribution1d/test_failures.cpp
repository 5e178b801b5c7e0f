// A distribution whose assignments could not finish fails its equation passes, and the host's
// records running out of memory end a pass with a negative status, never an exception.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "dist1d_support.h"

namespace {

using d1test::Request;
using d1test::Road;

TEST(UnfinishedAssignments, FailBothEquationPasses) {
  Road road(Request("CFD4", 1, "Backward", 1, false));
  // Without the integral, the integral's key set reaches to -ENDNODE, beyond int at INT_MIN.
  davavi_test::UserSetInt(road.Domain().ENDNODE, INT_MIN);
  EXPECT_LT(road.Dist().ExecuteAssignments(1, 1), 0);
  road.Dist().SetDims();
  EXPECT_LT(road.Dist().SetUpEquations(), 0);
  __int64 pattern[16] = {};
  __int64* first = pattern;
  __int64* second = pattern;
  EXPECT_LT(road.Dist().JacPattern(first, second, nullptr), 0);
  EXPECT_EQ(first, pattern) << "no term of a failed pass";
}

TEST(UnfinishedAssignments, ALaterRunThatFinishesClearsThem) {
  Road road(Request("BFD1", 1, "Backward", 1, false));
  const int equations = road.Dist().SetUpEquations();
  ASSERT_GT(equations, 0);
  davavi_test::UserSetInt(road.Domain().ENDNODE, INT_MIN);
  ASSERT_LT(road.Dist().ExecuteAssignments(1, 1), 0);
  davavi_test::UserSetInt(road.Domain().ENDNODE, 8);
  EXPECT_EQ(road.Dist().ExecuteAssignments(1, 1), 0);
  road.Dist().SetDims();
  EXPECT_EQ(road.Dist().SetUpEquations(), equations);
}

// The state travels with assignment: a copy of an unfinished run fails its passes as the
// source does, and a copy of a finished one makes the same equations.
TEST(UnfinishedAssignments, TravelWithAssignment) {
  Road failed(Request("BFD1", 1, "Backward", 1, false));
  davavi_test::UserSetInt(failed.Domain().ENDNODE, INT_MIN);
  ASSERT_LT(failed.Dist().ExecuteAssignments(1, 1), 0);
  Road done(Request("BFD1", 1, "Backward", 1, false));
  const int equations = done.Dist().SetUpEquations();
  ASSERT_GT(equations, 0);

  Road target(Request("BFD1", 1, "Backward", 1, false));
  target.Dist() = failed.Dist();
  target.Dist().SetDims();
  EXPECT_LT(target.Dist().SetUpEquations(), 0);
  failed.Dist() = done.Dist();
  failed.Dist().SetDims();
  EXPECT_EQ(failed.Dist().SetUpEquations(), equations);
}

// Every host call the passes make may find the host's records without memory.
TEST(HostRecordsWithoutMemory, EndEveryPassWithANegativeStatus) {
  struct Step {
    const char* name;
    std::function<long(ZQ_DISTRIBUTION1D&)> run;
  };
  const Step steps[] = {
      {"assignments", [](ZQ_DISTRIBUTION1D& d) { return d.ExecuteAssignments(1, 1); }},
      {"structure", [](ZQ_DISTRIBUTION1D& d) { return static_cast<long>(d.SetUpEquations()); }},
      {"expressions",
       [](ZQ_DISTRIBUTION1D& d) {
         __int64 pattern[1024] = {};
         __int64* first = pattern;
         __int64* second = pattern;
         return static_cast<long>(d.JacPattern(first, second, nullptr));
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Road road(Request("OCFE3", 3, "Backward", 2));
    davavi_test::Reset();  // empty logs: their next entry needs memory
    davavi_test::SetMemoryBudget(1);
    long status = 0;
    EXPECT_NO_THROW(status = step.run(road.Dist()));
    davavi_test::SetMemoryBudget(0);
    EXPECT_LT(status, 0);
    EXPECT_EQ(step.run(road.Dist()) < 0, false) << "the same call succeeds with memory";
  }
}

}  // namespace
