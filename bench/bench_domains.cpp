// Cost per node of a domain's assignments: the first run in a fresh process (every section and
// node element made, every page new to the process) beside warm runs on a bound domain, at a small
// and a large number of nodes. The cost per node must stay flat ("*_large_over_small" near 1).
//
// A first run is measured in a child process: the benchmark starts itself again with
// ZQ_FIRST_RUN=<case>:<nodes>, and that process makes one domain, times its first run in CPU time
// and writes the seconds and the node count to its output.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "domains/domain.h"
#include "host/standin/standin.h"

extern "C" ZQ_ModelType* DOMAINFactory();
extern char** environ;

namespace {

struct Case {
  const char* method;
  int hod;
};
// Backward differences with first derivatives, and collocation with second derivatives, whose
// interior sets are built element by element.
const Case kCases[] = {{"BFD1", 1}, {"OCFE3", 2}};

ZQ_DOMAIN* MakeDomain(const Case& c, int nodes) {
  auto* d = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
  davavi_test::UserSet(d->DISCRETIZATIONMETHOD, c.method);
  davavi_test::UserSetInt(d->HIGHESTORDERDERIVATIVE, c.hod);
  davavi_test::UserSetInt(d->NUMSECTIONS, 4);
  davavi_test::UserSet((*d->SPACINGPREFERENCE), 1.0 / nodes);
  return d;
}

// In the child: one domain, its first run timed, "seconds nodes" written out.
const bool kFirstRunChild = [] {
  const char* job = std::getenv("ZQ_FIRST_RUN");
  if (!job) return false;
  int c = 0, nodes = 0;
  if (std::sscanf(job, "%d:%d", &c, &nodes) != 2 || c < 0 || c > 1) std::_Exit(2);
  davavi_test::SetRecording(false);
  ZQ_DOMAIN* d = MakeDomain(kCases[c], nodes);
  zqbench::Clock clock;
  clock.Start();
  d->ExecuteAssignments(0, 0);
  d->SetDims();
  clock.Stop();
  std::printf("%.9f %d\n", clock.Seconds(), d->ENDNODE.v());
  std::fflush(stdout);
  std::_Exit(0);
}();

// Runs a first run in a fresh process; adds its CPU time to the clock and returns its nodes.
long FirstRunElsewhere(zqbench::Clock& clock, int c, int nodes) {
  int out[2];
  if (pipe(out) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string job = "ZQ_FIRST_RUN=" + std::to_string(c) + ":" + std::to_string(nodes);
  char* argv[] = {const_cast<char*>("bench_domains"), nullptr};
  char* envp[] = {job.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char text[128] = {};
  std::size_t got = 0;
  for (ssize_t r; got + 1 < sizeof text && (r = read(out[0], text + got, sizeof text - 1 - got)) > 0;)
    got += static_cast<std::size_t>(r);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = 0;
  long placed = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(text, "%lf %ld", &seconds, &placed) != 2)
    std::abort();
  clock.Add(seconds);
  return placed;
}

// Warm runs: the program again on a domain that has run and is bound.
struct Warm {
  ZQ_DOMAIN* d;
  Warm(const Case& c, int nodes) : d(MakeDomain(c, nodes)) {
    d->ExecuteAssignments(0, 0);
    d->SetDims();
  }
  ~Warm() { d->Release(); }
  long operator()(zqbench::Clock& clock) const {
    clock.Start();
    d->ExecuteAssignments(0, 0);
    clock.Stop();
    return d->ENDNODE.v();
  }
};

void Assignments(benchmark::State& state) {
  davavi_test::SetRecording(false);
  const int c = static_cast<int>(state.range(0));
  Warm small(kCases[c], 1000), large(kCases[c], 1000000);
  const auto m = zqbench::Interleave(
      state, {{"warm_small", [&](zqbench::Clock& k) { return small(k); }},
              {"warm_large", [&](zqbench::Clock& k) { return large(k); }},
              {"first_small", [&](zqbench::Clock& k) { return FirstRunElsewhere(k, c, 10000); }},
              {"first_large", [&](zqbench::Clock& k) { return FirstRunElsewhere(k, c, 1000000); }}},
      {.rounds = 5});
  zqbench::Ratio(state, "warm_large_over_small", m[1], m[0]);
  zqbench::Ratio(state, "first_large_over_small", m[3], m[2]);
  zqbench::Ratio(state, "first_over_warm_large", m[3], m[1]);
  state.SetLabel(kCases[c].method);
}
ZQ_ROUNDS_BENCHMARK(Assignments)->Arg(0)->Arg(1);

}  // namespace
