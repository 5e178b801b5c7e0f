// ZQ_DISTRIBUTION2D: a quantity distributed over the nodes of two domains, with its first and
// second partial derivatives along each axis and its integrals along x, along y and along both.
// Every array is keyed (x node, y node).
#pragma once

#include "frame/references.h"
#include "frame/typed_array.h"
#include "generic/frame.h"
#include "generic/ports.h"

class ZQ_DOMAIN;

class ZQ_API ZQ_DISTRIBUTION2D : public ZQ_ModelTypeEx2 {
  ZQ_MODEL_FRAME(ZQ_DISTRIBUTION2D, ZQ_ModelTypeEx2)

 public:
  ZQ_External<ZQ_DOMAIN> XDOMAIN;
  ZQ_External<ZQ_DOMAIN> YDOMAIN;
  ZQ_Virtual<ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE>> VALUE;
  ZQ_INTEGERSET ZQ_VALUE_SET1;
  ZQ_INTEGERSET ZQ_VALUE_SET2;
  ZQ_STRINGPARAMETER USERNOTES{true};
  ZQ_CONTROLPORT INPUTSIGNAL{true, nullptr};
  ZQ_CONTROLPORT OUTPUTSIGNAL{true, nullptr};
  ZQ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVE{true};
  ZQ_INTEGERPARAMETER HIGHESTORDERYDERIVATIVE{true};
  ZQ_INTEGERPARAMETER HIGHESTORDERXDERIVATIVEUSED{true};
  ZQ_INTEGERPARAMETER HIGHESTORDERYDERIVATIVEUSED{true};
  ZQ_STRINGSET INTEGRALS{true};
  ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE> DDX;
  ZQ_INTEGERSET ZQ_DDX_SET1;
  ZQ_INTEGERSET ZQ_DDX_SET2;
  ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE> DDY;
  ZQ_INTEGERSET ZQ_DDY_SET1;
  ZQ_INTEGERSET ZQ_DDY_SET2;
  ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE> D2DX2;
  ZQ_INTEGERSET ZQ_D2DX2_SET1;
  ZQ_INTEGERSET ZQ_D2DX2_SET2;
  // Its y key is the y domain's INTERIOR itself.
  ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE> D2DY2;
  ZQ_INTEGERSET ZQ_D2DY2_SET1;
  ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE> IDX;
  ZQ_INTEGERSET ZQ_IDX_SET1;
  ZQ_INTEGERSET ZQ_IDX_SET2;
  ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE> IDY;
  ZQ_INTEGERSET ZQ_IDY_SET1;
  ZQ_INTEGERSET ZQ_IDY_SET2;
  ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE> IDXDY;
  ZQ_INTEGERSET ZQ_IDXDY_SET1;
  ZQ_INTEGERSET ZQ_IDXDY_SET2;

 private:
  void RegisterMembers(ZQ_Container* registrar);
  void AssignMembers(const ZQ_DISTRIBUTION2D& other, bool move);
  bool IndexSetStatements(int a, int b, int pass);
  bool IndexSets(int a, int b, int pass);
  void ParameterStatements(int a, int b);
  void BindArrays();
  bool DeclareEquations(int& n);
  bool EmitEquations(int& n, __int64*& first, __int64*& second);

  // Set while a run of the assignments has not finished, and after one that could not: the
  // equation passes then have no index sets to trust and fail.
  bool m_unfinished = false;

  ZQ_BOOKKEEPING
};

extern template class ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>;
extern template class ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE>;
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_DISTRIBUTION2D);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ARRAY_II<ZQ_PARTIALDERIVATIVE, ZQ_PARTIALDERIVATIVE>);
ZQ_DECLARE_REFERENCE_INSTANCES(ZQ_ARRAY_II<ZQ_REALVARIABLE, ZQ_REALVARIABLE>);

ZQ_EXPORT_C ZQ_ModelType* DISTRIBUTION2DFactory();
ZQ_EXPORT_C void* DISTRIBUTION2DPropertyInfo();
