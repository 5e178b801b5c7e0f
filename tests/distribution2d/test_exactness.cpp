// Exactness of every template: with VALUE a polynomial in x and y at the exact node positions,
// the derivatives and integral arrays its derivatives and interval integrals, each recorded
// residual vanishes up to the degree its nodes promise along its own axis (whatever the degree
// along the other one) and not one degree higher. Collocation constants carry four or five
// decimals, so each such template is held to what its own printed digits leave.
#include <map>
#include <string>
#include <vector>

#include "dist2d_support.h"
#include "distribution2d/catalogue2d.h"
#include "support/case_names.h"
#include "support/host_fixture.h"
#include "support/stencils.h"

namespace {

using d2test::MethodBlock;
using disttest::Axis;
using disttest::AxisData;

class Exactness : public HostTest, public ::testing::WithParamInterface<MethodBlock> {};

// One section along one axis and three unequal ones along the other, both ways round, and two
// equal sections on both (the formulas across a junction at one spacing); both element boundary
// conditions, first and second derivatives.
TEST_P(Exactness, EveryTemplateToTheDegreeOfItsNodes) {
  const MethodBlock block = GetParam();
  const std::vector<std::vector<double>> one = {{1.0}, {0.3, 0.25, 0.45}, {0.5, 0.5}};
  const std::vector<std::vector<double>> other = {{0.3, 0.25, 0.45}, {1.0}, {0.5, 0.5}};
  std::map<int, disttest::Worst> worst;
  for (std::size_t layout = 0; layout < one.size(); ++layout) {
    for (int order : {1, 2}) {
      for (const char* ebc : {"Backward", "Forward"}) {
        const AxisData x = Axis(block.method, one[layout], 8, ebc, order);
        const AxisData y = Axis(block.method, other[layout], 8, ebc, order);
        SCOPED_TRACE("x " + x.Name() + ", y " + y.Name());
        d2test::Road plane(x, y, "idx idy idxdy");
        plane.Passes();
        ASSERT_GE(plane.StructureResult(), 0);
        ASSERT_GE(plane.ExpressionResult(), 0);
        auto printed = [&](int t, int axis, int m) {
          return (axis == 0 ? x : y).Collocation() ? disttest::PrecisionBound(zq::d2::kCatalogue.TextOf(t), m) : 0.0;
        };
        disttest::CheckExactness(plane.Expressions(), plane.Terms(), plane.Axes(), printed, worst);
      }
    }
  }
  disttest::ExpectExactToTheirDegree(worst, 1, 4);
  disttest::ExpectExactToTheirDegree(worst, block.first, block.last);
}

INSTANTIATE_TEST_SUITE_P(Methods, Exactness, ::testing::ValuesIn(d2test::Blocks()),
                         [](const auto& info) { return std::string(info.param.method); });

}  // namespace
