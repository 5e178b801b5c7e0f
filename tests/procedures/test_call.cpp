// Calling the routine: when it runs, what it is handed, and how every failure is answered.
#include <cmath>
#include <limits>

#include "tests/procedures/proc_fixture.h"

namespace {

// The kinds of call, as the host numbers them.
struct CT {
  // -1 is the record before any call; 0 to 4 follow.
  static constexpr auto CallNone = ZQ_ProcedureType::CallType(-1);
  static constexpr auto CallResiduals = ZQ_ProcedureType::CallType(0);
  static constexpr auto CallPrecall = ZQ_ProcedureType::CallType(1);
  static constexpr auto CallPostcall = ZQ_ProcedureType::CallType(2);
  static constexpr auto CallJacobian = ZQ_ProcedureType::CallType(3);
  static constexpr auto CallResidualsAndDerivatives = ZQ_ProcedureType::CallType(4);
};

// y = INTERP(0.3, {0, 1, 2}, {0, 10, 30}, 3) = 3; the row is 1, -dy/dx, -dy/dxs, -dy/dys.
const std::vector<double> kRow{1, -10, 7, 3, 0, -0.7, -0.3, 0};

// The shared call interpolates at 0.3 between knots 0 and 1, giving f = 0.3 * 10 = 3 and residual
// y - f = 2.5 - 3 = -0.5.
class Call : public ProcTest {
 protected:
  InterpCall call{0.3, {0, 1, 2}, {0, 10, 30}, 3, 2.5};

  template <class P>
  void Bind(P& p) {
    davavi::BindArguments(p, call.Arguments());
  }
  static int Residual(ZQ_ProcedureType& p, double& r) {
    int at = 0;
    return p.Residuals(&r, at);
  }
  // The row is prefilled with -99 so unwritten entries show; 8 entries: the output, x, three xs
  // and three ys, with none for the constant n.
  static int Row(ZQ_ProcedureType& p, std::vector<double>& row) {
    row.assign(8, -99.0);
    int at = 0;
    int status = p.Jacobian(row.data(), at);
    EXPECT_EQ(at, 8);
    return status;
  }
  // Expected entries from kRow: for example -dy/dxs[0] = 10 - 0.3 * 10 = 7 and -dy/dys[0] = -(1 -
  // 0.3).
  static void ExpectRow(const std::vector<double>& row) {
    ASSERT_EQ(row.size(), kRow.size());
    for (std::size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(row[i], kRow[i], 1e-12) << i;
  }
};

TEST_F(Call, TheRoutineRunsOnlyWhenAnInputChanged) {
  Probe p;
  Bind(p);
  double r = 0;
  // The first residual call runs the routine with call type 4, residuals and derivatives.
  ASSERT_EQ(Residual(p, r), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 1);
  EXPECT_DOUBLE_EQ(r, 2.5 - 3.0);
  EXPECT_EQ(davavi_test::LastCallType(p), CT::CallResidualsAndDerivatives);

  EXPECT_EQ(Residual(p, r), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 1);
  // Only the output moved: no run, and the residual moves with it.
  call.y.SetCurrentValue(3.5);
  EXPECT_EQ(Residual(p, r), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 1);
  EXPECT_DOUBLE_EQ(r, 0.5);
  // Any input element moves: a run.
  call.ys[2]->SetCurrentValue(31);
  EXPECT_EQ(Residual(p, r), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 2);
  // x = 0.4 gives f = 4 and residual 3.5 - 4.
  call.x.SetCurrentValue(0.4);
  EXPECT_EQ(Residual(p, r), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 3);
  EXPECT_DOUBLE_EQ(r, 3.5 - 4.0);
  // Changing the constant n also counts as a changed input.
  call.n.SetCurrentValue(2);
  EXPECT_EQ(Residual(p, r), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 4);
}

TEST_F(Call, ResidualsAndJacobianShareOneRunAtOnePoint) {
  Probe p;
  Bind(p);
  double r;
  std::vector<double> row;
  ASSERT_EQ(Residual(p, r), 0);
  ASSERT_EQ(Row(p, row), 0);  // makes its matrix and fills it by running
  // The residual run plus one run from the Jacobian.
  EXPECT_EQ(davavi_test::RoutineRuns(p), 2);
  ExpectRow(row);
  call.x.SetCurrentValue(0.3);  // the same value: nothing changed
  // ys[0] = 1 makes the slope (10 - 1) / 1 = 9, while the weight of ys[0] stays 1 - 0.3, so row[5]
  // is unchanged.
  call.ys[0]->SetCurrentValue(1.0);
  ASSERT_EQ(Residual(p, r), 0);
  ASSERT_EQ(Row(p, row), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 3);
  EXPECT_NEAR(row[5], -0.7, 1e-12);
  EXPECT_NEAR(row[1], -9.0, 1e-12);  // slope (10 - 1) / 1

  // With always-call set, each of the two calls runs: 3 + 2 = 5.
  davavi_test::SetAlwaysCall(true);
  ASSERT_EQ(Residual(p, r), 0);
  ASSERT_EQ(Row(p, row), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 5);
}

TEST_F(Call, SignedZerosAreEqualAndANaNAlwaysDiffers) {
  call.x.SetCurrentValue(0.0);
  Probe p;
  Bind(p);
  double r;
  ASSERT_EQ(Residual(p, r), 0);
  // -0.0 compares equal to the stored 0.0, so no run and no repack.
  call.x.SetCurrentValue(-0.0);
  ASSERT_EQ(Residual(p, r), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 1);
  EXPECT_FALSE(std::signbit(p.Word(p.GetOffset(0))));  // the word keeps its zero

  // A NaN never compares equal, so each call runs and fails with bad outputs: 1 + 2 = 3 runs.
  call.x.SetCurrentValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Residual(p, r), ZQ_ProcBadOutputs);
  EXPECT_EQ(Residual(p, r), ZQ_ProcBadOutputs);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 3);
}

TEST_F(Call, PrecallRunsUnlessThePreviousCallWasAPrecall) {
  Probe p;
  Bind(p);
  ZQ_ProcedureType& host = p;
  ASSERT_EQ(host.Precall(true), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 1);
  EXPECT_EQ(davavi_test::LastCallType(p), CT::CallPrecall);
  EXPECT_TRUE(davavi_test::LastCheckFlag(p));
  // A pre-call directly after a pre-call does not run.
  ASSERT_EQ(host.Precall(false), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 1);
  double r;
  ASSERT_EQ(Residual(p, r), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 2);
  ASSERT_EQ(host.Precall(false), 0);  // unchanged inputs, yet a run
  EXPECT_EQ(davavi_test::RoutineRuns(p), 3);
  // The check flag given to Precall reaches the routine.
  EXPECT_FALSE(davavi_test::LastCheckFlag(p));

  // A pre-call clears the derivative values before its run; a failed run leaves them cleared.
  ASSERT_EQ(Residual(p, r), 0);
  EXPECT_NE(davavi_test::DerivativeValues(p)[1], 0.0);
  // n = 1 makes the routine fail; every derivative value must still read 0.
  call.n.SetCurrentValue(1);
  EXPECT_EQ(host.Precall(true), ZQ_ProcRoutineFailed);
  for (__int64 e = 0; e < davavi_test::DerivativeCount(p); ++e) EXPECT_EQ(davavi_test::DerivativeValues(p)[e], 0.0) << e;
}

TEST_F(Call, PostCallsAndOtherCallTypes) {
  Probe p;
  Bind(p);
  // Before any call the host's record is -1: a type-2 call has nothing to do.
  EXPECT_EQ(p.CallFn(CT::CallPostcall, true), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 0);
  double r;
  ASSERT_EQ(Residual(p, r), 0);
  // After a residual run the post-call runs once; repeating it does not.
  ASSERT_EQ(p.CallFn(CT::CallPostcall, true), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 2);
  EXPECT_EQ(davavi_test::LastCallType(p), CT::CallPostcall);
  ASSERT_EQ(p.CallFn(CT::CallPostcall, true), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 2);

  // A residual after the post-call runs again.
  ASSERT_EQ(Residual(p, r), 0);
  ASSERT_EQ(Residual(p, r), 0);  // leaves the changed flag clear
  EXPECT_EQ(davavi_test::RoutineRuns(p), 3);
  // Call type 7 runs only when an input changed.
  const auto other = ZQ_ProcedureType::CallType(7);
  EXPECT_EQ(p.CallFn(other, true), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 3);
  call.x.SetCurrentValue(1.5);
  EXPECT_EQ(p.CallFn(other, true), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 4);
  EXPECT_EQ(davavi_test::LastCallType(p), static_cast<int>(other));
}

TEST_F(Call, TheFirstRunNumbersTheDerivativeEntriesOnce) {
  Probe p;
  Bind(p);
  double r;
  EXPECT_EQ(p.m_plRows, nullptr);
  ASSERT_EQ(Residual(p, r), 0);
  // Eight entries, all in row 1, columns 1 to 8 in order.
  ASSERT_EQ(p.m_lNonZeros, 8);
  ASSERT_NE(p.m_plRows, nullptr);
  for (int e = 0; e < 8; ++e) {
    EXPECT_EQ(p.m_plRows[e], 1) << e;
    EXPECT_EQ(p.m_plCols[e], e + 1) << e;
  }
  const __int64* rows = p.m_plRows;
  call.x.SetCurrentValue(1.2);
  ASSERT_EQ(Residual(p, r), 0);
  // The numbering arrays are kept across runs, not rebuilt.
  EXPECT_EQ(p.m_plRows, rows);
  EXPECT_TRUE(p.m_bNewValues);
}

TEST_F(Call, AHostThatKeepsMoreDerivativeValuesThanTheCallNeedsWorks) {
  // The host keeps 3 more derivative values than the 8 the call needs.
  davavi_test::SetExtraDerivatives(3);
  Probe p;
  Bind(p);
  ASSERT_EQ(davavi_test::DerivativeCount(p), 8 + 3);
  double r;
  std::vector<double> row;
  ASSERT_EQ(Residual(p, r), 0);
  EXPECT_DOUBLE_EQ(r, -0.5);
  ASSERT_EQ(Row(p, row), 0);
  ExpectRow(row);
  call.x.SetCurrentValue(1.5);
  ASSERT_EQ(Residual(p, r), 0);
  // x = 1.5 lies between knots 1 and 2: f = 10 + 0.5 * 20 = 20, slope 20.
  EXPECT_DOUBLE_EQ(r, 2.5 - 20.0);
  ASSERT_EQ(Row(p, row), 0);
  EXPECT_NEAR(row[1], -20.0, 1e-12);
}

// Knots so close that the interpolant's slope is finite but its derivatives with respect to the knots
// are not: the run fails, and the call succeeds again once the knots are sound.
TEST_F(Call, ANonFiniteDerivativeFailsTheCall) {
  // The slope 1 / 1e-300 = 1e300 is finite, but the knot derivatives divide by the squared gap,
  // which underflows to 0.
  InterpCall close(1.0, {0, 1e-300}, {0, 1}, 2, 0.0);
  Probe p;
  davavi::BindArguments(p, close.Arguments());
  double r = 42;
  std::vector<double> row(6, -99.0);
  EXPECT_EQ(Residual(p, r), ZQ_ProcBadDerivatives);
  EXPECT_EQ(davavi_test::LastFailureWord(p), 0) << "the routine itself reported success";
  EXPECT_EQ(r, 42);
  int at = 0;
  EXPECT_EQ(p.Jacobian(row.data(), at), ZQ_ProcBadDerivatives);
  // 6 entries: the output, x, two xs and two ys; none may be left non-finite.
  EXPECT_EQ(at, 6);
  for (double v : row) EXPECT_TRUE(std::isfinite(v));

  // xs[1] = 2 gives f = 0.5 at x = 1, so the residual is -0.5 and -dy/dx = -0.5.
  close.xs[1]->SetCurrentValue(2.0);
  ASSERT_EQ(Residual(p, r), 0);
  EXPECT_DOUBLE_EQ(r, -0.5);
  at = 0;
  ASSERT_EQ(p.Jacobian(row.data(), at), 0);
  EXPECT_DOUBLE_EQ(row[1], -0.5);  // -dy/dx
}

// One run means one Properties call and none left open; the second residual does not run.
TEST_F(Call, TheComponentListBracketsEachRun) {
  ZQ_COMPONENTLISTNAME list;
  Probe p;
  davavi_test::SetComponentList(p, &list);
  Bind(p);
  double r;
  ASSERT_EQ(Residual(p, r), 0);
  ASSERT_EQ(Residual(p, r), 0);
  EXPECT_EQ(davavi_test::PropertiesCalls(list), 1);
  EXPECT_EQ(davavi_test::OpenPropertiesCalls(list), 0);
}

// A failed run is never followed by a stale success, with or without preset outputs.
class FailedRun : public Call, public ::testing::WithParamInterface<bool> {};

// The parameter is the preset-outputs flag given to the probe.
TEST_P(FailedRun, EveryLaterCallRunsTheRoutineAgain) {
  call.n.SetCurrentValue(1);  // too few points: the routine fails
  Probe p(GetParam(), 0);
  Bind(p);
  ZQ_ProcedureType& host = p;
  double r = 42;
  std::vector<double> row;
  // Word 2 means n < 2; each of the 6 calls below runs the routine again, with no stale success.
  EXPECT_EQ(Residual(p, r), ZQ_ProcRoutineFailed);
  EXPECT_EQ(davavi_test::LastFailureWord(p), 2);
  EXPECT_EQ(Residual(p, r), ZQ_ProcRoutineFailed);
  EXPECT_EQ(r, 42);  // a failed call writes no residual
  EXPECT_EQ(Row(p, row), ZQ_ProcRoutineFailed);
  EXPECT_EQ(host.Precall(true), ZQ_ProcRoutineFailed);
  EXPECT_EQ(host.Precall(true), ZQ_ProcRoutineFailed);
  EXPECT_EQ(p.CallFn(CT::CallPostcall, true), ZQ_ProcRoutineFailed);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 6);

  // Back to 3 points: results match the shared call again.
  call.n.SetCurrentValue(3);
  ASSERT_EQ(Residual(p, r), 0);
  EXPECT_DOUBLE_EQ(r, -0.5);
  ASSERT_EQ(Row(p, row), 0);
  ExpectRow(row);
}

INSTANTIATE_TEST_SUITE_P(PresetOutputs, FailedRun, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Preset" : "NotPreset");
                         });

// Failure words: 2 for n < 2, 3 for n past a vector's end, 4 for knots not strictly ascending.
TEST_F(Call, EachRoutineFailureIsReported) {
  struct Case {
    std::vector<double> xs, ys;
    int n;
    __int64 word;
  };
  const Case cases[] = {
      {{0, 1, 2}, {0, 10, 30}, 1, 2},  // n < 2
      {{0, 1, 2}, {0, 10, 30}, 4, 3},  // n beyond the vectors
      {{0, 1}, {0, 10, 30}, 3, 3},     // n beyond the shorter vector
      {{0, 2, 1}, {0, 10, 30}, 3, 4},  // not ascending
      {{0, 1, 1}, {0, 10, 30}, 3, 4},  // a repeated knot
  };
  for (const Case& c : cases) {
    InterpCall bad(0.3, c.xs, c.ys, c.n, 0.0);
    Probe p;
    davavi::BindArguments(p, bad.Arguments());
    double r;
    EXPECT_EQ(Residual(p, r), ZQ_ProcRoutineFailed) << c.word;
    EXPECT_EQ(davavi_test::LastFailureWord(p), c.word);
  }
}

class NoLibrary : public ZQProc_INTERPOLATE {
 public:
  NoLibrary() : ZQProc_INTERPOLATE(false, 0) {}
  const char* DLLName() const override { return "ZQNoSuchLibrary"; }
};

class NoRoutine : public ZQProc_INTERPOLATE {
 public:
  NoRoutine() : ZQProc_INTERPOLATE(false, 0) {}
  const char* ProcedureName() const override { return "NOSUCHROUTINE"; }
};

// The library lookup fails before the bracket opens, so Properties is never called and r stays 42.
TEST_F(Call, AMissingLibraryEndsTheCallBeforeTheBracket) {
  ZQ_COMPONENTLISTNAME list;
  NoLibrary p;
  davavi_test::SetComponentList(p, &list);
  Bind(p);
  double r = 42;
  EXPECT_EQ(Residual(p, r), ZQ_ProcNoLibrary);
  EXPECT_EQ(Residual(p, r), ZQ_ProcNoLibrary);
  EXPECT_EQ(r, 42);
  EXPECT_EQ(davavi_test::PropertiesCalls(list), 0);
}

// The entry lookup fails inside the bracket: each of the two calls opens and closes it without
// running the routine.
TEST_F(Call, AMissingEntryIsNeverCalledAndTheBracketCloses) {
  ZQ_COMPONENTLISTNAME list;
  NoRoutine p;
  davavi_test::SetComponentList(p, &list);
  Bind(p);
  double r;
  std::vector<double> row;
  EXPECT_EQ(Residual(p, r), ZQ_ProcNoRoutine);
  EXPECT_EQ(Row(p, row), ZQ_ProcNoRoutine);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 0);
  EXPECT_EQ(davavi_test::PropertiesCalls(list), 2);
  EXPECT_EQ(davavi_test::OpenPropertiesCalls(list), 0);
}

TEST_F(Call, AFailedNumberingAllocationFailsTheCallAndLeaksNothing) {
  for (long site : {1L, 2L}) {  // the rows, then the columns
    ZQ_COMPONENTLISTNAME list;
    Probe p;
    davavi_test::SetComponentList(p, &list);
    Bind(p);
    double r;
    // Site 1 fails the rows and site 2 the columns; either way both arrays stay null, nothing runs
    // and the bracket is closed.
    davavi_test::FailAllocationAt(site);
    EXPECT_EQ(Residual(p, r), ZQ_ProcNoMemory) << site;
    EXPECT_EQ(p.m_plRows, nullptr);
    EXPECT_EQ(p.m_plCols, nullptr);
    EXPECT_EQ(davavi_test::RoutineRuns(p), 0);
    EXPECT_EQ(davavi_test::OpenPropertiesCalls(list), 0);
    ASSERT_EQ(Residual(p, r), 0) << "the next call numbers the entries and runs";
    EXPECT_DOUBLE_EQ(r, -0.5);
  }
}

TEST_F(Call, TheJacobianRunsWhenItMakesItsMatrixAndFailsWithoutOne) {
  Probe p;
  Bind(p);
  double r;
  std::vector<double> row;
  ASSERT_EQ(Residual(p, r), 0);
  // A residual call alone makes no derivative matrix.
  EXPECT_EQ(davavi_test::DerivativeMatrix(p), nullptr);

  // The matrix allocation fails: the row gets 1 for the output, zeros elsewhere, and no run.
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(Row(p, row), ZQ_ProcNoMemory);
  EXPECT_EQ(row[0], 1.0);
  for (std::size_t i = 1; i < row.size(); ++i) EXPECT_EQ(row[i], 0.0) << i;
  EXPECT_EQ(davavi_test::RoutineRuns(p), 1);

  // The next Row makes the matrix and runs: run 2.
  ASSERT_EQ(Row(p, row), 0);
  EXPECT_EQ(davavi_test::RoutineRuns(p), 2);
  ExpectRow(row);
}

}  // namespace
