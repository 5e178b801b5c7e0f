// The twenty numbered statements: their sequence, the index sets they give for each switch, the
// derivative orders they copy, and programs that cannot finish.
#include <climits>
#include <string>
#include <vector>

#include "dist2d_support.h"

namespace {

using d2test::Axis;
using d2test::Grid;
using d2test::Items;
using V = std::vector<int>;

class Statements2D : public HostTest {};

// The member each statement 1 to 20 assigns.
std::vector<const ZQ_VarParamProp*> Targets(ZQ_DISTRIBUTION2D& d) {
  return {&d.ZQ_VALUE_SET1, &d.ZQ_VALUE_SET2, &d.ZQ_DDX_SET1,   &d.ZQ_DDX_SET2,   &d.ZQ_DDY_SET1,
          &d.ZQ_DDY_SET2,   &d.ZQ_D2DX2_SET1, &d.ZQ_D2DX2_SET2, &d.ZQ_D2DY2_SET1, &d.ZQ_IDX_SET1,
          &d.ZQ_IDX_SET2,   &d.ZQ_IDY_SET1,   &d.ZQ_IDY_SET2,   &d.ZQ_IDXDY_SET1, &d.ZQ_IDXDY_SET2,
          &d.HIGHESTORDERXDERIVATIVE,         &d.HIGHESTORDERYDERIVATIVE,
          &d.HIGHESTORDERXDERIVATIVEUSED,     &d.HIGHESTORDERYDERIVATIVEUSED, &d.INTEGRALS};
}

// One call: the base once with a - 1, sets 1 to 15 (pass 0), parameters 16 to 20, sets 1 to 15
// (pass 1); every value carries b, a and its number; the base's status comes back whatever it is.
TEST_F(Statements2D, SequenceAndStatus) {
  for (long base : {0L, -7L, 5L}) {
    SCOPED_TRACE(base);
    Grid g;
    g.Set({}, {});
    ZQ_DISTRIBUTION2D& d = g.Dist();
    davavi_test::Reset();
    davavi_test::SetBaseAssignmentStatus(base);
    EXPECT_EQ(d.ExecuteAssignments(5, 9), base);
    int baseCalls = 0;
    for (const auto& h : davavi_test::HostCalls())
      if (h.op == "ExecuteAssignments" && h.object == static_cast<const void*>(&d)) {
        ++baseCalls;
        EXPECT_EQ(h.a, 4);
        EXPECT_EQ(h.b, 9);
      }
    EXPECT_EQ(baseCalls, 1);
    const auto& log = davavi_test::Assignments();
    ASSERT_EQ(log.size(), 35u);
    const auto targets = Targets(d);
    for (std::size_t r = 0; r < log.size(); ++r) {
      const int k = r < 15 ? static_cast<int>(r) + 1 : r < 20 ? static_cast<int>(r) + 1 : static_cast<int>(r) - 19;
      const bool indexSet = k <= 15;
      SCOPED_TRACE(r);
      EXPECT_EQ(log[r].k, k);
      EXPECT_EQ(log[r].target, targets[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(log[r].indexSet, indexSet);
      if (indexSet) {
        EXPECT_EQ(log[r].pass, r < 15 ? 0 : 1);
      }
      EXPECT_EQ(log[r].b, 9u);
      EXPECT_EQ(log[r].a, 5u);
    }
  }
}

// The keys that no switch touches: every y key and the x key of VALUE.
TEST_F(Statements2D, UnswitchedKeys) {
  Grid g;
  g.Set({.end = 5, .interior = {1, 2, 4}, .order = 0}, {.end = 3, .interior = {2}, .order = 0});
  ZQ_DISTRIBUTION2D& d = g.Dist();
  d.ExecuteAssignments(1, 1);
  EXPECT_EQ(Items(d.ZQ_VALUE_SET1.v()), (V{0, 1, 2, 3, 4, 5}));
  for (ZQ_INTEGERSET* set : {&d.ZQ_VALUE_SET2, &d.ZQ_DDX_SET2, &d.ZQ_DDY_SET2, &d.ZQ_IDX_SET2, &d.ZQ_IDY_SET2,
                             &d.ZQ_IDXDY_SET2})
    EXPECT_EQ(Items(set->v()), (V{0, 1, 2, 3}));
  // {0} ∪ IY ∪ {EY}: the inner node 1 that IY leaves out stays out.
  EXPECT_EQ(Items(d.ZQ_D2DX2_SET2.v()), (V{0, 2, 3}));
}

struct SwitchCase {
  const char* name;
  Axis x;
  int yOrder;
  const char* integrals;  // items each closed by a quote, fixed by the user; null: statement 20's "None"
  V ddx, ddy, d2dx2, d2dy2, idx, idy, idxdy;
};

// The x keys that the orders in use and the requested integrals switch. x: end 4, inner nodes
// {1, 3} (a junction at 2), so {0} ∪ IX ∪ {EX} is {0, 1, 3, 4}.
const Axis kX{.end = 4, .interior = {1, 3}, .order = 0};
Axis XOrder(int order) {
  Axis a = kX;
  a.order = order;
  return a;
}
const V kAll{0, 1, 2, 3, 4};

const SwitchCase kSwitchCases[] = {
    {"NothingInUse", XOrder(0), 0, nullptr, {0}, {0}, {}, {0}, {}, {}, {}},
    {"FirstOrders_Idx", XOrder(1), 1, "idx\"", kAll, kAll, {}, {0}, kAll, {}, {}},
    {"SecondOrderX_Idy", XOrder(2), 1, "idy\"", kAll, kAll, {1, 3}, {0}, {}, kAll, {}},
    {"SecondOrderY_IdxdyAlone", XOrder(1), 2, "idxdy\"", kAll, kAll, {}, {0, 1, 3, 4}, kAll, {}, kAll},
    {"SecondOrders_AllIntegrals", XOrder(2), 2, "idx\"idy\"idxdy\"", kAll, kAll, {1, 3}, {0, 1, 3, 4}, kAll, kAll,
     kAll},
    {"HigherOrders_UpperCaseIdy", XOrder(3), 5, "IDY\"", kAll, kAll, {1, 3}, {0, 1, 3, 4}, {}, kAll, {}},
    {"YOrderOnly", XOrder(0), 2, "idx\"", {0}, kAll, {}, {0, 1, 3, 4}, kAll, {}, {}},
    {"SingleXNode_NoIntegrals", {.end = 0, .interior = {}, .order = 2}, 2, nullptr, {0}, {0}, {}, {0}, {0}, {0},
     {0}},
};

class Switches2D : public HostTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switches2D, XKeysFollowOrdersAndIntegrals) {
  const SwitchCase& c = GetParam();
  Grid g;
  g.Set(c.x, {.end = 2, .interior = {1}, .order = c.yOrder});
  ZQ_DISTRIBUTION2D& d = g.Dist();
  if (c.integrals) davavi_test::UserSet(d.INTEGRALS, ZQ_StrSetValue(c.integrals));
  EXPECT_EQ(d.ExecuteAssignments(1, 1), 0);
  EXPECT_EQ(Items(d.ZQ_DDX_SET1.v()), c.ddx);
  EXPECT_EQ(Items(d.ZQ_DDY_SET1.v()), c.ddy);
  EXPECT_EQ(Items(d.ZQ_D2DX2_SET1.v()), c.d2dx2);
  EXPECT_EQ(Items(d.ZQ_D2DY2_SET1.v()), c.d2dy2);
  EXPECT_EQ(Items(d.ZQ_IDX_SET1.v()), c.idx);
  EXPECT_EQ(Items(d.ZQ_IDY_SET1.v()), c.idy);
  EXPECT_EQ(Items(d.ZQ_IDXDY_SET1.v()), c.idxdy);
}

INSTANTIATE_TEST_SUITE_P(Cases, Switches2D, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Statements 16 to 20 copy the domains' orders, then the orders in use from those just assigned;
// the first run of the sets sees the values from before, the second those after.
TEST_F(Statements2D, ParametersAndTheTwoRuns) {
  Grid g;
  g.Set({.end = 3, .interior = {1, 2}, .order = 3}, {.end = 2, .interior = {1}, .order = 2});
  ZQ_DISTRIBUTION2D& d = g.Dist();
  d.HIGHESTORDERXDERIVATIVEUSED.SetCurrentValue(0.0);
  d.HIGHESTORDERYDERIVATIVEUSED.SetCurrentValue(0.0);
  d.INTEGRALS.SetCurrentValue(ZQ_StrSetValue("idy\""));
  davavi_test::Reset();
  d.ExecuteAssignments(2, 3);
  const auto& log = davavi_test::Assignments();
  ASSERT_EQ(log.size(), 35u);
  EXPECT_EQ(davavi_test::IntValue(log[15].value), 3);
  EXPECT_EQ(davavi_test::IntValue(log[16].value), 2);
  EXPECT_EQ(davavi_test::IntValue(log[17].value), 3);
  EXPECT_EQ(davavi_test::IntValue(log[18].value), 2);
  EXPECT_STREQ(davavi_test::StrValue(log[19].value), "None");
  // Statements 3, 9 and 12 in the first run and in the second.
  EXPECT_EQ(Items(log[2].value), V{0});
  EXPECT_EQ(Items(log[22].value), (V{0, 1, 2, 3}));
  EXPECT_EQ(Items(log[8].value), V{0});
  EXPECT_EQ(Items(log[28].value), (V{0, 1, 2, 3}));
  EXPECT_EQ(Items(log[11].value), (V{0, 1, 2, 3}));
  EXPECT_TRUE(Items(log[31].value).empty());
  // An order in use that the user fixed is kept against statement 18.
  davavi_test::UserSetInt(d.HIGHESTORDERXDERIVATIVEUSED, 1);
  d.ExecuteAssignments(2, 3);
  EXPECT_EQ(d.HIGHESTORDERXDERIVATIVE.v(), 3);
  EXPECT_EQ(d.HIGHESTORDERXDERIVATIVEUSED.v(), 1);
  EXPECT_TRUE(Items(d.ZQ_D2DX2_SET1.v()).empty());
}

// Domains placed by their own assignments: the second-derivative keys leave out the junctions of
// the finite-difference sections and the element boundaries of the collocation elements.
TEST_F(Statements2D, PlacedDomains) {
  Grid g;
  g.Place(g.X(), "OCFE2", 1, 2);
  g.Place(g.Y(), "CFD2", 2, 2);
  ZQ_DISTRIBUTION2D& d = g.Dist();
  d.ExecuteAssignments(1, 1);
  const int ex = g.X().ENDNODE.v();
  const int ey = g.Y().ENDNODE.v();
  const int junction = (*g.Y().SECTION)(2).BASE.v();
  ASSERT_GT(ex, 2);
  ASSERT_TRUE(junction > 0 && junction < ey);
  V odd, ends;
  for (int i = 0; i <= ex; ++i) {
    if (i % 2 == 1) odd.push_back(i);
    if (i % 2 == 1 || i == 0 || i == ex) ends.push_back(i);
  }
  V yKeys;
  for (int j = 0; j <= ey; ++j)
    if (j != junction) yKeys.push_back(j);
  EXPECT_EQ(Items(d.ZQ_D2DX2_SET1.v()), odd);
  EXPECT_EQ(Items(d.ZQ_D2DY2_SET1.v()), ends);
  EXPECT_EQ(Items(d.ZQ_D2DX2_SET2.v()), yKeys);
}

// Without both domains the statements have nothing to read: the base's part alone.
TEST_F(Statements2D, UnlinkedDomains) {
  for (int unlinked : {1, 2, 3}) {
    SCOPED_TRACE(unlinked);
    Grid g;
    g.Set({}, {});
    ZQ_DISTRIBUTION2D& d = g.Dist();
    if (unlinked & 1) davavi_test::SetExternalLink(d.XDOMAIN, nullptr);
    if (unlinked & 2) davavi_test::SetExternalLink(d.YDOMAIN, nullptr);
    davavi_test::Reset();
    davavi_test::SetBaseAssignmentStatus(3);
    EXPECT_EQ(d.ExecuteAssignments(2, 2), 3);
    EXPECT_TRUE(davavi_test::Assignments().empty());
  }
}

struct OverflowCase {
  const char* name;
  int xEnd;
  const char* integrals;
  long base;
  long expected;          // 1: the base's status comes back
  std::size_t handedOver;  // values handed to the host before the program stopped
};

// m * EX is formed in 64 bits. A bound beyond int (EX = INT_MIN with an integral not requested)
// is never handed over: the program stops there and reports a negative status, the base's own
// when that is already negative.
const OverflowCase kOverflowCases[] = {
    {"IntMinNoIntegrals", INT_MIN, nullptr, 0, -1, 9},
    {"IntMinNoIntegrals_BaseFailed", INT_MIN, nullptr, -7, -7, 9},
    {"IntMinNoIntegrals_BasePositive", INT_MIN, nullptr, 5, -1, 9},
    {"IntMinIdxOnly", INT_MIN, "idx\"", 0, -1, 11},
    {"IntMinAllIntegrals", INT_MIN, "idx\"idy\"idxdy\"", 4, 4, 35},
    {"IntMaxNoIntegrals", INT_MAX, nullptr, 0, 0, 35},
};

class Overflow2D : public HostTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(Overflow2D, KeysBeyondIntAreNeverFormed) {
  const OverflowCase& c = GetParam();
  Grid g;
  g.Set({.end = c.xEnd, .interior = {1}, .order = 1}, {});
  ZQ_DISTRIBUTION2D& d = g.Dist();
  if (c.integrals) davavi_test::UserSet(d.INTEGRALS, ZQ_StrSetValue(c.integrals));
  davavi_test::Reset();
  davavi_test::SetBaseAssignmentStatus(c.base);
  EXPECT_EQ(d.ExecuteAssignments(1, 1), c.expected);
  const auto& log = davavi_test::Assignments();
  EXPECT_EQ(log.size(), c.handedOver);
  for (std::size_t r = 0; r < log.size() && r < 15; ++r) EXPECT_EQ(log[r].k, static_cast<int>(r) + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Overflow2D, ::testing::ValuesIn(kOverflowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
