// The road of one request with the host allocator failing at each of its allocations in turn:
// nothing crashes or leaks, creation gives null or a whole object, and no step that could not
// finish reports success.
#include <vector>

#include "dist2d_support.h"

namespace {

class Memory2D : public HostTest {};

// The counts both passes return on the whole road.
int g_fullStructure = 0;
int g_fullExpression = 0;

// Two placed domains and a distribution with every integral, linked, assigned, bound and taken
// through both passes. Returns the allocations it asked for.
long Road(bool check) {
  const long before = davavi_test::AllocationCalls();
  auto* x = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
  auto* y = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
  auto* d = static_cast<ZQ_DISTRIBUTION2D*>(DISTRIBUTION2DFactory());
  if (x && y && d) {
    auto place = [](ZQ_DOMAIN& dom, const char* method, int sections) {
      davavi_test::UserSet(dom.DISCRETIZATIONMETHOD, method);
      davavi_test::UserSetInt(dom.NUMSECTIONS, sections);
      davavi_test::UserSetInt(dom.HIGHESTORDERDERIVATIVE, 2);
      dom.ExecuteAssignments(1, 1);
      dom.ExecuteAssignments(1, 1);
      dom.SetDims();
    };
    place(*x, "CFD4", 2);
    place(*y, "OCFE3", 1);
    davavi_test::SetExternalLink(d->XDOMAIN, x);
    davavi_test::SetExternalLink(d->YDOMAIN, y);
    davavi_test::UserSet(d->INTEGRALS, ZQ_StrSetValue("idx\"idy\"idxdy\""));
    davavi_test::Reset();
    const long status = d->ExecuteAssignments(1, 1);
    if (check) {
      // Finished and reported as such, or reported as failed.
      EXPECT_TRUE(status < 0 || (status == 0 && davavi_test::Assignments().size() == 35u)) << status;
    }
    d->SetDims();
    const int n = d->SetUpEquations();
    std::vector<__int64> pattern(1 << 16);
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    const int m = d->JacPattern(first, second, nullptr);
    if (check) {
      // The whole system, or a failure; never a part of it reported as complete.
      EXPECT_TRUE(n < 0 || n == g_fullStructure) << n;
      EXPECT_TRUE(m < 0 || m == g_fullExpression) << m;
    } else {
      g_fullStructure = n;
      g_fullExpression = m;
    }
  }
  if (d) {
    if (check) {
      EXPECT_EQ(davavi_test::RefCount(*d), 1);
    }
    d->Release();
  }
  if (y) y->Release();
  if (x) x->Release();
  return davavi_test::AllocationCalls() - before;
}

TEST_F(Memory2D, EachAllocationOfTheRoadFailingInTurn) {
  const long calls = Road(false);
  ASSERT_GT(calls, 3);
  ASSERT_GT(g_fullStructure, 0);
  ASSERT_EQ(g_fullExpression, g_fullStructure);
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    const long live = davavi_test::LiveBlocks();
    davavi_test::FailAllocationAt(n);
    Road(true);
    davavi_test::FailAllocationAt(0);
    EXPECT_EQ(davavi_test::LiveBlocks(), live);
  }
}

}  // namespace
