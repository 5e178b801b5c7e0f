// Cost per node of a domain's assignments, from 10^3 to 10^6 nodes: a first run on a fresh
// domain (every section and node element made) and a repeated run on a bound domain. The cost
// per node must stay flat; any set or array that grows quadratically shows at once.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include "domains/domain.h"

extern "C" ZQ_ModelType* DOMAINFactory();

namespace {


struct Case {
  const char* method;
  int hod;
};
// Backward differences with first derivatives, and collocation with second derivatives, whose
// interior sets are built element by element.
const Case kCases[] = {{"BFD1", 1}, {"OCFE3", 2}};

ZQ_DOMAIN* MakeDomain(const Case& c, int nodes) {
  auto* d = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
  d->DISCRETIZATIONMETHOD.UserSet(c.method);
  d->HIGHESTORDERDERIVATIVE.UserSetInt(c.hod);
  d->NUMSECTIONS.UserSetInt(4);
  (*d->SPACINGPREFERENCE).UserSet(1.0 / nodes);
  return d;
}

void FirstRun(benchmark::State& state) {
  davavi_test::SetRecording(false);
  const Case& c = kCases[state.range(1)];
  const int nodes = static_cast<int>(state.range(0));
  long placed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ZQ_DOMAIN* d = MakeDomain(c, nodes);
    state.ResumeTiming();
    d->ExecuteAssignments(0, 0);
    d->SetDims();
    state.PauseTiming();
    placed = d->ENDNODE.v();
    d->Release();
    state.ResumeTiming();
  }
  state.SetLabel(c.method);
  state.counters["nodes"] = static_cast<double>(placed);
  state.counters["per_node"] =
      benchmark::Counter(static_cast<double>(placed), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void RepeatedRun(benchmark::State& state) {
  davavi_test::SetRecording(false);
  const Case& c = kCases[state.range(1)];
  const int nodes = static_cast<int>(state.range(0));
  ZQ_DOMAIN* d = MakeDomain(c, nodes);
  d->ExecuteAssignments(0, 0);
  d->SetDims();
  for (auto _ : state) d->ExecuteAssignments(0, 0);
  const long placed = d->ENDNODE.v();
  d->Release();
  state.SetLabel(c.method);
  state.counters["nodes"] = static_cast<double>(placed);
  state.counters["per_node"] =
      benchmark::Counter(static_cast<double>(placed), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int c = 0; c < 2; ++c)
    for (int n = 1000; n <= 1000000; n *= 10) b->Args({n, c});
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(FirstRun)->Apply(Sizes);
BENCHMARK(RepeatedRun)->Apply(Sizes);
