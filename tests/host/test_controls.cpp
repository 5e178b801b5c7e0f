// The stand-in host's guards: sets within the range of their int positions, the bounds and valid
// lists a parameter declares for the user's values, the memory budget, and the one notation of
// a recorded residual.
#include <climits>
#include <cmath>

#include "frame/assign.h"
#include "support/host_fixture.h"

namespace {

class Controls : public HostTest {};

struct RangeCase {
  const char* name;
  int first, last;
};
// Listed by name, so that test names stay the same from build to build.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }


class SetRanges : public HostTest, public ::testing::WithParamInterface<RangeCase> {};

// Either the range is held whole, ends included, or it is refused and holds nothing: never a
// size that disagrees with membership.
TEST_P(SetRanges, SizeAndMembershipAgree) {
  const RangeCase& c = GetParam();
  const ZQ_IntSetValue set(c.first, c.last);
  const long long members = static_cast<long long>(c.last) - c.first + 1;
  int pos = -1;
  if (members <= INT_MAX) {
    EXPECT_EQ(set.SetSize(), members);
    EXPECT_TRUE(set.SetContains(c.first, pos));
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(set.SetContains(c.last, pos));
    EXPECT_EQ(pos, members - 1);
    EXPECT_EQ(set.Integer(set.SetSize() - 1), c.last);
  } else {
    EXPECT_EQ(set.SetSize(), 0);
    EXPECT_FALSE(set.SetContains(c.first, pos));
    EXPECT_FALSE(set.SetContains(0, pos));
  }
}

const RangeCase kRanges[] = {
    {"IntMaxMembers", 0, INT_MAX - 1},
    {"IntMaxMembersFromBelowZero", -1, INT_MAX - 2},
    {"OneMoreThanIntMax", -1, INT_MAX - 1},
    {"ZeroToIntMax", 0, INT_MAX},
    {"EveryInt", INT_MIN + 1, INT_MAX},
    {"NegativeHalf", INT_MIN + 1, -1},
};

INSTANTIATE_TEST_SUITE_P(Host, SetRanges, ::testing::ValuesIn(kRanges),
                         [](const ::testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.name); });

TEST_F(Controls, GrowthBeyondIntMaxMembersIsRefused) {
  ZQ_IntSetValue full(0, INT_MAX - 1);
  full += INT_MAX;
  EXPECT_EQ(full.SetSize(), INT_MAX);
  EXPECT_EQ(full >= INT_MAX, 0);
  ZQ_IntSetValue low(INT_MIN + 1, -1);
  low += ZQ_IntSetValue(0, 5);  // touching ranges would unite beyond INT_MAX members
  EXPECT_EQ(low.SetSize(), INT_MAX);
  EXPECT_EQ(low >= 0, 0);
  ZQ_IntSetValue grows(0, INT_MAX - 2);
  grows += -1;  // growing at the low end up to exactly INT_MAX members is fine
  EXPECT_EQ(grows.SetSize(), INT_MAX);
  EXPECT_EQ(grows.Integer(0), -1);
}

TEST_F(Controls, UserValuesWithinDeclaredBoundsAndValidLists) {
  struct Lower1 : ZQ_INTEGERPARAMETER {
    ZQ_Value* ZQ_DefaultLOWER() const override {
      static ZQ_Value v(1);
      return &v;
    }
  } sections;
  struct Methods : ZQ_STRINGPARAMETER {
    ZQ_Value* ZQ_DefaultVALID() const override {
      static ZQ_Value v(ZQ_StrSetValue("BFD1\"OCFE3\""));
      return &v;
    }
  } method;
  ZQ_REALPARAMETER length;
  ZQ_STRINGPARAMETER free;
  auto integer = [](int v) { SUValue x; davavi_test::SetInteger(x, v); return x; };
  auto real = [](double v) { SUValue x; davavi_test::SetReal(x, v); return x; };
  auto text = [](const char* v) { SUValue x; davavi_test::SetString(x, v); return x; };
  std::string why;

  EXPECT_FALSE(davavi_test::UserEnter(sections, integer(0), &why));
  EXPECT_EQ(why, "0 is below the lower bound 1");
  EXPECT_FALSE(davavi_test::IsUserFixed(sections));
  EXPECT_FALSE(davavi_test::UserEnter(sections, real(2.5), &why));
  EXPECT_TRUE(davavi_test::UserEnter(sections, integer(1), &why));
  EXPECT_EQ(sections.v(), 1);

  EXPECT_FALSE(davavi_test::UserEnter(method, text("XYZ"), &why));
  EXPECT_EQ(why, "XYZ is not one of BFD1, OCFE3");
  EXPECT_TRUE(davavi_test::UserEnter(method, text("ocfe3"), &why));
  EXPECT_TRUE(davavi_test::IsUserFixed(method));

  EXPECT_FALSE(davavi_test::UserEnter(length, real(2e30), &why));
  EXPECT_NE(why.find("above the upper bound"), std::string::npos) << why;
  EXPECT_FALSE(davavi_test::UserEnter(length, real(std::nan("")), &why));
  EXPECT_TRUE(davavi_test::UserEnter(length, real(-5.0), &why));  // the real parameter's own bounds are wide

  EXPECT_TRUE(davavi_test::UserEnter(free, text("anything"), &why));  // no valid list, no refusal
  // The forcing control of tests still sets what it is given.
  davavi_test::UserSetInt(sections, -3);
  EXPECT_EQ(sections.v(), -3);
}

TEST_F(Controls, MemoryBudgetRefusesRequestsBeyondIt) {
  const std::size_t before = davavi_test::LiveBytes();
  void* a = MyAllocate(1000);
  ASSERT_NE(a, nullptr);
  EXPECT_GE(davavi_test::LiveBytes(), before + 1000);
  davavi_test::SetMemoryBudget(davavi_test::LiveBytes() + 4096);
  void* b = MyAllocate(1000);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(MyAllocate(8192), nullptr) << "beyond the budget";
  MyFree(b);
  MyFree(a);
  void* c = MyAllocate(4000);
  EXPECT_NE(c, nullptr) << "freed memory counts against the budget no more";
  MyFree(c);
  davavi_test::SetMemoryBudget(0);
  EXPECT_EQ(davavi_test::LiveBytes(), before);
  EXPECT_EQ(davavi_test::EnvironmentProblem(), nullptr);
}

// The host's own records count against the budget beside its blocks, fail as a record's own
// allocation would, and give their share back when they go.
TEST_F(Controls, MemoryBudgetCountsTheHostsRecords) {
  davavi_test::Reset();
  ZQ_INTEGERPARAMETER p;
  davavi_test::SetMemoryBudget(davavi_test::LiveBytes() + 64 * 1024);
  long kept = 0;
  EXPECT_THROW(
      for (; kept < 1000000; ++kept) zq::Assign(p, ZQ_Value(1)), std::bad_alloc);
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 64 * 1024 / 16) << "each record takes memory";
  void* none = MyAllocate(32 * 1024);
  EXPECT_EQ(none, nullptr) << "the records hold the budget";
  MyFree(none);
  davavi_test::Reset();
  void* some = MyAllocate(32 * 1024);
  EXPECT_NE(some, nullptr) << "records started afresh give their memory back";
  MyFree(some);
  davavi_test::SetMemoryBudget(0);
}

TEST_F(Controls, ResidualsInTheOneNotation) {
  ZQ_REALPARAMETER h;
  davavi_test::SetName(h, "h");
  ZQ_REALVARIABLE v;
  davavi_test::SetName(v, "V");
  using davavi::Term;
  auto op = [](int code) { return Term::OfOp(code, 0); };
  auto var = [](ZQ_VarParam& p) { return Term::OfVar(&p, 0); };
  auto integer = [](int i) { return Term::OfInt(i, 0); };
  auto real = [](double r) { return Term::OfReal(r, 0); };
  struct Case {
    std::vector<Term> stream;
    const char* text;
  };
  const Case cases[] = {
      {{op(OpUnary), var(v)}, "unary(V)"},
      {{op(OpMultiply), var(v), op(OpSquare), var(h)}, "(V * (h)^2)"},
      {{op(OpSubtract), op(OpMultiply), real(0.73205), var(v), op(OpDivide), integer(-2), real(4.0)},
       "((0.73205 * V) - (-2 / 4.0))"},
      {{op(OpAdd), real(1e-300), real(0.1)}, "(1e-300 + 0.1)"},
  };
  for (const Case& c : cases) {
    std::string out = "=";
    EXPECT_TRUE(davavi_test::AppendInfix(out, c.stream));
    EXPECT_EQ(out, std::string("=") + c.text);
  }
  for (const std::vector<Term>& broken : {std::vector<Term>{op(OpAdd), var(v)}, std::vector<Term>{var(v), var(h)},
                                          std::vector<Term>{op(7), var(v), var(h)}, std::vector<Term>{}}) {
    std::string out = "kept";
    EXPECT_FALSE(davavi_test::AppendInfix(out, broken));
    EXPECT_EQ(out, "kept");
  }
}

}  // namespace
