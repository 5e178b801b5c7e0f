/*
 * Registers GAIN and X with the registrar. It assigns GAIN the value 2.5. It declares and emits
 * one equation, X - GAIN, in the group after FirstGroup, with X and GAIN as its non-zeros.
 */
#include "derived_model.h"

ZQ_MODEL_FRAME_ON_LIBRARY(ZQ_DERIVEDMODEL, "Model DERIVEDMODEL")
ZQ_CREATION_FUNCTIONS(ZQ_DERIVEDMODEL, DERIVEDMODEL)

void ZQ_DERIVEDMODEL::RegisterMembers(ZQ_Container* registrar) {
  GAIN.AddProperty(registrar, "GAIN", "Gain of the derived model", 0, false);
  X.AddProperty(registrar, "X", nullptr, "GAIN", 8, false);
}

void ZQ_DERIVEDMODEL::ParameterStatements(int a, int b) { zq::Assign(GAIN, ZQ_Value(2.5, b, a, 1)); }

void ZQ_DERIVEDMODEL::DeclareEquations(int& n) {
  SetGroupLimits(FirstGroup + 1);
  AddNonZero(X);
  AddNonZero(GAIN);
  ++n;
}

void ZQ_DERIVEDMODEL::EmitEquations(int& n, __int64*& first, __int64*& second) {
  ZQ_ModelExtensions& e = *this;
  const int index = n;
  AddEquation("ZQ_Eqn1", n, FirstGroup + 1);
  // The operator goes in before its two terms, so the tree reads X - GAIN; with X = 4 and GAIN =
  // 2.5 it gives 1.5.
  e.AddOp(OpSubtract, index);
  e.AddTerm(X, first, second, index);
  e.AddTerm(GAIN, first, second, index);
}
