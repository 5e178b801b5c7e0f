// Exactness of every template: with VALUE a polynomial at the domain's node positions, DDX and
// D2DX2 its derivatives and IDX its interval integrals, the recorded residual vanishes up to the
// template's degree and not one degree higher.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "dist1d_support.h"
#include "distribution1d/catalogue1d.h"
#include "distribution1d/context1d.h"
#include "support/axes.h"
#include "support/stencils.h"

namespace {

using d1test::Config;
using d1test::Kind;
using d1test::Road;

class Exactness : public HostTest {};

// Highest degree for which a template is exact, on the uniform spacing of one section (the
// polynomial exactness of its difference or quadrature formula). Templates that reach across a
// section junction with two spacings are exact one degree lower when the spacings differ.
int Degree(int t, bool unequalSpacings) {
  switch (t) {
    // Two-point differences, trapezoid.
    case 2: case 3: case 5: case 6: case 14: case 15: case 17: case 18:
      return 1;
    // Central second differences (symmetric, one degree above their three points).
    case 4: case 10: case 16: case 22: case 30:
      return 3;
    // Three-point differences and the parabola's interval integrals.
    case 7: case 8: case 9: case 11: case 12: case 13: case 19: case 20: case 21: case 23:
    case 24: case 25: case 26: case 27: case 28: case 31: case 32: case 33: case 36: case 42:
      return 2;
    // Central difference across a junction, over both spacings.
    case 29:
      return unequalSpacings ? 1 : 2;
    case 41:
      return 1;
    // Five-point central second difference (symmetric).
    case 45: case 57:
      return 5;
    // "OCFE2": quadratic on the element; curvature at the midpoint is symmetric.
    case 64: case 65: case 66: case 67: case 68: case 69: case 70: case 72: case 73:
      return 2;
    case 71:
      return 3;
    // "OCFE4": curvature at the middle point of a symmetric element.
    case 97:
      return 5;
  }
  if (t >= 34 && t <= 63) return 4;   // five-point formulas and quartic quadrature
  if (t >= 74 && t <= 86) return 3;   // "OCFE3": cubic on the element
  if (t >= 87 && t <= 102) return 4;  // "OCFE4": quartic on the element
  return -1;
}

using disttest::Monomial;

// What the written precision of a collocation template's constants can explain (support/stencils.h).
double PrecisionBound(int t, int m) { return disttest::PrecisionBound(zq::d1::kCatalogue.TextOf(t), m); }

// Residuals measured against what may remain of them: the precision bound for collocation
// templates, 1e-8 (rounding) for the exact coefficients of the difference templates.
struct Worst {
  double exact = 0.0;       // largest |residual| / allowance up to the degree
  double above = HUGE_VAL;  // smallest |residual| / allowance one degree higher
  int instances = 0;
};

// The value of a term of the road for a monomial along x.
double ValueOf(Road& road, const ZQ_VarParam* v, const Monomial& p) {
  auto id = road.Id(v);
  switch (id.kind) {
    case Kind::Value: return p.At(road.Position(id.key));
    case Kind::Ddx: return p.D(road.Position(id.key));
    case Kind::D2dx2: return p.D2(road.Position(id.key));
    case Kind::Idx: return id.key == 0 ? 0.0 : p.Integral(road.Position(id.key - 1), road.Position(id.key));
    case Kind::Length: return road.Length(id.key);
  }
  return 0.0;
}

// A distribution over a domain whose data are set directly (support/axes.h), with exact node
// positions; it answers what Check asks as a Road does.
class Direct {
 public:
  explicit Direct(const disttest::AxisData& a) : x_(a) {
    dist_ = static_cast<ZQ_DISTRIBUTION1D*>(DISTRIBUTION1DFactory());
    davavi_test::SetExternalLink(dist_->XDOMAIN, &x_.Domain());
    davavi_test::UserSet(dist_->INTEGRALS, "idx");
    dist_->ExecuteAssignments(1, 1);
    dist_->SetDims();
    EXPECT_GE(dist_->SetUpEquations(), 0);
    std::vector<__int64> pattern(1 << 16);
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    EXPECT_GE(dist_->JacPattern(first, second, nullptr), 0);
    davavi_test::SetPatternBuffer(nullptr, nullptr);
    terms_.Add<1>("VALUE", *zq::d1::ValueArray(*dist_), disttest::Value());
    terms_.Add<1>("DDX", static_cast<ZQ_BASE_I&>(dist_->DDX), disttest::Derivative(0, 1));
    terms_.Add<1>("D2DX2", static_cast<ZQ_BASE_I&>(dist_->D2DX2), disttest::Derivative(0, 2));
    terms_.Add<1>("IDX", static_cast<ZQ_BASE_I&>(dist_->IDX), disttest::Integral({0}));
    terms_.AddLengths(0, x_.Domain());
  }
  ~Direct() { dist_->Release(); }

  const std::vector<davavi::ExpressionInstance>& Expressions() const { return davavi_test::RecordIfAny(*dist_)->expressions; }
  const disttest::Terms& Terms() const { return terms_; }
  const disttest::DomainData& X() const { return x_; }
  d1test::TermId Id(const ZQ_VarParam* p) const {
    const disttest::Term& t = terms_.Of(p);
    const Kind kind = t.length ? Kind::Length : t.name == "VALUE" ? Kind::Value : t.name == "DDX" ? Kind::Ddx
                      : t.name == "D2DX2" ? Kind::D2dx2 : Kind::Idx;
    return {kind, t.keys[0]};
  }
  d1test::TermId Defines(const davavi::ExpressionInstance& e) const { return Id(davavi_test::Leaves(e).front()); }
  double Length(int s) const { return x_.Length(s); }
  double Position(int k) const { return x_.Position(k); }
  double ValueOf(const ZQ_VarParam* v, const Monomial& p) const {
    return disttest::Field({&x_}, {p})(terms_.Of(v));
  }

 private:
  disttest::DomainData x_;
  ZQ_DISTRIBUTION1D* dist_ = nullptr;
  disttest::Terms terms_;
};

double ValueOf(const Direct& direct, const ZQ_VarParam* v, const Monomial& p) { return direct.ValueOf(v, p); }

// Evaluates every instance against monomials of degree 0 to d + 1, centred on the instance's
// first node and scaled by its reach.
template <class Source>
void Check(Source& road, std::map<int, Worst>& worst) {
  for (const auto& e : road.Expressions()) {
    const int t = Road::Template(e);
    if (t == 1) continue;
    const auto leaves = davavi_test::Leaves(e);
    int lo = 1 << 30, hi = -1;
    std::set<double> lengths;
    for (const ZQ_VarParam* p : leaves) {
      auto id = road.Id(p);
      if (id.kind == Kind::Length) lengths.insert(road.Length(id.key));
      if (id.kind == Kind::Value) lo = std::min(lo, id.key), hi = std::max(hi, id.key);
    }
    const int d = Degree(t, lengths.size() > 1);
    ASSERT_GE(d, 0) << t;
    const double c = road.Position(lo);
    const double L = road.Position(hi) - c;
    const bool integralForm = road.Defines(e).kind == Kind::Idx && e.stream[0].op == OpSubtract;
    for (int m = 0; m <= d + 1; ++m) {
      const Monomial p{c, L, m};
      auto value = [&](const ZQ_VarParam* v) { return ValueOf(road, v, p); };
      // Interval integrals are sent as I - h * (weighted sum): measured per unit length.
      const double r = std::fabs(davavi_test::Evaluate(e, value)) / (integralForm ? L : 1.0);
      const double allowance = t >= 64 ? PrecisionBound(t, m) + 1e-12 : 1e-8;
      Worst& w = worst[t];
      if (m <= d) w.exact = std::max(w.exact, r / allowance);
      else w.above = std::min(w.above, r / allowance);
    }
    ++worst[t].instances;
  }
}

void ExpectEveryTemplateToItsDegree(std::map<int, Worst>& worst) {
  for (int t = 2; t <= 102; ++t) {
    SCOPED_TRACE("template " + std::to_string(t));
    ASSERT_TRUE(worst.count(t)) << "never written";
    const Worst& w = worst[t];
    // Within the allowance up to the degree, beyond it one degree higher.
    EXPECT_LE(w.exact, 1.0) << w.instances << " instances";
    EXPECT_GT(w.above, 1.0) << w.instances << " instances";
  }
}

TEST_F(Exactness, EveryTemplateToItsDegree) {
  std::map<int, Worst> worst;
  for (const std::string& method : d1test::Methods()) {
    for (int sections : {1, 3}) {
      for (int order : {1, 2}) {
        for (const char* ebc : {"Backward", "Forward"}) {
          Road road(d1test::Request(method, sections, ebc, order));
          road.Passes();
          Check(road, worst);
        }
      }
    }
    // Equal sections reach the formulas that span a junction at one spacing.
    Config c;
    c.method = method;
    c.sections = 2;
    c.order = 1;
    Road road(c);
    road.Passes();
    Check(road, worst);
  }
  ExpectEveryTemplateToItsDegree(worst);
}

// The same on domains whose sections, element lengths and exact node positions are set directly:
// one section, three unequal ones, and two equal ones for the formulas across a junction. Each
// template is also held to the degree its own nodes promise (read from the recorded terms and
// the node positions, not from the table above).
TEST_F(Exactness, EveryTemplateOnDomainsSetDirectly) {
  std::map<int, Worst> worst;
  std::map<int, disttest::Worst> byNodes;
  for (const std::string& method : d1test::Methods()) {
    for (const std::vector<double>& lengths : {std::vector<double>{1.0}, {0.3, 0.25, 0.45}, {0.5, 0.5}}) {
      for (int order : {1, 2}) {
        for (const char* ebc : {"Backward", "Forward"}) {
          const disttest::AxisData a = disttest::Axis(method, lengths, 8, ebc, order);
          SCOPED_TRACE(a.Name());
          Direct direct(a);
          Check(direct, worst);
          disttest::CheckExactness(direct.Expressions(), direct.Terms(), {&direct.X()},
                                   [&](int t, int, int m) { return a.Collocation() ? PrecisionBound(t, m) : 0.0; },
                                   byNodes);
        }
      }
    }
  }
  ExpectEveryTemplateToItsDegree(worst);
  disttest::ExpectExactToTheirDegree(byNodes, 1, 102);
}

}  // namespace
