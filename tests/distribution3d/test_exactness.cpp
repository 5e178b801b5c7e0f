// Exactness of every template: with VALUE a polynomial field p(x) q(y) r(z) at the domains' exact
// node positions, the derivative arrays its partial derivatives and the integral arrays its
// interval integrals, every recorded residual vanishes up to the degree its formula promises
// along its axis (whatever the degrees along the other two) and not one degree higher.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "box3d.h"
#include "support/case_names.h"
#include "support/host_fixture.h"
#include "support/stencils.h"

namespace {

using box3d::Box;
using disttest::AxisData;
using disttest::Monomial;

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

// Fixed factors along the axes a formula does not run along: nowhere zero on [0, 1].
const Monomial kOther[3] = {{-0.7, 1.3, 3}, {-0.4, 0.9, 2}, {-0.5, 1.1, 4}};

// Every instance of a box against monomials of degree 0 to its promised degree + 1 along the
// instance's own axis.
void Check(const Box& box, std::map<int, stencil::Worst>& worst) {
  for (const auto& e : box.Expressions()) {
    const int t = Box::Template(e);
    SCOPED_TRACE(e.name + ": " + box.Infix(e));
    const auto leaves = davavi_test::Leaves(e);
    ASSERT_FALSE(leaves.empty());
    const disttest::Term& defined = box.Of(leaves.front());
    if (t <= 12) {
      // An integral start: the integral vanishes on the lower face, for any field.
      const disttest::Field field(box.Axes(), {kOther[0], kOther[1], kOther[2]});
      EXPECT_EQ(davavi_test::Evaluate(e, [&](const ZQ_VarParam* p) { return field(box.Of(p)); }), 0.0);
      ++worst[t].instances;
      continue;
    }
    const box3d::Role role = box3d::RoleOf(defined.name);
    ASSERT_GE(role.axis, 0) << "defines " << defined.name;
    const int a = role.axis;
    const disttest::DomainData& axis = box.Axis(a);
    std::vector<double> points;
    std::set<double> lengths;
    for (std::size_t n = 0; n < leaves.size(); ++n) {
      const disttest::Term& term = box.Of(leaves[n]);
      if (term.length) {
        EXPECT_EQ(term.axis, a) << "a length of another axis";
        lengths.insert(axis.Length(term.keys[0]));
        continue;
      }
      for (int o = 0; o < 3; ++o) {
        if (o == a) continue;
        EXPECT_EQ(term.keys[o], defined.keys[o]) << box.Name(leaves[n]) << " off the line of the equation";
      }
      if (n > 0 || role.order > 0) points.push_back(axis.Position(term.keys[a]));
    }
    const double at = axis.Position(defined.keys[a]);
    const int d = stencil::PromisedDegree(points, at, std::max(role.order, 0), lengths.size() > 1);
    const double lo = *std::min_element(points.begin(), points.end());
    const double reach = *std::max_element(points.begin(), points.end()) - lo;
    const bool collocation = axis.Data().Collocation();
    // Interval integrals sent as I - h * (weighted sum) are measured per unit length.
    const bool integralForm = role.order < 0 && e.stream[0].kind == davavi::Term::Op && e.stream[0].op == OpSubtract;
    // The size of the other axes' factors at the equation's line.
    disttest::Term line = defined;
    line.meaning.along[a] = 0;
    Monomial unit[3] = {kOther[0], kOther[1], kOther[2]};
    unit[a] = {0.0, 1.0, 0};
    const double scale = std::fabs(disttest::Field(box.Axes(), {unit[0], unit[1], unit[2]})(line));
    ASSERT_GT(scale, 0.0);
    stencil::Worst& w = worst[t];
    for (int m = 0; m <= d + 1; ++m) {
      Monomial factors[3] = {kOther[0], kOther[1], kOther[2]};
      factors[a] = {lo, reach, m};
      const disttest::Field field(box.Axes(), {factors[0], factors[1], factors[2]});
      const double r = std::fabs(davavi_test::Evaluate(e, [&](const ZQ_VarParam* p) { return field(box.Of(p)); })) /
                       scale / (integralForm ? reach : 1.0);
      const double allowance = stencil::ConstantsAllowance(e, m, collocation) + (collocation ? 1e-12 : 1e-8);
      if (m <= d) w.exact = std::max(w.exact, r / allowance);
      else w.above = std::min(w.above, r / allowance);
    }
    w.degree = d;
    ++w.instances;
  }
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
  if (box3d::AwaitingCatalogue(mb.method)) GTEST_SKIP() << mb.method << ": awaiting its catalogue blocks";
  const AxisData small = disttest::Axis("BFD1", {1.0}, 2);
  std::map<int, stencil::Worst> worst;
  for (int a = 0; a < 3; ++a) {
    for (const std::vector<double>& lengths : {std::vector<double>{1.0}, {0.3, 0.25, 0.45}, {0.5, 0.5}}) {
      for (int order : {1, 2}) {
        for (const char* ebc : {"Backward", "Forward"}) {
          AxisData axes[3] = {small, small, small};
          axes[a] = disttest::Axis(mb.method, lengths, 8, ebc, order);
          SCOPED_TRACE("axis " + std::to_string(a) + " " + axes[a].Name());
          Box box(axes[0], axes[1], axes[2]);
          Check(box, worst);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
  for (int a = 0; a < 3; ++a) {
    for (int t = mb.first[a]; t <= mb.last[a]; ++t) {
      SCOPED_TRACE("template " + std::to_string(t));
      ASSERT_TRUE(worst.count(t)) << "never written";
      const stencil::Worst& w = worst[t];
      EXPECT_LE(w.exact, 1.0) << w.instances << " instances, degree " << w.degree;
      EXPECT_GT(w.above, 1.0) << w.instances << " instances, degree " << w.degree;
    }
  }
}

// The integral start equations, under every method on the three axes.
class LowerFaceStarts : public HostTest {};

TEST_F(LowerFaceStarts, VanishOnTheLowerFaces) {
  if (box3d::AwaitingCatalogue("starts")) GTEST_SKIP() << "awaiting the integral start equations";
  for (const MethodBlocks& mb : kBlocks) {
    SCOPED_TRACE(mb.method);
    const AxisData a = disttest::Axis(mb.method, {0.4, 0.6}, 2);
    Box box(a, a, a);
    std::map<int, stencil::Worst> worst;
    Check(box, worst);
    for (int t = 1; t <= 12; ++t) EXPECT_GT(worst[t].instances, 0) << "template " << t;
  }
}

std::vector<PolyCase> Cases() {
  std::vector<PolyCase> out;
  for (int m = 0; m < static_cast<int>(std::size(kBlocks)); ++m) out.push_back({kBlocks[m].method, m});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Methods, PolynomialFields, ::testing::ValuesIn(Cases()), gt::NameByWhat());

}  // namespace
