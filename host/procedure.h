// Procedures of the stand-in host: the procedure bases from which a library derives the procedures
// whose computation is an external routine, the holder of constant arguments, the procedure
// equations, and the loading of routine libraries.
//
// A procedure object stands for one procedure call in a model or structure. The host hands it the
// call's arguments twice through ZQ_DynamicProcExtensions (a sizing pass, ended by LastArgument, and a
// filling pass), asks it for its equations, and during the solution for residuals and derivatives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/api.h"
#include "host/model.h"
#include "host/types.h"
#include "host/values.h"

class ZQ_ProcedureType;

// A routine of a routine library: the names the host looks for and what it found. The entry takes
// sixteen arguments, plain C convention, every one passed by address: call code, input buffer,
// input dimension sizes, output buffer, output dimension sizes, input offsets, output offsets,
// routine word, routine reals, routine value, derivative entry count, entry rows, entry columns,
// scratch word, derivative values, failure word.
struct DAVAVI_API DLLFunction {
  char library[64] = {};
  char routine[64] = {};
  void* handle = nullptr;
  void (*entry)(__int64*, double*, __int64*, double*, __int64*, __int64*, __int64*, __int64*, double*, __int64*,
                __int64*, __int64*, __int64*, __int64*, double*, __int64*) = nullptr;
};

// Told of every variable that a procedure changed.
class DAVAVI_API ZQ_IncrementalUpdate {
 public:
  virtual ~ZQ_IncrementalUpdate();
  virtual void VariableChanged(ZQ_VarParamProp* variable, int how) = 0;
};

// The constant of one argument position: an integer, a real or a text. Plain data, copied byte for
// byte and never destroyed, so a text is kept in the holder itself (up to kTextLength characters).
class DAVAVI_API ConstProcValue {
 public:
  static constexpr int kTextLength = 40;

  ConstProcValue() noexcept;
  ConstProcValue& operator=(int v) noexcept;
  ConstProcValue& operator=(double v) noexcept;
  ConstProcValue& operator=(const char* v) noexcept;

  // Each answers a value of its own kind as stored; other kinds convert: an integer to the equal
  // real, a real to the integer toward zero (saturated, NaN gives 0), a text to 0; a number or an
  // empty holder reads as the empty text.
  int Integer() const noexcept;
  double Real() const noexcept;
  const char* String() const noexcept;

 private:
  friend struct davavi::StandIn;
  // How many times the constructor or an assignment from a value ran, ever.
  static long Operations() noexcept;

  enum Kind : int { None, Int, Dbl, Text };
  Kind m_kind;
  int m_int;
  double m_real;
  char m_text[kTextLength + 1];
};

// The interface through which the host hands a procedure its arguments and asks for its equations.
// It has no data and no virtual destructor: procedures are destroyed through their primary base.
class DAVAVI_API ZQ_DynamicProcExtensions {
 public:
  virtual void Argument() = 0;
  virtual void Argument(ZQ_VarParam& v) = 0;
  virtual void Argument(double value) = 0;
  virtual void Argument(ZQ_IntegerSetIter& it) = 0;
  virtual void Argument(int value) = 0;
  virtual void Argument(ZQ_StringSetIter& it) = 0;
  virtual void Argument(const char* text) = 0;
  virtual void LastArgument() = 0;
  virtual int NZAndEqnContribution(ZQ_StructureTypeEx* structure, int group, int& equations) = 0;
  virtual int NZAndEqnContribution(ZQ_ModelTypeEx* model, int group, int& equations) = 0;
  virtual void CreateEquationsAndSetGroup(int group, int a, __int64*& first, __int64*& second, int& equations,
                                          ZQ_StructureTypeEx* structure, const char* text, int b) = 0;
  virtual void CreateEquationsAndSetGroup(int group, int a, __int64*& first, __int64*& second, int& equations,
                                          ZQ_ModelTypeEx* model, const char* text, int b) = 0;
  virtual void SetDimensionSize(int n) = 0;
  virtual void Element(ZQ_VarParam& v) = 0;

 protected:
  ZQ_DynamicProcExtensions() = default;
  ZQ_DynamicProcExtensions(const ZQ_DynamicProcExtensions&) = default;
  ZQ_DynamicProcExtensions& operator=(const ZQ_DynamicProcExtensions&) = default;
  ~ZQ_DynamicProcExtensions() = default;
};

class DAVAVI_API ZQ_ProcedureType : public ZQ_PtrVectorObject {
 public:
  // The kinds of call a procedure serves. 0 residuals, 1 pre-call, 2 post-call, 3 Jacobian, 4
  // residuals and derivatives in one run; -1 is the record before any call.
  enum CallType : int {};

  ZQ_ProcedureType();
  ZQ_ProcedureType(const ZQ_ProcedureType& other);
  ZQ_ProcedureType& operator=(const ZQ_ProcedureType& other);
  ~ZQ_ProcedureType() override;

  // The procedure's virtual operations, in the host's order.
  virtual void Destroy();
  virtual const char* Name() const;
  virtual const char* ProcedureName() const = 0;
  virtual const char* DLLName() const = 0;
  virtual ZQ_COMPONENTLISTNAME* ComponentListName() const;
  virtual int Jacobian(double* values, int& count);
  virtual int Residuals(double* values, int& count);
  virtual int Precall(bool report);
  virtual int Postcall(bool report);
  virtual ZQ_VarParam* OutputVar(int i) const;
  virtual void InitializeCStrings();

  // Taken from the procedure's constructor: the flag makes the host preset the outputs before each
  // run, the integer is the index base of the routine's language. Looks up the routine's names.
  void SetMode(bool presetOutputs, int languageBase);
  bool LastCall(CallType type) const;
  static bool AlwaysCall();
  static bool PostsetInputs();
  bool PresetOutputs() const;
  int EnsureCompatibleDLLLoaded(int version);
  decltype(DLLFunction::entry) GetProcedure13Address(DLLFunction* function);
  int CheckIFailAndOutputs(__int64 failure, CallType type, bool report);
  int TypeSize(int typeCode) const;
  bool PackIntegerArray(__int64* destination, int dimensions, const __int64* sizes);
  bool PackRealArray(double* destination, int dimensions, const __int64* sizes);
  ZQ_IncrementalUpdate* UpdateController() const;

 protected:
  // Members the procedure works on directly, in the host's order.
  __int64* m_pBuffer = nullptr;             // argument buffer, 64-bit words
  double* m_pDerivatives = nullptr;         // derivative values the routine writes, m_lNonZeros of them
  double* m_pRoutineReals = nullptr;        // handed to the routine as it stands
  int m_nRoutineValue = 0;                  // handed to the routine: the language's index base
  __int64 m_lNonZeros = 0;                  // derivative entries
  DLLFunction* m_pFunction = nullptr;       // the routine
  __int64 m_lRoutineWord = 0;               // handed to the routine, which counts its runs in it
  int m_nSolverInputs = 0;                  // input elements that are solver variables
  int m_nInputVariables = 0;                // input variable elements
  int m_nOutputCount = 0;                   // output values of one call
  __int64 m_lInputElements = 0;             // input elements (constants and variable elements)
  __int64 m_lOutputElements = 0;            // output elements
  ZQ_VarParam** m_ppVariables = nullptr;    // variable table: input elements, then output elements
  ZQ_VarParam** m_ppCursor = nullptr;       // packing cursor into the variable table
  double* m_pDerivativeMatrix = nullptr;    // negated derivatives the Jacobian reads; filled by the host
  bool m_bHostFlag = true;
  bool m_bChanged = true;                   // the inputs changed since the routine last ran

 private:
  friend struct davavi::StandIn;
  // After the filling pass: the count of output values becomes the output elements it bound.
  void FillingPassDone();
  // Controls of the stand-in, and what it saw and holds.
  static void SetAlwaysCall(bool on);
  static void SetPostsetInputs(bool on);
  // Derivative values made at the end of the sizing pass beyond one per pair of output and input
  // element, as a host may keep (0 by default).
  static void SetExtraDerivatives(long extra);
  void SetPresetOutputs(bool on) { m_bPresetOutputs = on; }
  void SetComponentList(ZQ_COMPONENTLISTNAME* list) { m_pComponentList = list; }
  void SetUpdateController(ZQ_IncrementalUpdate* controller) { m_pUpdateController = controller; }
  // What the host saw and holds.
  bool ModeFlag() const { return m_bModeFlag; }
  int ModeValue() const { return m_nModeValue; }
  const char* ModeProcedureName() const { return m_function.routine; }
  const char* ModeDLLName() const { return m_function.library; }
  CallType LastCallType() const { return m_lastCall; }
  __int64 RoutineRuns() const { return m_lRoutineWord; }
  __int64 LastFailureWord() const { return m_lLastFailure; }
  bool LastCheckFlag() const { return m_bLastCheckFlag; }
  const __int64* Buffer() const { return m_pBuffer; }
  __int64 BufferWords() const { return m_lBufferWords; }
  const double* DerivativeValues() const { return m_pDerivatives; }
  const double* DerivativeMatrix() const { return m_pDerivativeMatrix; }
  __int64 DerivativeCount() const { return m_lNonZeros; }
  ZQ_VarParam* const* Variables() const { return m_ppVariables; }
  __int64 VariableSlots() const { return m_lVariableSlots; }
  int OutputCount() const { return m_nOutputCount; }
  int FinalizeCalls() const { return m_nFinalizeCalls; }
  int FinalizeOutputOffset() const { return m_nFinalizeOffset; }
  int FinalizeBufferWords() const { return m_nFinalizeWords; }
  int CreateDerivativeCalls() const { return m_nCreateCalls; }
  int NegateDerivativeCalls() const { return m_nNegateCalls; }

  // Live procedure bases: a destructor that runs twice, or not at all, shows here.
  static long LiveObjects();


  void ReleaseStorage() noexcept;
  void CopyStorage(const ZQ_ProcedureType& other) noexcept;
  friend class ZQ_ProcedureType_C;

  DLLFunction m_function;
  __int64 m_lBufferWords = 0;
  __int64 m_lVariableSlots = 0;
  int m_nOutputWord = 0;
  CallType m_lastCall = CallType(-1);
  __int64 m_lLastFailure = 0;
  bool m_bLastCheckFlag = false;
  bool m_bPresetOutputs = false;
  bool m_bModeFlag = false;
  int m_nModeValue = 0;
  ZQ_COMPONENTLISTNAME* m_pComponentList = nullptr;
  ZQ_IncrementalUpdate* m_pUpdateController = nullptr;
  int m_nFinalizeCalls = 0;
  int m_nFinalizeOffset = 0;
  int m_nFinalizeWords = 0;
  int m_nCreateCalls = 0;
  int m_nNegateCalls = 0;
};

// The procedure base of routines with the C convention.
class DAVAVI_API ZQ_ProcedureType_C : public ZQ_ProcedureType {
 public:
  ZQ_ProcedureType_C();
  ZQ_ProcedureType_C(const ZQ_ProcedureType_C& other);
  ZQ_ProcedureType_C& operator=(const ZQ_ProcedureType_C& other);
  ~ZQ_ProcedureType_C() override;

  int LanguageBaseIndex() const;
  bool IsFortran() const;
  // End of the sizing pass: the first output's word and the buffer's size in words. Provides the
  // argument buffer and a variable table for the counts in place, and the count of output values.
  void FinalizeConstruction(int outputWord, int bufferWords);
  // false: creates the derivative values, one per pair of output and input element (and the extra ones
  // a test asks for); true: puts the routine's derivatives, negated, into the derivative matrix when
  // there is one, which holds one row of input elements per output element.
  void HandleDerivatives(bool negate);
  bool PackStr(char* destination, const char* text);
  bool PackStringArray(char* destination, int dimensions, const __int64* sizes);
};

// A procedure equation: one output element of a procedure call, owned by the model or structure
// that the host gave it to.
class DAVAVI_API ZQ_ProcedureEquationType : public ZQ_EquationType, public ZQ_Containable {
 public:
  ZQ_ProcedureEquationType(ZQ_ProcedureType* procedure, int number, int a, ZQ_Containable* owner,
                           const char* text, int index, int b, const char* name);
  ~ZQ_ProcedureEquationType() override;

  virtual ZQ_ProcedureType* ProcedureEquation() const;
  virtual int Precall(bool report);
  virtual int Postcall(bool report);
  virtual bool Torn() const;
  virtual ZQ_VarParam* OutputVar() const;

 private:
  friend struct davavi::StandIn;
  int Number() const { return m_number; }
  int A() const { return m_a; }
  int B() const { return m_b; }
  int Index() const { return m_index; }
  ZQ_Containable* Owner() const { return m_owner; }
  const char* Text() const { return m_text; }
  const char* EquationName() const { return m_name; }
  static long LiveObjects();
  // Makes the n-th constructor from now throw std::runtime_error (1: the next).
  static void ThrowOnConstruction(long n);

  ZQ_ProcedureType* m_procedure;
  int m_number;
  int m_a;
  ZQ_Containable* m_owner;
  char m_text[64];
  int m_index;
  int m_b;
  char m_name[64];
};

