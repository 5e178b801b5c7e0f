// The walk of the catalogue over real domains: worked examples, closed-form instance counts,
// the edge cases of the layout, and the agreement of the two passes.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "dist1d_support.h"
#include "distribution/walker.h"
#include "tests/support/seeing_loads.h"
#include "distribution1d/context1d.h"
#include "support/passes_agree.h"

namespace {

using d1test::Kind;
using d1test::Road;
using d1test::Config;

class Walk : public HostTest {};

// "ZQ_EqnN[k]" per instance, k the key of the variable the instance defines.
std::string Listing(Road& road) {
  std::ostringstream out;
  for (const auto& e : road.Expressions()) out << Road::Template(e) << "[" << road.Defines(e).key << "] ";
  return out.str();
}

using disttest::ExpectPassesAgree;

TEST_F(Walk, FirstInstanceOfTheProtocolExample) {
  davavi_test::SetBaseEquationCount(5);
  davavi_test::SetBaseJacPatternCount(5);
  ZQ_ModelType::m_stLastGroup = 40;
  Config s;
  s.idx = false;
  Road road(s);
  road.Passes();
  const auto& ex = road.Expressions();
  ASSERT_FALSE(ex.empty());
  EXPECT_EQ(road.Dist().FirstGroup, 40);
  EXPECT_EQ(ex[0].name, "ZQ_Eqn2");
  EXPECT_EQ(ex[0].group, 42);
  EXPECT_EQ(ex[0].index, 5);
  EXPECT_EQ(road.Infix(ex[0]), "((D(0) * h(1)) + (V(0) - V(1)))");
  std::vector<int> ops;
  for (const auto& t : ex[0].stream)
    if (t.kind == davavi::Term::Op) ops.push_back(t.op);
  EXPECT_EQ(ops, (std::vector<int>{19, 21, 20}));
  EXPECT_EQ(road.Structure()[0].group, 42);
  ExpectPassesAgree(road, 5);
}

TEST_F(Walk, Bfd1TwoSectionsWorkedExample) {
  Config s;
  s.sections = 2;
  s.spacing = 1.0 / 16;  // 8 intervals per section
  Road road(s);
  road.Passes();
  ASSERT_EQ(road.EndNode(), 16);
  std::string expect = "1[0] 2[0] ";
  for (int i = 1; i <= 16; ++i) expect += "3[" + std::to_string(i) + "] ";
  for (int i = 1; i <= 7; ++i) expect += "4[" + std::to_string(i) + "] ";
  for (int i = 9; i <= 15; ++i) expect += "4[" + std::to_string(i) + "] ";
  expect += "5[8] ";
  for (int i = 1; i <= 16; ++i) expect += "6[" + std::to_string(i) + "] ";
  EXPECT_EQ(Listing(road), expect);
  const auto& ex = road.Expressions();
  EXPECT_EQ(ex.size(), 49u);
  EXPECT_EQ(ex[0].group - road.Dist().FirstGroup, 1);
  for (std::size_t k = 1; k < ex.size(); ++k) EXPECT_EQ(ex[k].group - road.Dist().FirstGroup, 2);
  // At the junction the backward equation uses section 1's spacing, the junction equation
  // section 2's.
  EXPECT_EQ(road.Infix(ex[1 + 1 + 7]), "((D(8) * h(1)) + (V(7) - V(8)))");
  EXPECT_EQ(road.Infix(ex[1 + 1 + 16 + 14]), "((D(8) * h(2)) + (V(8) - V(9)))");
  EXPECT_EQ(road.Infix(ex[0]), "unary(I(0))");
  ExpectPassesAgree(road);
}

TEST_F(Walk, Ocfe3OneSectionBothBoundaryConditions) {
  for (const char* ebc : {"Backward", "Forward"}) {
    SCOPED_TRACE(ebc);
    Config s;
    s.method = "OCFE3";
    s.ebc = ebc;
    Road road(s);
    road.Passes();
    ASSERT_EQ(road.EndNode(), 9);
    const std::string backward =
        "1[0] 74[0] 76[1] 77[2] 78[3] 76[4] 77[5] 78[6] 76[7] 77[8] 78[9] 82[1] 83[2] 80[3] 82[4] "
        "83[5] 80[6] 82[7] 83[8] 84[1] 85[2] 86[3] 84[4] 85[5] 86[6] 84[7] 85[8] 86[9] ";
    const std::string forward =
        "1[0] 75[9] 76[1] 77[2] 79[0] 76[4] 77[5] 79[3] 76[7] 77[8] 79[6] 81[3] 82[1] 83[2] 81[6] "
        "82[4] 83[5] 82[7] 83[8] 84[1] 85[2] 86[3] 84[4] 85[5] 86[6] 84[7] 85[8] 86[9] ";
    EXPECT_EQ(Listing(road), std::string(ebc) == "Backward" ? backward : forward);
    for (std::size_t k = 1; k < road.Expressions().size(); ++k)
      EXPECT_EQ(road.Expressions()[k].group - road.Dist().FirstGroup, 10);
    ExpectPassesAgree(road);
  }
}

// "CFD4" on two sections with first derivatives only: one equation per node, and the formulas
// at the junction follow the comparison of the two lengths.
TEST_F(Walk, Cfd4JunctionFollowsTheLengths) {
  {
    Config s;
    s.method = "CFD4";
    s.sections = 2;
    s.spacing = 1.0 / 16;
    s.order = 1;
    s.idx = false;
    Road road(s);
    road.Passes();
    EXPECT_EQ(Listing(road),
              "34[0] 35[1] 38[2] 38[3] 38[4] 38[5] 38[6] 43[7] 43[8] 37[9] 38[10] 38[11] 38[12] "
              "38[13] 38[14] 39[16] 40[15] ");
    ExpectPassesAgree(road);
  }
  {
    // Sections of 0.375 and 0.625: 8 and 16 intervals of different spacing.
    Config s;
    s.method = "CFD4";
    s.sections = 2;
    s.locations = {0.375};
    s.spacing = 0.375 / 8;
    s.order = 1;
    s.idx = false;
    Road road(s);
    road.Passes();
    ASSERT_EQ(road.NodeCount(1), 8);
    ASSERT_NE(road.Length(1), road.Length(2));
    const std::string got = Listing(road);
    EXPECT_EQ(got.substr(0, got.find("38[10]")),
              "34[0] 35[1] 38[2] 38[3] 38[4] 38[5] 38[6] 41[8] 42[7] 36[9] ");
    EXPECT_EQ(road.Infix(road.Expressions()[7]), "((D(8) * (h(2) + h(1))) + (V(7) - V(9)))");
    std::map<int, int> perNode;
    for (const auto& e : road.Expressions()) ++perNode[road.Defines(e).key];
    for (int node = 0; node <= road.EndNode(); ++node) EXPECT_EQ(perNode[node], 1) << node;
    ExpectPassesAgree(road);
  }
}

TEST_F(Walk, Cfd4AndUbfd4WithSecondDerivatives) {
  for (const char* method : {"CFD4", "UBFD4"}) {
    SCOPED_TRACE(method);
    Config s;
    s.method = method;
    s.sections = 2;
    s.spacing = 1.0 / 16;
    s.idx = false;
    Road road(s);
    road.Passes();
    int ddx = 0, d2 = 0;
    std::map<int, int> perNode;
    for (const auto& e : road.Expressions()) {
      auto id = road.Defines(e);
      if (id.kind == Kind::Ddx) ++ddx, ++perNode[id.key];
      if (id.kind == Kind::D2dx2) ++d2;
    }
    EXPECT_EQ(ddx, 18);  // node 8 from both sections
    EXPECT_EQ(d2, 14);   // 1..7 and 9..15
    EXPECT_EQ(perNode[8], 2);
    ExpectPassesAgree(road);
  }
}

TEST_F(Walk, Cfd2JunctionsFollowTheDerivativeOrder) {
  for (int order : {1, 2}) {
    Config s;
    s.method = "CFD2";
    s.sections = 3;
    s.spacing = 1.0 / 24;
    s.idx = false;
    s.order = order;
    Road road(s);
    road.Passes();
    std::vector<std::string> ends;
    for (const auto& e : road.Expressions()) {
      const int t = Road::Template(e);
      if (t == 28 || t == 29 || t == 31) ends.push_back(std::to_string(t) + ":" + road.Infix(e));
    }
    if (order == 1) {
      ASSERT_EQ(ends.size(), 3u);
      EXPECT_EQ(ends[0], "29:((D(8) * (h(2) + h(1))) + (V(7) - V(9)))");
      EXPECT_EQ(ends[1], "29:((D(16) * (h(3) + h(2))) + (V(15) - V(17)))");
      EXPECT_EQ(ends[2].substr(0, 3), "28:");
    } else {
      ASSERT_EQ(ends.size(), 5u);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(ends[static_cast<std::size_t>(k)].substr(0, 3), "28:");
      EXPECT_EQ(ends[3].substr(0, 3), "31:");
      EXPECT_EQ(ends[4].substr(0, 3), "31:");
    }
    ExpectPassesAgree(road);
  }
}

// Closed-form counts: per block and sub-block, from the domain's numbering alone; each node
// carries the equations its sub-block owes it.
TEST_F(Walk, CountsFromTheNumbering) {
  for (const std::string& method : d1test::Methods()) {
    for (int sections : {1, 3}) {
      for (const char* ebc : {"Backward", "Forward"}) {
        SCOPED_TRACE(method + " NS=" + std::to_string(sections) + " " + ebc);
        Config s;
        s.method = method;
        s.sections = sections;
        s.ebc = ebc;
        if (sections == 3) s.locations = {0.3, 0.55};
        Road road(s);
        road.Passes();
        const int end = road.EndNode();
        const bool colloc = d1test::IsCollocation(method);
        const int points = method == "OCFE2" ? 1 : method == "OCFE3" ? 2 : method == "OCFE4" ? 3 : 0;
        int elements = 0, interior = 0;
        for (int k = 1; k <= sections; ++k) {
          elements += road.NumElements(k);
          interior += road.NodeCount(k) - 1;
        }
        std::map<int, int> ddx, d2, idx;
        for (const auto& e : road.Expressions()) {
          auto id = road.Defines(e);
          if (id.kind == Kind::Ddx) ++ddx[id.key];
          if (id.kind == Kind::D2dx2) ++d2[id.key];
          if (id.kind == Kind::Idx) ++idx[id.key];
        }
        // Every node one slope equation; with second derivatives a second one at every
        // internal junction (finite differences) or element boundary (collocation).
        std::set<int> doubled;
        if (colloc) {
          for (int k = 1; k <= sections; ++k)
            for (int e = 1; e <= road.NumElements(k); ++e)
              if (road.Base(k) + (e - 1) * (points + 1) != 0) doubled.insert(road.Base(k) + (e - 1) * (points + 1));
        } else {
          for (int k = 2; k <= sections; ++k) doubled.insert(road.Base(k));
        }
        for (int node = 0; node <= end; ++node)
          EXPECT_EQ(ddx[node], doubled.count(node) ? 2 : 1) << "node " << node;
        // Second derivatives: collocation points, or the section-interior nodes.
        int d2count = 0;
        for (auto& [node, c] : d2) {
          EXPECT_EQ(c, 1);
          d2count += c;
        }
        EXPECT_EQ(d2count, colloc ? points * elements : interior);
        for (int node = 0; node <= end; ++node) EXPECT_EQ(idx[node], 1);  // I(0): the start
        const std::size_t total = 1 + (end + 1) + doubled.size() + static_cast<std::size_t>(d2count) + end;
        EXPECT_EQ(road.Expressions().size(), total);
        ExpectPassesAgree(road);
      }
    }
  }
}

TEST_F(Walk, OnlyTheIntegralStartWhenNoMethodMatches) {
  Config s;
  Road road(s);
  // Set on the domain after its assignments: its own assignments refuse a method outside the ten,
  // and a distribution refuses a domain whose assignments failed.
  davavi_test::UserSet(road.Domain().DISCRETIZATIONMETHOD, "CFD3");
  road.Passes();
  ASSERT_EQ(road.Expressions().size(), 1u);
  EXPECT_EQ(road.Expressions()[0].name, "ZQ_Eqn1");
  EXPECT_EQ(road.Expressions()[0].group, road.Dist().FirstGroup + 1);
  EXPECT_EQ(road.Structure()[0].nonzeros.size(), 1u);
  EXPECT_EQ(road.Name(road.Structure()[0].nonzeros[0]), "I(0)");
  ExpectPassesAgree(road);
}

TEST_F(Walk, MethodNamesIgnoreCase) {
  for (const char* text : {"cfd2", "Cfd2", "oCfE4", "ubfd4"}) {
    Config s;
    s.method = text;
    s.idx = false;
    Road road(s);
    road.Passes();
    ASSERT_FALSE(road.Expressions().empty()) << text;
    std::string upper = text;
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const int group = road.Expressions()[0].group - road.Dist().FirstGroup;
    const int expected = upper == "CFD2" ? 6 : upper == "OCFE4" ? 11 : 8;
    EXPECT_EQ(group, expected) << text;
  }
}

// The derivative orders switch sub-blocks on and off; integrals follow INTEGRALS alone.
TEST_F(Walk, DerivativeOrdersAndIntegrals) {
  struct Case {
    std::string method;
    int hoxd, hoxdu;
    bool idx;
  };
  const Case cases[] = {
      {"BFD2", 2, 0, true},  {"BFD2", 2, 1, false}, {"OCFE2", 2, 0, false},
      {"OCFE3", 1, 2, true}, {"OCFE4", 3, 2, true}, {"OCFE2", 2, 1, true},
      {"FFD2", 2, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + std::to_string(c.hoxd) + "/" + std::to_string(c.hoxdu));
    Config s;
    s.method = c.method;
    s.idx = c.idx;
    Road road(s);
    davavi_test::UserSetInt(road.Dist().HIGHESTORDERXDERIVATIVE, c.hoxd);
    davavi_test::UserSetInt(road.Dist().HIGHESTORDERXDERIVATIVEUSED, c.hoxdu);
    road.Dist().ExecuteAssignments(1, 1);
    road.Dist().SetDims();
    road.Passes();
    int ddx = 0, d2 = 0, idx = 0, boundary = 0;
    for (const auto& e : road.Expressions()) {
      auto id = road.Defines(e);
      ddx += id.kind == Kind::Ddx;
      d2 += id.kind == Kind::D2dx2;
      idx += id.kind == Kind::Idx;
      const int t = Road::Template(e);
      boundary += t == 69 || t == 70 || t == 80 || t == 81 || t == 94 || t == 95;
    }
    const int end = road.EndNode();
    EXPECT_EQ(ddx, c.hoxdu > 0 ? end + 1 + boundary : 0);  // one section: no junction
    EXPECT_EQ(d2 > 0, c.hoxdu > 1);
    EXPECT_EQ(boundary > 0, c.hoxdu > 1 && c.hoxd >= 2 && d1test::IsCollocation(c.method));
    EXPECT_EQ(idx, c.idx ? end + 1 : 0);  // I(0) from the start equation and one per interval
    ExpectPassesAgree(road);
  }
}

// Finite differences write all first derivatives of every section, then all second derivatives,
// then all integrals; collocation finishes a section before the next.
TEST_F(Walk, OrderOfSubBlocksAndSections) {
  for (const char* method : {"FFD1", "OCFE2"}) {
    Config s;
    s.method = method;
    s.sections = 2;
    Road road(s);
    road.Passes();
    std::vector<int> sections;
    for (std::size_t k = 1; k < road.Expressions().size(); ++k) {
      // An equation's nodes lie in one element; its last node names the section.
      int last = 0;
      for (const ZQ_VarParam* p : davavi_test::Leaves(road.Expressions()[k])) {
        auto leaf = road.Id(p);
        if (leaf.kind == Kind::Value) last = std::max(last, leaf.key);
      }
      sections.push_back(road.SectionOf(last));
    }
    if (std::string(method) == "FFD1") {
      // Junction equations (templates 17) are slope equations of the second sub-block.
      std::vector<int> sub;
      for (std::size_t k = 1; k < road.Expressions().size(); ++k) {
        const int t = Road::Template(road.Expressions()[k]);
        sub.push_back(t <= 15 ? 0 : t <= 17 ? 1 : 2);
      }
      EXPECT_TRUE(std::is_sorted(sub.begin(), sub.end()));
    } else {
      const auto firstOf2 = std::find(sections.begin(), sections.end(), 2);
      EXPECT_TRUE(std::all_of(firstOf2, sections.end(), [](int v) { return v == 2; }));
    }
  }
}

}  // namespace

namespace {

// Keys of the variables each instance of template t defines, in walk order.
std::vector<int> KeysOf(Road& road, int t) {
  std::vector<int> keys;
  for (const auto& e : road.Expressions())
    if (Road::Template(e) == t) keys.push_back(road.Defines(e).key);
  return keys;
}

// Sections of two intervals, the least the domain gives the second-order difference methods:
// every node range still holds its node.
TEST_F(Walk, SectionsOfTwoIntervals) {
  struct Case {
    const char* method;
    std::vector<std::pair<int, std::vector<int>>> expect;  // template, defined keys
  };
  const Case cases[] = {
      {"FFD2", {{19, {0}}, {20, {1}}, {21, {2}}, {22, {1}}}},
      {"BFD2", {{7, {0}}, {8, {1}}, {9, {2}}, {10, {1}}}},
      {"CFD2", {{26, {0}}, {27, {1}}, {28, {2}}, {30, {1}}}},
  };
  for (const Case& c : cases) {
    Config s;
    s.method = c.method;
    s.spacing = 0.5;
    s.idx = false;
    Road road(s);
    road.Passes();
    ASSERT_EQ(road.EndNode(), 2) << c.method;
    for (const auto& [t, keys] : c.expect) EXPECT_EQ(KeysOf(road, t), keys) << c.method << " template " << t;
    EXPECT_EQ(road.Expressions().size(), 4u) << c.method;
  }
}

// "CFD4" sections of exactly four intervals with equal lengths: the inner loops hold one node,
// and the central formula at the junction reaches two nodes into the next section.
TEST_F(Walk, Cfd4SectionsOfFourIntervals) {
  Config s;
  s.method = "CFD4";
  s.sections = 2;
  s.spacing = 1.0 / 8;
  s.order = 1;
  s.idx = false;
  Road road(s);
  road.Passes();
  ASSERT_EQ(road.NodeCount(1), 4);
  EXPECT_EQ(KeysOf(road, 38), (std::vector<int>{2, 6}));
  EXPECT_EQ(KeysOf(road, 43), (std::vector<int>{3, 4}));
  const auto& junction = road.Expressions()[4];
  EXPECT_EQ(road.Infix(junction), "((24 * (D(4) * h(1))) + ((2 * V(6)) - (((2 * V(2)) - (16 * V(3))) + (16 * V(5)))))");
}

// A length that is not a number compares unordered: the junction takes the formulas of unequal
// lengths.
TEST_F(Walk, Cfd4UnorderedLengths) {
  Config s;
  s.method = "CFD4";
  s.sections = 2;
  s.spacing = 1.0 / 16;
  s.order = 1;
  s.idx = false;
  Road road(s);
  davavi_test::UserSet(road.Section(1).ELEMENTLENGTH, std::nan(""));
  road.Passes();
  EXPECT_EQ(KeysOf(road, 41), (std::vector<int>{8}));
  EXPECT_EQ(KeysOf(road, 42), (std::vector<int>{7}));
  EXPECT_EQ(KeysOf(road, 36), (std::vector<int>{9}));
  EXPECT_TRUE(KeysOf(road, 43).empty());
  EXPECT_TRUE(KeysOf(road, 37).empty());
}

// The boundary condition ignores case; a text that is neither gives every element its start
// template and no boundary template at all.
TEST_F(Walk, CollocationBoundaryConditionTexts) {
  for (const char* ebc : {"backward", "FORWARD", "Sideways"}) {
    SCOPED_TRACE(ebc);
    Config s;
    s.method = "OCFE2";
    s.ebc = ebc;
    s.idx = false;
    Road road(s);
    road.Passes();
    const std::string text = ebc;
    EXPECT_EQ(KeysOf(road, 64).size(), text == "backward" ? 1u : 0u);
    EXPECT_EQ(KeysOf(road, 65).size(), text == "FORWARD" ? 1u : 0u);
    EXPECT_EQ(KeysOf(road, 67).size(), text == "backward" ? 4u : 0u);
    EXPECT_EQ(KeysOf(road, 68), text == "backward" ? std::vector<int>{} : (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(KeysOf(road, 69).size(), text == "backward" ? 3u : 0u);
    EXPECT_EQ(KeysOf(road, 70).size(), text == "FORWARD" ? 3u : 0u);
    if (text == "Sideways") {
      std::set<int> slopes;
      for (const auto& e : road.Expressions())
        if (road.Defines(e).kind == Kind::Ddx) slopes.insert(road.Defines(e).key);
      EXPECT_EQ(slopes.count(road.EndNode()), 0u) << "the last node has no slope equation";
    }
  }
}

// Element starts follow the domain's sections, whatever their element counts: over three unequal
// sections of two-interval elements, every odd node is an element's inner node and every even one
// but 0 an element's right end. (An element other than the block's is refused: test_kept_values.)
TEST_F(Walk, ElementStartsFollowTheDomain) {
  Config s = d1test::Request("OCFE2", 3, "Backward", 1, false);
  Road road(s);
  road.Passes();
  ASSERT_NE(road.NumElements(1), road.NumElements(3));
  std::vector<int> inner, ends;
  for (int i = 1; i <= road.EndNode(); ++i) (i % 2 ? inner : ends).push_back(i);
  EXPECT_EQ(KeysOf(road, 66), inner);
  EXPECT_EQ(KeysOf(road, 67), ends);
}

// Each instance's name and the elements the walk started loading since the one before.
struct LoadsSeen {
  std::vector<const ZQ_VarParam*> pending;
  std::vector<std::pair<std::string, std::vector<const ZQ_VarParam*>>> instances;
  void operator()(const ZQ_VarParam* element) { pending.push_back(element); }
  template <class E>
  void Instance(ZQ_VarParam* const*) {
    instances.push_back({E::name, std::move(pending)});
    pending.clear();
  }
};

// Two walks of the road's catalogue, the host reading nothing and then every term.
std::vector<LoadsSeen> WalksSeeingLoads(Road& road) {
  std::vector<LoadsSeen> walks(2);
  for (int w = 0; w < 2; ++w) {
    davavi_test::SetTermReading(w == 1);
    zq::d1::HostContext ctx(road.Dist(), road.Domain());
    zq::dist::SeeingLoads<zq::d1::HostContext, LoadsSeen> seeing(ctx, walks[w]);
    EXPECT_TRUE(zq::dist::Walk<zq::d1::kCatalogue>(seeing, walks[w]));
  }
  davavi_test::SetTermReading(false);
  return walks;
}

// Along a node loop each statement loads, while the host reads its terms, the elements of its
// furthest term of each array four nodes further on, whatever the host and on every walk.
TEST_F(Walk, LoadsAheadFourNodesAlongTheLoopOnEveryWalk) {
  Config s;
  s.spacing = 1.0 / 16;
  s.idx = false;
  Road road(s);
  road.Passes();
  const std::vector<LoadsSeen> walks = WalksSeeingLoads(road);
  EXPECT_EQ(walks[0].instances, walks[1].instances);
  // "ZQ_Eqn3" at node i: D(i) * h + V(i-1) - V(i), its nodes 1 ... 16 in one loop.
  int seen = 0;
  for (const auto& [name, loads] : walks[0].instances) {
    if (name != "ZQ_Eqn3") continue;
    const int i = ++seen;
    std::multiset<std::string> names, want;
    for (const ZQ_VarParam* e : loads) names.insert(road.Name(e));
    if (i + 4 <= 16) want = {"D(" + std::to_string(i + 4) + ")", "V(" + std::to_string(i + 4) + ")"};
    EXPECT_EQ(names, want) << i;
  }
  EXPECT_EQ(seen, 16);
}

// Along a loop over OCFE elements, entering an element loads the elements that its statements
// meet at the next element, each once: VALUE and DDX at the next element's four nodes (DDX at
// both its ends, for either boundary condition), those that exist.
TEST_F(Walk, LoadsTheNextElementAlongAnElementLoop) {
  Config s;
  s.method = "OCFE3";
  s.spacing = 1.0 / 12;
  s.order = 1;
  s.idx = false;
  Road road(s);
  road.Passes();
  const int end = road.EndNode();
  ASSERT_EQ(road.NumSections(), 1);
  ASSERT_GE(road.NumElements(1), 3);
  const std::vector<LoadsSeen> walks = WalksSeeingLoads(road);
  EXPECT_EQ(walks[0].instances, walks[1].instances);
  // "ZQ_Eqn76", the slope at b + 1, is the first statement of element e, which starts at b.
  int e = 0;
  for (const auto& [name, loads] : walks[0].instances) {
    if (name != "ZQ_Eqn76") continue;
    const int next = 3 * ++e;
    std::multiset<std::string> names, want;
    for (const ZQ_VarParam* element : loads) names.insert(road.Name(element));
    for (int n = next; n <= std::min(next + 3, end); ++n) want.insert({"V(" + std::to_string(n) + ")", "D(" + std::to_string(n) + ")"});
    EXPECT_EQ(names, want) << "element " << e;
  }
  EXPECT_EQ(e, road.NumElements(1));
}

}  // namespace
