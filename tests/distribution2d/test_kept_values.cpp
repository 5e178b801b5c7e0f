// Domain values a host keeps that leave a domain the blocks cannot address: on either axis, both
// passes fail with nothing emitted. Orders the equations treat alike give one system.
#include <string>

#include "distribution2d/distribution2d.h"
#include "support/host_fixture.h"
#include "support/kept_domain_values.h"

namespace {

KEPT_VALUE_TESTS(2D, ZQ_DISTRIBUTION2D, 2, DISTRIBUTION2DFactory, "idx idy idxdy", &ZQ_DISTRIBUTION2D::XDOMAIN, &ZQ_DISTRIBUTION2D::YDOMAIN)

}  // namespace
