// Whole requests through the real driver with the N-th host allocation failing, for N = 1, 2, ...
// until the request completes: every run either completes with the full result or exits with
// status 1 and a message; no crash, no leak (sanitizer build), no partial result as success.
#include <gtest/gtest.h>

#include "driver_support.h"

namespace {

struct SweepCase {
  const char* name;
  const char* arguments;
};
// Listed by name, so that test names stay the same from build to build.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }


class AllocationSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(AllocationSweep, EveryFailurePositionEndsCleanly) {
  const SweepCase& c = GetParam();
  const drv::Outcome full = drv::Drive(c.arguments);
  ASSERT_EQ(full.status, 0) << full.err;
  ASSERT_FALSE(full.out.empty());

  std::vector<long> partialSuccesses;
  for (long n = 1;; ++n) {
    ASSERT_LT(n, 100000) << "the request never completed";
    const drv::Outcome r = drv::Drive(c.arguments, "DAVAVI_FAIL_ALLOCATION=" + std::to_string(n));
    SCOPED_TRACE("failing allocation " + std::to_string(n) + "\n" + r.err);
    ASSERT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status << " (-1: a signal)";
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos);
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos);
    if (r.status == 1) {
      EXPECT_NE(r.err.find("zqdrive: "), std::string::npos) << "a failure says why";
    } else if (r.out != full.out) {
      partialSuccesses.push_back(n);
    }
    if (r.err.find("was not reached") != std::string::npos) {
      EXPECT_EQ(r.status, 0);
      break;
    }
  }
  EXPECT_TRUE(partialSuccesses.empty()) << partialSuccesses.size() << " failure positions (first "
                                        << (partialSuccesses.empty() ? 0 : partialSuccesses.front())
                                        << ") report a partial result as success";
}

const SweepCase kCases[] = {
    {"GenericModel", "--type GENERICMODEL --json"},
    {"Connection", "--type CONNECTION"},
    {"SectionDataModel", "--type SECTIONDATAMODEL --json"},
    {"Domain", "--type DOMAIN --json"},
    {"DomainThreeSections", "--type DOMAIN --method OCFE3 --sections 3 --locations 0,0.2,0.7"},
    {"LengthDomain", "--type LENGTHDOMAIN"},
    {"AngleDomain", "--type ANGLEDOMAIN --json"},
    {"Distribution1d", "--type DISTRIBUTION1D --method CFD4 --order 2 --integrals idx --json"},
    {"Distribution2d",
     "--type DISTRIBUTION2D --x-method CFD2 --x-spacing 0.5 --x-order 2 --y-method OCFE2 --y-spacing 0.5 --y-order 2 "
     "--y-ebc Forward --integrals idx,idxdy --json"},
    {"Distribution3d",
     "--type DISTRIBUTION3D --x-spacing 0.5 --y-spacing 0.5 --z-method CFD2 --z-spacing 0.5 --z-order 2 "
     "--integrals idz,idxdydz --json"},
    {"Interpolate", "--procedure INTERPOLATE --x 0.3 --xs 0,1,2 --ys 0,10,30 --n 3 --y 2.5 --json"},
};

INSTANTIATE_TEST_SUITE_P(Modes, AllocationSweep, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SweepCase>& i) { return std::string(i.param.name); });

}  // namespace
