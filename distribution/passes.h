// The two equation passes that every distribution runs over its catalogue.
//
// The walker hands each equation instance to a pass as its template (an Emission of walker.h: name,
// group within the type and residual tree, all constants) and its variable and parameter terms in
// prefix order, all already found; the passes send each template's calls unrolled from its tree.
// StructurePass declares it (SetGroupLimits, then one AddNonZero per term); ExpressionPass
// registers it (AddEquation) and sends its tree in prefix order (AddOp / AddTerm). Both read the
// same tree, so their non-zeros and terms name the same objects in the same order.
//
// The shells around a walk (base call, FirstGroup, the running count, SetLocalEqnCount and the
// bookkeeping fields) are the model frame's SetUpEquations and JacPattern.
#pragma once

#include <utility>

#include "distribution/residual.h"
#include "host/model.h"

namespace zq::dist {

class StructurePass {
 public:
  // count: the running equation count, advanced by one per instance.
  StructurePass(ZQ_ModelType& model, int firstGroup, int& count)
      : model_(model), firstGroup_(firstGroup), n_(count) {}

  template <class E>
  void Instance(ZQ_VarParam* const* terms) {
    model_.SetGroupLimits(firstGroup_ + E::group);
    ++n_;
#pragma GCC unroll 16
    for (int k = 0; k < E::tree.nvars; ++k) model_.AddNonZero(*terms[k]);
  }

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
      : model_(model), ext_(ext), firstGroup_(firstGroup), n_(count), first_(first), second_(second) {}

  template <class E>
  void Instance(ZQ_VarParam* const* terms) {
    model_.AddEquation(E::name, n_, firstGroup_ + E::group);
    Stream<E>(std::make_integer_sequence<int, E::tree.count>{}, ext_, terms, n_ - 1, first_, second_);
  }

 private:
  // How many variable leaves come before token k of a tree.
  static constexpr int VarsBefore(const Tree& tree, int k) {
    int n = 0;
    for (int m = 0; m < k; ++m) n += tree.tok[m].kind == Kind::Var ? 1 : 0;
    return n;
  }

  // The tree's prefix stream, one call per token.
  template <class E, int... K>
  static void Stream(std::integer_sequence<int, K...>, ZQ_ModelExtensions& ext, ZQ_VarParam* const* terms,
                     int index, __int64*& first, __int64*& second) {
    (Send<E::tree.tok[K], VarsBefore(E::tree, K)>(ext, terms, index, first, second), ...);
  }

  template <Token T, int Var>
  static void Send(ZQ_ModelExtensions& ext, ZQ_VarParam* const* terms, int index, __int64*& first,
                   __int64*& second) {
    if constexpr (T.kind == Kind::Op) ext.AddOp(static_cast<EOp>(T.op), index);
    else if constexpr (T.kind == Kind::Int) ext.AddTerm(static_cast<int>(T.ival), index);
    else if constexpr (T.kind == Kind::Real) ext.AddTerm(T.rval, index);
    else ext.AddTerm(*terms[Var], first, second, index);
  }

  ZQ_ModelType& model_;
  ZQ_ModelExtensions& ext_;
  int firstGroup_;
  int& n_;
  __int64*& first_;
  __int64*& second_;
};

}  // namespace zq::dist
