// Domain values a host keeps that leave a domain the blocks cannot address: on any axis, both
// passes fail with nothing emitted. Orders the equations treat alike give one system.
#include <string>

#include "distribution3d/distribution3d.h"
#include "support/host_fixture.h"
#include "support/kept_domain_values.h"

namespace {

using Road = disttest::PlacedRoad<ZQ_DISTRIBUTION3D, 3>;
const Road::Links kLinks = {&ZQ_DISTRIBUTION3D::XDOMAIN, &ZQ_DISTRIBUTION3D::YDOMAIN, &ZQ_DISTRIBUTION3D::ZDOMAIN};
const char* const kIntegrals = "idx idy idz idxdy idxdz idydz idxdydz";

class KeptValues3D : public HostTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeptValues3D, RefusedByBothPasses) {
  disttest::ExpectEveryKeptValueRefused<ZQ_DISTRIBUTION3D, 3>(DISTRIBUTION3DFactory, kLinks, GetParam(), kIntegrals);
}

INSTANTIATE_TEST_SUITE_P(Axes, KeptValues3D, ::testing::Range(0, 3),
                         [](const auto& info) { return std::string(1, "xyz"[info.param]); });

class KeptOrders3D : public HostTest {};

TEST_F(KeptOrders3D, TheEquationsTreatAlike) {
  for (int axis = 0; axis < 3; ++axis)
    disttest::ExpectLargestOrderAsTwo<ZQ_DISTRIBUTION3D, 3>(DISTRIBUTION3DFactory, kLinks, axis, kIntegrals);
}

}  // namespace
