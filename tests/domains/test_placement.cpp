// The domain's assignment program: the worked examples, every method on its own defaults,
// sections of unequal length, values that the host keeps for the user, and bad input.
#include <cmath>
#include <cstdio>

#include "domain_support.h"
#include "domains/conversion.h"

using dt::Node;
using dt::Sec;
using dt::SetText;

namespace {

class Placement : public HostTest {};

std::vector<int> Repeat(std::vector<int> v, const std::vector<int>& block, int times) {
  for (int i = 0; i < times; ++i) v.insert(v.end(), block.begin(), block.end());
  return v;
}

std::vector<int> Cat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

double Round5(double x) { return std::round(x * 1e5) / 1e5; }

}  // namespace

// Example 1: the default method, one section.
TEST_F(Placement, WorkedExample1DefaultBfd1) {
  auto d = dt::NewDomain();
  ASSERT_NE(d.p, nullptr);
  d->ExecuteAssignments(3, 7);

  const std::vector<int> expected =
      Cat(Repeat({1, 2, 3, 4, 5, 6, 24, 25, 27, 28, 31, 33, 34, 35, 36, 40, 41, 42, 43, 44}, {48}, 8), {1, 2, 3});
  EXPECT_EQ(dt::Statements(), expected);
  for (const auto& r : davavi_test::Assignments()) {
    EXPECT_EQ(r.b, 7u);
    EXPECT_EQ(r.a, 3u);
  }
  // The index sets: pass 0 from the values before the call, pass 1 from the assigned ones.
  const auto& log = davavi_test::Assignments();
  ASSERT_GE(log.size(), 6u);
  EXPECT_TRUE(log[0].indexSet && log[0].pass == 0 && log[0].target == &d->ZQ_SECTION_SET1);
  EXPECT_EQ(davavi_test::ToString(log[1].value), "[0:0]");
  EXPECT_TRUE(log[log.size() - 3].indexSet && log[log.size() - 3].pass == 1);

  EXPECT_EQ((*d->LENGTH).v(), 1.0);
  EXPECT_EQ((*d->SPACINGPREFERENCE).v(), 0.125);
  EXPECT_EQ(d->MINNODECOUNT.v(), 2);
  EXPECT_EQ(d->HIGHESTORDERDERIVATIVE.v(), 1);
  EXPECT_EQ(d->NUMPOLYPOINTS.v(), 0);
  auto& s = Sec(*d, 1);
  EXPECT_EQ(dt::Loc(*d, 1), 0.0);
  EXPECT_EQ((*s.SPACINGPREFERENCE).v(), 0.125);
  EXPECT_EQ(s.LENGTH.v(), 1.0);
  EXPECT_EQ(s.NODECOUNT.v(), 8);
  EXPECT_EQ(s.BASE.v(), 0);
  EXPECT_EQ(dt::SpacingUsed(*d, 1), 0.125);
  EXPECT_EQ(s.NUMELEMENTS.v(), 8);
  EXPECT_EQ(s.ELEMENTLENGTH.v(), 0.125);
  EXPECT_EQ(SetText(s.INTERIOR), "[1:7]");
  EXPECT_EQ(SetText(d->INTERIOR), "[1:7]");
  EXPECT_EQ(d->ENDNODE.v(), 8);
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(Node(*d, i), 0.125 * i) << i;
  EXPECT_EQ(SetText(d->ZQ_SECTION_SET1), "[1:1]");
  EXPECT_EQ(SetText(d->ZQ_VALUE_SET1), "[0:8]");
  EXPECT_EQ(SetText(d->ZQ_POLYPOINT_SET1), "[]");
}

// Example 2: collocation with two inner points per element.
TEST_F(Placement, WorkedExample2Ocfe3) {
  auto d = dt::NewDomain();
  dt::Apply(*d, {.method = "OCFE3"});
  d->ExecuteAssignments(0, 0);

  const std::vector<int> expected = Cat(
      Repeat({1, 2, 3, 4, 5, 7, 13, 14, 15, 24, 25, 27, 28, 31, 33, 34, 35, 37, 40, 41, 42, 43, 44}, {47, 47, 48}, 3),
      {1, 2, 3});
  EXPECT_EQ(dt::Statements(), expected);
  EXPECT_EQ(d->MINNODECOUNT.v(), 3);
  EXPECT_EQ(d->NUMPOLYPOINTS.v(), 2);
  EXPECT_EQ(d->POLYPOINT(1).v(), 0.21132);
  EXPECT_EQ(d->POLYPOINT(2).v(), 0.78868);
  auto& s = Sec(*d, 1);
  EXPECT_EQ(s.NODECOUNT.v(), 9);
  EXPECT_EQ(s.NUMELEMENTS.v(), 3);
  EXPECT_EQ(dt::SpacingUsed(*d, 1), 1.0 / 9.0);
  EXPECT_EQ(s.ELEMENTLENGTH.v(), 3.0 * (1.0 / 9.0));
  EXPECT_EQ(SetText(d->INTERIOR), "[1:8]");
  EXPECT_EQ(d->ENDNODE.v(), 9);
  const double rounded[] = {0, 0.07044, 0.26289, 0.33333, 0.40377, 0.59623, 0.66667, 0.73711, 0.92956, 1};
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(Round5(Node(*d, i)), rounded[i]) << i;
  // To the bit: LOC + (((e + POLYPOINT(q)) + (-1.0)) * EL) and LOC + (e * EL).
  const double el = s.ELEMENTLENGTH.v();
  for (int e = 1; e <= 3; ++e) {
    EXPECT_EQ(Node(*d, 3 * (e - 1) + 1), 0.0 + (((e + 0.21132) + (-1.0)) * el));
    EXPECT_EQ(Node(*d, 3 * (e - 1) + 2), 0.0 + (((e + 0.78868) + (-1.0)) * el));
    EXPECT_EQ(Node(*d, 3 * e), 0.0 + (e * el));
  }
}

// Example 3: two sections of a fourth-order difference method. One run already yields the
// consistent numbering; a further run with unchanged inputs repeats it exactly.
TEST_F(Placement, WorkedExample3Cfd4TwoSections) {
  auto d = dt::NewDomain();
  dt::Apply(*d, {.method = "CFD4", .sections = 2});
  for (int run = 0; run < 2; ++run) {
    davavi_test::Reset();
    d->ExecuteAssignments(0, 0);
    const std::vector<int> head = {1,  2,  3,  4,  5,  8,  20, 21, 22, 23, 24, 25, 26, 27, 29, 31, 33,
                                   34, 35, 36, 40, 27, 28, 31, 32, 34, 35, 36, 40, 41, 42, 43, 44};
    EXPECT_EQ(dt::Statements(), Cat(Repeat(head, {45, 45, 45, 46}, 4), {1, 2, 3})) << "run " << run;
    EXPECT_EQ((*d->SPACINGPREFERENCE).v(), 0.0625);
    EXPECT_EQ(d->MINNODECOUNT.v(), 4);
    EXPECT_EQ(d->NUMPOLYPOINTS.v(), 3);
    EXPECT_EQ(d->POLYPOINT(1).v(), 0.25);
    EXPECT_EQ(d->POLYPOINT(2).v(), 0.5);
    EXPECT_EQ(d->POLYPOINT(3).v(), 0.75);
    for (int s = 1; s <= 2; ++s) {
      auto& sec = Sec(*d, s);
      EXPECT_EQ(dt::Loc(*d, s), 0.5 * (s - 1));
      EXPECT_EQ(sec.LENGTH.v(), 0.5);
      EXPECT_EQ(sec.NODECOUNT.v(), 8);
      EXPECT_EQ(sec.BASE.v(), 8 * (s - 1));
      EXPECT_EQ(dt::SpacingUsed(*d, s), 0.0625);
      EXPECT_EQ(sec.ELEMENTLENGTH.v(), 0.0625);
      EXPECT_EQ(sec.NUMELEMENTS.v(), 2);
    }
    EXPECT_EQ(d->ENDNODE.v(), 16);
    EXPECT_EQ(SetText(d->INTERIOR), "[1:15]");
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(Node(*d, i), 0.0625 * i) << i;
    // The junction is placed once, by section 1's statement 46 for its second element.
    EXPECT_EQ(dt::StatementsOn(&(*d->VALUE)(8)), std::vector<int>{46});
    for (int i : {9, 10, 11, 13, 14, 15}) EXPECT_EQ(dt::StatementsOn(&(*d->VALUE)(i)), std::vector<int>{45});
    for (int i : {12, 16}) EXPECT_EQ(dt::StatementsOn(&(*d->VALUE)(i)), std::vector<int>{46});
  }
}

// Example 4: as example 3 with second derivatives: junction and ends leave the interior.
TEST_F(Placement, WorkedExample4SecondDerivativesFiniteDifference) {
  auto d = dt::NewDomain();
  dt::Apply(*d, {.method = "CFD4", .sections = 2, .hod = 2});
  d->ExecuteAssignments(0, 0);
  EXPECT_EQ(dt::StatementsOn(&Sec(*d, 1).INTERIOR), std::vector<int>{38});
  EXPECT_EQ(SetText(Sec(*d, 1).INTERIOR), "[1:7]");
  EXPECT_EQ(SetText(Sec(*d, 2).INTERIOR), "[9:15]");
  EXPECT_EQ(dt::StatementsOn(&d->INTERIOR), std::vector<int>{41});
  EXPECT_EQ(SetText(d->INTERIOR), "[1,2,3,4,5,6,7,9,10,11,12,13,14,15]");
}

// Example 5: as example 2 with second derivatives: only the collocation points are interior.
TEST_F(Placement, WorkedExample5SecondDerivativesCollocation) {
  auto d = dt::NewDomain();
  dt::Apply(*d, {.method = "OCFE3", .hod = 2});
  d->ExecuteAssignments(0, 0);
  EXPECT_EQ(dt::StatementsOn(&Sec(*d, 1).INTERIOR), std::vector<int>{39});
  EXPECT_EQ(SetText(Sec(*d, 1).INTERIOR), "[1,2,4,5,7,8]");
  EXPECT_EQ(SetText(d->INTERIOR), "[1,2,4,5,7,8]");
}

// Every method on the program's own values: the method's defaults, the node count that its
// element width implies, and node positions from an independent placement rule.
TEST_F(Placement, AllTenMethodsOnDefaultInput) {
  struct Case {
    const char* method;
    int minNodes, points;
    std::vector<double> at;
    int nodeCount;
    bool equalSpacing;
  };
  const Case cases[] = {
      {"BFD1", 2, 0, {}, 8, false},
      {"BFD2", 2, 1, {0.5}, 8, true},
      {"FFD1", 2, 0, {}, 8, false},
      {"FFD2", 2, 1, {0.5}, 8, true},
      {"CFD2", 2, 1, {0.5}, 8, true},
      {"CFD4", 4, 3, {0.25, 0.5, 0.75}, 8, true},
      {"UBFD4", 4, 3, {0.25, 0.5, 0.75}, 8, true},
      {"OCFE2", 2, 1, {0.5}, 8, false},
      {"OCFE3", 3, 2, {0.21132, 0.78868}, 9, false},
      {"ocfe4", 4, 3, {0.1127, 0.5, 0.8873}, 8, false},  // names are compared ignoring case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    davavi_test::Reset();
    auto d = dt::NewDomain();
    dt::Apply(*d, {.method = c.method});
    d->ExecuteAssignments(0, 0);
    EXPECT_EQ(d->MINNODECOUNT.v(), c.minNodes);
    EXPECT_EQ(d->NUMPOLYPOINTS.v(), c.points);
    for (int q = 1; q <= c.points; ++q) EXPECT_EQ(d->POLYPOINT(q).v(), c.at[q - 1]);
    auto& s = Sec(*d, 1);
    const int width = c.points + 1;
    EXPECT_EQ(s.NODECOUNT.v(), c.nodeCount);
    EXPECT_EQ(s.NUMELEMENTS.v(), c.nodeCount / width);
    EXPECT_EQ(d->ENDNODE.v(), c.nodeCount);
    const double spacing = 1.0 / c.nodeCount;
    EXPECT_DOUBLE_EQ(dt::SpacingUsed(*d, 1), spacing);
    const bool nodeSpacing = c.points == 0 || c.equalSpacing;
    EXPECT_DOUBLE_EQ(s.ELEMENTLENGTH.v(), nodeSpacing ? spacing : width * spacing);
    EXPECT_EQ(dt::StatementsOn(&s.ELEMENTLENGTH), std::vector<int>{nodeSpacing ? 36 : 37});
    // Element e spans [(e-1) w h, e w h]; inner point q lies at its fraction (equal spacing: q/w).
    for (int e = 1; e <= s.NUMELEMENTS.v(); ++e) {
      const double left = (e - 1) * width * spacing, size = width * spacing;
      for (int q = 1; q <= c.points; ++q) {
        const double fraction = c.equalSpacing ? double(q) / width : c.at[q - 1];
        EXPECT_NEAR(Node(*d, (e - 1) * width + q), left + fraction * size, 1e-15);
      }
      EXPECT_NEAR(Node(*d, e * width), left + size, 1e-15);
    }
    EXPECT_EQ(Node(*d, c.nodeCount), 1.0);

    // Three sections on the program's own spacing: the same count in each, from the first run on.
    auto three = dt::NewDomain();
    dt::Apply(*three, {.method = c.method, .sections = 3});
    three->ExecuteAssignments(0, 0);
    for (int sec = 1; sec <= 3; ++sec) {
      EXPECT_EQ(Sec(*three, sec).NODECOUNT.v(), c.nodeCount) << sec;
      EXPECT_EQ(Sec(*three, sec).BASE.v(), (sec - 1) * c.nodeCount) << sec;
    }
    EXPECT_EQ(three->ENDNODE.v(), 3 * c.nodeCount);
  }
}

// Sections of unequal length from locations that the user fixed: the host keeps them, and one
// run numbers and places the nodes of every section from them.
TEST_F(Placement, SectionsOfUnequalLengthFromUserLocations) {
  for (const char* method : {"BFD1", "OCFE3"}) {
    SCOPED_TRACE(method);
    davavi_test::Reset();
    auto d = dt::NewDomain();
    dt::Apply(*d, {.method = method, .sections = 3, .spacing = 0.05});
    davavi_test::UserSet((*Sec(*d, 2).LOCATION), 0.2);
    davavi_test::UserSet((*Sec(*d, 3).LOCATION), 0.7);
    d->ExecuteAssignments(0, 0);

    const double lengths[] = {0.2, 0.5, 1.0 - 0.7};
    const int width = d->NUMPOLYPOINTS.v() + 1;
    int base = 0;
    for (int s = 1; s <= 3; ++s) {
      auto& sec = Sec(*d, s);
      EXPECT_DOUBLE_EQ(sec.LENGTH.v(), lengths[s - 1]);
      const int n = int(std::lround(lengths[s - 1] / 0.05));
      const int expected = std::max(d->MINNODECOUNT.v(), (n + width - 1) / width * width);
      EXPECT_EQ(sec.NODECOUNT.v(), expected);
      EXPECT_EQ(sec.BASE.v(), base);
      for (int j = 0; j <= expected; j += width)
        EXPECT_NEAR(Node(*d, base + j), dt::Loc(*d, s) + j * lengths[s - 1] / expected, 1e-14);
      base += expected;
    }
    EXPECT_EQ(d->ENDNODE.v(), base);
    // The statements for the fixed locations ran and were refused in favour of the user's values.
    for (int s : {2, 3}) {
      const ZQ_VarParamProp* loc = &*Sec(*d, s).LOCATION;
      int seen = 0;
      for (const auto& r : davavi_test::Assignments())
        if (r.target == loc) {
          EXPECT_EQ(r.k, 26);
          EXPECT_EQ(r.status, ZQ_AssignKept);
          ++seen;
        }
      EXPECT_EQ(seen, 1);
    }
    EXPECT_EQ(dt::Loc(*d, 2), 0.2);
    EXPECT_EQ(dt::Loc(*d, 3), 0.7);
  }
}

// A section spacing that the user fixed is kept, and the later statements read it.
TEST_F(Placement, UserSetSectionSpacingIsKeptAndUsed) {
  auto d = dt::NewDomain();
  dt::Apply(*d, {.sections = 2});
  davavi_test::UserSet((*Sec(*d, 2).SPACINGPREFERENCE), 0.025);
  d->ExecuteAssignments(0, 0);
  EXPECT_EQ((*Sec(*d, 1).SPACINGPREFERENCE).v(), 0.0625);
  EXPECT_EQ((*Sec(*d, 2).SPACINGPREFERENCE).v(), 0.025);
  EXPECT_EQ(Sec(*d, 1).NODECOUNT.v(), 8);
  EXPECT_EQ(Sec(*d, 2).NODECOUNT.v(), 20);
  EXPECT_EQ(Sec(*d, 2).BASE.v(), 8);
  EXPECT_EQ(d->ENDNODE.v(), 28);
  EXPECT_EQ(SetText(d->INTERIOR), "[1:27]");
  EXPECT_NEAR(Node(*d, 8), 0.5, 1e-15);
  EXPECT_NEAR(Node(*d, 28), 1.0, 1e-15);
}

// A user's least node count that is not a multiple of the element width: the node count keeps
// it, only whole elements are placed, and ENDNODE still counts every interval.
TEST_F(Placement, UserMinimumNodeCountThatIsNoMultipleOfTheElement) {
  auto d = dt::NewDomain();
  dt::Apply(*d, {.method = "OCFE3", .spacing = 0.5});
  davavi_test::UserSetInt(d->MINNODECOUNT, 5);
  d->ExecuteAssignments(0, 0);
  auto& s = Sec(*d, 1);
  EXPECT_EQ(dt::StatementsOn(&s.NODECOUNT), std::vector<int>{30});
  EXPECT_EQ(s.NODECOUNT.v(), 5);
  EXPECT_EQ(s.NUMELEMENTS.v(), 1);
  EXPECT_EQ(d->ENDNODE.v(), 5);
  EXPECT_EQ(SetText(d->INTERIOR), "[1:4]");
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(dt::StatementsOn(&(*d->VALUE)(i)).empty()) << i;
  for (int i = 4; i <= 5; ++i) EXPECT_TRUE(dt::StatementsOn(&(*d->VALUE)(i)).empty()) << i;
}

// Preferred spacing kept at 0.5: the least node count of the method decides.
TEST_F(Placement, CoarseSpacingFallsBackToTheMethodsLeastNodeCount) {
  struct Case {
    const char* method;
    int nodes, k;
  } cases[] = {{"BFD1", 2, 31}, {"OCFE3", 3, 30}, {"CFD4", 4, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    davavi_test::Reset();
    auto d = dt::NewDomain();
    dt::Apply(*d, {.method = c.method, .spacing = 0.5});
    d->ExecuteAssignments(0, 0);
    EXPECT_EQ(Sec(*d, 1).NODECOUNT.v(), c.nodes);
    EXPECT_EQ(dt::StatementsOn(&Sec(*d, 1).NODECOUNT), std::vector<int>{c.k});
  }
}

// Halves are rounded away from zero before the count is rounded up to whole elements.
TEST_F(Placement, HalvesRoundAwayFromZero) {
  for (auto [method, nodes] : {std::pair{"BFD1", 5}, std::pair{"BFD2", 6}}) {
    SCOPED_TRACE(method);
    davavi_test::Reset();
    auto d = dt::NewDomain();
    dt::Apply(*d, {.method = method, .length = 4.5, .spacing = 1.0});
    d->ExecuteAssignments(0, 0);
    EXPECT_EQ(Sec(*d, 1).NODECOUNT.v(), nodes);
  }
}

// A method name outside the ten, with the number of inner points left and set by the user.
TEST_F(Placement, UnknownMethodKeepsTheMethodDefaults) {
  auto d = dt::NewDomain();
  dt::Apply(*d, {.method = "RK45"});
  d->ExecuteAssignments(0, 0);
  for (int k : dt::Statements()) EXPECT_FALSE(k >= 6 && k <= 23) << k;
  EXPECT_EQ(d->MINNODECOUNT.v(), 0);
  EXPECT_EQ(Sec(*d, 1).NODECOUNT.v(), 8);
  EXPECT_EQ(dt::StatementsOn(&Sec(*d, 1).ELEMENTLENGTH), std::vector<int>{36});
  EXPECT_EQ(dt::StatementsOn(&(*d->VALUE)(8)), std::vector<int>{48});

  davavi_test::Reset();
  auto e = dt::NewDomain();
  dt::Apply(*e, {.method = "RK45"});
  davavi_test::UserSetInt(e->NUMPOLYPOINTS, 1);
  davavi_test::UserSet(e->POLYPOINT(1), 0.5);
  e->ExecuteAssignments(0, 0);
  EXPECT_EQ(Sec(*e, 1).NODECOUNT.v(), 8);
  EXPECT_EQ(dt::StatementsOn(&Sec(*e, 1).ELEMENTLENGTH), std::vector<int>{37});
  EXPECT_EQ(dt::StatementsOn(&(*e->VALUE)(1)), std::vector<int>{47});
  EXPECT_EQ(dt::StatementsOn(&(*e->VALUE)(2)), std::vector<int>{48});
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(Node(*e, i), 0.125 * i);
}

// Bad parameters: every case has a defined result, pinned here; nothing overflows or traps (the
// sanitizer build runs this table too).
TEST_F(Placement, BadInputGivesDefinedResults) {
  struct Case {
    const char* name;
    std::function<void(ZQ_DOMAIN&)> set;
    std::function<void(ZQ_DOMAIN&)> check;
    // Values outside their bounds, or more points than the method has positions for, are placed
    // as they stand, but the run fails.
    bool honourable = true;
  };
  const Case cases[] = {
      {"no sections", [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMSECTIONS, 0); },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(d.ENDNODE.v(), 0);
         EXPECT_EQ(SetText(d.INTERIOR), "[]");
         EXPECT_EQ(SetText(d.ZQ_SECTION_SET1), "[]");
         EXPECT_EQ(SetText(d.ZQ_VALUE_SET1), "[0:0]");
         EXPECT_TRUE(std::isinf((*d.SPACINGPREFERENCE).v()));
         EXPECT_EQ(Node(d, 0), 0.0);
         for (int k : dt::Statements()) EXPECT_FALSE(k >= 26 && k <= 40) << k;
       },
       false},
      {"negative sections", [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMSECTIONS, -3); },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(d.ENDNODE.v(), 0);
         EXPECT_EQ(SetText(d.INTERIOR), "[]");
         EXPECT_EQ(SetText(d.ZQ_SECTION_SET1), "[]");
       },
       false},
      {"least int sections", [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMSECTIONS, INT_MIN); },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(d.ENDNODE.v(), 0);
         EXPECT_EQ(SetText(d.ZQ_SECTION_SET1), "[]");
       },
       false},
      {"zero length", [](ZQ_DOMAIN& d) { davavi_test::UserSet((*d.LENGTH), 0.0); },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(Sec(d, 1).NODECOUNT.v(), 2);
         EXPECT_EQ(d.ENDNODE.v(), 2);
         EXPECT_EQ(dt::SpacingUsed(d, 1), 0.0);
         for (int i = 0; i <= 2; ++i) EXPECT_EQ(Node(d, i), 0.0);
       }},
      {"NaN length", [](ZQ_DOMAIN& d) { davavi_test::UserSet((*d.LENGTH), std::nan("")); },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(Sec(d, 1).NODECOUNT.v(), 2);
         EXPECT_EQ(d.ENDNODE.v(), 2);
         EXPECT_EQ(SetText(d.INTERIOR), "[1:1]");
         EXPECT_EQ(Node(d, 0), 0.0);
         EXPECT_TRUE(std::isnan(Node(d, 1)));
       }},
      {"zero spacing", [](ZQ_DOMAIN& d) { davavi_test::UserSet((*d.SPACINGPREFERENCE), 0.0); },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(Sec(d, 1).NODECOUNT.v(), 2);
         EXPECT_EQ(dt::StatementsOn(&Sec(d, 1).NODECOUNT), std::vector<int>{30});
         EXPECT_EQ(d.ENDNODE.v(), 2);
         EXPECT_EQ(Node(d, 2), 1.0);
       }},
      {"zero spacing, fourth order", [](ZQ_DOMAIN& d) {
         davavi_test::UserSet(d.DISCRETIZATIONMETHOD, "CFD4");
         davavi_test::UserSet((*d.SPACINGPREFERENCE), 0.0);
       },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(Sec(d, 1).NODECOUNT.v(), 4);
         EXPECT_EQ(d.ENDNODE.v(), 4);
       }},
      {"unknown method", [](ZQ_DOMAIN& d) { davavi_test::UserSet(d.DISCRETIZATIONMETHOD, "Simpson"); },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(d.NUMPOLYPOINTS.v(), 0);
         EXPECT_EQ(d.ENDNODE.v(), 8);
       },
       false},
      {"unknown method, zero spacing", [](ZQ_DOMAIN& d) {
         davavi_test::UserSet(d.DISCRETIZATIONMETHOD, "");
         davavi_test::UserSet((*d.SPACINGPREFERENCE), 0.0);
       },
       [](ZQ_DOMAIN& d) {
         // No least node count was assigned (0), so no node interval at all.
         EXPECT_EQ(Sec(d, 1).NODECOUNT.v(), 0);
         EXPECT_EQ(Sec(d, 1).NUMELEMENTS.v(), 0);
         EXPECT_TRUE(std::isinf(dt::SpacingUsed(d, 1)));
         EXPECT_EQ(d.ENDNODE.v(), 0);
         EXPECT_EQ(SetText(d.INTERIOR), "[]");
       },
       false},
      {"element width zero", [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMPOLYPOINTS, -1); },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(Sec(d, 1).NODECOUNT.v(), 0);
         EXPECT_EQ(Sec(d, 1).NUMELEMENTS.v(), 0);
         EXPECT_EQ(d.ENDNODE.v(), 0);
         EXPECT_EQ(SetText(d.ZQ_POLYPOINT_SET1), "[]");
       },
       false},
      {"element width beyond int", [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.NUMPOLYPOINTS, INT_MAX); },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(Sec(d, 1).NODECOUNT.v(), 0);
         EXPECT_EQ(Sec(d, 1).NUMELEMENTS.v(), 0);
         EXPECT_EQ(d.ENDNODE.v(), 0);
       },
       false},
      {"fewer points than the collocation needs", [](ZQ_DOMAIN& d) {
         davavi_test::UserSet(d.DISCRETIZATIONMETHOD, "OCFE3");
         davavi_test::UserSetInt(d.NUMPOLYPOINTS, 1);
       },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(Sec(d, 1).NODECOUNT.v(), 8);
         EXPECT_EQ(Sec(d, 1).NUMELEMENTS.v(), 4);
       }},
      {"node count at the end of int", [](ZQ_DOMAIN& d) {
         davavi_test::UserSetInt(d.NUMSECTIONS, 2);
         davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, 2);
         davavi_test::UserSetInt(Sec(d, 1).NODECOUNT, INT_MAX);
         davavi_test::UserSetInt(Sec(d, 1).NUMELEMENTS, 0);
         davavi_test::UserSetInt(Sec(d, 2).NUMELEMENTS, 0);
       },
       [](ZQ_DOMAIN& d) {
         EXPECT_EQ(Sec(d, 2).BASE.v(), INT_MAX);
         EXPECT_EQ(SetText(Sec(d, 2).INTERIOR), "[]");
         EXPECT_EQ(d.ENDNODE.v(), INT_MAX);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    davavi_test::Reset();
    auto d = dt::NewDomain();
    c.set(*d);
    EXPECT_EQ(d->ExecuteAssignments(0, 0), c.honourable ? 0 : -1);
    c.check(*d);
  }
}

// The program returns the host base's status whatever it is, and runs its statements anyway.
TEST_F(Placement, ReturnsTheBaseStatusAndRunsRegardless) {
  davavi_test::SetBaseAssignmentStatus(-5);
  auto d = dt::NewDomain();
  EXPECT_EQ(d->ExecuteAssignments(1, 2), -5);
  EXPECT_EQ(d->ENDNODE.v(), 8);
}

// Each union function has one result set for the whole process, emptied by every call.
TEST_F(Placement, UnionResultsAreSharedAndEmptiedEachCall) {
  auto d = dt::NewDomain();
  auto e = dt::NewDomain();
  dt::Apply(*d, {.method = "OCFE3", .hod = 2});
  d->ExecuteAssignments(0, 0);
  ZQ_IntegerSetIter s(ZQ_IntSetValue(1, 1));
  ASSERT_TRUE(s.Next());
  ZQ_SetValue& first = d->UnionFn00000000054397E0(s);
  EXPECT_EQ(davavi_test::ToString(first), "[1,2,4,5,7,8]");
  e->ExecuteAssignments(0, 0);  // BFD1: no inner points
  ZQ_SetValue& again = e->UnionFn00000000054397E0(s);
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(again.SetSize(), 0);
  EXPECT_EQ(&d->UnionFn00000000054399E0(), &e->UnionFn00000000054399E0());
  EXPECT_EQ(davavi_test::ToString(e->UnionFn00000000054399E0()), "[1:7]");
  EXPECT_EQ(e->Sigma00000000054399A0(), 8.0);
  EXPECT_EQ(e->Sigma000000000543A8A0(), 8.0);
  EXPECT_EQ(e->Sigma0000000005436330(s), 0.0);
}

TEST_F(Placement, ConversionsToIntAreTotal) {
  using zq::domains::RoundToInt;
  using zq::domains::TruncToInt;
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double x;
    int trunc, round;
  } cases[] = {
      {2.5, 2, 3},          {-2.5, -2, -3},        {4.5, 4, 5},           {1.999, 1, 2},
      {-0.4, 0, 0},         {0.0, 0, 0},           {nan, 0, 0},           {inf, 0, 0},
      {-inf, 0, 0},         {1e300, INT_MAX, INT_MAX}, {-1e300, INT_MIN, INT_MIN},
      {2147483647.0, INT_MAX, INT_MAX}, {2147483647.6, INT_MAX, INT_MAX}, {2147483646.6, 2147483646, INT_MAX},
      {-2147483648.0, INT_MIN, INT_MIN}, {-2147483648.9, INT_MIN, INT_MIN}, {-2147483647.6, -2147483647, INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TruncToInt(c.x), c.trunc) << c.x;
    EXPECT_EQ(RoundToInt(c.x), c.round) << c.x;
  }
}
