// Domain values that the host keeps although no domain's assignments would make them: the index
// sets and both passes agree on them, as over three domains.
#include <climits>

#include "dist2d_support.h"
#include "support/bound_keys.h"
#include "support/host_fixture.h"

namespace {

using disttest::Held;
using disttest::HeldCase;

// Each axis 0..2 with inner node 1, second order.
const HeldCase kCases[] = {
    {"NothingHeld", 0, Held::EndNode, 2, "0 1 2", true},
    {"YEndAtIntMin", 1, Held::EndNode, INT_MIN, "0", false},
    {"XEndBeforeNodeZero", 0, Held::EndNode, -1, "", false},
    {"YEndBeyondTheSections", 1, Held::EndNode, 4, "0 1 2 3 4", false},
    {"YInnerNodeBeyondTheEnd", 1, Held::Interior, 1000, "0 1 2", false},
    {"XSectionBaseAtIntMin", 0, Held::FirstBase, INT_MIN, "0 1 2", false},
};

class HeldValues2D : public HostTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldValues2D, SetsAndPassesAgree) {
  const HeldCase& c = GetParam();
  const disttest::AxisData axis = disttest::Axis("BFD1", {1.0}, 2, "Backward", 2);
  d2test::Road road(axis, axis, "idx idy idxdy");
  ZQ_DISTRIBUTION2D& d = road.Dist();
  ZQ_DOMAIN& dom = c.axis == 0 ? road.XData().Domain() : road.YData().Domain();
  std::vector<ZQ_Matrix*> arrays = {&*d.VALUE, &d.DDX, &d.DDY, &d.D2DX2, &d.D2DY2, &d.IDX, &d.IDY, &d.IDXDY};
  disttest::ExpectSetsAndPassesAgree(road, c, dom, c.axis == 0 ? d.ZQ_VALUE_SET1 : d.ZQ_VALUE_SET2, arrays,
                                     [](ZQ_Matrix* a, int k) -> const SUValue& {
                                       return static_cast<ZQ_BASE_II*>(a)->m_KeySets[k];
                                     });
  // The closed y node set of the second x derivative lies within the y nodes.
  if (c.field == Held::Interior) {
    EXPECT_EQ(disttest::MembersOf(d.ZQ_D2DX2_SET2.v()), "0 2");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldValues2D, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
