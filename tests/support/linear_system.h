// Solving what a distribution recorded: every recorded residual read back as a linear row
// (through the stand-in host's evaluator, with each unknown set to 0 or 1 and the section lengths
// at their values), rows the test adds beside them, and Eigen's sparse LU on the whole system.
//
// Also smooth fields over up to three domains (sums of products of one curve per axis), whose
// values, derivatives and interval integrals are known in closed form, as the exact solutions of
// solved problems.
#pragma once

#include <Eigen/Sparse>

#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "host/standin/standin.h"
#include "support/axes.h"

namespace disttest {

// A recorded residual as constant + sum of coef * unknown.
struct LinearRow {
  std::vector<std::pair<const ZQ_VarParam*, double>> coefs;
  double constant = 0.0;
};

// The residual is linear in the unknowns (every term but the section lengths, which `known`
// answers); a residual that is not shows up as a failing solve or a wrong solution.
inline LinearRow Linearise(const davavi::ExpressionInstance& e, const Terms& terms,
                           const std::function<double(const Term&)>& known) {
  LinearRow row;
  const ZQ_VarParam* unit = nullptr;
  auto value = [&](const ZQ_VarParam* p) {
    const Term& t = terms.Of(p);
    if (t.length) return known(t);
    return p == unit ? 1.0 : 0.0;
  };
  row.constant = davavi_test::Evaluate(e, value);
  for (const ZQ_VarParam* p : davavi_test::Leaves(e)) {
    if (terms.Of(p).length) continue;
    unit = p;
    row.coefs.emplace_back(p, davavi_test::Evaluate(e, value) - row.constant);
  }
  return row;
}

class LinearSystem {
 public:
  // The column of an unknown, made on first sight.
  int Column(const ZQ_VarParam* p) {
    auto [it, added] = columns_.emplace(p, static_cast<int>(columns_.size()));
    return it->second;
  }
  const std::map<const ZQ_VarParam*, int>& Columns() const { return columns_; }

  // sum of coef * unknown = rhs.
  void AddRow(const std::vector<std::pair<const ZQ_VarParam*, double>>& coefs, double rhs) {
    for (const auto& [p, c] : coefs) entries_.emplace_back(rows_, Column(p), c);
    rhs_.push_back(rhs);
    ++rows_;
  }
  void AddRecorded(const LinearRow& row) { AddRow(row.coefs, -row.constant); }
  // unknown = value.
  void Fix(const ZQ_VarParam* p, double value) { AddRow({{p, 1.0}}, value); }

  int Rows() const { return rows_; }
  int Cols() const { return static_cast<int>(columns_.size()); }

  struct Result {
    bool square = false;
    bool factored = false;  // the LU factorisation found the matrix non-singular
    double residual = HUGE_VAL;  // |A x - b| / (1 + |b|)
    Eigen::VectorXd x;
  };
  // Sparse LU on a square system.
  Result Solve() const {
    Result out;
    const int n = Cols();
    out.square = rows_ == n;
    if (!out.square || n == 0) return out;
    Eigen::SparseMatrix<double> a(n, n);
    a.setFromTriplets(entries_.begin(), entries_.end());
    a.makeCompressed();
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(rhs_.data(), n);
    Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
    lu.compute(a);
    if (lu.info() != Eigen::Success) return out;
    out.x = lu.solve(b);
    out.factored = lu.info() == Eigen::Success;
    if (out.factored) out.residual = (a * out.x - b).norm() / (1.0 + b.norm());
    return out;
  }
  double Value(const Result& r, const ZQ_VarParam* p) const { return r.x[columns_.at(p)]; }

 private:
  std::map<const ZQ_VarParam*, int> columns_;
  std::vector<Eigen::Triplet<double>> entries_;
  std::vector<double> rhs_;
  int rows_ = 0;
};

// amp * sin(freq * x + phase) + slope * x + offset, with its derivatives and integrals.
struct Curve {
  double amp = 1.0, freq = 1.0, phase = 0.0, slope = 0.0, offset = 0.0;
  double At(double x) const { return amp * std::sin(freq * x + phase) + slope * x + offset; }
  double D(double x) const { return amp * freq * std::cos(freq * x + phase) + slope; }
  double D2(double x) const { return -amp * freq * freq * std::sin(freq * x + phase); }
  double Integral(double a, double b) const {
    return amp / freq * (std::cos(freq * a + phase) - std::cos(freq * b + phase)) +
           0.5 * slope * (b * b - a * a) + offset * (b - a);
  }
};

// A sum of products of one curve per axis: the value of every term over the given domains.
class SmoothField {
 public:
  SmoothField(std::vector<const DomainData*> axes, std::vector<std::vector<Curve>> products)
      : axes_(std::move(axes)), products_(std::move(products)) {}

  double operator()(const Term& t) const {
    if (t.length) return axes_[static_cast<std::size_t>(t.axis)]->Length(t.keys[0]);
    double sum = 0.0;
    for (const std::vector<Curve>& factors : products_) sum += ProductAt(t, axes_, factors);
    return sum;
  }
  // The sum of the second derivatives along every axis at a node.
  double Laplacian(const int* keys) const {
    double sum = 0.0;
    for (std::size_t a = 0; a < axes_.size(); ++a) {
      Term t;
      for (std::size_t d = 0; d < axes_.size(); ++d) t.keys[d] = keys[d];
      t.meaning.along[a] = 2;
      sum += (*this)(t);
    }
    return sum;
  }

 private:
  std::vector<const DomainData*> axes_;
  std::vector<std::vector<Curve>> products_;
};

}  // namespace disttest
