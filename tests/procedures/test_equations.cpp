// The equations a procedure call contributes to the model or structure that states it, and the
// write-back of inputs that a routine may change.
#include <stdexcept>

#include "tests/procedures/proc_fixture.h"

namespace {

using A = davavi::ProcArgument;

// Each test starts from one interpolation call, x 0.3 against knots 0, 1, 2 with values 0, 10, 30,
// n 3 and output 2.5, so the interpolant is 3 and the residual is 2.5 - 3 = -0.5; pattern takes
// the non-zero entries that CreateEquationsAndSetGroup writes.
class Equations : public ProcTest {
 protected:
  InterpCall call{0.3, {0, 1, 2}, {0, 10, 30}, 3, 2.5};
  __int64 pattern[32] = {};
  // The cursor that CreateEquationsAndSetGroup advances by one entry per term it writes; second
  // stays null throughout.
  __int64* first = pattern;
  __int64* second = nullptr;

  void SetUp() override {
    ProcTest::SetUp();
    // Registers the bounds of pattern before each test, so the harness can tell entries written
    // inside it from writes past its end.
    davavi_test::SetPatternBuffer(pattern, pattern + 32);
  }
};

// Checks what the caller holds after one equation was made with group 7, a starting count of 5 and
// the arguments 11, "CALL" and 13. The incoming count becomes both the expression's index and the
// procedure index, the name is "[1]" for the first output, and those arguments reappear on the
// equation object.
template <class TCaller>
void ExpectOneEquation(TCaller& caller, Probe& p, InterpCall& call, const __int64* pattern) {
  const davavi::EquationRecord& r = davavi_test::Record(caller);
  ASSERT_EQ(r.structure.size(), 1u);
  EXPECT_EQ(r.structure[0].group, 7);
  // The structure entry carries only the group; the terms live in the expression's stream.
  EXPECT_TRUE(r.structure[0].nonzeros.empty());
  ASSERT_EQ(r.expressions.size(), 1u);
  const davavi::ExpressionInstance& e = r.expressions[0];
  EXPECT_EQ(e.name, "[1]");
  EXPECT_EQ(e.group, 7);
  EXPECT_EQ(e.index, 5);
  ASSERT_NE(e.proc, nullptr);
  EXPECT_EQ(e.proc->procedure, &p);
  EXPECT_EQ(e.proc->procNumber, 1);
  EXPECT_EQ(e.proc->procIndex, 5);
  EXPECT_EQ(e.proc->procText, "CALL");
  // The object behind the expression must be a procedure equation that points back at the probe
  // which made it and is owned by the caller.
  auto* eq = dynamic_cast<ZQ_ProcedureEquationType*>(e.proc->object);
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->ProcedureEquation(), &p);
  EXPECT_EQ(davavi_test::Number(*eq), 1);
  EXPECT_EQ(davavi_test::A(*eq), 11);
  EXPECT_EQ(davavi_test::Owner(*eq), static_cast<ZQ_Containable*>(&caller));
  EXPECT_STREQ(davavi_test::Text(*eq), "CALL");
  EXPECT_EQ(davavi_test::Index(*eq), 5);
  EXPECT_EQ(davavi_test::B(*eq), 13);
  EXPECT_STREQ(davavi_test::EquationName(*eq), "[1]");
  EXPECT_EQ(eq->OutputVar(), &call.y);
  // The output element, then the solver-variable inputs in argument order; xs(2) is fixed.
  std::vector<ZQ_VarParam*> terms{&call.y, &call.x, call.xs[0].get(), call.xs[2].get(),
                                  call.ys[0].get(), call.ys[1].get(), call.ys[2].get()};
  ASSERT_EQ(e.stream.size(), terms.size());
  // Every term carries the equation's index 5, and pattern entry i must match the entry derived
  // from term i, so the pattern is written in stream order.
  for (std::size_t i = 0; i < terms.size(); ++i) {
    EXPECT_EQ(e.stream[i].kind, davavi::Term::Var);
    EXPECT_EQ(e.stream[i].var, terms[i]) << i;
    EXPECT_EQ(e.stream[i].index, 5);
    EXPECT_EQ(pattern[i], davavi_test::PatternEntry(*terms[i])) << i;
  }
  // One procedure call is recorded for the whole call, in the same group.
  ASSERT_EQ(r.procedureCalls.size(), 1u);
  EXPECT_EQ(r.procedureCalls[0].procedure, &p);
  EXPECT_EQ(r.procedureCalls[0].group, 7);
}

// Fixing xs(2) leaves six solver inputs: x, xs(1), xs(3) and ys(1..3).
TEST_F(Equations, AModelGetsOneNamedEquationWithItsTerms) {
  davavi_test::UserSet(*(call.xs[1]), 1.0);
  ZQ_ModelTypeEx2 model;
  {
    Probe p;
    davavi::BindArguments(p, call.Arguments());
    int count = 5;
    // The calls go through the host's interface rather than the probe's own type.
    ZQ_DynamicProcExtensions& host = p;
    // Seven non-zeros, one for the output and six for the inputs; the equation count goes from 5
    // to 6 because the call has one output.
    EXPECT_EQ(host.NZAndEqnContribution(static_cast<ZQ_ModelTypeEx*>(&model), 7, count), 1 + 6);
    EXPECT_EQ(count, 6);
    count = 5;
    // Making the equations moves the count the same way and advances first past the seven pattern
    // entries, to pattern + 7.
    host.CreateEquationsAndSetGroup(7, 11, first, second, count, &model, "CALL", 13);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(first, pattern + 7);
    ExpectOneEquation(model, p, call, pattern);
    EXPECT_EQ(davavi_test::LiveProcedureEquations(), 1);
    double r;
    int at = 0;
    // Once the equation exists, the residual evaluates with status 0.
    EXPECT_EQ(p.Residuals(&r, at), 0);
  }
}

// The same call and arguments as above, with the structure passed directly; the record it ends
// with is the same.
TEST_F(Equations, AStructureGetsTheSameEquationThroughItsOwnServices) {
  davavi_test::UserSet(*(call.xs[1]), 1.0);
  ZQ_StructureTypeEx structure;
  Probe p;
  davavi::BindArguments(p, call.Arguments());
  int count = 5;
  ZQ_DynamicProcExtensions& host = p;
  // Again seven: one output term plus six solver inputs.
  EXPECT_EQ(host.NZAndEqnContribution(&structure, 7, count), 7);
  count = 5;
  host.CreateEquationsAndSetGroup(7, 11, first, second, count, &structure, "CALL", 13);
  ExpectOneEquation(structure, p, call, pattern);
}

// With x and n passed as constants and every xs element fixed, only the output and ys(1..3) remain
// as terms.
TEST_F(Equations, ConstantsAndFixedElementsGiveNoTerms) {
  // Fixes each xs element at its current value, so no value changes but none is a solver variable
  // any more.
  for (auto& e : call.xs) davavi_test::UserSet(*e, e->Real());
  ZQ_ModelTypeEx2 model;
  Probe p;
  davavi::BindArguments(p, call.Arguments(true, true));
  int count = 0;
  // 1 + 3: the output plus the three ys.
  EXPECT_EQ(p.NZAndEqnContribution(static_cast<ZQ_ModelTypeEx*>(&model), 2, count), 1 + 3);
  count = 0;
  p.CreateEquationsAndSetGroup(2, 0, first, second, count, &model, "", 0);
  const auto& stream = davavi_test::Record(model).expressions.at(0).stream;
  ASSERT_EQ(stream.size(), 4u);
  EXPECT_EQ(stream[0].var, &call.y);
  EXPECT_EQ(stream[1].var, call.ys[0].get());
  // Each request makes a new set of equations with its own procedure call.
  p.CreateEquationsAndSetGroup(2, 0, first, second, count, &model, "", 0);
  // The first request moved the count from 0 to 1, the second from 1 to 2.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(davavi_test::Record(model).procedureCalls.size(), 2u);
  EXPECT_EQ(davavi_test::Record(model).equationObjects.size(), 2u);
}

// The first allocation after the injection is the equation itself; its failure leaves the count at
// 3 and no trace in the model, and the procedure reports it on the next residual.
TEST_F(Equations, AnEquationThatCannotBeMadeReachesNoCallerAndFailsTheProcedure) {
  ZQ_ModelTypeEx2 model;
  Probe p;
  davavi::BindArguments(p, call.Arguments());
  int count = 3;
  davavi_test::FailAllocationAt(1);
  p.CreateEquationsAndSetGroup(4, 0, first, second, count, &model, "", 0);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(davavi_test::Record(model).expressions.empty());
  EXPECT_TRUE(davavi_test::Record(model).equationObjects.empty());
  EXPECT_TRUE(davavi_test::Record(model).procedureCalls.empty());
  double r = 42;
  int at = 0;
  EXPECT_EQ(p.Residuals(&r, at), ZQ_ProcNoMemory) << "the equation's memory is what was missing";
  // Even on failure the position moves past the one output, while r keeps its 42.
  EXPECT_EQ(at, 1);
  EXPECT_EQ(r, 42);

  // Asking again succeeds, so the failure does not stick to the procedure; the residual is then
  // 2.5 - 3 = -0.5.
  p.CreateEquationsAndSetGroup(4, 0, first, second, count, &model, "", 0);
  EXPECT_EQ(davavi_test::Record(model).procedureCalls.size(), 1u);
  at = 0;
  EXPECT_EQ(p.Residuals(&r, at), 0);
  EXPECT_DOUBLE_EQ(r, -0.5);
}

// The exception passes out of CreateEquationsAndSetGroup; the count, the procedure calls and the
// live equations stay as before, and the procedure then answers ZQ_ProcNoEquations instead of
// evaluating.
TEST_F(Equations, AnEquationWhoseConstructorThrowsReturnsItsMemory) {
  ZQ_StructureTypeEx structure;
  Probe p;
  davavi::BindArguments(p, call.Arguments());
  int count = 0;
  davavi_test::ThrowOnProcedureEquation(1);
  EXPECT_THROW(p.CreateEquationsAndSetGroup(1, 0, first, second, count, &structure, "", 0), std::runtime_error);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(davavi_test::Record(structure).procedureCalls.empty());
  EXPECT_EQ(davavi_test::LiveProcedureEquations(), 0);
  double r = 42;
  int at = 0;
  EXPECT_EQ(p.Residuals(&r, at), ZQ_ProcNoEquations);
}

// A procedure of the template with an array output, two outputs and inputs the routine may change.
//   inputs  0 real vector (written back), 1 integer scalar (written back)
//   outputs 2 real vector, 3 real scalar
class WideProc : public ZQ_ProcedureTemplate<WideProc, 2, 2, 2, ZQ_ProcedureType_C, 4> {
 public:
  WideProc() { SetMode(false, 0); }
  const char* ProcedureName() const override { return "WIDE"; }
  const char* DLLName() const override { return "ZQSysLib"; }
  void CreateDerivatives() { HandleDerivatives(false); }
  void NegateDerivatives() { HandleDerivatives(true); }
  // Positions 0 and 2 are one-dimensional, 1 and 3 scalar, as in the layout above.
  static int Dimensions(int i) { return i == 0 || i == 2 ? 1 : 0; }
  // Position 1 gets type code 2 and the others 4, matching the integer and real positions listed
  // above.
  static int Type(int i) { return i == 1 ? 2 : 4; }
  // Only the two input positions are written back after the routine runs.
  static bool IsVariableInput(int i) { return i == 0 || i == 1; }
  static bool ReturnsDerivatives() { return true; }

  // Copies the eight bytes of v into the argument buffer at the position's offset advanced by
  // element, as the routine would leave them for UnpackInputVars to read.
  void SetWord(int position, __int64 element, double v) { std::memcpy(m_pBuffer + GetOffset(position) + element, &v, 8); }
  void SetWord(int position, __int64 v) { std::memcpy(m_pBuffer + GetOffset(position), &v, 8); }
};

// n real variables owned by the test; All hands out their pointers in order, ready for an
// argument.
struct Vars {
  std::vector<davavi_test::Owned<ZQ_REALVARIABLE>> v;
  explicit Vars(int n) {
    for (int i = 0; i < n; ++i) v.push_back(davavi_test::Owned<ZQ_REALVARIABLE>(davavi_test::New<ZQ_REALVARIABLE>()));
  }
  std::vector<ZQ_VarParam*> All() const {
    std::vector<ZQ_VarParam*> r;
    for (auto& e : v) r.push_back(e.get());
    return r;
  }
};

// For array sizes 3, 1 and 0, each output element is its own equation: with size 3 the names run
// [1_1], [1_2], [1_3], [2] and procNumber 1 to 4, while with size 0 only [2] remains and it is
// numbered 1.
TEST_F(Equations, ArrayOutputsAreNamedPerElementAndNumberedOnAcrossOutputs) {
  for (int size : {3, 1, 0}) {
    Vars in(2), out(size), scalar(2);
    ZQ_ModelTypeEx2 model;
    WideProc w;
    std::vector<A> args{A::Vector(in.All()), A::Var(*scalar.v[0]), A::Vector(out.All()), A::Var(*scalar.v[1])};
    davavi::BindArguments(w, args);
    int count = 10;
    // Each of the size + 1 equations has its output and three input variables, two in the vector
    // and the integer scalar; size 3 gives 4 * 4 = 16.
    EXPECT_EQ(w.NZAndEqnContribution(static_cast<ZQ_ModelTypeEx*>(&model), 3, count), (size + 1) * (3 + 1));
    count = 10;
    w.CreateEquationsAndSetGroup(3, 0, first, second, count, &model, "", 0);
    std::vector<std::string> names;
    for (int e = 1; e <= size; ++e) names.push_back("[1_" + std::to_string(e) + "]");
    names.push_back("[2]");
    const auto& ex = davavi_test::Record(model).expressions;
    ASSERT_EQ(ex.size(), names.size()) << size;
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(ex[i].name, names[i]);
      ASSERT_NE(ex[i].proc, nullptr);
      EXPECT_EQ(ex[i].proc->procNumber, static_cast<int>(i) + 1);
      // Indices continue from the starting count 10, one per equation, and the count ends at 10 +
      // size + 1.
      EXPECT_EQ(ex[i].index, 10 + static_cast<int>(i));
      ASSERT_FALSE(ex[i].stream.empty());
      // Each stream begins with that equation's own output element.
      EXPECT_EQ(ex[i].stream[0].var, i < static_cast<std::size_t>(size) ? out.v[i].get() : scalar.v[1].get());
    }
    EXPECT_EQ(count, 10 + size + 1);
    // Each round writes its pattern from the head of the buffer again.
    first = pattern;
  }
}

// Collects, in order, every variable the procedure reports as changed, and expects each report to
// use how 0.
struct Controller : ZQ_IncrementalUpdate {
  std::vector<ZQ_VarParamProp*> changed;
  void VariableChanged(ZQ_VarParamProp* v, int how) override {
    EXPECT_EQ(how, 0);
    changed.push_back(v);
  }
};

TEST_F(Equations, WriteBackGivesChangedSolverInputsTheRoutinesValues) {
  Vars in(3), out(1), scalar(2);
  davavi_test::UserSet(*(in.v[1]), 5.0);  // fixed: never written back
  in.v[2]->SetCurrentValue(0.0);
  scalar.v[0]->SetCurrentValue(3.0);
  WideProc w;
  Controller controller;
  davavi_test::SetUpdateController(w, &controller);
  std::vector<A> args{A::Vector(in.All()), A::Var(*scalar.v[0]), A::Vector(out.All()), A::Var(*scalar.v[1])};
  davavi::BindArguments(w, args);
  // The routine leaves 2.5, 9.0 and -0.0 in the vector and a large integer in the scalar word;
  // only solver inputs whose value differs are written back and reported.
  w.SetWord(0, 0, 2.5);
  w.SetWord(0, 1, 9.0);
  w.SetWord(0, 2, -0.0);  // equal to the current +0
  // 2^40 is 1099511627776, well above INT_MAX of 2147483647.
  w.SetWord(1, __int64{1} << 40);
  w.UnpackInputVars();
  EXPECT_EQ(in.v[0]->Real(), 2.5);
  EXPECT_EQ(in.v[1]->Real(), 5.0);
  EXPECT_EQ(scalar.v[0]->Real(), static_cast<double>(__int64{1} << 40));
  // Two reports, in argument order: in(1) took 2.5 and the integer scalar took 2^40.
  ASSERT_EQ(controller.changed.size(), 2u);
  EXPECT_EQ(controller.changed[0], in.v[0].get());
  EXPECT_EQ(controller.changed[1], scalar.v[0].get());
  // The reals now agree; an integer word beyond the 32-bit range differs from every int, so it is
  // written back again.
  w.UnpackInputVars();
  ASSERT_EQ(controller.changed.size(), 3u);
  EXPECT_EQ(controller.changed[2], scalar.v[0].get());
}

}  // namespace
