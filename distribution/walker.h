// The walker that runs a catalogue's block programs over up to three axes, the same for the
// structure pass and the expression pass. The library calls Walk only through those passes; a test
// of loading ahead and the benchmarks call it directly. It knows the notation of program.h and
// nothing of a particular catalogue.
//
// The programs are constant data, so the walker is instantiated from them while compiling: each
// statement of a block becomes its own code (a guard an if, a range a plain for loop, a bound or a
// comparison the arithmetic it names), and each emission hands the pass its template as a type,
// so that the pass can send the template's calls without reading the tree at run time.
//
// Ctx, the distribution, answers what the programs read, each at the moment it is read:
//   AxisView& Axis(int axis)                      the axis's domain (axis.h)
//   int Order(int axis), OrderUsed(int axis)      HOaD and HOaDU
//   bool Integral(const char* name)               name is a member of INTEGRALS
//   ZQ_VarParam* Element(int array, const int* keys)  the element of the keys (x first), made
//                                                  when missing; null outside the array's index
//                                                  sets or without memory
//   const ZQ_VarParam* Prefetch(int array, const int* keys)  starts loading that element if it
//                                                  exists and returns it (null when not)
// Only the membership of INTEGRALS and the element boundary condition, which no pass changes,
// are read once per block, and each axis's closed node set once per walk (axis.h).
//
// Pass receives every instance: Instance<E>(terms), E an Emission (its name, group and tree as
// constants), terms its variable and parameter terms in prefix order (passes.h). The walk itself
// does not depend on the pass: it reaches Instance<E> through a table of one entry per template,
// so that both passes share one instantiation of every program.
//
// Keys are formed in 64 bits. A key or loop bound beyond int, or a term that cannot be had (a key
// outside its array's index sets, no memory), ends the walk: Walk returns false and nothing more
// is emitted. Before any of it, every axis's domain must be one the blocks can address
// (addressable.h); one that is not fails the walk with nothing emitted.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "distribution/axis.h"
#include "distribution/catalogue.h"

namespace zq::dist {

// One template of a catalogue as the pass meets it.
template <const auto& Cat, int Number>
struct Emission {
  static constexpr const TemplateEntry& entry = Cat.tmpl[Number];
  static constexpr const Tree& tree = Cat.trees[entry.row];
  static constexpr const char* name = Cat.names[Number];
  static constexpr int group = entry.group;
};

namespace detail {

// Where the operand that ends just before `end` starts, in a program's postfix code.
constexpr int OperandStart(const Instr* code, int end) {
  int need = 1;
  while (need > 0) {
    --end;
    need += code[end].op == Op::Const || code[end].op == Op::Sym ? -1 : 1;
  }
  return end;
}

}  // namespace detail

// Hands one instance to a pass of type Pass.
using Sender = void (*)(void* pass, ZQ_VarParam* const* terms);

template <const auto& Cat, class Pass>
struct Senders {
  template <int Number>
  static void Send(void* pass, ZQ_VarParam* const* terms) {
    static_cast<Pass*>(pass)->template Instance<Emission<Cat, Number>>(terms);
  }
  // By template number; entry 0 unused.
  static constexpr auto kTable = []<int... N>(std::integer_sequence<int, N...>) {
    return std::array<Sender, sizeof...(N) + 1>{nullptr, &Send<N + 1>...};
  }(std::make_integer_sequence<int, std::remove_cvref_t<decltype(Cat)>::kCount>{});
};

// The small steps are inlined even where nothing else is, which keeps unoptimised builds small.
#define ZQ_WALK_INLINE [[gnu::always_inline]] inline

template <const auto& Cat, class Ctx>
class Walker {
  using Catalogue = std::remove_cvref_t<decltype(Cat)>;

 public:
  Walker(Ctx& ctx, void* pass, const Sender* senders) : ctx_(ctx), pass_(pass), senders_(senders) {}

  // False when the walk could not finish.
  bool Run() {
    return [&]<int... B>(std::integer_sequence<int, B...>) {
      return (RunBlock<B>() && ...);
    }(std::make_integer_sequence<int, Catalogue::kBlocks>{});
  }

 private:
  static bool FitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

  template <int B>
  static constexpr const Program& Prog() {
    return Cat.blocks[B].program;
  }

  template <int B>
  bool RunBlock() {
    constexpr const Block& block = Cat.blocks[B];
    // Each block makes its own test.
    if constexpr (block.method != nullptr)
      if (!ctx_.Axis(block.axis).Method(block.method)) return true;
    for (int c = 0; c < Prog<B>().nconds; ++c) known_[c] = -1;
    return Exec<B, Prog<B>().root, -1>();
  }

  // Inner: the variable of the innermost loop around the statement, -1 outside every loop.
  template <int B, int N, int Inner>
  bool Exec() {
    constexpr const Node& n = Prog<B>().nodes[N];
    if constexpr (n.kind == NodeKind::Seq) {
      return [&]<int... K>(std::integer_sequence<int, K...>) {
        return (Exec<B, Prog<B>().kids[Prog<B>().nodes[N].a + K], Inner>() && ...);
      }(std::make_integer_sequence<int, Prog<B>().nodes[N].b>{});
    } else if constexpr (n.kind == NodeKind::If) {
      const int holds = Test<B, n.cond>();
      if (holds < 0) return false;
      if (holds) return Exec<B, n.a, Inner>();
      if constexpr (n.b < 0) return true;
      else return Exec<B, n.b, Inner>();
    } else if constexpr (n.kind == NodeKind::Loop) {
      return Loop<B, N, Inner>();
    } else {
      return Emit<n.number, Inner>();
    }
  }

  template <int B, int N, int Inner>
  bool Loop() {
    constexpr const Node& n = Prog<B>().nodes[N];
    if constexpr (n.set == SetKind::Closed) {
      return ctx_.Axis(n.axis).ForClosed([&](int v) { return Bind<B, n.var>(v) && Exec<B, n.a, n.var>(); });
    } else {
      long long lo = 0;
      if (!Value<B, n.lo.at, n.lo.at + n.lo.len>(lo) || !FitsInt(lo)) return false;
      if constexpr (n.set == SetKind::One) {
        if constexpr (n.var == kSymStart && Inner == kSymElem) NextElement<B, N>();
        return Bind<B, n.var>(static_cast<int>(lo)) && Exec<B, n.a, Inner>();
      } else {
        long long hi = 0;
        if (!Value<B, n.hi.at, n.hi.at + n.hi.len>(hi) || !FitsInt(hi)) return false;
        // The members of the host's range set, as the index sets read it.
        long long last = 0;
        if (!RangeLast(lo, hi, last)) return true;
        for (long long v = lo; v <= last; ++v)
          if (!(Bind<B, n.var>(static_cast<int>(v)) && Exec<B, n.a, n.var>())) return false;
        return true;
      }
    }
  }

  // A section binds its first node, node count and last node, the last in 64 bits.
  template <int B, int Var>
  ZQ_WALK_INLINE bool Bind(int v) {
    env_[Var] = v;
    if constexpr (Var != kSymS) {
      return true;
    } else {
      AxisView& axis = ctx_.Axis(Cat.blocks[B].axis);
      env_[kSymBase] = axis.Base(v);
      env_[kSymCount] = axis.NodeCount(v);
      env_[kSymEnd] = env_[kSymBase] + env_[kSymCount];
      return FitsInt(env_[kSymEnd]);
    }
  }

  template <int B, int S>
  ZQ_WALK_INLINE long long Read() {
    constexpr int axis = Cat.blocks[B].axis;
    if constexpr (S < kBoundSymbols) return env_[S];
    else if constexpr (S == kSymNS) return ctx_.Axis(axis).NumSections();
    else if constexpr (S == kSymNE) return ctx_.Axis(axis).NumElements(static_cast<int>(env_[kSymS]));
    else if constexpr (S == kSymP) return ctx_.Axis(axis).PolyPoints();
    else if constexpr (S >= kSymEX && S <= kSymEZ) return ctx_.Axis(S - kSymEX).EndNode();
    else if constexpr (S >= kSymHOXD && S <= kSymHOZD) return ctx_.Order(S - kSymHOXD);
    else return ctx_.OrderUsed(S - kSymHOXDU);
  }

  // The expression held in code [At, End); false when it leaves 64 bits.
  template <int B, int At, int End>
  ZQ_WALK_INLINE bool Value(long long& out) {
    constexpr const Instr* code = Prog<B>().code;
    constexpr Instr in = code[End - 1];
    if constexpr (in.op == Op::Const) {
      out = in.v;
      return true;
    } else if constexpr (in.op == Op::Sym) {
      out = Read<B, in.v>();
      return true;
    } else if constexpr (End - At == 3 && code[At].op == Op::Sym && code[At + 1].op == Op::Const && in.op != Op::Mul) {
      // Most bounds are one value and a constant, B+1 or E-1, which cannot leave 64 bits.
      out = Read<B, code[At].v>() + (in.op == Op::Add ? code[At + 1].v : -static_cast<long long>(code[At + 1].v));
      return true;
    } else {
      constexpr int mid = detail::OperandStart(code, End - 1);
      long long a = 0, b = 0;
      if (!Value<B, At, mid>(a) || !Value<B, mid, End - 1>(b)) return false;
      if constexpr (in.op == Op::Add) return !__builtin_add_overflow(a, b, &out);
      else if constexpr (in.op == Op::Sub) return !__builtin_sub_overflow(a, b, &out);
      else return !__builtin_mul_overflow(a, b, &out);
    }
  }

  // 1 holds, 0 fails, -1 the walk cannot go on.
  template <int B, int C>
  ZQ_WALK_INLINE int Test() {
    constexpr const Cond& c = Prog<B>().conds[C];
    if constexpr (c.kind == CondKind::And) {
      const int l = Test<B, c.l>();
      return l <= 0 ? l : Test<B, c.r>();
    } else if constexpr (c.kind == CondKind::Or) {
      const int l = Test<B, c.l>();
      return l != 0 ? l : Test<B, c.r>();
    } else if constexpr (c.kind == CondKind::Not) {
      const int l = Test<B, c.l>();
      return l < 0 ? l : !l;
    } else if constexpr (c.kind == CondKind::Member) {
      if (known_[C] < 0) known_[C] = ctx_.Integral(Prog<B>().names[c.l]) ? 1 : 0;
      return known_[C];
    } else if constexpr (c.kind == CondKind::Boundary) {
      if (known_[C] < 0)
        known_[C] = ctx_.Axis(Cat.blocks[B].axis).Boundary(Prog<B>().names[c.l]) == (c.cmp == Cmp::Eq) ? 1 : 0;
      return known_[C];
    } else if constexpr (c.kind == CondKind::Lengths) {
      AxisView& axis = ctx_.Axis(Cat.blocks[B].axis);
      const long long s = env_[kSymS];
      const double a = axis.LengthValue(static_cast<int>(s + c.ha));
      const double b = axis.LengthValue(static_cast<int>(s + c.hb));
      const bool equal = a == b;  // a length that is not a number is unequal to all
      return (c.cmp == Cmp::Eq) == equal ? 1 : 0;
    } else {
      long long a = 0, b = 0;
      if (!Value<B, c.a.at, c.a.at + c.a.len>(a) || !Value<B, c.b.at, c.b.at + c.b.len>(b)) return -1;
      if constexpr (c.cmp == Cmp::Eq) return a == b;
      else if constexpr (c.cmp == Cmp::Ne) return a != b;
      else if constexpr (c.cmp == Cmp::Lt) return a < b;
      else if constexpr (c.cmp == Cmp::Gt) return a > b;
      else if constexpr (c.cmp == Cmp::Le) return a <= b;
      else return a >= b;
    }
  }

  template <int Number, int Inner>
  bool Emit() {
    using E = Emission<Cat, Number>;
    constexpr const TemplateEntry& t = E::entry;
    ZQ_VarParam* terms[t.nterms > 0 ? t.nterms : 1];
    int along[t.nterms > 0 ? t.nterms : 1];  // each term's node on the template's axis
    // The nodes along the other axes, read once for all terms.
    int keys[Catalogue::kDims];
    for (int d = 0; d < Catalogue::kDims; ++d) keys[d] = static_cast<int>(env_[kSymI + d]);
    // Each term's array, offset and symbol are constants of its own code.
    const bool all = [&]<int... K>(std::integer_sequence<int, K...>) {
      return (Term<Number, K>(keys, along[K], terms[K]) && ...);
    }(std::make_integer_sequence<int, Cat.tmpl[Number].nterms>{});
    if (!all) return false;
    // A host reads the terms it is given; while it reads these, the elements the same statement
    // meets a few steps further along its innermost node loop are loaded. Always: a host that
    // reads nothing pays only the loads, one that reads every term would wait for memory.
    if constexpr (Inner >= kSymI && Inner < kSymI + Catalogue::kDims) {
      [&]<int... K>(std::integer_sequence<int, K...>) {
        (Ahead<Number, K, Inner - kSymI>(keys, along[K]), ...);
      }(std::make_integer_sequence<int, Cat.tmpl[Number].nterms>{});
    }
    senders_[Number](pass_, terms);
    return true;
  }

  // Whether term K is the one to load ahead for: along the template's own axis, the furthest
  // moving term of its array (the others are loaded by the steps before); across it, every term.
  template <int Number, int K, int Axis>
  static constexpr bool Leads() {
    constexpr const TemplateEntry& t = Cat.tmpl[Number];
    constexpr TermPlan plan = t.terms[K];
    if (Axis != t.axis) return true;
    if (plan.slot != kSymI + Axis) return false;
    for (int m = 0; m < t.nterms; ++m) {
      const TermPlan& other = t.terms[m];
      if (m != K && other.array == plan.array && other.slot == plan.slot &&
          (other.offset > plan.offset || (other.offset == plan.offset && m < K)))
        return false;
    }
    return true;
  }

  template <int Number, int K, int Axis>
  ZQ_WALK_INLINE void Ahead(const int* keys, int along) {
    constexpr int kSteps = 4;  // a few hundred nanoseconds ahead, about a memory load's wait
    constexpr const TemplateEntry& t = Cat.tmpl[Number];
    constexpr TermPlan plan = t.terms[K];
    if constexpr (plan.array != TermPlan::kLength && Leads<Number, K, Axis>()) {
      int at[Catalogue::kDims];
      for (int d = 0; d < Catalogue::kDims; ++d) at[d] = keys[d];
      at[t.axis] = along;
      LoadAt<plan.array>(at, Axis, static_cast<long long>(at[Axis]) + kSteps);
    }
  }

  // Starts loading the element of the keys with `node` on `axis`, when that node is an int.
  template <int Array>
  ZQ_WALK_INLINE void LoadAt(int* keys, int axis, long long node) {
    if (!FitsInt(node)) return;
    keys[axis] = static_cast<int>(node);
    ctx_.Prefetch(Array, keys);
  }

  // The terms at an element's nodes that the statements of a loop body meet, each array and
  // offset from b once; statements behind a loop of their own are left out.
  struct ElementTerms {
    struct Entry {
      std::uint8_t array = 0, axis = 0;
      std::int16_t offset = 0;
    };
    int count = 0;
    Entry at[4 * Tree::kMaxVars] = {};
  };

  template <int B>
  static constexpr void CollectElementTerms(int node, ElementTerms& out) {
    const Node& n = Prog<B>().nodes[node];
    if (n.kind == NodeKind::Seq) {
      for (int k = 0; k < n.b; ++k) CollectElementTerms<B>(Prog<B>().kids[n.a + k], out);
    } else if (n.kind == NodeKind::If) {
      CollectElementTerms<B>(n.a, out);
      if (n.b >= 0) CollectElementTerms<B>(n.b, out);
    } else if (n.kind == NodeKind::Emit) {
      const TemplateEntry& t = Cat.tmpl[n.number];
      for (int k = 0; k < t.nterms; ++k) {
        const TermPlan& plan = t.terms[k];
        if (plan.array == TermPlan::kLength || plan.slot != kSymStart) continue;
        bool known = false;
        for (int m = 0; m < out.count; ++m)
          known = known || (out.at[m].array == plan.array && out.at[m].axis == t.axis && out.at[m].offset == plan.offset);
        if (known) continue;
        if (out.count == static_cast<int>(sizeof(out.at) / sizeof(out.at[0]))) return;
        out.at[out.count++] = {plan.array, t.axis, plan.offset};
      }
    }
  }

  template <int B, int Body>
  static constexpr ElementTerms kElementTerms = [] {
    ElementTerms out;
    CollectElementTerms<B>(Body, out);
    return out;
  }();

  // Inside a loop over elements, the statements meet each element's nodes from b on: before they
  // run, the elements they will meet at the next element are loaded, each once.
  template <int B, int N>
  ZQ_WALK_INLINE void NextElement() {
    constexpr const Node& n = Prog<B>().nodes[N];
    constexpr const ElementTerms& terms = kElementTerms<B, n.a>;
    if constexpr (terms.count > 0) {
      const long long e = env_[kSymElem];
      env_[kSymElem] = e + 1;
      long long next = 0;
      const bool ok = Value<B, n.lo.at, n.lo.at + n.lo.len>(next);
      env_[kSymElem] = e;
      if (!ok) return;
      int keys[Catalogue::kDims];
      for (int d = 0; d < Catalogue::kDims; ++d) keys[d] = static_cast<int>(env_[kSymI + d]);
      [&]<int... K>(std::integer_sequence<int, K...>) {
        (LoadAt<terms.at[K].array>(keys, terms.at[K].axis, next + terms.at[K].offset), ...);
      }(std::make_integer_sequence<int, terms.count>{});
    }
  }

  template <int Number, int K>
  ZQ_WALK_INLINE bool Term(int* keys, int& along, ZQ_VarParam*& out) {
    constexpr const TemplateEntry& t = Cat.tmpl[Number];
    constexpr TermPlan plan = t.terms[K];
    long long node = plan.offset;
    if constexpr (plan.slot != TermPlan::kConstant) node += env_[plan.slot];
    if (!FitsInt(node)) return false;
    along = static_cast<int>(node);
    if constexpr (plan.array == TermPlan::kLength) {
      out = ctx_.Axis(t.axis).Length(along);
    } else {
      keys[t.axis] = along;
      out = ctx_.Element(plan.array, keys);
    }
    return out != nullptr;
  }

  Ctx& ctx_;
  void* pass_;
  const Sender* senders_;
  long long env_[kBoundSymbols] = {};
  signed char known_[Program::kConds] = {};  // per condition of the block: unknown, fails, holds
};

template <const auto& Cat, class Ctx, class Pass>
bool Walk(Ctx& ctx, Pass& pass) {
  // A domain the blocks cannot address gets no equation at all.
  for (int axis = 0; axis < std::remove_cvref_t<decltype(Cat)>::kDims; ++axis)
    if (!ctx.Axis(axis).Addressable()) return false;
  return Walker<Cat, Ctx>(ctx, &pass, Senders<Cat, Pass>::kTable.data()).Run();
}

#undef ZQ_WALK_INLINE

}  // namespace zq::dist
