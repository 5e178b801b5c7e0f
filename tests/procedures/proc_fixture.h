// Shared pieces of the procedure tests: a view of the procedure's members, the variables of one
// interpolation call, and an independent evaluation of the interpolation.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/standin/standin.h"
#include "procedures/interpolate.h"
#include "support/host_fixture.h"

// The procedure with its members in view.
class Probe : public ZQProc_INTERPOLATE {
 public:
  explicit Probe(bool flag = false, int value = 0) : ZQProc_INTERPOLATE(flag, value) {}
  using ZQ_InterpolateTemplate::m_bByReference;
  using ZQ_InterpolateTemplate::m_bNewValues;
  using ZQ_InterpolateTemplate::m_bProtocolFault;
  using ZQ_InterpolateTemplate::m_bSizing;
  using ZQ_InterpolateTemplate::m_lDimSizes;
  using ZQ_InterpolateTemplate::m_lOffsets;
  using ZQ_InterpolateTemplate::m_nArg;
  using ZQ_InterpolateTemplate::m_nBufferWords;
  using ZQ_InterpolateTemplate::m_nDimCursor;
  using ZQ_InterpolateTemplate::m_nDimsLeft;
  using ZQ_InterpolateTemplate::m_nElementCount;
  using ZQ_InterpolateTemplate::m_nFirstOutputDim;
  using ZQ_InterpolateTemplate::m_plCols;
  using ZQ_InterpolateTemplate::m_plRows;
  using ZQ_InterpolateTemplate::m_pSavedOutputs;
  using ZQ_ProcedureType::m_bChanged;
  using ZQ_ProcedureType::m_bHostFlag;
  using ZQ_ProcedureType::m_lInputElements;
  using ZQ_ProcedureType::m_lNonZeros;
  using ZQ_ProcedureType::m_lOutputElements;
  using ZQ_ProcedureType::m_nInputVariables;
  using ZQ_ProcedureType::m_nSolverInputs;
  using ZQ_ProcedureType::m_pBuffer;
  using ZQ_ProcedureType::m_ppCursor;
  using ZQ_ProcedureType::m_ppVariables;

  double Word(__int64 i) const {
    double v;
    std::memcpy(&v, m_pBuffer + i, sizeof v);
    return v;
  }
  ZQ_DynamicProcExtensions& Host() { return *this; }
};

// The variables of one call y = INTERP(x, xs, ys, n): x, xs, ys and y are solver variables, n an
// integer parameter.
struct InterpCall {
  ZQ_REALVARIABLE x, y;
  std::vector<davavi_test::Owned<ZQ_REALVARIABLE>> xs, ys;
  ZQ_INTEGERPARAMETER n{false};

  InterpCall(double xv, const std::vector<double>& xsv, const std::vector<double>& ysv, int nv, double yv) {
    davavi_test::SetName(x, "X");
    davavi_test::SetName(y, "Y");
    davavi_test::SetName(n, "N");
    x.SetCurrentValue(xv);
    y.SetCurrentValue(yv);
    n.SetCurrentValue(nv);
    for (std::size_t i = 0; i < xsv.size(); ++i) {
      xs.push_back(davavi_test::Owned<ZQ_REALVARIABLE>(davavi_test::New<ZQ_REALVARIABLE>()));
      davavi_test::SetName(*(xs.back()), ("XS(" + std::to_string(i + 1) + ")").c_str());
      xs.back()->SetCurrentValue(xsv[i]);
    }
    for (std::size_t i = 0; i < ysv.size(); ++i) {
      ys.push_back(davavi_test::Owned<ZQ_REALVARIABLE>(davavi_test::New<ZQ_REALVARIABLE>()));
      davavi_test::SetName(*(ys.back()), ("YS(" + std::to_string(i + 1) + ")").c_str());
      ys.back()->SetCurrentValue(ysv[i]);
    }
  }

  std::vector<ZQ_VarParam*> Xs() const {
    std::vector<ZQ_VarParam*> v;
    for (auto& e : xs) v.push_back(e.get());
    return v;
  }
  std::vector<ZQ_VarParam*> Ys() const {
    std::vector<ZQ_VarParam*> v;
    for (auto& e : ys) v.push_back(e.get());
    return v;
  }
  // x and n as variables unless given as constants.
  std::vector<davavi::ProcArgument> Arguments(bool xConstant = false, bool nConstant = false) {
    using A = davavi::ProcArgument;
    return {xConstant ? A::Dbl(x.Real()) : A::Var(x), A::Vector(Xs()), A::Vector(Ys()),
            nConstant ? A::Int(n.Integer()) : A::Var(n), A::Var(y)};
  }
  // The solver variables in the order of the procedure's equation terms and Jacobian row: y, then the
  // solver-variable inputs in argument order.
  std::vector<ZQ_REALVARIABLE*> Unknowns(bool xConstant = false) {
    std::vector<ZQ_REALVARIABLE*> v{&y};
    if (!xConstant && x.IsSolverVariable()) v.push_back(&x);
    for (auto& e : xs)
      if (e->IsSolverVariable()) v.push_back(e.get());
    for (auto& e : ys)
      if (e->IsSolverVariable()) v.push_back(e.get());
    return v;
  }
};

// Piecewise-linear interpolation through the first n points, extended linearly beyond the ends.
inline double Interpolate(double x, const std::vector<double>& xs, const std::vector<double>& ys, int n) {
  std::size_t i = 0;
  while (i + 2 < static_cast<std::size_t>(n) && xs[i + 1] <= x) ++i;
  return ys[i] + (x - xs[i]) * (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);
}

class ProcTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    davavi_test::SetAlwaysCall(false);
    davavi_test::SetPostsetInputs(true);
    davavi_test::SetExtraDerivatives(0);
    davavi_test::ThrowOnProcedureEquation(0);
    m_proceduresAtStart = davavi_test::LiveProcedures();
  }
  void TearDown() override {
    davavi_test::SetAlwaysCall(false);
    davavi_test::SetPostsetInputs(true);
    davavi_test::SetExtraDerivatives(0);
    davavi_test::ThrowOnProcedureEquation(0);
    EXPECT_EQ(davavi_test::LiveProcedures(), m_proceduresAtStart) << "procedure base not destroyed once";
    HostTest::TearDown();
  }

  long m_proceduresAtStart = 0;
};
