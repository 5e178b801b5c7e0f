// Cost of the host services the equation passes lean on: lookups in a one-key array of 10^3 and
// of 10^6 elements, and the equation stream calls in both modes of the stand-in host (recording
// nothing, and reading every term it is handed).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "frame/alloc.h"
#include "host/standin/standin.h"

namespace {

class Element : public ZQ_REALVARIABLE {
  ZQ_HOST_ALLOCATED
};

class IntArray : public ZQ_BASE_I {
  ZQ_HOST_ALLOCATED
 public:
  ZQ_Type* NewElement() override { return new Element(); }
};

void ArrayFind(benchmark::State& state) {
  IntArray small, large;
  for (int i = 0; i < 1000; ++i) small.Find(i);
  for (int i = 0; i < 1000000; ++i) large.Find(i);
  auto lookups = [](IntArray& a, int n) {
    return [&a, n](zqbench::Clock& c) {
      c.Start();
      for (int k = 0; k < n; ++k) benchmark::DoNotOptimize(a.Find(k));
      c.Stop();
      return static_cast<long>(n);
    };
  };
  const auto m = zqbench::Interleave(state, {{"small", lookups(small, 1000)}, {"large", lookups(large, 1000000)}});
  zqbench::Ratio(state, "large_over_small", m[1], m[0]);
}
ZQ_ROUNDS_BENCHMARK(ArrayFind);

// 1000 equations of four calls each: AddEquation, AddOp, a variable term and a real term.
void StreamCalls(benchmark::State& state) {
  const bool reading = state.range(0) != 0;
  ZQ_ModelTypeEx2 m;
  ZQ_REALVARIABLE v;
  std::vector<__int64> pattern(1 << 16);
  auto calls = [&](zqbench::Clock& c) {
    davavi_test::SetRecording(false);
    davavi_test::SetTermReading(reading);
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    int n = 0;
    c.Start();
    for (int i = 0; i < 1000; ++i) {
      m.AddEquation("ZQ_Eqn1", n, 1);
      m.AddOp(OpSubtract, n - 1);
      m.AddTerm(v, first, second, n - 1);
      m.AddTerm(1.0, n - 1);
    }
    c.Stop();
    benchmark::DoNotOptimize(first);
    return 4000L;
  };
  zqbench::Interleave(state, {{"call", calls}});
  state.SetLabel(reading ? "reading every term" : "recording nothing");
  davavi_test::Reset();
}
ZQ_ROUNDS_BENCHMARK(StreamCalls)->Arg(0)->Arg(1);

}  // namespace
