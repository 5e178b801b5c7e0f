// Cost of the host services the equation passes lean on: set membership, array lookups and the
// equation stream calls with recording off.
#include <benchmark/benchmark.h>

#include <vector>

#include "frame/alloc.h"
#include "host/davavi.h"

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
  const int n = static_cast<int>(state.range(0));
  IntArray a;
  for (int i = 0; i < n; ++i) a.Find(i);
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.Find(k));
    if (++k == n) k = 0;
  }
}
BENCHMARK(ArrayFind)->RangeMultiplier(10)->Range(1000, 1000000);

void StreamCalls(benchmark::State& state) {
  davavi_test::SetRecording(false);
  ZQ_ModelTypeEx2 m;
  ZQ_REALVARIABLE v;
  std::vector<__int64> pattern(1 << 16);
  davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
  for (auto _ : state) {
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    int n = 0;
    for (int i = 0; i < 1000; ++i) {
      m.AddEquation("ZQ_Eqn1", n, 1);
      m.AddOp(OpSubtract, n - 1);
      m.AddTerm(v, first, second, n - 1);
      m.AddTerm(1.0, n - 1);
    }
    benchmark::DoNotOptimize(first);
  }
  state.SetItemsProcessed(state.iterations() * 4000);
  davavi_test::Reset();
}
BENCHMARK(StreamCalls);

}  // namespace
