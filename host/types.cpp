#include "host/types.h"

#include "host/standin/access.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string_view>

#include "host/model.h"
#include "host/standin/state.h"

namespace davavi {

// A function-local static, so one HostState is built on first use and every caller shares it until
// the program exits.
HostState& State() {
  static HostState state;
  return state;
}

// Does nothing while recording is off; otherwise it calls charge.Room on hostCalls before each
// append.
void LogHostCall(const void* object, const char* op, long a, long b) {
  HostState& s = State();
  if (!s.recording) return;
  s.charge.Room(s.hostCalls);
  s.hostCalls.push_back({object, op, a, b});
}

}  // namespace davavi

using davavi::State;

// ---------------------------------------------------------------------------------------------

IUnknown::~IUnknown() = default;
unsigned long IUnknown::AddRef() { return static_cast<unsigned long>(++m_refs); }
// Deletes the object when the count reaches zero or below and returns 0, so the caller must not
// touch the object after that.
unsigned long IUnknown::Release() {
  long left = --m_refs;
  if (left <= 0) {
    delete this;
    return 0;
  }
  return static_cast<unsigned long>(left);
}

void ZQ_Update::UpdateInitialise() {}

namespace {
std::atomic<__int64> g_serial{0};
}

// Serials come from one atomic counter, so the first object gets 1 and no two objects share a
// serial.
ZQ_Containable::ZQ_Containable() : m_serial(++g_serial) {}
// A copy draws a new serial and does not take the source's name, since only ZQ_Update and m_serial
// are set here.
ZQ_Containable::ZQ_Containable(const ZQ_Containable&) : ZQ_Update(), m_serial(++g_serial) {}
ZQ_Containable::~ZQ_Containable() = default;
void ZQ_Containable::Destroy() {}
const char* ZQ_Containable::Name() const { return m_name.c_str(); }
bool ZQ_Containable::IsSolverVariable() const { return false; }
// A null name is stored as the empty string.
void ZQ_Containable::SetName(const char* name) { m_name = name ? name : ""; }

// Walks the parents up to, but not including, root, and runs to the top when root is null or not
// an ancestor. Each named ancestor is put in front with a dot.
std::string ZQ_Containable::PathName(const ZQ_Containable* root) const {
  std::string path(m_name.data(), m_name.size());
  for (const ZQ_Containable* p = m_parent; p && p != root; p = p->m_parent) {
    const std::string_view name(p->m_name.data(), p->m_name.size());
    // Unnamed ancestors add nothing, not even a dot.
    if (name.empty()) continue;
    // An element of an array is named "ARRAY(k)" already; it stands in place of its array.
    if (!path.empty() && path.compare(0, name.size(), name) == 0 && path.size() > name.size() && path[name.size()] == '(')
      continue;
    // Example: "A(2)" under "A" under "B" gives "B.A(2)", because "A" is skipped when the path
    // already starts with "A(".
    path = std::string(name) + "." + path;
  }
  return path;
}

// ---------------------------------------------------------------------------------------------

ZQ_VarParamProp::ZQ_VarParamProp() = default;
// Copies the value only; the dependency links are not copied, so the copy starts with none.
ZQ_VarParamProp::ZQ_VarParamProp(const ZQ_VarParamProp& o) : ZQ_Containable(o), m_value(o.m_value) {}
ZQ_VarParamProp& ZQ_VarParamProp::operator=(const ZQ_VarParamProp& o) {
  // Goes through Store, so the target's dependents are notified; its links and user-fixed flag
  // stay as they were.
  if (this != &o) Store(o.m_value);
  return *this;
}
// Removes this object from both ends of every link, so no other property keeps a pointer to it
// after it is gone.
ZQ_VarParamProp::~ZQ_VarParamProp() {
  if (!m_links) return;
  for (ZQ_VarParamProp* d : m_links->dependents) {
    auto& v = d->MutableLinks().dependsOn;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  for (ZQ_VarParamProp* s : m_links->dependsOn) {
    auto& v = s->MutableLinks().dependents;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

ZQ_VarParamProp::Links& ZQ_VarParamProp::MutableLinks() {
  // Links are made only when first needed; a null m_links means no links at all.
  if (!m_links) m_links = std::make_unique<Links>();
  return *m_links;
}

bool ZQ_VarParamProp::DependsOn(const ZQ_VarParamProp* source) const {
  return m_links && std::find(m_links->dependsOn.begin(), m_links->dependsOn.end(), source) != m_links->dependsOn.end();
}

// A null value is rejected and nothing is recorded. Otherwise the status is Kept when the user has
// fixed the value and OK when not. The record is appended while recording, even for Kept. The
// value is stored, and marked assigned, only when it is not user-fixed.
ZQ_AssignStatus ZQ_VarParamProp::Assign(ZQ_Value* value) {
  if (!value) return ZQ_AssignRejected;
  ZQ_AssignStatus status = m_userFixed ? ZQ_AssignKept : ZQ_AssignOK;
  if (State().recording) {
    State().charge.Room(State().assignments);
    State().assignments.push_back({this, davavi_test::Value(*value), davavi_test::B(*value), davavi_test::A(*value), davavi_test::K(*value), false, -1, status});
  }
  if (!m_userFixed) {
    m_assigned = true;
    Store(davavi_test::Value(*value));
  }
  return status;
}

void ZQ_VarParamProp::SetCurrentValue(double v) {
  SUValue x;
  x.SetReal(v);
  Store(x);
}

void ZQ_VarParamProp::SetCurrentValue(const char* v) {
  SUValue x;
  x.SetString(v);
  Store(x);
}

// Ignores null, self and a dependent already listed, and adds the link on both sides so that the
// destructor and RemoveDependent can undo both ends.
void ZQ_VarParamProp::AddDependent(ZQ_VarParamProp* dependent) {
  if (!dependent || dependent == this) return;
  auto& dependents = MutableLinks().dependents;
  if (std::find(dependents.begin(), dependents.end(), dependent) != dependents.end()) return;
  dependents.push_back(dependent);
  dependent->MutableLinks().dependsOn.push_back(this);
}

// Does nothing when there are no links or the dependent is not listed. It removes one entry here
// and every matching entry from the dependent's dependsOn.
void ZQ_VarParamProp::RemoveDependent(ZQ_VarParamProp* dependent) {
  if (!m_links || !dependent) return;
  auto& dependents = m_links->dependents;
  auto it = std::find(dependents.begin(), dependents.end(), dependent);
  if (it == dependents.end()) return;
  dependents.erase(it);
  auto& v = dependent->MutableLinks().dependsOn;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// The base reaction ignores the change; the argument is the property whose value was stored.
void ZQ_VarParamProp::DependencyChanged(ZQ_VarParamProp*) {}

void ZQ_VarParamProp::NotifyDependents() {
  // A dependent may change the list while it reacts; walk a copy.
  if (!m_links || m_links->dependents.empty()) return;
  std::vector<ZQ_VarParamProp*> deps = m_links->dependents;
  for (ZQ_VarParamProp* d : deps) d->DependencyChanged(this);
}

// Every store notifies, even when the new value equals the old one.
void ZQ_VarParamProp::Store(const SUValue& v) {
  m_value = v;
  NotifyDependents();
}

// Stores first and then marks the value fixed; from then on Assign returns Kept and leaves the
// value alone.
void ZQ_VarParamProp::UserSet(const SUValue& v) {
  Store(v);
  m_userFixed = true;
}
namespace {

// Strings give their plain content; other kinds give ToString text.
std::string Text(const SUValue& v) { return davavi_test::Type(v) == ZQ_TypeString ? davavi_test::StrValue(v) : davavi_test::ToString(v); }

// Why a host refuses `v` for `p`, or "".
std::string Refusal(const ZQ_VarParamProp& p, const SUValue& v) {
  // x == x is false only for NaN. Bounds are compared as reals, and a null bound is not checked.
  auto bound = [&](ZQ_Value* lower, ZQ_Value* upper, double x) -> std::string {
    if (!(x == x)) return "not a number";
    if (lower && x < davavi_test::RealValue(davavi_test::Value(*lower))) return "below the lower bound " + Text(davavi_test::Value(*lower));
    if (upper && x > davavi_test::RealValue(davavi_test::Value(*upper))) return "above the upper bound " + Text(davavi_test::Value(*upper));
    return "";
  };
  const bool number = davavi_test::Type(v) == ZQ_TypeInteger || davavi_test::Type(v) == ZQ_TypeReal;
  // An integer parameter takes only the integer type, so a real 2.0 gets "not a whole number". A
  // real parameter takes either integer or real.
  if (auto* i = dynamic_cast<const ZQ_INTEGERPARAMETER*>(&p)) {
    if (davavi_test::Type(v) != ZQ_TypeInteger) return "not a whole number";
    return bound(i->ZQ_DefaultLOWER(), i->ZQ_DefaultUPPER(), davavi_test::IntValue(v));
  }
  if (auto* r = dynamic_cast<const ZQ_REALPARAMETER*>(&p)) {
    if (!number) return "not a number";
    return bound(r->ZQ_DefaultLOWER(), r->ZQ_DefaultUPPER(), davavi_test::RealValue(v));
  }
  // No valid list, or an empty one, accepts any text. Otherwise text that fails the set's >= test
  // is refused, and the message names every entry, separated by commas.
  if (auto* s = dynamic_cast<const ZQ_STRINGPARAMETER*>(&p)) {
    const ZQ_Value* valid = s->ZQ_VALIDValue();
    if (!valid || davavi_test::Value(*valid).SetSize() == 0) return "";
    const std::string text = Text(v);
    if (davavi_test::Value(*valid) >= text.c_str()) return "";
    std::string list;
    for (int k = 0, n = davavi_test::Value(*valid).SetSize(); k < n; ++k)
      list += std::string(k ? ", " : "") + davavi_test::Value(*valid).String(k);
    return "not one of " + list;
  }
  // Any other kind, such as logicals, sets or variables, is never refused here.
  return "";
}

}  // namespace

// The message joins the value's text and the reason, e.g. string "abc" for a real parameter gives
// "abc is not a number". On success the value becomes user-fixed through UserSet.
bool ZQ_VarParamProp::UserEnter(const SUValue& v, std::string* why) {
  const std::string reason = Refusal(*this, v);
  if (!reason.empty()) {
    if (why) *why = Text(v) + " is " + reason;
    return false;
  }
  UserSet(v);
  return true;
}

// ---------------------------------------------------------------------------------------------

ZQ_Type::ZQ_Type() = default;
ZQ_Type::ZQ_Type(const ZQ_Type& o) : ZQ_VarParamProp(o) {}
ZQ_Type& ZQ_Type::operator=(const ZQ_Type& o) {
  ZQ_VarParamProp::operator=(o);
  return *this;
}
ZQ_Type::~ZQ_Type() = default;

namespace {

// throwOnRegistration counts down, and the call that brings it to zero throws; e.g. 3 makes the
// third registration throw. Zero or a negative value never throws, and after a throw the count
// stays at 0.
void CheckThrow() {
  auto& s = State();
  if (s.throwOnRegistration > 0 && --s.throwOnRegistration == 0)
    throw std::runtime_error("registration refused by the host");
}

}  // namespace

// CheckThrow runs first, so a refused registration leaves the name, parent and records untouched.
// Whether a description or units text was given is recorded apart from the text, so null and ""
// stay distinct.
static ZQ_Type* Register(ZQ_Type* self, ZQ_Container* registrar, const char* name, const char* description,
                         const char* units, int direction, bool flag, davavi_test::Form form) {
  CheckThrow();
  davavi_test::SetName(*self, name);
  davavi_test::SetParent(*self, registrar);
  State().registrations.push_back({registrar, self, name ? name : "", description != nullptr,
                                   description ? description : "", units != nullptr, units ? units : "",
                                   direction, flag, form});
  return self;
}

ZQ_Type* ZQ_Type::AddProperty(ZQ_Container* registrar, const char* name, const char* description, int direction,
                              bool flag) {
  // Direction and texts are set before Register, so they stay set even when registration throws.
  m_direction = direction;
  m_text = std::make_unique<Text>(Text{description ? description : "", ""});
  return Register(this, registrar, name, description, nullptr, direction, flag, davavi_test::Form::Plain);
}

ZQ_Type* ZQ_Type::AddProperty(ZQ_Container* registrar, const char* name, const char* description,
                              const char* units, int direction, bool flag) {
  m_direction = direction;
  m_text = std::make_unique<Text>(Text{description ? description : "", units ? units : ""});
  // Null units are passed on as "", so the record always shows units as given for this form.
  return Register(this, registrar, name, description, units ? units : "", direction, flag,
                  davavi_test::Form::Units);
}

void ZQ_Type::UnsetIsToBeExported() {
  m_toBeExported = false;
  // Port calls are recorded whether or not recording is on, unlike assignments and host calls; the
  // argument is recorded as 0.
  State().portCalls.push_back({this, "UnsetIsToBeExported", 0});
}
void ZQ_Type::HostPortType(int type) {
  m_hostPortType = type;
  State().portCalls.push_back({this, "HostPortType", type});
}
void ZQ_Type::SetDirection(int direction) {
  m_direction = direction;
  State().portCalls.push_back({this, "SetDirection", direction});
}
bool ZQ_Type::IsToBeExported() const { return m_toBeExported; }
int ZQ_Type::PortCount(bool) const { return 0; }
ZQ_Type* ZQ_Type::GetPort(int&, bool) { return nullptr; }
const char* ZQ_Type::ZQ_ContainerId() { return "Type\tV11"; }

// ---------------------------------------------------------------------------------------------

ZQ_VarParam::ZQ_VarParam() = default;
ZQ_VarParam::ZQ_VarParam(const ZQ_VarParam& o) : ZQ_Type(o) {}
ZQ_VarParam& ZQ_VarParam::operator=(const ZQ_VarParam& o) {
  ZQ_Type::operator=(o);
  return *this;
}
ZQ_VarParam::~ZQ_VarParam() = default;
// 1 when the user has fixed the value, else 0.
int ZQ_VarParam::CurrSpec() const { return m_userFixed ? 1 : 0; }
int ZQ_VarParam::ZQ_PQCol() const { return 0; }
int ZQ_VarParam::ZQ_PQRow() const { return 0; }
bool ZQ_VarParam::IsDerivative() const { return false; }
bool ZQ_VarParam::IsRealVariable() const { return false; }
void* ZQ_VarParam::VarPtr() { return nullptr; }

// Real parameters -----------------------------------------------------------------------------

ZQ_REALPARAMETER::ZQ_REALPARAMETER(bool construct) {
  // Starts as real 0; with construct true the default value is stored and dependents are notified.
  m_value.SetReal(0.0);
  if (construct) InitializeSystemAttributes();
}
ZQ_REALPARAMETER::ZQ_REALPARAMETER(const ZQ_REALPARAMETER& o) : ZQ_VarParam(o) {}
ZQ_REALPARAMETER& ZQ_REALPARAMETER::operator=(const ZQ_REALPARAMETER& o) {
  ZQ_VarParam::operator=(o);
  return *this;
}
// The move is done as a copy through the copy assignment.
ZQ_REALPARAMETER& ZQ_REALPARAMETER::operator=(ZQ_REALPARAMETER&& o) {
  ZQ_VarParam::operator=(o);
  return *this;
}
ZQ_REALPARAMETER::~ZQ_REALPARAMETER() = default;
// CountInit runs, and then the default value is stored through Store.
void ZQ_REALPARAMETER::InitializeSystemAttributes() {
  CountInit();
  if (ZQ_Value* d = ZQ_DefaultVALUE()) Store(davavi_test::Value(*d));
}
ZQ_Value* ZQ_REALPARAMETER::ZQ_DefaultVALUE() const {
  static ZQ_Value v(0.0);
  return &v;
}
// -1e30 and 1e30 are the bounds that Refusal checks real entries against.
ZQ_Value* ZQ_REALPARAMETER::ZQ_DefaultLOWER() const {
  static ZQ_Value v(-1e30);
  return &v;
}
ZQ_Value* ZQ_REALPARAMETER::ZQ_DefaultPHYSICALQUANTITY() const {
  static ZQ_Value v("Dimensionless");
  return &v;
}
ZQ_Value* ZQ_REALPARAMETER::ZQ_DefaultBASEUOMNAME() const {
  static ZQ_Value v("");
  return &v;
}
ZQ_Value* ZQ_REALPARAMETER::ZQ_DefaultTAG() const {
  static ZQ_Value v("");
  return &v;
}
ZQ_Value* ZQ_REALPARAMETER::ZQ_DefaultUNITS() const {
  static ZQ_Value v("");
  return &v;
}
ZQ_Value* ZQ_REALPARAMETER::ZQ_DefaultUPPER() const {
  static ZQ_Value v(1e30);
  return &v;
}
ZQ_Value* ZQ_REALPARAMETER::ZQ_DefaultINTEGERPHYSICALQUANTITY() const {
  static ZQ_Value v(0);
  return &v;
}
const char* ZQ_REALPARAMETER::ZQ_ContainerId() { return "Parameter REALPARAMETER\tV11"; }
// Any value is turned into a real before the shared Store, so integer 3 is kept as real 3.0.
void ZQ_REALPARAMETER::Store(const SUValue& v) {
  SUValue x;
  x.SetReal(davavi_test::RealValue(v));
  ZQ_VarParam::Store(x);
}

// Integer parameters --------------------------------------------------------------------------

ZQ_INTEGERPARAMETER::ZQ_INTEGERPARAMETER(bool construct) {
  m_value.SetInteger(0);
  if (construct) InitializeSystemAttributes();
}
ZQ_INTEGERPARAMETER::ZQ_INTEGERPARAMETER(const ZQ_INTEGERPARAMETER& o) : ZQ_VarParam(o) {}
ZQ_INTEGERPARAMETER& ZQ_INTEGERPARAMETER::operator=(const ZQ_INTEGERPARAMETER& o) {
  ZQ_VarParam::operator=(o);
  return *this;
}
ZQ_INTEGERPARAMETER::~ZQ_INTEGERPARAMETER() = default;
void ZQ_INTEGERPARAMETER::InitializeSystemAttributes() {
  CountInit();
  if (ZQ_Value* d = ZQ_DefaultVALUE()) Store(davavi_test::Value(*d));
}
ZQ_Value* ZQ_INTEGERPARAMETER::ZQ_DefaultVALUE() const {
  static ZQ_Value v(0);
  return &v;
}
ZQ_Value* ZQ_INTEGERPARAMETER::ZQ_DefaultLOWER() const {
  // ±2147483647 are the bounds that Refusal checks integer entries against.
  static ZQ_Value v(-2147483647);
  return &v;
}
ZQ_Value* ZQ_INTEGERPARAMETER::ZQ_DefaultTAG() const {
  static ZQ_Value v("");
  return &v;
}
ZQ_Value* ZQ_INTEGERPARAMETER::ZQ_DefaultUPPER() const {
  static ZQ_Value v(2147483647);
  return &v;
}
const char* ZQ_INTEGERPARAMETER::ZQ_ContainerId() { return "Parameter INTEGERPARAMETER\tV11"; }
void ZQ_INTEGERPARAMETER::Store(const SUValue& v) {
  SUValue x;
  x.SetInteger(davavi_test::IntValue(v));
  ZQ_VarParam::Store(x);
}

// String parameters ---------------------------------------------------------------------------

ZQ_STRINGPARAMETER::ZQ_STRINGPARAMETER(bool construct) {
  m_value.SetString("");
  if (construct) InitializeSystemAttributes();
}
ZQ_STRINGPARAMETER::ZQ_STRINGPARAMETER(const ZQ_STRINGPARAMETER& o) : ZQ_VarParam(o) {}
ZQ_STRINGPARAMETER& ZQ_STRINGPARAMETER::operator=(const ZQ_STRINGPARAMETER& o) {
  ZQ_VarParam::operator=(o);
  return *this;
}
ZQ_STRINGPARAMETER::~ZQ_STRINGPARAMETER() = default;
void ZQ_STRINGPARAMETER::InitializeSystemAttributes() {
  CountInit();
  if (ZQ_Value* d = ZQ_DefaultVALUE()) Store(davavi_test::Value(*d));
}
ZQ_Value* ZQ_STRINGPARAMETER::ZQ_DefaultVALUE() const {
  static ZQ_Value v("");
  return &v;
}
ZQ_Value* ZQ_STRINGPARAMETER::ZQ_DefaultTAG() const {
  static ZQ_Value v("");
  return &v;
}
ZQ_Value* ZQ_STRINGPARAMETER::ZQ_DefaultVALID() const { return nullptr; }
ZQ_Value* ZQ_STRINGPARAMETER::ZQ_VALIDValue() const { return ZQ_DefaultVALID(); }
const char* ZQ_STRINGPARAMETER::ZQ_ContainerId() { return "Parameter STRINGPARAMETER\tV11"; }
// String values are kept as they are; any other kind is stored as its ToString text.
void ZQ_STRINGPARAMETER::Store(const SUValue& v) {
  SUValue x;
  if (davavi_test::Type(v) == ZQ_TypeString) x = v;
  else x.SetString(davavi_test::ToString(v).c_str());
  ZQ_VarParam::Store(x);
}

// Logical parameters --------------------------------------------------------------------------

ZQ_LOGICALPARAMETER::ZQ_LOGICALPARAMETER(bool construct) {
  m_value.SetLogical(false);
  if (construct) InitializeSystemAttributes();
}
ZQ_LOGICALPARAMETER::ZQ_LOGICALPARAMETER(const ZQ_LOGICALPARAMETER& o) : ZQ_VarParam(o) {}
ZQ_LOGICALPARAMETER& ZQ_LOGICALPARAMETER::operator=(const ZQ_LOGICALPARAMETER& o) {
  ZQ_VarParam::operator=(o);
  return *this;
}
ZQ_LOGICALPARAMETER::~ZQ_LOGICALPARAMETER() = default;
void ZQ_LOGICALPARAMETER::InitializeSystemAttributes() {
  CountInit();
  if (ZQ_Value* d = ZQ_DefaultVALUE()) Store(davavi_test::Value(*d));
}
ZQ_Value* ZQ_LOGICALPARAMETER::ZQ_DefaultVALUE() const {
  static ZQ_Value v(0);
  return &v;
}
void ZQ_LOGICALPARAMETER::Store(const SUValue& v) {
  SUValue x;
  // Any nonzero IntValue becomes true.
  x.SetLogical(davavi_test::IntValue(v) != 0);
  ZQ_VarParam::Store(x);
}

// The base is built with false, so only this constructor runs InitializeSystemAttributes and
// CountInit runs once.
ZQ_FalseLOGICALPARAMETER::ZQ_FalseLOGICALPARAMETER(bool construct) : ZQ_LOGICALPARAMETER(false) {
  if (construct) InitializeSystemAttributes();
}
ZQ_FalseLOGICALPARAMETER::~ZQ_FalseLOGICALPARAMETER() = default;
ZQ_Value* ZQ_FalseLOGICALPARAMETER::ZQ_DefaultVALUE() const {
  static ZQ_Value v(0);
  return &v;
}

// Variables -----------------------------------------------------------------------------------

ZQ_REALVARIABLE::ZQ_REALVARIABLE(bool) { m_value.SetReal(0.0); }
ZQ_REALVARIABLE::ZQ_REALVARIABLE(const ZQ_REALVARIABLE& o) : ZQ_VarParam(o) {}
ZQ_REALVARIABLE& ZQ_REALVARIABLE::operator=(const ZQ_REALVARIABLE& o) {
  ZQ_VarParam::operator=(o);
  return *this;
}
ZQ_REALVARIABLE::~ZQ_REALVARIABLE() = default;
bool ZQ_REALVARIABLE::IsRealVariable() const { return true; }
// It counts as a solver variable exactly when IsDefaultAssignment holds.
bool ZQ_REALVARIABLE::IsSolverVariable() const { return IsDefaultAssignment(); }
const char* ZQ_REALVARIABLE::ZQ_ContainerId() { return "Variable REALVARIABLE\tV11"; }
void ZQ_REALVARIABLE::Store(const SUValue& v) {
  SUValue x;
  x.SetReal(davavi_test::RealValue(v));
  ZQ_VarParam::Store(x);
}

ZQ_PARTIALDERIVATIVE::ZQ_PARTIALDERIVATIVE(bool construct) : ZQ_REALVARIABLE(construct) {}
ZQ_PARTIALDERIVATIVE::~ZQ_PARTIALDERIVATIVE() = default;
bool ZQ_PARTIALDERIVATIVE::IsDerivative() const { return true; }

// Sets ----------------------------------------------------------------------------------------

ZQ_Set::ZQ_Set(int setType) {
  // The set starts empty, of the given kind, and m_value mirrors it.
  m_setValue.ResetType(setType);
  m_value = m_setValue;
}
ZQ_Set::ZQ_Set(const ZQ_Set& o) : ZQ_VarParam(o), m_setValue(o.m_setValue) {}
ZQ_Set& ZQ_Set::operator=(const ZQ_Set& o) {
  if (this != &o) Store(o.m_setValue);
  return *this;
}
ZQ_Set::~ZQ_Set() = default;
// A value of the set's own kind replaces the set. Any other value empties the set and keeps its
// kind, and a matching scalar becomes the only element: string "A" into a string set gives {A},
// while an integer set given to a string set leaves it empty. The shared Store then copies the set
// into m_value and notifies dependents.
void ZQ_Set::Store(const SUValue& v) {
  int type = davavi_test::Type(m_setValue);
  if (davavi_test::Type(v) == type) {
    m_setValue = ZQ_SetValue(v);
  } else {
    // A scalar or a set of the other kind: keep the set's kind; a scalar becomes its one element.
    m_setValue.ResetType(type);
    if (davavi_test::Type(v) == ZQ_TypeString && type == ZQ_TypeStringSet) m_setValue += davavi_test::StrValue(v);
    else if ((davavi_test::Type(v) == ZQ_TypeInteger || davavi_test::Type(v) == ZQ_TypeReal) && type == ZQ_TypeIntegerSet)
      m_setValue += davavi_test::IntValue(v);
  }
  ZQ_VarParam::Store(m_setValue);
}

ZQ_INTEGERSET::ZQ_INTEGERSET(bool) : ZQ_Set(ZQ_TypeIntegerSet) {}
ZQ_INTEGERSET::~ZQ_INTEGERSET() = default;
ZQ_STRINGSET::ZQ_STRINGSET(bool) : ZQ_Set(ZQ_TypeStringSet) {}
ZQ_STRINGSET::~ZQ_STRINGSET() = default;
// A component list name is a string set built with construct true.
ZQ_COMPONENTLISTNAME::ZQ_COMPONENTLISTNAME() : ZQ_STRINGSET(true) {}
ZQ_COMPONENTLISTNAME::~ZQ_COMPONENTLISTNAME() = default;
