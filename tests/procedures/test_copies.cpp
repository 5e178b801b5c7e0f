// Copies, moves and assignments of procedure objects: each object owns its own arrays.
#include <utility>

#include "tests/procedures/proc_fixture.h"

namespace {

// Same call as the call tests: f = 3 and residual 2.5 - 3 = -0.5.
class Copies : public ProcTest {
 protected:
  InterpCall call{0.3, {0, 1, 2}, {0, 10, 30}, 3, 2.5};

  static double Residual(ZQ_ProcedureType& p) {
    double r = 0;
    int at = 0;
    EXPECT_EQ(p.Residuals(&r, at), 0);
    return r;
  }
  static std::vector<double> Row(ZQ_ProcedureType& p) {
    std::vector<double> row(8);
    int at = 0;
    EXPECT_EQ(p.Jacobian(row.data(), at), 0);
    return row;
  }
  // Equal numbering held in arrays that are not shared.
  static void ExpectSameNumbering(const Probe& a, const Probe& b) {
    ASSERT_NE(a.m_plRows, nullptr);
    ASSERT_NE(b.m_plRows, nullptr);
    EXPECT_NE(a.m_plRows, b.m_plRows);
    EXPECT_NE(a.m_plCols, b.m_plCols);
    for (__int64 e = 0; e < a.m_lNonZeros; ++e) {
      EXPECT_EQ(a.m_plRows[e], b.m_plRows[e]);
      EXPECT_EQ(a.m_plCols[e], b.m_plCols[e]);
    }
  }
};

// The copy keeps the preset flag and base index 1 but nothing run-time.
TEST_F(Copies, ACopyOfAFreshObjectIsFresh) {
  Probe p(true, 1);
  Probe copy(p);
  EXPECT_EQ(copy.m_nArg, -1);
  EXPECT_TRUE(copy.m_bSizing);
  EXPECT_TRUE(copy.m_bNewValues);
  EXPECT_EQ(copy.m_plRows, nullptr);
  EXPECT_EQ(copy.m_pSavedOutputs, nullptr);
  EXPECT_TRUE(copy.PresetOutputs());
  EXPECT_EQ(copy.LanguageBaseIndex(), 1);
}

// ConstantOperations counts operations on the five position constants; copy, move and both
// assignments must add none, so the constants are taken as raw bytes.
TEST_F(Copies, TheConstantsAreTakenWithoutRunningAnyOfTheirOperations) {
  long before = davavi_test::ConstantOperations();
  Probe p;
  EXPECT_EQ(davavi_test::ConstantOperations() - before, 5) << "the five constants are default-constructed";
  Probe target;
  davavi::BindArguments(p, call.Arguments(true, true));
  before = davavi_test::ConstantOperations();
  Probe copy(p);
  Probe moved(std::move(copy));
  target = p;
  target = std::move(moved);
  EXPECT_EQ(davavi_test::ConstantOperations(), before);
  for (const Probe* q : {&p, &copy, &target}) {
    EXPECT_DOUBLE_EQ(q->GetRealArg(0), 0.3);
    EXPECT_EQ(q->GetIntegerArg(3), 3);
  }
  EXPECT_DOUBLE_EQ(Residual(target), -0.5);
}

TEST_F(Copies, ACopyOfARunObjectOwnsItsArraysAndRunsOnItsOwn) {
  // Deletes the source first, then the copy, so each side must survive on its own arrays.
  for (bool sourceFirst : {true, false}) {
    auto* p = new Probe;
    davavi::BindArguments(*p, call.Arguments(false, true));
    const double r = Residual(*p);
    const std::vector<double> row = Row(*p);
    auto* copy = new Probe(*p);
    ExpectSameNumbering(*p, *copy);
    EXPECT_EQ(copy->GetIntegerArg(3), 3);
    EXPECT_EQ(copy->m_nBufferWords, p->m_nBufferWords);
    if (sourceFirst) std::swap(p, copy);
    delete p;  // the other keeps working on its own arrays
    EXPECT_EQ(Residual(*copy), r);
    EXPECT_EQ(Row(*copy), row);
    // x = 0.6 gives f = 6, residual 2.5 - 6.
    call.x.SetCurrentValue(0.6);
    EXPECT_DOUBLE_EQ(Residual(*copy), 2.5 - 6.0);
    call.x.SetCurrentValue(0.3);
    delete copy;
  }
}

TEST_F(Copies, AssignmentReleasesWhatTheTargetGivesUp) {
  // Four knots give b 10 entries: the output, x, four xs and four ys.
  InterpCall other(1.5, {0, 1, 2, 3}, {0, 1, 4, 9}, 4, 0.0);
  Probe a, b;
  davavi::BindArguments(a, call.Arguments());
  davavi::BindArguments(b, other.Arguments());
  Residual(a);
  Residual(b);
  ASSERT_EQ(b.m_lNonZeros, 10);
  const long live = davavi_test::LiveBlocks();
  b = a;
  ExpectSameNumbering(a, b);
  EXPECT_EQ(b.m_lNonZeros, 8);
  EXPECT_EQ(davavi_test::LiveBlocks(), live) << "b's blocks were released as a's were duplicated";
  EXPECT_DOUBLE_EQ(Residual(b), -0.5);
  EXPECT_EQ(Row(b), Row(a));
}

// Assigning an object to itself keeps its arrays and blocks.
TEST_F(Copies, SelfAssignmentChangesNothing) {
  Probe p;
  davavi::BindArguments(p, call.Arguments());
  Residual(p);
  const __int64* rows = p.m_plRows;
  const __int64* buffer = p.m_pBuffer;
  const long live = davavi_test::LiveBlocks();
  Probe& same = p;
  p = same;
  EXPECT_EQ(p.m_plRows, rows);
  EXPECT_EQ(p.m_pBuffer, buffer);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
  EXPECT_DOUBLE_EQ(Residual(p), -0.5);
}

// A move copies: the source keeps its arrays and stays usable.
TEST_F(Copies, MovingCopiesAndLeavesTheSourceAsItWas) {
  Probe p;
  davavi::BindArguments(p, call.Arguments());
  Residual(p);
  const __int64* rows = p.m_plRows;
  Probe moved(std::move(p));
  EXPECT_EQ(p.m_plRows, rows);
  ExpectSameNumbering(p, moved);
  Probe target;
  target = std::move(p);
  EXPECT_EQ(p.m_plRows, rows);
  ExpectSameNumbering(p, target);
  EXPECT_DOUBLE_EQ(Residual(p), -0.5);
  EXPECT_DOUBLE_EQ(Residual(moved), -0.5);
  EXPECT_DOUBLE_EQ(Residual(target), -0.5);
}

// After the failed copy, x = 0.5 gives f = 5 and residual -2.5; the copy numbers its own entries
// on that run.
TEST_F(Copies, ACopyWithoutMemoryForItsArraysNumbersAgainWhenItRuns) {
  Probe p;
  davavi::BindArguments(p, call.Arguments());
  Residual(p);
  // The host base takes three blocks (buffer, derivative values, variable table); the rows come next.
  davavi_test::FailAllocationAt(4);
  Probe copy(p);
  EXPECT_EQ(copy.m_plRows, nullptr);
  EXPECT_EQ(copy.m_plCols, nullptr);
  call.x.SetCurrentValue(0.5);
  EXPECT_DOUBLE_EQ(Residual(copy), -2.5);
  ExpectSameNumbering(p, copy);
}

}  // namespace
