// The procedure template: the generic work of a procedure whose computation is an external routine.
//
// TProc supplies the procedure's constants (Dimensions, Type, IsVariableInput, ReturnsDerivatives) and
// the derivative hooks; NInputs and NOutputs count the argument positions, NDims the dimension sizes of
// all array arguments together; TBase is the host's procedure base; NVersion the interface version the
// procedure asks of its routine library.
//
// The host hands a procedure call's arguments over twice (a sizing pass that lays out the argument
// buffer and counts the elements, ended by LastArgument, then a filling pass that binds the variable
// elements), asks for the call's equations, and during the solution for residuals and derivatives,
// each of which runs the routine through CallFn when its inputs changed.
//
// Where the host breaks the argument protocol (positions beyond the table, sizes for a scalar or
// beyond an array's dimensions, negative sizes, constants for array positions, an argument bound with
// other elements than its sizes give, a filling pass that binds otherwise than the sizing pass, solver
// variables other than those the equations announced, too little derivative storage), nothing is read
// or written out of bounds: the call is ignored and the procedure answers a failure from then on,
// without touching its variable table again.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "frame/alloc.h"
#include "frame/api.h"
#include "host/procedure.h"

namespace zq {

// The host's call kinds, by their values.
inline constexpr int kCallNone = -1;                      // no call yet
inline constexpr int kCallResiduals = 0;
inline constexpr int kCallPrecall = 1;
inline constexpr int kCallPostcall = 2;
inline constexpr int kCallJacobian = 3;
inline constexpr int kCallResidualsAndDerivatives = 4;    // one run gives both

}  // namespace zq

// Negative statuses of the procedure's own.
enum ZQ_ProcedureFault : int {
  ZQ_ProcNoMemory = -11,      // an allocation failed: the procedure's own, or the host's storage it asked for
  ZQ_ProcNoRoutine = -12,     // the host has no entry for the routine
  ZQ_ProcBadArguments = -13,  // the arguments broke the protocol
  ZQ_ProcNoEquations = -14,   // the last equations of the call could not be made
  ZQ_ProcNotReady = -15,      // the buffer, the variable table or the derivatives are missing otherwise
  ZQ_ProcBadDerivatives = -16,  // the routine left a derivative that is not a finite number
};

// A procedure equation made by this library: its memory returns to the allocator that gave it.
class ZQ_API ZQ_ProcedureEquation final : public ZQ_ProcedureEquationType {
  ZQ_HOST_ALLOCATED
 public:
  using ZQ_ProcedureEquationType::ZQ_ProcedureEquationType;
  ~ZQ_ProcedureEquation() override;
};

template <class TProc, int NInputs, int NOutputs, int NDims, class TBase, int NVersion>
class ZQ_API ZQ_ProcedureTemplate : public TBase, public ZQ_DynamicProcExtensions {
  ZQ_HOST_ALLOCATED

 public:
  using CallType = ZQ_ProcedureType::CallType;

  ZQ_ProcedureTemplate();
  ZQ_ProcedureTemplate(const ZQ_ProcedureTemplate& other);
  ZQ_ProcedureTemplate& operator=(const ZQ_ProcedureTemplate& other);
  ~ZQ_ProcedureTemplate() override;

  // ZQ_DynamicProcExtensions, in its order.
  void Argument() override;
  void Argument(ZQ_VarParam& v) override;
  void Argument(double value) override;
  void Argument(ZQ_IntegerSetIter& it) override;
  void Argument(int value) override;
  void Argument(ZQ_StringSetIter& it) override;
  void Argument(const char* text) override;
  void LastArgument() override;
  int NZAndEqnContribution(ZQ_StructureTypeEx* structure, int group, int& equations) override;
  int NZAndEqnContribution(ZQ_ModelTypeEx* model, int group, int& equations) override;
  void CreateEquationsAndSetGroup(int group, int a, __int64*& first, __int64*& second, int& equations,
                                  ZQ_StructureTypeEx* structure, const char* text, int b) override;
  void CreateEquationsAndSetGroup(int group, int a, __int64*& first, __int64*& second, int& equations,
                                  ZQ_ModelTypeEx* model, const char* text, int b) override;
  void SetDimensionSize(int n) override;
  void Element(ZQ_VarParam& v) override;

  // The procedure's primary operations.
  int Jacobian(double* values, int& count) override;
  int Residuals(double* values, int& count) override;
  void InitializeCStrings() override;

  // Runs the routine when the call type or changed inputs demand it; negative on failure.
  int CallFn(CallType type, bool flag);

  bool ByReference(int i) const;
  void SetArg(bool byReference);
  void SetOffset(int words);
  __int64 GetOffset(int i) const;
  const __int64* GetOffsets(int i) const;
  int GetIntegerArg(int i) const;
  double GetRealArg(int i) const;
  const char* GetStringArg(int i) const;

  void PackInputVars();
  void PackOutputVars();
  bool PackVal(int value);
  bool PackVal(double value);
  bool PackVal(const char* text);
  bool PackVarInteger();
  bool PackVarReal();
  bool PackVarString();
  void UnpackInputVars();

  static int TotalArgs() { return NInputs + NOutputs; }
  static int InputArgs() { return NInputs; }
  static int OutputArgs() { return NOutputs; }

 protected:
  static constexpr int kDimSlots = NDims + 1;
  // A call kind of the host's type from its value.
  static CallType Kind(int value) { return static_cast<CallType>(value); }

  int m_nElementCount = 0;                 // sizing: elements of the array being sized
  int m_nDimsLeft = 0;                     // sizing: dimension sizes still due for the current position
  int m_nDimCursor = 0;                    // next entry of m_lDimSizes; packing's cursor over it
  int m_nFirstOutputDim = 0;               // entry of m_lDimSizes where the outputs' sizes begin
  __int64 m_lDimSizes[kDimSlots] = {};     // dimension sizes of the array arguments, in argument order
  int m_nArg = -1;                         // current position; packing's cursor over the inputs
  int m_nBufferWords = 0;                  // words laid out so far; after sizing, the buffer's size
  __int64 m_lOffsets[NInputs + NOutputs] = {};  // per position: its first word plus the language base
  double* m_pSavedOutputs = nullptr;       // owned: outputs kept by a finite-difference Jacobian
  bool m_bSizing = true;                   // the sizing pass runs
  bool m_bByReference[NInputs + NOutputs] = {};  // per position: variables (true) or a constant
  // The constants, in raw storage so that copies take them byte for byte without running any of
  // ConstProcValue's operations.
  alignas(ConstProcValue) unsigned char m_Constants[sizeof(ConstProcValue) * (NInputs + NOutputs)];
  __int64* m_plRows = nullptr;             // owned: per derivative entry its output element, from 1
  __int64* m_plCols = nullptr;             // owned: per derivative entry its input element, from 1
  bool m_bNewValues = true;                // the routine was set to run since derivatives were last differenced
  // Guards of this library.
  __int64 m_lVariableRoom = 0;             // variable table entries, as the sizing pass counted them
  bool m_bProtocolFault = false;           // the arguments broke the protocol: every call fails
  bool m_bRunPending = false;              // the last run failed or was cut short: run at the next call
  bool m_bEquationsIncomplete = false;     // the last equations of the call could not all be made
  bool m_bWroteBack = false;               // the last run's write-back changed a variable
  bool m_bHostOutOfMemory = false;         // the host had no memory for the storage of the call
  bool m_bEquationsOutOfMemory = false;    // the last equations stopped for want of memory
  __int64 m_lArgElements = -1;             // elements bound to the open position in this pass; -1: none open

 private:
  TProc* P() { return static_cast<TProc*>(this); }
  const TProc* P() const { return static_cast<const TProc*>(this); }

  void CopyMembers(const ZQ_ProcedureTemplate& other);
  void ReleaseOwned() noexcept;
  static_assert(std::is_trivially_copyable_v<ConstProcValue> && std::is_trivially_destructible_v<ConstProcValue>,
                "constants are copied as plain memory and never destroyed");
  ConstProcValue* Constants() { return std::launder(reinterpret_cast<ConstProcValue*>(m_Constants)); }
  const ConstProcValue* Constants() const {
    return std::launder(reinterpret_cast<const ConstProcValue*>(m_Constants));
  }
  void Fault() { m_bProtocolFault = true; }
  void CloseArgument();
  void AddWords(__int64 bytes);
  // A constant argument: the position opens as a constant, then takes the value; it counts as one
  // input element. A position beyond the table takes nothing.
  template <class V>
  void ConstantArgument(const V& value) {
    SetArg(false);
    if (m_nArg < 0 || m_nArg >= TotalArgs()) return;
    ++this->m_lInputElements;
    Constants()[m_nArg] = value;
  }
  int Readiness() const;
  // One run of the routine on the buffer as it stands, from the output preset to the write-back.
  // A probe of the difference path writes nothing back and leaves the record of the last write-back.
  int RunRoutine(int kind, bool flag, bool probe);
  // The derivatives of a routine that gives none, by differences: one run per solver-variable input
  // element, its word moved by DifferenceStep. The first failure is the result.
  int DifferenceDerivatives();
  static double DifferenceStep(double x);
  // Calls visit(variable, position, element, column) for each input element of the first `inputs`
  // entries of the variable table that is a solver variable, in argument order; element is its place
  // within its position, column its place among all input values (a constant takes one). A visit
  // that answers false ends the walk.
  template <class Visit>
  void WalkSolverInputs(__int64 inputs, Visit visit);
  void ClearDerivativeMatrix();
  // Entries of the variable table that may be read: what the filling pass bound, never more than
  // the sizing pass gave the table room for, and none once the protocol is broken.
  __int64 TableEntries() const;
  __int64 InputEntries() const;
  // The input elements of the table that are solver variables now.
  __int64 SolverInputsNow() const;
  bool DerivativesFinite(__int64 entries) const;
  bool WordInBuffer(__int64 word) const { return this->m_pBuffer && word >= 0 && word < m_nBufferWords; }
  // One input argument at the packing cursor: an array (at its offset, when its sizes and place
  // are sound) or the next input element. `mayEndAtBuffer`: an empty array may start at the end.
  template <class PackArray, class Read>
  bool PackVarArgument(bool mayEndAtBuffer, PackArray packArray, Read read);
  ZQ_VarParam* NextInputVariable();
  __int64 ElementsOf(int position, int& dimCursor) const;
  // The elements of `position` as its recorded sizes give them (1 for a scalar).
  __int64 ExpectedElements(int position) const;
  template <class TCaller>
  int Contribute(TCaller* caller, int group, int& equations);
  template <class TCaller>
  void MakeEquations(int group, int a, __int64*& first, __int64*& second, int& equations, TCaller* caller,
                     const char* text, int b);
};

#include "procedures/procedure_template_impl.h"
