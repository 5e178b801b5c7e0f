// A solved problem: u'' = f with the boundary values of u, assembled from the recorded equations
// (read back through the host's evaluator) plus D2(k) = f(x_k) and the two boundary values. The
// system must be square and non-singular, and its solution must converge to u at the method's
// order as the grid is refined.
#include <Eigen/Dense>
#include <Eigen/Sparse>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "dist1d_support.h"

namespace {

using d1test::Config;
using d1test::Kind;
using d1test::Road;

class Bvp : public HostTest {};

// The exact solution u = sin(k x + 0.5) + 0.2 x, with its frequency k set per method.
double k_ = 3.0;
double U(double x) { return std::sin(k_ * x + 0.5) + 0.2 * x; }
double Du(double x) { return k_ * std::cos(k_ * x + 0.5) + 0.2; }
double D2u(double x) { return -k_ * k_ * std::sin(k_ * x + 0.5); }
double IntU(double a, double b) {
  return (-std::cos(k_ * b + 0.5) + std::cos(k_ * a + 0.5)) / k_ + 0.1 * (b * b - a * a);
}

struct Solution {
  int rows = 0, cols = 0;
  bool solved = false;
  bool fullRank = true;
  double errValue = 0, errSlope = 0, errIntegral = 0;
  double spacing = 0;  // the largest node spacing of the grid
};

Solution Solve(Road& road, bool checkRank) {
  Solution out;
  std::map<const ZQ_VarParam*, int> column;
  for (const auto& e : road.Expressions())
    for (const ZQ_VarParam* p : davavi_test::Leaves(e))
      if (road.Id(p).kind != Kind::Length && !column.count(p)) column.emplace(p, static_cast<int>(column.size()));
  const int n = static_cast<int>(column.size());
  std::vector<Eigen::Triplet<double>> entries;
  std::vector<double> rhs;
  int row = 0;
  for (const auto& e : road.Expressions()) {
    // Linear in the unknowns: constant part at zero, one coefficient per unit vector.
    const ZQ_VarParam* unit = nullptr;
    auto value = [&](const ZQ_VarParam* p) {
      auto id = road.Id(p);
      if (id.kind == Kind::Length) return road.Length(id.key);
      return p == unit ? 1.0 : 0.0;
    };
    const double constant = davavi_test::Evaluate(e, value);
    for (const ZQ_VarParam* p : davavi_test::Leaves(e)) {
      if (road.Id(p).kind == Kind::Length) continue;
      unit = p;
      entries.emplace_back(row, column[p], davavi_test::Evaluate(e, value) - constant);
    }
    rhs.push_back(-constant);
    ++row;
  }
  // The differential equation at every node that has a second derivative, and the two ends.
  const int end = road.EndNode();
  for (auto& [p, col] : column) {
    auto id = road.Id(p);
    if (id.kind == Kind::D2dx2) {
      entries.emplace_back(row++, col, 1.0);
      rhs.push_back(D2u(road.Position(id.key)));
    }
    if (id.kind == Kind::Value && (id.key == 0 || id.key == end)) {
      entries.emplace_back(row++, col, 1.0);
      rhs.push_back(U(road.Position(id.key)));
    }
  }
  out.rows = row;
  out.cols = n;
  if (row != n) return out;
  Eigen::SparseMatrix<double> a(n, n);
  a.setFromTriplets(entries.begin(), entries.end());
  Eigen::VectorXd b = Eigen::Map<Eigen::VectorXd>(rhs.data(), n);
  if (checkRank) out.fullRank = Eigen::FullPivLU<Eigen::MatrixXd>(Eigen::MatrixXd(a)).rank() == n;
  Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
  lu.compute(a);
  if (lu.info() != Eigen::Success) return out;
  Eigen::VectorXd x = lu.solve(b);
  out.solved = lu.info() == Eigen::Success && (a * x - b).norm() <= 1e-8 * (1.0 + b.norm());
  for (auto& [p, col] : column) {
    auto id = road.Id(p);
    const double xk = road.Position(id.key);
    switch (id.kind) {
      case Kind::Value: out.errValue = std::max(out.errValue, std::fabs(x[col] - U(xk))); break;
      case Kind::Ddx: out.errSlope = std::max(out.errSlope, std::fabs(x[col] - Du(xk))); break;
      case Kind::Idx:
        if (id.key > 0)
          out.errIntegral = std::max(out.errIntegral,
                                     std::fabs(x[col] - IntU(road.Position(id.key - 1), xk)));
        break;
      default: break;
    }
  }
  for (int k = 1; k <= end; ++k) out.spacing = std::max(out.spacing, road.Position(k) - road.Position(k - 1));
  return out;
}

// The order at which a method's solution converges. The difference methods converge at the order
// of their slope formulas, except "UBFD4": its interior second-derivative formula is exact to
// degree 4 only, so its values and slopes converge at third order.
struct MethodCase {
  const char* method;
  double order;
  int perElement;  // intervals per element
  int elements;    // elements of the one section on the coarsest grid
  int elements3;   // elements of the first of three sections on the coarsest grid
  double k;        // frequency of the solution
};

TEST_F(Bvp, ConvergesAtTheMethodsOrder) {
  // The collocation constants carry five decimals, which bounds the error from below (near 1e-6
  // for values, and rising as 1e-5 / h for slopes): their grids are coarse and their solutions
  // rougher, so that the discretisation error dominates on every level, and their orders are
  // met within 0.5 instead of 0.3.
  const MethodCase cases[] = {
      {"BFD1", 1, 4, 6, 6, 3},  {"FFD1", 1, 4, 6, 6, 3},  {"BFD2", 2, 4, 6, 6, 3},
      {"FFD2", 2, 4, 6, 6, 3},  {"CFD2", 2, 4, 6, 6, 3},  {"CFD4", 4, 4, 6, 6, 3},
      {"UBFD4", 3, 4, 6, 6, 3}, {"OCFE2", 2, 2, 6, 6, 3}, {"OCFE3", 3, 3, 2, 1, 6},
      {"OCFE4", 4, 4, 2, 1, 12},
  };
  for (const MethodCase& mc : cases) {
    k_ = mc.k;
    for (int sections : {1, 3}) {
      for (const char* ebc : {"Backward", "Forward"}) {
        SCOPED_TRACE(std::string(mc.method) + " NS=" + std::to_string(sections) + " " + ebc);
        std::vector<Solution> levels;
        for (int level = 0; level < 3; ++level) {
          // Every section's node count doubles exactly from level to level: one section, or
          // sections of 0.3, 0.25 and 0.45 with m, m and 2m elements of three different lengths.
          const int m = (sections == 3 ? mc.elements3 : mc.elements) << level;
          Config c;
          c.method = mc.method;
          c.sections = sections;
          c.ebc = ebc;
          const double q = mc.perElement;
          if (sections == 3) {
            c.locations = {0.3, 0.55};
            c.sectionSpacings = {0.3 / (q * m), 0.25 / (q * m), 0.45 / (2 * q * m)};
          } else {
            c.spacing = 1.0 / (q * m);
          }
          Road road(c);
          road.Passes();
          Solution s = Solve(road, level == 0);
          EXPECT_EQ(s.rows, s.cols) << "square";
          EXPECT_TRUE(s.fullRank) << "non-singular";
          EXPECT_TRUE(s.solved);
          ASSERT_EQ(road.EndNode(), mc.perElement * m * (sections == 3 ? 4 : 1));
          levels.push_back(s);
        }
        // The order over both refinements, so that one level's luck does not decide.
        const Solution& coarse = levels.front();
        const Solution& fine = levels.back();
        const double value = std::log2(coarse.errValue / fine.errValue) / 2;
        const double slope = std::log2(coarse.errSlope / fine.errSlope) / 2;
        const double integral = std::log2(coarse.errIntegral / fine.errIntegral) / 2;
        const double slack = d1test::IsCollocation(mc.method) ? 0.5 : 0.3;
        EXPECT_GT(value, mc.order - slack) << "values";
        EXPECT_GT(slope, mc.order - slack) << "slopes";
        // Each interval's integral is a length times the values: one order more.
        EXPECT_GT(integral, mc.order + 1 - slack) << "interval integrals";
      }
    }
  }
}

// A domain whose highest derivative order is 3 still gets a slope-continuity equation at every
// element boundary: the collocation system stays square and non-singular, and it solves.
TEST_F(Bvp, CollocationWithThirdOrderDerivativesStaysSquare) {
  k_ = 3.0;
  for (const char* method : {"OCFE2", "OCFE3", "OCFE4"}) {
    for (int sections : {1, 3}) {
      for (const char* ebc : {"Backward", "Forward"}) {
        SCOPED_TRACE(std::string(method) + " NS=" + std::to_string(sections) + " " + ebc);
        Config c;
        c.method = method;
        c.sections = sections;
        c.ebc = ebc;
        c.order = 3;
        if (sections == 3) c.locations = {0.3, 0.55};
        Road road(c);
        road.Passes();
        ASSERT_EQ(road.Dist().HIGHESTORDERXDERIVATIVE.v(), 3);
        const Solution s = Solve(road, true);
        EXPECT_EQ(s.rows, s.cols) << "square";
        EXPECT_TRUE(s.fullRank) << "non-singular";
        EXPECT_TRUE(s.solved);
      }
    }
  }
}

}  // namespace
