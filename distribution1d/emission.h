// The equation emission protocol that every distribution runs over its catalogue.
//
// A catalogue walker hands each equation instance to a pass object as (template name, group
// within the type, residual tree, term resolver). StructurePass declares it (SetGroupLimits, then
// one AddNonZero per variable leaf in prefix order); ExpressionPass registers it (AddEquation)
// and sends its tree in prefix order (AddOp / AddTerm). Both read the same tree, so their
// non-zeros and terms name the same objects in the same order.
//
// The shells around a walk (base call, FirstGroup, the running count, SetLocalEqnCount and the
// bookkeeping fields) are the model frame's SetUpEquations and JacPattern; a distribution walks
// its catalogue with one of these passes from its DeclareEquations and EmitEquations hooks.
#pragma once

#include <cstdint>

#include "distribution1d/residual_text.h"
#include "frame/alloc.h"
#include "host/matrix.h"
#include "host/model.h"

namespace zq::emit {

// "ZQ_Eqn1" ... "ZQ_Eqn<Count>", built while compiling.
template <int Count>
struct EquationNames {
  static constexpr int kWidth = 12;  // "ZQ_Eqn" + up to five digits + terminator
  char text[Count][kWidth] = {};

  consteval EquationNames() {
    for (int n = 1; n <= Count; ++n) {
      char* out = text[n - 1];
      const char prefix[] = "ZQ_Eqn";
      int k = 0;
      for (; prefix[k]; ++k) out[k] = prefix[k];
      char digits[8] = {};
      int nd = 0;
      for (int v = n; v > 0; v /= 10) digits[nd++] = static_cast<char>('0' + v % 10);
      while (nd > 0) out[k++] = digits[--nd];
      out[k] = '\0';
    }
  }
  constexpr const char* operator[](int number) const { return text[number - 1]; }
};

// The elements of a one-key array by key, gathered once at the start of a pass so that each term
// of the pass is found without a search through the array's key set. A key outside the table, or
// one whose element the array has not made yet, goes to the array's own Find, which makes it;
// without memory for the table every key does. The table lives in host memory for one pass.
class ElementTable {
 public:
  explicit ElementTable(ZQ_BASE_I* array) : array_(array) {
    if (!array_) return;
    const ZQ_SetValue& keys = array_->Keys();
    const int n = keys.SetSize();
    if (n <= 0) return;
    const long long lo = keys.Integer(0), hi = keys.Integer(n - 1);
    // Only dense key sets: a sparse one would cost more memory than it saves.
    if (hi - lo + 1 > 4LL * n + 64) return;
    count_ = static_cast<int>(hi - lo + 1);
    lo_ = static_cast<int>(lo);
    slots_ = AllocateArray<ZQ_VarParam*>(static_cast<std::size_t>(count_));
    if (!slots_) return;
    ZQ_LongPtrVectorOwnsData& elements = array_->ElementVector();
    if (count_ == n) {
      // The keys are lo to hi without a gap: slot p holds key lo + p.
      for (int p = 0; p < n; ++p) slots_[p] = static_cast<ZQ_VarParam*>(elements.At(p));
    } else {
      for (int k = 0; k < count_; ++k) slots_[k] = nullptr;
      for (int p = 0; p < n; ++p)
        slots_[keys.Integer(p) - lo_] = static_cast<ZQ_VarParam*>(elements.At(p));
    }
  }
  ~ElementTable() { FreeArray(slots_); }
  ElementTable(const ElementTable&) = delete;
  ElementTable& operator=(const ElementTable&) = delete;

  // The element of the key, made by the array when missing; null when there is no array or the
  // host has no memory for the element.
  ZQ_VarParam* operator()(int key) {
    const unsigned k = static_cast<unsigned>(key) - static_cast<unsigned>(lo_);
    if (slots_ && k < static_cast<unsigned>(count_) && slots_[k]) return slots_[k];
    return array_ ? static_cast<ZQ_VarParam*>(array_->Find(key)) : nullptr;
  }

 private:
  ZQ_BASE_I* array_;
  ZQ_VarParam** slots_ = nullptr;
  int lo_ = 0;
  int count_ = 0;
};

// Resolves every variable leaf of a tree before any call is made, so that an instance whose
// terms cannot all be had (no memory for a new array element) is skipped whole instead of being
// half declared. Returns false when a term is missing.
template <class Tree, class Resolve>
inline bool ResolveLeaves(const Tree& tree, Resolve& resolve, ZQ_VarParam** out) {
  for (int k = 0; k < tree.nvars; ++k) {
    out[k] = resolve(tree.var(k));
    if (!out[k]) return false;
  }
  return true;
}

class StructurePass {
 public:
  // count: the running equation count, advanced by one per instance.
  StructurePass(ZQ_ModelType& model, int firstGroup, int& count)
      : model_(model), firstGroup_(firstGroup), n_(count) {}

  template <class Tree, class Resolve>
  void Instance(const char* /*name*/, int group, const Tree& tree, Resolve&& resolve) {
    ZQ_VarParam* leaves[Tree::kMaxVars];
    if (!ResolveLeaves(tree, resolve, leaves)) return;
    model_.SetGroupLimits(firstGroup_ + group);
    ++n_;
    for (int k = 0; k < tree.nvars; ++k) model_.AddNonZero(*leaves[k]);
  }

  int Count() const { return n_; }

 private:
  ZQ_ModelType& model_;
  int firstGroup_;
  int& n_;
};

class ExpressionPass {
 public:
  // count: the running equation count, which AddEquation advances.
  ExpressionPass(ZQ_ModelType& model, ZQ_ModelExtensions& ext, int firstGroup, int& count,
                 __int64*& first, __int64*& second)
      : model_(model), ext_(ext), firstGroup_(firstGroup), n_(count), first_(first),
        second_(second) {}

  template <class Tree, class Resolve>
  void Instance(const char* name, int group, const Tree& tree, Resolve&& resolve) {
    ZQ_VarParam* leaves[Tree::kMaxVars];
    if (!ResolveLeaves(tree, resolve, leaves)) return;
    model_.AddEquation(name, n_, firstGroup_ + group);
    const int index = n_ - 1;
    int v = 0;
    for (const residual::Token& t : tree) {
      switch (t.kind) {
        case residual::Kind::Op:
          ext_.AddOp(static_cast<EOp>(t.op), index);
          break;
        case residual::Kind::Int:
          ext_.AddTerm(static_cast<int>(t.ival), index);
          break;
        case residual::Kind::Real:
          ext_.AddTerm(t.rval, index);
          break;
        case residual::Kind::Var:
          ext_.AddTerm(*leaves[v++], first_, second_, index);
          break;
      }
    }
  }

  int Count() const { return n_; }

 private:
  ZQ_ModelType& model_;
  ZQ_ModelExtensions& ext_;
  int firstGroup_;
  int& n_;
  __int64*& first_;
  __int64*& second_;
};

}  // namespace zq::emit
