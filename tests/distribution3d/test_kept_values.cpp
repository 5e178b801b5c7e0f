// Domain values a host keeps that leave a domain the blocks cannot address: on any axis, both
// passes fail with nothing emitted. Orders the equations treat alike give one system.
#include <string>

#include "distribution3d/distribution3d.h"
#include "support/host_fixture.h"
#include "support/kept_domain_values.h"

namespace {

KEPT_VALUE_TESTS(3D, ZQ_DISTRIBUTION3D, 3, DISTRIBUTION3DFactory, "idx idy idz idxdy idxdz idydz idxdydz", &ZQ_DISTRIBUTION3D::XDOMAIN, &ZQ_DISTRIBUTION3D::YDOMAIN, &ZQ_DISTRIBUTION3D::ZDOMAIN)

}  // namespace
