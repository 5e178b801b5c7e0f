// The interpolation procedure: a model states y = INTERP(x, xs, ys, n) and the routine "INTERP" of the
// routine library "ZQSysLib" computes y with its derivatives.
//
// Positions: 0 x (real), 1 xs (real vector), 2 ys (real vector), 3 n (integer), 4 y (real, output).
#pragma once

#include "frame/alloc.h"
#include "frame/api.h"
#include "host/procedure.h"
#include "procedures/procedure_template.h"

class ZQProc_INTERPOLATE;
using ZQ_InterpolateTemplate = ZQ_ProcedureTemplate<ZQProc_INTERPOLATE, 4, 1, 2, ZQ_ProcedureType_C, 4>;

class ZQ_API ZQProc_INTERPOLATE : public ZQ_ProcedureTemplate<ZQProc_INTERPOLATE, 4, 1, 2, ZQ_ProcedureType_C, 4> {
  ZQ_HOST_ALLOCATED

 public:
  // The flag and the integer go to the host's SetMode unchanged.
  ZQProc_INTERPOLATE(bool flag, int value);
  ZQProc_INTERPOLATE(const ZQProc_INTERPOLATE& other);
  // Moving copies: the source stays as it was.
  ZQProc_INTERPOLATE(ZQProc_INTERPOLATE&& other);
  ZQProc_INTERPOLATE& operator=(const ZQProc_INTERPOLATE& other);
  ZQProc_INTERPOLATE& operator=(ZQProc_INTERPOLATE&& other);
  ~ZQProc_INTERPOLATE() override;

  const char* ProcedureName() const override;
  const char* DLLName() const override;
  int Precall(bool report) override;

  // Has the host create the derivative values (end of the sizing pass) or negate them (after a run).
  void CreateDerivatives();
  void NegateDerivatives();

  // The argument table. Positions outside it answer 0 or false.
  static int Dimensions(int i) {
    static unsigned char nDims[5] = {0, 1, 1, 0, 0};
    return (i >= 0 && i < 5) ? nDims[i] : 0;
  }
  static int Type(int i) {
    static unsigned char iTypes[5] = {4, 4, 4, 2, 4};
    return (i >= 0 && i < 5) ? iTypes[i] : 0;
  }
  static bool IsVariableInput(int i) {
    static bool bIsVar[4];
    return (i >= 0 && i < 4) ? bIsVar[i] : false;
  }
  static bool ReturnsDerivatives() { return true; }
};

extern template class ZQ_ProcedureTemplate<ZQProc_INTERPOLATE, 4, 1, 2, ZQ_ProcedureType_C, 4>;
