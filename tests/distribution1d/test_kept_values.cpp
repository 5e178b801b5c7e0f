// Domain values a host keeps that leave a domain the blocks cannot address: on its axis, both
// passes fail with nothing emitted. Orders the equations treat alike give one system.
#include <string>

#include "distribution1d/distribution1d.h"
#include "support/host_fixture.h"
#include "support/kept_domain_values.h"

namespace {

using Road = disttest::PlacedRoad<ZQ_DISTRIBUTION1D, 1>;
const Road::Links kLinks = {&ZQ_DISTRIBUTION1D::XDOMAIN};
const char* const kIntegrals = "idx";

class KeptValues1D : public HostTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeptValues1D, RefusedByBothPasses) {
  disttest::ExpectEveryKeptValueRefused<ZQ_DISTRIBUTION1D, 1>(DISTRIBUTION1DFactory, kLinks, GetParam(), kIntegrals);
}

INSTANTIATE_TEST_SUITE_P(Axes, KeptValues1D, ::testing::Range(0, 1),
                         [](const auto& info) { return std::string(1, "xyz"[info.param]); });

class KeptOrders1D : public HostTest {};

TEST_F(KeptOrders1D, TheEquationsTreatAlike) {
  for (int axis = 0; axis < 1; ++axis)
    disttest::ExpectLargestOrderAsTwo<ZQ_DISTRIBUTION1D, 1>(DISTRIBUTION1DFactory, kLinks, axis, kIntegrals);
}

}  // namespace
