// The driver at the edges of its input: the node limit against the nodes the domains place,
// section locations against the domain's length however it was given, and running out of memory
// or of address space. (Their refusals stand with the others in test_options.cpp.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "driver_support.h"
#include "support/sanitizer.h"

namespace {

struct Domain {
  std::vector<double> nodes;
  std::vector<double> elementLengths;
};

Domain ReadDomain(const nlohmann::json& d) {
  Domain out;
  for (const auto& n : d.at("nodes")) out.nodes.push_back(n.get<double>());
  for (const auto& s : d.at("sections")) out.elementLengths.push_back(s.at("ELEMENTLENGTH").get<double>());
  return out;
}

struct Acceptance {
  const char* name;
  const char* arguments;
  const char* domain;  // where the domain lies in the JSON report: "domain" or an axis of "domains"
  std::size_t nodes;
  double end;  // the last node's position: the domain's length
};
void PrintTo(const Acceptance& c, std::ostream* os) { *os << c.name; }

class AcceptedAtTheEdge : public ::testing::TestWithParam<Acceptance> {};

TEST_P(AcceptedAtTheEdge, PlacesTheWholeDomain) {
  const Acceptance& c = GetParam();
  const drv::Outcome r = drv::Drive(std::string(c.arguments) + " --json", "", 60);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json report = nlohmann::json::parse(r.out);
  const Domain d = ReadDomain(c.domain[0] == 'd' ? report.at("domain") : report.at("domains").at(c.domain));
  EXPECT_EQ(d.nodes.size(), c.nodes);
  ASSERT_FALSE(d.nodes.empty());
  EXPECT_NEAR(d.nodes.back(), c.end, 1e-12);
  for (std::size_t k = 1; k < d.nodes.size(); ++k) EXPECT_LE(d.nodes[k - 1], d.nodes[k]) << k;
  for (double h : d.elementLengths) EXPECT_GT(h, 0.0);
}

// Ten equal sections of a unit length at the default spacing (an eighth of a section): 8 intervals
// each, 81 nodes.
const Acceptance kAcceptances[] = {
    {"TenSectionsUnderTheLimit", "--type DISTRIBUTION1D --sections 10 --max-nodes 100", "domain", 81, 1.0},
    {"TenSectionsAtTheLimit", "--type DISTRIBUTION1D --sections 10 --max-nodes 81", "domain", 81, 1.0},
    {"DomainAtTheLimit", "--type DOMAIN --sections 10 --max-nodes 81", "domain", 81, 1.0},
    // Sections of 2 and 3 at a spacing of 0.3125: 6 and 10 intervals.
    {"LocationWithinASetLength", "--type DOMAIN --set LENGTH=5 --sections 2 --locations 0,2", "domain", 17, 5.0},
    {"LocationWithinASetAxisLength", "--type DISTRIBUTION2D --set YDOMAIN.LENGTH=5 --y-sections 2 --y-locations 0,2",
     "y", 17, 5.0},
    // A first location above 0 moves the whole domain: it ends at that location plus the length.
    {"FirstLocationMovesTheDomain", "--type DOMAIN --locations 0.2,0.5", "domain", 17, 1.2},
};

INSTANTIATE_TEST_SUITE_P(Driver, AcceptedAtTheEdge, ::testing::ValuesIn(kAcceptances),
                         [](const ::testing::TestParamInfo<Acceptance>& i) { return std::string(i.param.name); });


// Out of address space, wherever the allocation that fails lies (the host's blocks, its records,
// the driver's report), the run ends with status 1 and a message, never an abort.
TEST(DriverOutOfAddressSpace, EndsWithStatus1AndAMessage) {
  if (gt::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
  for (const char* limit : {"150000", "250000"}) {
    SCOPED_TRACE(limit);
    const drv::Outcome r = drv::Drive(
        "--type DISTRIBUTION3D --x-method CFD4 --x-length 40 --x-spacing 1 --y-method CFD4 --y-length 40 "
        "--y-spacing 1 --z-method CFD4 --z-length 40 --z-spacing 1 --integrals idx,idy,idz,idxdy,idxdz,idydz,idxdydz",
        std::string("ulimit -v ") + limit + ";", 60);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("zqdrive: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("out of memory"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
  }
}

// The same through the host's memory budget, which counts the host's own records too.
TEST(DriverOutOfAddressSpace, BudgetCountsTheHostsRecords) {
  const char* request =
      "--type DISTRIBUTION3D --x-length 12 --x-spacing 1 --y-length 12 --y-spacing 1 --z-length 12 --z-spacing 1 "
      "--integrals idxdydz";
  const drv::Outcome full = drv::Drive(request, "", 60);
  ASSERT_EQ(full.status, 0) << full.err;
  for (const char* budget : {"1M", "3M", "5M"}) {
    SCOPED_TRACE(budget);
    const drv::Outcome r = drv::Drive(request, std::string("DAVAVI_MEMORY_BUDGET=") + budget, 60);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("zqdrive: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ran out of memory"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing partial is reported";
  }
}

}  // namespace
