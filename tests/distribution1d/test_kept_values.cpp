// Domain values a host keeps that leave a domain the blocks cannot address: on its axis, both
// passes fail with nothing emitted. Orders the equations treat alike give one system.
#include <string>

#include "distribution1d/distribution1d.h"
#include "support/host_fixture.h"
#include "support/kept_domain_values.h"

namespace {

KEPT_VALUE_TESTS(1D, ZQ_DISTRIBUTION1D, 1, DISTRIBUTION1DFactory, "idx", &ZQ_DISTRIBUTION1D::XDOMAIN)

}  // namespace
