#include <climits>

#include "frame/assign.h"
#include "support/host_fixture.h"

namespace {

class Values : public HostTest {};

// Flattens any set into its members in order through SetSize and Integer, so each case compares
// whole contents.
std::vector<int> Items(const SUValue& v) {
  std::vector<int> out;
  for (int i = 0; i < v.SetSize(); ++i) out.push_back(v.Integer(i));
  return out;
}

TEST_F(Values, IntegerRanges) {
  struct Case { int first, last; std::vector<int> items; };
  const Case cases[] = {
      {1, 4, {1, 2, 3, 4}}, {3, 3, {3}}, {5, 4, {}}, {1, 0, {}}, {7, INT_MIN, {7}}, {-2, 1, {-2, -1, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Items(ZQ_IntSetValue(c.first, c.last)), c.items) << c.first << ":" << c.last;
  EXPECT_EQ(ZQ_IntSetValue(nullptr).SetSize(), 0);
}

TEST_F(Values, UnionIntersectionMembership) {
  ZQ_IntSetValue a(1, 3);
  a += ZQ_IntSetValue(7, 8);
  a += 5;
  // 2 is already inside 1..3, so adding it changes nothing.
  a += 2;
  EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 5, 7, 8}));
  ZQ_IntSetValue b(2, 7);
  b *= a;
  EXPECT_EQ(Items(b), (std::vector<int>{2, 3, 5, 7}));
  EXPECT_EQ(a >= 5, 1);
  EXPECT_EQ(a >= 6, 0);
  int pos = -1;
  EXPECT_FALSE(a.SetContains(6, pos));
  // On a miss, pos gets where 6 would go: after 1, 2, 3, 5, at index 4.
  EXPECT_EQ(pos, 4);
  ZQ_IntSetValue touching(1, 3);
  touching += ZQ_IntSetValue(4, 6);
  // Adjacent ranges 1..3 and 4..6 merge into one run.
  EXPECT_EQ(Items(touching), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Values, StringSetsFromQuoteTerminatedLiterals) {
  // Each name ends at a double quote, giving ten names.
  ZQ_StrSetValue methods("BFD1\"BFD2\"CFD2\"CFD4\"FFD1\"FFD2\"OCFE2\"OCFE3\"OCFE4\"UBFD4\"");
  EXPECT_EQ(methods.SetSize(), 10);
  EXPECT_STREQ(methods.String(0), "BFD1");
  EXPECT_STREQ(methods.String(9), "UBFD4");
  EXPECT_EQ(ZQ_StrSetValue("Backward\"Forward\"").SetSize(), 2);
  EXPECT_EQ(methods >= "ocfe3", 1);
  EXPECT_EQ(methods >= "OCFE5", 0);
  EXPECT_EQ(ZQ_StrSetValue(nullptr).SetSize(), 0);
}

TEST_F(Values, CompareIgnoringCaseIsNullSafe) {
  EXPECT_EQ(SUValue::CompareCI("Model X\tV11", "model x\tv11"), 0);
  EXPECT_NE(SUValue::CompareCI("Model X V11", "Model X\tV11"), 0);
  EXPECT_NE(SUValue::CompareCI(nullptr, "a"), 0);
  EXPECT_NE(SUValue::CompareCI("a", nullptr), 0);
  EXPECT_EQ(SUValue::CompareCI(nullptr, nullptr), 0);
}

TEST_F(Values, IteratorsKeepTheirOwnCopy) {
  auto* set = new ZQ_IntSetValue(2, 4);
  // The iterator holds its own copy, so deleting the set first still yields 2, 3, 4.
  ZQ_IntegerSetIter it(*set);
  delete set;
  std::vector<int> seen;
  while (it.Next()) seen.push_back(it.Integer());
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));
  EXPECT_FALSE(it.Next());
}

TEST_F(Values, AssignmentRecordsOriginAndKeepsUserValues) {
  ZQ_REALPARAMETER p;
  zq::Assign(p, ZQ_Value(2.5, 7u, 3u, 12));
  EXPECT_EQ(p.v(), 2.5);
  ASSERT_EQ(davavi_test::Assignments().size(), 1u);
  const auto& rec = davavi_test::Assignments()[0];
  EXPECT_EQ(rec.b, 7u);
  EXPECT_EQ(rec.a, 3u);
  EXPECT_EQ(rec.k, 12);
  // A user-set value wins: Assign then returns ZQ_AssignKept and 9.0 stays.
  davavi_test::UserSet(p, 9.0);
  ZQ_Value one(1.0);
  EXPECT_EQ(p.Assign(&one), ZQ_AssignKept);
  EXPECT_EQ(p.v(), 9.0);
  EXPECT_FALSE(p.IsDefaultAssignment());
}

TEST_F(Values, AllocatorFailureInjectionAndLiveCount) {
  long live = davavi_test::LiveBlocks();
  void* a = MyAllocate(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
  // The first 8-byte request after this succeeds, the next returns null, and later ones succeed
  // again.
  davavi_test::FailAllocationAt(2);
  void* b = MyAllocate(8);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(MyAllocate(8), nullptr);
  void* c = MyAllocate(8);
  EXPECT_NE(c, nullptr);
  // Three live blocks: the failed request left no block behind.
  EXPECT_EQ(davavi_test::LiveBlocks(), live + 3);
  MyFree(a);
  MyFree(b);
  MyFree(c);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

}  // namespace
