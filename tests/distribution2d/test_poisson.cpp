// A solved problem: D2DX2 + D2DY2 = f with the values of u on the boundary, assembled from the
// recorded equations (read back through the host's evaluator) plus the differential equation at
// every node where both second derivatives have their own equation, and the boundary values on
// the boundary nodes that carry no junction or element-boundary equation. The system must be
// square and non-singular, and its solution (values, slopes, integrals) must converge to u at the
// method's order as the grid is refined.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dist2d_support.h"
#include "support/case_names.h"
#include "support/host_fixture.h"
#include "support/linear_system.h"
#include "support/passes_agree.h"
#include "support/stencils.h"

namespace {

using disttest::AxisData;
using disttest::Curve;

// How a method converges and the grids it is measured on: every element spans `perElement`
// intervals; one section holds `elements` elements on the coarsest grid, three sections (0.3, 0.25
// and 0.45 long) m, m and 2m with m = `elements3`; `freq` sets how rough the solution is. The
// collocation constants carry five decimals, which puts a floor under their errors: their grids
// are coarse and their solutions rough, so that the discretisation error dominates throughout.
// The second-order difference methods start finer on three sections, where their junctions
// reach the asymptotic rate later.
struct Method {
  const char* name;
  double order;
  int perElement;
  int elements;
  int elements3;
  double freq;
};

const Method& MethodOf(const std::string& name) {
  // "UBFD4": its interior second-derivative formula is exact to degree 4 only, so its values
  // converge at third order.
  static const Method methods[] = {
      {"BFD1", 1, 4, 2, 1, 3},  {"FFD1", 1, 4, 2, 1, 3},  {"BFD2", 2, 4, 2, 3, 3},  {"FFD2", 2, 4, 2, 3, 3},
      {"CFD2", 2, 4, 2, 3, 3},  {"CFD4", 4, 4, 2, 1, 3},  {"UBFD4", 3, 4, 2, 1, 3}, {"OCFE2", 2, 2, 4, 2, 3},
      {"OCFE3", 3, 3, 2, 1, 6}, {"OCFE4", 4, 4, 2, 1, 12},
  };
  for (const Method& m : methods)
    if (name == m.name) return m;
  ADD_FAILURE() << "no such method " << name;
  return methods[0];
}

// An axis at refinement level `level`: every section's node count doubles from level to level.
AxisData AxisAt(const Method& m, int sections, const char* ebc, int order, int level) {
  AxisData a;
  a.method = m.name;
  a.ebc = ebc;
  a.order = order;
  a.sections.clear();
  if (sections == 3) {
    const int e = m.elements3 << level;
    a.sections = {{m.perElement * e, 0.3}, {m.perElement * e, 0.25}, {2 * m.perElement * e, 0.45}};
  } else {
    a.sections = {{m.perElement * (m.elements << level), 1.0}};
  }
  return a;
}

// Nodes other than the ends where an axis breaks: section junctions, and for collocation every
// element boundary.
std::set<int> Breaks(const AxisData& a) {
  std::set<int> out;
  int base = 0;
  for (const auto& s : a.sections) {
    const int step = a.Collocation() ? a.PolyPoints() + 1 : s.intervals;
    for (int k = step; k <= s.intervals; k += step) out.insert(base + k);
    base += s.intervals;
  }
  out.erase(base);
  return out;
}

struct Level {
  int rows = 0, cols = 0;
  int surplus = 0;  // extra equations at nodes that already carry one (none may be)
  bool factored = false;
  double residual = HUGE_VAL;
  double errValue = 0, errSlope = 0, errIntegral = 0;
};

using Node = std::pair<int, int>;

Level SolveOn(const AxisData& x, const AxisData& y, const Method& mx, const Method& my) {
  Level out;
  d2test::Road plane(x, y, "idx idy idxdy");
  plane.Passes();
  EXPECT_GE(plane.StructureResult(), 0);
  EXPECT_GE(plane.ExpressionResult(), 0);
  disttest::ExpectPassesAgree(plane);
  const disttest::Terms& terms = plane.Terms();
  // u = X1(x) Y1(y) + X2(x) Y2(y), smooth and with no symmetry a stencil could profit from.
  const disttest::SmoothField u(plane.Axes(), {{Curve{1.0, mx.freq, 0.5, 0.2, 0.0}, Curve{1.0, 0.8 * my.freq, 0.3, 0.0, 0.5}},
                                               {Curve{0.5, 0.6 * mx.freq, 1.0, 0.0, 0.3}, Curve{0.5, my.freq, -0.4, 0.3, 0.0}}});
  auto known = [&](const disttest::Term& t) { return u(t); };

  disttest::LinearSystem sys;
  std::map<const ZQ_VarParam*, int> given;
  std::map<Node, int> carried;  // nodes whose value an extra (junction, element-boundary) equation ties
  std::map<std::tuple<std::string, int, int>, const ZQ_VarParam*> byKeys;
  for (const davavi::ExpressionInstance& e : plane.Expressions()) {
    const disttest::Stencil st = disttest::Describe(e, terms, plane.Axes());
    if (!st.fault.empty()) {
      ADD_FAILURE() << e.name << ": " << st.fault;
      return out;
    }
    if (given[st.gives]++ > 0) {
      const disttest::Term& t = terms.Of(st.gives);
      // A second extra equation at one node would over-determine the system: counted, and left
      // out so that the rest can still be measured.
      if (carried[{t.keys[0], t.keys[1]}]++ > 0) {
        ++out.surplus;
        continue;
      }
    }
    sys.AddRecorded(disttest::Linearise(e, terms, known));
    for (const ZQ_VarParam* p : davavi_test::Leaves(e)) {
      const disttest::Term& t = terms.Of(p);
      if (!t.length) byKeys[{t.name, t.keys[0], t.keys[1]}] = p;
    }
  }
  // The differential equation wherever both second derivatives have their equation.
  for (const auto& [key, p] : byKeys) {
    const auto& [name, i, j] = key;
    if (name != "D2DX2" || !given.count(p)) continue;
    auto other = byKeys.find({"D2DY2", i, j});
    if (other == byKeys.end() || !given.count(other->second)) continue;
    const int keys[3] = {i, j, 0};
    sys.AddRow({{p, 1.0}, {other->second, 1.0}}, u.Laplacian(keys));
  }
  // Boundary values where no extra equation stands; those that do are where the axes break.
  const int ex = plane.X().End(), ey = plane.Y().End();
  const std::set<int> bx = Breaks(x), by = Breaks(y);
  std::set<Node> tied, expected;
  for (const auto& [key, p] : byKeys) {
    const auto& [name, i, j] = key;
    if (name != "VALUE" || (i != 0 && i != ex && j != 0 && j != ey)) continue;
    if ((j == 0 || j == ey) && bx.count(i)) expected.insert({i, j});
    if ((i == 0 || i == ex) && by.count(j)) expected.insert({i, j});
    if (carried.count({i, j})) {
      tied.insert({i, j});
      continue;
    }
    disttest::Term t;
    t.keys[0] = i;
    t.keys[1] = j;
    sys.Fix(p, u(t));
  }
  EXPECT_EQ(tied, expected) << "boundary nodes that carry a junction or element-boundary equation";

  out.rows = sys.Rows();
  out.cols = sys.Cols();
  const disttest::LinearSystem::Result r = sys.Solve();
  out.factored = r.factored;
  out.residual = r.residual;
  if (!r.factored) return out;
  for (const auto& [p, col] : sys.Columns()) {
    const disttest::Term& t = terms.Of(p);
    const double err = std::fabs(r.x[col] - u(t));
    if (t.name == "VALUE") out.errValue = std::max(out.errValue, err);
    else if (t.name == "DDX" || t.name == "DDY") out.errSlope = std::max(out.errSlope, err);
    else if (t.name[0] == 'I') out.errIntegral = std::max(out.errIntegral, err);
  }
  return out;
}

struct PoissonCase {
  std::string what;
  const char* x;
  const char* y;
  int xSections, ySections;
  const char* ebc;
  int xOrder = 2, yOrder = 2;  // HIGHESTORDERDERIVATIVE: 3 must act as 2
};

std::vector<PoissonCase> Cases() {
  std::vector<PoissonCase> out;
  for (const auto& b : d2test::Blocks()) {
    const std::string m = b.method;
    out.push_back({m + " one section each Backward", b.method, b.method, 1, 1, "Backward"});
    out.push_back({m + " three x sections Forward", b.method, b.method, 3, 1, "Forward"});
    out.push_back({m + " three y sections Backward", b.method, b.method, 1, 3, "Backward"});
  }
  out.push_back({"BFD1 by OCFE3 three sections each Forward", "BFD1", "OCFE3", 3, 3, "Forward"});
  out.push_back({"OCFE2 by CFD4 three x sections Backward", "OCFE2", "CFD4", 3, 1, "Backward"});
  out.push_back({"UBFD4 by FFD2 three y sections Forward", "UBFD4", "FFD2", 1, 3, "Forward"});
  out.push_back({"OCFE4 by CFD2 three sections each Backward", "OCFE4", "CFD2", 3, 3, "Backward"});
  out.push_back({"OCFE3 HOD3 by CFD2 three sections each Forward", "OCFE3", "CFD2", 3, 3, "Forward", 3, 2});
  out.push_back({"BFD2 by OCFE2 HOD3 three sections each Backward", "BFD2", "OCFE2", 3, 3, "Backward", 2, 3});
  out.push_back({"CFD4 HOD3 by OCFE4 three x sections Backward", "CFD4", "OCFE4", 3, 1, "Backward", 3, 2});
  return out;
}

class Poisson : public HostTest, public ::testing::WithParamInterface<PoissonCase> {};

TEST_P(Poisson, SquareNonSingularAndConvergesAtTheMethodsOrder) {
  const PoissonCase& c = GetParam();
  const Method& mx = MethodOf(c.x);
  const Method& my = MethodOf(c.y);
  std::vector<Level> levels;
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const AxisData x = AxisAt(mx, c.xSections, c.ebc, c.xOrder, level);
    const AxisData y = AxisAt(my, c.ySections, c.ebc, c.yOrder, level);
    const Level l = SolveOn(x, y, mx, my);
    EXPECT_EQ(l.surplus, 0) << "nodes that carry an extra equation along both axes";
    EXPECT_EQ(l.rows, l.cols) << "square";
    EXPECT_TRUE(l.factored) << "non-singular";
    EXPECT_LE(l.residual, 1e-9);
    levels.push_back(l);
  }
  if (HasFailure()) return;
  // The order over both refinements, so that one level's luck does not decide.
  const Level& coarse = levels.front();
  const Level& fine = levels.back();
  const double order = std::min(mx.order, my.order);
  const bool collocation = std::string(c.x).rfind("OCFE", 0) == 0 || std::string(c.y).rfind("OCFE", 0) == 0;
  const double slack = collocation ? 0.5 : 0.3;
  EXPECT_GT(std::log2(coarse.errValue / fine.errValue) / 2, order - slack) << "values";
  EXPECT_GT(std::log2(coarse.errSlope / fine.errSlope) / 2, order - slack) << "slopes";
  // Each interval's integral is a length times the values: one order more.
  EXPECT_GT(std::log2(coarse.errIntegral / fine.errIntegral) / 2, order + 1 - slack) << "integrals";
}

INSTANTIATE_TEST_SUITE_P(Grids, Poisson, ::testing::ValuesIn(Cases()), gt::NameByWhat{});

}  // namespace
