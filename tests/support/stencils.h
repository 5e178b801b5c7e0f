// Exactness of recorded equations on polynomial fields, with the degree each equation must reach
// read from its own terms, not from a table: along the axis its keys run (its own axis) it gives
// one derivative or interval integral from the values at n nodes, so it must be exact for
// polynomials of degree n - 1 along that axis, and of degree n where its nodes lie symmetric
// about the point (or the interval's middle) and the symmetry cancels the next term. One degree
// higher it must fail. Along the other axes every term sits at the same nodes, so any degree holds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/standin/standin.h"
#include "support/axes.h"
#include "support/linear_system.h"

namespace disttest {

// What a recorded equation gives along its own axis.
struct Stencil {
  bool start = false;  // one term alone: an integral's start at zero
  int axis = -1;
  int order = 0;  // 1 or 2 for a derivative, -1 for an interval integral
  std::vector<double> points;  // own-axis positions of the values it reads
  double at = 0.0;             // the derivative's position, or the integral's interval end
  double from = 0.0;           // the integral's interval start
  int degree = -1;             // exact up to this degree
  const ZQ_VarParam* gives = nullptr;  // the derivative or integral it gives (a start: its term)
  std::string fault;           // why the terms do not form such an equation
};

inline Stencil Describe(const davavi::ExpressionInstance& e, const Terms& terms,
                        const std::vector<const DomainData*>& axes) {
  Stencil st;
  const int dims = static_cast<int>(axes.size());
  std::vector<const Term*> arrays;
  std::vector<const ZQ_VarParam*> leaves;
  for (const ZQ_VarParam* p : davavi_test::Leaves(e))
    if (!terms.Of(p).length) arrays.push_back(&terms.Of(p)), leaves.push_back(p);
  if (arrays.size() == 1) {
    st.start = true;
    st.gives = leaves.front();
    return st;
  }
  for (int a = 0; a < dims; ++a) {
    for (const Term* t : arrays)
      if (t->keys[a] != arrays.front()->keys[a]) {
        if (st.axis >= 0 && st.axis != a) st.fault = "keys run along more than one axis";
        st.axis = a;
      }
  }
  if (arrays.empty() || st.axis < 0) {
    st.fault = "no axis along which the keys run";
    return st;
  }
  const DomainData& d = *axes[static_cast<std::size_t>(st.axis)];
  const Term* defined = nullptr;
  std::set<int> nodes;
  for (std::size_t q = 0; q < arrays.size(); ++q) {
    const Term* t = arrays[q];
    const int along = t->meaning.along[st.axis];
    if (along == 0) {
      nodes.insert(t->keys[st.axis]);
    } else if (defined) {
      st.fault = "more than one derivative or integral along the axis";
    } else {
      defined = t;
      st.gives = leaves[q];
    }
  }
  if (!defined) {
    st.fault = "nothing given along the axis";
    return st;
  }
  st.order = defined->meaning.along[st.axis];
  const int k = defined->keys[st.axis];
  st.at = d.Position(k);
  st.from = st.order < 0 ? d.Position(k - 1) : st.at;
  for (int n : nodes) st.points.push_back(d.Position(n));
  const int n = static_cast<int>(st.points.size());
  st.degree = n - 1;
  const double centre = 0.5 * (st.at + st.from);
  const double reach = std::max(st.points.back(), st.at) - std::min(st.points.front(), st.from);
  bool symmetric = true;
  for (int q = 0; q < n; ++q)
    symmetric = symmetric && std::fabs((st.points[q] - centre) + (st.points[n - 1 - q] - centre)) <= 1e-9 * reach;
  // Symmetric weights (even derivative, integral) cancel odd powers about the centre,
  // antisymmetric ones (odd derivative) even powers.
  const int parity = st.order == 1 ? 1 : 0;
  if (symmetric && n % 2 != parity) ++st.degree;
  return st;
}

// Per template: the largest |residual| / allowance up to its degree, the smallest one degree
// higher. Residuals are measured against the size of their terms (the sum of |coef * value|).
struct Worst {
  double exact = 0.0;
  double above = HUGE_VAL;
  int instances = 0;
  bool starts = false;
};

// What the printed precision of a collocation template's constants can explain in its residual,
// evaluated on ((x - c) / L)^m over its element (values within [0, 1] there): each constant written
// to four or five decimals off by one unit of its last decimal (shorter ones, such as 1.5 and 4.0,
// are exact values), and each node off its exact collocation position by 1e-5 of the element,
// which moves p by at most m * 1e-5 per unit weight.
inline double PrecisionBound(std::string_view text, int m) {
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  double bound = 0.0, weights = 0.0;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (!digit(text[p]) || (p > 0 && (alnum(text[p - 1]) || text[p - 1] == '^' || text[p - 1] == '+' || text[p - 1] == '.')))
      continue;
    std::size_t e = p;
    while (e < text.size() && (digit(text[e]) || text[e] == '.')) ++e;
    const std::string lit(text.substr(p, e - p));
    const std::size_t dot = lit.find('.');
    if (dot != std::string::npos) {
      const std::size_t decimals = lit.size() - dot - 1;
      if (decimals >= 4) bound += std::pow(10.0, -static_cast<double>(decimals));
      weights += std::fabs(std::strtod(lit.c_str(), nullptr));
    }
    p = e;
  }
  return bound + weights * m * 1e-5;
}

// `printed(number, axis, m)`: what the printed constants of template `number`, read along `axis`,
// may leave of its residual on a polynomial of degree m along that axis (PrecisionBound of its
// text), or 0 where its coefficients are exact. Exact coefficients are held to rounding relative
// to the size of the terms; printed ones to their bound in the measure of the one-dimensional
// residual: the factor that the other axes give every term divided out, and an interval integral
// taken per unit of the interval's reach.
constexpr double kExactCoefficients = 1e-9;
using PrintedBound = std::function<double(int number, int axis, int m)>;
inline void CheckExactness(const std::vector<davavi::ExpressionInstance>& expressions, const Terms& terms,
                           const std::vector<const DomainData*>& axes, const PrintedBound& printed,
                           std::map<int, Worst>& worst) {
  const int dims = static_cast<int>(axes.size());
  for (const davavi::ExpressionInstance& e : expressions) {
    const int number = std::stoi(e.name.substr(6));  // "ZQ_EqnN"
    Worst& w = worst[number];
    ++w.instances;
    const Stencil st = Describe(e, terms, axes);
    if (!st.fault.empty()) {
      ADD_FAILURE() << e.name << ": " << st.fault;
      continue;
    }
    // Along the other axes a cubic that is nowhere zero on the domains.
    std::vector<Monomial> factors(static_cast<std::size_t>(dims));
    for (int a = 0; a < dims; ++a) {
      const DomainData& d = *axes[static_cast<std::size_t>(a)];
      factors[static_cast<std::size_t>(a)] = {-0.5 * d.Position(d.End()), d.Position(d.End()), 3};
    }
    if (st.start) {
      w.starts = true;
      const double r = std::fabs(davavi_test::Evaluate(e, [&](const ZQ_VarParam* p) {
        return Field(axes, factors)(terms.Of(p));
      }));
      w.exact = std::max(w.exact, r / 1e-12);
      continue;
    }
    const double lo = std::min(st.points.front(), st.from);
    const double reach = std::max(st.points.back(), st.at) - lo;
    // The coefficients depend on the section lengths only.
    const LinearRow row = Linearise(e, terms, [&](const Term& t) { return Field(axes, factors)(t); });
    // The other axes' factor: a term read at a node of the own axis, under a constant along it.
    double across = 1.0;
    for (const auto& [p, c] : row.coefs)
      if (terms.Of(p).meaning.along[st.axis] == 0) {
        factors[static_cast<std::size_t>(st.axis)] = {lo, reach, 0};
        across = std::fabs(Field(axes, factors)(terms.Of(p)));
        break;
      }
    const double unit = across * (st.order < 0 ? reach : 1.0);
    for (int m = 0; m <= st.degree + 1; ++m) {
      factors[static_cast<std::size_t>(st.axis)] = {lo, reach, m};
      const Field field(axes, factors);
      double r = row.constant, size = std::fabs(row.constant);
      for (const auto& [p, c] : row.coefs) {
        const double v = c * field(terms.Of(p));
        r += v;
        size += std::fabs(v);
      }
      const double bound = printed(number, st.axis, m);
      const double relative = bound > 0 ? std::fabs(r) / unit / (bound + 1e-12)
                                        : std::fabs(r) / (size > 0 ? size : 1.0) / kExactCoefficients;
      if (m <= st.degree) w.exact = std::max(w.exact, relative);
      else w.above = std::min(w.above, relative);
    }
  }
}

// Every template of [first, last] written, exact to its degree and not beyond it.
inline void ExpectExactToTheirDegree(const std::map<int, Worst>& worst, int first, int last) {
  for (int t = first; t <= last; ++t) {
    SCOPED_TRACE("ZQ_Eqn" + std::to_string(t));
    auto it = worst.find(t);
    ASSERT_NE(it, worst.end()) << "never written";
    const Worst& w = it->second;
    EXPECT_LE(w.exact, 1.0) << w.instances << " instances";
    if (!w.starts) {
      EXPECT_GT(w.above, 1.0) << w.instances << " instances";
    }
  }
}

}  // namespace disttest
