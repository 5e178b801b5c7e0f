// Oracles for single recorded equations of a distribution, independent of how the catalogue is
// written: the polynomial degree a difference or quadrature formula must reproduce, read from
// where its points lie, and what the written precision of its constants leaves of a residual.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/davavi.h"

namespace stencil {

// Through n distinct points a formula reproduces polynomials of degree n - 1; an even derivative
// taken at the centre of points placed symmetrically around it reproduces one degree more (the
// odd terms cancel). A formula that spans two different spacings (across a junction of unequal
// sections) keeps degree 1 only. `points` are the positions along the axis, including the node
// at which a derivative is taken; `order` is 1 or 2 for derivatives, 0 for integrals.
inline int PromisedDegree(std::vector<double> points, double at, int order, bool twoSpacings) {
  if (twoSpacings) return 1;
  std::sort(points.begin(), points.end());
  const double span = points.empty() ? 1.0 : std::max(points.back() - points.front(), 1e-300);
  auto same = [&](double a, double b) { return std::fabs(a - b) <= 1e-9 * span; };
  points.erase(std::unique(points.begin(), points.end(), same), points.end());
  int degree = static_cast<int>(points.size()) - 1;
  if (order == 2) {
    bool symmetric = true;
    for (double p : points)
      symmetric = symmetric && std::any_of(points.begin(), points.end(), [&](double q) { return same(p + q, 2 * at); });
    if (symmetric) ++degree;
  }
  return degree;
}

// The number of decimals a constant was written with (0 to 8), or -1 when it is no short decimal
// (such as 1/12 carried to full precision).
inline int WrittenDecimals(double c) {
  double scale = 1.0;
  for (int d = 0; d <= 8; ++d, scale *= 10) {
    const double s = c * scale;
    if (std::fabs(s - std::round(s)) <= 1e-7 * std::max(1.0, std::fabs(s))) return d;
  }
  return -1;
}

// What the written precision of a formula's constants can explain of its residual on a monomial
// of degree m scaled to the formula's reach: each constant written to four or more decimals off
// by one unit of its last decimal; in a collocation formula also each node off its exact position
// by 1e-5 of the element, which moves the monomial by at most m * 1e-5 per unit weight.
inline double ConstantsAllowance(const davavi::ExpressionInstance& e, int m, bool collocation) {
  double bound = 0.0, weights = 0.0;
  for (const davavi::Term& t : e.stream) {
    if (t.kind != davavi::Term::Real) continue;
    const int d = WrittenDecimals(t.real);
    if (d >= 4) bound += std::pow(10.0, -d);
    weights += std::fabs(t.real);
  }
  return bound + (collocation ? weights * m * 1e-5 : 0.0);
}

// The worst residual of one template over its instances, measured against its allowance: up to
// its degree (must stay at most 1) and one degree higher (must exceed 1 in every instance).
struct Worst {
  double exact = 0.0;
  double above = HUGE_VAL;
  int instances = 0;
  int degree = -1;  // the promised degree of its last instance
};

}  // namespace stencil
