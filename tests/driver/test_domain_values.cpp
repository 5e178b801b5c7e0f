// Domain values a user enters that the method makes little of: a domain alone places its grid as
// it always did, a distribution refuses a domain its equations cannot address and says which value
// and why, a node limit counts the distribution's own grid, and memory that runs out is named with
// the step it ran out in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "driver_support.h"

namespace {

struct ValueCase {
  const char* name;
  const char* arguments;
  const char* environment;
  int status;
  const char* message;  // part of what stderr says; "" for none
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

const ValueCase kCases[] = {
    {"LoneDomainWithFewerPoints", "--type DOMAIN --method OCFE3 --set NUMPOLYPOINTS=1", "", 0, ""},
    {"LoneDomainWithMorePointsThanPositions", "--type DOMAIN --method OCFE2 --set NUMPOLYPOINTS=3", "", 1,
     "the domain's assignments failed with status -1: the domain's NUMPOLYPOINTS 3 is more than the 1 inner point "
     "OCFE2 has positions for"},
    {"MorePointsThanPositions1D", "--type DISTRIBUTION1D --method OCFE2 --set XDOMAIN.NUMPOLYPOINTS=3", "", 1,
     "XDOMAIN's assignments failed with status -1: XDOMAIN's NUMPOLYPOINTS 3 is more than the 1 inner point"},
    {"FewerPointsThanTheMethodNeeds1D", "--type DISTRIBUTION1D --method OCFE4 --set XDOMAIN.NUMPOLYPOINTS=1", "", 1,
     "the distribution's SetUpEquations failed with status -1: XDOMAIN's NUMPOLYPOINTS 1 is not the 3 inner points"},
    {"EndNodePastTheSections1D", "--type DISTRIBUTION1D --set XDOMAIN.ENDNODE=20", "", 1,
     "SetUpEquations failed with status -1: XDOMAIN's ENDNODE 20 is not 8, the last node of its sections"},
    {"EndNodePastTheSections2D", "--type DISTRIBUTION2D --set XDOMAIN.ENDNODE=20 --json", "", 1,
     "SetUpEquations failed with status -1: XDOMAIN's ENDNODE 20 is not 8, the last node of its sections"},
    {"EndNodePastTheSections3D", "--type DISTRIBUTION3D --set ZDOMAIN.ENDNODE=20", "", 1,
     "SetUpEquations failed with status -1: ZDOMAIN's ENDNODE 20 is not 8, the last node of its sections"},
    {"InteriorOtherThanTheNumbering2D", "--type DISTRIBUTION2D --set YDOMAIN.INTERIOR=3", "", 1,
     "YDOMAIN's INTERIOR differs at node 1 from the inner nodes of its numbering"},
    {"SectionNotOfWholeElements1D", "--type DISTRIBUTION1D --method OCFE3 --spacing 0.5 --set XDOMAIN.MINNODECOUNT=5",
     "", 1, "XDOMAIN's SECTION(1).NUMELEMENTS 1"},
    // 21 x 9 nodes: the distribution's grid, not the 9 x 9 the sections place.
    {"GridBeyondTheLimit", "--type DISTRIBUTION2D --set XDOMAIN.ENDNODE=20 --max-nodes 188", "", 2,
     "the request asks for about 189 nodes, more than --max-nodes 188 allows"},
    {"GridAtTheLimit", "--type DISTRIBUTION2D --set XDOMAIN.ENDNODE=20 --max-nodes 189", "", 1,
     "XDOMAIN's ENDNODE 20 is not 8"},
};

class DomainValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DomainValues, EndAsTheySay) {
  const ValueCase& c = GetParam();
  const drv::Outcome r = drv::Drive(c.arguments, c.environment, 60);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  if (c.status != 0) EXPECT_TRUE(r.out.empty()) << "nothing partial is reported";
}

INSTANTIATE_TEST_SUITE_P(Driver, DomainValues, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ValueCase>& i) { return std::string(i.param.name); });

// Fewer points than the collocation has: the nodes of a domain that judged no value, to the bit.
TEST(DomainValues, LoneDomainPlacesTheNodesItAlwaysPlaced) {
  const drv::Outcome r = drv::Drive("--type DOMAIN --method OCFE3 --set NUMPOLYPOINTS=1 --json", "", 60);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<double> nodes = nlohmann::json::parse(r.out).at("domain").at("nodes").get<std::vector<double>>();
  EXPECT_EQ(nodes, (std::vector<double>{0, 0.052829999999999988, 0.25, 0.30283000000000004, 0.5, 0.55283000000000004,
                                        0.75, 0.80282999999999993, 1}));
}

// Memory that runs out is named, with the step it ran out in: under every budget from 1K on, and
// with the n-th host allocation failing for n = 1, 2, 4, ..., until the request completes, every
// run that fails says so, none that a step merely failed.
TEST(DomainValues, MemoryThatRunsOutIsNamed) {
  const struct {
    const char* request;
    const char* control;
    long first;
  } runs[] = {{"--type SECTIONDATAMODEL", "DAVAVI_MEMORY_BUDGET=", 1024},
              {"--type DISTRIBUTION2D --x-method OCFE3", "DAVAVI_MEMORY_BUDGET=", 1024},
              {"--type DISTRIBUTION2D --x-method OCFE3", "DAVAVI_FAIL_ALLOCATION=", 1}};
  for (const auto& c : runs) {
    bool stepRanOut = false;
    for (long n = c.first;; n *= 2) {
      ASSERT_LT(n, 1L << 32) << c.request << " never completed";
      const drv::Outcome r = drv::Drive(c.request, c.control + std::to_string(n), 60);
      SCOPED_TRACE(std::string(c.request) + " " + c.control + std::to_string(n) + "\n" + r.err);
      if (r.status == 0) break;
      EXPECT_EQ(r.status, 1);
      const bool ranOut = r.err.find("ran out of memory") != std::string::npos;
      EXPECT_TRUE(ranOut || r.err.find("the host had no memory") != std::string::npos);
      EXPECT_EQ(r.err.find("failed with status"), std::string::npos);
      stepRanOut = stepRanOut || ranOut;
    }
    EXPECT_TRUE(stepRanOut) << c.request << " " << c.control << ": no step ran out";
  }
}

}  // namespace
