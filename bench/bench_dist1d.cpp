// Cost of the one-dimensional distribution's two equation passes per host call, at 10^3 and at
// 10^6 nodes, against their floor (bench/floor.h), in two modes of the stand-in host: recording
// nothing, and reading every term it is handed (as a real host must to tell the variables apart).
//
// Counters, per pass (S structure, E expression), CPU ns per host call, medians of the rounds:
//   S_pass_small_ns, S_floor_small_ns, S_pass_large_ns, S_floor_large_ns (and E_...)
//   S_vs_floor_small, S_vs_floor_large   the pass over its floor: at most 1.5
//   S_large_over_small                   the pass at 10^6 nodes over 10^3: at most 1.3
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/floor.h"
#include "distribution1d/catalogue1d.h"
#include "distribution1d/distribution1d.h"
#include "domains/domain.h"
#include "host/davavi.h"

extern "C" ZQ_ModelType* DOMAINFactory();
extern "C" ZQ_ModelType* DISTRIBUTION1DFactory();

namespace {

const char* const kMethods[] = {"BFD1", "CFD4", "OCFE3"};

// A domain and a distribution linked, assigned and bound, with the floor of their passes.
class Request {
 public:
  Request(const char* method, int nodes) {
    dom_ = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
    dist_ = static_cast<ZQ_DISTRIBUTION1D*>(DISTRIBUTION1DFactory());
    dom_->DISCRETIZATIONMETHOD.UserSet(method);
    dom_->HIGHESTORDERDERIVATIVE.UserSetInt(2);
    (*dom_->SPACINGPREFERENCE).UserSet(1.0 / nodes);
    dist_->INTEGRALS.UserSet("idx");
    dist_->XDOMAIN.SetExternalLink(dom_);
    zqbench::UseHostMode(0);
    dom_->ExecuteAssignments(0, 0);
    dom_->SetDims();
    dist_->ExecuteAssignments(0, 0);
    dist_->SetDims();
    passes_ = std::make_unique<zqbench::PassesAndFloor<zq::d1::kCatalogue>>(*dist_);
  }
  ~Request() {
    passes_.reset();
    dist_->Release();
    dom_->Release();
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  zqbench::PassesAndFloor<zq::d1::kCatalogue>& Passes() { return *passes_; }

 private:
  ZQ_DOMAIN* dom_ = nullptr;
  ZQ_DISTRIBUTION1D* dist_ = nullptr;
  std::unique_ptr<zqbench::PassesAndFloor<zq::d1::kCatalogue>> passes_;
};

void Passes(benchmark::State& state) {
  const char* method = kMethods[state.range(0)];
  const int mode = static_cast<int>(state.range(1));
  davavi_test::Reset();
  try {
    Request small(method, 1000), large(method, 1000000);
    zqbench::MeasurePasses(state, small.Passes(), large.Passes(), mode);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.SetLabel(std::string(method) + ", " + zqbench::kHostModes[mode]);
  davavi_test::Reset();
}
ZQ_ROUNDS_BENCHMARK(Passes)->ArgsProduct({{0, 1, 2}, {0, 1}});

}  // namespace
