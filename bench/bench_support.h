// Shared by the benchmarks.
//
// Figures that hold on a busy shared machine: what is compared (a pass and its floor, a small and a
// large size) is measured in turns, round by round, in CPU time of this thread; each sample repeats
// its work until it has used a sizeable stretch of CPU time, and each figure is the median over the
// rounds. The benchmark reports the medians (ns per item) and their ratios as counters.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zqbench {

// The process keeps the memory that released objects gave back, as a long-running host does, so
// that a run pays for its own work and not for the system mapping fresh pages for it.
inline const bool kKeepFreedMemory = [] {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_TOP_PAD, 256 << 20);
  return true;
}();

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Accumulates CPU time between Start and Stop, so that a sample can leave its setup and teardown
// out of the figure.
class Clock {
 public:
  void Start() { m_from = ThreadSeconds(); }
  void Stop() { m_total += ThreadSeconds() - m_from; }
  // CPU time spent elsewhere, as by a child process.
  void Add(double seconds) { m_total += seconds; }
  double Seconds() const { return m_total; }

 private:
  double m_from = 0;
  double m_total = 0;
};

// One thing measured: `run` does one unit of work between clock.Start() and clock.Stop() and
// returns how many items (elements, calls, nodes) that unit did.
struct Sample {
  std::string name;
  std::function<long(Clock& clock)> run;
};

struct Settings {
  int rounds = 7;
  double minSeconds = 0.05;
};

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

// Runs the samples in turn for every round and returns each one's median CPU ns per item, also
// reported as the counter "<name>_ns".
inline std::vector<double> Interleave(benchmark::State& state, const std::vector<Sample>& samples,
                                      Settings settings = {}) {
  std::vector<std::vector<double>> perItem(samples.size());
  for (auto _ : state) {
    for (int round = 0; round < settings.rounds; ++round) {
      for (std::size_t s = 0; s < samples.size(); ++s) {
        Clock clock;
        long items = 0;
        while (clock.Seconds() < settings.minSeconds) items += samples[s].run(clock);
        perItem[s].push_back(1e9 * clock.Seconds() / static_cast<double>(std::max(items, 1L)));
      }
    }
  }
  std::vector<double> medians;
  for (std::size_t s = 0; s < samples.size(); ++s) {
    medians.push_back(Median(perItem[s]));
    state.counters[samples[s].name + "_ns"] = medians.back();
  }
  return medians;
}

// Reports a ratio of two medians as the counter `name`.
inline void Ratio(benchmark::State& state, const std::string& name, double over, double under) {
  state.counters[name] = under > 0 ? over / under : 0.0;
}

}  // namespace zqbench

// A benchmark that measures in its own rounds: one outer iteration, times of this thread's CPU.
#define ZQ_ROUNDS_BENCHMARK(fn) BENCHMARK(fn)->Iterations(1)->Unit(benchmark::kMillisecond)
