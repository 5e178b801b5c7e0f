// zqdrive --type DISTRIBUTION2D and DISTRIBUTION3D as a user runs them: one JSON object with
// the library, one domain per axis exactly as the domain mode prints that domain, and equations
// whose terms name the distribution's arrays by existing keys and the domains' element lengths.
// The equation checks hold for any catalogue, the empty one included.
#include <regex>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "driver_support.h"

namespace {

using Json = nlohmann::ordered_json;

const char* const kLetters[] = {"x", "y", "z"};

struct GridCase {
  const char* name;
  const char* arguments;
  int axes;
  int sections[3];
  int nodes[3];
  // The same domain through `--type DOMAIN`, one per axis.
  const char* domainArguments[3];
};
// Listed by name, so that test names stay the same from build to build.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

// Node counts: the default spacing is an eighth of a section's share of the length; a section
// takes whole elements of NUMPOLYPOINTS + 1 intervals (OCFE3: 3, so 8 intervals become 9).
const GridCase kGrids[] = {
    {"Defaults2d", "--type DISTRIBUTION2D", 2, {1, 1}, {9, 9}, {"", ""}},
    {"PerAxisOptions2d",
     "--type DISTRIBUTION2D --x-method CFD4 --x-sections 2 --x-ebc Forward --y-method OCFE3 --y-sections 3 "
     "--y-locations 0,0.2,0.7 --y-length 2 --y-spacing 0.05 --y-order 2 --integrals idx,IDXDY",
     2,
     {2, 3},
     {17, 46},  // y: 0.2, 0.5 and 1.3 at 0.05 give 4, 10 and 26 intervals, rounded up to 6, 12, 27
     {"--method CFD4 --sections 2", "--method OCFE3 --sections 3 --locations 0,0.2,0.7 --length 2 --spacing 0.05"}},
    {"DomainSettings2d", "--type DISTRIBUTION2D --set YDOMAIN.NUMSECTIONS=2 --set XDOMAIN.DISCRETIZATIONMETHOD=ocfe3",
     2, {1, 2}, {10, 17}, {"--method OCFE3", "--sections 2"}},
    {"Defaults3d", "--type DISTRIBUTION3D", 3, {1, 1, 1}, {9, 9, 9}, {"", "", ""}},
    {"PerAxisOptions3d",
     "--type DISTRIBUTION3D --x-spacing 0.5 --y-method OCFE3 --y-ebc Forward --z-sections 2 --z-length 3 --z-order 2 "
     "--integrals idz,idxdydz,idxdz",
     3,
     {1, 1, 2},
     {3, 10, 17},
     {"--spacing 0.5", "--method OCFE3", "--sections 2 --length 3"}},
    {"DomainSettings3d", "--type DISTRIBUTION3D --set ZDOMAIN.NUMSECTIONS=2 --set XDOMAIN.LENGTH=2 --integrals None", 3,
     {1, 1, 2}, {9, 9, 17}, {"--set LENGTH=2", "", "--set NUMSECTIONS=2"}},
};

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : object.items()) keys.push_back(k);
  return keys;
}

// The arrays a term of a distribution over `axes` domains may name.
const std::set<std::string>& ArrayNames(int axes) {
  static const std::set<std::string> two = {"VALUE", "DDX", "DDY", "D2DX2", "D2DY2", "IDX", "IDY", "IDXDY"};
  static const std::set<std::string> three = {"VALUE", "DDX",   "DDY",   "DDZ",   "D2DX2", "D2DY2",  "D2DZ2",
                                              "IDX",   "IDY",   "IDZ",   "IDXDY", "IDXDZ", "IDYDZ", "IDXDYDZ"};
  return axes == 2 ? two : three;
}

// Why `term` is not a name a distribution over the domains `domains` may use, or "".
std::string Misnamed(const std::string& term, const Json& domains, int axes) {
  static const std::regex element(R"(([A-Z0-9]+)\((\d+)(?:,(\d+))?(?:,(\d+))?\))");
  static const std::regex length(R"(([XYZ])DOMAIN\.SECTION\((\d+)\)\.ELEMENTLENGTH)");
  std::smatch m;
  if (std::regex_match(term, m, length)) {
    const int axis = m[1].str()[0] - 'X';
    if (axis >= axes) return "a domain the distribution does not have";
    const long section = std::stol(m[2]);
    const auto count = static_cast<long>(domains.at(kLetters[axis]).at("sections").size());
    return section >= 1 && section <= count ? "" : "a section the domain does not have";
  }
  if (!std::regex_match(term, m, element)) return "neither an element nor an element length";
  if (!ArrayNames(axes).count(m[1])) return "not an array of the distribution";
  for (int a = 0; a < 3; ++a) {
    const bool present = m[static_cast<std::size_t>(a) + 2].matched;
    if (present != (a < axes)) return "not one key per axis";
    if (!present) continue;
    const long key = std::stol(m[static_cast<std::size_t>(a) + 2]);
    if (key >= static_cast<long>(domains.at(kLetters[a]).at("nodes").size())) return "a key beyond the axis's nodes";
  }
  return "";
}

class DistributionMode : public ::testing::TestWithParam<GridCase> {};

TEST_P(DistributionMode, OneObjectWithEachAxisDomainAndWellNamedEquations) {
  const GridCase& c = GetParam();
  const drv::Outcome r = drv::Drive(std::string(c.arguments) + " --json");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json doc = Json::parse(r.out);
  EXPECT_EQ(Keys(doc), (std::vector<std::string>{"library", "domains", "equations"})) << r.out;
  const Json& domains = doc.at("domains");
  ASSERT_EQ(Keys(domains), std::vector<std::string>(kLetters, kLetters + c.axes)) << r.out;

  for (int a = 0; a < c.axes; ++a) {
    SCOPED_TRACE(std::string("axis ") + kLetters[a]);
    const Json& domain = domains.at(kLetters[a]);
    EXPECT_EQ(Keys(domain), (std::vector<std::string>{"nodes", "sections"}));
    EXPECT_EQ(domain.at("sections").size(), static_cast<std::size_t>(c.sections[a])) << domain.dump();
    EXPECT_EQ(domain.at("nodes").size(), static_cast<std::size_t>(c.nodes[a])) << domain.dump();
    // The axis's domain is the one the domain mode builds from the same options, node for node
    // and bit for bit.
    const drv::Outcome alone = drv::Drive(std::string("--type DOMAIN --json ") + c.domainArguments[a]);
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(domain, Json::parse(alone.out).at("domain"));
  }

  for (const Json& e : doc.at("equations")) {
    SCOPED_TRACE(e.dump());
    ASSERT_EQ(Keys(e), (std::vector<std::string>{"name", "group", "index", "nonzeros", "residual", "stream"}));
    EXPECT_TRUE(std::regex_match(e.at("name").get<std::string>(), std::regex(R"(ZQ_Eqn[1-9]\d*)")));
    std::set<std::string> declared;
    for (const Json& term : e.at("nonzeros")) {
      declared.insert(term.get<std::string>());
      EXPECT_EQ(Misnamed(term.get<std::string>(), domains, c.axes), "") << term;
    }
    // The residual uses no term the structure pass left out of the pattern.
    for (const Json& token : e.at("stream")) {
      if (!token.contains("var")) continue;
      EXPECT_TRUE(declared.count(token.at("var").get<std::string>())) << token;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Driver, DistributionMode, ::testing::ValuesIn(kGrids),
                         [](const ::testing::TestParamInfo<GridCase>& i) { return std::string(i.param.name); });

TEST(DistributionModeTerms, NamesOutsideTheGridAreCaught) {
  const Json domains = Json::parse(R"({"x": {"nodes": [0, 1], "sections": [{}]},
                                       "y": {"nodes": [0, 0.5, 1], "sections": [{}, {}]}})");
  EXPECT_EQ(Misnamed("VALUE(1,2)", domains, 2), "");
  EXPECT_EQ(Misnamed("YDOMAIN.SECTION(2).ELEMENTLENGTH", domains, 2), "");
  EXPECT_NE(Misnamed("VALUE(2,0)", domains, 2), "");
  EXPECT_NE(Misnamed("VALUE(1)", domains, 2), "");
  EXPECT_NE(Misnamed("DDZ(0,0)", domains, 2), "");
  EXPECT_NE(Misnamed("ZDOMAIN.SECTION(1).ELEMENTLENGTH", domains, 2), "");
  EXPECT_NE(Misnamed("XDOMAIN.SECTION(2).ELEMENTLENGTH", domains, 2), "");
}

TEST(DistributionModeText, ReadableWithTheDomainsByAxis) {
  const drv::Outcome r = drv::Drive("--type DISTRIBUTION3D --x-spacing 0.5 --z-sections 2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("domains:\n  x:\n    nodes (3):\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  z:\n    nodes (17):\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("sections (2):"), std::string::npos) << r.out;
}

TEST(DistributionModeIntegrals, NoneAskedNoIntegralTermAppears) {
  for (const char* type : {"DISTRIBUTION2D", "DISTRIBUTION3D"}) {
    const drv::Outcome r = drv::Drive(std::string("--type ") + type + " --x-spacing 0.5 --integrals none --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    for (const Json& e : doc.at("equations"))
      for (const Json& term : e.at("nonzeros"))
        EXPECT_NE(term.get<std::string>().rfind("ID", 0), 0u) << type << ": " << e.dump();
  }
}

}  // namespace
