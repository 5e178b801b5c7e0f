// Every template exact on polynomials to the degree its own nodes promise (read from the recorded
// terms and the node positions, not from a table), and not one degree higher: one section, three
// unequal ones, and two equal ones for the formulas across a junction.
#include <map>
#include <string>
#include <vector>

#include "dist1d_support.h"
#include "distribution1d/context1d.h"
#include "support/axes.h"
#include "support/stencils.h"

namespace {

class StencilDegrees : public HostTest {};

TEST_F(StencilDegrees, EveryTemplateToTheDegreeOfItsNodes) {
  std::map<int, disttest::Worst> worst;
  for (const std::string& method : d1test::Methods()) {
    for (const std::vector<double>& lengths : {std::vector<double>{1.0}, {0.3, 0.25, 0.45}, {0.5, 0.5}}) {
      for (int order : {1, 2}) {
        for (const char* ebc : {"Backward", "Forward"}) {
          const disttest::AxisData a = disttest::Axis(method, lengths, 8, ebc, order);
          SCOPED_TRACE(a.Name());
          disttest::DomainData x(a);
          auto* dist = static_cast<ZQ_DISTRIBUTION1D*>(DISTRIBUTION1DFactory());
          dist->XDOMAIN.SetExternalLink(&x.Domain());
          dist->INTEGRALS.UserSet("idx");
          dist->ExecuteAssignments(1, 1);
          dist->SetDims();
          EXPECT_GE(dist->SetUpEquations(), 0);
          std::vector<__int64> pattern(1 << 16);
          davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
          __int64* first = pattern.data();
          __int64* second = pattern.data();
          EXPECT_GE(dist->JacPattern(first, second, nullptr), 0);
          davavi_test::SetPatternBuffer(nullptr, nullptr);
          disttest::Terms terms;
          terms.Add<1>("VALUE", *zq::d1::ValueArray(*dist), disttest::Value());
          terms.Add<1>("DDX", static_cast<ZQ_BASE_I&>(dist->DDX), disttest::Derivative(0, 1));
          terms.Add<1>("D2DX2", static_cast<ZQ_BASE_I&>(dist->D2DX2), disttest::Derivative(0, 2));
          terms.Add<1>("IDX", static_cast<ZQ_BASE_I&>(dist->IDX), disttest::Integral({0}));
          terms.AddLengths(0, x.Domain());
          const double allowance = a.Collocation() ? disttest::kFiveDecimals : disttest::kExactCoefficients;
          disttest::CheckExactness(dist->RecordIfAny()->expressions, terms, {&x},
                                   [&](int) { return allowance; }, worst);
          dist->Release();
        }
      }
    }
  }
  disttest::ExpectExactToTheirDegree(worst, 1, 102);
}

}  // namespace
