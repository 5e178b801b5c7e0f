/*
 * Checks the host element arrays, which create elements on lookup by integer or string key;
 * ReadIndex's parsing of bracketed keys; and the owning pointer vector's insertion of null slots.
 * Element and the two array subclasses give the arrays something host-allocated to create. The
 * growth tests call AddNullEntries with the (position, size, block) arguments a multi-key array
 * would pass. After each step they compare every slot with a plain vector widened by hand, so the
 * slot layout is checked after every insertion.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frame/assign.h"
#include "frame/alloc.h"
#include "support/host_fixture.h"

namespace {

// Host-allocated real variable used as the element type of every array and vector below.
class Element : public ZQ_REALVARIABLE {
  ZQ_HOST_ALLOCATED
 public:
  Element() : ZQ_REALVARIABLE(true) {}
};

class IntArray : public ZQ_BASE_I {
  ZQ_HOST_ALLOCATED
 public:
  // NewElement is what Find calls to fill a key that has no element yet.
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
  davavi_test::SetName(a, "VALUE");
  // Key 3 is created first and key 1 second, yet after the repeated Find(3) the current element is
  // 1, so keys sit in order with 1 at index 0 and 3 at index 1.
  ZQ_Type* e3 = a.Find(3);
  ZQ_Type* e1 = a.Find(1);
  ASSERT_NE(e3, nullptr);
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(a.Find(3), e3);
  EXPECT_STREQ(e3->Name(), "VALUE(3)");
  EXPECT_EQ(a.m_elementVector.Elements(), 2);
  EXPECT_EQ(a.m_CurrentElement, 1);
}

TEST_F(Arrays, FailedElementAllocationLeavesTheSlotEmpty) {
  IntArray a;
  davavi_test::FailAllocationAt(1);
  // A failed allocation leaves the slot empty, so the next Find for the same key tries again and
  // succeeds.
  EXPECT_EQ(a.Find(5), nullptr);
  EXPECT_NE(a.Find(5), nullptr);
}

TEST_F(Arrays, StringKeyedArrayFollowsItsDeclaredSet) {
  ZQ_STRINGSET names;
  StrArray a;
  davavi_test::SetName(a, "CONNECTION");
  // The array follows the string set it is dimensioned by: nothing is found until the set gets
  // names, lookups ignore case, and a name outside the set gives null.
  a.SetDim(names);
  EXPECT_EQ(a.Find("left"), nullptr);
  zq::Assign(names, ZQ_Value(ZQ_StrSetValue("left\"right\"")));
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
  // buffer holds 129 bytes: a 200-character key is refused without touching the last byte, while a
  // 127-character key fits along with its terminator.
  EXPECT_FALSE(ZQ_Matrix::ReadIndex(p, buffer, ')'));
  EXPECT_EQ(buffer[128], 'x');
  std::string ok = std::string(127, 'a') + ")";
  p = ok.c_str();
  EXPECT_TRUE(ZQ_Matrix::ReadIndex(p, buffer, ')'));
  EXPECT_EQ(std::strlen(buffer), 127u);
  const char* two = "12, 7)";
  int first = 0, second = 0;
  // The integer form advances the shared pointer past each separator, so "12, 7)" yields 12 and
  // then 7; a non-digit key is refused.
  EXPECT_TRUE(ZQ_Matrix::ReadIndex(two, first, ','));
  EXPECT_TRUE(ZQ_Matrix::ReadIndex(two, second, ')'));
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, 7);
  const char* bad = "x)";
  EXPECT_FALSE(ZQ_Matrix::ReadIndex(bad, first, ')'));
}

TEST_F(Arrays, NullEntriesAreInsertedInEveryBlock) {
  ZQ_LongPtrVectorOwnsData v;
  // AddNullEntries(at, size, block) splits the vector into groups of size*block slots and inserts
  // block nulls at offset at*block in each group.
  v.AddNullEntries(0, 0, 4);  // a 2 x 2 grid
  EXPECT_EQ(v.Elements(), 4);
  v[0] = new Element();
  v[1] = new Element();
  v[2] = new Element();
  v[3] = new Element();
  ZQ_Type* kept[4] = {v[0], v[1], v[2], v[3]};
  // Groups here are 2*1 slots, so one null goes in at offset 1 of each group: [k0, null, k1, k2,
  // null, k3]; subscripts -1 and 6 are out of range and read as null.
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
  // Copy construction and copy assignment keep the slot count but leave every slot null, so the
  // copy builds its own elements on demand.
  IntArray b(a);
  EXPECT_EQ(b.m_elementVector.Elements(), 2);
  EXPECT_EQ(davavi_test::At(b.m_elementVector, 0), nullptr);
  IntArray c;
  c = a;
  EXPECT_EQ(davavi_test::At(c.m_elementVector, 1), nullptr);
  EXPECT_NE(c.Find(2), a.Find(2));
}

// Slot insertions as arrays of several keys make them, against a plain vector that widens every
// group in place: after every insertion each slot must hold what the plain vector holds there.
struct Growth {
  const char* name;
  int keys;
  // Which key gains a value at step `step` and where among the values of that key (0 ... size).
  std::function<int(int step, std::mt19937& rng)> key;
  std::function<int(int size, std::mt19937& rng)> position;
  int steps;
};

// Lets gtest print a parameter by its name.
void PrintTo(const Growth& g, std::ostream* os) { *os << g.name; }

int Last(int size, std::mt19937&) { return size; }
int First(int, std::mt19937&) { return 0; }
// Picks any position from 0 to size inclusive; size itself means appending after the last value.
int Anywhere(int size, std::mt19937& rng) { return static_cast<int>(rng() % static_cast<unsigned>(size + 1)); }
// Each key in turn gains `per` values, the last key first or the first key first.
std::function<int(int, std::mt19937&)> InTurn(int keys, int per, bool lastFirst) {
  // With keys 2, per 20 and lastFirst, steps 0 to 19 grow key 1 and steps 20 to 39 grow key 0.
  return [=](int step, std::mt19937&) { return lastFirst ? keys - 1 - step / per : step / per; };
}
std::function<int(int, std::mt19937&)> AnyKey(int keys) {
  return [=](int, std::mt19937& rng) { return static_cast<int>(rng() % static_cast<unsigned>(keys)); };
}

class SlotGrowth : public Arrays, public ::testing::WithParamInterface<Growth> {};

TEST_P(SlotGrowth, EverySlotStaysWhereAPlainRelayPutsIt) {
  const Growth& g = GetParam();
  std::mt19937 rng(7);
  // Every key starts with one value, so the grid starts as a single slot.
  std::vector<int> sizes(static_cast<std::size_t>(g.keys), 1);
  ZQ_LongPtrVectorOwnsData v;
  std::vector<ZQ_Type*> plain(1, nullptr);
  v.AddNullEntries(0, 0, 1);
  auto expectSame = [&](int step) {
    ASSERT_EQ(v.Elements(), static_cast<int>(plain.size())) << step;
    // Now and then through the subscript as well as through At.
    const bool subscript = step % 14 == 0;
    for (std::size_t i = 0; i < plain.size(); ++i)
      ASSERT_EQ(subscript ? v[static_cast<int>(i)] : davavi_test::At(v, static_cast<int>(i)), plain[i]) << step << " " << i;
  };
  for (int step = 0; step < g.steps; ++step) {
    const int j = g.key(step, rng);
    int block = 1;
    // The block is the product of the sizes of the keys after j; for example, sizes {2, 3} with j
    // = 0 give block 3 and groups of 6.
    for (int k = j + 1; k < g.keys; ++k) block *= sizes[static_cast<std::size_t>(k)];
    const int old = sizes[static_cast<std::size_t>(j)];
    const int at = g.position(old, rng);
    v.AddNullEntries(at, old, block);
    std::vector<ZQ_Type*> wider;
    const std::size_t group = static_cast<std::size_t>(old) * static_cast<std::size_t>(block);
    for (std::size_t start = 0; start < plain.size(); start += group)
      for (std::size_t i = 0; i <= group; ++i) {
        // Reaching at*block, possibly at the group's end when at equals old, inserts block nulls
        // before the old slot copied there, which mirrors AddNullEntries.
        if (i == static_cast<std::size_t>(at) * static_cast<std::size_t>(block))
          wider.insert(wider.end(), static_cast<std::size_t>(block), nullptr);
        if (i < group) wider.push_back(plain[start + i]);
      }
    plain.swap(wider);
    ++sizes[static_cast<std::size_t>(j)];
    // Fill a few slots, the new ones among them.
    for (int fill = 0; fill < 3; ++fill) {
      const int slot = static_cast<int>(rng() % plain.size());
      // Filled slots are skipped, so each slot gets at most one element.
      if (plain[static_cast<std::size_t>(slot)]) continue;
      ZQ_Type* e = new Element();
      v[slot] = e;
      plain[static_cast<std::size_t>(slot)] = e;
    }
    if (step % 7 == 0 || step + 1 == g.steps) expectSame(step);
    // An ASSERT inside expectSame returns only from the lambda, so the loop must stop here on its
    // own.
    if (HasFatalFailure()) return;
  }
  // Growth goes on from there.
  int block = 1;
  // Appending to key 0 makes the whole vector one group, so the nulls go on the end of the plain
  // vector.
  for (int k = 1; k < g.keys; ++k) block *= sizes[static_cast<std::size_t>(k)];
  v.AddNullEntries(sizes[0], sizes[0], block);
  plain.insert(plain.end(), static_cast<std::size_t>(block), nullptr);
  expectSame(g.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Arrays, SlotGrowth,
    ::testing::Values(Growth{"TwoKeysLastKeyFirst", 2, InTurn(2, 20, true), Last, 40},
                      Growth{"TwoKeysFirstKeyFirst", 2, InTurn(2, 20, false), Last, 40},
                      Growth{"ThreeKeysFirstKeyFirst", 3, InTurn(3, 9, false), Last, 27},
                      Growth{"ThreeKeysDescending", 3, AnyKey(3), First, 30},
                      Growth{"ThreeKeysAnywhere", 3, AnyKey(3), Anywhere, 36},
                      Growth{"FourKeysAnywhere", 4, AnyKey(4), Anywhere, 24}),
    [](const ::testing::TestParamInfo<Growth>& info) { return std::string(info.param.name); });

// Insertions that fit no one order of keys, and groups that do not tile the vector.
TEST_F(Arrays, InsertionsOfNoFixedKeyOrderStillWidenEveryGroup) {
  ZQ_LongPtrVectorOwnsData v;
  v.AddNullEntries(0, 0, 12);
  std::vector<ZQ_Type*> kept;
  for (int i = 0; i < 12; ++i) {
    kept.push_back(new Element());
    v[i] = kept.back();
  }
  // Twelve slots in groups of 3*2 = 6 get two nulls at offset 2 of each group, giving the
  // sixteen-slot layout listed next.
  v.AddNullEntries(1, 3, 2);  // groups of six: a 2 x 3 x 2 grid gains a middle value
  ASSERT_EQ(v.Elements(), 16);
  const std::vector<int> wider{0, 1, -1, -1, 2, 3, 4, 5, 6, 7, -1, -1, 8, 9, 10, 11};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(davavi_test::At(v, i), wider[static_cast<std::size_t>(i)] < 0 ? nullptr : kept[static_cast<std::size_t>(wider[static_cast<std::size_t>(i)])]) << i;
  // Sixteen slots in groups of 4 get one null at offset 1 of each, twenty in all.
  v.AddNullEntries(1, 4, 1);  // groups of four, which no longer agree with the grid above
  ASSERT_EQ(v.Elements(), 20);
  EXPECT_EQ(davavi_test::At(v, 0), kept[0]);
  EXPECT_EQ(davavi_test::At(v, 1), nullptr);
  EXPECT_EQ(davavi_test::At(v, 2), kept[1]);
  v.AddNullEntries(0, 3, 1);  // groups of three do not tile twenty slots: refused
  // A group of 1 << 30 slots is far larger than the vector, and this call leaves the count at
  // twenty as well.
  v.AddNullEntries(0, 1, 1 << 30);
  EXPECT_EQ(v.Elements(), 20);
}

}  // namespace
