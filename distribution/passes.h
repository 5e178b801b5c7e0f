// The two equation passes that every distribution runs over its catalogue.
//
// The walker hands each equation instance to a pass as (name, group within the type, residual
// tree, its variable and parameter terms in prefix order), all terms already found.
// StructurePass declares it (SetGroupLimits, then one AddNonZero per term); ExpressionPass
// registers it (AddEquation) and sends its tree in prefix order (AddOp / AddTerm). Both read the
// same tree, so their non-zeros and terms name the same objects in the same order.
//
// The shells around a walk (base call, FirstGroup, the running count, SetLocalEqnCount and the
// bookkeeping fields) are the model frame's SetUpEquations and JacPattern.
#pragma once

#include "distribution/residual.h"
#include "host/model.h"

namespace zq::dist {

class StructurePass {
 public:
  // count: the running equation count, advanced by one per instance.
  StructurePass(ZQ_ModelType& model, int firstGroup, int& count)
      : model_(model), firstGroup_(firstGroup), n_(count) {}

  void Instance(const char* /*name*/, int group, const Tree& tree, ZQ_VarParam* const* terms) {
    model_.SetGroupLimits(firstGroup_ + group);
    ++n_;
    for (int k = 0; k < tree.nvars; ++k) model_.AddNonZero(*terms[k]);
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

  void Instance(const char* name, int group, const Tree& tree, ZQ_VarParam* const* terms) {
    model_.AddEquation(name, n_, firstGroup_ + group);
    const int index = n_ - 1;
    int v = 0;
    for (const Token& t : tree) {
      switch (t.kind) {
        case Kind::Op:
          ext_.AddOp(static_cast<EOp>(t.op), index);
          break;
        case Kind::Int:
          ext_.AddTerm(static_cast<int>(t.ival), index);
          break;
        case Kind::Real:
          ext_.AddTerm(t.rval, index);
          break;
        case Kind::Var:
          ext_.AddTerm(*terms[v++], first_, second_, index);
          break;
      }
    }
  }

 private:
  ZQ_ModelType& model_;
  ZQ_ModelExtensions& ext_;
  int firstGroup_;
  int& n_;
  __int64*& first_;
  __int64*& second_;
};

}  // namespace zq::dist
