// The two- to four-key array bases: slot order, growth in place, element creation by the host's
// three ways (Find, NewElements, CreateMissingArrayElement), key binding, copies.
#include <strings.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "frame/assign.h"
#include "frame_types.h"
#include "support/host_fixture.h"

namespace {

class ArrayBases : public HostTest {};

// Lists the slot contents in slot order, with "-" for an empty slot, so a single comparison checks
// the whole layout, including where the holes are.
std::vector<std::string> Names(ZQ_Matrix& a) {
  std::vector<std::string> out;
  for (int i = 0; i < a.m_elementVector.Elements(); ++i) {
    ZQ_Type* t = davavi_test::At(a.m_elementVector, i);
    out.push_back(t ? t->Name() : "-");
  }
  return out;
}

// Element names in the order the elements came into being.
std::vector<std::string> CreationOrder(ZQ_Matrix& a) {
  std::vector<ZQ_Type*> elements;
  for (int i = 0; i < a.m_elementVector.Elements(); ++i)
    if (ZQ_Type* t = davavi_test::At(a.m_elementVector, i)) elements.push_back(t);
  // Empty slots are skipped, so the list holds only elements that exist, sorted by
  // davavi_test::Serial.
  std::sort(elements.begin(), elements.end(), [](ZQ_Type* x, ZQ_Type* y) { return davavi_test::Serial(*x) < davavi_test::Serial(*y); });
  std::vector<std::string> out;
  for (ZQ_Type* t : elements) out.emplace_back(t->Name());
  return out;
}

// Slots are row-major over the sorted key sets. With {1,2} x {10,20} there are four slots. Adding
// 15 to the second set makes the grid 2 x 3: (1,15) lands in slot 0*3+1 = 1, (2,20) moves from
// slot 3 to slot 5, and slot 4, for (2,15), stays empty.
TEST_F(ArrayBases, NewKeyValueOpensNullSlotsInPlace) {
  TestArray<ZQ_BASE_II> a;
  davavi_test::SetName(a, "A");
  ZQ_Type* e[4] = {a.Find(1, 10), a.Find(1, 20), a.Find(2, 10), a.Find(2, 20)};
  EXPECT_EQ(Names(a), (std::vector<std::string>{"A(1,10)", "A(1,20)", "A(2,10)", "A(2,20)"}));

  ZQ_Type* added = a.Find(1, 15);
  ASSERT_NE(added, nullptr);
  // m_CurrentElement is the slot of the element the last Find returned.
  EXPECT_EQ(a.m_CurrentElement, 1);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"A(1,10)", "A(1,15)", "A(1,20)", "A(2,10)", "-", "A(2,20)"}));
  // Every element already present stays reachable by its own keys, without being made again.
  const int calls = a.newElementCalls;
  EXPECT_EQ(a.Find(1, 10), e[0]);
  EXPECT_EQ(a.Find(1, 20), e[1]);
  EXPECT_EQ(a.Find(2, 10), e[2]);
  EXPECT_EQ(a.Find(2, 20), e[3]);
  EXPECT_EQ(a.Find(1, 15), added);
  EXPECT_EQ(a.newElementCalls, calls);

  // Keys present, slot empty: the element is made there and nothing else changes.
  ZQ_Type* filled = a.Find(2, 15);
  // (2,15) is row 1, column 1 of the 2 x 3 grid: 1*3+1 = 4. The slot existed already, so the
  // vector does not grow.
  EXPECT_EQ(a.m_CurrentElement, 4);
  EXPECT_EQ(davavi_test::At(a.m_elementVector, 4), filled);
  EXPECT_EQ(a.m_elementVector.Elements(), 6);
  EXPECT_EQ(a.m_KeySets[0].SetSize(), 2);
  EXPECT_EQ(a.m_KeySets[1].SetSize(), 3);
}

TEST_F(ArrayBases, FindOnAnEmptyVectorMakesTheWholeGrid) {
  TestArray<ZQ_BASE_II> a;
  davavi_test::SetName(a, "A");
  ZQ_Type* first = a.Find(1, 10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(a.m_elementVector.Elements(), 1);
  EXPECT_EQ(a.m_CurrentElement, 0);

  // Key sets {1, 2} x {10, 20}, but no slots: the next Find builds the grid as the key sets stand
  // after its own insertion, 3 x 2, with only its own element.
  a.Find(2, 20);
  // Clear drops the slots but keeps the key sets, so the next Find must rebuild the whole grid
  // from them.
  davavi_test::Clear(a.m_elementVector);
  // After this insertion the key sets are {1,2,3} x {10,20}, so (3,10) goes to slot 2*2+0 = 4 of
  // six.
  ZQ_Type* e = a.Find(3, 10);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"-", "-", "-", "-", "A(3,10)", "-"}));
  EXPECT_EQ(a.m_CurrentElement, 4);
}

TEST_F(ArrayBases, FindOfAPresentElementChangesNothing) {
  TestArray<ZQ_BASE_SIS> a;
  davavi_test::SetName(a, "A");
  ZQ_Type* e = a.Find("x", 2, "q");
  a.Find("w", 1, "r");
  const std::vector<std::string> before = Names(a);
  const int calls = a.newElementCalls;
  // A bogus value shows that Find sets m_CurrentElement even when it creates nothing.
  a.m_CurrentElement = -7;
  EXPECT_EQ(a.Find("X", 2, "Q"), e);  // string keys compare ignoring case
  EXPECT_EQ(davavi_test::At(a.m_elementVector, a.m_CurrentElement), e);
  EXPECT_EQ(Names(a), before);
  EXPECT_EQ(a.newElementCalls, calls);
  EXPECT_TRUE(davavi_test::IndexText(a).empty());
  // A null text key is the empty text, one slot every time.
  ZQ_Type* blank = a.Find(nullptr, 2, "q");
  EXPECT_EQ(a.Find("", 2, "q"), blank);
  EXPECT_EQ(a.Find(nullptr, 2, "q"), blank);
}

// Random Finds against an independent picture of the layout: every slot must hold the element of
// the key combination that row-major order over the sorted key sets assigns to it.
template <class K>
std::vector<K> Pool();
template <>
std::vector<int> Pool<int>() {
  // Negative, unsorted integers and texts in mixed case, so that both the sorting of key sets and
  // case-insensitive text order are exercised.
  return {7, -3, 12, 0, 5};
}
template <>
std::vector<const char*> Pool<const char*>() {
  return {"beta", "Alpha", "gamma", "Delta"};
}

std::string Text(int k) { return std::to_string(k); }
std::string Text(const char* k) { return k; }

// Orders texts ignoring case, the order the text key sets are expected to keep.
struct NoCase {
  bool operator()(const std::string& x, const std::string& y) const { return strcasecmp(x.c_str(), y.c_str()) < 0; }
};

// Reads position p of a key set as text, so integer and text key sets can be compared in the same
// way.
template <class K>
std::string ValueAt(const ZQ_SetValue& set, int p) {
  if constexpr (std::is_same_v<K, int>) return std::to_string(set.Integer(p));
  else return set.String(p);
}

template <class K>
std::vector<std::string> SortedTexts(const std::set<K>& used) {
  std::vector<std::string> out;
  for (const K& k : used) out.push_back(Text(k));
  // A std::set<int> is already ascending. A std::set<const char*> orders by pointer value, so its
  // texts must be sorted again with NoCase.
  if constexpr (std::is_same_v<K, int>) return out;
  std::sort(out.begin(), out.end(), NoCase());
  return out;
}

template <class Base, class... K>
void ExpectRowMajorLayout(unsigned seed) {
  constexpr int n = sizeof...(K);
  TestArray<Base> a;
  davavi_test::SetName(a, "A");
  std::mt19937 rng(seed);
  std::tuple<std::set<K>...> used;
  std::map<std::string, ZQ_Type*> made;
  for (int step = 0; step < 80; ++step) {
    // Draws one value for each key from that key's pool, one lambda per type in the pack.
    std::tuple<K...> keys{[&] {
      auto pool = Pool<K>();
      return pool[rng() % pool.size()];
    }()...};
    std::string name = "A(";
    std::apply([&](auto... k) { ((name += Text(k) + ","), ...); }, keys);
    // The last comma becomes the closing parenthesis.
    name.back() = ')';
    // Records each key value in the set for its position, so the expected key sets can be built
    // afterwards.
    [&]<std::size_t... I>(std::index_sequence<I...>) { (std::get<I>(used).insert(std::get<I>(keys)), ...); }(
        std::make_index_sequence<n>{});

    const int calls = a.newElementCalls;
    ZQ_Type* e = std::apply([&](auto... k) { return a.Find(k...); }, keys);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(davavi_test::At(a.m_elementVector, a.m_CurrentElement), e);
    // A name seen before must give back the same element without a new NewElement call.
    auto it = made.find(name);
    if (it != made.end()) {
      EXPECT_EQ(e, it->second) << name;
      EXPECT_EQ(a.newElementCalls, calls);
    } else {
      EXPECT_STREQ(e->Name(), name.c_str());
      made[name] = e;
    }
  }

  // The key sets hold exactly the values used, in ascending order (text ignoring case).
  std::vector<std::vector<std::string>> values;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (values.push_back(SortedTexts(std::get<I>(used))), ...);
    std::vector<std::vector<std::string>> held(n);
    ((void)[&] {
      for (int p = 0; p < a.m_KeySets[I].SetSize(); ++p) held[I].push_back(ValueAt<K>(a.m_KeySets[I], p));
    }(), ...);
    EXPECT_EQ(held, values);
  }(std::make_index_sequence<n>{});

  // The vector must hold exactly one slot for each combination, the product of the key set sizes.
  long total = 1;
  for (const auto& v : values) total *= static_cast<long>(v.size());
  ASSERT_EQ(a.m_elementVector.Elements(), total);
  std::size_t present = 0;
  for (long slot = 0; slot < total; ++slot) {
    std::vector<std::string> parts(n);
    long rest = slot;
    // Decodes the slot with the last key varying fastest. With sizes 3 and 2, slot 5 gives the
    // last key position 5 % 2 = 1 and the first key position 5 / 2 = 2.
    for (int j = n - 1; j >= 0; --j) {
      const long size = static_cast<long>(values[static_cast<std::size_t>(j)].size());
      parts[static_cast<std::size_t>(j)] = values[static_cast<std::size_t>(j)][static_cast<std::size_t>(rest % size)];
      rest /= size;
    }
    std::string name = "A(";
    for (const auto& p : parts) name += p + ",";
    name.back() = ')';
    ZQ_Type* at = davavi_test::At(a.m_elementVector, static_cast<int>(slot));
    auto it = made.find(name);
    if (it == made.end()) {
      EXPECT_EQ(at, nullptr) << name;
    } else {
      EXPECT_EQ(at, it->second) << name;
      ++present;
    }
  }
  EXPECT_EQ(present, made.size());

  // NewElements fills exactly the empty slots, each with its own combination.
  const int empty = static_cast<int>(total) - static_cast<int>(made.size());
  EXPECT_EQ(a.NewElements(), empty);
  // NewElements ends at slot 0 because it walks the slots from last to first.
  EXPECT_EQ(a.m_CurrentElement, 0);
  for (long slot = 0; slot < total; ++slot) {
    ZQ_Type* at = davavi_test::At(a.m_elementVector, static_cast<int>(slot));
    ASSERT_NE(at, nullptr);
    // Reset so the check below proves that this Find set the current slot.
    a.m_CurrentElement = -1;
    std::string name = at->Name();
    // Its own keys find it where it lies.
    ZQ_Type* found = nullptr;
    std::vector<std::string> parts;
    // Parsing starts after "A(" and cuts at each comma and at the closing parenthesis.
    std::size_t from = 2;
    for (std::size_t to; (to = name.find_first_of(",)", from)) != std::string::npos; from = to + 1)
      parts.push_back(name.substr(from, to - from));
    ASSERT_EQ(parts.size(), static_cast<std::size_t>(n));
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      // kind carries no value; it only picks the key type, turning the text into an int with stoi
      // or passing it as a C string.
      auto key = [&](std::size_t j, auto kind) {
        if constexpr (std::is_same_v<decltype(kind), int>) return std::stoi(parts[j]);
        else return parts[j].c_str();
      };
      found = a.Find(key(I, K{})...);
    }(std::make_index_sequence<n>{});
    EXPECT_EQ(found, at) << name;
    EXPECT_EQ(a.m_CurrentElement, slot);
  }
}

// Three seeds over six bases, covering two, three and four keys and both integer and text keys in
// several arrangements.
TEST_F(ArrayBases, RandomFindsKeepRowMajorSlotOrder) {
  for (unsigned seed : {1u, 2u, 3u}) {
    ExpectRowMajorLayout<ZQ_BASE_II, int, int>(seed);
    ExpectRowMajorLayout<ZQ_BASE_SI, const char*, int>(seed);
    ExpectRowMajorLayout<ZQ_BASE_ISI, int, const char*, int>(seed);
    ExpectRowMajorLayout<ZQ_BASE_SSS, const char*, const char*, const char*>(seed);
    ExpectRowMajorLayout<ZQ_BASE_IIII, int, int, int, int>(seed);
    ExpectRowMajorLayout<ZQ_BASE_SIIS, const char*, int, int, const char*>(seed);
  }
}

// A copy holds the key sets and as many slots as its source, all empty.
TEST_F(ArrayBases, NewElementsVisitsSlotsFromLastToFirst) {
  TestArray<ZQ_BASE_II> source;
  davavi_test::SetName(source, "A");
  source.Find(2, 30);
  source.Find(1, 10);
  source.Find(1, 20);
  // The source's key sets are {1,2} x {10,20,30}, six combinations, although it holds only three
  // elements. The copy gets six empty slots.
  TestArray<ZQ_BASE_II> a(source);
  EXPECT_EQ(Names(a), std::vector<std::string>(6, "-"));
  davavi_test::SetName(a, "A");
  EXPECT_EQ(a.NewElements(), 6);
  EXPECT_EQ(a.m_CurrentElement, 0);
  // NewElements creates the elements from the last slot to the first, but each still lands in its
  // row-major slot, as the next check shows.
  EXPECT_EQ(CreationOrder(a), (std::vector<std::string>{"A(2,30)", "A(2,20)", "A(2,10)", "A(1,30)", "A(1,20)",
                                                         "A(1,10)"}));
  EXPECT_EQ(Names(a), (std::vector<std::string>{"A(1,10)", "A(1,20)", "A(1,30)", "A(2,10)", "A(2,20)", "A(2,30)"}));

  TestArray<ZQ_BASE_SS> text;
  davavi_test::SetName(text, "T");
  text.refuse = true;
  // With refuse set, the Finds record the keys but leave the slots empty. The keys are inserted as
  // b3, b1, b2 and come out sorted.
  for (const char* x : {"a1", "a2"})
    for (const char* y : {"b3", "b1", "b2"}) EXPECT_EQ(text.Find(x, y), nullptr);
  text.refuse = false;
  EXPECT_EQ(text.NewElements(), 6);
  EXPECT_EQ(CreationOrder(text), (std::vector<std::string>{"T(a2,b3)", "T(a2,b2)", "T(a2,b1)", "T(a1,b3)",
                                                            "T(a1,b2)", "T(a1,b1)"}));

  // All filled: nothing to do.
  const int calls = text.newElementCalls;
  EXPECT_EQ(text.NewElements(), 0);
  EXPECT_EQ(text.newElementCalls, calls);
}

// Two refused Finds leave key sets {1,2} x {x,y}, four slots, and two NewElement calls.
// NewElements then tries all four slots, 2 + 4 calls in all.
TEST_F(ArrayBases, NewElementsCountsOnlyWhatItCreated) {
  TestArray<ZQ_BASE_IS> a;
  davavi_test::SetName(a, "A");
  a.refuse = true;
  a.Find(1, "x");
  a.Find(2, "y");
  EXPECT_EQ(a.m_elementVector.Elements(), 4);
  EXPECT_EQ(a.NewElements(), 0);  // four attempts, no element: no success to report
  EXPECT_EQ(a.newElementCalls, 2 + 4);
  a.refuse = false;
  const long live = davavi_test::LiveBlocks();
  // Walking from the last slot, (2,y) is made, the second allocation fails for (2,x), and (1,y)
  // and (1,x) are made. That is three new live blocks, with slot 2 left empty.
  davavi_test::FailAllocationAt(2);
  EXPECT_EQ(a.NewElements(), 3);
  EXPECT_EQ(davavi_test::LiveBlocks(), live + 3);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"A(1,x)", "A(1,y)", "-", "A(2,y)"}));
  // Only the slot that failed is still empty, so the next call creates exactly one element.
  EXPECT_EQ(a.NewElements(), 1);
}

TEST_F(ArrayBases, NewElementsStaysInsideAShortVector) {
  TestArray<ZQ_BASE_III> a;
  davavi_test::SetName(a, "A");
  a.Find(1, 1, 1);
  a.Find(2, 2, 2);
  // The key sets {1,2}^3 give eight combinations but there are no slots. NewElements must not
  // write past the end of the vector, and it returns 0.
  davavi_test::Clear(a.m_elementVector);  // eight combinations, no slot
  EXPECT_EQ(a.NewElements(), 0);
  EXPECT_EQ(a.newElementCalls, 2);
  EXPECT_EQ(a.m_CurrentElement, 0);
}

// When the first allocation fails, Find returns null, leaks no block, makes no registration and
// leaves its one slot empty. The retry fills that same slot.
TEST_F(ArrayBases, FailedElementLeavesItsSlotEmpty) {
  TestArray<ZQ_BASE_IIS> a;
  davavi_test::SetName(a, "A");
  const long live = davavi_test::LiveBlocks();
  davavi_test::FailAllocationAt(1);
  EXPECT_EQ(a.Find(1, 2, "z"), nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
  EXPECT_TRUE(davavi_test::Registrations().empty());
  EXPECT_EQ(Names(a), std::vector<std::string>{"-"});
  ZQ_Type* e = a.Find(1, 2, "z");
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->Name(), "A(1,2,z)");
}

TEST_F(ArrayBases, MissingElementFromIndexText) {
  struct Case {
    const char* text;
    bool creates;
  };
  // The opening parenthesis is optional and spaces around keys are allowed. The closing
  // parenthesis, exactly four keys, integers where integer keys belong, and commas as separators
  // are all required.
  const Case cases[] = {
      {"(1,x,2,y)", true}, {"1, x ,2,y)", true},  {"(1,x,2,y", false},  {"(1,x,2)", false},
      {"(1,x,q,y)", false}, {"(q,x,2,y)", false}, {"(1;x,2,y)", false}, {"", false},
  };
  for (const Case& c : cases) {
    TestArray<ZQ_BASE_ISIS> a;
    davavi_test::SetName(a, "A");
    a.CreateMissingArrayElement(c.text);
    EXPECT_EQ(a.newElementCalls, c.creates ? 1 : 0) << c.text;
    if (c.creates) {
      EXPECT_EQ(Names(a), std::vector<std::string>{"A(1,x,2,y)"}) << c.text;
    } else {
      // Even with the earlier keys read, nothing changes.
      EXPECT_EQ(a.m_elementVector.Elements(), 0) << c.text;
      for (int j = 0; j < 4; ++j) EXPECT_EQ(a.m_KeySets[j].SetSize(), 0) << c.text;
    }
  }
  TestArray<ZQ_BASE_SS> s;
  // A null text creates nothing; newElementCalls is still 0 below.
  s.CreateMissingArrayElement(nullptr);
  const std::string longest(127, 'k');
  s.CreateMissingArrayElement(("(a," + longest + "x)").c_str());  // 128 characters: refused
  EXPECT_EQ(s.newElementCalls, 0);
  // A key of 127 characters is accepted and stored as it is in the second key set.
  s.CreateMissingArrayElement(("(a," + longest + ")").c_str());
  EXPECT_EQ(s.newElementCalls, 1);
  EXPECT_STREQ(s.m_KeySets[1].String(0), longest.c_str());
  // An element that exists is not made again.
  s.CreateMissingArrayElement(("a," + longest + ")").c_str());
  EXPECT_EQ(s.newElementCalls, 1);
  EXPECT_EQ(s.m_elementVector.Elements(), 1);
}

TEST_F(ArrayBases, SetDimBindsTheKeysAndReplacesEarlierBindings) {
  TestArray<ZQ_BASE_ISI> a;
  a.Find(1, "x", 3);
  ZQ_INTEGERSET s1;
  ZQ_STRINGSET s2;
  ZQ_INTEGERSET s3;
  // SetDim records the declared sets by address. The element made earlier keeps its keys and its
  // slot.
  a.SetDim(s1, s2, s3);
  EXPECT_EQ(a.m_declaredSets[0], &s1);
  EXPECT_EQ(a.m_declaredSets[1], &s2);
  EXPECT_EQ(a.m_declaredSets[2], &s3);
  // Binding neither reads nor changes keys or slots.
  EXPECT_EQ(a.m_elementVector.Elements(), 1);
  EXPECT_EQ(a.m_KeySets[1].SetSize(), 1);
  zq::Assign(s2, ZQ_Value(ZQ_StrSetValue("p\"q\"")));
  zq::Assign(s3, ZQ_Value(ZQ_IntSetValue(1, 4)));
  // An assignment to a bound set reaches DependencyChanged with that set as source. s1 was not
  // assigned, so it does not appear.
  EXPECT_EQ(a.changedSources, (std::vector<ZQ_VarParamProp*>{&s2, &s3}));
  EXPECT_EQ(a.m_KeySets[1].SetSize(), 1);

  ZQ_INTEGERSET t1, t3;
  ZQ_STRINGSET t2;
  davavi_test::Reset();
  // Rebinding first cancels the dependence on the earlier sets, which the first recorded host call
  // shows.
  a.SetDim(t1, t2, t3);
  ASSERT_FALSE(davavi_test::HostCalls().empty());
  EXPECT_EQ(davavi_test::HostCalls()[0].op, "CancelDependenceOnDeclaredSets");
  EXPECT_EQ(a.m_declaredSets[0], &t1);
  EXPECT_EQ(a.m_declaredSets[2], &t3);
  a.changedSources.clear();
  zq::Assign(s1, ZQ_Value(ZQ_IntSetValue(1, 2)));
  zq::Assign(s2, ZQ_Value(ZQ_StrSetValue("r\"")));
  zq::Assign(t1, ZQ_Value(ZQ_IntSetValue(5, 6)));
  // Assignments to the earlier sets s1 and s2 no longer notify the array; only t1 does.
  EXPECT_EQ(a.changedSources, (std::vector<ZQ_VarParamProp*>{&t1}));
}

TEST_F(ArrayBases, CopiesAndMovesLeaveTheSourceWhole) {
  TestArray<ZQ_BASE_SI> a;
  davavi_test::SetName(a, "A");
  ZQ_Type* e1 = a.Find("x", 1);
  ZQ_Type* e2 = a.Find("y", 2);
  const std::vector<std::string> names = Names(a);

  TestArray<ZQ_BASE_SI> moved(std::move(a));
  TestArray<ZQ_BASE_SI> copied(a);
  for (TestArray<ZQ_BASE_SI>* c : {&moved, &copied}) {
    EXPECT_EQ(c->m_elementVector.Elements(), 4);
    EXPECT_EQ(davavi_test::At(c->m_elementVector, 0), nullptr);  // one owner per element
    EXPECT_EQ(c->m_KeySets[0].SetSize(), 2);
    EXPECT_EQ(c->m_KeySets[1].SetSize(), 2);
    davavi_test::SetName(*c, "C");
    // The key sets {x,y} x {1,2} put ("y",1) at slot 1*2+0 = 2.
    ZQ_Type* fresh = c->Find("y", 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(c->m_CurrentElement, 2);
  }
  EXPECT_EQ(Names(a), names);
  EXPECT_EQ(a.Find("x", 1), e1);
  EXPECT_EQ(a.Find("y", 2), e2);

  TestArray<ZQ_BASE_SI> assigned;
  assigned.Find("z", 9);
  // Assignment replaces the earlier keys z and 9 with the source's key sets and slot count; the
  // slots are empty, as in a copy.
  assigned = a;
  EXPECT_EQ(assigned.m_elementVector.Elements(), 4);
  EXPECT_EQ(assigned.m_KeySets[0].SetSize(), 2);
  EXPECT_STREQ(assigned.m_KeySets[0].String(1), "y");
  TestArray<ZQ_BASE_SI> moveAssigned;
  moveAssigned = std::move(a);
  EXPECT_EQ(moveAssigned.m_KeySets[1].SetSize(), 2);
  EXPECT_EQ(Names(a), names);
}

TEST_F(ArrayBases, GridBeyondTheVectorsReachIsRefusedUnchanged) {
  TestArray<ZQ_BASE_IIII> a;
  // 50000^4 slots cannot be counted in an int, so Find refuses before it touches keys, slots or
  // NewElement.
  for (int j = 0; j < 4; ++j) a.m_KeySets[j] = ZQ_IntSetValue(1, 50000);
  EXPECT_EQ(a.Find(1, 1, 1, 1), nullptr);
  EXPECT_EQ(a.m_elementVector.Elements(), 0);
  EXPECT_EQ(a.newElementCalls, 0);

  // 46340 x 46341 slots still fit an int; one value more for either key does not.
  TestArray<ZQ_BASE_II> b;
  b.m_KeySets[0] = ZQ_IntSetValue(1, 46340);
  b.m_KeySets[1] = ZQ_IntSetValue(1, 46341);
  // Adding 0 makes 46341 x 46341 = 2147488281 slots, and adding 46342 makes 46340 x 46342 =
  // 2147488280. Both are above the int maximum of 2147483647, while 46340 x 46341 = 2147441940
  // still fits. The key 5 is already in the sets, so only the new key would grow them.
  EXPECT_EQ(b.Find(0, 5), nullptr);
  EXPECT_EQ(b.Find(5, 46342), nullptr);
  EXPECT_EQ(b.m_KeySets[0].SetSize(), 46340);
  EXPECT_EQ(b.m_KeySets[1].SetSize(), 46341);
  EXPECT_EQ(b.m_elementVector.Elements(), 0);
  EXPECT_EQ(b.newElementCalls, 0);
}

TEST_F(ArrayBases, HeapArraysComeFromTheHostAndFailToNull) {
  const long live = davavi_test::LiveBlocks();
  davavi_test::FailAllocationAt(1);
  // The first allocation is the array itself, so new returns null and nothing stays live.
  EXPECT_EQ(new TestArray<ZQ_BASE_SSSS>(), nullptr);
  EXPECT_EQ(davavi_test::LiveBlocks(), live);

  ZQ_Matrix* a = new TestArray<ZQ_BASE_SSSS>();
  ASSERT_NE(a, nullptr);
  auto* typed = static_cast<TestArray<ZQ_BASE_SSSS>*>(a);
  typed->Find("a", "b", "c", "d");
  typed->Find("a", "b", "e", "d");
  // Three live blocks: the array and its two elements.
  EXPECT_EQ(davavi_test::LiveBlocks(), live + 3);
  davavi_test::Delete(a);  // the array and its elements go back through MyFree
  EXPECT_EQ(davavi_test::LiveBlocks(), live);
}

// Elements of a two- or three-key grid arriving in the orders the distributions walk them, and out
// of order: every element must lie in the slot that row-major order over the sorted key values
// gives it, be found again by its keys, and be reachable by slot arithmetic.
struct Arrival {
  const char* name;
  std::vector<int> extent;  // values per key: key j takes the values 3*p + j, p < extent[j]
  // The tuples of positions in the order they arrive.
  std::function<std::vector<std::vector<int>>(const std::vector<int>&)> order;
};

void PrintTo(const Arrival& a, std::ostream* os) { *os << a.name; }

// Builds every tuple of positions in row-major order, the last key varying fastest.
std::vector<std::vector<int>> AllTuples(const std::vector<int>& extent) {
  std::vector<std::vector<int>> out{{}};
  for (int size : extent) {
    std::vector<std::vector<int>> next;
    for (const auto& t : out)
      for (int p = 0; p < size; ++p) {
        next.push_back(t);
        next.back().push_back(p);
      }
    out.swap(next);
  }
  return out;
}

// Loops nested with the keys of `outerFirst` outermost; each loop runs its positions in `ascending`
// order or from the last down.
std::function<std::vector<std::vector<int>>(const std::vector<int>&)> Nested(std::vector<int> outerFirst,
                                                                           bool ascending) {
  // A stable sort that compares the keys in outerFirst order gives the order of nested loops;
  // ascending false reverses every loop.
  return [=](const std::vector<int>& extent) {
    auto tuples = AllTuples(extent);
    std::stable_sort(tuples.begin(), tuples.end(), [&](const auto& x, const auto& y) {
      for (int k : outerFirst)
        if (x[static_cast<std::size_t>(k)] != y[static_cast<std::size_t>(k)])
          return ascending == (x[static_cast<std::size_t>(k)] < y[static_cast<std::size_t>(k)]);
      return false;
    });
    return tuples;
  };
}

std::function<std::vector<std::vector<int>>(const std::vector<int>&)> Shuffled(unsigned seed) {
  return [=](const std::vector<int>& extent) {
    auto tuples = AllTuples(extent);
    std::shuffle(tuples.begin(), tuples.end(), std::mt19937(seed));
    return tuples;
  };
}

class ArrivalOrder : public ArrayBases, public ::testing::WithParamInterface<Arrival> {};

template <class Base>
void ExpectEveryElementAtItsKeys(const Arrival& arrival) {
  const std::vector<int>& extent = arrival.extent;
  const std::size_t n = extent.size();
  TestArray<Base> a;
  davavi_test::SetName(a, "A");
  auto find = [&](const std::vector<int>& k) {
    if constexpr (std::is_same_v<Base, ZQ_BASE_II>) return a.Find(k[0], k[1]);
    else return a.Find(k[0], k[1], k[2]);
  };
  auto keys = [&](const std::vector<int>& pos) {
    std::vector<int> k;
    for (std::size_t j = 0; j < n; ++j) k.push_back(3 * pos[j] + static_cast<int>(j));
    return k;
  };
  std::map<std::vector<int>, ZQ_Type*> made;
  for (const auto& pos : arrival.order(extent)) {
    ZQ_Type* e = find(keys(pos));
    ASSERT_NE(e, nullptr);
    made[pos] = e;
  }
  ASSERT_EQ(a.newElementCalls, static_cast<int>(made.size()));
  int total = 1;
  for (int size : extent) total *= size;
  ASSERT_EQ(a.m_elementVector.Elements(), total);
  for (const auto& [pos, e] : made) {
    int slot = 0;
    std::string name = "A(";
    for (std::size_t j = 0; j < n; ++j) {
      // Row-major slot arithmetic. With extents {23,17}, positions (2,5) give slot 2*17+5 = 39.
      slot = slot * extent[j] + pos[j];
      name += std::to_string(keys(pos)[j]) + (j + 1 < n ? "," : ")");
    }
    EXPECT_STREQ(e->Name(), name.c_str());
    // Reads the slot by direct indexing, independent of Find.
    EXPECT_EQ(a.m_elementVector[slot], e) << name;
    EXPECT_EQ(find(keys(pos)), e) << name;
    EXPECT_EQ(a.m_CurrentElement, slot) << name;
  }
  EXPECT_EQ(a.newElementCalls, total);
  // Every combination arrived, so no slot is empty and NewElements has nothing to create.
  EXPECT_EQ(a.NewElements(), 0);
}

TEST_P(ArrivalOrder, EveryElementLiesAtItsKeys) {
  const Arrival& arrival = GetParam();
  if (arrival.extent.size() == 2) ExpectEveryElementAtItsKeys<ZQ_BASE_II>(arrival);
  else ExpectEveryElementAtItsKeys<ZQ_BASE_III>(arrival);
}

// The grid extents are 23 x 17 and 9 x 8 x 7. The loop orders follow the distributions' walks,
// descending runs, and shuffles with fixed seeds.
INSTANTIATE_TEST_SUITE_P(
    ArrayBases, ArrivalOrder,
    ::testing::Values(Arrival{"TwoKeysFirstOutermost", {23, 17}, Nested({0, 1}, true)},
                      Arrival{"TwoKeysSecondOutermost", {23, 17}, Nested({1, 0}, true)},
                      Arrival{"TwoKeysDescending", {23, 17}, Nested({1, 0}, false)},
                      Arrival{"TwoKeysShuffled", {23, 17}, Shuffled(5)},
                      Arrival{"ThreeKeysFirstOutermost", {9, 8, 7}, Nested({0, 1, 2}, true)},
                      Arrival{"ThreeKeysThirdOutermostFirstInnermost", {9, 8, 7}, Nested({2, 1, 0}, true)},
                      Arrival{"ThreeKeysSecondOutermostFirstInnermost", {9, 8, 7}, Nested({1, 2, 0}, true)},
                      Arrival{"ThreeKeysDescending", {9, 8, 7}, Nested({2, 0, 1}, false)},
                      Arrival{"ThreeKeysShuffled", {9, 8, 7}, Shuffled(11)}),
    [](const ::testing::TestParamInfo<Arrival>& info) { return std::string(info.param.name); });

}  // namespace
