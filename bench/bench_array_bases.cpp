// Cost of the two- to four-key array bases: lookups of present elements (one set search per key
// and one slot access) and growth key value by key value (one slot insertion pass per new value).
#include <benchmark/benchmark.h>

#include "frame/alloc.h"
#include "frame/array_bases.h"
#include "host/davavi.h"

namespace {

class Element : public ZQ_REALVARIABLE {
  ZQ_HOST_ALLOCATED
};

template <class Base>
class Array : public Base {
  ZQ_HOST_ALLOCATED
 public:
  bool make = true;
  ZQ_Type* NewElement() override { return make ? new Element() : nullptr; }
};

void FindPresentII(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Array<ZQ_BASE_II> a;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a.Find(i, j);
  int i = 0, j = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.Find(i, j));
    if (++j == n) {
      j = 0;
      if (++i == n) i = 0;
    }
  }
}
BENCHMARK(FindPresentII)->Arg(30)->Arg(300);

void FindPresentIIII(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Array<ZQ_BASE_IIII> a;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l) a.Find(i, j, k, l);
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.Find(x % n, (x / n) % n, (x / n / n) % n, (x / n / n / n) % n));
    if (++x == n * n * n * n) x = 0;
  }
}
BENCHMARK(FindPresentIIII)->Arg(6)->Arg(16);

// Slots only (no elements): an n x n grid grown one key value at a time.
void GrowSlotsII(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Array<ZQ_BASE_II> a;
    a.make = false;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) a.Find(i, j);
    benchmark::DoNotOptimize(a.ElementVector().Elements());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(GrowSlotsII)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
