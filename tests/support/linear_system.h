// A linear system assembled from recorded residuals, read back through the stand-in host's
// evaluator, with rows a test adds itself (the differential equation, boundary values), solved
// with Eigen's sparse LU. Needs Eigen on the include path of the test that uses it.
#pragma once

#include <Eigen/Sparse>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "host/davavi.h"

namespace linsys {

class System {
 public:
  // `parameter` gives the value of a term that is a known parameter (a section length) and
  // returns false for an unknown. Each recorded residual is linear in its unknowns: its value at
  // zero and at each unit vector give its row.
  using Parameters = std::function<bool(const ZQ_VarParam*, double&)>;

  void AddRecorded(const davavi::ExpressionInstance& e, const Parameters& parameter) {
    const ZQ_VarParam* unit = nullptr;
    auto value = [&](const ZQ_VarParam* p) {
      double v = 0.0;
      if (parameter(p, v)) return v;
      return p == unit ? 1.0 : 0.0;
    };
    const double constant = davavi_test::Evaluate(e, value);
    std::map<int, bool> seen;
    for (const ZQ_VarParam* p : davavi_test::Leaves(e)) {
      double v;
      if (parameter(p, v)) continue;
      const int c = Column(p);
      if (seen[c]) continue;
      seen[c] = true;
      unit = p;
      entries_.emplace_back(rows_, c, davavi_test::Evaluate(e, value) - constant);
    }
    rhs_.push_back(-constant);
    ++rows_;
  }
  // sum of coefficient * term = rhs.
  void AddRow(const std::vector<std::pair<const ZQ_VarParam*, double>>& terms, double rhs) {
    for (const auto& [p, c] : terms) entries_.emplace_back(rows_, Column(p), c);
    rhs_.push_back(rhs);
    ++rows_;
  }

  int Column(const ZQ_VarParam* p) { return column_.emplace(p, static_cast<int>(column_.size())).first->second; }
  bool Has(const ZQ_VarParam* p) const { return column_.count(p) != 0; }
  int Rows() const { return rows_; }
  int Columns() const { return static_cast<int>(column_.size()); }
  const std::map<const ZQ_VarParam*, int>& Unknowns() const { return column_; }

  struct Result {
    bool factorised = false;  // the LU found no zero pivot
    bool solved = false;      // and its solution meets every row
    Eigen::VectorXd x;
  };
  // Only for a square system.
  Result Solve() const {
    Result out;
    const int n = Columns();
    if (rows_ != n) return out;
    Eigen::SparseMatrix<double> a(n, n);
    a.setFromTriplets(entries_.begin(), entries_.end());
    a.makeCompressed();
    const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(rhs_.data(), n);
    Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
    lu.compute(a);
    if (lu.info() != Eigen::Success) return out;
    out.factorised = true;
    out.x = lu.solve(b);
    out.solved = lu.info() == Eigen::Success && out.x.allFinite() && (a * out.x - b).norm() <= 1e-8 * (1.0 + b.norm());
    return out;
  }

 private:
  std::map<const ZQ_VarParam*, int> column_;
  std::vector<Eigen::Triplet<double>> entries_;
  std::vector<double> rhs_;
  int rows_ = 0;
};

}  // namespace linsys
