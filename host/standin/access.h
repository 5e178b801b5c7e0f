// What tests and the driver may do with the stand-in's objects beyond the host interface: act as
// the user and the host (enter values, link references, name objects) and read what the stand-in
// keeps (values as text, records, procedure state). The host classes keep all of it private; this
// is the one way in, and the model library never includes it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "host/davavi.h"
#include "host/procedure.h"
#include "host/standin/record.h"
#include "host/standin/value_types.h"

namespace davavi {

struct StandIn {
  // Values.
  static int Type(const SUValue& v) { return v.Type(); }
  static void SetInteger(SUValue& v, int x) { v.SetInteger(x); }
  static void SetReal(SUValue& v, double x) { v.SetReal(x); }
  static void SetString(SUValue& v, const char* x) { v.SetString(x); }
  static void SetLogical(SUValue& v, bool x) { v.SetLogical(x); }
  static int IntValue(const SUValue& v) { return v.IntValue(); }
  static double RealValue(const SUValue& v) { return v.RealValue(); }
  static const char* StrValue(const SUValue& v) { return v.StrValue(); }
  static bool IsSet(const SUValue& v) { return v.IsSet(); }
  static bool Equal(const SUValue& a, const SUValue& b) { return a == b; }
  static std::string ToString(const SUValue& v) { return v.ToString(); }
  static const SUValue& Value(const ZQ_Value& v) { return v.m_value; }
  static unsigned B(const ZQ_Value& v) { return v.m_b; }
  static unsigned A(const ZQ_Value& v) { return v.m_a; }
  static int K(const ZQ_Value& v) { return v.m_k; }

  // Objects.
  static long RefCount(const IUnknown& o) { return o.m_refs; }
  // Releases an object as its owner does, through its deleting destructor.
  static void Delete(ZQ_Type* o) { delete o; }
  static void Delete(ZQ_ProcedureType* o) { delete o; }
  template <class T, class... Args>
  static T* New(Args&&... args) {
    return new T(std::forward<Args>(args)...);
  }
  static void SetName(ZQ_Containable& c, const char* name) { c.SetName(name); }
  static ZQ_Containable* Parent(const ZQ_Containable& c) { return c.m_parent; }
  static void SetParent(ZQ_Containable& c, ZQ_Containable* parent) { c.m_parent = parent; }
  static std::string PathName(const ZQ_Containable& c, const ZQ_Containable* root) { return c.PathName(root); }
  static __int64 Serial(const ZQ_Containable& c) { return c.m_serial; }

  // Properties.
  static const SUValue& CurrentValue(const ZQ_VarParamProp& p) { return p.m_value; }
  static void UserSet(ZQ_VarParamProp& p, const SUValue& v) { p.UserSet(v); }
  static bool UserEnter(ZQ_VarParamProp& p, const SUValue& v, std::string* why) { return p.UserEnter(v, why); }
  static bool IsUserFixed(const ZQ_VarParamProp& p) { return p.m_userFixed; }
  static bool HasBeenAssigned(const ZQ_VarParamProp& p) { return p.m_assigned; }
  static void RemoveDependent(ZQ_VarParamProp& p, ZQ_VarParamProp* d) { p.RemoveDependent(d); }
  static bool DependsOn(const ZQ_VarParamProp& p, const ZQ_VarParamProp* source) { return p.DependsOn(source); }
  static const char* Description(const ZQ_Type& t) { return t.m_text ? t.m_text->description.c_str() : ""; }
  static const char* Units(const ZQ_Type& t) { return t.m_text ? t.m_text->units.c_str() : ""; }
  static int SystemAttributeInits(const ZQ_VarParam& v) { return v.m_inits; }
  static int PropertiesCalls(const ZQ_COMPONENTLISTNAME& c) { return c.m_propertiesCalls; }
  static int OpenPropertiesCalls(const ZQ_COMPONENTLISTNAME& c) { return c.m_openPropertiesCalls; }

  // Models.
  static EquationRecord& Record(ZQ_ModelType& m) { return m.Record(); }
  static const EquationRecord* RecordIfAny(const ZQ_ModelType& m) { return m.m_record.get(); }
  static ZQ_ModelType* ExtendedModel(const ZQ_ModelExtensions& e) { return e.m_model; }

  // References.
  static void SetExternalLink(ZQ_ExternalBase& e, ZQ_Containable* link) { e.m_link = link; }
  static void SetVirtualLink(ZQ_VirtualBase& v, ZQ_Type* current, bool owned) { v.SetVirtualLink(current, owned); }
  static ZQ_Type* CurrentIfAny(const ZQ_VirtualBase& v) { return v.m_current; }
  static void SetStructure(ZQ_GlobalStructureRefBase& g, ZQ_ModelType* s) { g.m_structure = s; }

  // Arrays.
  static const ZQ_SetValue& Keys(const ZQ_BASE_I& a) { return a.m_keys; }
  static const ZQ_SetValue& Keys(const ZQ_BASE_S& a) { return a.m_keys; }
  static int KeyCount(const ZQ_Matrix& m) { return m.m_keyCount; }
  static const std::string& IndexText(const ZQ_Matrix& m) { return m.m_indexText; }
  static void Clear(ZQ_LongPtrVectorOwnsData& v) { v.Clear(); }
  static ZQ_Type* FindOrCreate(ZQ_BASE_S& a, const char* key) { return a.FindOrCreate(key); }
  static void DependencyChanged(ZQ_VarParamProp& p, ZQ_VarParamProp* source) { p.DependencyChanged(source); }

  // Procedures.
  static void FillingPassDone(ZQ_ProcedureType& p) { p.FillingPassDone(); }
  static void SetAlwaysCall(bool on) { ZQ_ProcedureType::SetAlwaysCall(on); }
  static void SetPostsetInputs(bool on) { ZQ_ProcedureType::SetPostsetInputs(on); }
  static void SetExtraDerivatives(long extra) { ZQ_ProcedureType::SetExtraDerivatives(extra); }
  static void SetPresetOutputs(ZQ_ProcedureType& p, bool on) { p.SetPresetOutputs(on); }
  static void SetComponentList(ZQ_ProcedureType& p, ZQ_COMPONENTLISTNAME* l) { p.SetComponentList(l); }
  static void SetUpdateController(ZQ_ProcedureType& p, ZQ_IncrementalUpdate* c) { p.SetUpdateController(c); }
  static bool ModeFlag(const ZQ_ProcedureType& p) { return p.ModeFlag(); }
  static int ModeValue(const ZQ_ProcedureType& p) { return p.ModeValue(); }
  static const char* ModeProcedureName(const ZQ_ProcedureType& p) { return p.ModeProcedureName(); }
  static const char* ModeDLLName(const ZQ_ProcedureType& p) { return p.ModeDLLName(); }
  static int LastCallType(const ZQ_ProcedureType& p) { return p.LastCallType(); }
  static __int64 RoutineRuns(const ZQ_ProcedureType& p) { return p.RoutineRuns(); }
  static __int64 LastFailureWord(const ZQ_ProcedureType& p) { return p.LastFailureWord(); }
  static bool LastCheckFlag(const ZQ_ProcedureType& p) { return p.LastCheckFlag(); }
  static const __int64* Buffer(const ZQ_ProcedureType& p) { return p.Buffer(); }
  static __int64 BufferWords(const ZQ_ProcedureType& p) { return p.BufferWords(); }
  static const double* DerivativeValues(const ZQ_ProcedureType& p) { return p.DerivativeValues(); }
  static const double* DerivativeMatrix(const ZQ_ProcedureType& p) { return p.DerivativeMatrix(); }
  static __int64 DerivativeCount(const ZQ_ProcedureType& p) { return p.DerivativeCount(); }
  static ZQ_VarParam* const* Variables(const ZQ_ProcedureType& p) { return p.Variables(); }
  static __int64 VariableSlots(const ZQ_ProcedureType& p) { return p.VariableSlots(); }
  static int OutputCount(const ZQ_ProcedureType& p) { return p.OutputCount(); }
  static int FinalizeCalls(const ZQ_ProcedureType& p) { return p.FinalizeCalls(); }
  static int FinalizeOutputOffset(const ZQ_ProcedureType& p) { return p.FinalizeOutputOffset(); }
  static int FinalizeBufferWords(const ZQ_ProcedureType& p) { return p.FinalizeBufferWords(); }
  static int CreateDerivativeCalls(const ZQ_ProcedureType& p) { return p.CreateDerivativeCalls(); }
  static int NegateDerivativeCalls(const ZQ_ProcedureType& p) { return p.NegateDerivativeCalls(); }
  static long LiveProcedures() { return ZQ_ProcedureType::LiveObjects(); }
  static long ConstantOperations() { return ConstProcValue::Operations(); }
  static int Number(const ZQ_ProcedureEquationType& e) { return e.Number(); }
  static int A(const ZQ_ProcedureEquationType& e) { return e.A(); }
  static int B(const ZQ_ProcedureEquationType& e) { return e.B(); }
  static int Index(const ZQ_ProcedureEquationType& e) { return e.Index(); }
  static ZQ_Containable* Owner(const ZQ_ProcedureEquationType& e) { return e.Owner(); }
  static const char* Text(const ZQ_ProcedureEquationType& e) { return e.Text(); }
  static const char* EquationName(const ZQ_ProcedureEquationType& e) { return e.EquationName(); }
  static long LiveProcedureEquations() { return ZQ_ProcedureEquationType::LiveObjects(); }
  static void ThrowOnProcedureEquation(long n) { ZQ_ProcedureEquationType::ThrowOnConstruction(n); }
};

}  // namespace davavi

namespace davavi_test {

using S = davavi::StandIn;

// Values.
inline int Type(const SUValue& v) { return S::Type(v); }
inline void SetInteger(SUValue& v, int x) { S::SetInteger(v, x); }
inline void SetReal(SUValue& v, double x) { S::SetReal(v, x); }
inline void SetString(SUValue& v, const char* x) { S::SetString(v, x); }
inline void SetLogical(SUValue& v, bool x) { S::SetLogical(v, x); }
inline int IntValue(const SUValue& v) { return S::IntValue(v); }
inline double RealValue(const SUValue& v) { return S::RealValue(v); }
inline const char* StrValue(const SUValue& v) { return S::StrValue(v); }
inline bool IsSet(const SUValue& v) { return S::IsSet(v); }
inline bool Equal(const SUValue& a, const SUValue& b) { return S::Equal(a, b); }
inline std::string ToString(const SUValue& v) { return S::ToString(v); }
// What an assignment value carries: the value, b, a and the statement number.
inline const SUValue& Value(const ZQ_Value& v) { return S::Value(v); }
inline unsigned B(const ZQ_Value& v) { return S::B(v); }
inline unsigned A(const ZQ_Value& v) { return S::A(v); }
inline int K(const ZQ_Value& v) { return S::K(v); }
inline SUValue Integer(int x) {
  SUValue v;
  S::SetInteger(v, x);
  return v;
}
inline SUValue Real(double x) {
  SUValue v;
  S::SetReal(v, x);
  return v;
}
inline SUValue Text(const char* x) {
  SUValue v;
  S::SetString(v, x);
  return v;
}

// Objects, as the host makes, names and places them.
inline long RefCount(const IUnknown& o) { return S::RefCount(o); }
// Releases an object the caller owns through its deleting destructor, as the host does.
inline void Delete(ZQ_Type* o) { S::Delete(o); }
inline void Delete(ZQ_ProcedureType* o) { S::Delete(o); }
struct HostDelete {
  void operator()(ZQ_Type* o) const { Delete(o); }
  void operator()(ZQ_ProcedureType* o) const { Delete(o); }
};
// An object the caller owns and releases as the host does.
template <class T>
using Owned = std::unique_ptr<T, HostDelete>;
// A host object in host memory, as the host makes one (null without memory).
template <class T, class... Args>
T* New(Args&&... args) {
  return S::New<T>(std::forward<Args>(args)...);
}
inline void SetName(ZQ_Containable& c, const char* name) { S::SetName(c, name); }
inline ZQ_Containable* Parent(const ZQ_Containable& c) { return S::Parent(c); }
inline void SetParent(ZQ_Containable& c, ZQ_Containable* parent) { S::SetParent(c, parent); }
// The dotted name from the outermost parent down ("SECTION(2).ELEMENTLENGTH"); stops below `root`.
inline std::string PathName(const ZQ_Containable& c, const ZQ_Containable* root = nullptr) {
  return S::PathName(c, root);
}
// A number unique to the object within the process.
inline __int64 Serial(const ZQ_Containable& c) { return S::Serial(c); }

// Properties, as the user sets them: assignments keep a value the user set.
inline void UserSet(ZQ_VarParamProp& p, const SUValue& v) { S::UserSet(p, v); }
inline void UserSet(ZQ_VarParamProp& p, double v) { S::UserSet(p, Real(v)); }
inline void UserSet(ZQ_VarParamProp& p, const char* v) { S::UserSet(p, Text(v)); }
inline void UserSetInt(ZQ_VarParamProp& p, int v) { S::UserSet(p, Integer(v)); }
// A value the user enters, taken as a host takes it: refused (false, nothing changed, the reason
// in `why`) when it lies outside the bounds or the valid list the parameter declares, or does
// not read as the parameter's kind; otherwise set as UserSet sets it.
inline bool UserEnter(ZQ_VarParamProp& p, const SUValue& v, std::string* why = nullptr) {
  return S::UserEnter(p, v, why);
}
inline const SUValue& CurrentValue(const ZQ_VarParamProp& p) { return S::CurrentValue(p); }
inline bool IsUserFixed(const ZQ_VarParamProp& p) { return S::IsUserFixed(p); }
inline bool HasBeenAssigned(const ZQ_VarParamProp& p) { return S::HasBeenAssigned(p); }
inline void RemoveDependent(ZQ_VarParamProp& p, ZQ_VarParamProp* d) { S::RemoveDependent(p, d); }
inline bool DependsOn(const ZQ_VarParamProp& p, const ZQ_VarParamProp* source) { return S::DependsOn(p, source); }
inline const char* Description(const ZQ_Type& t) { return S::Description(t); }
inline const char* Units(const ZQ_Type& t) { return S::Units(t); }
// How many times InitializeSystemAttributes ran on the object.
inline int SystemAttributeInits(const ZQ_VarParam& v) { return S::SystemAttributeInits(v); }
// Routine calls a component list saw bracketed, and those still open.
inline int PropertiesCalls(const ZQ_COMPONENTLISTNAME& c) { return S::PropertiesCalls(c); }
inline int OpenPropertiesCalls(const ZQ_COMPONENTLISTNAME& c) { return S::OpenPropertiesCalls(c); }

// What the host saw of a model's two equation passes.
inline davavi::EquationRecord& Record(ZQ_ModelType& m) { return S::Record(m); }
inline const davavi::EquationRecord* RecordIfAny(const ZQ_ModelType& m) { return S::RecordIfAny(m); }

// References, as the host links them.
inline void SetExternalLink(ZQ_ExternalBase& e, ZQ_Containable* link) { S::SetExternalLink(e, link); }
// Replaces the current object (the host's choice of sub-object); an owned one is released.
inline void SetVirtualLink(ZQ_VirtualBase& v, ZQ_Type* current, bool owned) { S::SetVirtualLink(v, current, owned); }
inline ZQ_Type* CurrentIfAny(const ZQ_VirtualBase& v) { return S::CurrentIfAny(v); }
inline void SetStructure(ZQ_GlobalStructureRefBase& g, ZQ_ModelType* s) { S::SetStructure(g, s); }

// Arrays: the key values a one-key array holds, in its slot order.
inline const ZQ_SetValue& Keys(const ZQ_BASE_I& a) { return S::Keys(a); }
inline const ZQ_SetValue& Keys(const ZQ_BASE_S& a) { return S::Keys(a); }
inline int KeyCount(const ZQ_Matrix& m) { return S::KeyCount(m); }
inline const std::string& IndexText(const ZQ_Matrix& m) { return S::IndexText(m); }
// Releases every element and slot.
inline void Clear(ZQ_LongPtrVectorOwnsData& v) { S::Clear(v); }
// The element of a slot, null when empty or outside the vector; changes nothing.
inline ZQ_Type* At(const ZQ_LongPtrVectorOwnsData& v, int i) {
  return i >= 0 && i < v.Elements() ? const_cast<ZQ_LongPtrVectorOwnsData&>(v)[i] : nullptr;
}
// Tells an array that a set it depends on changed, as the host does.
inline void DependencyChanged(ZQ_VarParamProp& p, ZQ_VarParamProp* source) { S::DependencyChanged(p, source); }

// Procedures: the stand-in's controls, and what it saw and holds of a procedure call.
enum CallKind : int { CallNone = -1, CallResiduals = 0, CallPrecall = 1, CallPostcall = 2, CallJacobian = 3,
                      CallResidualsAndDerivatives = 4 };
// The end of the host's filling pass: the count of output values becomes the output elements bound.
inline void FillingPassDone(ZQ_ProcedureType& p) { S::FillingPassDone(p); }
inline void SetAlwaysCall(bool on) { S::SetAlwaysCall(on); }
inline void SetPostsetInputs(bool on) { S::SetPostsetInputs(on); }
// Derivative values made at the end of the sizing pass beyond one per pair of output and input
// element, as a host may keep (0 by default).
inline void SetExtraDerivatives(long extra) { S::SetExtraDerivatives(extra); }
inline void SetPresetOutputs(ZQ_ProcedureType& p, bool on) { S::SetPresetOutputs(p, on); }
inline void SetComponentList(ZQ_ProcedureType& p, ZQ_COMPONENTLISTNAME* l) { S::SetComponentList(p, l); }
inline void SetUpdateController(ZQ_ProcedureType& p, ZQ_IncrementalUpdate* c) { S::SetUpdateController(p, c); }
inline bool ModeFlag(const ZQ_ProcedureType& p) { return S::ModeFlag(p); }
inline int ModeValue(const ZQ_ProcedureType& p) { return S::ModeValue(p); }
inline const char* ModeProcedureName(const ZQ_ProcedureType& p) { return S::ModeProcedureName(p); }
inline const char* ModeDLLName(const ZQ_ProcedureType& p) { return S::ModeDLLName(p); }
inline int LastCallType(const ZQ_ProcedureType& p) { return S::LastCallType(p); }
inline __int64 RoutineRuns(const ZQ_ProcedureType& p) { return S::RoutineRuns(p); }
inline __int64 LastFailureWord(const ZQ_ProcedureType& p) { return S::LastFailureWord(p); }
inline bool LastCheckFlag(const ZQ_ProcedureType& p) { return S::LastCheckFlag(p); }
inline const __int64* Buffer(const ZQ_ProcedureType& p) { return S::Buffer(p); }
inline __int64 BufferWords(const ZQ_ProcedureType& p) { return S::BufferWords(p); }
inline const double* DerivativeValues(const ZQ_ProcedureType& p) { return S::DerivativeValues(p); }
inline const double* DerivativeMatrix(const ZQ_ProcedureType& p) { return S::DerivativeMatrix(p); }
inline __int64 DerivativeCount(const ZQ_ProcedureType& p) { return S::DerivativeCount(p); }
inline ZQ_VarParam* const* Variables(const ZQ_ProcedureType& p) { return S::Variables(p); }
inline __int64 VariableSlots(const ZQ_ProcedureType& p) { return S::VariableSlots(p); }
inline int OutputCount(const ZQ_ProcedureType& p) { return S::OutputCount(p); }
inline int FinalizeCalls(const ZQ_ProcedureType& p) { return S::FinalizeCalls(p); }
inline int FinalizeOutputOffset(const ZQ_ProcedureType& p) { return S::FinalizeOutputOffset(p); }
inline int FinalizeBufferWords(const ZQ_ProcedureType& p) { return S::FinalizeBufferWords(p); }
inline int CreateDerivativeCalls(const ZQ_ProcedureType& p) { return S::CreateDerivativeCalls(p); }
inline int NegateDerivativeCalls(const ZQ_ProcedureType& p) { return S::NegateDerivativeCalls(p); }
// Live procedure bases: a destructor that runs twice, or not at all, shows here.
inline long LiveProcedures() { return S::LiveProcedures(); }
// How many times a procedure constant was made or assigned from a value, ever.
inline long ConstantOperations() { return S::ConstantOperations(); }
inline int Number(const ZQ_ProcedureEquationType& e) { return S::Number(e); }
inline int A(const ZQ_ProcedureEquationType& e) { return S::A(e); }
inline int B(const ZQ_ProcedureEquationType& e) { return S::B(e); }
inline int Index(const ZQ_ProcedureEquationType& e) { return S::Index(e); }
inline ZQ_Containable* Owner(const ZQ_ProcedureEquationType& e) { return S::Owner(e); }
inline const char* Text(const ZQ_ProcedureEquationType& e) { return S::Text(e); }
inline const char* EquationName(const ZQ_ProcedureEquationType& e) { return S::EquationName(e); }
inline long LiveProcedureEquations() { return S::LiveProcedureEquations(); }
// Makes the n-th procedure equation made from now throw std::runtime_error (1: the next).
inline void ThrowOnProcedureEquation(long n) { S::ThrowOnProcedureEquation(n); }

}  // namespace davavi_test
