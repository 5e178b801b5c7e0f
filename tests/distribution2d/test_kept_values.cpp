// Domain values a host keeps that leave a domain the blocks cannot address: on either axis, both
// passes fail with nothing emitted. Orders the equations treat alike give one system.
#include <string>

#include "distribution2d/distribution2d.h"
#include "support/host_fixture.h"
#include "support/kept_domain_values.h"

namespace {

using Road = disttest::PlacedRoad<ZQ_DISTRIBUTION2D, 2>;
const Road::Links kLinks = {&ZQ_DISTRIBUTION2D::XDOMAIN, &ZQ_DISTRIBUTION2D::YDOMAIN};
const char* const kIntegrals = "idx idy idxdy";

class KeptValues2D : public HostTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeptValues2D, RefusedByBothPasses) {
  disttest::ExpectEveryKeptValueRefused<ZQ_DISTRIBUTION2D, 2>(DISTRIBUTION2DFactory, kLinks, GetParam(), kIntegrals);
}

INSTANTIATE_TEST_SUITE_P(Axes, KeptValues2D, ::testing::Range(0, 2),
                         [](const auto& info) { return std::string(1, "xyz"[info.param]); });

class KeptOrders2D : public HostTest {};

TEST_F(KeptOrders2D, TheEquationsTreatAlike) {
  for (int axis = 0; axis < 2; ++axis)
    disttest::ExpectLargestOrderAsTwo<ZQ_DISTRIBUTION2D, 2>(DISTRIBUTION2DFactory, kLinks, axis, kIntegrals);
}

}  // namespace
