// The equation catalogue over three domains: worked examples, closed-form instance counts, both
// passes describing the same instances, and the failure paths of the passes (the exactness of
// every template is in test_exactness.cpp).
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "distribution3d/catalogue3d.h"
#include "distribution3d/context3d.h"
#include "dist3d_support.h"
#include "support/axes.h"
#include "support/catalogue_rules.h"
#include "support/host_fixture.h"

namespace {

using disttest::AxisData;

using d3test::Road;

// One section of `intervals` intervals (whole elements of the method).
AxisData Line(const std::string& method, int intervals, int order = 2) {
  return disttest::Axis(method, {1.0}, intervals, "Backward", order);
}

// The templates in the order met, each run of one template written once: "1 4 5".
std::string Runs(const Road& road) {
  std::ostringstream out;
  int last = 0;
  for (const auto& e : road.Expressions()) {
    const int t = Road::Template(e);
    if (t != last) out << (last ? " " : "") << t;
    last = t;
  }
  return out.str();
}

// "ZQ_EqnN:TERM" per instance of the templates asked for.
std::string Listing(const Road& road, std::set<int> templates) {
  std::ostringstream out;
  for (const auto& e : road.Expressions())
    if (templates.count(Road::Template(e))) out << Road::Template(e) << ":" << road.Defines(e) << " ";
  return out.str();
}

std::map<int, long> CountPerTemplate(const Road& road) {
  std::map<int, long> n;
  for (const auto& e : road.Expressions()) ++n[Road::Template(e)];
  return n;
}

using disttest::ExpectPassesAgree;

class Catalogue3d : public HostTest {};

// The integral start equations under each request, with no method block running.
struct StartCase {
  const char* name;
  const char* integrals;
  const char* runs;
};
class IntegralStarts : public HostTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(IntegralStarts, RunInOrderUnderTheirTests) {
  Road road(Line("none", 2), Line("none", 2), Line("none", 2), GetParam().integrals);
  road.Passes();
  EXPECT_EQ(Runs(road), GetParam().runs);
  ExpectPassesAgree(road);
}

INSTANTIATE_TEST_SUITE_P(Requests, IntegralStarts,
                         ::testing::Values(StartCase{"None", "None", ""},
                                           StartCase{"idxdydz", "idxdydz", "1 4 5 10 11 12"},
                                           StartCase{"idxdy", "idxdy", "1 4 5"},
                                           StartCase{"idydz_idz", "idydz idz", "2 3 8 9"},
                                           StartCase{"idxdz", "idxdz", "1 6 7"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Catalogue3d, IntegralStartsOnAGridOfTwoIntervalsPerAxis) {
  Road road(Line("none", 2), Line("none", 2), Line("none", 2), "idxdy");
  road.Passes();
  EXPECT_EQ(Listing(road, {1}),
            "1:IDX(0,0,0) 1:IDX(0,0,1) 1:IDX(0,0,2) 1:IDX(0,1,0) 1:IDX(0,1,1) 1:IDX(0,1,2) 1:IDX(0,2,0) "
            "1:IDX(0,2,1) 1:IDX(0,2,2) ");
  const auto n = CountPerTemplate(road);
  EXPECT_EQ(n.at(4), 9);
  EXPECT_EQ(n.at(5), 6);
  EXPECT_EQ(davavi_test::Infix(road.Expressions()[0], [&](const ZQ_VarParam* p) { return road.Name(p); }),
            "unary(IDX(0,0,0))");
  EXPECT_EQ(road.Expressions()[0].stream.front().op, 1);
}

// Every requested integral's start equations cover each node with a zero index on one of its
// integrated axes once, and no other node.
TEST_F(Catalogue3d, IntegralStartsCoverTheLowerFacesOnce) {
  Road road(Line("none", 4), Line("none", 2), Line("none", 6), "idx idy idz idxdy idxdz idydz idxdydz");
  road.Passes();
  std::map<std::string, int> seen;
  for (const auto& e : road.Expressions()) ++seen[road.Defines(e)];
  const struct {
    const char* name;
    bool x, y, z;
  } arrays[] = {{"IDX", 1, 0, 0},   {"IDY", 0, 1, 0},   {"IDZ", 0, 0, 1},      {"IDXDY", 1, 1, 0},
                {"IDXDZ", 1, 0, 1}, {"IDYDZ", 0, 1, 1}, {"IDXDYDZ", 1, 1, 1}};
  std::size_t expected = 0;
  for (const auto& a : arrays)
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 2; ++j)
        for (int k = 0; k <= 6; ++k) {
          if (!((a.x && i == 0) || (a.y && j == 0) || (a.z && k == 0))) continue;
          ++expected;
          const std::string key = std::string(a.name) + "(" + std::to_string(i) + "," + std::to_string(j) + "," +
                                  std::to_string(k) + ")";
          EXPECT_EQ(seen[key], 1) << key;
        }
  EXPECT_EQ(road.Expressions().size(), expected);
  // Groups 1 to 7 in the order of the arrays.
  int last = 0;
  for (const auto& e : road.Expressions()) {
    const int g = e.group - road.Dist().FirstGroup;
    EXPECT_GE(g, last);
    last = g;
  }
  EXPECT_EQ(last, 7);
}

// Two sections of two intervals on x: first derivatives line by line, then per section the
// second derivatives and the junction equation with the new section's length.
TEST_F(Catalogue3d, Bfd1TwoSectionsOnX) {
  AxisData x = disttest::Axis("BFD1", {0.5, 0.5}, 2, "Backward", 1);
  {
    Road road(x, Line("none", 2), Line("none", 2), "None");
    road.Passes();
    std::string line = "13:DDX(0,0,0) 14:DDX(1,0,0) 14:DDX(2,0,0) 14:DDX(3,0,0) 14:DDX(4,0,0) ";
    EXPECT_EQ(Listing(road, {13, 14}).substr(0, line.size()), line);
    std::string runs = "13 14";
    for (int line = 1; line < 9; ++line) runs += " 13 14";  // (k, j) over 3 x 3 nodes
    EXPECT_EQ(Runs(road), runs);
    ExpectPassesAgree(road);
  }
  x.order = 2;
  Road road(x, Line("none", 2), Line("none", 2), "None");
  road.Passes();
  // k outer, j inner; y and z have the nodes 0 to 2, all of them in their closed sets.
  std::string expect;
  for (const char* t : {"15:D2DX2(1,", "15:D2DX2(3,", "16:DDX(2,"})
    for (int k = 0; k <= 2; ++k)
      for (int j = 0; j <= 2; ++j) expect += t + std::to_string(j) + "," + std::to_string(k) + ") ";
  EXPECT_EQ(Listing(road, {15, 16}), expect);
  for (const auto& e : road.Expressions())
    if (Road::Template(e) == 16) {
      EXPECT_EQ(road.Name(davavi_test::Leaves(e)[1]), "h(2)");
    }
  ExpectPassesAgree(road);
}

// Methods on different axes each run their own block at the method's place.
TEST_F(Catalogue3d, BlocksRunInMethodOrderWhateverTheAxis) {
  Road road(Line("cfd2", 2, 1), Line("BFD1", 2, 1), Line("FFD2", 2, 1), "None");
  road.Passes();
  EXPECT_EQ(Runs(road).substr(0, 5), "18 19");
  std::vector<int> groups;
  for (const auto& e : road.Expressions()) {
    const int g = e.group - road.Dist().FirstGroup;
    if (groups.empty() || groups.back() != g) groups.push_back(g);
  }
  EXPECT_EQ(groups, (std::vector<int>{9, 19, 20}));
  ExpectPassesAgree(road);
}

// Instance counts per template from the domains' data: x with ex intervals in one section,
// y and z likewise, every derivative and integral asked for.
TEST_F(Catalogue3d, Bfd1CountsFollowTheGrid) {
  const long ex = 4, ey = 6, ez = 2;  // whole elements of two intervals
  Road road(Line("BFD1", ex), Line("BFD1", ey), Line("BFD1", ez), "idx idy idz idxdy idxdz idydz idxdydz");
  road.Passes();
  const auto n = CountPerTemplate(road);
  const std::map<int, long> expect = {
      {1, (ey + 1) * (ez + 1)}, {2, (ex + 1) * (ez + 1)}, {3, (ex + 1) * (ey + 1)}, {4, (ey + 1) * (ez + 1)},
      {5, ex * (ez + 1)},       {6, (ey + 1) * (ez + 1)}, {7, ex * (ey + 1)},       {8, (ex + 1) * (ez + 1)},
      {9, (ex + 1) * ey},       {10, (ey + 1) * (ez + 1)}, {11, ex * (ez + 1)},     {12, ex * ey},
      {13, (ey + 1) * (ez + 1)}, {14, ex * (ey + 1) * (ez + 1)}, {15, (ex - 1) * (ey + 1) * (ez + 1)},
      {17, ex * (ey + 1) * (ez + 1)},
      {18, (ex + 1) * (ez + 1)}, {19, ey * (ex + 1) * (ez + 1)}, {20, (ey - 1) * (ex + 1) * (ez + 1)},
      {22, ey * (ex + 1) * (ez + 1)}, {23, ey * ex * (ez + 1)},
      {24, (ex + 1) * (ey + 1)}, {25, ez * (ex + 1) * (ey + 1)}, {26, (ez - 1) * (ex + 1) * (ey + 1)},
      {28, ez * (ex + 1) * (ey + 1)}, {29, ez * ex * (ey + 1)}, {30, ez * (ex + 1) * ey}, {31, ez * ex * ey}};
  EXPECT_EQ(n, expect);
  ExpectPassesAgree(road);
}

// Equations per array from the domains' data, for a method on all three axes: first derivatives
// once per node and line, plus the second slope equations (at section junctions, or element
// boundaries for collocation) over the composed sets of the axes before and all nodes of those
// after; second derivatives over the composed sets of both other axes; every integral once per
// node it integrates past, its integrated axes starting at 1.
struct CountCase {
  const char* name;
  AxisData axis;
  long second;  // second slope equations along one line
  long curved;  // second-derivative equations along one line
};
class Counts : public HostTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(Counts, PerArrayFollowTheGrid) {
  const CountCase& c = GetParam();
  Road road(c.axis, c.axis, c.axis, "idx idy idz idxdy idxdz idydz idxdydz");
  road.Passes();
  ExpectPassesAgree(road);
  std::map<std::string, long> n;
  for (const auto& e : road.Expressions())
    if (Road::Template(e) > 12) ++n[road.Defines(e).substr(0, road.Defines(e).find('('))];
  const long end = road.Axis(0).End();
  const long all = end + 1, composed = road.Axis(0).Closed();
  const bool second = c.axis.order > 1;
  std::map<std::string, long> expect;
  const char* names[3] = {"X", "Y", "Z"};
  for (int a = 0; a < 3; ++a) {
    const long before = a, after = 2 - a;  // other axes before and after this one
    long slopes = end + 1;
    for (int o = 0; o < 2; ++o) slopes *= all;
    if (second) {
      long extra = c.second;
      for (long o = 0; o < before; ++o) extra *= composed;
      for (long o = 0; o < after; ++o) extra *= all;
      slopes += extra;
      expect[std::string("D2D") + names[a] + "2"] = c.curved * composed * composed;
    }
    expect[std::string("DD") + names[a]] = slopes;
  }
  for (const char* integral : {"IDX", "IDY", "IDZ", "IDXDY", "IDXDZ", "IDYDZ", "IDXDYDZ"}) {
    const std::string name(integral);
    long count = 1;
    for (const char* axis : names) count *= name.find(axis) != std::string::npos ? end : end + 1;
    expect[name] = count;
  }
  EXPECT_EQ(n, expect);
}

// Two sections of eight intervals on every axis.
AxisData Sections(const char* method, int order, const char* ebc = "Backward") {
  return disttest::Axis(method, {0.5, 0.5}, 8, ebc, order);
}

INSTANTIATE_TEST_SUITE_P(Methods, Counts,
                         ::testing::Values(CountCase{"CFD4_HOD1", Sections("CFD4", 1), 0, 0},
                                           CountCase{"CFD4_HOD2", Sections("CFD4", 2), 1, 14},
                                           CountCase{"UBFD4_HOD1", Sections("UBFD4", 1), 0, 0},
                                           CountCase{"UBFD4_HOD2", Sections("UBFD4", 2), 1, 14},
                                           // collocation: every element boundary but the domain's
                                           // ends, and the inner points of every element
                                           CountCase{"OCFE2_HOD2", Sections("OCFE2", 2), 7, 8},
                                           CountCase{"OCFE2_HOD2_Forward", Sections("OCFE2", 2, "Forward"), 7, 8},
                                           CountCase{"OCFE3_HOD2", Sections("OCFE3", 2), 3, 8},
                                           CountCase{"OCFE3_HOD2_Forward", Sections("OCFE3", 2, "Forward"), 3, 8},
                                           CountCase{"OCFE4_HOD1", Sections("OCFE4", 1), 0, 0},
                                           CountCase{"OCFE4_HOD2", Sections("OCFE4", 2), 3, 12},
                                           CountCase{"OCFE4_HOD2_Forward", Sections("OCFE4", 2, "Forward"), 3, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// A CFD4 line of one section of eight intervals, and where two sections meet with first
// derivatives only: the stencil reaches across when the lengths agree, and falls back to second
// order when they differ or one is not a number.
struct JunctionCase {
  const char* name;
  std::vector<double> lengths;
  const char* runs;
};
class Cfd4Junction : public HostTest, public ::testing::WithParamInterface<JunctionCase> {};

TEST_P(Cfd4Junction, ChoosesTheStencilsAtTheSectionEnds) {
  AxisData x = disttest::Axis("CFD4", GetParam().lengths, 4, "Backward", 1);
  if (GetParam().lengths.size() == 1) x.sections[0].intervals = 8;
  Road road(x, Line("none", 2), Line("none", 2), "None");
  road.Passes();
  // The first line (j = k = 0) only.
  std::ostringstream out;
  for (const auto& e : road.Expressions()) {
    const std::string d = road.Defines(e);
    if (d.find(",0,0)") != std::string::npos) out << Road::Template(e) << ":" << d.substr(4, d.find(',') - 4) << " ";
  }
  EXPECT_EQ(out.str(), GetParam().runs);
  ExpectPassesAgree(road);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, Cfd4Junction,
    ::testing::Values(
        JunctionCase{"OneSection", {1.0}, "141:0 142:1 145:2 145:3 145:4 145:5 145:6 146:7 147:8 "},
        JunctionCase{"Equal", {0.5, 0.5}, "141:0 142:1 145:2 150:3 150:4 144:5 145:6 146:7 147:8 "},
        JunctionCase{"Unequal", {0.5, 0.25}, "141:0 142:1 145:2 148:4 149:3 143:5 145:6 146:7 147:8 "},
        JunctionCase{"NotANumber", {0.5, std::nan("")}, "141:0 142:1 145:2 148:4 149:3 143:5 145:6 146:7 147:8 "}),
    [](const auto& info) { return std::string(info.param.name); });

// The first line along x (j = k = 0) of a collocation block, "template:node" per instance of the
// templates asked for: one slope per node from the first-derivative loop, in the order of the
// elements, and the element-boundary slopes, at internal section junctions for Forward too.
struct LineCase {
  const char* name;
  AxisData x;
  std::set<int> templates;
  const char* line;
};
class CollocationLine : public HostTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CollocationLine, ListsTheSlopesInOrder) {
  Road road(GetParam().x, Line("none", 2), Line("none", 2), "None");
  road.Passes();
  std::ostringstream out;
  for (const auto& e : road.Expressions()) {
    const std::string d = road.Defines(e);
    if (GetParam().templates.count(Road::Template(e)) && d.find(",0,0)") != std::string::npos)
      out << Road::Template(e) << ":" << d.substr(d.find('(') + 1, d.find(',') - d.find('(') - 1) << " ";
  }
  EXPECT_EQ(out.str(), GetParam().line);
  ExpectPassesAgree(road);
}

const std::set<int> kOcfe2Slopes = {266, 267, 268, 269, 270};
const std::set<int> kOcfe3Boundaries = {312, 313};

INSTANTIATE_TEST_SUITE_P(
    Examples, CollocationLine,
    ::testing::Values(
        LineCase{"Ocfe2Backward", disttest::Axis("OCFE2", {1.0}, 4, "Backward", 1), kOcfe2Slopes,
                 "266:0 268:1 269:2 268:3 269:4 "},
        LineCase{"Ocfe2Forward", disttest::Axis("OCFE2", {1.0}, 4, "Forward", 1), kOcfe2Slopes,
                 "267:4 268:1 270:0 268:3 270:2 "},
        LineCase{"Ocfe2ForwardInLowerCase", disttest::Axis("OCFE2", {1.0}, 4, "forward", 1), kOcfe2Slopes,
                 "267:4 268:1 270:0 268:3 270:2 "},
        LineCase{"Ocfe2NeitherCondition", disttest::Axis("OCFE2", {1.0}, 4, "Central", 1), kOcfe2Slopes,
                 "268:1 270:0 268:3 270:2 "},
        LineCase{"Ocfe3BackwardBoundaries", disttest::Axis("OCFE3", {0.5, 0.5}, 6, "Backward", 2), kOcfe3Boundaries,
                 "312:3 312:6 312:9 "},
        LineCase{"Ocfe3ForwardBoundaries", disttest::Axis("OCFE3", {0.5, 0.5}, 6, "Forward", 2), kOcfe3Boundaries,
                 "313:3 313:6 313:9 "},
        LineCase{"Ocfe3ThirdOrderKeepsBoundaries", disttest::Axis("OCFE3", {0.5, 0.5}, 6, "Forward", 3),
                 kOcfe3Boundaries, "313:3 313:6 313:9 "}),
    [](const auto& info) { return std::string(info.param.name); });

// Every block's place, axis and group by the rule: integral starts in groups 1 to 7, then the X, Y
// and Z block of method m in groups 8 + 3m, 9 + 3m and 10 + 3m.
TEST_F(Catalogue3d, BlocksFollowTheGroupRule) {
  disttest::ExpectBlocksFollowTheGroupRule<zq::d3::kCatalogue>(
      {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 5}, {7, 5}, {8, 6}, {9, 6}, {10, 7}, {11, 7}, {12, 7}}, 8);
}

// "ZQ_EqnN:ARRAY(i,j,k)" of every instance of the "OCFE3" blocks on all three axes, written from
// the blocks' rules (templates 304 to 354), second derivatives on (HOD 2) and "idxdydz" requested,
// which opens IDX along x, IDXDY along y and IDXDYDZ along z. The Forward element-boundary
// equation stands at every element end but the domain's last node, section junctions included
// (README).
std::vector<std::string> Ocfe3ByTheRules(const disttest::RuleAxis (&ax)[3]) {
  static const char* const kD[] = {"DDX", "DDY", "DDZ"};
  static const char* const kD2[] = {"D2DX2", "D2DY2", "D2DZ2"};
  // The integral each block's steps make here: array, first template, first node of the lower
  // and of the higher other axis.
  struct Integral {
    const char* array;
    int first, fromLow, fromHigh;
  };
  static const Integral kIntegral[] = {{"IDX", 314, 0, 0}, {"IDXDY", 330, 1, 0}, {"IDXDYDZ", 352, 1, 1}};
  static const int kFirst[] = {304, 317, 333};
  std::vector<std::string> out;
  for (int a = 0; a < 3; ++a) {
    const disttest::RuleAxis& own = ax[a];
    const int low = a == 0 ? 1 : 0, high = a == 2 ? 1 : 2;  // the other axes
    const int f = kFirst[a];
    auto put = [&](int t, const char* array, int n, int l, int h) {
      int key[3];
      key[a] = n, key[low] = l, key[high] = h;
      out.push_back("ZQ_Eqn" + std::to_string(t) + ":" + array + "(" + std::to_string(key[0]) + "," +
                    std::to_string(key[1]) + "," + std::to_string(key[2]) + ")");
    };
    const int ns = static_cast<int>(own.sections.size());
    // Slopes, the other axes from the lowest up outside the sections.
    for (int l : ax[low].all)
      for (int h : ax[high].all)
        for (int s = 1; s <= ns; ++s) {
          if (s == 1 && own.backward) put(f, kD[a], own.sections[0].first, l, h);
          else if (s == ns && own.forward) put(f + 1, kD[a], own.sections[ns - 1].second, l, h);
          for (int b : own.starts[s - 1]) {
            put(f + 2, kD[a], b + 1, l, h);
            put(f + 3, kD[a], b + 2, l, h);
            if (own.backward) put(f + 4, kD[a], b + 3, l, h);
            else put(f + 5, kD[a], b, l, h);
          }
        }
    // Per element: curvature over the closed sets of both other axes, then the second slope at
    // an element boundary over the closed set of an axis before this one and all nodes of an
    // axis after it.
    for (int s = 1; s <= ns; ++s)
      for (int b : own.starts[s - 1]) {
        for (int l : ax[low].closed)
          for (int h : ax[high].closed) {
            put(f + 6, kD2[a], b + 1, l, h);
            put(f + 7, kD2[a], b + 2, l, h);
          }
        for (int l : low < a ? ax[low].closed : ax[low].all)
          for (int h : high < a ? ax[high].closed : ax[high].all) {
            if (own.backward && b != 0) put(f + 8, kD[a], b, l, h);
            else if (own.forward && b + 3 != own.end) put(f + 9, kD[a], b + 3, l, h);
          }
      }
    // Interval integrals per element, the other axes from the highest down outside the sections.
    const Integral& in = kIntegral[a];
    for (int h : ax[high].From(in.fromHigh))
      for (int l : ax[low].From(in.fromLow))
        for (int s = 1; s <= ns; ++s)
          for (int b : own.starts[s - 1])
            for (int q = 1; q <= 3; ++q) put(in.first + q - 1, in.array, b + q, l, h);
  }
  return out;
}

// Two sections on every axis (of one and of two elements), both boundary conditions: the recorded
// names and variables, instance by instance, are those the rules give.
class Ocfe3Names : public HostTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Ocfe3Names, AreThoseOfTheRules) {
  const char* ebc = GetParam();
  Road road(disttest::Axis("OCFE3", {0.5, 0.5}, 3, ebc), disttest::Axis("OCFE3", {0.4, 0.6}, 6, ebc),
            disttest::Axis("OCFE3", {0.7, 0.3}, 3, ebc), "idxdydz");
  road.Passes();
  std::vector<std::string> got;
  for (const auto& e : road.Expressions())
    if (Road::Template(e) > 12) got.push_back(std::string(e.name) + ":" + road.Defines(e));
  const disttest::RuleAxis axes[3] = {disttest::Ruled(road.Axis(0)), disttest::Ruled(road.Axis(1)),
                                      disttest::Ruled(road.Axis(2))};
  disttest::ExpectListing(got, Ocfe3ByTheRules(axes));
  ExpectPassesAgree(road);
}

INSTANTIATE_TEST_SUITE_P(Conditions, Ocfe3Names, ::testing::Values("Backward", "Forward"),
                         [](const auto& info) { return std::string(info.param); });

// Without VALUE's array (the host had no memory to make it) a pass that needs it ends with a
// negative count and one that needs none completes; neither crashes.
TEST_F(Catalogue3d, MissingValueArray) {
  const struct {
    const char* method;
    int result;
  } cases[] = {{"OCFE2", -1}, {"none", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    Road road(Line(c.method, 2, 1), Line("none", 2), Line("none", 2), "idx");
    davavi_test::SetVirtualLink(road.Dist().VALUE, nullptr, false);
    davavi_test::FailAllocationAt(1);
    const int result = road.Dist().SetUpEquations();
    davavi_test::FailAllocationAt(0);
    EXPECT_EQ(davavi_test::CurrentIfAny(road.Dist().VALUE), nullptr);
    EXPECT_EQ(result, c.result);
  }
}

// A negative count of the base is returned unchanged, and nothing is declared or registered.
TEST_F(Catalogue3d, NegativeBaseCountPassesThrough) {
  Road road(Line("BFD1", 2), Line("BFD1", 2), Line("BFD1", 2), "idx");
  davavi_test::SetBaseEquationCount(-1);
  davavi_test::SetBaseJacPatternCount(-1);
  road.Passes();
  EXPECT_EQ(road.StructureResult(), -1);
  EXPECT_TRUE(road.Record().structure.empty());
  EXPECT_TRUE(road.Expressions().empty());
}

// Without memory for a term a pass ends with a negative count and no success bookkeeping; over
// every allocation of a pass, each run either describes the whole system or reports failure.
TEST_F(Catalogue3d, NoMemoryEndsEitherPass) {
  std::size_t all = 0;
  {
    Road road(Line("BFD2", 2), Line("CFD2", 2), Line("FFD1", 2), "idxdydz");
    road.Passes();
    all = road.Expressions().size();
  }
  for (bool structure : {true, false}) {
    SCOPED_TRACE(structure ? "structure pass" : "expression pass");
    int failures = 0;
    for (long n = 1;; ++n) {
      Road road(Line("BFD2", 2), Line("CFD2", 2), Line("FFD1", 2), "idxdydz");
      std::vector<__int64> pattern(1 << 16);
      davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
      __int64* first = pattern.data();
      __int64* second = pattern.data();
      davavi_test::FailAllocationAt(n);
      const int result = structure ? road.Dist().SetUpEquations() : road.Dist().JacPattern(first, second, nullptr);
      davavi_test::FailAllocationAt(0);
      davavi_test::SetPatternBuffer(nullptr, nullptr);
      const davavi::EquationRecord* rec = davavi_test::RecordIfAny(road.Dist());
      const std::size_t made = !rec ? 0 : structure ? rec->structure.size() : rec->expressions.size();
      if (result >= 0) {
        EXPECT_EQ(result, static_cast<int>(all)) << n;
        EXPECT_EQ(made, all);
        break;
      }
      ++failures;
      EXPECT_EQ(result, -1) << n;
      EXPECT_LT(made, all) << n;
    }
    EXPECT_GT(failures, 0);
  }
}

// Without the three domains linked the passes emit nothing and do not fail.
TEST_F(Catalogue3d, UnlinkedDomainsEmitNothing) {
  ZQ_DISTRIBUTION3D* d = d3test::NewDistribution();
  EXPECT_EQ(d->SetUpEquations(), 0);
  __int64* p = nullptr;
  EXPECT_EQ(d->JacPattern(p, p, nullptr), 0);
  d->Release();
}

}  // namespace
