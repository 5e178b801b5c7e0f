// Cost of the one-dimensional distribution's two equation passes per host call, at 10^3 and at
// 10^6 nodes, against their floor (bench/floor.h), in two modes of the stand-in host: recording
// nothing, and reading every term it is handed (as a real host must to tell the variables apart).
//
// Counters, per pass (S structure, E expression), CPU ns per host call, medians of the rounds:
//   S_pass_small_ns, S_floor_small_ns, S_pass_large_ns, S_floor_large_ns (and E_...)
//   S_vs_floor_small, S_vs_floor_large   the pass over its floor: at most 1.5
//   S_large_over_small                   the pass at 10^6 nodes over 10^3: at most 1.3
#include <benchmark/benchmark.h>

#include "bench/distributions.h"
#include "distribution1d/catalogue1d.h"
#include "distribution1d/context1d.h"
#include "distribution1d/distribution1d.h"

extern "C" ZQ_ModelType* DISTRIBUTION1DFactory();

namespace {

using Cases = zqbench::MethodCases<ZQ_DISTRIBUTION1D, zq::d1::kCatalogue, 1, zq::d1::HostContext>;

const Cases::Methods kMethods[] = {{"BFD1"}, {"CFD4"}, {"OCFE3"}};

void Passes(benchmark::State& state) {
  const Cases cases{DISTRIBUTION1DFactory, {&ZQ_DISTRIBUTION1D::XDOMAIN}, {1000, 1000000}, "idx\"", {}};
  cases.Measure(state, kMethods);
}
ZQ_ROUNDS_BENCHMARK(Passes)->Apply(zqbench::CasesThenModes<3>);

}  // namespace
