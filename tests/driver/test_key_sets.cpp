// Requests whose domains hold node numbers outside the distribution's own key sets, and the index
// sets that the distribution makes itself: refused or failed, never reported as a system.
#include <gtest/gtest.h>

#include "driver_support.h"

namespace {

struct KeyCase {
  const char* name;
  const char* arguments;
  int status;
  const char* message;  // part of what stderr says
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const KeyCase kKeyCases[] = {
    // A y node far beyond the 9 x 9 grid: VALUE(0,1000) is no element of the distribution.
    {"InteriorBeyondTheEnd2D", "--type DISTRIBUTION2D --x-order 2 --set YDOMAIN.INTERIOR=1000", 1,
     "SetUpEquations failed with status -1"},
    {"InteriorBelowTheStart2D", "--type DISTRIBUTION2D --y-order 2 --set XDOMAIN.INTERIOR=-3", 1,
     "SetUpEquations failed with status -1"},
    // z keys 0 to 2 that VALUE, with z over [0 : -1], does not have.
    {"EndBeforeTheStart3D",
     "--type DISTRIBUTION3D --x-spacing 0.5 --y-spacing 0.5 --z-spacing 0.5 --set ZDOMAIN.ENDNODE=-1", 1,
     "SetUpEquations failed with status -1"},
    {"EndShortOfTheSections3D", "--type DISTRIBUTION3D --set YDOMAIN.ENDNODE=3", 1,
     "SetUpEquations failed with status -1"},
    // The internal index sets, in any case and of any dimension.
    {"ValueSet1D", "--type DISTRIBUTION1D --set ZQ_VALUE_SET1=3", 2, "ZQ_VALUE_SET1 is an index set the type makes"},
    {"LowerCaseSet2D", "--type DISTRIBUTION2D --set zq_ddx_set2=1", 2, "zq_ddx_set2 is an index set the type makes"},
    {"IntegralSet3D", "--type DISTRIBUTION3D --set ZQ_IDXDYDZ_SET3=0", 2, "is an index set the type makes"},
};

class OutsideTheKeySets : public ::testing::TestWithParam<KeyCase> {};

TEST_P(OutsideTheKeySets, NothingIsReported) {
  const drv::Outcome r = drv::Drive(GetParam().arguments);
  EXPECT_EQ(r.status, GetParam().status) << r.out << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Driver, OutsideTheKeySets, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

}  // namespace
