// A solved problem: D2DX2 + D2DY2 + D2DZ2 = f with the values of u on the boundary, assembled from
// the recorded equations (read back through the host's evaluator), the differential equation at
// every node that has all three second derivatives, and the boundary value at every other node
// that carries no junction or element-boundary equation. The system must be square and
// non-singular, and its solution must converge to u at the method's order as the grid is refined.
//
// u varies as a sine along the axis under test and linearly along the other two, whose formulas
// reproduce it exactly: the error is that of the tested axis alone, which is refined while the
// other two stay small (and use other methods, one of them with two sections).
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dist3d_support.h"
#include "support/case_names.h"
#include "support/host_fixture.h"
#include "support/linear_system.h"
#include "support/stencils.h"

namespace {

using d3test::Road;
using disttest::AxisData;
using disttest::Curve;

using Key = std::tuple<std::string, int, int, int>;

struct Solution {
  int rows = 0, cols = 0;
  bool factored = false, solved = false;
  double errValue = 0, errSlope = 0, errIntegral = 0;
};

// Solves for u and measures the errors of values, and of slopes and interval integrals along
// `axis`.
Solution Solve(const Road& road, const disttest::SmoothField& u, int axis) {
  const char* slopeName[3] = {"DDX", "DDY", "DDZ"};
  const char* integralName[3] = {"IDX", "IDY", "IDZ"};
  const disttest::Terms& terms = road.Terms();
  auto known = [&](const disttest::Term& t) { return u(t); };
  disttest::LinearSystem sys;
  std::map<Key, const ZQ_VarParam*> byKeys;
  std::map<const ZQ_VarParam*, int> given;  // equations giving each derivative or integral
  Solution out;
  for (const auto& e : road.Expressions()) {
    const disttest::Stencil st = disttest::Describe(e, terms, road.Axes());
    if (!st.fault.empty()) {
      ADD_FAILURE() << e.name << ": " << st.fault;
      return out;
    }
    sys.AddRecorded(disttest::Linearise(e, terms, known));
    ++given[st.gives];
    for (const ZQ_VarParam* p : davavi_test::Leaves(e)) {
      const disttest::Term& t = terms.Of(p);
      if (!t.length) byKeys[{t.name, t.keys[0], t.keys[1], t.keys[2]}] = p;
    }
  }
  auto find = [&](const std::string& name, int i, int j, int k) -> const ZQ_VarParam* {
    auto it = byKeys.find({name, i, j, k});
    return it == byKeys.end() ? nullptr : it->second;
  };
  for (int i = 0; i <= road.Axis(0).End(); ++i) {
    for (int j = 0; j <= road.Axis(1).End(); ++j) {
      for (int k = 0; k <= road.Axis(2).End(); ++k) {
        const ZQ_VarParam* v = find("VALUE", i, j, k);
        if (!v) {
          ADD_FAILURE() << "VALUE(" << i << "," << j << "," << k << ") in no equation";
          return out;
        }
        // A node whose slope has a second equation (junction, element boundary) takes nothing more.
        bool carried = false;
        for (const char* d : slopeName) {
          const ZQ_VarParam* s = find(d, i, j, k);
          carried = carried || (s && given[s] > 1);
        }
        if (carried) continue;
        const ZQ_VarParam* d2[3] = {find("D2DX2", i, j, k), find("D2DY2", i, j, k), find("D2DZ2", i, j, k)};
        const int keys[3] = {i, j, k};
        if (d2[0] && d2[1] && d2[2]) {
          sys.AddRow({{d2[0], 1.0}, {d2[1], 1.0}, {d2[2], 1.0}}, u.Laplacian(keys));
        } else {
          sys.Fix(v, u(terms.Of(v)));
        }
      }
    }
  }
  out.rows = sys.Rows();
  out.cols = sys.Cols();
  const disttest::LinearSystem::Result r = sys.Solve();
  out.factored = r.factored;
  out.solved = r.square && r.factored && r.residual <= 1e-8;
  if (!out.solved) return out;
  for (const auto& [p, col] : sys.Columns()) {
    const disttest::Term& t = terms.Of(p);
    const double err = std::fabs(r.x[col] - u(t));
    if (t.name == "VALUE") out.errValue = std::max(out.errValue, err);
    if (t.name == slopeName[axis]) out.errSlope = std::max(out.errSlope, err);
    if (t.name == integralName[axis] && t.keys[axis] > 0) out.errIntegral = std::max(out.errIntegral, err);
  }
  return out;
}

// Square, non-singular, and its solution meets every row.
::testing::AssertionResult Solvable(const Solution& s) {
  if (s.rows != s.cols) return ::testing::AssertionFailure() << s.rows << " rows for " << s.cols << " unknowns";
  if (!s.factored) return ::testing::AssertionFailure() << "singular";
  if (!s.solved) return ::testing::AssertionFailure() << "the solution misses its rows";
  return ::testing::AssertionSuccess();
}

// The orders over both refinements (so that one level's luck does not decide): values and slopes
// at `order`, interval integrals, a length times the values, one order more.
void ExpectOrder(const std::vector<Solution>& levels, double order, double slack) {
  const Solution& coarse = levels.front();
  const Solution& fine = levels.back();
  EXPECT_GT(std::log2(coarse.errValue / fine.errValue) / 2, order - slack) << "values";
  EXPECT_GT(std::log2(coarse.errSlope / fine.errSlope) / 2, order - slack) << "slopes";
  EXPECT_GT(std::log2(coarse.errIntegral / fine.errIntegral) / 2, order + 1 - slack) << "interval integrals";
}

// How a method is refined: intervals per element, elements of the one section (or of the first
// of three) on the coarsest grid, the frequency of g, and the order its solution converges at.
// The collocation constants carry five decimals, which bounds the error from below: their grids
// are coarse and g rougher, so that the discretisation error dominates on every level, and their
// orders are met within 0.5 instead of 0.3. "UBFD4" converges at third order: its interior
// second-derivative formula reproduces degree 4 only.
struct MethodCase {
  const char* method;
  double order;
  int perElement;
  int elements;
  int elements3;
  double k;
};
constexpr MethodCase kMethods[] = {
    {"BFD1", 1, 4, 3, 1, 3},  {"BFD2", 2, 4, 3, 1, 3},  {"FFD1", 1, 4, 3, 1, 3},  {"FFD2", 2, 4, 3, 1, 3},
    {"CFD2", 2, 4, 3, 1, 3},  {"CFD4", 4, 4, 3, 2, 3},  {"UBFD4", 3, 4, 3, 1, 3}, {"OCFE2", 2, 2, 6, 2, 3},
    {"OCFE3", 3, 3, 2, 1, 6}, {"OCFE4", 4, 4, 2, 1, 12},
};
// The methods of the two other axes, exact on linear factors with integer constants.
constexpr const char* kOtherMethods[] = {"CFD2", "BFD1", "FFD2", "BFD2", "FFD1"};

struct PoissonCase {
  std::string what;
  int method;  // into kMethods
  int axis;    // the refined axis
  int sections;
  const char* ebc;
  const char* others[2];
};

void PrintTo(const PoissonCase& c, std::ostream* os) { *os << c.what; }

class Poisson : public HostTest, public ::testing::WithParamInterface<PoissonCase> {};

TEST_P(Poisson, ConvergesAtTheMethodsOrder) {
  const PoissonCase& pc = GetParam();
  const MethodCase& mc = kMethods[pc.method];
  // A sine along the tested axis, linear factors along the other two.
  std::vector<Curve> factors;
  for (int o = 0, n = 0; o < 3; ++o)
    factors.push_back(o == pc.axis ? Curve{1.0, mc.k, 0.5, 0.2, 0.0} : n++ == 0 ? Curve{0.0, 1.0, 0.0, 0.4, 1.0} : Curve{0.0, 1.0, 0.0, -0.3, 0.8});
  // The other axes: one section of two intervals, and two sections of two intervals each.
  const AxisData one = disttest::Axis(pc.others[0], {1.0}, 2, pc.ebc, 2);
  const AxisData two = disttest::Axis(pc.others[1], {0.45, 0.55}, 2, pc.ebc, 2);
  const char* integral[3] = {"idx", "idy", "idz"};
  std::vector<Solution> levels;
  for (int level = 0; level < 3; ++level) {
    // Every section's node count doubles from level to level: one section, or sections of 0.3,
    // 0.25 and 0.45 with m, m and 2m elements of three different lengths.
    const int m = (pc.sections == 3 ? mc.elements3 : mc.elements) << level;
    AxisData tested;
    tested.method = mc.method;
    tested.ebc = pc.ebc;
    tested.order = 2;
    ASSERT_EQ(mc.perElement % (tested.PolyPoints() + 1), 0) << "whole elements";
    if (pc.sections == 3)
      tested.sections = {{mc.perElement * m, 0.3}, {mc.perElement * m, 0.25}, {2 * mc.perElement * m, 0.45}};
    else
      tested.sections = {{mc.perElement * m, 1.0}};
    AxisData axes[3];
    for (int o = 0, n = 0; o < 3; ++o) axes[o] = o == pc.axis ? tested : n++ == 0 ? one : two;
    Road road(axes[0], axes[1], axes[2], integral[pc.axis]);
    road.PassesSucceed();
    ASSERT_FALSE(road.Expressions().empty());
    const Solution s = Solve(road, disttest::SmoothField(road.Axes(), {factors}), pc.axis);
    ASSERT_TRUE(Solvable(s)) << "level " << level;
    levels.push_back(s);
  }
  ExpectOrder(levels, mc.order, std::string(mc.method).rfind("OCFE", 0) == 0 ? 0.5 : 0.3);
}

// Every method on each axis in turn, over one section and three unequal ones, with either element
// boundary condition, beside two other methods.
std::vector<PoissonCase> Cases() {
  std::vector<PoissonCase> out;
  const char* axisName[3] = {"x", "y", "z"};
  int run = 0;
  for (int m = 0; m < static_cast<int>(std::size(kMethods)); ++m) {
    for (int sections : {1, 3}) {
      for (const char* ebc : {"Backward", "Forward"}) {
        PoissonCase c;
        c.method = m;
        c.axis = (m + run) % 3;
        c.sections = sections;
        c.ebc = ebc;
        c.others[0] = kOtherMethods[run % 5];
        c.others[1] = kOtherMethods[(run + 2) % 5];
        c.what = std::string(kMethods[m].method) + " along " + axisName[c.axis] + " " + std::to_string(sections) +
                 " sections " + ebc + " beside " + c.others[0] + " " + c.others[1];
        out.push_back(c);
        ++run;
      }
    }
  }
  return out;
}
INSTANTIATE_TEST_SUITE_P(Methods, Poisson, ::testing::ValuesIn(Cases()), gt::NameByWhat());

}  // namespace

namespace {

// All three axes refined together under a solution that is a sine along each, with a different
// second-order method on each axis and two unequal sections along y.
struct AllAxesCase {
  const char* what;
  const char* methods[3];
  const char* ebc;
};
void PrintTo(const AllAxesCase& c, std::ostream* os) { *os << c.what; }

class PoissonAllAxes : public HostTest, public ::testing::WithParamInterface<AllAxesCase> {};

TEST_P(PoissonAllAxes, ConvergesAtSecondOrder) {
  const AllAxesCase& ac = GetParam();
  const std::vector<Curve> factors = {{1.0, 1.2, 0.5, 0.2, 0.0}, {1.0, 1.0, 0.3, 0.0, 0.5}, {1.0, 0.9, -0.2, 0.1, 0.6}};
  std::vector<Solution> levels;
  for (int level = 0; level < 3; ++level) {
    const int n = 2 << level;
    const AxisData x = disttest::Axis(ac.methods[0], {1.0}, 2 * n, ac.ebc, 2);
    const AxisData y = disttest::Axis(ac.methods[1], {0.45, 0.55}, 2 * n, ac.ebc, 2);
    const AxisData z = disttest::Axis(ac.methods[2], {1.0}, 2 * n, ac.ebc, 2);
    Road road(x, y, z, "idx");
    road.PassesSucceed();
    const Solution s = Solve(road, disttest::SmoothField(road.Axes(), {factors}), 0);
    ASSERT_TRUE(Solvable(s)) << "level " << level;
    levels.push_back(s);
  }
  ExpectOrder(levels, 2, 0.3);  // slopes and integrals along x
}

INSTANTIATE_TEST_SUITE_P(Methods, PoissonAllAxes,
                         ::testing::Values(AllAxesCase{"CFD2 BFD2 FFD2 Backward", {"CFD2", "BFD2", "FFD2"}, "Backward"},
                                           AllAxesCase{"FFD2 OCFE2 CFD2 Forward", {"FFD2", "OCFE2", "CFD2"}, "Forward"}),
                         gt::NameByWhat());

}  // namespace

namespace {

// Which nodes carry a junction or element-boundary equation, so that a model leaves them out of
// its boundary conditions: every node with a coordinate on a section junction (the difference
// methods) or on an element boundary inside the domain (collocation), when the axis's highest
// derivative order is 2; each such node carries exactly one, whatever the other coordinates.
struct JunctionCase {
  std::string what;
  const char* method;
  const char* ebc;
  std::vector<double> lengths;
  int order;  // HIGHESTORDERDERIVATIVE: below 2 no junction equations at all
};
void PrintTo(const JunctionCase& c, std::ostream* os) { *os << c.what; }

class JunctionNodes : public HostTest, public ::testing::WithParamInterface<JunctionCase> {};

TEST_P(JunctionNodes, OneEquationOnEveryNodeOfAJunctionPlane) {
  const JunctionCase& jc = GetParam();
  // Two sections along each axis.
  const AxisData a = disttest::Axis(jc.method, jc.lengths, 2, jc.ebc, jc.order);
  Road road(a, a, a, nullptr);
  road.PassesSucceed();
  const bool collocation = a.Collocation();
  const int step = a.PolyPoints() + 1;
  const int end = road.Axis(0).End();
  auto onPlane = [&](int n) {
    if (n == 0 || n == end || jc.order < 2) return false;
    return collocation ? n % step == 0 : n == a.sections[0].intervals;
  };
  std::map<std::tuple<int, int, int>, int> extra;  // node: derivative equations beyond one per axis
  std::map<const ZQ_VarParam*, int> definitions;
  for (const auto& e : road.Expressions()) {
    const disttest::Stencil st = disttest::Describe(e, road.Terms(), road.Axes());
    ASSERT_TRUE(st.fault.empty()) << e.name << ": " << st.fault;
    const disttest::Term& t = road.Of(st.gives);
    if (st.order == 1 && ++definitions[st.gives] > 1) ++extra[{t.keys[0], t.keys[1], t.keys[2]}];
  }
  for (int i = 0; i <= end; ++i)
    for (int j = 0; j <= end; ++j)
      for (int k = 0; k <= end; ++k) {
        const int expected = onPlane(i) || onPlane(j) || onPlane(k) ? 1 : 0;
        EXPECT_EQ(extra[std::make_tuple(i, j, k)], expected) << "node (" << i << "," << j << "," << k << ")";
      }
}

std::vector<JunctionCase> JunctionCases() {
  std::vector<JunctionCase> out;
  for (const MethodCase& m : kMethods) {
    for (const char* ebc : {"Backward", "Forward"})
      out.push_back({std::string(m.method) + " " + ebc + " unequal", m.method, ebc, {0.45, 0.55}, 2});
    out.push_back({std::string(m.method) + " equal", m.method, "Backward", {0.5, 0.5}, 2});
    out.push_back({std::string(m.method) + " first order", m.method, "Forward", {0.45, 0.55}, 1});
  }
  return out;
}
INSTANTIATE_TEST_SUITE_P(Methods, JunctionNodes, ::testing::ValuesIn(JunctionCases()), gt::NameByWhat());

}  // namespace
