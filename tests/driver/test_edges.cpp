// The driver at the edges of its input: empty arguments, the node limit against the nodes the
// domains place, section locations against the domain's length however it was given, and running
// out of address space.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "driver_support.h"

namespace {

struct Refusal {
  const char* name;
  const char* arguments;
  const char* message;  // part of what stderr says
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedAtTheEdge : public ::testing::TestWithParam<Refusal> {};

// Every line here once ran for ever or ran the default request: each must end at once.
TEST_P(RefusedAtTheEdge, EndsAtOnceWithStatus2) {
  const drv::Outcome r = drv::Drive(GetParam().arguments, "", 20);
  ASSERT_NE(r.status, drv::kTimedOut) << "the driver hung";
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

const Refusal kRefusals[] = {
    // An empty positional argument.
    {"EmptyPositionalInTheDomainMode", "--type DOMAIN '' --method BFD1", "unexpected empty argument"},
    {"EmptyPositionalIn3d", "--type DISTRIBUTION3D --x-method BFD1 '' --z-order 2", "unexpected empty argument"},
    {"EmptyPositionalInTheProcedureMode", "--procedure INTERPOLATE '' --x 1", "unexpected empty argument"},
    {"EmptyAfterAnUnknownOption", "--type DOMAIN --nosuch '' --method BFD1", "--nosuch needs a value"},
    {"EmptyAfterAFlag", "--type DOMAIN --json ''", "unexpected empty argument"},
    // An empty option value.
    {"EmptyIntegrals", "--type DISTRIBUTION1D --integrals ''", "--integrals needs a value"},
    {"EmptyAxisMethod", "--type DISTRIBUTION2D --x-method ''", "--x-method needs a value"},
    {"EmptyAxisSections", "--type DISTRIBUTION2D --x-sections ''", "--x-sections needs a value"},
    {"EmptyNodeLimit", "--type DOMAIN --max-nodes ''", "--max-nodes needs a value"},
    {"EmptyLibrary", "--type GENERICMODEL --library ''", "--library needs a value"},
    {"EmptySetting", "--type DOMAIN --set ''", "--set needs a value"},
    {"EmptyType", "--type ''", "--type needs a value"},
    {"EmptyAfterEquals", "--type DOMAIN --locations=", "--locations needs a value"},
    // The node limit, against the nodes the domains place.
    {"TwoSectionsPerAxis",
     "--type DISTRIBUTION3D --x-sections 2 --x-length 20 --x-spacing 1 --y-sections 2 --y-length 20 --y-spacing 1 "
     "--z-sections 2 --z-length 20 --z-spacing 1 --max-nodes 2200",
     "about 9.26e+03 nodes, more than --max-nodes 2200"},
    {"LongAxesUnderTheDefaultLimit",
     "--type DISTRIBUTION3D --x-sections 2 --x-length 200 --x-spacing 1 --y-sections 2 --y-length 200 --y-spacing 1 "
     "--z-sections 2 --z-length 200 --z-spacing 1",
     "about 8.12e+06 nodes, more than --max-nodes 2000000"},
    {"OneNodeBeyondTheLimit", "--type DISTRIBUTION1D --sections 10 --max-nodes 80", "about 81 nodes"},
    {"DomainOneNodeBeyondTheLimit", "--type DOMAIN --sections 10 --max-nodes 80", "about 81 nodes"},
    {"EndNodeHeldByTheHost", "--type DISTRIBUTION3D --set XDOMAIN.ENDNODE=2000000000", "more than --max-nodes"},
    // Locations against the domain's length, however it was given.
    {"LocationPastASetLength", "--type DOMAIN --set LENGTH=0.5 --locations 0,0.7", "within [0, 0.5)"},
    {"LocationAtASetLength", "--type DOMAIN --length 4 --set LENGTH=2 --locations 0,2", "within [0, 2)"},
    {"LocationPastASetAxisLength", "--type DISTRIBUTION2D --set YDOMAIN.LENGTH=0.5 --y-locations 0,0.7",
     "--y-locations must lie within [0, 0.5)"},
};

INSTANTIATE_TEST_SUITE_P(Driver, RefusedAtTheEdge, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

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
};

INSTANTIATE_TEST_SUITE_P(Driver, AcceptedAtTheEdge, ::testing::ValuesIn(kAcceptances),
                         [](const ::testing::TestParamInfo<Acceptance>& i) { return std::string(i.param.name); });

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Out of address space, wherever the allocation that fails lies (the host's blocks, its records,
// the driver's report), the run ends with status 1 and a message, never an abort.
TEST(DriverOutOfAddressSpace, EndsWithStatus1AndAMessage) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
  for (const char* limit : {"150000", "250000"}) {
    SCOPED_TRACE(limit);
    const drv::Outcome r = drv::Drive(
        "--type DISTRIBUTION3D --x-method CFD4 --x-length 40 --x-spacing 1 --y-method CFD4 --y-length 40 "
        "--y-spacing 1 --z-method CFD4 --z-length 40 --z-spacing 1 --integrals idx,idy,idz,idxdy,idxdz,idydz,idxdydz",
        std::string("ulimit -v ") + limit + ";", 60);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("zqdrive: "), std::string::npos) << r.err;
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
    EXPECT_TRUE(r.out.empty()) << "nothing partial is reported";
  }
}

}  // namespace
