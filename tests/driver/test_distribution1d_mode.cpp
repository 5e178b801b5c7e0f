// zqdrive --type DISTRIBUTION1D as a user runs it: the road of one request, printed readably or
// as exactly the documented JSON object; malformed options refused.
#include <string>

#include <gtest/gtest.h>

#include "support/run_command.h"

#ifdef ZQ_TEST_ZQDRIVE

namespace {

struct Result {
  int status = -1;
  std::string out;
};

Result Drive(const std::string& arguments) {
  gt::RunResult r = gt::Drive(arguments);
  return {r.status, r.output};
}

using gt::Squeeze;

TEST(Dist1dDriver, JsonShape) {
  const Result r = Drive("--type DISTRIBUTION1D --integrals idx --order 2 --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string s = Squeeze(r.out);
  // One object with the library, the domain and the equations, nothing else.
  ASSERT_EQ(s.rfind("{\"library\":\"", 0), 0u) << r.out;
  const std::size_t domain = s.find("\",\"domain\":");
  ASSERT_NE(domain, std::string::npos) << r.out;
  EXPECT_EQ(s.find("\","), domain) << "the library is the first member, the domain the second";
  const std::string rest =
      "\"domain\":{\"nodes\":[0.0,0.125,0.25,0.375,0.5,0.625,0.75,0.875,1.0],"
      "\"sections\":[{\"BASE\":0,\"NODECOUNT\":8,\"NUMELEMENTS\":8,\"ELEMENTLENGTH\":0.125}]},"
      "\"equations\":[{\"name\":\"ZQ_Eqn1\",\"group\":1,\"index\":0,\"nonzeros\":[\"IDX(0)\"],"
      "\"residual\":\"unary(IDX(0))\",\"stream\":[{\"op\":\"unary\"},{\"var\":\"IDX(0)\"}]},"
      "{\"name\":\"ZQ_Eqn2\",\"group\":2,\"index\":1,"
      "\"nonzeros\":[\"DDX(0)\",\"XDOMAIN.SECTION(1).ELEMENTLENGTH\",\"VALUE(0)\",\"VALUE(1)\"],"
      "\"residual\":\"((DDX(0)*XDOMAIN.SECTION(1).ELEMENTLENGTH)+(VALUE(0)-VALUE(1)))\","
      "\"stream\":[{\"op\":\"add\"},{\"op\":\"multiply\"},{\"var\":\"DDX(0)\"},"
      "{\"var\":\"XDOMAIN.SECTION(1).ELEMENTLENGTH\"},{\"op\":\"subtract\"},{\"var\":\"VALUE(0)\"},"
      "{\"var\":\"VALUE(1)\"}]},";
  EXPECT_EQ(s.compare(domain + 2, rest.size(), rest), 0) << r.out;
  EXPECT_EQ(s.back(), '}');
  // An integer term of a second difference and a real term of an integral.
  EXPECT_NE(s.find("{\"name\":\"ZQ_Eqn4\",\"group\":2,\"index\":10,\"nonzeros\":[\"D2DX2(1)\","), std::string::npos);
  EXPECT_NE(s.find("{\"int\":2},{\"var\":\"VALUE(1)\"}"), std::string::npos);
  EXPECT_NE(s.find("{\"real\":0.5},{\"var\":\"VALUE(0)\"}"), std::string::npos);
}

TEST(Dist1dDriver, ReadableWithUserValues) {
  const Result r = Drive("--type DISTRIBUTION1D --method OCFE3 --sections 2 --locations 0,0.4 --ebc forward --order 2");
  ASSERT_EQ(r.status, 0) << r.out;
  // The domain-end template first, then collocation; the Forward element boundary at the
  // junction of the two sections is written.
  EXPECT_NE(r.out.find("ZQ_Eqn75"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("((DDX(1) * XDOMAIN.SECTION(1).ELEMENTLENGTH) + ((0.73205 * VALUE(3))"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ZQ_Eqn84"), std::string::npos) << "no integrals unless asked for";
}

TEST(Dist1dDriver, MalformedOptions) {
  for (const char* bad : {"--ebc Sideways", "--order two", "--method XYZ", "--sections 0", "--locations 0,0.5,0.2"}) {
    const Result r = Drive(std::string("--type DISTRIBUTION1D ") + bad);
    EXPECT_EQ(r.status, 2) << bad << ": " << r.out;
    EXPECT_NE(r.out.find("zqdrive:"), std::string::npos) << bad;
  }
}

}  // namespace

#endif
