// The argument table and the argument protocol: the host's sizing and filling passes lay out the
// argument buffer and fill the variable table.
#include <cstring>

#include "tests/procedures/proc_fixture.h"

namespace {

using A = davavi::ProcArgument;

// Fixture for the argument-table and protocol tests; ProcTest supplies the shared setup, including
// m_proceduresAtStart used below.
class Arguments : public ProcTest {};

// The five positions are x, xs, ys, n and y: xs and ys are the only vectors (dimension 1), n at
// position 3 is type 2 while the others are type 4, and y is the one output.
TEST_F(Arguments, TheArgumentTableDescribesFourInputsAndOneOutput) {
  const int dims[] = {0, 1, 1, 0, 0};
  const int types[] = {4, 4, 4, 2, 4};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ZQProc_INTERPOLATE::Dimensions(i), dims[i]) << i;
    EXPECT_EQ(ZQProc_INTERPOLATE::Type(i), types[i]) << i;
  }
  // Positions 0 to 3 are checked: none is a variable input.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(ZQProc_INTERPOLATE::IsVariableInput(i)) << i;
  // Positions outside the table answer nothing rather than reading past it.
  EXPECT_EQ(ZQProc_INTERPOLATE::Dimensions(5), 0);
  // -1 lies below the table, as 5 lies above it.
  EXPECT_EQ(ZQProc_INTERPOLATE::Type(-1), 0);
  EXPECT_FALSE(ZQProc_INTERPOLATE::IsVariableInput(4));
  EXPECT_EQ(ZQProc_INTERPOLATE::TotalArgs(), 5);
  // 4 inputs plus 1 output give the 5 positions.
  EXPECT_EQ(ZQProc_INTERPOLATE::InputArgs() + ZQProc_INTERPOLATE::OutputArgs(), ZQProc_INTERPOLATE::TotalArgs());
  EXPECT_TRUE(ZQProc_INTERPOLATE::ReturnsDerivatives());

  Probe p;
  // The names are read through the host base reference, so the check covers the calls the host
  // itself makes.
  const ZQ_ProcedureType& primary = p;
  EXPECT_STREQ(primary.ProcedureName(), "INTERP");
  EXPECT_STREQ(primary.DLLName(), "ZQSysLib");
  // Pointer equality: both calls hand back the same text, not separate copies.
  EXPECT_EQ(primary.ProcedureName(), p.ProcedureName());  // one static text
}

// LiveBlocks counts the blocks held from the host allocator, so an equal count means construction
// took none.
TEST_F(Arguments, AFreshObjectHoldsItsInitialStateAndAllocatesNothing) {
  const long live = davavi_test::LiveBlocks();
  // The arguments are the preset-outputs flag and the base index, as the copy tests read them back
  // through PresetOutputs and LanguageBaseIndex.
  Probe p(true, 7);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
  // -1 means no position is open yet; m_bSizing marks the first pass as the sizing pass.
  EXPECT_EQ(p.m_nArg, -1);
  EXPECT_TRUE(p.m_bSizing);
  EXPECT_EQ(p.m_nBufferWords, 0);
  EXPECT_EQ(p.m_nDimCursor, 0);
  EXPECT_EQ(p.m_nFirstOutputDim, 0);
  EXPECT_EQ(p.m_plRows, nullptr);
  EXPECT_EQ(p.m_plCols, nullptr);
  EXPECT_EQ(p.m_pSavedOutputs, nullptr);
  EXPECT_TRUE(p.m_bNewValues);
  EXPECT_FALSE(p.m_bHostFlag);
  // SetMode got the constructor's arguments, on an object that already answered as the procedure.
  EXPECT_TRUE(davavi_test::ModeFlag(p));
  EXPECT_EQ(davavi_test::ModeValue(p), 7);
  EXPECT_STREQ(davavi_test::ModeProcedureName(p), "INTERP");
  EXPECT_STREQ(davavi_test::ModeDLLName(p), "ZQSysLib");
}

// Counts one block per heap object, then none after deletion through the host base.
TEST_F(Arguments, HeapObjectsComeFromTheHostAllocatorAndReturnToIt) {
  const long live = davavi_test::LiveBlocks();
  ZQ_ProcedureType* p = new ZQProc_INTERPOLATE(false, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live + 1);
  davavi_test::Delete(p);  // through the host base, as the host destroys it
  EXPECT_EQ(davavi_test::LiveBlocks(), live);

  // The next allocation fails; the new-expression is expected to yield nullptr, not throw.
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(new ZQProc_INTERPOLATE(false, 0), nullptr);
  // No half-built procedure stays counted after the failed allocation.
  EXPECT_EQ(davavi_test::LiveProcedures(), m_proceduresAtStart);
}

// p and q are the sizes of xs and ys, base the language base index, words the zero-based offsets
// of the five positions and total the buffer length in words.
struct Layout {
  int p, q, base;
  std::vector<long long> words;  // plain word offsets of the five positions
  int total;
};
// Gives each case a test name such as Xs3Ys5Base0.
std::string LayoutName(const Layout& c) {
  return "Xs" + std::to_string(c.p) + "Ys" + std::to_string(c.q) + "Base" + std::to_string(c.base);
}
void PrintTo(const Layout& c, std::ostream* os) { *os << LayoutName(c); }

class SizingPass : public ProcTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(SizingPass, LaysOutTheBufferAsTheWorkedExamplesGiveIt) {
  const Layout& c = GetParam();
  InterpCall call(0.5, std::vector<double>(c.p, 1.0), std::vector<double>(c.q, 2.0), 2, 0.0);
  Probe p(false, c.base);
  // A fresh probe starts in sizing mode, so this pass lays out the buffer.
  davavi::ArgumentPass(p.Host(), call.Arguments(false, true));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p.GetOffset(i), c.words[i]) << i;
    // The stored offsets are shifted by the base: with base 1, xs at word 1 is stored as 2.
    EXPECT_EQ(p.m_lOffsets[i], c.words[i] + c.base) << i;
  }
  // The offsets sit in one contiguous array, so position 4 is four entries past position 0.
  EXPECT_EQ(p.GetOffsets(4), p.GetOffsets(0) + 4);
  EXPECT_EQ(*p.GetOffsets(4), c.words[4] + c.base);
  EXPECT_EQ(p.m_nBufferWords, c.total);
  EXPECT_EQ(p.m_lDimSizes[0], c.p);
  EXPECT_EQ(p.m_lDimSizes[1], c.q);
  EXPECT_EQ(p.m_nDimCursor, 2);
  EXPECT_EQ(p.m_nFirstOutputDim, 2);
  // The element count ends at q, the size of the last vector seen.
  EXPECT_EQ(p.m_nElementCount, c.q);
  EXPECT_EQ(p.m_nDimsLeft, 0);
  EXPECT_EQ(davavi_test::FinalizeCalls(p), 1);
  EXPECT_EQ(davavi_test::FinalizeOutputOffset(p), c.words[4]);
  EXPECT_EQ(davavi_test::FinalizeBufferWords(p), c.total);
  EXPECT_EQ(davavi_test::CreateDerivativeCalls(p), 1);
  // The counts were in place for the host, then cleared for the filling pass.
  EXPECT_EQ(davavi_test::DerivativeCount(p), 1 * (2 + c.p + c.q));
  // Slots for x, the p xs, the q ys and y: 10 for p = 3, q = 5, matching the derivative count of
  // one output times (2 + p + q).
  EXPECT_EQ(davavi_test::VariableSlots(p), 1 + c.p + c.q + 1);
  EXPECT_EQ(p.m_lInputElements, 0);
  EXPECT_EQ(p.m_lOutputElements, 0);
  EXPECT_EQ(p.m_nInputVariables, 0);
  // n is a constant, so only x, xs and ys are solver inputs.
  EXPECT_EQ(p.m_nSolverInputs, 1 + c.p + c.q);
  EXPECT_EQ(p.m_nArg, -1);
  EXPECT_FALSE(p.m_bSizing);
}

// For p = 3, q = 5: x takes word 0, xs words 1 to 3, ys 4 to 8, n 9 and y 10, 11 words in all;
// base 1 changes only the stored offsets, and p = 5 moves ys to 6.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, SizingPass,
    ::testing::Values(Layout{3, 5, 0, {0, 1, 4, 9, 10}, 11}, Layout{3, 5, 1, {0, 1, 4, 9, 10}, 11},
                      Layout{5, 5, 1, {0, 1, 6, 11, 12}, 13},
                      // An empty vector takes no words: the next position starts where it does.
                      Layout{0, 4, 0, {0, 1, 1, 5, 6}, 7}),
    [](const ::testing::TestParamInfo<Layout>& info) { return LayoutName(info.param); });

TEST_F(Arguments, TheFillingPassBindsTheVariablesAndKeepsTheLayout) {
  InterpCall call(0.5, {0, 1, 2}, {0, 10, 30}, 3, 0.0);
  // xs[1] stays bound by reference, so it still fills a variable slot.
  davavi_test::UserSet(*(call.xs[1]), 1.0);  // fixed: an input element, but no solver variable
  Probe p;
  davavi::ArgumentPass(p.Host(), call.Arguments(false, true));
  // 6 solver inputs: x, the two free xs and the three ys.
  const int solver = p.m_nSolverInputs;
  EXPECT_EQ(solver, 1 + 2 + 3);
  const __int64 buffer = p.m_nBufferWords;

  // The filling pass with other sizes changes no layout; its LastArgument does nothing.
  p.Argument(call.x);
  p.Argument();
  p.SetDimensionSize(99);
  for (auto* e : call.Xs()) p.Element(*e);
  p.Argument();
  p.SetDimensionSize(98);
  for (auto* e : call.Ys()) p.Element(*e);
  p.Argument(3);
  p.Argument(call.y);
  // The second LastArgument must do nothing, which the single Finalize call below confirms.
  p.LastArgument();
  p.LastArgument();

  EXPECT_EQ(p.m_nBufferWords, buffer);
  EXPECT_EQ(p.m_lDimSizes[0], 3);
  EXPECT_EQ(p.m_lDimSizes[1], 3);
  EXPECT_EQ(davavi_test::FinalizeCalls(p), 1);
  EXPECT_EQ(davavi_test::CreateDerivativeCalls(p), 1);
  EXPECT_EQ(p.m_nSolverInputs, solver);
  EXPECT_EQ(p.m_nArg, 4);
  // 8 input elements are x, three xs, three ys and n; 7 input variables include the fixed xs[1]
  // but not the constant n.
  EXPECT_EQ(p.m_lInputElements, 2 + 3 + 3);
  EXPECT_EQ(p.m_nInputVariables, 1 + 3 + 3);
  EXPECT_EQ(p.m_lOutputElements, 1);
  // Input elements in call order, then the output element.
  std::vector<ZQ_VarParam*> expected{&call.x};
  for (auto* e : call.Xs()) expected.push_back(e);
  for (auto* e : call.Ys()) expected.push_back(e);
  expected.push_back(&call.y);
  ASSERT_EQ(davavi_test::VariableSlots(p), static_cast<__int64>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(davavi_test::Variables(p)[i], expected[i]) << i;
  EXPECT_EQ(davavi_test::OutputCount(p), 1);
  EXPECT_FALSE(p.m_bProtocolFault);
}

TEST_F(Arguments, ConstantsAreStoredAsGivenInTheLastPass) {
  InterpCall call(0.5, {0, 1}, {0, 1}, 2, 0.0);
  Probe p;
  auto args = call.Arguments(true, true);
  // The first pass stores 2.5 and 2; the second must replace them with 3.5 and the member integer
  // 7.
  args[0] = A::Dbl(2.5);
  args[3] = A::Int(2);
  davavi::ArgumentPass(p.Host(), args);
  args[0] = A::Dbl(3.5);
  args[3] = A::IntMember(7);
  davavi::ArgumentPass(p.Host(), args);
  EXPECT_DOUBLE_EQ(p.GetRealArg(0), 3.5);
  EXPECT_EQ(p.GetIntegerArg(3), 7);
  // Constant positions 0 and 3 are by value; the vector and output positions are by reference.
  EXPECT_FALSE(p.ByReference(0));
  EXPECT_TRUE(p.ByReference(1));
  EXPECT_FALSE(p.ByReference(3));
  EXPECT_TRUE(p.ByReference(4));
  // x and n count one element each beside the two xs and two ys; only the four vector elements are
  // variables, since x is a constant here.
  EXPECT_EQ(p.m_lInputElements, 2 + 2 + 2);
  EXPECT_EQ(p.m_nInputVariables, 4);
  // Asking changes nothing; positions outside the table answer a defined nothing.
  EXPECT_FALSE(p.ByReference(0));
  EXPECT_FALSE(p.ByReference(5));
  EXPECT_EQ(p.GetIntegerArg(9), 0);
  EXPECT_STREQ(p.GetStringArg(-1), "");
  EXPECT_EQ(p.GetOffsets(5), nullptr);
}

TEST_F(Arguments, ConstProcValueHoldsEachKindAndCopiesAsPlainData) {
  // Being trivially copyable is what lets the memcpy below duplicate the values.
  static_assert(std::is_trivially_copyable_v<ConstProcValue>);
  ConstProcValue v[4];
  v[0] = 7;
  v[1] = -2.75;
  {
    std::string text = "ABC";
    // text is destroyed at the closing brace, so v[2] must already hold its own characters.
    v[2] = text.c_str();
  }  // the holder keeps its own characters
  ConstProcValue copy[4];
  std::memcpy(static_cast<void*>(copy), v, sizeof v);
  EXPECT_EQ(copy[0].Integer(), 7);
  EXPECT_DOUBLE_EQ(copy[0].Real(), 7.0);
  EXPECT_DOUBLE_EQ(copy[1].Real(), -2.75);
  // -2.75 reads as integer -2, truncating toward zero.
  EXPECT_EQ(copy[1].Integer(), -2);
  EXPECT_STREQ(copy[2].String(), "ABC");
  // v[3] was never assigned: its default reads as an empty string and 0.
  EXPECT_STREQ(copy[3].String(), "");
  EXPECT_EQ(copy[3].Integer(), 0);
  ConstProcValue big;
  big = 1e300;
  // 1e300 is beyond int range and reads as the largest int.
  EXPECT_EQ(big.Integer(), 2147483647);
}

// Drives one pass by hand through the dynamic-extension interface; it ends the sizing pass with 5
// solver inputs (x, two xs, two ys).
TEST_F(Arguments, TheInterfaceDispatchesToTheProcedure) {
  InterpCall call(0.5, {0, 1}, {0, 1}, 2, 0.0);
  Probe p;
  ZQ_DynamicProcExtensions& host = p;
  host.Argument(call.x);       // opens position 0 and binds through Element
  host.Argument();             // opens position 1
  host.SetDimensionSize(2);
  host.Element(*call.xs[0]);
  host.Element(*call.xs[1]);
  host.Argument();
  host.SetDimensionSize(2);
  host.Element(*call.ys[0]);
  host.Element(*call.ys[1]);
  host.Argument(2);
  host.Argument(call.y);
  host.LastArgument();
  EXPECT_EQ(p.m_nSolverInputs, 5);
  EXPECT_FALSE(p.m_bSizing);
  ZQ_ProcedureType& primary = p;
  EXPECT_EQ(primary.Precall(true), ZQ_ProcBadArguments) << "no filling pass yet: nothing is bound";
}

// A fresh probe has no string arguments, so InitializeCStrings leaves its cursor at 0.
TEST_F(Arguments, InitializeCStringsLeavesAProcedureWithoutTextsAsItWas) {
  InterpCall call(0.5, {0, 1, 2}, {0, 10, 30}, 3, 0.0);
  Probe fresh;
  fresh.InitializeCStrings();
  EXPECT_EQ(fresh.m_nDimCursor, 0);

  Probe p;
  davavi::BindArguments(p.Host(), call.Arguments());
  double r[1];
  int at = 0;
  ASSERT_GE(p.Residuals(r, at), 0);
  std::vector<__int64> before(p.m_pBuffer, p.m_pBuffer + p.m_nBufferWords);
  // Called twice after a run, it must leave every buffer word as the run left it.
  p.InitializeCStrings();
  p.InitializeCStrings();
  EXPECT_EQ(std::vector<__int64>(p.m_pBuffer, p.m_pBuffer + p.m_nBufferWords), before);
}

TEST_F(Arguments, WriteBackWalksTheInputsAndEndsItsCursorsAtZero) {
  InterpCall call(0.5, {0, 1, 2}, {0, 10, 30}, 3, 0.0);
  Probe p;
  davavi::BindArguments(p.Host(), call.Arguments());
  double r[1];
  int at = 0;
  ASSERT_GE(p.Residuals(r, at), 0);
  const double x = call.x.Real();
  // After the walk m_nArg and m_nDimCursor end at 0 and the variable cursor has passed 8 slots: x,
  // three xs, three ys and y.
  p.UnpackInputVars();
  EXPECT_EQ(p.m_nArg, 0);
  EXPECT_EQ(p.m_nDimCursor, 0);
  EXPECT_EQ(p.m_ppCursor - p.m_ppVariables, 1 + 3 + 3 + 1);
  EXPECT_EQ(call.x.Real(), x);
}

}  // namespace
