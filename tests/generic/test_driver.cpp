// The driver as a user runs it: the seven types of this subsystem, JSON and readable output, and
// clear refusals.
#include <string>

#include <gtest/gtest.h>

#include "run_support.h"

#ifdef ZQ_TEST_ZQDRIVE

namespace {

// The argument string is appended unquoted, so the shell splits it into words; only the driver's
// path is quoted.
gt::RunResult Drive(const std::string& arguments) {
  return gt::Run(gt::Quote(ZQ_TEST_ZQDRIVE) + " " + arguments);
}

struct DriveCase {
  const char* type;
  std::vector<std::string> inOrder;  // fragments of the JSON report, in this order
};

TEST(Driver, PrintsTheRegistrationsOfEachCreatableTypeAsJson) {
  const DriveCase cases[] = {
      {"GENERICMODEL",
       {"\"name\": \"USERNOTES\"", "\"name\": \"COMPONENTLIST\"", "\"name\": \"INPUTSIGNAL\"", "\"direction\": 4",
        "UnsetIsToBeExported", "\"name\": \"OUTPUTSIGNAL\"", "\"direction\": 8", "UnsetIsToBeExported"}},
      {"GENERICSTREAM",
       {"\"ZQ_UNCONNECTABLEINPUT\"", "\"ZQ_UNCONNECTABLEOUTPUT\"", "\"INPUTSIGNAL\"", "\"OUTPUTSIGNAL\""}},
      {"GENERICSTRUCTURE", {"\"USERNOTES\"", "\"COMPONENTLIST\"", "\"SetUpEquations\": 0"}},
      {"GENERICCONTROLSIGNAL", {"\"SOURCE\"", "UnsetIsToBeExported", "\"DEST\"", "UnsetIsToBeExported"}},
      {"CONTROLSIGNAL", {"Model CONTROLSIGNAL\\tV11", "\"SOURCE\"", "\"DEST\""}},
      {"GENERICCONNECTION", {"\"SOURCE\"", "HostPortType(4)", "\"DEST\"", "HostPortType(4)"}},
      {"CONNECTION", {"\"creation function\": \"CONNECTIONFactory\"", "\"USERNOTES\"", "\"SOURCE\"",
                      "HostPortType(4)", "\"DEST\""}},
  };
  // Each fragment is searched from the end of the previous match. This checks their order in the
  // report, not only their presence; for example, INPUTSIGNAL's direction 4 must come before
  // OUTPUTSIGNAL's name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    gt::RunResult r = Drive(std::string("--type ") + c.type + " --json");
    ASSERT_EQ(r.status, 0) << r.output;
    // The merged output must begin with the brace, so nothing is printed ahead of the JSON, not
    // even on stderr.
    ASSERT_EQ(r.output.front(), '{') << r.output;
    std::size_t at = 0;
    for (const std::string& fragment : c.inOrder) {
      at = r.output.find(fragment, at);
      ASSERT_NE(at, std::string::npos) << fragment << "\n" << r.output;
      at += fragment.size();
    }
    EXPECT_EQ(r.output.find("\"description\": \""), std::string::npos) << "no property has a description";
  }
}

TEST(Driver, ReadableOutputAndUserSettings) {
  // The type is given in mixed case yet reported as GENERICMODEL, and setting USERNOTES on the
  // command line must succeed.
  gt::RunResult r = Drive("--type genericModel --set USERNOTES=hello");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("type: GENERICMODEL"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("registrations (4):"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("OUTPUTSIGNAL"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("output"), std::string::npos) << r.output;
}

// Each refusal exits with status 2 and names its problem. GENERICPORT is a known type with no
// creation function, and an empty command line prints the usage text.
TEST(Driver, RefusesUnknownTypesAndOptionsClearly) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--type NOSUCHTYPE", "unknown type 'NOSUCHTYPE'"},
      {"--type GENERICPORT", "no creation function GENERICPORTFactory"},
      {"--type GENERICMODEL --frobnicate", "unknown option --frobnicate"},
      {"--type GENERICMODEL --set NOPE=1", "no property named NOPE"},
      {"--type GENERICMODEL --a x", "--a needs an integer"},
      {"--procedure NOSUCHPROC", "unknown procedure"},
      {"", "usage:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    gt::RunResult r = Drive(c.arguments);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  // A library that cannot be loaded is a separate failure and exits with 1, not 2.
  gt::RunResult r = Drive("--library /nonexistent/libzqmodels.so --type GENERICMODEL");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("cannot load the model library"), std::string::npos) << r.output;
}

}  // namespace

#endif
