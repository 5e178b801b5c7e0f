// Cost of the three-dimensional distribution's two equation passes per host call, at about 22^3
// and 100^3 nodes, against their floor (bench/floor.h), in the two stand-in host modes: recording
// nothing, and reading every term.
//
// One integral, "idxdydz", which chains IDX, IDXDY and IDXDYDZ along all three axes: with all
// seven, a 100^3 grid holds fourteen arrays of 10^6 elements and its recorded run, from which
// the floor is taken, would need over 12 GB.
//
// Counters as in bench_dist1d.cpp: per pass (S, E) the medians S_pass_small_ns ... E_floor_large_ns,
// S_vs_floor_small and S_vs_floor_large (at most 1.5), S_large_over_small (at most 1.3).
#include <benchmark/benchmark.h>

#include "bench/distributions.h"
#include "distribution3d/catalogue3d.h"
#include "distribution3d/context3d.h"
#include "distribution3d/distribution3d.h"

namespace {

using Cases = zqbench::MethodCases<ZQ_DISTRIBUTION3D, zq::d3::kCatalogue, 3, zq::d3::HostContext>;

const Cases::Methods kMethods[] = {
    {"BFD1", "BFD1", "BFD1"}, {"CFD4", "CFD4", "CFD4"}, {"OCFE3", "OCFE3", "OCFE3"}, {"BFD1", "CFD4", "OCFE3"}};

void Passes(benchmark::State& state) {
  // A large pass takes about a second: five rounds keep the program to minutes.
  const Cases cases{DISTRIBUTION3DFactory,
                    {&ZQ_DISTRIBUTION3D::XDOMAIN, &ZQ_DISTRIBUTION3D::YDOMAIN, &ZQ_DISTRIBUTION3D::ZDOMAIN},
                    {22, 100},
                    "idxdydz\"",
                    {5, 0.05}};
  cases.Measure(state, kMethods);
}
ZQ_ROUNDS_BENCHMARK(Passes)->Apply(zqbench::CasesThenModes<4>);

}  // namespace
