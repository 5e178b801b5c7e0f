// Exactness of every template: with VALUE a polynomial field p(x) q(y) r(z) at the domains' exact
// node positions, the derivative arrays its partial derivatives and the integral arrays its
// interval integrals, every recorded residual vanishes up to the degree its formula promises
// along its axis (whatever the degrees along the other two) and not one degree higher.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dist3d_support.h"
#include "distribution3d/catalogue3d.h"
#include "support/case_names.h"
#include "support/host_fixture.h"
#include "support/stencils.h"

namespace {

using d3test::Road;
using disttest::AxisData;

// The templates of each method's X, Y and Z blocks.
struct MethodBlocks {
  const char* method;
  int first[3];
  int last[3];
};
constexpr MethodBlocks kBlocks[] = {
    {"BFD1", {13, 18, 24}, {17, 23, 31}},        {"BFD2", {32, 39, 48}, {38, 47, 60}},
    {"FFD1", {61, 66, 72}, {65, 71, 79}},        {"FFD2", {80, 87, 96}, {86, 95, 108}},
    {"CFD2", {109, 117, 127}, {116, 126, 140}},  {"CFD4", {141, 159, 181}, {158, 180, 210}},
    {"UBFD4", {211, 224, 241}, {223, 240, 265}}, {"OCFE2", {266, 276, 288}, {275, 287, 303}},
    {"OCFE3", {304, 317, 333}, {316, 332, 354}}, {"OCFE4", {355, 371, 391}, {370, 390, 418}},
};

// What may remain of an exact residual along an axis: rounding, or what the template's own printed
// constants leave (collocation).
disttest::PrintedBound Printed(const Road& road) {
  return [&road](int t, int axis, int m) {
    return road.Axis(axis).Data().Collocation() ? disttest::PrecisionBound(zq::d3::kCatalogue.TextOf(t), m) : 0.0;
  };
}

void Check(const Road& road, std::map<int, disttest::Worst>& worst) {
  disttest::CheckExactness(road.Expressions(), road.Terms(), road.Axes(), Printed(road), worst);
}

struct PolyCase {
  const char* what;
  int method;  // index into kBlocks
};

void PrintTo(const PolyCase& c, std::ostream* os) { *os << c.what; }

class PolynomialFields : public HostTest, public ::testing::WithParamInterface<PolyCase> {};

// The method on one axis at a time, over one section, three unequal ones and two equal ones
// (for formulas across a junction), both derivative orders and both element boundary
// conditions; the other two axes are small "BFD1" domains. Every template of the method's three
// blocks must be written, and each must be exact to its degree and not beyond.
TEST_P(PolynomialFields, EveryTemplateToItsDegree) {
  const MethodBlocks& mb = kBlocks[GetParam().method];
  const AxisData small = disttest::Axis("BFD1", {1.0}, 2);
  std::map<int, disttest::Worst> worst;
  for (int a = 0; a < 3; ++a) {
    for (const std::vector<double>& lengths : {std::vector<double>{1.0}, {0.3, 0.25, 0.45}, {0.5, 0.5}}) {
      for (int order : {1, 2}) {
        for (const char* ebc : {"Backward", "Forward"}) {
          AxisData axes[3] = {small, small, small};
          axes[a] = disttest::Axis(mb.method, lengths, 8, ebc, order);
          SCOPED_TRACE("axis " + std::to_string(a) + " " + axes[a].Name());
          Road road(axes[0], axes[1], axes[2]);
          road.PassesSucceed();
          Check(road, worst);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
  for (int a = 0; a < 3; ++a) disttest::ExpectExactToTheirDegree(worst, mb.first[a], mb.last[a]);
}

class LowerFaceStarts : public HostTest {};

TEST_F(LowerFaceStarts, VanishOnTheLowerFaces) {
  for (const MethodBlocks& mb : kBlocks) {
    SCOPED_TRACE(mb.method);
    const AxisData a = disttest::Axis(mb.method, {0.4, 0.6}, 2);
    Road road(a, a, a);
    road.PassesSucceed();
    std::map<int, disttest::Worst> worst;
    Check(road, worst);
    disttest::ExpectExactToTheirDegree(worst, 1, 12);
  }
}

// The same method on all three axes, two sections each, all seven integrals: every template
// written is exact to the degree its own terms promise along its axis and not beyond
// (support/stencils.h), with every other axis carrying a polynomial as well.
struct MethodCase {
  const char* method;
  int order;
  std::vector<double> lengths = {0.5, 0.5};
  int intervals = 4;
  const char* ebc = "Backward";
};
class Exactness : public HostTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(Exactness, EveryTemplateUpToItsDegreeAndNotBeyond) {
  const MethodCase& c = GetParam();
  const AxisData a = disttest::Axis(c.method, c.lengths, c.intervals, c.ebc, c.order);
  Road road(a, a, a);
  road.PassesSucceed();
  disttest::ExpectPassesAgree(road);
  std::map<int, disttest::Worst> worst;
  Check(road, worst);
  ASSERT_GT(worst.size(), 12u) << "no method template written";
  for (const auto& entry : worst) disttest::ExpectExactToTheirDegree(worst, entry.first, entry.first);
}

INSTANTIATE_TEST_SUITE_P(Methods, Exactness,
                         ::testing::Values(MethodCase{"BFD1", 1}, MethodCase{"BFD1", 2}, MethodCase{"BFD2", 2},
                                           MethodCase{"FFD1", 2}, MethodCase{"FFD2", 2}, MethodCase{"CFD2", 1},
                                           MethodCase{"CFD2", 2}, MethodCase{"CFD4", 1, {0.5, 0.5}, 8},
                                           MethodCase{"CFD4", 1, {0.25, 0.75}, 8}, MethodCase{"CFD4", 2, {0.5, 0.5}, 8},
                                           MethodCase{"UBFD4", 2, {0.5, 0.5}, 8},
                                           MethodCase{"OCFE2", 2, {0.5, 0.5}, 6},
                                           MethodCase{"OCFE2", 2, {0.5, 0.5}, 6, "Forward"},
                                           MethodCase{"OCFE3", 2, {0.5, 0.5}, 6},
                                           MethodCase{"OCFE3", 2, {0.5, 0.5}, 6, "Forward"},
                                           MethodCase{"OCFE4", 2, {0.5, 0.5}, 8},
                                           MethodCase{"OCFE4", 2, {0.5, 0.5}, 8, "Forward"}),
                         [](const auto& info) {
                           return std::string(info.param.method) + "_HOD" + std::to_string(info.param.order) +
                                  (info.param.lengths[0] == info.param.lengths[1] ? "" : "_unequal") + "_" +
                                  info.param.ebc;
                         });


std::vector<PolyCase> Cases() {
  std::vector<PolyCase> out;
  for (int m = 0; m < static_cast<int>(std::size(kBlocks)); ++m) out.push_back({kBlocks[m].method, m});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Methods, PolynomialFields, ::testing::ValuesIn(Cases()), gt::NameByWhat());

}  // namespace
