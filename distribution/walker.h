// The walker that runs a catalogue's block programs over up to three axes, the same for the
// structure pass, the expression pass and the tests. It knows the notation of program.h and
// nothing of a particular catalogue.
//
// Ctx, the distribution, answers what the programs read, each at the moment it is read:
//   AxisView& Axis(int axis)                      the axis's domain (axis.h)
//   int Order(int axis), OrderUsed(int axis)      HOaD and HOaDU
//   bool Integral(const char* name)               name is a member of INTEGRALS
//   ZQ_VarParam* Element(int array, const int* keys)  the element of the keys (x first), made
//                                                  when missing; null without memory
// Pass receives every instance: Instance(name, group, tree, terms) (passes.h). A pass that has
// OnRange(first, last) or OnOne(value) is told of each range or one-element loop before it is
// built.
//
// Keys are formed in 64 bits. A key or loop bound beyond int, or a term that cannot be had (no
// memory), ends the walk: Run returns false and nothing more is emitted.
#pragma once

#include <climits>
#include <cstdint>

#include "distribution/axis.h"
#include "distribution/catalogue.h"

namespace zq::dist {

template <class Cat, class Ctx, class Pass>
class Walker {
 public:
  Walker(const Cat& cat, Ctx& ctx, Pass& pass) : cat_(cat), ctx_(ctx), pass_(pass) {}

  // False when the walk could not finish.
  bool Run() {
    for (int k = 0; k < Cat::kBlocks; ++k) {
      block_ = &cat_.blocks[k];
      // Each block makes its own test.
      if (block_->method && !ctx_.Axis(block_->axis).Method(block_->method)) continue;
      prog_ = &block_->program;
      if (!Exec(prog_->root)) return false;
    }
    return true;
  }

 private:
  static bool FitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

  bool Exec(int at) {
    const Node& n = prog_->nodes[at];
    switch (n.kind) {
      case NodeKind::Seq:
        for (int k = 0; k < n.b; ++k) {
          const Node& kid = prog_->nodes[prog_->kids[n.a + k]];
          if (!(kid.kind == NodeKind::Emit ? Emit(kid.number) : Exec(prog_->kids[n.a + k]))) return false;
        }
        return true;
      case NodeKind::If: {
        const int holds = Test(n.cond);
        if (holds < 0) return false;
        if (holds) return Exec(n.a);
        return n.b < 0 || Exec(n.b);
      }
      case NodeKind::Loop:
        return Loop(n);
      case NodeKind::Emit:
        return Emit(n.number);
    }
    return false;
  }

  bool Loop(const Node& n) {
    // A loop around one template emits it directly.
    const Node& inner = prog_->nodes[n.a];
    const int number = inner.kind == NodeKind::Emit ? inner.number : 0;
    auto body = [&](int v) { return Bind(n.var, v) && (number ? Emit(number) : Exec(n.a)); };
    if (n.set == SetKind::Closed) return ctx_.Axis(n.axis).ForClosed(body);
    long long lo = 0, hi = 0;
    if (!Value(n.lo, lo) || !FitsInt(lo)) return false;
    if (n.set == SetKind::One) {
      if constexpr (requires { pass_.OnOne(0); }) pass_.OnOne(static_cast<int>(lo));
      return ForOne(static_cast<int>(lo), body);
    }
    if (!Value(n.hi, hi) || !FitsInt(hi)) return false;
    if constexpr (requires { pass_.OnRange(0, 0); }) pass_.OnRange(static_cast<int>(lo), static_cast<int>(hi));
    return ForRange(static_cast<int>(lo), static_cast<int>(hi), body);
  }

  // A section binds its first node, node count and last node, the last in 64 bits.
  bool Bind(int var, int v) {
    env_[var] = v;
    if (var != kSymS) return true;
    AxisView& axis = ctx_.Axis(block_->axis);
    env_[kSymBase] = axis.Base(v);
    env_[kSymCount] = axis.NodeCount(v);
    env_[kSymEnd] = env_[kSymBase] + env_[kSymCount];
    return FitsInt(env_[kSymEnd]);
  }

  long long Read(int sym) {
    if (sym < kBoundSymbols) return env_[sym];
    switch (sym) {
      case kSymNS: return ctx_.Axis(block_->axis).NumSections();
      case kSymNE: return ctx_.Axis(block_->axis).NumElements(static_cast<int>(env_[kSymS]));
      case kSymP: return ctx_.Axis(block_->axis).PolyPoints();
      case kSymEX: case kSymEY: case kSymEZ: return ctx_.Axis(sym - kSymEX).EndNode();
      case kSymHOXD: case kSymHOYD: case kSymHOZD: return ctx_.Order(sym - kSymHOXD);
      case kSymHOXDU: case kSymHOYDU: case kSymHOZDU: return ctx_.OrderUsed(sym - kSymHOXDU);
    }
    return 0;
  }

  // False when the value leaves 64 bits.
  bool Value(ExprRef e, long long& out) {
    const Instr* code = prog_->code + e.at;
    // Most bounds are one value, or one value and a constant: B+1, E-1.
    if (e.len == 1) {
      out = code[0].op == Op::Const ? code[0].v : Read(code[0].v);
      return true;
    }
    if (e.len == 3 && code[0].op == Op::Sym && code[1].op == Op::Const && code[2].op != Op::Mul) {
      out = Read(code[0].v) + (code[2].op == Op::Add ? code[1].v : -static_cast<long long>(code[1].v));
      return true;
    }
    long long stack[16];
    int top = 0;
    for (int k = e.at; k < e.at + e.len; ++k) {
      const Instr& in = prog_->code[k];
      switch (in.op) {
        case Op::Const: stack[top++] = in.v; break;
        case Op::Sym: stack[top++] = Read(in.v); break;
        case Op::Add:
          --top;
          if (__builtin_add_overflow(stack[top - 1], stack[top], &stack[top - 1])) return false;
          break;
        case Op::Sub:
          --top;
          if (__builtin_sub_overflow(stack[top - 1], stack[top], &stack[top - 1])) return false;
          break;
        case Op::Mul:
          --top;
          if (__builtin_mul_overflow(stack[top - 1], stack[top], &stack[top - 1])) return false;
          break;
      }
    }
    out = stack[0];
    return true;
  }

  // 1 holds, 0 fails, -1 the walk cannot go on.
  int Test(int at) {
    const Cond& c = prog_->conds[at];
    switch (c.kind) {
      case CondKind::And: {
        const int l = Test(c.l);
        return l <= 0 ? l : Test(c.r);
      }
      case CondKind::Or: {
        const int l = Test(c.l);
        return l != 0 ? l : Test(c.r);
      }
      case CondKind::Not: {
        const int l = Test(c.l);
        return l < 0 ? l : !l;
      }
      case CondKind::Member:
        return ctx_.Integral(prog_->names[c.l]) ? 1 : 0;
      case CondKind::Boundary:
        return ctx_.Axis(block_->axis).Boundary(prog_->names[c.l]) == (c.cmp == Cmp::Eq) ? 1 : 0;
      case CondKind::Lengths: {
        AxisView& axis = ctx_.Axis(block_->axis);
        const long long s = env_[kSymS];
        const double a = axis.LengthValue(static_cast<int>(s + c.ha));
        const double b = axis.LengthValue(static_cast<int>(s + c.hb));
        const bool equal = a == b;  // a length that is not a number is unequal to all
        return (c.cmp == Cmp::Eq) == equal ? 1 : 0;
      }
      case CondKind::Compare: {
        long long a = 0, b = 0;
        if (!Value(c.a, a) || !Value(c.b, b)) return -1;
        switch (c.cmp) {
          case Cmp::Eq: return a == b;
          case Cmp::Ne: return a != b;
          case Cmp::Lt: return a < b;
          case Cmp::Gt: return a > b;
          case Cmp::Le: return a <= b;
          case Cmp::Ge: return a >= b;
        }
      }
    }
    return -1;
  }

  bool Emit(int number) {
    const TemplateEntry& t = cat_.tmpl[number];
    ZQ_VarParam* terms[Tree::kMaxVars];
    for (int k = 0; k < t.nterms; ++k) {
      const TermPlan& plan = t.terms[k];
      const long long along = plan.slot == TermPlan::kConstant ? plan.offset : env_[plan.slot] + plan.offset;
      if (!FitsInt(along)) return false;
      if (plan.array == TermPlan::kLength) {
        terms[k] = ctx_.Axis(t.axis).Length(static_cast<int>(along));
      } else {
        int keys[Cat::kDims];
        for (int d = 0; d < Cat::kDims; ++d)
          keys[d] = d == t.axis ? static_cast<int>(along) : static_cast<int>(env_[kSymI + d]);
        terms[k] = ctx_.Element(plan.array, keys);
      }
      if (!terms[k]) return false;
    }
    pass_.Instance(cat_.names[number], t.group, cat_.trees[t.row], terms);
    return true;
  }

  const Cat& cat_;
  Ctx& ctx_;
  Pass& pass_;
  const Block* block_ = nullptr;
  const Program* prog_ = nullptr;
  long long env_[kBoundSymbols] = {};
};

template <class Cat, class Ctx, class Pass>
bool Walk(const Cat& cat, Ctx& ctx, Pass& pass) {
  return Walker<Cat, Ctx, Pass>(cat, ctx, pass).Run();
}

}  // namespace zq::dist
