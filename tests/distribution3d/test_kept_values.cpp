// Domain values a host keeps that leave a domain the blocks cannot address: on any axis, both
// passes fail with nothing emitted. Orders the equations treat alike give one system.
#include <climits>
#include <string>

#include "distribution3d/distribution3d.h"
#include "support/host_fixture.h"
#include "support/kept_domain_values.h"

namespace {

using Road = disttest::PlacedRoad<ZQ_DISTRIBUTION3D, 3>;
const Road::Links kLinks = {&ZQ_DISTRIBUTION3D::XDOMAIN, &ZQ_DISTRIBUTION3D::YDOMAIN, &ZQ_DISTRIBUTION3D::ZDOMAIN};
const char* const kIntegrals = "idx idy idz idxdy idxdz idydz idxdydz";

class KeptValues3D : public HostTest, public ::testing::WithParamInterface<int> {};

// Every value of the table, kept on the axis of the parameter.
TEST_P(KeptValues3D, RefusedByBothPasses) {
  const int axis = GetParam();
  for (const disttest::KeptValue& kept : disttest::KeptValues()) {
    SCOPED_TRACE(kept.name);
    Road road(DISTRIBUTION3DFactory, kLinks, axis, kept, kIntegrals);
    EXPECT_EQ(road.DomainStatus() < 0, kept.domainFails);
    disttest::ExpectRefusedWithNothingEmitted(road);
  }
}

INSTANTIATE_TEST_SUITE_P(Axes, KeptValues3D, ::testing::Range(0, 3),
                         [](const auto& info) { return std::string(1, "xyz"[info.param]); });

// An order of 2 or more is one order to the equations: the largest int, kept on any axis, gives the
// system of 2.
class KeptOrders3D : public HostTest {};

TEST_F(KeptOrders3D, TheEquationsTreatAlike) {
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    auto order = [](int hod) {
      return disttest::KeptValue{
          "", "OCFE3", 2, [hod](ZQ_DOMAIN& d) { davavi_test::UserSetInt(d.HIGHESTORDERDERIVATIVE, hod); }, false};
    };
    Road two(DISTRIBUTION3DFactory, kLinks, axis, order(2), kIntegrals);
    two.Passes();
    disttest::ExpectPassesAgree(two);
    ASSERT_FALSE(two.Expressions().empty());
    Road most(DISTRIBUTION3DFactory, kLinks, axis, order(INT_MAX), kIntegrals);
    most.Passes();
    disttest::ExpectPassesAgree(most);
    EXPECT_EQ(most.System(), two.System());
  }
}

}  // namespace
