// A distribution over one to three domains for the pass benchmarks: one domain per axis placed by
// its own assignments from a method and a spacing, the distribution linked to them with its
// integrals, assigned and bound, and its passes ready beside their floor (bench/floor.h).
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "bench/floor.h"
#include "domains/domain.h"
#include "host/standin/standin.h"
#include "tests/support/seeing_loads.h"

extern "C" ZQ_ModelType* DOMAINFactory();

namespace zqbench {

// How one axis is placed: its method and about how many node intervals.
struct AxisSetup {
  const char* method;
  int intervals;
};

// Ctx: the distribution's context (contextNd.h), made from it and its domains.
template <class Dist, const auto& Cat, int Dims, class Ctx>
class DistributionRequest {
 public:
  using Links = std::array<ZQ_External<ZQ_DOMAIN> Dist::*, Dims>;

  // `integrals`: the INTEGRALS value, names each closed by a quote ("idx\"idy\"").
  DistributionRequest(ZQ_ModelType* (*factory)(), const Links& links, const std::array<AxisSetup, Dims>& axes,
                      const char* integrals) {
    UseHostMode(0);
    dist_ = static_cast<Dist*>(factory());
    for (int a = 0; a < Dims; ++a) {
      ZQ_DOMAIN* d = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
      dom_[static_cast<std::size_t>(a)] = d;
      davavi_test::UserSet(d->DISCRETIZATIONMETHOD, axes[static_cast<std::size_t>(a)].method);
      davavi_test::UserSetInt(d->HIGHESTORDERDERIVATIVE, 2);
      davavi_test::UserSet((*d->SPACINGPREFERENCE), 1.0 / axes[static_cast<std::size_t>(a)].intervals);
      davavi_test::SetExternalLink((dist_->*links[static_cast<std::size_t>(a)]), d);
      d->ExecuteAssignments(0, 0);
      d->SetDims();
    }
    davavi_test::UserSet(dist_->INTEGRALS, ZQ_StrSetValue(integrals));
    dist_->ExecuteAssignments(0, 0);
    dist_->SetDims();
    passes_ = std::make_unique<PassesAndFloor<Cat>>(*dist_, [this](auto& loads) {
      return [&]<std::size_t... A>(std::index_sequence<A...>) {
        Ctx ctx(*dist_, *dom_[A]...);
        zq::dist::SeeingLoads<Ctx, std::remove_reference_t<decltype(loads)>> seeing(ctx, loads);
        return zq::dist::Walk<Cat>(seeing, loads);
      }(std::make_index_sequence<Dims>{});
    });
  }
  ~DistributionRequest() {
    passes_.reset();
    dist_->Release();
    for (ZQ_DOMAIN* d : dom_) d->Release();
  }
  DistributionRequest(const DistributionRequest&) = delete;
  DistributionRequest& operator=(const DistributionRequest&) = delete;

  PassesAndFloor<Cat>& Passes() { return *passes_; }
  // Nodes of the grid: the product of the axes' node counts.
  long Nodes() const {
    long n = 1;
    for (ZQ_DOMAIN* d : dom_) n *= d->ENDNODE.v() + 1L;
    return n;
  }

 private:
  Dist* dist_ = nullptr;
  std::array<ZQ_DOMAIN*, Dims> dom_{};
  std::unique_ptr<PassesAndFloor<Cat>> passes_;
};

// Measures the passes of case `key` in host `mode`, its small and large requests made by
// `make(large)`. They are kept from one mode to the next, as building a large grid takes longer
// than measuring it, and given back after the last mode.
template <class Request>
void MeasureCase(benchmark::State& state, int key, int mode, const std::string& label,
                 const std::function<std::unique_ptr<Request>(bool large)>& make, Settings settings = {}) {
  static int kept = -1;
  static std::unique_ptr<Request> small, large;
  try {
    if (kept != key) {
      kept = -1;
      small.reset();
      large.reset();
      small = make(false);
      large = make(true);
      kept = key;
    }
    MeasurePasses(state, small->Passes(), large->Passes(), mode, settings);
    state.counters["nodes_small"] = static_cast<double>(small->Nodes());
    state.counters["nodes_large"] = static_cast<double>(large->Nodes());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    kept = -1;
  }
  if (mode == 1 || kept < 0) {
    kept = -1;
    small.reset();
    large.reset();
  }
  state.SetLabel(label + ", " + kHostModes[mode]);
}

// Arguments {case, mode}, the modes of one case after each other, so that its grids are built once.
template <int Cases>
void CasesThenModes(benchmark::internal::Benchmark* b) {
  for (int k = 0; k < Cases; ++k)
    for (int mode = 0; mode < 2; ++mode) b->Args({k, mode});
}

// The benchmark of one distribution type: case state.range(0) names a method per axis, measured
// in host mode state.range(1) at `intervals[0]` and `intervals[1]` node intervals per axis.
template <class Dist, const auto& Cat, int Dims, class Ctx>
struct MethodCases {
  using Request = DistributionRequest<Dist, Cat, Dims, Ctx>;
  using Methods = std::array<const char*, Dims>;

  ZQ_ModelType* (*factory)();
  typename Request::Links links;
  std::array<int, 2> intervals;
  const char* integrals;
  Settings settings;

  void Measure(benchmark::State& state, const Methods* cases) const {
    const int k = static_cast<int>(state.range(0));
    const Methods methods = cases[k];
    std::string label;
    for (int a = 0; a < Dims; ++a)
      label += std::string(a ? ", " : "") + (Dims > 1 ? std::string(1, "xyz"[a]) + " " : "") + methods[a];
    MeasureCase<Request>(
        state, k, static_cast<int>(state.range(1)), label,
        [this, methods](bool large) {
          std::array<AxisSetup, Dims> axes;
          for (int a = 0; a < Dims; ++a) axes[a] = {methods[a], intervals[large ? 1 : 0]};
          return std::make_unique<Request>(factory, links, axes, integrals);
        },
        settings);
  }
};

}  // namespace zqbench
