// Cost of the one-dimensional distribution's two equation passes, per host call, from 10^3 to
// 10^6 nodes for every method, on the stand-in host with recording off.
//
// Each benchmark times one pass (SetUpEquations or JacPattern) and reports:
//   ns_per_call  the pass's time per host call it makes (SetGroupLimits and AddNonZero, or
//                AddEquation, AddOp and AddTerm)
//   floor_ns     the time per call of a loop that makes the same host calls, with the same
//                arguments, from a list prepared beforehand: the emission calls, and the host set
//                values and iterators of the walk's loops (each loop replayed whole where the
//                walk builds it)
//   vs_floor     the pass's time per call over floor_ns, both timed the same way
// The pass should stay within 1.5x of the floor, and its cost per call at 10^6 nodes within
// 1.3x of that at 10^3.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "distribution1d/context1d.h"
#include "distribution1d/distribution1d.h"
#include "domains/domain.h"

extern "C" ZQ_ModelType* DOMAINFactory();

namespace {


const char* const kMethods[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};

// One host call of a pass, as the floor loop replays it: 16 bytes.
struct Call {
  enum Kind : std::uint8_t { Group, NonZero, Equation, Op, Int, Real, Term, Range, One } kind;
  int value;  // group, operator code, integer term, first of a range or the one element
  union {
    double real;
    ZQ_VarParam* term;
    const char* name;
    long long last;  // last of a range
  };
  static Call Of(Kind k, int v) { Call c; c.kind = k; c.value = v; c.term = nullptr; return c; }
  static Call OfReal(double r) { Call c = Of(Kind::Real, 0); c.real = r; return c; }
  static Call OfTerm(Kind k, ZQ_VarParam* t) { Call c = Of(k, 0); c.term = t; return c; }
  static Call OfName(int group, const char* n) { Call c = Of(Kind::Equation, group); c.name = n; return c; }
};
static_assert(sizeof(Call) == 16);

// The loops of the walk, replayed as the walk builds them: a host range or one-element set, an
// iterator from it, and every Next and element.
int g_sink = 0;
void ReplayRange(int first, int last) {
  ZQ_IntegerSetIter it = [&] {
    ZQ_IntSetValue range(first, last);
    return ZQ_IntegerSetIter(range);
  }();
  while (it.Next()) g_sink += *it;
}
void ReplayOne(int value) {
  ZQ_IntegerSetIter it = [&] {
    ZQ_IntSetValue one(static_cast<const char*>(nullptr));
    one += value;
    return ZQ_IntegerSetIter(one);
  }();
  while (it.Next()) g_sink += *it;
}

// A pass that makes no host call: it writes down the loops and the calls that the structure and
// expression passes make, with their terms, in walk order.
struct TracingPass {
  std::vector<Call>& structure;
  std::vector<Call>& expression;
  int firstGroup;

  void OnRange(int first, int last) {
    Call c = Call::Of(Call::Range, first);
    c.last = last;
    structure.push_back(c);
    expression.push_back(c);
  }
  void OnOne(int value) {
    structure.push_back(Call::Of(Call::One, value));
    expression.push_back(Call::Of(Call::One, value));
  }
  template <class Tree, class Resolve>
  void Instance(const char* name, int group, const Tree& tree, Resolve&& resolve) {
    structure.push_back(Call::Of(Call::Group, firstGroup + group));
    expression.push_back(Call::OfName(firstGroup + group, name));
    int v = 0;
    for (const auto& t : tree) {
      switch (t.kind) {
        case zq::residual::Kind::Op: expression.push_back(Call::Of(Call::Op, t.op)); break;
        case zq::residual::Kind::Int: expression.push_back(Call::Of(Call::Int, t.ival)); break;
        case zq::residual::Kind::Real: expression.push_back(Call::OfReal(t.rval)); break;
        case zq::residual::Kind::Var: {
          ZQ_VarParam* term = resolve(tree.var(v++));
          structure.push_back(Call::OfTerm(Call::NonZero, term));
          expression.push_back(Call::OfTerm(Call::Term, term));
          break;
        }
      }
    }
  }
};

// A domain of one section with about `nodes` nodes, a distribution with every sub-block on,
// and the calls of both passes recorded once.
struct Grid {
  ZQ_DOMAIN* dom = nullptr;
  ZQ_DISTRIBUTION1D* dist = nullptr;
  std::vector<__int64> pattern;
  std::vector<Call> structure, expression;
  std::size_t structureCalls = 0, expressionCalls = 0;  // emission calls only

  Grid(const char* method, int nodes) {
    dom = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
    dist = static_cast<ZQ_DISTRIBUTION1D*>(DISTRIBUTION1DFactory());
    dom->DISCRETIZATIONMETHOD.UserSet(method);
    dom->HIGHESTORDERDERIVATIVE.UserSetInt(2);
    (*dom->SPACINGPREFERENCE).UserSet(1.0 / nodes);
    dist->INTEGRALS.UserSet("idx");
    dist->XDOMAIN.SetExternalLink(dom);
    davavi_test::Reset();
    davavi_test::SetRecording(false);
    dom->ExecuteAssignments(0, 0);
    dom->SetDims();
    dist->ExecuteAssignments(0, 0);
    dist->SetDims();
    // The structure pass fixes FirstGroup; a traced walk then writes down every call.
    dist->SetUpEquations();
    TracingPass trace{structure, expression, dist->FirstGroup};
    zq::d1::HostContext<TracingPass> ctx(*dist, *dom, trace);
    zq::d1::WalkCatalogue(ctx);
    std::size_t terms = 0;
    for (const Call& c : structure) terms += c.kind == Call::NonZero;
    pattern.assign(terms + 1, 0);
    structureCalls = 0;
    for (const Call& c : structure) structureCalls += c.kind == Call::Group || c.kind == Call::NonZero;
    expressionCalls = 0;
    for (const Call& c : expression) expressionCalls += c.kind != Call::Range && c.kind != Call::One;
  }
  ~Grid() {
    davavi_test::SetPatternBuffer(nullptr, nullptr);
    dist->Release();
    dom->Release();
  }
  void Bind() { davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size()); }

  // The floor: the same host calls from the list.
  void StructureFloor() {
    ZQ_ModelType& m = *dist;
    for (const Call& c : structure) {
      switch (c.kind) {
        case Call::Group: m.SetGroupLimits(c.value); break;
        case Call::NonZero: m.AddNonZero(*c.term); break;
        case Call::Range: ReplayRange(c.value, static_cast<int>(c.last)); break;
        case Call::One: ReplayOne(c.value); break;
        default: break;
      }
    }
    m.SetLocalEqnCount(0);
  }
  void ExpressionFloor() {
    ZQ_ModelType& m = *dist;
    ZQ_ModelExtensions& x = *dist;
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    int n = 0;
    for (const Call& c : expression) {
      switch (c.kind) {
        case Call::Equation: m.AddEquation(c.name, n, c.value); break;
        case Call::Op: x.AddOp(static_cast<EOp>(c.value), n - 1); break;
        case Call::Int: x.AddTerm(c.value, n - 1); break;
        case Call::Real: x.AddTerm(c.real, n - 1); break;
        case Call::Term: x.AddTerm(*c.term, first, second, n - 1); break;
        case Call::Range: ReplayRange(c.value, static_cast<int>(c.last)); break;
        case Call::One: ReplayOne(c.value); break;
        default: break;
      }
    }
    benchmark::DoNotOptimize(first);
  }
};

// The grid of the running benchmarks; one method and size at a time.
std::unique_ptr<Grid> g_grid;
const char* g_method = nullptr;
int g_nodes = 0;

Grid& GridFor(const char* method, int nodes) {
  if (!g_grid || g_method != method || g_nodes != nodes) {
    g_grid.reset();
    g_grid = std::make_unique<Grid>(method, nodes);
    g_method = method;
    g_nodes = nodes;
  }
  g_grid->Bind();
  return *g_grid;
}

template <class F>
double NanosecondsPerCall(F&& f, std::size_t calls) {
  // Enough repetitions for about 20 ms.
  int reps = 1;
  for (;;) {
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) f();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (ns > 2e7 || reps >= (1 << 20)) return ns / reps / static_cast<double>(calls);
    reps *= 4;
  }
}

void Report(benchmark::State& state, const char* method, std::size_t calls, double passNs, double floorNs) {
  state.SetLabel(method);
  state.counters["calls"] = static_cast<double>(calls);
  state.counters["ns_per_call"] = passNs;
  state.counters["floor_ns"] = floorNs;
  state.counters["vs_floor"] = passNs / floorNs;
}

void StructurePass(benchmark::State& state, const char* method) {
  Grid& g = GridFor(method, static_cast<int>(state.range(0)));
  const double floorNs = NanosecondsPerCall([&] { g.StructureFloor(); }, g.structureCalls);
  const double passNs = NanosecondsPerCall([&] { g.dist->SetUpEquations(); }, g.structureCalls);
  for (auto _ : state) benchmark::DoNotOptimize(g.dist->SetUpEquations());
  Report(state, method, g.structureCalls, passNs, floorNs);
}

void ExpressionPass(benchmark::State& state, const char* method) {
  Grid& g = GridFor(method, static_cast<int>(state.range(0)));
  auto pass = [&] {
    __int64* first = g.pattern.data();
    __int64* second = g.pattern.data();
    return g.dist->JacPattern(first, second, nullptr);
  };
  const double floorNs = NanosecondsPerCall([&] { g.ExpressionFloor(); }, g.expressionCalls);
  const double passNs = NanosecondsPerCall(pass, g.expressionCalls);
  for (auto _ : state) benchmark::DoNotOptimize(pass());
  Report(state, method, g.expressionCalls, passNs, floorNs);
}

const bool kRegistered = [] {
  for (const char* method : kMethods) {
    for (int nodes : {1000, 10000, 100000, 1000000}) {
      benchmark::RegisterBenchmark((std::string("StructurePass/") + method).c_str(), StructurePass, method)
          ->Arg(nodes)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((std::string("ExpressionPass/") + method).c_str(), ExpressionPass, method)
          ->Arg(nodes)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
