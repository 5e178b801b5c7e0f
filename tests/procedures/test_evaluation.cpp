// Residuals and Jacobian rows of the interpolation procedure against an independent interpolation and
// central finite differences of the residual.
#include <cmath>

#include "support/case_names.h"
#include "tests/procedures/proc_fixture.h"

namespace {

struct Case {
  const char* what;
  double x;
  std::vector<double> xs, ys;
  int n;
  double y;
  bool xConstant;
  int fixedXs;  // index of an xs element the user fixed, or -1
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class Evaluation : public ProcTest, public ::testing::WithParamInterface<Case> {};

double ResidualAt(Probe& p) {
  double r = 0;
  int at = 0;
  EXPECT_EQ(p.Residuals(&r, at), 0);
  return r;
}

TEST_P(Evaluation, ResidualIsOutputLessInterpolantAndTheRowMatchesDifferences) {
  const Case& c = GetParam();
  InterpCall call(c.x, c.xs, c.ys, c.n, c.y);
  if (c.fixedXs >= 0) davavi_test::UserSet(*(call.xs[static_cast<std::size_t>(c.fixedXs)]), c.xs[static_cast<std::size_t>(c.fixedXs)]);
  Probe p(false, 1);
  davavi::BindArguments(p, call.Arguments(c.xConstant, false));

  EXPECT_NEAR(ResidualAt(p), c.y - Interpolate(c.x, c.xs, c.ys, c.n), 1e-12);

  std::vector<ZQ_REALVARIABLE*> unknowns = call.Unknowns(c.xConstant);
  std::vector<double> row(unknowns.size() + 3, -99.0);
  int at = 1;  // the host's position: the row goes from here on
  ASSERT_EQ(p.Jacobian(row.data(), at), 0);
  ASSERT_EQ(at, 1 + static_cast<int>(unknowns.size()));
  EXPECT_EQ(row[0], -99.0);
  EXPECT_EQ(row[unknowns.size() + 1], -99.0);

  for (std::size_t k = 0; k < unknowns.size(); ++k) {
    ZQ_REALVARIABLE* v = unknowns[k];
    const double v0 = v->Real();
    const double h = 1e-6 * std::max(1.0, std::fabs(v0));
    v->SetCurrentValue(v0 + h);
    const double up = ResidualAt(p);
    v->SetCurrentValue(v0 - h);
    const double down = ResidualAt(p);
    v->SetCurrentValue(v0);
    EXPECT_NEAR(row[1 + k], (up - down) / (2 * h), 1e-6) << c.what << ": column " << v->Name();
  }
  EXPECT_EQ(row[1], 1.0);
  // Back at the unperturbed point the row is the same.
  std::vector<double> again(row.size(), -99.0);
  at = 1;
  ASSERT_EQ(p.Jacobian(again.data(), at), 0);
  for (std::size_t k = 1; k <= unknowns.size(); ++k) EXPECT_NEAR(again[k], row[k], 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Evaluation,
    ::testing::Values(Case{"inner point", 0.3, {0, 1, 2}, {0, 10, 30}, 3, 2.5, false, -1},
                      Case{"second segment", 1.7, {0, 1, 2}, {0, 10, 30}, 3, 20.0, false, -1},
                      Case{"left of the points", -0.6, {0, 1, 2.5}, {4, -2, 7}, 3, 1.0, false, -1},
                      Case{"right of the points", 3.25, {0, 1, 2.5}, {4, -2, 7}, 3, 1.0, false, -1},
                      Case{"first n points only", 2.2, {0, 1, 2, 3, 4}, {1, 2, 4, 8, 16, 32}, 3, 0.0, false, -1},
                      Case{"x constant", 0.55, {-1, 0, 1}, {1, 0, 1}, 3, 0.25, true, -1},
                      Case{"a fixed knot", 0.55, {-1, 0, 1}, {1, 0, 1}, 3, 0.25, false, 1}),
    gt::NameByWhat());

class EvaluationRow : public ProcTest {};

TEST_F(EvaluationRow, ReadsPastElementsThatAreNoSolverVariables) {
  // x, three xs of which only the second is a solver variable, ys all solver variables, n constant:
  // the row is 1, -dy/dx, -dy/dxs(2), -dy/dys(1..3) and the matrix entries of the others are passed over.
  InterpCall call(0.4, {0, 1, 2}, {0, 10, 30}, 3, 0.0);
  davavi_test::UserSet(*(call.xs[0]), 0.0);
  davavi_test::UserSet(*(call.xs[2]), 2.0);
  {
    Probe p;
    davavi::BindArguments(p, call.Arguments(false, true));
    double row[6];
    int at = 0;
    ASSERT_EQ(p.Jacobian(row, at), 0);
    ASSERT_EQ(at, 6);
    const double expected[] = {1, -10, 4, -0.6, -0.4, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(row[i], expected[i], 1e-12) << i;
  }
}

}  // namespace
