// What tests and the driver use to call a procedure as the stand-in host does: actual arguments,
// the host's two argument passes, and the room the host gives a procedure object.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/procedure.h"

// Negative statuses of the host's procedure services.
enum ZQ_ProcedureStatus : int {
  ZQ_ProcRoutineFailed = -1,   // the routine left a failure word
  ZQ_ProcBadOutputs = -2,      // the routine left an output that is not a finite number
  ZQ_ProcNoLibrary = -3,       // the routine library could not be loaded
  ZQ_ProcIncompatible = -4,    // the routine library is older than the procedure needs
};

namespace davavi {

// The room a host gives a procedure object that it builds through the procedure's exported
// constructor; procedure classes are built to fit in it.
constexpr std::size_t kProcedureObjectBytes = 4096;

// One actual argument of a procedure call, as a model states it.
struct DAVAVI_API ProcArgument {
  enum Kind { Integer, Real, Text, IntegerMember, TextMember, Variable, Array };
  Kind kind = Real;
  int integer = 0;
  double real = 0.0;
  std::string text;
  ZQ_VarParam* variable = nullptr;
  std::vector<int> sizes;                // Array: one size per dimension
  std::vector<ZQ_VarParam*> elements;    // Array: the elements in order

  static ProcArgument Int(int v);
  static ProcArgument Dbl(double v);
  static ProcArgument Str(const char* v);
  // The current member of an iteration over a set holding v alone.
  static ProcArgument IntMember(int v);
  static ProcArgument StrMember(const char* v);
  static ProcArgument Var(ZQ_VarParam& v);
  static ProcArgument Vector(const std::vector<ZQ_VarParam*>& elements);
};

// One pass over the arguments, in order, closed by LastArgument.
DAVAVI_API void ArgumentPass(ZQ_DynamicProcExtensions& procedure, const std::vector<ProcArgument>& arguments);
// The host's binding of a procedure call: the sizing pass, then the filling pass.
DAVAVI_API void BindArguments(ZQ_DynamicProcExtensions& procedure, const std::vector<ProcArgument>& arguments);

}  // namespace davavi
