// Cost of the one-dimensional distribution's two equation passes per host call, at 10^3 and at
// 10^6 nodes, against a floor, in two modes of the stand-in host: recording nothing, and reading
// every term it is handed (as a real host must to tell the variables apart).
//
// The floor makes the same host calls directly: SetGroupLimits and AddNonZero per instance, or
// AddEquation and the instance's prefix stream of AddOp and AddTerm. Each equation template's
// stream is held once, with its operators and constants; each instance only names its template
// and its terms, whose pointers come from a table built before any timing. The floor is taken from
// what one recorded run of the passes handed the host, so it needs nothing but the passes' entry
// points.
//
// Counters, per pass (S structure, E expression), CPU ns per host call, medians of the rounds:
//   S_pass_small_ns, S_floor_small_ns, S_pass_large_ns, S_floor_large_ns (and E_...)
//   S_vs_floor_small, S_vs_floor_large   the pass over its floor: at most 1.5
//   S_large_over_small                   the pass at 10^6 nodes over 10^3: at most 1.3
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "distribution1d/distribution1d.h"
#include "domains/domain.h"
#include "host/davavi.h"

extern "C" ZQ_ModelType* DOMAINFactory();
extern "C" ZQ_ModelType* DISTRIBUTION1DFactory();

namespace {

const char* const kMethods[] = {"BFD1", "CFD4", "OCFE3"};
const char* const kModes[] = {"recording nothing", "reading every term"};

void UseMode(int mode) {
  davavi_test::SetRecording(false);
  davavi_test::SetTermReading(mode == 1);
}

// One equation template as the host saw it: its name and its stream with the terms left out.
struct Template {
  std::string name;
  std::vector<davavi::Term> tokens;
};

// A domain and a distribution linked, assigned and bound, with the floor of their passes.
struct Request {
  ZQ_DOMAIN* dom = nullptr;
  ZQ_DISTRIBUTION1D* dist = nullptr;
  std::vector<__int64> pattern;

  // Structure: per instance its group and number of non-zeros; the non-zeros in order.
  std::vector<int> groups, counts;
  std::vector<ZQ_VarParam*> nonzeros;
  // Expressions: the templates; per instance its template and group; the terms in order.
  std::vector<Template> templates;
  std::vector<int> instanceTemplate, instanceGroup;
  std::vector<ZQ_VarParam*> terms;
  long structureCalls = 0, expressionCalls = 0;

  Request(const char* method, int nodes) {
    dom = static_cast<ZQ_DOMAIN*>(DOMAINFactory());
    dist = static_cast<ZQ_DISTRIBUTION1D*>(DISTRIBUTION1DFactory());
    dom->DISCRETIZATIONMETHOD.UserSet(method);
    dom->HIGHESTORDERDERIVATIVE.UserSetInt(2);
    (*dom->SPACINGPREFERENCE).UserSet(1.0 / nodes);
    dist->INTEGRALS.UserSet("idx");
    dist->XDOMAIN.SetExternalLink(dom);
    davavi_test::SetRecording(false);
    davavi_test::SetTermReading(false);
    dom->ExecuteAssignments(0, 0);
    dom->SetDims();
    dist->ExecuteAssignments(0, 0);
    dist->SetDims();
    Capture();
  }
  ~Request() {
    davavi_test::SetPatternBuffer(nullptr, nullptr);
    dist->Release();
    dom->Release();
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  // One recorded run of both passes gives the floor its tables.
  void Capture() {
    davavi_test::SetRecording(true);
    dist->SetUpEquations();
    pattern.assign(1 << 20, 0);
    Bind();
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    dist->JacPattern(first, second, nullptr);
    davavi_test::SetRecording(false);
    const davavi::EquationRecord& r = *dist->RecordIfAny();
    for (const auto& s : r.structure) {
      groups.push_back(s.group);
      counts.push_back(static_cast<int>(s.nonzeros.size()));
      nonzeros.insert(nonzeros.end(), s.nonzeros.begin(), s.nonzeros.end());
      structureCalls += 1 + static_cast<long>(s.nonzeros.size());
    }
    std::map<std::string, int> known;
    for (const auto& e : r.expressions) {
      Template t{std::string(e.name), {}};
      std::string key = std::string(e.name) + '\n';
      for (const davavi::Term& token : e.stream) {
        davavi::Term kept = token;
        if (token.kind == davavi::Term::Var) {
          terms.push_back(token.var);
          kept.var = nullptr;
        }
        kept.index = 0;
        t.tokens.push_back(kept);
        key.append(reinterpret_cast<const char*>(&kept), sizeof kept);
      }
      auto [at, added] = known.emplace(key, static_cast<int>(templates.size()));
      if (added) templates.push_back(std::move(t));
      instanceTemplate.push_back(at->second);
      instanceGroup.push_back(e.group);
      expressionCalls += 1 + static_cast<long>(e.stream.size());
    }
    pattern.assign(terms.size() + 1, 0);
    Bind();
  }
  void Bind() { davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size()); }

  void StructurePass() { benchmark::DoNotOptimize(dist->SetUpEquations()); }
  void ExpressionPass() {
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    benchmark::DoNotOptimize(dist->JacPattern(first, second, nullptr));
  }

  void StructureFloor() {
    ZQ_ModelType& m = *dist;
    ZQ_VarParam* const* term = nonzeros.data();
    for (std::size_t i = 0; i < groups.size(); ++i) {
      m.SetGroupLimits(groups[i]);
      for (int k = counts[i]; k > 0; --k) m.AddNonZero(**term++);
    }
    benchmark::DoNotOptimize(m.SetLocalEqnCount(static_cast<int>(groups.size())));
  }
  void ExpressionFloor() {
    ZQ_ModelType& m = *dist;
    ZQ_ModelExtensions& x = *dist;
    x.ResetExpressions();
    __int64* first = pattern.data();
    __int64* second = pattern.data();
    ZQ_VarParam* const* term = terms.data();
    int n = 0;
    for (std::size_t i = 0; i < instanceTemplate.size(); ++i) {
      const Template& t = templates[static_cast<std::size_t>(instanceTemplate[i])];
      m.AddEquation(t.name.c_str(), n, instanceGroup[i]);
      for (const davavi::Term& token : t.tokens) {
        switch (token.kind) {
          case davavi::Term::Op: x.AddOp(static_cast<EOp>(token.op), n - 1); break;
          case davavi::Term::Int: x.AddTerm(token.integer, n - 1); break;
          case davavi::Term::Real: x.AddTerm(token.real, n - 1); break;
          case davavi::Term::Var: x.AddTerm(**term++, first, second, n - 1); break;
        }
      }
    }
    benchmark::DoNotOptimize(first);
  }
};

// Times one run of `f` and counts `calls` host calls.
template <class F>
zqbench::Sample Timed(const char* name, Request& r, int mode, long calls, F f) {
  return {name, [&r, mode, calls, f](zqbench::Clock& clock) {
            UseMode(mode);
            r.Bind();
            clock.Start();
            (r.*f)();
            clock.Stop();
            return calls;
          }};
}

void Passes(benchmark::State& state) {
  const char* method = kMethods[state.range(0)];
  const int mode = static_cast<int>(state.range(1));
  davavi_test::Reset();
  Request small(method, 1000), large(method, 1000000);
  const auto m = zqbench::Interleave(
      state, {Timed("S_pass_small", small, mode, small.structureCalls, &Request::StructurePass),
              Timed("S_floor_small", small, mode, small.structureCalls, &Request::StructureFloor),
              Timed("S_pass_large", large, mode, large.structureCalls, &Request::StructurePass),
              Timed("S_floor_large", large, mode, large.structureCalls, &Request::StructureFloor),
              Timed("E_pass_small", small, mode, small.expressionCalls, &Request::ExpressionPass),
              Timed("E_floor_small", small, mode, small.expressionCalls, &Request::ExpressionFloor),
              Timed("E_pass_large", large, mode, large.expressionCalls, &Request::ExpressionPass),
              Timed("E_floor_large", large, mode, large.expressionCalls, &Request::ExpressionFloor)});
  zqbench::Ratio(state, "S_vs_floor_small", m[0], m[1]);
  zqbench::Ratio(state, "S_vs_floor_large", m[2], m[3]);
  zqbench::Ratio(state, "S_large_over_small", m[2], m[0]);
  zqbench::Ratio(state, "E_vs_floor_small", m[4], m[5]);
  zqbench::Ratio(state, "E_vs_floor_large", m[6], m[7]);
  zqbench::Ratio(state, "E_large_over_small", m[6], m[4]);
  state.counters["calls_large"] = static_cast<double>(large.structureCalls + large.expressionCalls);
  state.SetLabel(std::string(method) + ", " + kModes[mode]);
  davavi_test::Reset();
}
ZQ_ROUNDS_BENCHMARK(Passes)->ArgsProduct({{0, 1, 2}, {0, 1}});

}  // namespace
