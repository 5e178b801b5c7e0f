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

#include <memory>
#include <string>

#include "bench/distributions.h"
#include "distribution3d/catalogue3d.h"
#include "distribution3d/distribution3d.h"

namespace {

// A large pass takes about a second: five rounds keep the program to a few minutes.
const zqbench::Settings kSettings{5, 0.05};

using Request = zqbench::DistributionRequest<ZQ_DISTRIBUTION3D, zq::d3::kCatalogue, 3>;

struct Case {
  const char* x;
  const char* y;
  const char* z;
};
const Case kCases[] = {
    {"BFD1", "BFD1", "BFD1"}, {"CFD4", "CFD4", "CFD4"}, {"OCFE3", "OCFE3", "OCFE3"}, {"BFD1", "CFD4", "OCFE3"}};

const char* const kIntegrals = "idxdydz\"";

void Passes(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  const Case c = kCases[k];
  const std::string label = std::string("x ") + c.x + ", y " + c.y + ", z " + c.z;
  zqbench::MeasureCase<Request>(state, k, mode, label, [c](bool large) {
    const int n = large ? 100 : 22;
    return std::make_unique<Request>(
        DISTRIBUTION3DFactory,
        Request::Links{&ZQ_DISTRIBUTION3D::XDOMAIN, &ZQ_DISTRIBUTION3D::YDOMAIN, &ZQ_DISTRIBUTION3D::ZDOMAIN},
        std::array<zqbench::AxisSetup, 3>{{{c.x, n}, {c.y, n}, {c.z, n}}}, kIntegrals);
  }, kSettings);
}
ZQ_ROUNDS_BENCHMARK(Passes)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

}  // namespace
