// Calls that break the argument protocol, and allocation failures at every site: nothing is written
// out of bounds, nothing leaks, and the procedure answers failure instead of a wrong success.
#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>

#include "tests/procedures/proc_fixture.h"

namespace {

using A = davavi::ProcArgument;

// A named way of breaking the protocol: bind drives the probe through argument passes that differ
// from a well-formed call.
struct Breach {
  const char* what;
  std::function<void(Probe&, InterpCall&)> bind;
};

// Runs the sizing pass and then the filling pass with the same arguments.
void Twice(Probe& p, const std::vector<A>& args) {
  davavi::ArgumentPass(p, args);
  davavi::ArgumentPass(p, args);
}

// A well-formed call has the positions x, xs, ys, n and the output y; each entry changes one thing
// about those positions or about the order of the passes.
std::vector<Breach> Breaches() {
  return {
      {"a sixth position",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         a.push_back(A::Dbl(1.0));
         Twice(p, a);
       }},
      {"a size for a scalar position",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         // Gives position 0, which takes a scalar, a one-element vector with a size.
         a[0] = A::Vector({&c.x});
         Twice(p, a);
       }},
      {"a second size for a vector",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         // Two sizes make xs two-dimensional.
         a[1].sizes = {3, 2};
         Twice(p, a);
       }},
      {"a negative size",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         a[1].sizes = {-3};
         // With the elements removed, the negative size is the only thing wrong.
         a[1].elements.clear();
         Twice(p, a);
       }},
      {"a constant for a vector position",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         a[1] = A::Dbl(1.0);
         Twice(p, a);
       }},
      {"a vector without its size",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         // ys keeps its elements but loses the size that should come with them.
         a[2].sizes.clear();
         Twice(p, a);
       }},
      {"more elements in the filling pass",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         davavi::ArgumentPass(p, a);
         // The filling pass brings one element more than the sizing pass counted.
         a[1].elements.push_back(c.ys[0].get());
         davavi::ArgumentPass(p, a);
       }},
      {"no output position",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         // Drops the output y, the last position.
         a.pop_back();
         Twice(p, a);
       }},
      {"a vector beyond the 32-bit range",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         a[1].sizes = {INT_MAX};
         // No elements follow, so only the size itself is at fault.
         a[1].elements.clear();
         Twice(p, a);
       }},
      {"no filling pass", [](Probe& p, InterpCall& c) { davavi::ArgumentPass(p, c.Arguments()); }},
      {"fewer elements than the size in the sizing pass only",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         auto sizing = a;
         // Only the sizing pass has a single xs element against the size it declares; the filling
         // pass is well formed.
         sizing[1].elements.resize(1);
         davavi::ArgumentPass(p, sizing);
         davavi::ArgumentPass(p, a);
       }},
      {"fewer elements than the size in both passes",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         a[1].elements.resize(1);
         Twice(p, a);
       }},
      {"more elements than the size in both passes",
       [](Probe& p, InterpCall& c) {
         auto a = c.Arguments();
         // ys gets one more element while its size stays.
         a[2].elements.push_back(&c.x);
         Twice(p, a);
       }},
      {"an element before the first position",
       [](Probe& p, InterpCall& c) {
         for (int pass = 0; pass < 2; ++pass) {
           // An element arrives before any position, in each of the two passes.
           p.Element(c.x);
           davavi::ArgumentPass(p, c.Arguments());
         }
       }},
      {"a variable where the sizing pass had a constant",
       [](Probe& p, InterpCall& c) {
         // The sizing pass saw x as a constant; the filling pass binds x as a variable and makes n
         // constant instead.
         davavi::ArgumentPass(p, c.Arguments(true, false));
         davavi::ArgumentPass(p, c.Arguments(false, true));
       }},
  };
}

class Protocol : public ProcTest {};

// For each breach a fresh call and probe are bound the broken way, then every entry point is asked
// in turn: each must fail, write nothing past what was announced and never run the routine.
TEST_F(Protocol, EveryBreachIsContainedAndAnsweredWithFailure) {
  for (const Breach& b : Breaches()) {
    InterpCall call(0.3, {0, 1, 2}, {0, 10, 30}, 3, 2.5);
    ZQ_ModelTypeEx2 model;
    Probe p;
    b.bind(p, call);
    int count = 0;
    // The non-zero count the probe announces for the broken binding; it may be negative.
    const int announced = p.NZAndEqnContribution(static_cast<ZQ_ModelTypeEx*>(&model), 1, count);
    double values[64];
    for (double& v : values) v = -99.0;
    int at = 0;
    EXPECT_LT(p.Residuals(values, at), 0) << b.what;
    // The residual position still moves past each output, but no value is written.
    EXPECT_EQ(at, davavi_test::OutputCount(p)) << b.what;
    EXPECT_EQ(values[0], -99.0) << b.what;
    at = 0;
    EXPECT_LT(p.Jacobian(values, at), 0) << b.what;
    EXPECT_LE(at, announced) << b.what << ": the Jacobian writes no more than was announced";
    // The max guards against a negative count; every slot from the announced count on must still
    // hold -99.
    for (int k = std::max(announced, 0); k < 64; ++k) EXPECT_EQ(values[k], -99.0) << b.what << " " << k;
    // Precall fails as well, and the routine counter shows the routine never ran.
    EXPECT_LT(p.Precall(true), 0) << b.what;
    EXPECT_EQ(davavi_test::RoutineRuns(p), 0) << b.what;
    __int64 pattern[64];
    __int64* first = pattern;
    __int64* second = nullptr;
    davavi_test::SetPatternBuffer(pattern, pattern + 64);
    count = 0;
    p.CreateEquationsAndSetGroup(1, 0, first, second, count, &model, "", 0);
    // Making equations may count at most one, and the residual still fails afterwards.
    EXPECT_LE(count, 1) << b.what;
    EXPECT_LT(p.Residuals(values, at), 0) << b.what;
  }
}

// The filling pass, or the time since, gives the inputs other solver statuses than the sizing pass
// counted: the equations and the Jacobian row keep to what the host was told, and the call fails.
struct StatusChange {
  const char* name;
  bool sizingFixed, fillingFixed;  // the xs of the objects bound in each pass are fixed
  bool fixAfterBinding;            // the first xs of the bound objects is fixed after both passes
  bool breachAtBinding;            // the binding itself differs from what the sizing pass announced
};

void PrintTo(const StatusChange& c, std::ostream* os) { *os << c.name; }

// sizing and filling hold distinct variables with equal values, so the two passes bind different
// objects whose fixed status can differ.
class SolverStatus : public ProcTest, public ::testing::WithParamInterface<StatusChange> {
 protected:
  InterpCall sizing{0.3, {0, 1, 2}, {0, 10, 30}, 3, 2.5};
  InterpCall filling{0.3, {0, 1, 2}, {0, 10, 30}, 3, 2.5};

  void SetUp() override {
    ProcTest::SetUp();
    const StatusChange& c = GetParam();
    // Fixing every xs of one call removes those elements from the solver inputs of the pass that
    // binds it.
    if (c.sizingFixed)
      for (auto& e : sizing.xs) davavi_test::UserSet(*e, e->Real());
    if (c.fillingFixed)
      for (auto& e : filling.xs) davavi_test::UserSet(*e, e->Real());
  }
  // Binds the call and answers the non-zeros it announces.
  int Bind(Probe& p, ZQ_ModelTypeEx2& model) {
    // Both passes make n constant; the sizing pass binds the sizing call's variables, the filling
    // pass the filling call's.
    davavi::ArgumentPass(p, sizing.Arguments(false, true));
    davavi::ArgumentPass(p, filling.Arguments(false, true));
    davavi_test::FillingPassDone(p);
    // Fixed only after both passes, so the binding itself still matched the sizing pass.
    if (GetParam().fixAfterBinding) davavi_test::UserSet(*(filling.xs[0]), 0.0);
    int equations = 0;
    // The count announced here follows what the sizing pass saw.
    return p.NZAndEqnContribution(static_cast<ZQ_ModelTypeEx*>(&model), 1, equations);
  }
};

// The row buffer holds exactly the announced count; the Jacobian fills all of it, starting with 1
// for the output, and still reports failure.
TEST_P(SolverStatus, TheJacobianKeepsToTheAnnouncedRowAndFails) {
  ZQ_ModelTypeEx2 model;
  Probe p;
  const int announced = Bind(p, model);
  ASSERT_GT(announced, 0);
  std::vector<double> row(static_cast<std::size_t>(announced), -99.0);  // the host's room, exactly
  int at = 0;
  EXPECT_LT(p.Jacobian(row.data(), at), 0);
  EXPECT_EQ(at, announced);
  // The residual is y less the interpolant, so its derivative with respect to y is 1.
  EXPECT_EQ(row[0], 1.0);
  double r = -99.0;
  at = 0;
  EXPECT_LT(p.Residuals(&r, at), 0) << "the breach stands for every later call";
  EXPECT_EQ(r, -99.0);
}

// Only a mismatch in the binding itself makes the residual fail; an input fixed later leaves the
// residual at 2.5 - 3 = -0.5.
TEST_P(SolverStatus, TheFillingPassIsComparedWithTheSizingPass) {
  ZQ_ModelTypeEx2 model;
  Probe p;
  Bind(p, model);
  double r = -99.0;
  int at = 0;
  if (GetParam().breachAtBinding) {
    EXPECT_LT(p.Residuals(&r, at), 0);
    EXPECT_EQ(r, -99.0);
  } else {
    EXPECT_EQ(p.Residuals(&r, at), 0) << "a residual does not depend on which inputs are solved for";
    EXPECT_DOUBLE_EQ(r, -0.5);
  }
}

// With a pattern buffer exactly as long as announced, making equations writes nothing past it,
// records no procedure call and leaves the procedure failing.
TEST_P(SolverStatus, TheEquationsAddNoTermBeyondThePattern) {
  ZQ_ModelTypeEx2 model;
  Probe p;
  const int announced = Bind(p, model);
  std::vector<__int64> pattern(static_cast<std::size_t>(announced));
  davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
  __int64* first = pattern.data();
  __int64* second = nullptr;
  const long overflows = davavi_test::PatternOverflows();
  int count = 0;
  p.CreateEquationsAndSetGroup(1, 0, first, second, count, &model, "", 0);
  EXPECT_EQ(davavi_test::PatternOverflows(), overflows);
  EXPECT_LE(first - pattern.data(), announced);
  EXPECT_TRUE(davavi_test::Record(model).procedureCalls.empty());
  double r = -99.0;
  int at = 0;
  EXPECT_LT(p.Residuals(&r, at), 0);
  EXPECT_EQ(r, -99.0);
}

// Fixing the sizing call's xs makes the filling pass bring more solver inputs, fixing the filling
// call's xs brings fewer, and the third case fixes one input only after both passes.
INSTANTIATE_TEST_SUITE_P(Changes, SolverStatus,
                         ::testing::Values(StatusChange{"MoreSolverInputsInTheFillingPass", true, false, false, true},
                                           StatusChange{"FewerSolverInputsInTheFillingPass", false, true, false, true},
                                           StatusChange{"AnInputFixedAfterBinding", false, false, true, false}),
                         [](const ::testing::TestParamInfo<StatusChange>& info) { return info.param.name; });

// Fails each of the sizing pass's first three allocations in turn, then runs the filling pass; the
// residual must fail without writing r and without running the routine.
TEST_F(Protocol, AProcedureWithoutHostStorageFailsInsteadOfWriting) {
  InterpCall call(0.3, {0, 1, 2}, {0, 10, 30}, 3, 2.5);
  // The sizing pass's host blocks: derivative values, buffer, variable table.
  for (long site : {1L, 2L, 3L}) {
    Probe p;
    davavi_test::FailAllocationAt(site);
    davavi::ArgumentPass(p, call.Arguments());
    // Clears the injection before the filling pass.
    davavi_test::FailAllocationAt(0);
    davavi::ArgumentPass(p, call.Arguments());
    double r = -99;
    int at = 0;
    EXPECT_LT(p.Residuals(&r, at), 0) << site;
    EXPECT_EQ(r, -99) << site;
    EXPECT_EQ(davavi_test::RoutineRuns(p), 0);
  }
}

// The whole life of a call under an allocation failure at each site in turn: construction, binding,
// equations, residual, Jacobian, a copy and the copy's evaluation.
struct Outcome {
  bool built = false;
  int residual = -1000, jacobian = -1000, copyResidual = -1000, copyJacobian = -1000;  // not run
  double r = 0, row1 = 0, copyR = 0, copyRow1 = 0;
  bool equations = false;
};

// Runs one call from construction to the copy's evaluation, recording each status and value; a
// null result from new stops the run as not built.
Outcome Life(InterpCall& call) {
  Outcome o;
  ZQ_ModelTypeEx2 model;
  auto* p = new ZQProc_INTERPOLATE(false, 0);
  if (!p) return o;
  o.built = true;
  davavi::BindArguments(*p, call.Arguments());
  __int64 pattern[16];
  __int64* first = pattern;
  __int64* second = nullptr;
  davavi_test::SetPatternBuffer(pattern, pattern + 16);
  int count = 0;
  p->NZAndEqnContribution(static_cast<ZQ_ModelTypeEx*>(&model), 1, count);
  count = 0;
  p->CreateEquationsAndSetGroup(1, 0, first, second, count, &model, "", 0);
  // Exactly one procedure call means the equations were made.
  o.equations = davavi_test::Record(model).procedureCalls.size() == 1;
  int at = 0;
  o.residual = p->Residuals(&o.r, at);
  double row[8];
  at = 0;
  o.jacobian = p->Jacobian(row, at);
  // row[1] is the x column: the segment from knot 0 to knot 1 rises by 10, so the residual's
  // derivative there is -10.
  o.row1 = row[1];
  // The copy is evaluated without being bound or given equations here.
  auto* copy = new ZQProc_INTERPOLATE(*p);
  if (copy) {
    at = 0;
    o.copyResidual = copy->Residuals(&o.copyR, at);
    at = 0;
    o.copyJacobian = copy->Jacobian(row, at);
    o.copyRow1 = row[1];
    delete copy;
  }
  delete p;
  return o;
}

// The allocations of that life in order, and what each one failing answers: the first negative status
// among the residual, the Jacobian and the copy's two, kNotBuilt where an object could not be built,
// 0 where every call succeeds all the same.
constexpr int kNotBuilt = -1000;
// Looks at the statuses in evaluation order and returns the first negative one, so a later success
// cannot hide an earlier failure.
int FirstFailure(const Outcome& o) {
  if (!o.built) return kNotBuilt;
  for (int status : {o.residual, o.jacobian, o.copyResidual, o.copyJacobian})
    if (status < 0) return status;
  return 0;
}
struct Site {
  const char* what;
  int status;
};
// One entry per allocation of a clean Life, in order; site k fails the k-th allocation, and
// kSites[k - 1] gives the status FirstFailure must then return.
const Site kSites[] = {
    {"procedure object", kNotBuilt},
    {"derivative values", ZQ_ProcNoMemory},
    {"argument buffer", ZQ_ProcNoMemory},
    {"variable table", ZQ_ProcNoMemory},
    {"equation", ZQ_ProcNoMemory},
    {"entry rows", ZQ_ProcNoMemory},
    {"entry columns", ZQ_ProcNoMemory},
    {"derivative matrix", ZQ_ProcNoMemory},
    {"copy", kNotBuilt},
    // The copy's host base could not duplicate its storage: nothing was asked that failed.
    {"copy's buffer", ZQ_ProcNotReady},
    {"copy's derivative values", ZQ_ProcNotReady},
    {"copy's variable table", ZQ_ProcNotReady},
    // The copy numbers its entries again when it runs.
    {"copy's entry rows", 0},
    {"copy's entry columns", 0},
    {"copy's derivative matrix", ZQ_ProcNoMemory},
};

// A clean run first counts the allocations of one life and confirms the reference values, residual
// -0.5 and x column -10.
TEST_F(Protocol, AnAllocationFailureAtAnySiteLeaksNothingAndNeverPassesForSuccess) {
  InterpCall call(0.3, {0, 1, 2}, {0, 10, 30}, 3, 2.5);
  const long before = davavi_test::AllocationCalls();
  const Outcome clean = Life(call);
  const long sites = davavi_test::AllocationCalls() - before;
  ASSERT_TRUE(clean.built && clean.equations);
  ASSERT_EQ(clean.residual, 0);
  ASSERT_EQ(clean.jacobian, 0);
  ASSERT_EQ(clean.copyResidual, 0);
  ASSERT_EQ(clean.copyJacobian, 0);
  EXPECT_DOUBLE_EQ(clean.r, -0.5);
  EXPECT_DOUBLE_EQ(clean.row1, -10.0);
  EXPECT_GE(sites, 12);
  // The table must name every allocation site, one entry each.
  ASSERT_EQ(sites, static_cast<long>(std::size(kSites)));

  for (long site = 1; site <= sites; ++site) {
    // The blocks alive before the run must equal those alive after it, whichever allocation
    // failed.
    const long live = davavi_test::LiveBlocks();
    davavi_test::FailAllocationAt(site);
    const Outcome o = Life(call);
    davavi_test::FailAllocationAt(0);
    EXPECT_EQ(davavi_test::LiveBlocks(), live) << "site " << site;
    EXPECT_EQ(FirstFailure(o), kSites[site - 1].status) << "site " << site << ", " << kSites[site - 1].what;
    // An object that was never built leaves every status at its not-run value, so there is nothing
    // more to check.
    if (!o.built) continue;
    // A status that claims success carries the right numbers.
    if (o.residual >= 0) {
      EXPECT_DOUBLE_EQ(o.r, -0.5) << site;
    }
    if (o.jacobian >= 0) {
      EXPECT_DOUBLE_EQ(o.row1, -10.0) << site;
    }
    if (o.copyResidual >= 0) {
      EXPECT_DOUBLE_EQ(o.copyR, -0.5) << site;
    }
    if (o.copyJacobian >= 0) {
      EXPECT_DOUBLE_EQ(o.copyRow1, -10.0) << site;
    }
    // Without equations, the residual may not report success.
    if (!o.equations) {
      EXPECT_LT(o.residual, 0) << site;
    }
  }
}

}  // namespace
