// Cost of the two-dimensional distribution's two equation passes per host call, at 100 x 100 and
// at 1000 x 1000 nodes, against their floor (bench/floor.h), with all three integrals, in the two
// stand-in host modes: recording nothing, and reading every term.
//
// Counters as in bench_dist1d.cpp: per pass (S, E) the medians S_pass_small_ns ... E_floor_large_ns,
// S_vs_floor_small and S_vs_floor_large (at most 1.5), S_large_over_small (at most 1.3).
#include <benchmark/benchmark.h>

#include "bench/distributions.h"
#include "distribution2d/catalogue2d.h"
#include "distribution2d/context2d.h"
#include "distribution2d/distribution2d.h"

namespace {

using Cases = zqbench::MethodCases<ZQ_DISTRIBUTION2D, zq::d2::kCatalogue, 2, zq::d2::HostContext>;

const Cases::Methods kMethods[] = {{"BFD1", "BFD1"}, {"CFD4", "CFD4"}, {"OCFE3", "OCFE3"}, {"CFD4", "OCFE3"}};

void Passes(benchmark::State& state) {
  // A large pass takes about a second: five rounds keep the program to minutes.
  const Cases cases{DISTRIBUTION2DFactory,
                    {&ZQ_DISTRIBUTION2D::XDOMAIN, &ZQ_DISTRIBUTION2D::YDOMAIN},
                    {100, 1000},
                    "idx\"idy\"idxdy\"",
                    {5, 0.05}};
  cases.Measure(state, kMethods);
}
ZQ_ROUNDS_BENCHMARK(Passes)->Apply(zqbench::CasesThenModes<4>);

}  // namespace
