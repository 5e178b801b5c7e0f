// Domain values that the host keeps although no domain's assignments would make them: an end node
// at INT_MIN, before node 0, short of or beyond the sections; inner nodes off the grid; a section
// starting at INT_MIN or running past the end. The index sets and both passes agree on them.
#include <climits>

#include "dist3d_support.h"
#include "support/host_fixture.h"
#include "support/bound_keys.h"

namespace {

using disttest::Held;
using disttest::HeldCase;

// Each axis 0..2 with inner node 1 (second order, so the closed node sets are walked).
const HeldCase kCases[] = {
    {"NothingHeld", 1, Held::EndNode, 2, "0 1 2", true},
    {"YEndAtIntMin", 1, Held::EndNode, INT_MIN, "0", false},
    {"ZEndAtIntMin", 2, Held::EndNode, INT_MIN, "0", false},
    {"XEndAtIntMin", 0, Held::EndNode, INT_MIN, "0", false},
    {"ZEndBeforeNodeZero", 2, Held::EndNode, -1, "", false},
    {"YEndShortOfTheSections", 1, Held::EndNode, 1, "0 1", false},
    {"YEndBeyondTheSections", 1, Held::EndNode, 4, "0 1 2 3 4", false},
    {"ZEndAtIntMax", 2, Held::EndNode, INT_MAX, "", false},
    {"YInnerNodeBeyondTheEnd", 1, Held::Interior, 1000, "0 1 2", false},
    {"ZInnerNodeBelowNodeZero", 2, Held::Interior, -3, "0 1 2", false},
    {"XSectionBaseAtIntMin", 0, Held::FirstBase, INT_MIN, "0 1 2", false},
    {"YSectionPastTheEnd", 1, Held::FirstNodeCount, 1000, "0 1 2", false},
};

class HeldValues3D : public HostTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldValues3D, SetsAndPassesAgree) {
  const HeldCase& c = GetParam();
  const disttest::AxisData axis = disttest::Axis("BFD1", {1.0}, 2, "Backward", 2);
  d3test::Road road(axis, axis, axis);
  ZQ_DISTRIBUTION3D& d = road.Dist();
  ZQ_External<ZQ_DOMAIN>* doms[3] = {&d.XDOMAIN, &d.YDOMAIN, &d.ZDOMAIN};
  const ZQ_Set* valueSets[3] = {&d.ZQ_VALUE_SET1, &d.ZQ_VALUE_SET2, &d.ZQ_VALUE_SET3};
  std::vector<ZQ_Matrix*> arrays = {static_cast<ZQ_DISTRIBUTION3D::Values*>(d.VALUE.VirtualLink()),
                                    &d.DDX, &d.DDY, &d.DDZ, &d.D2DX2, &d.D2DY2, &d.D2DZ2, &d.IDX, &d.IDY,
                                    &d.IDZ, &d.IDXDY, &d.IDXDZ, &d.IDYDZ, &d.IDXDYDZ};
  disttest::ExpectSetsAndPassesAgree(road, c, **doms[c.axis], *valueSets[c.axis], arrays,
                                     [](ZQ_Matrix* a, int k) -> const SUValue& {
                                       return static_cast<ZQ_BASE_III*>(a)->m_KeySets[k];
                                     });
  // The closed node sets of the second-derivative keys lie within the axis's own nodes.
  if (c.field == Held::Interior) {
    EXPECT_EQ(disttest::MembersOf((c.axis == 1 ? d.ZQ_D2DX2_SET2 : d.ZQ_D2DX2_SET3).v()), "0 2");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldValues3D, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
