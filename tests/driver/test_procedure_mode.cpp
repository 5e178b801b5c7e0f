// The driver runs a procedure call end to end and prints what the host got.
#include <string>

#include <gtest/gtest.h>

#include "support/run_command.h"

namespace {

#ifdef ZQ_TEST_ZQDRIVE

struct DriveResult {
  int exitCode;
  std::string out;  // standard output, without white space
};

// Runs the driver through gt::Drive with false as its second argument and squeezes the output, so
// the expected texts below are written with no blanks, for example "\"status\":0".
DriveResult Drive(const std::string& arguments) {
  gt::RunResult r = gt::Drive(arguments, false);
  return {r.status, gt::Squeeze(r.output)};
}

TEST(ProcedureDriver, RunsAnInterpolationCallEndToEnd) {
  // The expected numbers agree with a residual of y minus the straight line through the first two
  // knots: at x 0.3 the line gives 3.0, and 2.5 - 3.0 is -0.5. With respect to X the derivative is
  // minus the slope of 10, and YS(3) is 0 because the third point is not used.
  const DriveResult r = Drive("--procedure INTERPOLATE --x 0.3 --xs 0,1,2 --ys 0,10,30 --n 3 --y 2.5 --json");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\"status\":0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"residuals\":[-0.5]"), std::string::npos) << r.out;
  for (const char* entry : {"{\"row\":0,\"column\":\"Y\",\"value\":1.0}", "{\"row\":0,\"column\":\"X\",\"value\":-10.0}",
                            "{\"row\":0,\"column\":\"XS(1)\",\"value\":7.0}", "{\"row\":0,\"column\":\"YS(3)\",\"value\":0.0}"})
    EXPECT_NE(r.out.find(entry), std::string::npos) << entry << " in " << r.out;
  EXPECT_NE(r.out.find("\"name\":\"[1]\""), std::string::npos) << r.out;
  // N is not among the solver variables, so it has no column and no derivative.
  EXPECT_EQ(r.out.find("\"column\":\"N\""), std::string::npos) << "n is a parameter, not a solver variable";
}

TEST(ProcedureDriver, ReportsAFailedRoutineAndBadCommandLines) {
  // With --n 1 the routine fails. The driver exits 1, reports status -1 and lists no residuals. A
  // missing --xs or a non-numeric --x is a bad command line, which exits 2.
  const DriveResult failed = Drive("--procedure INTERPOLATE --x 0.3 --xs 0,1,2 --ys 0,10,30 --n 1 --json");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.out.find("\"status\":-1"), std::string::npos) << failed.out;
  EXPECT_NE(failed.out.find("\"residuals\":[]"), std::string::npos) << failed.out;
  EXPECT_EQ(Drive("--procedure INTERPOLATE --x 0.3 --ys 0,10,30").exitCode, 2);
  EXPECT_EQ(Drive("--procedure INTERPOLATE --x abc --xs 0,1 --ys 0,1").exitCode, 2);
}

TEST(ProcedureDriver, ANonFiniteDerivativeIsAFailedCall) {
  // Knots only 1e-300 apart make the derivatives overflow. The driver must report the call as
  // failed, exit 1, and print no "inf".
  const DriveResult r = Drive("--procedure INTERPOLATE --x 1 --xs 0,1e-300 --ys 0,1 --json");
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(r.out.find("\"status\":0"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
}

#endif

}  // namespace
