#include <cstring>
#include <string>

#include "frame/alloc.h"
#include "support/host_fixture.h"

namespace {

class Element : public ZQ_REALVARIABLE {
  ZQ_HOST_ALLOCATED
 public:
  Element() : ZQ_REALVARIABLE(true) {}
};

class IntArray : public ZQ_BASE_I {
  ZQ_HOST_ALLOCATED
 public:
  ZQ_Type* NewElement() override { return new Element(); }
};

class StrArray : public ZQ_BASE_S {
  ZQ_HOST_ALLOCATED
 public:
  ZQ_Type* NewElement() override { return new Element(); }
};

class Arrays : public HostTest {};

TEST_F(Arrays, IntegerKeyedFindCreatesOnDemandAndNamesElements) {
  IntArray a;
  a.SetName("VALUE");
  ZQ_Type* e3 = a.Find(3);
  ZQ_Type* e1 = a.Find(1);
  ASSERT_NE(e3, nullptr);
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(a.Find(3), e3);
  EXPECT_STREQ(e3->Name(), "VALUE(3)");
  EXPECT_EQ(a.ElementVector().Elements(), 2);
  EXPECT_EQ(a.m_CurrentElement, 1);
}

TEST_F(Arrays, FailedElementAllocationLeavesTheSlotEmpty) {
  IntArray a;
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(a.Find(5), nullptr);
  EXPECT_NE(a.Find(5), nullptr);
}

TEST_F(Arrays, StringKeyedArrayFollowsItsDeclaredSet) {
  ZQ_STRINGSET names;
  StrArray a;
  a.SetName("CONNECTION");
  a.SetDim(names);
  EXPECT_EQ(a.Find("left"), nullptr);
  names.Assign(ZQ_Value(ZQ_StrSetValue("left\"right\"")));
  ZQ_Type* left = a.Find("LEFT");
  ASSERT_NE(left, nullptr);
  EXPECT_STREQ(left->Name(), "CONNECTION(left)");
  EXPECT_NE(a.Find("right"), nullptr);
  EXPECT_EQ(a.Find("middle"), nullptr);
}

TEST_F(Arrays, ReadIndexNeverWritesPastItsBuffer) {
  std::string longKey(200, 'k');
  std::string text = longKey + ")";
  char buffer[129];
  std::memset(buffer, 'x', sizeof buffer);
  const char* p = text.c_str();
  EXPECT_FALSE(ZQ_Matrix::ReadIndex(p, buffer, ')'));
  EXPECT_EQ(buffer[128], 'x');
  std::string ok = std::string(127, 'a') + ")";
  p = ok.c_str();
  EXPECT_TRUE(ZQ_Matrix::ReadIndex(p, buffer, ')'));
  EXPECT_EQ(std::strlen(buffer), 127u);
  const char* two = "12, 7)";
  int first = 0, second = 0;
  EXPECT_TRUE(ZQ_Matrix::ReadIndex(two, first, ','));
  EXPECT_TRUE(ZQ_Matrix::ReadIndex(two, second, ')'));
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 7);
  const char* bad = "x)";
  EXPECT_FALSE(ZQ_Matrix::ReadIndex(bad, first, ')'));
}

TEST_F(Arrays, NullEntriesAreInsertedInEveryBlock) {
  ZQ_LongPtrVectorOwnsData v;
  v.AddNullEntries(0, 0, 4);  // a 2 x 2 grid
  EXPECT_EQ(v.Elements(), 4);
  v[0] = new Element();
  v[1] = new Element();
  v[2] = new Element();
  v[3] = new Element();
  ZQ_Type* kept[4] = {v[0], v[1], v[2], v[3]};
  v.AddNullEntries(1, 2, 1);  // a new middle value of the second key
  ASSERT_EQ(v.Elements(), 6);
  EXPECT_EQ(v[0], kept[0]);
  EXPECT_EQ(v[1], nullptr);
  EXPECT_EQ(v[2], kept[1]);
  EXPECT_EQ(v[3], kept[2]);
  EXPECT_EQ(v[4], nullptr);
  EXPECT_EQ(v[5], kept[3]);
  EXPECT_EQ(v[-1], nullptr);
  EXPECT_EQ(v[6], nullptr);
}

TEST_F(Arrays, CopiesNeverShareElements) {
  IntArray a;
  a.Find(1);
  a.Find(2);
  IntArray b(a);
  EXPECT_EQ(b.ElementVector().Elements(), 2);
  EXPECT_EQ(b.ElementVector().At(0), nullptr);
  IntArray c;
  c = a;
  EXPECT_EQ(c.ElementVector().At(1), nullptr);
  EXPECT_NE(c.Find(2), a.Find(2));
}

}  // namespace
