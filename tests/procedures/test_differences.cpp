// Procedures derived from the template whose routines give no derivatives: their Jacobians come from
// difference quotients, checked against the analytic derivatives of (y1, y2) = (a x^2 + sin(b), x b)
// and, for a routine that changes one of its inputs, of y = x^2 + 3 z.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "support/case_names.h"
#include "tests/procedures/proc_fixture.h"

namespace {

// Positions: 0 x (real), 1 (a, b) (real vector), 2 limit (real), 3 (y1, y2) (real vector, output).
class Quadsin : public ZQ_ProcedureTemplate<Quadsin, 3, 1, 2, ZQ_ProcedureType_C, 4> {
 public:
  // `storage`: whether the procedure has the host keep derivative values, which it never uses.
  explicit Quadsin(bool storage = true) : m_storage(storage) { SetMode(false, 0); }
  const char* ProcedureName() const override { return "QUADSIN"; }
  const char* DLLName() const override { return "ZQTestRoutines"; }
  void CreateDerivatives() {
    if (m_storage) HandleDerivatives(false);
  }
  void NegateDerivatives() { HandleDerivatives(true); }
  static int Dimensions(int i) { return i == 1 || i == 3 ? 1 : 0; }
  static int Type(int) { return 4; }
  static bool IsVariableInput(int) { return false; }
  static bool ReturnsDerivatives() { return false; }

  using ZQ_ProcedureTemplate::m_bNewValues;
  using ZQ_ProcedureTemplate::m_pSavedOutputs;
  using ZQ_ProcedureType::m_pDerivativeMatrix;

  double Output(int k) const {
    double v;
    std::memcpy(&v, davavi_test::Buffer(*this) + GetOffset(3) + k, sizeof v);
    return v;
  }

 private:
  bool m_storage;
};

// The variables of one call (y1, y2) = QUADSIN(x, (a, b), limit); limit is fixed by the user, so it is
// an input by reference but no solver variable.
struct QuadsinCall {
  ZQ_REALVARIABLE x, a, b, limit, y1, y2;

  QuadsinCall(double xv, double av, double bv, double limitv = 10.0, bool limitFixed = true) {
    x.SetCurrentValue(xv);
    a.SetCurrentValue(av);
    b.SetCurrentValue(bv);
    if (limitFixed)
      davavi_test::UserSet(limit, limitv);
    else
      limit.SetCurrentValue(limitv);
    y1.SetCurrentValue(1.5);
    y2.SetCurrentValue(-0.25);
  }
  std::vector<davavi::ProcArgument> Arguments() {
    using A = davavi::ProcArgument;
    return {A::Var(x), A::Vector({&a, &b}), A::Var(limit), A::Vector({&y1, &y2})};
  }
  // The analytic Jacobian rows of the residuals y - f: per output 1, then -df/dv for each solver input.
  std::vector<double> Rows() const {
    const double xv = x.Real(), av = a.Real(), bv = b.Real();
    const double d1[3] = {2 * av * xv, xv * xv, std::cos(bv)};
    const double d2[3] = {bv, 0.0, xv};
    const ZQ_REALVARIABLE* inputs[3] = {&x, &a, &b};
    std::vector<double> rows;
    for (const double* d : {d1, d2}) {
      rows.push_back(1.0);
      for (int k = 0; k < 3; ++k)
        if (inputs[k]->IsSolverVariable()) rows.push_back(-d[k]);
    }
    return rows;
  }
  double F1() const { return a.Real() * x.Real() * x.Real() + std::sin(b.Real()); }
};

class Differences : public ProcTest {
 protected:
  static std::vector<double> Residuals(Quadsin& p, int expected = 0) {
    std::vector<double> r(2, -99.0);
    int at = 0;
    EXPECT_EQ(p.Residuals(r.data(), at), expected);
    EXPECT_EQ(at, 2);
    return r;
  }
  // The Jacobian's rows; `width` is the row length the equations announced for both outputs.
  static std::vector<double> Jacobian(Quadsin& p, int width, int expected = 0) {
    std::vector<double> row(static_cast<std::size_t>(width) + 1, -99.0);
    int at = 0;
    EXPECT_EQ(p.Jacobian(row.data(), at), expected);
    EXPECT_EQ(at, width);
    EXPECT_EQ(row.back(), -99.0) << "written past the rows";
    row.pop_back();
    return row;
  }
  static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    // A forward difference with step sqrt(eps) * max(|v|, 1) is good to about 1e-7 relative here.
    for (std::size_t k = 0; k < got.size(); ++k)
      EXPECT_NEAR(got[k], want[k], 1e-6 * std::max(1.0, std::fabs(want[k]))) << "entry " << k;
  }
};

struct Case {
  const char* what;
  double x, a, b;
  bool aFixed;
  bool storage;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class DifferenceRows : public Differences, public ::testing::WithParamInterface<Case> {};

TEST_P(DifferenceRows, MatchTheAnalyticDerivativesAndRestoreEverything) {
  const Case& c = GetParam();
  QuadsinCall call(c.x, c.a, c.b);
  if (c.aFixed) davavi_test::UserSet(call.a, c.a);
  Quadsin p(c.storage);
  davavi::BindArguments(p, call.Arguments());
  const std::vector<double> want = call.Rows();
  const int width = static_cast<int>(want.size());
  const std::vector<double> before = Residuals(p);
  EXPECT_DOUBLE_EQ(before[0], 1.5 - call.F1());

  ExpectNear(Jacobian(p, width), want);
  EXPECT_EQ(davavi_test::LastFailureWord(p), 0);
  const __int64 runs = davavi_test::RoutineRuns(p);
  // Every variable holds its value bit for bit, and the outputs are the unmoved run's.
  EXPECT_EQ(call.x.Real(), c.x);
  EXPECT_EQ(call.a.Real(), c.a);
  EXPECT_EQ(call.b.Real(), c.b);
  EXPECT_EQ(p.Output(0), c.a * c.x * c.x + std::sin(c.b));
  EXPECT_EQ(p.Output(1), c.x * c.b);
  EXPECT_EQ(Residuals(p), before);
  EXPECT_FALSE(p.m_bNewValues);

  // Unchanged inputs: the same rows from the matrix, without a run.
  const std::vector<double> first = Jacobian(p, width);
  EXPECT_EQ(Jacobian(p, width), first);
  EXPECT_EQ(davavi_test::RoutineRuns(p), runs) << "the restored state needs no run";
  // A changed input: one run, then one per solver-variable input.
  call.x.SetCurrentValue(c.x + 0.5);
  ExpectNear(Jacobian(p, width), call.Rows());
  EXPECT_EQ(davavi_test::RoutineRuns(p) - runs, 1 + (c.aFixed ? 2 : 3));
}

INSTANTIATE_TEST_SUITE_P(Cases, DifferenceRows,
                         ::testing::Values(Case{"unit scale", 0.7, 1.3, 0.4, false, true},
                                           Case{"inputs at zero", 0.0, 0.0, 0.0, false, true},
                                           Case{"large inputs", -250.0, 0.003, 40.0, false, true},
                                           Case{"a fixed by the user", 1.1, -2.0, 2.5, true, true},
                                           Case{"no derivative storage", 0.7, 1.3, 0.4, false, false}),
                         gt::NameByWhat());

// x = limit: the unmoved run succeeds, the run with x moved fails. The rows hold no quotient of that
// attempt, the old ones included; the variables and outputs are as before; the next Jacobian tries
// again instead of reporting success.
TEST_F(Differences, AFailedRunGivesItsStatusAndNoPartialRows) {
  QuadsinCall call(0.5, 2.0, 0.3, 1.0);
  Quadsin p;
  davavi::BindArguments(p, call.Arguments());
  ExpectNear(Jacobian(p, 8), call.Rows());

  call.x.SetCurrentValue(1.0);
  const std::vector<double> rows = Jacobian(p, 8, ZQ_ProcRoutineFailed);
  EXPECT_EQ(rows, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(call.x.Real(), 1.0);
  EXPECT_EQ(call.a.Real(), 2.0);
  EXPECT_EQ(call.b.Real(), 0.3);
  EXPECT_TRUE(p.m_bNewValues);
  EXPECT_EQ(p.Output(0), 2.0 + std::sin(0.3));
  EXPECT_EQ(Residuals(p)[0], 1.5 - call.F1());
  EXPECT_EQ(Jacobian(p, 8, ZQ_ProcRoutineFailed), rows);

  // Room for the step again: the rows come back.
  davavi_test::UserSet(call.limit, 2.0);
  ExpectNear(Jacobian(p, 8), call.Rows());
}

// Every allocation the path makes may fail: the result is then negative, the rows hold no quotient
// and nothing leaks; once memory returns the rows are right.
TEST_F(Differences, WithoutMemoryTheJacobianFailsCleanly) {
  QuadsinCall call(0.7, 1.3, 0.4);
  bool savedOutputsFailed = false;
  for (long n = 1; n <= 4; ++n) {
    Quadsin p;
    davavi::BindArguments(p, call.Arguments());
    Residuals(p);
    davavi_test::FailAllocationAt(n);
    std::vector<double> row(8, -99.0);
    int at = 0;
    const int status = p.Jacobian(row.data(), at);
    davavi_test::FailAllocationAt(0);
    EXPECT_EQ(at, 8) << n;
    if (status < 0) {
      EXPECT_EQ(status, ZQ_ProcNoMemory) << n;
      EXPECT_EQ(row, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0})) << n;
      savedOutputsFailed |= p.m_pDerivativeMatrix != nullptr && p.m_pSavedOutputs == nullptr;
    } else {
      ExpectNear(row, call.Rows());
    }
    EXPECT_EQ(call.x.Real(), 0.7);
    ExpectNear(Jacobian(p, 8), call.Rows());
  }
  EXPECT_TRUE(savedOutputsFailed) << "no position failed the saved outputs";
}

// The saved outputs are an owned array: a copy and an assignment take an array of their own with the
// source's contents (or none), and each object differences on its own afterwards.
TEST_F(Differences, CopiesOwnTheirSavedOutputs) {
  QuadsinCall call(0.7, 1.3, 0.4);
  QuadsinCall other(0.2, -1.0, 1.0);
  Quadsin p, target;
  davavi::BindArguments(p, call.Arguments());
  davavi::BindArguments(target, other.Arguments());
  Jacobian(p, 8);
  Jacobian(target, 8);
  ASSERT_NE(p.m_pSavedOutputs, nullptr);

  // What the target gives up is released: the fixture finds every block returned at the end.
  Quadsin copy(p);
  target = p;
  for (Quadsin* q : {&copy, &target}) {
    ASSERT_NE(q->m_pSavedOutputs, nullptr);
    EXPECT_NE(q->m_pSavedOutputs, p.m_pSavedOutputs);
    EXPECT_EQ(q->m_pSavedOutputs[0], p.m_pSavedOutputs[0]);
    EXPECT_EQ(q->m_pSavedOutputs[1], p.m_pSavedOutputs[1]);
  }
  const double* saved = p.m_pSavedOutputs;
  const long live = davavi_test::LiveBlocks();
  Quadsin& same = p;
  p = same;
  EXPECT_EQ(p.m_pSavedOutputs, saved);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);

  call.b.SetCurrentValue(1.2);
  const std::vector<double> want = call.Rows();
  ExpectNear(Jacobian(copy, 8), want);
  ExpectNear(Jacobian(target, 8), want);
  ExpectNear(Jacobian(p, 8), want);

  // No memory for the duplicate: the copy starts without saved outputs and makes them when it needs them.
  // The host base duplicates three blocks (buffer, derivative values, variable table); the saved
  // outputs come next.
  davavi_test::FailAllocationAt(4);
  Quadsin bare(std::move(p));
  davavi_test::FailAllocationAt(0);
  EXPECT_NE(davavi_test::Buffer(bare), nullptr);
  EXPECT_EQ(bare.m_pSavedOutputs, nullptr);
  call.x.SetCurrentValue(0.9);
  ExpectNear(Jacobian(bare, 8), call.Rows());
  EXPECT_NE(bare.m_pSavedOutputs, nullptr);
}

// What the difference path must leave as it found it: the variables' bits and the buffer's words.
std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

template <class P>
std::vector<__int64> Words(const P& p) {
  return std::vector<__int64>(davavi_test::Buffer(p), davavi_test::Buffer(p) + davavi_test::BufferWords(p));
}

// Inputs at the edges of the step. Each case states which inputs are solver variables; the rows are
// the analytic ones when the status is 0 and zeros otherwise.
struct StepCase {
  const char* what;
  double x, a, b, limit;
  bool abFixed, limitFixed;
  bool negativeZeroAfterRun;  // x's variable turns -0 while its word holds +0
  int status;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class StepEdges : public Differences, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepEdges, DifferenceWhereTheyCanAndFailWhereNoStepIsFinite) {
  const StepCase& c = GetParam();
  QuadsinCall call(c.x, c.a, c.b, c.limit, c.limitFixed);
  if (c.abFixed) {
    davavi_test::UserSet(call.a, c.a);
    davavi_test::UserSet(call.b, c.b);
  }
  Quadsin p;
  davavi::BindArguments(p, call.Arguments());
  Residuals(p);
  if (c.negativeZeroAfterRun) call.x.SetCurrentValue(-0.0);
  std::vector<double> want = call.Rows();
  if (!c.limitFixed)  // limit only decides whether the routine fails: its partials are 0
    for (std::size_t k : {want.size() / 2, want.size()}) want.insert(want.begin() + static_cast<long>(k), 0.0);
  const ZQ_REALVARIABLE* vars[] = {&call.x, &call.a, &call.b, &call.limit};
  std::vector<std::uint64_t> bits;
  for (const ZQ_REALVARIABLE* v : vars) bits.push_back(Bits(v->Real()));
  const std::vector<__int64> words = Words(p);

  const int width = static_cast<int>(want.size());
  const std::vector<double> rows = Jacobian(p, width, c.status);
  if (c.status == 0) {
    ExpectNear(rows, want);
  } else {
    for (int k = 0; k < width; ++k) EXPECT_EQ(rows[k], k % (width / 2) == 0 ? 1.0 : 0.0) << k;
    EXPECT_TRUE(p.m_bNewValues);
  }
  for (std::size_t i = 0; i < bits.size(); ++i) EXPECT_EQ(Bits(vars[i]->Real()), bits[i]) << i;
  EXPECT_EQ(Words(p), words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepEdges,
    ::testing::Values(
        StepCase{"x near the largest double", DBL_MAX * (1 - 1e-9), 0.0, 1.0, DBL_MAX, true, true, false, 0},
        StepCase{"limit at infinity", 0.7, 1.3, 0.4, std::numeric_limits<double>::infinity(), false, false, false,
                 ZQ_ProcBadDerivatives},
        StepCase{"x at negative zero", 0.0, 1.3, 0.4, 10.0, false, true, true, 0}),
    gt::NameByWhat());

// One variable bound at two positions, x and a: each column holds the partial of its own position, as
// the derivative path gives them (a host that adds the terms of one variable gets the total once).
TEST_F(Differences, AVariableAtTwoPositionsGetsAPartialPerPosition) {
  QuadsinCall call(0.7, 0.0, 0.4);
  Quadsin p;
  using A = davavi::ProcArgument;
  davavi::BindArguments(p, {A::Var(call.x), A::Vector({&call.x, &call.b}), A::Var(call.limit),
                            A::Vector({&call.y1, &call.y2})});
  const double x = 0.7, b = 0.4;
  // y1 = a x^2 + sin(b) and y2 = x b, with a = x.
  ExpectNear(Jacobian(p, 8), {1, -2 * x * x, -x * x, -std::cos(b), 1, -b, 0, -x});
  EXPECT_EQ(call.x.Real(), x);
}

// SETTLE changes one of its inputs: z becomes 2 x after each run.
class Settle : public ZQ_ProcedureTemplate<Settle, 2, 1, 0, ZQ_ProcedureType_C, 4> {
 public:
  Settle() { SetMode(false, 0); }
  const char* ProcedureName() const override { return "SETTLE"; }
  const char* DLLName() const override { return "ZQTestRoutines"; }
  void CreateDerivatives() {}
  void NegateDerivatives() {}
  static int Dimensions(int) { return 0; }
  static int Type(int) { return 4; }
  static bool IsVariableInput(int i) { return i == 1; }
  static bool ReturnsDerivatives() { return false; }
};

struct Notes : ZQ_IncrementalUpdate {
  int count = 0;
  void VariableChanged(ZQ_VarParamProp*, int) override { ++count; }
};

struct WriteBackCase {
  const char* what;
  bool postset;   // the host's write-back
  double z;       // z after the run at x = 0.9
  __int64 runs;   // runs of the Jacobian
};
void PrintTo(const WriteBackCase& c, std::ostream* os) { *os << c.what; }

class WrittenBackInputs : public Differences, public ::testing::WithParamInterface<WriteBackCase> {};

// After a first Jacobian, x moves to 0.9 and a run settles z at 1.8: the outputs on hand are not
// those of the state that the variables (write-back on) or the packed words (off) now describe, so
// the path runs once on that state and differences around it. Its runs write nothing back: every
// variable and word stays as it was, and the host's controller hears of nothing.
TEST_P(WrittenBackInputs, StayAsTheyWereAndTheQuotientsAreTakenAroundThem) {
  const WriteBackCase& c = GetParam();
  davavi_test::SetPostsetInputs(c.postset);
  ZQ_REALVARIABLE x, z, y;
  x.SetCurrentValue(0.7);
  z.SetCurrentValue(1.0);
  y.SetCurrentValue(5.0);
  Settle p;
  Notes notes;
  davavi_test::SetUpdateController(p, &notes);
  using A = davavi::ProcArgument;
  davavi::BindArguments(p, {A::Var(x), A::Var(z), A::Var(y)});
  std::vector<double> row(3, -99.0);
  int at = 0;
  ASSERT_EQ(p.Jacobian(row.data(), at), 0);
  ExpectNear(row, {1, -2 * 0.7, -3});

  x.SetCurrentValue(0.9);
  double r = 0;
  at = 0;
  ASSERT_EQ(p.Residuals(&r, at), 0);
  ASSERT_EQ(z.Real(), c.z);
  EXPECT_DOUBLE_EQ(r, 5.0 - (0.81 + 3 * (c.postset ? 1.4 : 1.0)));
  const int heard = notes.count;
  const std::uint64_t xBits = Bits(x.Real()), zBits = Bits(z.Real());
  const std::vector<__int64> words = Words(p);
  const __int64 runs = davavi_test::RoutineRuns(p);

  at = 0;
  ASSERT_EQ(p.Jacobian(row.data(), at), 0);
  ExpectNear(row, {1, -2 * 0.9, -3});
  EXPECT_EQ(davavi_test::RoutineRuns(p) - runs, c.runs);
  EXPECT_EQ(Bits(x.Real()), xBits);
  EXPECT_EQ(Bits(z.Real()), zBits);
  EXPECT_EQ(notes.count, heard);
  EXPECT_EQ(Words(p), words);
  double again = 0;
  at = 0;
  EXPECT_EQ(p.Residuals(&again, at), 0);
  EXPECT_EQ(again, r);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenBackInputs,
                         // On: the state run and one per input. Off: the words differ from the
                         // variables, so the Jacobian's own call runs as well.
                         ::testing::Values(WriteBackCase{"write back on", true, 1.8, 3},
                                           WriteBackCase{"write back off", false, 1.0, 4}),
                         gt::NameByWhat());

}  // namespace
