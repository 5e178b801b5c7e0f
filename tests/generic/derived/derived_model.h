// A model type of another library, derived from the generic model: one variable and one
// parameter of its own, one assignment statement and one equation, X - GAIN = 0.
#pragma once

#include "generic/models.h"

class ZQ_API ZQ_DERIVEDMODEL : public ZQ_GENERICMODEL {
  ZQ_MODEL_FRAME(ZQ_DERIVEDMODEL, ZQ_GENERICMODEL)

 public:
  ZQ_REALPARAMETER GAIN{true};
  ZQ_REALVARIABLE X{true};

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void ParameterStatements(int a, int b);
  void DeclareEquations(int& n);
  void EmitEquations(int& n, __int64*& first, __int64*& second);

  ZQ_BOOKKEEPING
};
