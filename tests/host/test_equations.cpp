#include <cmath>
#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace {

class Model : public ZQ_ModelTypeEx2 {};

class Equations : public HostTest {};

// Records ((a * h) + (b - 2)) as one equation and checks what the host makes of it.
TEST_F(Equations, RecordsStreamsEvaluatesAndBoundsPatternWrites) {
  Model m;
  ZQ_REALVARIABLE a, b;
  ZQ_REALPARAMETER h;
  davavi_test::SetName(a, "A");
  davavi_test::SetName(b, "B");
  davavi_test::SetName(h, "H");
  a.SetCurrentValue(3.0);
  b.SetCurrentValue(5.0);
  h.SetCurrentValue(0.5);
  // Room for two entries: A and H fill it, so B's write is the one refused.
  __int64 pattern[2] = {0, 0};
  davavi_test::SetPatternBuffer(pattern, pattern + 2);
  __int64* first = pattern;
  __int64* second = pattern;
  m.ResetExpressions();
  // AddEquation takes the running count by reference and advances it, 4 to 5, while the expression
  // keeps 4 as its index and 7 as its group.
  int n = 4;
  m.AddEquation("ZQ_Eqn2", n, 7);
  EXPECT_EQ(n, 5);
  // Prefix order: +, *, A, H, -, B, 2 reads as ((A * H) + (B - 2)).
  m.AddOp(OpAdd, 4);
  m.AddOp(OpMultiply, 4);
  m.AddTerm(a, first, second, 4);
  m.AddTerm(h, first, second, 4);
  m.AddOp(OpSubtract, 4);
  m.AddTerm(b, first, second, 4);  // the buffer is full: refused and counted
  // A constant takes no pattern cursors, so it writes nothing to the full buffer.
  m.AddTerm(2, 4);
  EXPECT_EQ(first, pattern + 2);
  EXPECT_EQ(pattern[0], davavi_test::PatternEntry(a));
  EXPECT_EQ(pattern[1], davavi_test::PatternEntry(h));
  EXPECT_EQ(davavi_test::PatternOverflows(), 1);
  const auto& e = davavi_test::RecordIfAny(m)->expressions.at(0);
  EXPECT_EQ(e.name, "ZQ_Eqn2");
  EXPECT_EQ(e.group, 7);
  EXPECT_EQ(e.index, 4);
  EXPECT_TRUE(davavi_test::IsSingleTree(e));
  // 3.0 * 0.5 + (5.0 - 2) = 4.5, so the refused pattern write did not keep B out of the stream.
  EXPECT_DOUBLE_EQ(davavi_test::Evaluate(e), 3.0 * 0.5 + (5.0 - 2));
  EXPECT_EQ(davavi_test::Infix(e), "((A * H) + (B - 2))");
  EXPECT_EQ(davavi_test::Leaves(e).size(), 3u);
}

TEST_F(Equations, SingleTreeCheck) {
  struct Case { std::vector<davavi::Term> stream; bool tree; };
  auto op = [](int c) { return davavi::Term::OfOp(c, 0); };
  auto one = davavi::Term::OfInt(1, 0);
  // Binary Add needs two operands, and Square and Unary one each; an empty stream, a missing or
  // surplus operand, or an unknown code such as 99 fails.
  const Case cases[] = {
      {{one}, true},
      {{op(OpAdd), one, one}, true},
      {{op(OpAdd), one}, false},
      {{op(OpAdd), one, one, one}, false},
      {{op(OpSquare), op(OpUnary), one}, true},
      {{}, false},
      {{op(99), one, one}, false},
  };
  for (const Case& c : cases) {
    davavi::ExpressionInstance e{"x", 0, 0, c.stream};
    EXPECT_EQ(davavi_test::IsSingleTree(e), c.tree);
  }
}

TEST_F(Equations, StructurePassRecordsGroupsAndNonZeros) {
  Model m;
  ZQ_REALVARIABLE a;
  davavi_test::SetBaseEquationCount(3);
  EXPECT_EQ(m.ZQ_ModelType::SetUpEquations(), 3);
  // The group stays in the static m_stLastGroup, and AddNonZero files a under it.
  m.SetGroupLimits(12);
  m.AddNonZero(a);
  EXPECT_EQ(ZQ_ModelType::m_stLastGroup, 12);
  EXPECT_EQ(m.SetLocalEqnCount(4), 4);
  const auto* r = davavi_test::RecordIfAny(m);
  ASSERT_EQ(r->structure.size(), 1u);
  EXPECT_EQ(r->structure[0].group, 12);
  EXPECT_EQ(r->structure[0].nonzeros.at(0), &a);
  EXPECT_EQ(r->localEqnCount, 4);
}

TEST_F(Equations, ReferenceCountingReleasesThroughTheDeletingDestructor) {
  // Created through New so the last Release can delete it; the counts go 1, 2, 1, 0.
  auto* m = davavi_test::New<Model>();
  EXPECT_EQ(m->AddRef(), 1u);
  EXPECT_EQ(m->AddRef(), 2u);
  EXPECT_EQ(m->Release(), 1u);
  EXPECT_EQ(m->Release(), 0u);
}

// The host reads every term it is handed when told to, whether it records or not; the stream it
// records is the same either way.
struct Reading {
  const char* name;
  bool recording;
  bool reading;
};

void PrintTo(const Reading& r, std::ostream* os) { *os << r.name; }

class TermReading : public Equations, public ::testing::WithParamInterface<Reading> {};

TEST_P(TermReading, EveryTermIsReadOnlyWhenAsked) {
  const Reading& r = GetParam();
  // Two separate switches: one keeps the stream, the other makes the host read each term.
  davavi_test::SetRecording(r.recording);
  davavi_test::SetTermReading(r.reading);
  Model m;
  ZQ_REALVARIABLE a;
  ZQ_REALPARAMETER h;
  __int64 pattern[4] = {};
  davavi_test::SetPatternBuffer(pattern, pattern + 4);
  __int64* first = pattern;
  __int64* second = pattern;
  m.SetGroupLimits(1);
  m.AddNonZero(a);
  m.AddNonZero(h);
  m.ResetExpressions();
  int n = 0;
  m.AddEquation("ZQ_Eqn1", n, 1);
  m.AddOp(OpMultiply, 0);
  m.AddTerm(a, first, second, 0);
  m.AddTerm(h, first, second, 0);
  // Four reads match the two AddNonZero and two AddTerm calls; AddOp adds none.
  EXPECT_EQ(davavi_test::TermsRead(), r.reading ? 4 : 0);
  EXPECT_EQ(first, pattern + 2);
  const davavi::EquationRecord* record = davavi_test::RecordIfAny(m);
  if (!r.recording) {
    EXPECT_TRUE(!record || record->expressions.empty());
    return;
  }
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->expressions.size(), 1u);
  const auto& stream = record->expressions[0].stream;
  ASSERT_EQ(stream.size(), 3u);
  EXPECT_EQ(stream[0].kind, davavi::Term::Op);
  EXPECT_EQ(stream[0].op, OpMultiply);
  EXPECT_EQ(stream[1].var, &a);
  EXPECT_EQ(stream[2].var, &h);
  // Non-zeros stay in the order they were added.
  EXPECT_EQ(record->structure.at(0).nonzeros, (std::vector<ZQ_VarParam*>{&a, &h}));
}

INSTANTIATE_TEST_SUITE_P(Equations, TermReading,
                         ::testing::Values(Reading{"RecordingAndReading", true, true},
                                           Reading{"RecordingOnly", true, false},
                                           Reading{"ReadingOnly", false, true},
                                           Reading{"Neither", false, false}),
                         [](const ::testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

}  // namespace
