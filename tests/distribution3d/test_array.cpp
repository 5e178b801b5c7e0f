// The three-key arrays of the distribution and the reference holders over them and over the
// distribution: typed elements found or made by their keys, keys arriving in any order, the
// host's ways to make elements, and what happens without memory or beyond int positions.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/typed_arrays.h"
#include "dist3d_support.h"
#include "distribution/elements.h"

namespace {

using Derivatives = ZQ_ARRAY_III<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>;
using Values = ZQ_ARRAY_III<ZQ_REALVARIABLE, ZQ_REALVARIABLE>;
using Keys = std::tuple<int, int, int>;

class Array3 : public HostTest {};

std::string NameOf(const Keys& k) {
  return "A(" + std::to_string(std::get<0>(k)) + "," + std::to_string(std::get<1>(k)) + "," +
         std::to_string(std::get<2>(k)) + ")";
}

int Filled(ZQ_Matrix& a) {
  int n = 0;
  for (int s = 0; s < a.m_elementVector.Elements(); ++s) n += davavi_test::At(a.m_elementVector, s) != nullptr;
  return n;
}

TEST_F(Array3, ElementsOfTheirTypeFoundByTheirKeys) {
  Derivatives d;
  Values v;
  davavi_test::SetName(d, "A");
  davavi_test::SetName(v, "A");
  EXPECT_EQ(&*d, &d);
  EXPECT_EQ(&d.v(), &d);
  ZQ_PARTIALDERIVATIVE& e = d(1, 2, 3);
  EXPECT_STREQ(e.Name(), "A(1,2,3)");
  EXPECT_EQ(&d(1, 2, 3), &e);
  EXPECT_EQ(disttest::ElementAt(d, 1, 2, 3), &e);
  EXPECT_TRUE(e.IsDerivative());
  ZQ_REALVARIABLE& r = v(-4, 0, 7);
  EXPECT_FALSE(r.IsDerivative());
  // A key outside the bound index set is accepted and added.
  ZQ_INTEGERSET s1, s2, s3;
  s1.SetCurrentValue(ZQ_IntSetValue(0, 1));
  v.SetDim(s1, s2, s3);
  EXPECT_NE(disttest::ElementAt(v, 9, 9, 9), nullptr);
  EXPECT_EQ(v.m_KeySets[0].SetSize(), 2);
}

// Keys arriving in any order along any axis: every element made stays at its keys, and the
// slots follow row-major order over the sorted key sets, the first key most significant. The
// oracle is the list of keys made, sorted independently of the array.
struct Arrival {
  const char* name;
  bool xDown, yDown, zDown;  // walk that axis from its last value to its first
  bool shuffled;             // or a fixed random order over all combinations
  bool sparse;               // leave every third combination out
};

void PrintTo(const Arrival& a, std::ostream* os) { *os << a.name; }

class OutOfOrder : public Array3, public ::testing::WithParamInterface<Arrival> {};

TEST_P(OutOfOrder, EveryElementStaysAtItsKeys) {
  const Arrival& c = GetParam();
  std::vector<int> xs = {-3, 0, 4, 9}, ys = {2, 5, 6}, zs = {-1, 1, 8};
  if (c.xDown) std::reverse(xs.begin(), xs.end());
  if (c.yDown) std::reverse(ys.begin(), ys.end());
  if (c.zDown) std::reverse(zs.begin(), zs.end());
  std::vector<Keys> order;
  int n = 0;
  for (int x : xs)
    for (int y : ys)
      for (int z : zs)
        if (!c.sparse || ++n % 3 != 0) order.emplace_back(x, y, z);
  if (c.shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(7));

  Values a;
  davavi_test::SetName(a, "A");
  std::map<Keys, ZQ_Type*> made;
  for (const Keys& k : order) {
    ZQ_Type* e = disttest::ElementAt(a, std::get<0>(k), std::get<1>(k), std::get<2>(k));
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Name(), NameOf(k).c_str());
    made[k] = e;
    const long calls = davavi_test::AllocationCalls();
    for (const auto& [keys, element] : made)
      ASSERT_EQ(disttest::ElementAt(a, std::get<0>(keys), std::get<1>(keys), std::get<2>(keys)), element) << NameOf(keys);
    EXPECT_EQ(davavi_test::AllocationCalls(), calls) << "finding an element made it again";
  }

  std::vector<int> sx, sy, sz;
  for (const auto& [k, e] : made) {
    sx.push_back(std::get<0>(k));
    sy.push_back(std::get<1>(k));
    sz.push_back(std::get<2>(k));
  }
  for (auto* s : {&sx, &sy, &sz}) {
    std::sort(s->begin(), s->end());
    s->erase(std::unique(s->begin(), s->end()), s->end());
  }
  const int nx = static_cast<int>(sx.size()), ny = static_cast<int>(sy.size()), nz = static_cast<int>(sz.size());
  ASSERT_EQ(a.m_elementVector.Elements(), nx * ny * nz);
  for (int p1 = 0; p1 < nx; ++p1)
    for (int p2 = 0; p2 < ny; ++p2)
      for (int p3 = 0; p3 < nz; ++p3) {
        const Keys k{sx[p1], sy[p2], sz[p3]};
        auto it = made.find(k);
        EXPECT_EQ(davavi_test::At(a.m_elementVector, (p1 * ny + p2) * nz + p3), it == made.end() ? nullptr : it->second)
            << NameOf(k);
      }
  EXPECT_EQ(Filled(a), static_cast<int>(made.size()));
  // The host fills exactly the empty slots.
  EXPECT_EQ(a.NewElements(), nx * ny * nz - static_cast<int>(made.size()));
  EXPECT_EQ(Filled(a), nx * ny * nz);
  for (const auto& [keys, element] : made)
    EXPECT_EQ(disttest::ElementAt(a, std::get<0>(keys), std::get<1>(keys), std::get<2>(keys)), element);
}

const Arrival kArrivals[] = {
    {"Ascending", false, false, false, false, false},
    {"XDescending", true, false, false, false, false},
    {"YDescending", false, true, false, false, false},
    {"ZDescending", false, false, true, false, false},
    {"AllDescending", true, true, true, false, false},
    {"Shuffled", false, false, false, true, false},
    {"ShuffledSparse", false, false, false, true, true},
    {"AllDescendingSparse", true, true, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Orders, OutOfOrder, ::testing::ValuesIn(kArrivals),
                         [](const auto& info) { return std::string(info.param.name); });

// Without memory for an element its slot stays empty and nothing is left behind; the keys stay,
// so the element can be made later.
TEST_F(Array3, ElementWithoutMemory) {
  Derivatives a;
  davavi_test::SetName(a, "A");
  a(0, 0, 0);
  const long live = davavi_test::LiveBlocks();
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(disttest::ElementAt(a, 1, 1, 1), nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
  EXPECT_EQ(Filled(a), 1);
  EXPECT_EQ(a.m_elementVector.Elements(), 8);
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(a.NewElements(), 0);  // seven attempts, nothing made: nothing to count
  davavi_test::FailAllAllocations(false);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
  ZQ_PARTIALDERIVATIVE* e = disttest::ElementAt(a, 1, 1, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->Name(), "A(1,1,1)");
}

// The host's element text: three integers, the first two ended by ",", the third by ")". A text
// that does not read whole changes nothing.
TEST_F(Array3, MissingElementFromTheHostsText) {
  struct Case {
    const char* name;
    const char* text;
    const char* made;  // the element's name, or null when nothing is made
  };
  const Case cases[] = {
      {"Plain", "(1,2,3)", "A(1,2,3)"},
      {"WithoutOpeningParenthesis", "1,2,3)", "A(1,2,3)"},
      {"Blanks", " ( 1 , 2 , 3 ) ", "A(1,2,3)"},
      {"Negative", "(-1,-2,-3)", "A(-1,-2,-3)"},
      {"IntLimits", "(-2147483648,2147483647,0)", "A(-2147483648,2147483647,0)"},
      {"Null", nullptr, nullptr},
      {"Empty", "", nullptr},
      {"TwoKeys", "(1,2)", nullptr},
      {"Unterminated", "(1,2,3", nullptr},
      {"FourKeys", "(1,2,3,4)", nullptr},
      {"NotANumber", "(1,y,3)", nullptr},
      {"WrongSeparator", "(1;2,3)", nullptr},
      {"JustBeyondInt", "(2147483648,0,0)", nullptr},
      {"JustBelowInt", "(0,-2147483649,0)", nullptr},
      {"FarBeyondInt", "(0,0,99999999999999999999999)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Values a;
    davavi_test::SetName(a, "A");
    a.CreateMissingArrayElement(c.text);
    if (c.made) {
      ASSERT_EQ(a.m_elementVector.Elements(), 1);
      ASSERT_NE(davavi_test::At(a.m_elementVector, 0), nullptr);
      EXPECT_STREQ(davavi_test::At(a.m_elementVector, 0)->Name(), c.made);
      // An element that is there is not made again.
      const long calls = davavi_test::AllocationCalls();
      a.CreateMissingArrayElement(c.text);
      EXPECT_EQ(davavi_test::AllocationCalls(), calls);
    } else {
      EXPECT_EQ(a.m_elementVector.Elements(), 0);
      for (int j = 0; j < 3; ++j) EXPECT_EQ(a.m_KeySets[j].SetSize(), 0) << "key " << j + 1;
    }
  }
}

// A key that would make the grid of slots outgrow int positions is refused before the key sets or
// the slots change, whichever way it arrives. 1290^3 slots fit an int; one value more along any
// axis does not.
TEST_F(Array3, GridBeyondIntPositionsIsRefusedUnchanged) {
  struct Case {
    const char* name;
    Keys keys;
  };
  const Case cases[] = {{"NewX", {0, 1, 1}}, {"NewY", {1, 0, 1}}, {"NewZ", {1, 1, 0}}, {"NewAll", {0, 0, 0}}};
  for (const Case& c : cases) {
    for (bool fromText : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (fromText ? " from text" : ""));
      Values a;
      for (int j = 0; j < 3; ++j) a.m_KeySets[j] = ZQ_IntSetValue(1, 1290);
      const long calls = davavi_test::AllocationCalls();
      if (fromText) {
        a.CreateMissingArrayElement(NameOf(c.keys).substr(1).c_str());
      } else {
        EXPECT_EQ(disttest::ElementAt(a, std::get<0>(c.keys), std::get<1>(c.keys), std::get<2>(c.keys)), nullptr);
      }
      for (int j = 0; j < 3; ++j) EXPECT_EQ(a.m_KeySets[j].SetSize(), 1290);
      EXPECT_EQ(a.m_elementVector.Elements(), 0);
      EXPECT_EQ(davavi_test::AllocationCalls(), calls);
    }
  }
}

// Copies and moves hold the key sets and as many slots, all empty; the source keeps everything.
TEST_F(Array3, CopiesShareNoElement) {
  Values a;
  davavi_test::SetName(a, "A");
  ZQ_REALVARIABLE* e = disttest::ElementAt(a, 1, 2, 3);
  disttest::ElementAt(a, 2, 2, 4);
  Values copied(a);
  Values moved(std::move(a));
  Values assigned;
  disttest::ElementAt(assigned, 7, 7, 7);
  assigned = a;
  for (Values* c : {&copied, &moved, &assigned}) {
    EXPECT_EQ(c->m_elementVector.Elements(), 4);
    EXPECT_EQ(Filled(*c), 0);
    EXPECT_EQ(c->m_KeySets[2].SetSize(), 2);
  }
  EXPECT_EQ(disttest::ElementAt(a, 1, 2, 3), e);
  EXPECT_EQ(Filled(a), 2);
}

TEST_F(Array3, ReferenceHolders) {
  constexpr const char* kId = "Model DISTRIBUTION3D\tV11";
  ZQ_External<ZQ_DISTRIBUTION3D> extDist;
  ZQ_Virtual<ZQ_DISTRIBUTION3D> virtDist;
  ZQ_External<Derivatives> extDer;
  ZQ_External<Values> extVal;
  ZQ_Virtual<Derivatives> virtDer;
  ZQ_Virtual<Values> virtVal;
  EXPECT_STREQ(extDist.ExternalTypeName(), kId);
  EXPECT_STREQ(virtDist.VirtualBaseType(), kId);
  for (const char* id : {extDer.ExternalTypeName(), extVal.ExternalTypeName(), virtDer.VirtualBaseType(),
                         virtVal.VirtualBaseType()})
    EXPECT_STREQ(id, ZQ_Matrix::ZQ_ContainerId());

  // Default objects for the host: arrays by their default constructor, a distribution that has
  // registered itself, no reference added; null and nothing left behind without memory.
  const long live = davavi_test::LiveBlocks();
  davavi_test::FailAllAllocations(true);
  EXPECT_EQ(virtDist.NewDefaultVirtual(), nullptr);
  EXPECT_EQ(virtDer.NewDefaultVirtual(), nullptr);
  EXPECT_EQ(virtVal.NewDefaultVirtual(), nullptr);
  davavi_test::FailAllAllocations(false);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
  EXPECT_TRUE(davavi_test::Registrations().empty());

  ZQ_Type* dist = virtDist.NewDefaultVirtual();
  ASSERT_NE(dist, nullptr);
  EXPECT_EQ(davavi_test::RefCount(*dist), 0);
  EXPECT_EQ(davavi_test::Registrations().size(), 67u);
  EXPECT_EQ(davavi_test::Registrations().front().registrar, static_cast<const ZQ_Container*>(
                                                                 static_cast<ZQ_DISTRIBUTION3D*>(dist)));
  davavi_test::Delete(dist);
  for (ZQ_VirtualBase* holder : {static_cast<ZQ_VirtualBase*>(&virtDer), static_cast<ZQ_VirtualBase*>(&virtVal)}) {
    ZQ_Type* array = holder->NewDefaultVirtual();
    ASSERT_NE(array, nullptr);
    auto* matrix = dynamic_cast<ZQ_BASE_III*>(array);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->m_elementVector.Elements(), 0);
    davavi_test::Delete(array);
  }
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

}  // namespace

// The passes' element table: every key gives the array's own element, whether the key sets are
// without gaps (the table turns the row-major vector first key fastest) or with gaps, and
// whether the element was made before the table or is missing from it; loading ahead changes
// nothing. The oracle is the array's own At.
struct TableCase {
  const char* name;
  std::vector<int> xs, ys, zs;
  bool leaveOut;  // every fifth combination not made before the table
  long failAt = 0;  // the table's allocation that finds no memory (1: its slots), 0 none
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class ElementTable3 : public Array3, public ::testing::WithParamInterface<TableCase> {};

TEST_P(ElementTable3, EveryKeyGivesTheArraysElement) {
  const TableCase& c = GetParam();
  Values a;
  davavi_test::SetName(a, "A");
  int n = 0;
  for (int x : c.xs)
    for (int y : c.ys)
      for (int z : c.zs)
        if (!c.leaveOut || ++n % 5 != 0) {
          ASSERT_NE(disttest::ElementAt(a, x, y, z), nullptr);
        }
  const int made = Filled(a);

  davavi_test::FailAllocationAt(c.failAt);
  zq::dist::ElementTable<3> table(static_cast<ZQ_BASE_III*>(&a));
  davavi_test::FailAllocationAt(0);
  for (int x = -1; x <= c.xs.back() + 1; ++x)
    for (int y = -1; y <= c.ys.back() + 1; ++y)
      for (int z = -1; z <= c.zs.back() + 1; ++z) {
        const int keys[3] = {x, y, z};
        table.Prefetch(keys);
      }
  EXPECT_EQ(Filled(a), made) << "loading ahead made an element";
  EXPECT_EQ(a.m_elementVector.Elements(),
            static_cast<int>(c.xs.size() * c.ys.size() * c.zs.size()));

  for (int x : c.xs)
    for (int y : c.ys)
      for (int z : c.zs) {
        const int keys[3] = {x, y, z};
        ZQ_VarParam* e = table(keys);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e, disttest::ElementAt(a, x, y, z)) << NameOf({x, y, z});
        EXPECT_STREQ(e->Name(), NameOf({x, y, z}).c_str());
      }
  // A key beyond the table goes to the array, which makes its element.
  const int beyond[3] = {c.xs.back() + 3, c.ys.front(), c.zs.front()};
  ZQ_VarParam* e = table(beyond);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e, disttest::ElementAt(a, beyond[0], beyond[1], beyond[2]));
}

const TableCase kTableCases[] = {
    {"NoGaps", {0, 1, 2, 3, 4}, {2, 3, 4}, {-1, 0, 1, 2, 3, 4, 5}, false},
    {"NoGapsSomeMissing", {0, 1, 2, 3, 4}, {2, 3, 4}, {-1, 0, 1, 2, 3, 4, 5}, true},
    {"Gaps", {0, 2, 3, 7}, {1, 4, 5}, {0, 1, 3}, false},
    {"OneNodeAxes", {3}, {0, 1, 2, 3}, {6}, false},
    // Without memory for the key places the gaps are read from the key sets for every element;
    // without memory for the table every key goes to the array.
    {"GapsWithoutKeyPlaces", {0, 2, 3, 7}, {1, 4, 5}, {0, 1, 3}, true, 2},
    {"WithoutTable", {0, 2, 3, 7}, {1, 4, 5}, {0, 1, 3}, true, 1},
};

INSTANTIATE_TEST_SUITE_P(Keys, ElementTable3, ::testing::ValuesIn(kTableCases),
                         [](const auto& info) { return std::string(info.param.name); });
