// Values within their declared bounds that the host keeps, however little a method makes of them:
// the domain places exactly the nodes it placed before it judged any value (its assignments end
// with the base's status and its passes are unaffected), except where more points than the method
// has positions for put nodes on top of one another, which ends its assignments with -1.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "domain_support.h"

namespace {

struct Kept {
  const char* name;
  const char* method;
  int sections;
  std::function<void(ZQ_DOMAIN&)> keep;
  long status;
  std::vector<double> nodes;  // VALUE(0) to VALUE(ENDNODE)
};

void Points(ZQ_DOMAIN& d, int n) { davavi_test::UserSetInt(d.NUMPOLYPOINTS, n); }

const Kept kCases[] = {
    {"Ocfe3OnePoint", "OCFE3", 1, [](ZQ_DOMAIN& d) { Points(d, 1); }, 0,
     {0, 0.052829999999999988, 0.25, 0.30283000000000004, 0.5, 0.55283000000000004, 0.75, 0.80282999999999993, 1}},
    {"Ocfe4OnePoint", "OCFE4", 1, [](ZQ_DOMAIN& d) { Points(d, 1); }, 0,
     {0, 0.028175000000000006, 0.25, 0.27817499999999995, 0.5, 0.52817499999999995, 0.75, 0.77817500000000006, 1}},
    {"Ocfe4TwoPoints", "OCFE4", 1, [](ZQ_DOMAIN& d) { Points(d, 2); }, 0,
     {0, 0.037566666666666672, 0.16666666666666666, 0.33333333333333331, 0.3708999999999999, 0.5,
      0.66666666666666663, 0.70423333333333327, 0.83333333333333326, 1}},
    {"Ocfe2NoPoint", "OCFE2", 1, [](ZQ_DOMAIN& d) { Points(d, 0); }, 0,
     {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1}},
    {"Ocfe3NoPointTwoSections", "OCFE3", 2, [](ZQ_DOMAIN& d) { Points(d, 0); }, 0,
     {0, 0.0625, 0.125, 0.1875, 0.25, 0.3125, 0.375, 0.4375, 0.5, 0.5625, 0.625, 0.6875, 0.75, 0.8125, 0.875, 0.9375,
      1}},
    {"Bfd2NoPoint", "BFD2", 1, [](ZQ_DOMAIN& d) { Points(d, 0); }, 0,
     {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1}},
    {"Cfd4TwoPoints", "CFD4", 1, [](ZQ_DOMAIN& d) { Points(d, 2); }, 0,
     {0, 0.083333333333333329, 0.16666666666666666, 0.33333333333333331, 0.41666666666666669, 0.5,
      0.66666666666666663, 0.75, 0.83333333333333337, 1}},
    // Section 1 without an interval: section 2 numbers its nodes from 0 on, behind node 0.
    {"SectionWithoutInterval", "BFD1", 2,
     [](ZQ_DOMAIN& d) { davavi_test::UserSetInt((*d.SECTION)(1).NODECOUNT, 0); }, 0,
     {0, 0.5625, 0.625, 0.6875, 0.75, 0.8125, 0.875, 0.9375, 1}},
    // Five intervals, one element of three: the last two nodes are counted but not placed.
    {"Ocfe3FiveIntervals", "OCFE3", 1,
     [](ZQ_DOMAIN& d) {
       davavi_test::UserSetInt(d.MINNODECOUNT, 5);
       davavi_test::UserSet((*d.SPACINGPREFERENCE), 0.5);
     },
     0, {0, 0.12679199999999999, 0.47320800000000007, 0.60000000000000009, 0, 0}},
    {"OrderAtTheLeastInt", "OCFE3", 2,
     [](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, INT_MIN); }, 0,
     {0, 0.035219999999999987, 0.13144666666666666, 0.16666666666666666, 0.20188666666666669, 0.29811333333333334,
      0.33333333333333331, 0.36855333333333334, 0.46478000000000003, 0.5, 0.53522000000000003, 0.63144666666666671,
      0.66666666666666663, 0.70188666666666666, 0.79811333333333334, 0.83333333333333326, 0.86855333333333329,
      0.96477999999999997, 1}},
    // More points than positions: the points without one stay at 0, on the element's left end.
    {"Ocfe2ThreePoints", "OCFE2", 1, [](ZQ_DOMAIN& d) { Points(d, 3); }, -1, {0, 0.25, 0, 0, 0.5, 0.75, 0.5, 0.5, 1}},
    {"Bfd1OnePoint", "BFD1", 1, [](ZQ_DOMAIN& d) { Points(d, 1); }, -1, {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1}},
    {"Cfd4FourPoints", "CFD4", 1, [](ZQ_DOMAIN& d) { Points(d, 4); }, -1,
     {0, 0.125, 0.25, 0.37500000000000006, 0, 0.5, 0.625, 0.75000000000000011, 0.87500000000000011, 0.5, 1}},
};

class KeptValues : public HostTest, public ::testing::WithParamInterface<Kept> {};

TEST_P(KeptValues, PlaceTheNodesTheyAlwaysPlaced) {
  const Kept& c = GetParam();
  auto d = dt::NewDomain();
  davavi_test::UserSet(d->DISCRETIZATIONMETHOD, c.method);
  davavi_test::UserSetInt(d->NUMSECTIONS, c.sections);
  c.keep(*d);
  // The second run is the consistent one on fresh sections.
  d->ExecuteAssignments(0, 0);
  EXPECT_EQ(d->ExecuteAssignments(0, 0), c.status);
  std::vector<double> nodes;
  for (int i = 0; i <= d->ENDNODE.v() && i <= 100; ++i) nodes.push_back(dt::Node(*d, i));
  EXPECT_EQ(nodes, c.nodes);
  if (c.status == 0) {
    davavi_test::SetBaseEquationCount(3);
    EXPECT_EQ(d->SetUpEquations(), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Domain, KeptValues, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
