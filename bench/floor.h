// The floor of a distribution's two equation passes: the same host calls made directly, with
// nothing of the walk around them.
//
// Per template N of a compile-time catalogue the passes' own senders (walker.h) make its calls,
// instantiated from that template's tree: SetGroupLimits and then AddNonZero once per term, or
// AddEquation and then every AddOp and AddTerm of the tree in prefix order, with its operators and
// constants compiled in. The floor reads the terms from one table and runs the instances in the
// order the passes emit them, one indirect call each through the senders' table: what it leaves
// out is the walk.
//
// The instance sequence and the term table come from one recorded run of the real passes, taken
// before any timing; the same check then holds the floor's own recorded calls against that
// sequence, so the floor makes exactly the pass's calls (instances, names, groups, non-zeros,
// streams) and cannot drift from it.
//
// The walk loads elements ahead while the host reads each instance's terms; a reading host would
// wait for memory without that. So that the floor stays a lower bound, it loads the same elements
// at the same points: one walk before any timing tells which elements the walk starts loading
// before each instance, and the floor loads them from that table before sending the instance.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "distribution/catalogue.h"
#include "distribution/elements.h"
#include "distribution/passes.h"
#include "distribution/walker.h"
#include "host/standin/standin.h"

namespace zqbench {

// The two stand-in host modes measured.
inline const char* const kHostModes[] = {"recording nothing", "reading every term"};

inline void UseHostMode(int mode) {
  davavi_test::SetRecording(false);
  davavi_test::SetTermReading(mode == 1);
}

template <const auto& Cat>
class Floor {
  using Catalogue = std::remove_cvref_t<decltype(Cat)>;
  static constexpr int kCount = Catalogue::kCount;

  static constexpr const zq::dist::Tree& TreeOf(int number) { return Cat.trees[Cat.tmpl[number].row]; }

  // The instances in order, each through the pass's own per-template sender, which makes the
  // template's calls unrolled; the terms from the table.
  template <class Pass>
  void Replay(Pass& pass) const {
    const auto& send = zq::dist::Senders<Cat, Pass>::kTable;
    ZQ_VarParam* const* term = terms_.data();
    const ZQ_VarParam* const* load = ahead_.data();
    const std::uint16_t* loads = aheadCounts_.data();
    for (const std::uint16_t number : instances_) {
      for (int k = *loads++; k > 0; --k) zq::dist::LoadElementSoon(*load++);
      send[number](&pass, term);
      term += TreeOf(number).nvars;
    }
  }

  // The elements the walk starts loading, and how many before each instance.
  struct Loads {
    std::vector<const ZQ_VarParam*>& elements;
    std::vector<std::uint16_t>& counts;
    int pending = 0;
    void operator()(const ZQ_VarParam* element) {
      elements.push_back(element);
      ++pending;
    }
    template <class E>
    void Instance(ZQ_VarParam* const*) {
      counts.push_back(static_cast<std::uint16_t>(pending));
      pending = 0;
    }
  };

 public:
  // Runs both passes of `model` (assigned and bound) with the host recording, takes the floor's
  // tables from what the host saw, then runs the floor recorded and holds both to the same
  // sequence; one record at a time, given back before the next. Throws std::runtime_error where
  // the floor would make other calls than the pass. `pattern` is sized to the pass's terms.
  // walkSeeing(loads) walks the catalogue as the passes do, handing `loads` each element it
  // starts loading and each instance (tests/support/seeing_loads.h); false when it could not
  // finish.
  template <class WalkSeeing>
  void Capture(ZQ_ModelTypeEx& model, std::vector<__int64>& pattern, WalkSeeing walkSeeing) {
    davavi_test::SetTermReading(false);
    davavi_test::SetRecording(false);
    davavi_test::SetPatternBuffer(nullptr, nullptr);
    // The frame's expression pass follows its structure pass.
    if (model.SetUpEquations() < 0) throw std::runtime_error("the structure pass failed");
    davavi_test::SetRecording(true);
    __int64* first = nullptr;
    __int64* second = nullptr;
    if (model.JacPattern(first, second, nullptr) < 0) throw std::runtime_error("the expression pass failed");
    TakeSequence(davavi_test::Record(model));
    CheckExpressions(davavi_test::Record(model), firstGroup_, "pass");
    Forget(model);
    Loads loads{ahead_, aheadCounts_};
    if (!walkSeeing(loads) || aheadCounts_.size() != instances_.size())
      throw std::runtime_error("the walk that tells the loads ahead differs from the pass");

    // Each structure pass numbers its groups from the last group in use when it starts.
    davavi_test::SetRecording(true);
    int base = ZQ_ModelType::m_stLastGroup;
    const int declared = model.SetUpEquations();
    CheckStructure(davavi_test::Record(model), declared, base, "pass");
    Forget(model);
    davavi_test::SetRecording(true);
    base = ZQ_ModelType::m_stLastGroup;
    const int floorDeclared = StructureFloor(model);
    CheckStructure(davavi_test::Record(model), floorDeclared, base, "floor");
    Forget(model);
    davavi_test::SetRecording(true);
    first = second = nullptr;
    ExpressionFloor(model, first, second);
    CheckExpressions(davavi_test::Record(model), base, "floor");
    Forget(model);

    // Both write the same pattern: one entry per term, in order.
    pattern.assign(terms_.size() + 1, 0);
    davavi_test::SetPatternBuffer(pattern.data(), pattern.data() + pattern.size());
    auto samePattern = [&](const char* who, auto run) {
      std::fill(pattern.begin(), pattern.end(), 0);
      first = second = pattern.data();
      run();
      if (first != pattern.data() + terms_.size()) Fail(who, "pattern length", terms_.size());
      for (std::size_t k = 0; k < terms_.size(); ++k)
        if (pattern[k] != davavi_test::PatternEntry(*terms_[k])) Fail(who, "pattern entry", k);
    };
    samePattern("pass", [&] { model.JacPattern(first, second, nullptr); });
    samePattern("floor", [&] { ExpressionFloor(model, first, second); });
  }

  // As the pass, numbers its groups from the last group in use.
  int StructureFloor(ZQ_ModelType& model) {
    firstGroup_ = ZQ_ModelType::m_stLastGroup;
    int n = start_;
    zq::dist::StructurePass pass(model, firstGroup_, n);
    Replay(pass);
    return model.SetLocalEqnCount(n);
  }

  void ExpressionFloor(ZQ_ModelTypeEx& model, __int64*& first, __int64*& second) const {
    ZQ_ModelExtensions& ext = model;
    ext.ResetExpressions();
    int n = start_;
    zq::dist::ExpressionPass pass(model, ext, firstGroup_, n, first, second);
    Replay(pass);
  }

  std::size_t Instances() const { return instances_.size(); }
  long StructureCalls() const { return structureCalls_; }
  long ExpressionCalls() const { return expressionCalls_; }

 private:
  [[noreturn]] static void Fail(const char* who, const std::string& what, std::size_t at) {
    throw std::runtime_error(std::string("the ") + who + "'s calls differ from the captured ones: " + what + " at " +
                             std::to_string(at));
  }

  // Ends a recording and gives back what the record held, so that a large grid's records are
  // never held side by side.
  static void Forget(ZQ_ModelTypeEx& model) {
    davavi::EquationRecord& r = davavi_test::Record(model);
    model.ZQ_ModelType::SetUpEquations();
    model.ResetExpressions();
    std::vector<davavi::StructureInstance>().swap(r.structure);
    std::vector<davavi::ExpressionInstance>().swap(r.expressions);
    davavi_test::SetRecording(false);
    malloc_trim(0);
  }

  // The instance sequence, first group, first index and term table of a recorded expression pass.
  void TakeSequence(const davavi::EquationRecord& r) {
    instances_.clear();
    terms_.clear();
    ahead_.clear();
    aheadCounts_.clear();
    if (r.expressions.empty()) throw std::runtime_error("the passes emitted nothing");
    start_ = r.expressions.front().index;
    for (const auto& e : r.expressions) {
      const std::string name(e.name.view());
      int number = 0;
      if (name.rfind("ZQ_Eqn", 0) == 0) number = std::atoi(name.c_str() + 6);
      if (number < 1 || number > kCount) throw std::runtime_error("an equation outside the catalogue: " + name);
      instances_.push_back(static_cast<std::uint16_t>(number));
      for (const davavi::Term& t : e.stream)
        if (t.kind == davavi::Term::Var) terms_.push_back(t.var);
    }
    firstGroup_ = r.expressions.front().group - Cat.tmpl[instances_.front()].group;
    structureCalls_ = expressionCalls_ = 0;
    for (std::uint16_t number : instances_) {
      structureCalls_ += 1 + TreeOf(number).nvars;
      expressionCalls_ += 1 + TreeOf(number).count;
    }
  }

  // A recorded structure pass against the sequence: instances, groups, non-zeros, the count.
  void CheckStructure(const davavi::EquationRecord& r, int declared, int base, const char* who) const {
    if (r.structure.size() != instances_.size()) Fail(who, "instance count", r.structure.size());
    if (r.strayCalls != 0) Fail(who, "non-zeros outside an equation", 0);
    if (!r.localEqnCountSet || r.localEqnCount != start_ + static_cast<int>(instances_.size()) ||
        declared != r.localEqnCount)
      Fail(who, "equation count", instances_.size());
    std::size_t term = 0;
    for (std::size_t i = 0; i < instances_.size(); ++i) {
      const int number = instances_[i];
      const zq::dist::Tree& tree = TreeOf(number);
      const auto& s = r.structure[i];
      if (s.group != base + Cat.tmpl[number].group) Fail(who, "group of instance", i);
      if (s.nonzeros.size() != static_cast<std::size_t>(tree.nvars)) Fail(who, "non-zero count of instance", i);
      for (int k = 0; k < tree.nvars; ++k)
        if (s.nonzeros[static_cast<std::size_t>(k)] != terms_[term++]) Fail(who, "non-zero of instance", i);
    }
  }

  // A recorded expression pass against the sequence and the catalogue: instances, names, groups,
  // indices, and every stream token with its operator, constant or term.
  void CheckExpressions(const davavi::EquationRecord& r, int base, const char* who) const {
    if (r.expressions.size() != instances_.size()) Fail(who, "instance count", r.expressions.size());
    if (r.strayCalls != 0) Fail(who, "stream calls outside an equation", 0);
    std::size_t term = 0;
    for (std::size_t i = 0; i < instances_.size(); ++i) {
      const int number = instances_[i];
      const zq::dist::Tree& tree = TreeOf(number);
      const auto& e = r.expressions[i];
      if (e.group != base + Cat.tmpl[number].group) Fail(who, "group of instance", i);
      if (std::strcmp(e.name.c_str(), Cat.names[number]) != 0) Fail(who, "name of instance", i);
      if (e.index != start_ + static_cast<int>(i)) Fail(who, "index of instance", i);
      if (e.stream.size() != static_cast<std::size_t>(tree.count)) Fail(who, "stream length of instance", i);
      for (int k = 0; k < tree.count; ++k) {
        const zq::dist::Token& want = tree.tok[k];
        const davavi::Term& got = e.stream[static_cast<std::size_t>(k)];
        bool same = got.index == e.index;
        switch (want.kind) {
          case zq::dist::Kind::Op: same = same && got.kind == davavi::Term::Op && got.op == want.op; break;
          case zq::dist::Kind::Int: same = same && got.kind == davavi::Term::Int && got.integer == want.ival; break;
          case zq::dist::Kind::Real:
            same = same && got.kind == davavi::Term::Real && std::memcmp(&got.real, &want.rval, sizeof(double)) == 0;
            break;
          case zq::dist::Kind::Var:
            same = same && got.kind == davavi::Term::Var && term < terms_.size() && got.var == terms_[term++];
            break;
        }
        if (!same) Fail(who, "a stream token of instance", i);
      }
    }
    if (term != terms_.size()) Fail(who, "term count", term);
  }

  std::vector<std::uint16_t> instances_;
  std::vector<ZQ_VarParam*> terms_;
  std::vector<const ZQ_VarParam*> ahead_;
  std::vector<std::uint16_t> aheadCounts_;
  int firstGroup_ = 0;
  int start_ = 0;
  long structureCalls_ = 0;
  long expressionCalls_ = 0;
};

// A distribution (assigned and bound, owned by the caller) with its passes and their floor.
template <const auto& Cat>
class PassesAndFloor {
 public:
  template <class WalkSeeing>
  PassesAndFloor(ZQ_ModelTypeEx& model, WalkSeeing walkSeeing) : model_(model) {
    floor_.Capture(model_, pattern_, walkSeeing);
  }
  ~PassesAndFloor() { davavi_test::SetPatternBuffer(nullptr, nullptr); }
  PassesAndFloor(const PassesAndFloor&) = delete;
  PassesAndFloor& operator=(const PassesAndFloor&) = delete;

  void Bind() { davavi_test::SetPatternBuffer(pattern_.data(), pattern_.data() + pattern_.size()); }

  void StructurePass() { benchmark::DoNotOptimize(model_.SetUpEquations()); }
  void StructureFloor() { benchmark::DoNotOptimize(floor_.StructureFloor(model_)); }
  void ExpressionPass() {
    __int64* first = pattern_.data();
    __int64* second = pattern_.data();
    benchmark::DoNotOptimize(model_.JacPattern(first, second, nullptr));
  }
  void ExpressionFloor() {
    __int64* first = pattern_.data();
    __int64* second = pattern_.data();
    floor_.ExpressionFloor(model_, first, second);
    benchmark::DoNotOptimize(first);
  }

  long StructureCalls() const { return floor_.StructureCalls(); }
  long ExpressionCalls() const { return floor_.ExpressionCalls(); }
  std::size_t Instances() const { return floor_.Instances(); }

 private:
  ZQ_ModelTypeEx& model_;
  std::vector<__int64> pattern_;
  Floor<Cat> floor_;
};

// Times one run of `what` on `r` in a host mode, counted as `calls` host calls.
template <class R>
Sample TimedCalls(const char* name, R& r, int mode, long calls, void (R::*what)()) {
  return {name, [&r, mode, calls, what](Clock& clock) {
            UseHostMode(mode);
            r.Bind();
            clock.Start();
            (r.*what)();
            clock.Stop();
            return calls;
          }};
}

// Both passes and their floors at a small and a large size, interleaved, in one host mode.
// Counters, per pass (S structure, E expression), CPU ns per host call, medians of the rounds:
//   S_pass_small_ns, S_floor_small_ns, S_pass_large_ns, S_floor_large_ns (and E_...)
//   S_vs_floor_small, S_vs_floor_large   the pass over its floor
//   S_large_over_small                   the pass at the large size over the small
template <class R>
void MeasurePasses(benchmark::State& state, R& small, R& large, int mode, Settings settings = {}) {
  const auto m = Interleave(
      state,
      {TimedCalls("S_pass_small", small, mode, small.StructureCalls(), &R::StructurePass),
       TimedCalls("S_floor_small", small, mode, small.StructureCalls(), &R::StructureFloor),
       TimedCalls("S_pass_large", large, mode, large.StructureCalls(), &R::StructurePass),
       TimedCalls("S_floor_large", large, mode, large.StructureCalls(), &R::StructureFloor),
       TimedCalls("E_pass_small", small, mode, small.ExpressionCalls(), &R::ExpressionPass),
       TimedCalls("E_floor_small", small, mode, small.ExpressionCalls(), &R::ExpressionFloor),
       TimedCalls("E_pass_large", large, mode, large.ExpressionCalls(), &R::ExpressionPass),
       TimedCalls("E_floor_large", large, mode, large.ExpressionCalls(), &R::ExpressionFloor)},
      settings);
  Ratio(state, "S_vs_floor_small", m[0], m[1]);
  Ratio(state, "S_vs_floor_large", m[2], m[3]);
  Ratio(state, "S_large_over_small", m[2], m[0]);
  Ratio(state, "E_vs_floor_small", m[4], m[5]);
  Ratio(state, "E_vs_floor_large", m[6], m[7]);
  Ratio(state, "E_large_over_small", m[6], m[4]);
  state.counters["calls_large"] = static_cast<double>(large.StructureCalls() + large.ExpressionCalls());
  state.counters["equations_large"] = static_cast<double>(large.Instances());
}

}  // namespace zqbench
