// zqdrive --type DOMAIN as a user runs it: options as values the host keeps, one run of the
// assignments, the sections and nodes printed, malformed options refused.
#include <string>

#include <gtest/gtest.h>

#include "support/run_command.h"

#ifdef ZQ_TEST_ZQDRIVE

namespace {

// Runs the driver in DOMAIN mode and checks what it prints: the default domain as JSON, user
// options turned into sections and nodes, the same in readable text, and malformed options refused
// with a message. Each test goes through the local Drive, which keeps the exit status and the
// captured output.
struct Result {
  int status = -1;
  std::string out;
};

// Standard output only, unless the errors are asked for.
Result Drive(const std::string& arguments, bool withErrors = false) {
  // The refusal tests ask for the errors so that the expected message can be looked for in the
  // output.
  gt::RunResult r = gt::Drive(arguments, withErrors);
  return {r.status, r.output};
}

using gt::Squeeze;

}  // namespace

// The default is one section of length 1 with eight elements of 0.125, so the nodes run from 0 to
// 1.
TEST(DomainDriver, DefaultDomainAsJson) {
  const Result r = Drive("--type DOMAIN --json");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(Squeeze(r.out).find("\"domain\":{\"nodes\":[0.0,0.125,0.25,0.375,0.5,0.625,0.75,0.875,1.0],"
                                "\"sections\":[{\"BASE\":0,\"NODECOUNT\":8,\"NUMELEMENTS\":8,\"ELEMENTLENGTH\":0.125}]}"),
            std::string::npos)
      << r.out;
}

TEST(DomainDriver, OptionsBecomeUserValuesAndOneRunNumbersEverySection) {
  const Result r = Drive("--type domain --method OCFE3 --sections 3 --locations 0,0.2,0.7 --length 2 --spacing 0.05 --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string s = Squeeze(r.out);
  // Lengths 0.2, 0.5 and 1.3 at spacing 0.05: 4, 10 and 26 intervals, rounded up to whole
  // elements of three intervals.
  EXPECT_NE(s.find("\"sections\":[{\"BASE\":0,\"NODECOUNT\":6,\"NUMELEMENTS\":2,\"ELEMENTLENGTH\":0.1"),
            std::string::npos)
      << r.out;
  // Each BASE is the previous BASE plus its NODECOUNT (0, 0+6, 6+12=18), and ELEMENTLENGTH is the
  // section's length over its elements: 0.2/2=0.1, 0.5/4=0.125, 1.3/9≈0.1444.
  EXPECT_NE(s.find("{\"BASE\":6,\"NODECOUNT\":12,\"NUMELEMENTS\":4,\"ELEMENTLENGTH\":0.125},"
                   "{\"BASE\":18,\"NODECOUNT\":27,\"NUMELEMENTS\":9,\"ELEMENTLENGTH\":0.1444"),
            std::string::npos)
      << r.out;
  EXPECT_NE(s.find("\"nodes\":[0.0,"), std::string::npos);
  // The last node is expected just short of the length 2, so only its printed prefix is matched.
  EXPECT_NE(s.find(",1.99999999999999"), std::string::npos);

  const Result text = Drive("--type DOMAIN --method CFD4 --sections 2");
  ASSERT_EQ(text.status, 0) << text.out;
  // The two sections take eight intervals each, giving 8+8+1 = 17 nodes.
  EXPECT_NE(text.out.find("nodes (17)"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("sections (2)"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("ELEMENTLENGTH"), std::string::npos) << text.out;
}

TEST(DomainDriver, MalformedOptionsAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"--method XYZ", "unknown discretisation method 'XYZ'"},
      {"--sections 0", "--sections"},
      {"--sections 2x", "--sections"},
      {"--locations 0,zero", "--locations"},
      {"--locations 0,0.5 --sections 3", "2 locations for 3 sections"},
      {"--locations 0.5,0.2", "must increase"},
      {"--length 0", "--length"},
      {"--spacing inf", "--spacing"},
      {"--spacing", "needs a value"},
  };
  // Only a nonzero status is required, and the message need only appear somewhere in the output.
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(arguments);
    const Result r = Drive(std::string("--type DOMAIN ") + arguments, true);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
  }
}

#endif
