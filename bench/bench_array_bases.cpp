// Cost of the two- and three-key array bases per element made, at 10^3 and at 10^6 elements, in
// the orders the distributions walk their nodes: the first key (x) outermost, or the last key
// outermost with x innermost, keys ascending; and with every key's values arriving out of order.
// The cost per element must not grow with the array: "large_over_small" stays near 1.
// Also the cost of a lookup of a present element.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "frame/alloc.h"
#include "frame/array_bases.h"
#include "host/standin/standin.h"

namespace {

class Element : public ZQ_REALVARIABLE {
  ZQ_HOST_ALLOCATED
 public:
  Element() : ZQ_REALVARIABLE(true) {}
};

template <class Base>
class Array : public Base {
  ZQ_HOST_ALLOCATED
 public:
  ZQ_Type* NewElement() override { return new Element(); }
};

// How the values of one key arrive: ascending, or in a fixed shuffled order.
std::vector<int> Values(int n, bool shuffled, unsigned seed) {
  std::vector<int> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  if (shuffled) std::shuffle(v.begin(), v.end(), std::mt19937(seed));
  return v;
}

enum Walk { FirstOutermost, LastOutermost, MiddleOutermost, OutOfOrder };
const char* const kWalkNames[] = {"x outermost", "last key outermost, x innermost",
                                  "y outermost, x innermost", "every key out of order"};

// Makes every element of an n x n array, keys (x, y), in the walk's order.
long MakeII(zqbench::Clock& clock, int n, Walk walk) {
  const auto xs = Values(n, walk == OutOfOrder, 1), ys = Values(n, walk == OutOfOrder, 2);
  auto* a = new Array<ZQ_BASE_II>();
  davavi_test::SetName(*a, "VALUE");
  clock.Start();
  if (walk == FirstOutermost) {
    for (int x : xs)
      for (int y : ys) a->Find(x, y);
  } else {
    for (int y : ys)
      for (int x : xs) a->Find(x, y);
  }
  clock.Stop();
  delete a;
  return static_cast<long>(n) * n;
}

// Makes every element of an n x n x n array, keys (x, y, z), in the walk's order.
long MakeIII(zqbench::Clock& clock, int n, Walk walk) {
  const auto xs = Values(n, walk == OutOfOrder, 1), ys = Values(n, walk == OutOfOrder, 2),
             zs = Values(n, walk == OutOfOrder, 3);
  auto* a = new Array<ZQ_BASE_III>();
  davavi_test::SetName(*a, "VALUE");
  clock.Start();
  switch (walk) {
    case FirstOutermost:
      for (int x : xs)
        for (int y : ys)
          for (int z : zs) a->Find(x, y, z);
      break;
    case MiddleOutermost:
      for (int y : ys)
        for (int z : zs)
          for (int x : xs) a->Find(x, y, z);
      break;
    case LastOutermost:
    case OutOfOrder:
      for (int z : zs)
        for (int y : ys)
          for (int x : xs) a->Find(x, y, z);
      break;
  }
  clock.Stop();
  delete a;
  return static_cast<long>(n) * n * n;
}

// Every element made in the walk's order, a small array against a large one.
void Compare(benchmark::State& state, long (*make)(zqbench::Clock&, int, Walk), int small, int large) {
  const auto walk = static_cast<Walk>(state.range(0));
  const auto m = zqbench::Interleave(state, {{"small", [&](zqbench::Clock& c) { return make(c, small, walk); }},
                                             {"large", [&](zqbench::Clock& c) { return make(c, large, walk); }}});
  zqbench::Ratio(state, "large_over_small", m[1], m[0]);
  state.SetLabel(kWalkNames[walk]);
}

// 32 x 32 against 1000 x 1000 elements.
void MakeTwoKeys(benchmark::State& state) { Compare(state, MakeII, 32, 1000); }
ZQ_ROUNDS_BENCHMARK(MakeTwoKeys)->Arg(FirstOutermost)->Arg(LastOutermost)->Arg(OutOfOrder);

// 10 x 10 x 10 against 100 x 100 x 100 elements.
void MakeThreeKeys(benchmark::State& state) { Compare(state, MakeIII, 10, 100); }
ZQ_ROUNDS_BENCHMARK(MakeThreeKeys)->Arg(FirstOutermost)->Arg(LastOutermost)->Arg(MiddleOutermost)->Arg(OutOfOrder);

// Lookups of present elements, in slot order, in an array of 10^3 and of 10^6 elements.
void FindPresentII(benchmark::State& state) {
  Array<ZQ_BASE_II> small, large;
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 32; ++y) small.Find(x, y);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) large.Find(x, y);
  auto lookups = [](Array<ZQ_BASE_II>& a, int n) {
    return [&a, n](zqbench::Clock& c) {
      c.Start();
      for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) benchmark::DoNotOptimize(a.Find(x, y));
      c.Stop();
      return static_cast<long>(n) * n;
    };
  };
  const auto m = zqbench::Interleave(state, {{"small", lookups(small, 32)}, {"large", lookups(large, 1000)}});
  zqbench::Ratio(state, "large_over_small", m[1], m[0]);
}
ZQ_ROUNDS_BENCHMARK(FindPresentII);

}  // namespace
