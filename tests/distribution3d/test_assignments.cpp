// The numbered statements in their two passes, the index sets they make from three domains, the
// derivative orders and the integrals, the fourteen array bindings, and what happens without a
// domain, without memory, or with an end node whose negation leaves int.
#include <climits>
#include <string>
#include <vector>

#include "dist3d_support.h"
#include "frame/isinset.h"

namespace {

using d3test::Axis;
using d3test::Grid;
using d3test::Members;

class Assignments3 : public HostTest {};

// x: 0..4 with inner nodes 1 and 3 (2 is an element boundary); y: 0..3, inner 1 and 2;
// z: 0..2 with no inner node. Closed x = 0 1 3 4, closed y = 0 1 2 3, closed z = 0 2.
Axis XAxis(int order) { return {4, "1 3", order}; }
Axis YAxis(int order) { return {3, "1 2", order}; }
Axis ZAxis(int order) { return {2, "", order}; }

// The x-key sets, which carry every switch: statements 4, 7, 10, 13, 16, 18, 20, 23, 26, 29,
// 32, 35 and 38.
struct Switches {
  std::string ddx, ddy, ddz, d2dx2, d2dy2, d2dz2;
  std::string idx, idy, idz, idxdy, idxdz, idydz, idxdydz;
};

Switches Read(ZQ_DISTRIBUTION3D& d) {
  return {Members(d.ZQ_DDX_SET1),   Members(d.ZQ_DDY_SET1),   Members(d.ZQ_DDZ_SET1),
          Members(d.ZQ_D2DX2_SET1), Members(d.ZQ_D2DY2_SET1), Members(d.ZQ_D2DZ2_SET1),
          Members(d.ZQ_IDX_SET1),   Members(d.ZQ_IDY_SET1),   Members(d.ZQ_IDZ_SET1),
          Members(d.ZQ_IDXDY_SET1), Members(d.ZQ_IDXDZ_SET1), Members(d.ZQ_IDYDZ_SET1),
          Members(d.ZQ_IDXDYDZ_SET1)};
}

void ExpectSwitches(const Switches& got, const Switches& want) {
  EXPECT_EQ(got.ddx, want.ddx) << "DDX";
  EXPECT_EQ(got.ddy, want.ddy) << "DDY";
  EXPECT_EQ(got.ddz, want.ddz) << "DDZ";
  EXPECT_EQ(got.d2dx2, want.d2dx2) << "D2DX2";
  EXPECT_EQ(got.d2dy2, want.d2dy2) << "D2DY2";
  EXPECT_EQ(got.d2dz2, want.d2dz2) << "D2DZ2";
  EXPECT_EQ(got.idx, want.idx) << "IDX";
  EXPECT_EQ(got.idy, want.idy) << "IDY";
  EXPECT_EQ(got.idz, want.idz) << "IDZ";
  EXPECT_EQ(got.idxdy, want.idxdy) << "IDXDY";
  EXPECT_EQ(got.idxdz, want.idxdz) << "IDXDZ";
  EXPECT_EQ(got.idydz, want.idydz) << "IDYDZ";
  EXPECT_EQ(got.idxdydz, want.idxdydz) << "IDXDYDZ";
}

const std::string kAllX = "0 1 2 3 4";
const std::string kClosedX = "0 1 3 4";

struct SwitchCase {
  const char* name;
  int ox, oy, oz;         // the domains' HIGHESTORDERDERIVATIVE
  const char* integrals;  // fixed by the user, as the host's set literal; null: assigned "None"
  Switches want;
};

const SwitchCase kSwitchCases[] = {
    {"FirstOrderNoIntegrals", 1, 1, 1, nullptr, {kAllX, kAllX, kAllX, "", "0", "0", "", "", "", "", "", "", ""}},
    {"SecondOrderEverywhere", 2, 2, 2, nullptr,
     {kAllX, kAllX, kAllX, "1 3", kClosedX, kClosedX, "", "", "", "", "", "", ""}},
    {"XOrderZeroOthersTwo", 0, 2, 2, nullptr,
     {"0", kAllX, kAllX, "", kClosedX, kClosedX, "", "", "", "", "", "", ""}},
    {"YOrderOneKeepsNodeZero", 2, 1, 2, nullptr,
     {kAllX, kAllX, kAllX, "1 3", "0", kClosedX, "", "", "", "", "", "", ""}},
    {"ZOrderZero", 1, 1, 0, nullptr, {kAllX, kAllX, "0", "", "0", "0", "", "", "", "", "", "", ""}},
    {"OrderThreeActsAsTwo", 3, 3, 3, nullptr,
     {kAllX, kAllX, kAllX, "1 3", kClosedX, kClosedX, "", "", "", "", "", "", ""}},
    {"NoneRequested", 1, 1, 1, "None\"", {kAllX, kAllX, kAllX, "", "0", "0", "", "", "", "", "", "", ""}},
    {"Idx", 1, 1, 1, "idx\"", {kAllX, kAllX, kAllX, "", "0", "0", kAllX, "", "", "", "", "", ""}},
    {"Idy", 1, 1, 1, "idy\"", {kAllX, kAllX, kAllX, "", "0", "0", "", kAllX, "", "", "", "", ""}},
    {"Idz", 1, 1, 1, "idz\"", {kAllX, kAllX, kAllX, "", "0", "0", "", "", kAllX, "", "", "", ""}},
    {"IdxdyAlsoIdx", 1, 1, 1, "idxdy\"", {kAllX, kAllX, kAllX, "", "0", "0", kAllX, "", "", kAllX, "", "", ""}},
    {"IdxdzAlsoIdx", 1, 1, 1, "idxdz\"", {kAllX, kAllX, kAllX, "", "0", "0", kAllX, "", "", "", kAllX, "", ""}},
    {"IdydzAlsoIdy", 1, 1, 1, "idydz\"", {kAllX, kAllX, kAllX, "", "0", "0", "", kAllX, "", "", "", kAllX, ""}},
    {"IdxdydzAlsoIdxAndIdxdy", 1, 1, 1, "idxdydz\"",
     {kAllX, kAllX, kAllX, "", "0", "0", kAllX, "", "", kAllX, "", "", kAllX}},
    {"IdzAndIdxdy", 1, 1, 1, "idz\"idxdy\"", {kAllX, kAllX, kAllX, "", "0", "0", kAllX, "", kAllX, kAllX, "", "", ""}},
    {"EveryName", 1, 1, 1, "idx\"idy\"idz\"idxdy\"idxdz\"idydz\"idxdydz\"",
     {kAllX, kAllX, kAllX, "", "0", "0", kAllX, kAllX, kAllX, kAllX, kAllX, kAllX, kAllX}},
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchSets : public Assignments3, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchSets, XKeysFollowOrdersAndIntegrals) {
  const SwitchCase& c = GetParam();
  Grid g(XAxis(c.ox), YAxis(c.oy), ZAxis(c.oz));
  ZQ_DISTRIBUTION3D& d = g.Dist();
  if (c.integrals) davavi_test::UserSet(d.INTEGRALS, ZQ_StrSetValue(c.integrals));
  EXPECT_EQ(d.ExecuteAssignments(1, 1), 0);
  ExpectSwitches(Read(d), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchSets, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The y and z keys never switch: all nodes, or the closed node set for the second derivatives
// along another axis.
TEST_F(Assignments3, OtherKeysAreTheAxesNodes) {
  Grid g(XAxis(2), YAxis(2), ZAxis(2));
  ZQ_DISTRIBUTION3D& d = g.Dist();
  davavi_test::UserSet(d.INTEGRALS, ZQ_StrSetValue("idy\""));  // an integral that is on and one that is off
  d.ExecuteAssignments(1, 1);
  const std::string allY = "0 1 2 3", allZ = "0 1 2";
  EXPECT_EQ(Members(d.ZQ_VALUE_SET1), kAllX);
  struct Pair {
    const char* name;
    const ZQ_INTEGERSET& set;
    std::string want;
  };
  const Pair pairs[] = {
      {"ZQ_VALUE_SET2", d.ZQ_VALUE_SET2, allY},     {"ZQ_VALUE_SET3", d.ZQ_VALUE_SET3, allZ},
      {"ZQ_DDX_SET2", d.ZQ_DDX_SET2, allY},         {"ZQ_DDX_SET3", d.ZQ_DDX_SET3, allZ},
      {"ZQ_DDY_SET2", d.ZQ_DDY_SET2, allY},         {"ZQ_DDY_SET3", d.ZQ_DDY_SET3, allZ},
      {"ZQ_DDZ_SET2", d.ZQ_DDZ_SET2, allY},         {"ZQ_DDZ_SET3", d.ZQ_DDZ_SET3, allZ},
      {"ZQ_D2DX2_SET2", d.ZQ_D2DX2_SET2, allY},     {"ZQ_D2DX2_SET3", d.ZQ_D2DX2_SET3, "0 2"},
      {"ZQ_D2DY2_SET3", d.ZQ_D2DY2_SET3, "0 2"},    {"ZQ_D2DZ2_SET2", d.ZQ_D2DZ2_SET2, allY},
      {"ZQ_IDX_SET2", d.ZQ_IDX_SET2, allY},         {"ZQ_IDX_SET3", d.ZQ_IDX_SET3, allZ},
      {"ZQ_IDY_SET2", d.ZQ_IDY_SET2, allY},         {"ZQ_IDY_SET3", d.ZQ_IDY_SET3, allZ},
      {"ZQ_IDZ_SET2", d.ZQ_IDZ_SET2, allY},         {"ZQ_IDZ_SET3", d.ZQ_IDZ_SET3, allZ},
      {"ZQ_IDXDY_SET2", d.ZQ_IDXDY_SET2, allY},     {"ZQ_IDXDY_SET3", d.ZQ_IDXDY_SET3, allZ},
      {"ZQ_IDXDZ_SET2", d.ZQ_IDXDZ_SET2, allY},     {"ZQ_IDXDZ_SET3", d.ZQ_IDXDZ_SET3, allZ},
      {"ZQ_IDYDZ_SET2", d.ZQ_IDYDZ_SET2, allY},     {"ZQ_IDYDZ_SET3", d.ZQ_IDYDZ_SET3, allZ},
      {"ZQ_IDXDYDZ_SET2", d.ZQ_IDXDYDZ_SET2, allY}, {"ZQ_IDXDYDZ_SET3", d.ZQ_IDXDYDZ_SET3, allZ},
  };
  for (const Pair& p : pairs) EXPECT_EQ(Members(p.set), p.want) << p.name;
}

// Domains at their smallest: a single node, and no inner node. The closed set is {0, END}, or
// {0} alone; a switched-off integral keeps node 0 when END is 0.
TEST_F(Assignments3, DegenerateDomains) {
  Grid g({0, "", 2}, {1, "", 2}, {2, "", 2});
  ZQ_DISTRIBUTION3D& d = g.Dist();
  d.ExecuteAssignments(1, 1);
  EXPECT_EQ(Members(d.ZQ_D2DX2_SET1), "");
  EXPECT_EQ(Members(d.ZQ_D2DY2_SET1), "0");
  EXPECT_EQ(Members(d.ZQ_D2DX2_SET2), "0 1");
  EXPECT_EQ(Members(d.ZQ_D2DX2_SET3), "0 2");
  EXPECT_EQ(Members(d.ZQ_IDX_SET1), "0");
  EXPECT_EQ(Members(d.ZQ_IDXDYDZ_SET1), "0");
}

const char* const kTargets[] = {
    "ZQ_VALUE_SET1", "ZQ_VALUE_SET2", "ZQ_VALUE_SET3", "ZQ_DDX_SET1",     "ZQ_DDX_SET2",     "ZQ_DDX_SET3",
    "ZQ_DDY_SET1",   "ZQ_DDY_SET2",   "ZQ_DDY_SET3",   "ZQ_DDZ_SET1",     "ZQ_DDZ_SET2",     "ZQ_DDZ_SET3",
    "ZQ_D2DX2_SET1", "ZQ_D2DX2_SET2", "ZQ_D2DX2_SET3", "ZQ_D2DY2_SET1",   "ZQ_D2DY2_SET3",   "ZQ_D2DZ2_SET1",
    "ZQ_D2DZ2_SET2", "ZQ_IDX_SET1",   "ZQ_IDX_SET2",   "ZQ_IDX_SET3",     "ZQ_IDY_SET1",     "ZQ_IDY_SET2",
    "ZQ_IDY_SET3",   "ZQ_IDZ_SET1",   "ZQ_IDZ_SET2",   "ZQ_IDZ_SET3",     "ZQ_IDXDY_SET1",   "ZQ_IDXDY_SET2",
    "ZQ_IDXDY_SET3", "ZQ_IDXDZ_SET1", "ZQ_IDXDZ_SET2", "ZQ_IDXDZ_SET3",   "ZQ_IDYDZ_SET1",   "ZQ_IDYDZ_SET2",
    "ZQ_IDYDZ_SET3", "ZQ_IDXDYDZ_SET1", "ZQ_IDXDYDZ_SET2", "ZQ_IDXDYDZ_SET3", "HIGHESTORDERXDERIVATIVE",
    "HIGHESTORDERYDERIVATIVE", "HIGHESTORDERZDERIVATIVE", "HIGHESTORDERXDERIVATIVEUSED",
    "HIGHESTORDERYDERIVATIVEUSED", "HIGHESTORDERZDERIVATIVEUSED", "INTEGRALS",
};
static_assert(sizeof(kTargets) / sizeof(kTargets[0]) == 47);

// The property a registered name stands for, from the host's registration log.
const void* Registered(const std::string& name) {
  for (const auto& r : davavi_test::Registrations())
    if (r.name == name) return r.property;
  return nullptr;
}

struct SequenceCase {
  const char* name;
  long baseStatus;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class Sequence : public Assignments3, public ::testing::WithParamInterface<SequenceCase> {};

// One call: the base once with a - 1, statements 1 to 40 (pass 0), 41 to 47, 1 to 40 again
// (pass 1); every value carries b, a and its number; the base's status comes back whatever it is.
TEST_P(Sequence, StatementsInTwoPasses) {
  Grid g(XAxis(1), YAxis(2), ZAxis(3));
  ZQ_DISTRIBUTION3D& d = g.Dist();
  davavi_test::Reset();
  davavi_test::SetBaseAssignmentStatus(GetParam().baseStatus);
  EXPECT_EQ(d.ExecuteAssignments(5, 9), GetParam().baseStatus);
  std::vector<std::pair<long, long>> base;
  for (const auto& h : davavi_test::HostCalls())
    if (h.op == "ExecuteAssignments" && h.object == static_cast<const void*>(&d)) base.emplace_back(h.a, h.b);
  EXPECT_EQ(base, (std::vector<std::pair<long, long>>{{4, 9}}));

  // The registration log of a twin names every target.
  ZQ_DISTRIBUTION3D* twin = d3test::NewDistribution();
  std::vector<std::ptrdiff_t> offsets;
  for (const char* t : kTargets)
    offsets.push_back(static_cast<const char*>(Registered(t)) - reinterpret_cast<const char*>(twin));
  twin->Release();

  const auto& log = davavi_test::Assignments();
  ASSERT_EQ(log.size(), 87u);
  for (std::size_t n = 0; n < log.size(); ++n) {
    const int k = n < 40 ? static_cast<int>(n) + 1 : n < 47 ? static_cast<int>(n) + 1 : static_cast<int>(n) - 46;
    const int pass = n < 40 ? 0 : n < 47 ? -1 : 1;
    SCOPED_TRACE(kTargets[k - 1]);
    EXPECT_EQ(log[n].k, k);
    EXPECT_EQ(reinterpret_cast<const char*>(log[n].target) - reinterpret_cast<const char*>(&d), offsets[k - 1]);
    EXPECT_EQ(log[n].b, 9u);
    EXPECT_EQ(log[n].a, 5u);
    EXPECT_EQ(log[n].indexSet, pass >= 0);
    if (pass >= 0) {
      EXPECT_EQ(log[n].pass, pass);
    }
  }
  EXPECT_EQ(davavi_test::IntValue(log[40].value), 1);
  EXPECT_EQ(davavi_test::IntValue(log[41].value), 2);
  EXPECT_EQ(davavi_test::IntValue(log[42].value), 3);
  EXPECT_EQ(davavi_test::IntValue(log[43].value), 1);
  EXPECT_EQ(davavi_test::IntValue(log[44].value), 2);
  EXPECT_EQ(davavi_test::IntValue(log[45].value), 3);
  EXPECT_STREQ(davavi_test::StrValue(log[46].value), "None");
}

INSTANTIATE_TEST_SUITE_P(BaseStatus, Sequence,
                         ::testing::Values(SequenceCase{"Zero", 0}, SequenceCase{"Positive", 3},
                                           SequenceCase{"Negative", -7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The used orders copy the orders as they stand after their own statements, so a value the user
// fixed on the order stands in both.
TEST_F(Assignments3, UsedOrdersReadTheOrdersAfterTheirStatements) {
  Grid g(XAxis(1), YAxis(1), ZAxis(1));
  ZQ_DISTRIBUTION3D& d = g.Dist();
  davavi_test::UserSetInt(d.HIGHESTORDERYDERIVATIVE, 2);
  d.ExecuteAssignments(1, 1);
  EXPECT_EQ(d.HIGHESTORDERXDERIVATIVEUSED.v(), 1);
  EXPECT_EQ(d.HIGHESTORDERYDERIVATIVEUSED.v(), 2);
  EXPECT_EQ(Members(d.ZQ_D2DY2_SET1), kClosedX);
}

// Pass 0 builds the sets from the values as they stood; pass 1 from those the parameter
// statements assigned.
TEST_F(Assignments3, FirstPassSeesTheEarlierValues) {
  Grid g(XAxis(2), YAxis(2), ZAxis(2));
  ZQ_DISTRIBUTION3D& d = g.Dist();
  d.INTEGRALS.SetCurrentValue(ZQ_StrSetValue("idxdydz\""));  // not fixed: statement 47 replaces it
  davavi_test::Reset();
  d.ExecuteAssignments(1, 1);
  const auto& log = davavi_test::Assignments();
  ASSERT_EQ(log.size(), 87u);
  auto members = [&](std::size_t n) { return Members(log[n].value); };
  EXPECT_EQ(members(19), kAllX);  // IDX, pass 0
  EXPECT_EQ(members(37), kAllX);  // IDXDYDZ, pass 0
  EXPECT_EQ(members(12), "");     // D2DX2 with the used order still at its default
  EXPECT_EQ(members(47 + 19), "");
  EXPECT_EQ(members(47 + 37), "");
  EXPECT_EQ(members(47 + 12), "1 3");
}

// -ENDNODE for an integral that is off: with ENDNODE at INT_MIN the bound is beyond int. The
// program ends at that statement (20, the first such) and reports a negative status instead of
// the base's; with the integrals on, every bound fits.
TEST_F(Assignments3, EndNodeWhoseNegationLeavesInt) {
  struct Case {
    const char* name;
    long base;
    const char* integrals;
    long want;
    std::size_t made;
  };
  const Case cases[] = {
      {"IntegralsOffEndTheProgram", 0, nullptr, -1, 19},
      {"NegativeBaseStaysAsItIs", -5, nullptr, -5, 19},
      {"IntegralsOnFitInt", 4, "idx\"idy\"idz\"idxdy\"idxdz\"idydz\"idxdydz\"", 4, 87},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g({INT_MIN, "", 2}, YAxis(2), ZAxis(2));
    ZQ_DISTRIBUTION3D& d = g.Dist();
    if (c.integrals) davavi_test::UserSet(d.INTEGRALS, ZQ_StrSetValue(c.integrals));
    // Fixed, so that the first pass already has every derivative on.
    davavi_test::UserSetInt(d.HIGHESTORDERXDERIVATIVEUSED, 2);
    davavi_test::UserSetInt(d.HIGHESTORDERYDERIVATIVEUSED, 2);
    davavi_test::Reset();
    davavi_test::SetBaseAssignmentStatus(c.base);
    EXPECT_EQ(d.ExecuteAssignments(1, 1), c.want);
    const auto& log = davavi_test::Assignments();
    ASSERT_EQ(log.size(), c.made);
    for (std::size_t n = 0; n < c.made && n < 19; ++n) EXPECT_EQ(log[n].k, static_cast<int>(n) + 1);
    // The host reads INT_MIN as a last bound as "first alone", and so do the statements:
    // [0 : INT_MIN] is {0}, [1 : INT_MIN] ∩ IX is empty since IX is.
    EXPECT_EQ(Members(d.ZQ_VALUE_SET1), "0");
    EXPECT_EQ(Members(d.ZQ_DDX_SET1), "0");
    EXPECT_EQ(Members(d.ZQ_D2DY2_SET1), "0");
    EXPECT_EQ(Members(d.ZQ_D2DX2_SET1), "");
  }
}

// Assignments that could not finish leave no index sets to trust: both passes fail, emitting
// nothing, until a run finishes.
TEST_F(Assignments3, UnfinishedAssignmentsFailBothPasses) {
  Grid g({INT_MIN, "", 2}, YAxis(2), ZAxis(2));
  ZQ_DISTRIBUTION3D& d = g.Dist();
  ASSERT_LT(d.ExecuteAssignments(1, 1), 0);
  d.SetDims();
  EXPECT_LT(d.SetUpEquations(), 0);
  __int64 pattern[16] = {};
  __int64* first = pattern;
  __int64* second = pattern;
  EXPECT_LT(d.JacPattern(first, second, nullptr), 0);
  EXPECT_EQ(first, pattern);
  const davavi::EquationRecord* record = davavi_test::RecordIfAny(d);
  EXPECT_TRUE(!record || (record->structure.empty() && record->expressions.empty()));
}

// The program takes nothing from the host allocator, so there is no position at which memory
// can run out in it: every run is whole.
TEST_F(Assignments3, TheProgramAllocatesNothingFromTheHost) {
  Grid g(XAxis(2), YAxis(2), ZAxis(2));
  ZQ_DISTRIBUTION3D& d = g.Dist();
  davavi_test::UserSet(d.INTEGRALS, ZQ_StrSetValue("idxdydz\""));
  const long calls = davavi_test::AllocationCalls();
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(d.ExecuteAssignments(1, 1), 0);
  davavi_test::FailAllAllocations(false);
  EXPECT_EQ(davavi_test::AllocationCalls(), calls);
  EXPECT_EQ(davavi_test::Assignments().size(), 87u);
  EXPECT_EQ(Members(d.ZQ_IDXDYDZ_SET1), kAllX);
}

// Each array on its three sets, the y key of D2DY2 and the z key of D2DZ2 on their domain's
// INTERIOR; the base's SetDims after the fourteen bindings.
TEST_F(Assignments3, SetDimsBindsFourteenArrays) {
  Grid g(XAxis(2), YAxis(2), ZAxis(2));
  ZQ_DISTRIBUTION3D& d = g.Dist();
  d.ExecuteAssignments(1, 1);
  davavi_test::Reset();
  d.SetDims();
  auto& value = *d.VALUE;
  struct Binding {
    const char* name;
    ZQ_Matrix& array;
    const ZQ_Set* keys[3];
  };
  const Binding bindings[] = {
      {"VALUE", value, {&d.ZQ_VALUE_SET1, &d.ZQ_VALUE_SET2, &d.ZQ_VALUE_SET3}},
      {"DDX", d.DDX, {&d.ZQ_DDX_SET1, &d.ZQ_DDX_SET2, &d.ZQ_DDX_SET3}},
      {"DDY", d.DDY, {&d.ZQ_DDY_SET1, &d.ZQ_DDY_SET2, &d.ZQ_DDY_SET3}},
      {"DDZ", d.DDZ, {&d.ZQ_DDZ_SET1, &d.ZQ_DDZ_SET2, &d.ZQ_DDZ_SET3}},
      {"D2DX2", d.D2DX2, {&d.ZQ_D2DX2_SET1, &d.ZQ_D2DX2_SET2, &d.ZQ_D2DX2_SET3}},
      {"D2DY2", d.D2DY2, {&d.ZQ_D2DY2_SET1, &g.Y().INTERIOR, &d.ZQ_D2DY2_SET3}},
      {"D2DZ2", d.D2DZ2, {&d.ZQ_D2DZ2_SET1, &d.ZQ_D2DZ2_SET2, &g.Z().INTERIOR}},
      {"IDX", d.IDX, {&d.ZQ_IDX_SET1, &d.ZQ_IDX_SET2, &d.ZQ_IDX_SET3}},
      {"IDY", d.IDY, {&d.ZQ_IDY_SET1, &d.ZQ_IDY_SET2, &d.ZQ_IDY_SET3}},
      {"IDZ", d.IDZ, {&d.ZQ_IDZ_SET1, &d.ZQ_IDZ_SET2, &d.ZQ_IDZ_SET3}},
      {"IDXDY", d.IDXDY, {&d.ZQ_IDXDY_SET1, &d.ZQ_IDXDY_SET2, &d.ZQ_IDXDY_SET3}},
      {"IDXDZ", d.IDXDZ, {&d.ZQ_IDXDZ_SET1, &d.ZQ_IDXDZ_SET2, &d.ZQ_IDXDZ_SET3}},
      {"IDYDZ", d.IDYDZ, {&d.ZQ_IDYDZ_SET1, &d.ZQ_IDYDZ_SET2, &d.ZQ_IDYDZ_SET3}},
      {"IDXDYDZ", d.IDXDYDZ, {&d.ZQ_IDXDYDZ_SET1, &d.ZQ_IDXDYDZ_SET2, &d.ZQ_IDXDYDZ_SET3}},
  };
  std::vector<const void*> order;
  for (const auto& h : davavi_test::HostCalls())
    if (h.op == "CancelDependenceOnDeclaredSets") order.push_back(h.object);
  ASSERT_EQ(order.size(), 14u);
  for (std::size_t n = 0; n < 14; ++n) {
    const Binding& b = bindings[n];
    SCOPED_TRACE(b.name);
    EXPECT_EQ(order[n], &b.array);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(b.array.m_declaredSets[j], b.keys[j]) << "key " << j + 1;
  }
  ASSERT_FALSE(davavi_test::HostCalls().empty());
  EXPECT_EQ(davavi_test::HostCalls().back().op, "SetDims");
  EXPECT_EQ(davavi_test::HostCalls().back().object, static_cast<const void*>(&d));
}

// Without memory for VALUE's array the other thirteen are still bound; the next SetDims with
// memory binds it too.
TEST_F(Assignments3, SetDimsWithoutMemoryForTheValueArray) {
  Grid g(XAxis(2), YAxis(2), ZAxis(2));
  ZQ_DISTRIBUTION3D& d = g.Dist();
  d.ExecuteAssignments(1, 1);
  davavi_test::FailAllAllocations(true);
  d.SetDims();
  davavi_test::FailAllAllocations(false);
  EXPECT_EQ(d.IDXDYDZ.m_declaredSets[2], &d.ZQ_IDXDYDZ_SET3);
  EXPECT_EQ(d.D2DZ2.m_declaredSets[2], &g.Z().INTERIOR);
  d.SetDims();
  EXPECT_EQ((*d.VALUE).m_declaredSets[0], &d.ZQ_VALUE_SET1);
}

// A reference the host has not linked: the statements do nothing beyond the base, SetDims binds
// what needs no domain, the passes are their shells; nothing crashes.
TEST_F(Assignments3, UnlinkedDomains) {
  struct Case {
    const char* name;
    bool x, y, z;  // linked
  };
  const Case cases[] = {
      {"NoneLinked", false, false, false}, {"XMissing", false, true, true},
      {"YMissing", true, false, true},     {"ZMissing", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g(XAxis(2), YAxis(2), ZAxis(2));
    ZQ_DISTRIBUTION3D& d = g.Dist();
    if (!c.x) davavi_test::SetExternalLink(d.XDOMAIN, nullptr);
    if (!c.y) davavi_test::SetExternalLink(d.YDOMAIN, nullptr);
    if (!c.z) davavi_test::SetExternalLink(d.ZDOMAIN, nullptr);
    davavi_test::Reset();
    davavi_test::SetBaseAssignmentStatus(3);
    davavi_test::SetBaseEquationCount(4);
    davavi_test::SetBaseJacPatternCount(4);
    EXPECT_EQ(d.ExecuteAssignments(2, 2), 3);
    EXPECT_TRUE(davavi_test::Assignments().empty());
    d.SetDims();
    EXPECT_EQ(d.DDX.m_declaredSets[0], &d.ZQ_DDX_SET1);
    EXPECT_EQ(d.D2DY2.m_declaredSets[1], c.y ? &g.Y().INTERIOR : nullptr);
    EXPECT_EQ(d.D2DZ2.m_declaredSets[2], c.z ? &g.Z().INTERIOR : nullptr);
    EXPECT_EQ(d.SetUpEquations(), 4);
    __int64* first = nullptr;
    __int64* second = nullptr;
    EXPECT_EQ(d.JacPattern(first, second, nullptr), 4);
  }
}

// The membership test answers exactly 1 or 0, as the host's comparison finds the name.
TEST_F(Assignments3, MembershipTest) {
  struct Case {
    const char* name;
    const char* set;  // the host's set literal; null: an empty set value
    const char* member;
    int want;
  };
  const Case cases[] = {
      {"NoneHoldsNoIntegral", "None\"", "idx", 0},
      {"NoneHoldsNoChainedIntegral", "None\"", "idxdydz", 0},
      {"NameFound", "idxdydz\"", "idxdydz", 1},
      {"ChainNotImpliedForIdx", "idxdydz\"", "idx", 0},
      {"ChainNotImpliedForIdxdy", "idxdydz\"", "idxdy", 0},
      {"ChainNotImpliedForIdxdz", "idxdydz\"", "idxdz", 0},
      {"AmongSeveral", "idy\"idz\"idxdz\"", "idz", 1},
      {"PrefixIsNoMember", "idxdy\"", "idx", 0},
      {"HostComparesIgnoringCase", "IDYDZ\"", "idydz", 1},
      {"EmptySet", nullptr, "idy", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInSet(c.member, ZQ_StrSetValue(c.set)), c.want) << c.name;
}

}  // namespace
