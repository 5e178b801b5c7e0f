// ZQ_DISTRIBUTION1D: a quantity distributed over the nodes of one domain, with its first and
// second derivatives and its interval integrals, tied together by the equations of the
// domain's discretisation method.
#pragma once

#include "frame/references.h"
#include "frame/typed_array.h"
#include "generic/frame.h"
#include "generic/ports.h"

// Only a declared type is needed, since the header names ZQ_DOMAIN only as the argument of
// ZQ_External.
class ZQ_DOMAIN;

// Each array is followed by its ZQ_..._SET1 member, which holds the keys that BindArrays gives
// that array.
class ZQ_API ZQ_DISTRIBUTION1D : public ZQ_ModelTypeEx2 {
  ZQ_MODEL_FRAME(ZQ_DISTRIBUTION1D, ZQ_ModelTypeEx2)

 public:
  ZQ_External<ZQ_DOMAIN> XDOMAIN;
  // Virtual, so the host may not make it; each shown use checks VirtualLink for null first.
  ZQ_Virtual<ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE>> VALUE;
  ZQ_INTEGERSET ZQ_VALUE_SET1;
  ZQ_STRINGPARAMETER USERNOTES{true};
  ZQ_CONTROLPORT INPUTSIGNAL{true, nullptr};
  ZQ_CONTROLPORT OUTPUTSIGNAL{true, nullptr};
  ZQ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVE{true};
  // Starts equal to HIGHESTORDERXDERIVATIVE; above 0 it sets the DDX range argument to 1, and
  // above 1 the D2DX2 range argument.
  ZQ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVEUSED{true};
  // Only membership of "idx" is tested; the parameter statements set it to "None".
  ZQ_STRINGSET INTEGRALS{true};
  ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE> DDX;
  ZQ_INTEGERSET ZQ_DDX_SET1;
  ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE> D2DX2;
  ZQ_INTEGERSET ZQ_D2DX2_SET1;
  ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE> IDX;
  ZQ_INTEGERSET ZQ_IDX_SET1;

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_DISTRIBUTION1D& other, bool move);
  bool IndexSetStatements(int a, int b, int pass);
  void ParameterStatements(int a, int b);
  void BindArrays();
  // Both equation hooks return true when no domain is linked.
  bool DeclareEquations(int& n);
  bool EmitEquations(int& n, __int64*& first, __int64*& second);

  ZQ_BOOKKEEPING_WITH_PROGRAM_STATE
};

// Made once in distribution1d.cpp, which holds the matching explicit instantiations.
extern template class ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>;
extern template class ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE>;
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_DISTRIBUTION1D);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ARRAY_I<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ARRAY_I<ZQ_REALVARIABLE, ZQ_REALVARIABLE>);

ZQ_EXPORT_C ZQ_ModelType* DISTRIBUTION1DFactory();
ZQ_EXPORT_C void* DISTRIBUTION1DPropertyInfo();
