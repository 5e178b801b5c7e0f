// Cost of an interpolation call per request, by the number of points: a request on unchanged inputs
// (packing and comparing only), a request after one input moved (packing and one run of the routine),
// and the Jacobian row after a residual request at the same point (packing and copying the row).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/standin/standin.h"
#include "host/standin/standin.h"
#include "procedures/interpolate.h"

namespace {

struct Setup {
  ZQ_REALVARIABLE x, y;
  ZQ_INTEGERPARAMETER n{false};
  std::vector<davavi_test::Owned<ZQ_REALVARIABLE>> xs, ys;
  ZQProc_INTERPOLATE proc{false, 0};
  std::vector<double> row;

  explicit Setup(int points) {
    std::vector<ZQ_VarParam*> xe, ye;
    for (int i = 0; i < points; ++i) {
      xs.push_back(davavi_test::Owned<ZQ_REALVARIABLE>(davavi_test::New<ZQ_REALVARIABLE>()));
      xs.back()->SetCurrentValue(i);
      ys.push_back(davavi_test::Owned<ZQ_REALVARIABLE>(davavi_test::New<ZQ_REALVARIABLE>()));
      ys.back()->SetCurrentValue(i * i);
      xe.push_back(xs.back().get());
      ye.push_back(ys.back().get());
    }
    x.SetCurrentValue(points / 2.0 + 0.25);
    n.SetCurrentValue(points);
    using A = davavi::ProcArgument;
    davavi::BindArguments(proc, {A::Var(x), A::Vector(xe), A::Vector(ye), A::Var(n), A::Var(y)});
    row.resize(static_cast<std::size_t>(2 * points + 2));
  }
  int Residual() {
    double r;
    int at = 0;
    return proc.Residuals(&r, at);
  }
  int Jacobian() {
    int at = 0;
    return proc.Jacobian(row.data(), at);
  }
};

void ResidualUnchanged(benchmark::State& state) {
  davavi_test::SetRecording(false);
  Setup s(static_cast<int>(state.range(0)));
  s.Residual();
  for (auto _ : state) benchmark::DoNotOptimize(s.Residual());
  davavi_test::SetRecording(true);
}
BENCHMARK(ResidualUnchanged)->RangeMultiplier(10)->Range(10, 100000)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);

void ResidualAfterAChange(benchmark::State& state) {
  davavi_test::SetRecording(false);
  Setup s(static_cast<int>(state.range(0)));
  double dx = 1e-3;
  for (auto _ : state) {
    s.x.SetCurrentValue(s.x.Real() + dx);
    dx = -dx;
    benchmark::DoNotOptimize(s.Residual());
  }
  davavi_test::SetRecording(true);
}
BENCHMARK(ResidualAfterAChange)->RangeMultiplier(10)->Range(10, 100000)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);

void JacobianAfterResidual(benchmark::State& state) {
  davavi_test::SetRecording(false);
  Setup s(static_cast<int>(state.range(0)));
  s.Residual();
  s.Jacobian();
  for (auto _ : state) benchmark::DoNotOptimize(s.Jacobian());
  davavi_test::SetRecording(true);
}
BENCHMARK(JacobianAfterResidual)->RangeMultiplier(10)->Range(10, 100000)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.05);

}  // namespace
