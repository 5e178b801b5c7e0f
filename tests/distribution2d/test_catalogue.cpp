// The catalogue of the two-dimensional distribution walked over real domains: the worked examples,
// instance counts per block against closed forms from the domain data, the agreement of the two
// passes, and the ends of a pass (failure, a negative base count, missing links).
#include <climits>
#include <map>
#include <set>
#include <sstream>

#include "dist2d_support.h"
#include "distribution2d/catalogue2d.h"
#include "support/catalogue_rules.h"
#include "support/passes_agree.h"

namespace {

using d2test::Road;
using disttest::Axis;
using disttest::AxisData;
using disttest::ExpectPassesAgree;

class Catalogue2D : public HostTest {};

// "N:ARRAY(i,j)" per instance of the group (all groups: -1), naming the variable it is for.
std::string Listing(Road& road, int group = -1) {
  std::ostringstream out;
  for (const auto& e : road.Expressions())
    if (group < 0 || e.group == group) out << Road::Template(e) << ":" << road.Defines(e) << " ";
  return out.str();
}

// Instances of template t for the nodes given, "t:ARRAY(i,j)" each.
std::string Instances(int t, const char* array, std::vector<std::pair<int, int>> keys) {
  std::string out;
  for (auto [i, j] : keys)
    out += std::to_string(t) + ":" + array + "(" + std::to_string(i) + "," + std::to_string(j) + ") ";
  return out;
}
std::vector<std::pair<int, int>> Along(int i0, int i1, int j) {
  std::vector<std::pair<int, int>> k;
  for (int i = i0; i <= i1; ++i) k.push_back({i, j});
  return k;
}
std::vector<std::pair<int, int>> Across(int i, int j0, int j1) {
  std::vector<std::pair<int, int>> k;
  for (int j = j0; j <= j1; ++j) k.push_back({i, j});
  return k;
}

// --- worked examples --------------------------------------------------------------------------

struct Listed {
  std::string name;
  AxisData x, y;
  std::string integrals;
  int group;
  std::string expect;
};

std::vector<Listed> ListedCases() {
  std::vector<Listed> cases;
  // Two x sections of two intervals, EY = 2 with IY = {1}, second derivatives and "idx".
  {
    std::string e;
    for (int j = 0; j <= 2; ++j) e += Instances(5, "DDX", {{0, j}}) + Instances(6, "DDX", Along(1, 4, j));
    e += Instances(7, "D2DX2", Across(1, 0, 2));
    e += Instances(7, "D2DX2", Across(3, 0, 2)) + Instances(8, "DDX", Across(2, 0, 2));
    for (int j = 0; j <= 2; ++j) e += Instances(9, "IDX", Along(1, 4, j));
    cases.push_back({"Bfd1TwoSections", Axis("BFD1", {0.5, 0.5}, 2), Axis("FFD1", {1.0}, 2), "idx", 4, e});
  }
  {
    std::string e;
    for (int j = 0; j <= 2; ++j) e += Instances(32, "DDX", Along(0, 3, j)) + Instances(33, "DDX", {{4, j}});
    e += Instances(34, "D2DX2", Across(1, 0, 2)) + Instances(35, "DDX", Across(2, 0, 2));
    e += Instances(34, "D2DX2", Across(3, 0, 2));
    for (int j = 0; j <= 2; ++j) e += Instances(36, "IDX", Along(1, 4, j));
    cases.push_back({"Ffd1TwoSections", Axis("FFD1", {0.5, 0.5}, 2), Axis("BFD1", {1.0}, 2), "idx", 8, e});
  }
  // One section each, end node 2, first derivatives only: the X block, then the Y block.
  {
    std::string e;
    for (int j = 0; j <= 2; ++j) e += Instances(5, "DDX", {{0, j}}) + Instances(6, "DDX", Along(1, 2, j));
    for (int i = 0; i <= 2; ++i) e += Instances(10, "DDY", {{i, 0}}) + Instances(11, "DDY", Across(i, 1, 2));
    cases.push_back({"Bfd1BothAxesFirstDerivatives", Axis("BFD1", {1.0}, 2, "Backward", 1),
                     Axis("BFD1", {1.0}, 2, "Backward", 1), "", -1, e});
  }
  // One section, first derivatives only: one stencil per node, the section's ends one-sided.
  {
    std::string e;
    for (int j = 0; j <= 2; ++j)
      e += Instances(59, "DDX", {{0, j}}) + Instances(60, "DDX", Along(1, 5, j)) + Instances(61, "DDX", {{6, j}});
    cases.push_back({"Cfd2OneSection", Axis("CFD2", {1.0}, 6, "Backward", 1), Axis("BFD1", {1.0}, 2), "", 12, e});
  }
  {
    std::string e;
    for (int j = 0; j <= 2; ++j)
      e += Instances(77, "DDX", {{0, j}}) + Instances(78, "DDX", {{1, j}}) + Instances(81, "DDX", Along(2, 6, j)) +
           Instances(82, "DDX", {{7, j}}) + Instances(83, "DDX", {{8, j}});
    cases.push_back({"Cfd4OneSection", Axis("CFD4", {1.0}, 8, "Backward", 1), Axis("BFD1", {1.0}, 2), "", 14, e});
  }
  {
    std::string e;
    for (int j = 0; j <= 2; ++j)
      e += Instances(117, "DDX", {{0, j}}) + Instances(118, "DDX", {{1, j}}) + Instances(119, "DDX", {{2, j}}) +
           Instances(120, "DDX", Along(3, 7, j)) + Instances(121, "DDX", {{8, j}});
    cases.push_back({"Ubfd4OneSection", Axis("UBFD4", {1.0}, 8, "Backward", 1), Axis("BFD1", {1.0}, 2), "", 16, e});
  }
  // Collocation, one element: no element-boundary equation with either condition.
  struct One {
    const char* method;
    int first, p, group;
  };
  for (One m : {One{"OCFE2", 147, 2, 18}, One{"OCFE3", 169, 3, 20}, One{"OCFE4", 198, 4, 22}}) {
    std::string back, fwd;
    for (int j = 0; j <= 2; ++j) {
      back += Instances(m.first, "DDX", {{0, j}});
      fwd += Instances(m.first + 1, "DDX", {{m.p, j}});
      for (int q = 1; q < m.p; ++q) {
        back += Instances(m.first + 1 + q, "DDX", {{q, j}});
        fwd += Instances(m.first + 1 + q, "DDX", {{q, j}});
      }
      back += Instances(m.first + m.p + 1, "DDX", {{m.p, j}});
      fwd += Instances(m.first + m.p + 2, "DDX", {{0, j}});
    }
    cases.push_back({std::string(m.method) + "OneElementBackward", Axis(m.method, {1.0}, m.p, "Backward", 1),
                     Axis("BFD1", {1.0}, 2), "", m.group, back});
    cases.push_back({std::string(m.method) + "OneElementForward", Axis(m.method, {1.0}, m.p, "Forward", 1),
                     Axis("BFD1", {1.0}, 2), "", m.group, fwd});
  }
  return cases;
}

class WorkedListing : public Catalogue2D, public ::testing::WithParamInterface<Listed> {};

TEST_P(WorkedListing, InstancesInOrder) {
  const Listed& c = GetParam();
  Road road(c.x, c.y, c.integrals);
  road.Passes();
  EXPECT_EQ(Listing(road, c.group), c.expect);
  ExpectPassesAgree(road);
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedListing, ::testing::ValuesIn(ListedCases()),
                         [](const auto& info) { return info.param.name; });

// Every block's place, axis and group by the rule: integral starts in groups 1 to 3, then the X
// and Y block of method m in groups 4 + 2m and 5 + 2m.
TEST_F(Catalogue2D, BlocksFollowTheGroupRule) {
  disttest::ExpectBlocksFollowTheGroupRule<zq::d2::kCatalogue>({{1, 1}, {2, 2}, {3, 3}, {4, 3}}, 4);
}

// "ZQ_EqnN:ARRAY(i,j)" of every instance of the "OCFE3" blocks on both axes, written from the
// blocks' rules: x templates 169 to 181, y templates 182 to 197, second derivatives on (HOD 2)
// and "idx", "idy" and "idxdy" requested. The Forward element-boundary equation stands at every
// element end but the domain's last node, section junctions included (README).
std::vector<std::string> Ocfe3ByTheRules(const disttest::RuleAxis& x, const disttest::RuleAxis& y) {
  struct Block {
    const char *d, *d2, *i;
    int first, boundary, curvature, integral, chained;
  };
  std::vector<std::string> out;
  for (int a = 0; a < 2; ++a) {
    const disttest::RuleAxis& own = a == 0 ? x : y;
    const disttest::RuleAxis& other = a == 0 ? y : x;
    const Block k = a == 0 ? Block{"DDX", "D2DX2", "IDX", 169, 175, 177, 179, 0}
                           : Block{"DDY", "D2DY2", "IDY", 182, 190, 188, 192, 195};
    // n along the own axis, o along the other.
    auto put = [&](int t, const char* array, int n, int o) {
      const int i = a == 0 ? n : o, j = a == 0 ? o : n;
      out.push_back("ZQ_Eqn" + std::to_string(t) + ":" + array + "(" + std::to_string(i) + "," + std::to_string(j) + ")");
    };
    const int ns = static_cast<int>(own.sections.size());
    // Slopes: the domain's first node (Backward) or last node (Forward), then per element its
    // collocation points and its end (Backward) or start (Forward).
    for (int o : other.all)
      for (int s = 1; s <= ns; ++s) {
        if (s == 1 && own.backward) put(k.first, k.d, own.sections[0].first, o);
        if (s == ns && own.forward) put(k.first + 1, k.d, own.sections[ns - 1].second, o);
        for (int b : own.starts[s - 1]) {
          put(k.first + 2, k.d, b + 1, o);
          put(k.first + 3, k.d, b + 2, o);
          if (own.backward) put(k.first + 4, k.d, b + 3, o);
          else put(k.first + 5, k.d, b, o);
        }
      }
    // Per element: curvature at its collocation points over the other axis's closed set, and the
    // second slope at an element boundary (its start but node 0 for Backward, its end but the
    // last node for Forward), over all other nodes along x and the closed set along y; the X
    // block writes the boundary first, the Y block the curvature.
    for (int s = 1; s <= ns; ++s)
      for (int b : own.starts[s - 1]) {
        auto boundary = [&] {
          for (int o : a == 0 ? other.all : other.closed) {
            if (own.backward && b != 0) put(k.boundary, k.d, b, o);
            if (own.forward && b + 3 != own.end) put(k.boundary + 1, k.d, b + 3, o);
          }
        };
        auto curvature = [&] {
          for (int o : other.closed) {
            put(k.curvature, k.d2, b + 1, o);
            put(k.curvature + 1, k.d2, b + 2, o);
          }
        };
        if (a == 0) {
          boundary();
          curvature();
        } else {
          curvature();
          boundary();
        }
      }
    // Interval integrals per element, then along y the chained IDXDY from x node 1.
    for (int o : other.all)
      for (int s = 1; s <= ns; ++s)
        for (int b : own.starts[s - 1])
          for (int q = 1; q <= 3; ++q) put(k.integral + q - 1, k.i, b + q, o);
    if (a == 1)
      for (int o : other.From(1))
        for (int s = 1; s <= ns; ++s)
          for (int b : own.starts[s - 1])
            for (int q = 1; q <= 3; ++q) put(k.chained + q - 1, "IDXDY", b + q, o);
  }
  return out;
}

// Two sections on each axis (of one and of two elements), both boundary conditions: the
// recorded names and variables, instance by instance, are those the rules give.
class Ocfe3Names : public Catalogue2D, public ::testing::WithParamInterface<const char*> {};

TEST_P(Ocfe3Names, AreThoseOfTheRules) {
  Road road(Axis("OCFE3", {0.5, 0.5}, 3, GetParam()), Axis("OCFE3", {0.4, 0.6}, 6, GetParam()), "idx idy idxdy");
  road.Passes();
  std::vector<std::string> got;
  for (const auto& e : road.Expressions())
    if (Road::Template(e) > 4) got.push_back(std::string(e.name) + ":" + road.Defines(e));
  disttest::ExpectListing(got, Ocfe3ByTheRules(disttest::Ruled(road.X()), disttest::Ruled(road.Y())));
  ExpectPassesAgree(road);
}

INSTANTIATE_TEST_SUITE_P(Conditions, Ocfe3Names, ::testing::Values("Backward", "Forward"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Catalogue2D, FirstDerivativesOnlyGroupsPerAxis) {
  Road road(Axis("BFD1", {1.0}, 2, "Backward", 1), Axis("BFD1", {1.0}, 2, "Backward", 1));
  ZQ_ModelType::m_stLastGroup = 30;
  road.Passes();
  ASSERT_EQ(road.Expressions().size(), 18u);
  for (std::size_t k = 0; k < 18; ++k) EXPECT_EQ(road.Expressions()[k].group, k < 9 ? 34 : 35) << k;
  EXPECT_EQ(road.Dist().LocalEquationCount, 18);
  ExpectPassesAgree(road);
}

// Collocation on one x section of three (two) elements, EY = 4 with IY = [1:3], "idx": the
// instance counts per template.
struct Counted {
  std::string name;
  AxisData x;
  int group;
  std::map<int, int> perTemplate;
};

std::vector<Counted> CountedCases() {
  return {
      {"Ocfe2ThreeElementsBackward", Axis("OCFE2", {1.0}, 6, "Backward"), 18,
       {{147, 5}, {149, 15}, {150, 15}, {152, 15}, {153, 10}, {155, 15}, {156, 15}}},
      {"Ocfe3ThreeElementsBackward", Axis("OCFE3", {1.0}, 9, "Backward"), 20,
       {{169, 5}, {171, 15}, {172, 15}, {173, 15}, {175, 10}, {177, 15}, {178, 15}, {179, 15}, {180, 15}, {181, 15}}},
      {"Ocfe3ThreeElementsForward", Axis("OCFE3", {1.0}, 9, "Forward"), 20,
       {{170, 5}, {171, 15}, {172, 15}, {174, 15}, {176, 10}, {177, 15}, {178, 15}, {179, 15}, {180, 15}, {181, 15}}},
      {"Ocfe4TwoElementsBackward", Axis("OCFE4", {1.0}, 8, "Backward"), 22,
       {{198, 5}, {200, 10}, {201, 10}, {202, 10}, {203, 10}, {205, 5}, {207, 10}, {208, 10}, {209, 10},
        {210, 10}, {211, 10}, {212, 10}, {213, 10}}},
      {"Ocfe4TwoElementsForward", Axis("OCFE4", {1.0}, 8, "Forward"), 22,
       {{199, 5}, {200, 10}, {201, 10}, {202, 10}, {204, 10}, {206, 5}, {207, 10}, {208, 10}, {209, 10},
        {210, 10}, {211, 10}, {212, 10}, {213, 10}}},
  };
}

class WorkedCount : public Catalogue2D, public ::testing::WithParamInterface<Counted> {};

TEST_P(WorkedCount, InstancesPerTemplate) {
  const Counted& c = GetParam();
  Road road(c.x, Axis("BFD1", {1.0}, 4), "idx");
  road.Passes();
  std::map<int, int> counts;
  for (const auto& e : road.Expressions())
    if (e.group == c.group) ++counts[Road::Template(e)];
  EXPECT_EQ(counts, c.perTemplate);
  ExpectPassesAgree(road);
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedCount, ::testing::ValuesIn(CountedCases()),
                         [](const auto& info) { return info.param.name; });

// Within one element the x block gives second derivatives for all j before the element-boundary
// equations, the y block the element-boundary equations for all i first (two-point collocation).
// The second derivatives and the y element-boundary equations run over the other axis's closed
// set {0} ∪ INTERIOR ∪ {4}, which leaves out the element boundary 2; the x element-boundary
// equations over all j.
TEST_F(Catalogue2D, Ocfe2ElementLoopsInTurn) {
  Road road(Axis("OCFE2", {1.0}, 4), Axis("OCFE2", {1.0}, 4));
  road.Passes();
  const std::vector<int> closed = {0, 1, 3, 4};
  auto across = [&](int i) {
    std::vector<std::pair<int, int>> k;
    for (int j : closed) k.push_back({i, j});
    return k;
  };
  auto along = [&](int j) {
    std::vector<std::pair<int, int>> k;
    for (int i : closed) k.push_back({i, j});
    return k;
  };
  std::string e;
  e += Instances(152, "D2DX2", across(1));
  e += Instances(152, "D2DX2", across(3)) + Instances(153, "DDX", Across(2, 0, 4));
  std::string listed;
  for (const auto& x : road.Expressions())
    if (x.group == 18 && Road::Template(x) >= 152) listed += std::to_string(Road::Template(x)) + ":" + road.Defines(x) + " ";
  EXPECT_EQ(listed, e);
  std::string f;
  f += Instances(164, "D2DY2", along(1));
  f += Instances(162, "DDY", along(2)) + Instances(164, "D2DY2", along(3));
  listed.clear();
  for (const auto& x : road.Expressions())
    if (x.group == 19 && Road::Template(x) >= 162) listed += std::to_string(Road::Template(x)) + ":" + road.Defines(x) + " ";
  EXPECT_EQ(listed, f);
}

TEST_F(Catalogue2D, IntegralStartsBeforeAnyBlock) {
  Road road(Axis("BFD1", {1.0}, 4, "Backward", 0), Axis("BFD1", {1.0}, 2, "Backward", 0), "idx idy idxdy");
  road.Passes();
  std::string e = Instances(1, "IDX", Across(0, 0, 2)) + Instances(2, "IDY", Along(0, 4, 0)) + Instances(3, "IDXDY", Across(0, 0, 2)) +
                  Instances(4, "IDXDY", Along(1, 4, 0));
  std::string first15;
  std::vector<int> groups;
  for (std::size_t k = 0; k < 15 && k < road.Expressions().size(); ++k) {
    const auto& x = road.Expressions()[k];
    first15 += std::to_string(Road::Template(x)) + ":" + road.Defines(x) + " ";
    groups.push_back(x.group);
  }
  EXPECT_EQ(first15, e);
  EXPECT_EQ(groups, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3}));
  ExpectPassesAgree(road);
}

// "idxdy" alone opens the x integrals it is built from, not those along y.
TEST_F(Catalogue2D, DoubleIntegralAloneOpensTheXIntegrals) {
  Road road(Axis("BFD1", {1.0}, 2), Axis("BFD1", {1.0}, 2), "idxdy");
  road.Passes();
  std::set<int> templates;
  for (const auto& e : road.Expressions()) templates.insert(Road::Template(e));
  for (int t : {1, 3, 4, 9, 15}) EXPECT_TRUE(templates.count(t)) << t;
  for (int t : {2, 14}) EXPECT_FALSE(templates.count(t)) << t;
  ExpectPassesAgree(road);
}

// Residual streams as sent, terms named by array and keys.
TEST_F(Catalogue2D, StreamsOfWorkedInstances) {
  Road road(Axis("BFD1", {0.5, 0.5}, 2), Axis("OCFE2", {1.0}, 2), "idx idxdy");
  road.Passes();
  std::map<int, std::string> first;
  for (const auto& e : road.Expressions()) first.emplace(Road::Template(e), road.Infix(e));
  EXPECT_EQ(first[5], "((DDX(0,0) * hx(1)) + (VALUE(0,0) - VALUE(1,0)))");
  EXPECT_EQ(first[8], "((DDX(2,0) * hx(2)) + (VALUE(2,0) - VALUE(3,0)))");
  EXPECT_EQ(first[1], "unary(IDX(0,0))");
  EXPECT_EQ(first[4], "unary(IDXDY(1,0))");
  EXPECT_EQ(first[159], "((DDY(0,1) * hy(1)) + (VALUE(0,0) - VALUE(0,2)))");
  EXPECT_EQ(first[167],
            "(IDXDY(1,1) - (hy(1) * (((0.20833 * IDX(1,0)) + (0.33333 * IDX(1,1))) - (0.04166 * IDX(1,2)))))");
  ExpectPassesAgree(road);
}

// --- closed forms ---------------------------------------------------------------------------

const std::vector<std::string>& Methods() {
  static const std::vector<std::string> m = {"BFD1", "BFD2",  "FFD1",  "FFD2",  "CFD2",
                                             "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};
  return m;
}
int MethodIndex(const std::string& m) {
  for (std::size_t k = 0; k < Methods().size(); ++k)
    if (Methods()[k] == m) return static_cast<int>(k);
  return -1;
}

struct Shape {
  std::string name;
  AxisData x, y;
};

// One or three unequal sections per axis, different methods, both conditions, orders 1 and 2.
std::vector<Shape> Shapes() {
  std::vector<Shape> out;
  const std::vector<std::vector<double>> lengths = {{1.0}, {0.3, 0.25, 0.45}};
  for (std::size_t k = 0; k < Methods().size(); ++k) {
    const std::string& xm = Methods()[k];
    const std::string& ym = Methods()[(k + 3) % Methods().size()];
    for (const auto& len : lengths)
      for (const char* ebc : {"Backward", "Forward"})
        for (int order : {1, 2, 3}) {
          // A third order acts as the second; collocation's element boundaries must stay.
          if (order == 3 && xm.rfind("OCFE", 0) != 0) continue;
          if (std::string(ebc) == "Forward" && xm.rfind("OCFE", 0) != 0 && ym.rfind("OCFE", 0) != 0) continue;
          AxisData x = disttest::Axis(xm, len, 8, ebc, order);
          AxisData y = disttest::Axis(ym, len, 8, ebc, order);
          out.push_back({xm + "_" + ym + "_" + std::to_string(len.size()) + "sec_" + ebc + "_HOD" + std::to_string(order), x, y});
        }
  }
  return out;
}

class ClosedForms : public Catalogue2D, public ::testing::WithParamInterface<Shape> {};

// Per block, the instances by the array they are for: one first-derivative equation per node,
// one second-derivative equation per inner node of a section (of an element in collocation) on
// the other axis's closed node set, one junction or element-boundary equation per inner section
// junction (element boundary), one integral per interval.
TEST_P(ClosedForms, InstancesPerBlockAndArray) {
  const Shape& c = GetParam();
  Road road(c.x, c.y, "idx idy idxdy");
  road.Passes();
  ExpectPassesAgree(road);
  const int ex = road.XData().End(), ey = road.YData().End();
  auto pieces = [](const AxisData& a) {
    int n = 0;
    for (const auto& s : a.sections) n += a.Collocation() ? s.intervals / (a.PolyPoints() + 1) : 1;
    return n;
  };
  // {0} ∪ INTERIOR ∪ {end}, INTERIOR as the domain holds it.
  const int closedX = road.XData().Closed(), closedY = road.YData().Closed();
  std::map<std::pair<int, std::string>, int> want;
  want[{1, "IDX"}] = ey + 1;
  want[{2, "IDY"}] = ex + 1;
  want[{3, "IDXDY"}] = ey + 1 + ex;
  const int gx = 4 + 2 * MethodIndex(c.x.method), gy = 5 + 2 * MethodIndex(c.y.method);
  want[{gx, "DDX"}] = (ex + 1) * (ey + 1) + (c.x.order >= 2 ? (pieces(c.x) - 1) * (ey + 1) : 0);
  if (c.x.order >= 2) want[{gx, "D2DX2"}] = (ex - pieces(c.x)) * closedY;
  want[{gx, "IDX"}] = ex * (ey + 1);
  want[{gy, "DDY"}] = (ex + 1) * (ey + 1) + (c.y.order >= 2 ? (pieces(c.y) - 1) * closedX : 0);
  if (c.y.order >= 2) want[{gy, "D2DY2"}] = (ey - pieces(c.y)) * closedX;
  want[{gy, "IDY"}] = ey * (ex + 1);
  want[{gy, "IDXDY"}] = ex * ey;
  std::map<std::pair<int, std::string>, int> got;
  std::map<std::string, std::set<std::string>> defined;
  for (const auto& e : road.Expressions()) {
    const std::string d = road.Defines(e);
    const std::string array = d.substr(0, d.find('('));
    ++got[{e.group, array}];
    if (array.rfind("I", 0) == 0 || c.x.order == 1) defined[array].insert(d);
  }
  EXPECT_EQ(got, want);
  // Every integral node, and with first derivatives only every derivative node, has exactly one
  // equation.
  for (const char* a : {"IDX", "IDY", "IDXDY"}) EXPECT_EQ(defined[a].size(), static_cast<std::size_t>((ex + 1) * (ey + 1))) << a;
  if (c.x.order == 1) {
    EXPECT_EQ(defined["DDX"].size(), static_cast<std::size_t>((ex + 1) * (ey + 1)));
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, ClosedForms, ::testing::ValuesIn(Shapes()),
                         [](const auto& info) { return info.param.name; });

// --- ends of a pass ---------------------------------------------------------------------------

TEST_F(Catalogue2D, NegativeBaseCountPassesThroughWithNothingEmitted) {
  Road road(Axis("CFD4", {1.0}, 4), Axis("OCFE3", {1.0}, 3), "idx idy idxdy");
  davavi_test::SetBaseEquationCount(-4);
  davavi_test::SetBaseJacPatternCount(-5);
  road.Passes();
  EXPECT_EQ(road.StructureResult(), -4);
  EXPECT_EQ(road.ExpressionResult(), -5);
  if (const auto* r = road.RecordIfAny()) {
    EXPECT_TRUE(r->structure.empty());
    EXPECT_TRUE(r->expressions.empty());
  }
}

TEST_F(Catalogue2D, MissingDomainEmitsNothing) {
  for (int which = 0; which < 2; ++which) {
    disttest::DomainData x(Axis("BFD1", {1.0}, 2)), y(Axis("BFD1", {1.0}, 2));
    auto* d = static_cast<ZQ_DISTRIBUTION2D*>(DISTRIBUTION2DFactory());
    davavi_test::SetExternalLink((which == 0 ? d->XDOMAIN : d->YDOMAIN), which == 0 ? &x.Domain() : &y.Domain());
    davavi_test::UserSet(d->INTEGRALS, ZQ_StrSetValue("idx\"idy\"idxdy\""));
    d->ExecuteAssignments(1, 1);
    d->SetDims();
    EXPECT_EQ(d->SetUpEquations(), 0);
    std::vector<__int64> pattern(16);
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    EXPECT_EQ(d->JacPattern(first, second, nullptr), 0);
    if (const auto* r = davavi_test::RecordIfAny(*d)) {
      EXPECT_TRUE(r->expressions.empty());
    }
    d->Release();
  }
}

// A section whose last node lies beyond int ends either pass with a negative count.
TEST_F(Catalogue2D, KeyBeyondIntEndsThePass) {
  for (const char* method : {"BFD1", "OCFE3"}) {
    SCOPED_TRACE(method);
    Road road(Axis("FFD1", {1.0}, 2), Axis(method, {1.0}, 3));
    davavi_test::UserSetInt((*road.YData().Domain().SECTION)(1).BASE, INT_MAX - 1);
    road.Passes();
    EXPECT_LT(road.StructureResult(), 0);
    EXPECT_LT(road.ExpressionResult(), 0);
  }
}

// Each host allocation that either pass makes failing in turn, with the elements still to be
// made by the pass: it reports failure or the whole system, never a part of it as complete.
TEST_F(Catalogue2D, AllocationFailureInAPassGivesANegativeCount) {
  const AxisData x = Axis("CFD4", {0.5, 0.5}, 4), y = Axis("OCFE2", {1.0}, 4);
  const std::string integrals = "idx idy idxdy";
  auto expression = [](Road& road) {
    std::vector<__int64> pattern(1 << 16);
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    return road.Dist().JacPattern(first, second, nullptr);
  };
  for (int pass = 0; pass < 2; ++pass) {
    int full = 0;
    long calls = 0;
    {
      Road road(x, y, integrals, false);
      const long before = davavi_test::AllocationCalls();
      full = pass == 0 ? road.Dist().SetUpEquations() : expression(road);
      calls = davavi_test::AllocationCalls() - before;
    }
    ASSERT_GT(full, 0);
    ASSERT_GT(calls, 0);
    int failed = 0;
    for (long n = 1; n <= calls; n += 1 + calls / 64) {
      SCOPED_TRACE(n);
      Road road(x, y, integrals, false);
      davavi_test::FailAllocationAt(n);
      const int result = pass == 0 ? road.Dist().SetUpEquations() : expression(road);
      davavi_test::FailAllocationAt(0);
      EXPECT_TRUE(result < 0 || result == full) << result;
      if (result < 0) ++failed;
    }
    EXPECT_GT(failed, 0) << pass;
  }
}

}  // namespace
