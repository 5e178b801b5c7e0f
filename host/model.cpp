/*
 * Stands in for the host's container, model, port, structure and multiport bases. Most virtuals
 * return neutral values, with some logging the call or returning a count chosen through State().
 * The equation services record into the model's EquationRecord only while State().recording is
 * set. SetUpEquations clears the structure, SetGroupLimits opens a group, AddNonZero appends to
 * the last group, AddEquation opens an expression, and AddOp and AddTerm append tokens to the last
 * expression. A call that arrives with no open group or expression is counted in strayCalls
 * instead of being recorded. Term reading and pattern writing follow their own State() switches,
 * whether or not recording is on.
 */
#include "host/model.h"
#include "host/standin/access.h"

#include <cstring>

#include "host/standin/record.h"
#include "host/standin/state.h"

using davavi::LogHostCall;
using davavi::State;

ZQ_EquationType::~ZQ_EquationType() = default;

// Containers ----------------------------------------------------------------------------------

ZQ_Container::ZQ_Container() = default;
// Copies only the ZQ_Type part.
ZQ_Container::ZQ_Container(const ZQ_Container& o) : ZQ_Type(o) {}
ZQ_Container& ZQ_Container::operator=(const ZQ_Container& o) {
  ZQ_Type::operator=(o);
  return *this;
}
ZQ_Container::~ZQ_Container() = default;
// Neutral answers: no component list, no connection, and zero counts from the pattern, Jacobian
// and residual passes.
ZQ_COMPONENTLISTNAME* ZQ_Container::ComponentList() { return nullptr; }
ZQ_VarParamProp* ZQ_Container::IsConnected() { return nullptr; }
void ZQ_Container::SetDims() { LogHostCall(this, "SetDims"); }
const char* ZQ_Container::ZQ_DefaultDESCRIPTION() const { return ""; }
bool ZQ_Container::ContainerDerivesFrom(const char*) { return false; }
int ZQ_Container::JacPattern(__int64*&, __int64*&, ZQ_EquationType**) { return 0; }
int ZQ_Container::Jacobian(double*, int, int) { return 0; }
int ZQ_Container::Residuals(double*, int, int) { return 0; }
long ZQ_Container::ExecuteAssignments(int a, int b) {
  LogHostCall(this, "ExecuteAssignments", a, b);
  // The status is the one the test controls set in State().
  return State().baseAssignmentStatus;
}
int ZQ_Container::SetUpEquations() { return 0; }
const char* ZQ_Container::ZQ_ContainerId() { return "Container CONTAINER\tV11"; }

void ZQ_Container::InitialiseInternalIndexSet(ZQ_Set& set, ZQ_Value* value, int pass) {
  // A null value is neither recorded nor assigned.
  if (!value) return;
  if (State().recording) {
    // Room is called on the recorded list before each push_back, as in SetGroupLimits and
    // AddEquation.
    State().charge.Room(State().assignments);
    State().assignments.push_back(
        {&set, davavi_test::Value(*value), davavi_test::B(*value), davavi_test::A(*value), davavi_test::K(*value),
         true, pass, ZQ_AssignOK});
  }
  // Index sets belong to the model: the assignment always takes.
  set.SetCurrentValue(davavi_test::Value(*value));
}

void davavi::ReadTerm(const ZQ_VarParam& term) {
  HostState& s = State();
  ++s.termsRead;
  // Each term adds its serial plus its column plus its current real value. Serial 4, column 2 and
  // value 0.5 add 6.5, so tests can check which terms were read.
  s.termDigest += static_cast<double>(davavi_test::Serial(term) + term.ZQ_PQCol()) +
                  davavi_test::RealValue(davavi_test::CurrentValue(term));
}

// Model extensions ----------------------------------------------------------------------------

ZQ_ModelExtensions::~ZQ_ModelExtensions() = default;
ZQ_ModelDiscontinuity::~ZQ_ModelDiscontinuity() = default;
ZQ_ModelExtensions2::~ZQ_ModelExtensions2() = default;

namespace {

// Tokens go to the last expression opened by AddEquation. Without one, the token is dropped and
// counted as a stray call.
void AddToken(ZQ_ModelType* model, const davavi::Term& token) {
  davavi::EquationRecord& r = davavi_test::Record(*model);
  if (r.expressions.empty()) {
    ++r.strayCalls;
    return;
  }
  r.tokenStore.Append(r.expressions.back().stream, token);
}

}  // namespace

void ZQ_ModelExtensions::ResetExpressions() {
  // Logged on every call, but the record is cleared only while recording.
  LogHostCall(m_model, "ResetExpressions");
  if (!State().recording) return;
  davavi::EquationRecord& r = davavi_test::Record(*m_model);
  r.expressions.clear();
  r.tokenStore.Clear();
  r.procedureExpressions.clear();
  ++r.resets;
}

void ZQ_ModelExtensions::AddOp(EOp code, int index) {
  if (!State().recording) return;
  AddToken(m_model, davavi::Term::OfOp(static_cast<int>(code), index));
}

void ZQ_ModelExtensions::AddTerm(double value, int index) {
  if (!State().recording) return;
  AddToken(m_model, davavi::Term::OfReal(value, index));
}

void ZQ_ModelExtensions::AddTerm(int value, int index) {
  if (!State().recording) return;
  AddToken(m_model, davavi::Term::OfInt(value, index));
}

// The pattern entry is written whenever `first` lies inside [patternBegin, patternEnd), recording
// or not. Each entry moves the caller's pointer on by one. Outside that range, or with no pattern,
// `first` stays put and patternOverflows grows. `second` is not used.
void ZQ_ModelExtensions::AddTerm(ZQ_VarParam& term, __int64*& first, __int64*&, int index) {
  auto& s = State();
  if (s.readTerms) davavi::ReadTerm(term);
  if (s.patternBegin && first >= s.patternBegin && first < s.patternEnd) {
    *first = davavi_test::PatternEntry(term);
    ++first;
  } else {
    ++s.patternOverflows;
  }
  if (!s.recording) return;
  AddToken(m_model, davavi::Term::OfVar(&term, index));
}

// Models --------------------------------------------------------------------------------------

int ZQ_ModelType::m_stLastGroup = 0;

ZQ_ModelType::ZQ_ModelType() = default;
ZQ_ModelType::ZQ_ModelType(const ZQ_ModelType& o) : ZQ_Container(o) {}
ZQ_ModelType& ZQ_ModelType::operator=(const ZQ_ModelType& o) {
  ZQ_Container::operator=(o);
  return *this;
}
ZQ_ModelType::~ZQ_ModelType() = default;

davavi::EquationRecord& ZQ_ModelType::Record() {
  // Created on first use, so models that never record carry no record.
  if (!m_record) m_record = std::make_unique<davavi::EquationRecord>();
  return *m_record;
}

// Only the structure, its non-zeros and the local count flag are reset, and the expressions stay.
// The return value is the test-chosen count, not the recorded size.
int ZQ_ModelType::SetUpEquations() {
  LogHostCall(this, "SetUpEquations");
  if (State().recording) {
    davavi::EquationRecord& r = Record();
    r.structure.clear();
    r.nonzeroStore.Clear();
    r.localEqnCountSet = false;
  }
  return State().baseEquationCount;
}

// Leaves the pattern pointers untouched.
int ZQ_ModelType::JacPattern(__int64*&, __int64*&, ZQ_EquationType**) {
  LogHostCall(this, "JacPattern");
  return State().baseJacPatternCount;
}

void ZQ_ModelType::SetGroupLimits(int group) {
  // Keeps the largest group seen by any model, even when not recording: groups 3 then 1 leave 3.
  if (group > m_stLastGroup) m_stLastGroup = group;
  if (!State().recording) return;
  davavi::EquationRecord& r = Record();
  r.charge.Room(r.structure);
  r.structure.push_back({group, {}});
}

void ZQ_ModelType::AddNonZero(ZQ_VarParam& term) {
  // Term reading does not depend on recording.
  if (State().readTerms) davavi::ReadTerm(term);
  if (!State().recording) return;
  davavi::EquationRecord& r = Record();
  // A non-zero before any group is dropped and counted as stray.
  if (r.structure.empty()) {
    ++r.strayCalls;
    return;
  }
  r.nonzeroStore.Append(r.structure.back().nonzeros, &term);
}

int ZQ_ModelType::SetLocalEqnCount(int n) {
  if (State().recording) {
    davavi::EquationRecord& r = Record();
    r.localEqnCount = n;
    r.localEqnCountSet = true;
  }
  // The record keeps n as given, while the caller gets it shifted by the test offset.
  return n + State().localEqnCountOffset;
}

void ZQ_ModelType::AddEquation(const char* name, int& n, int group) {
  if (State().recording) {
    davavi::EquationRecord& r = Record();
    r.charge.Room(r.expressions);
    // The expression keeps the number before the increment: n = 5 records 5 and leaves n at 6.
    r.expressions.push_back({r.Name(name), group, n, {}});
  }
  // The caller's running count moves on even when nothing is recorded.
  ++n;
}

// Passes this object as the model that the extension calls record into.
ZQ_ModelTypeEx::ZQ_ModelTypeEx() : ZQ_ModelExtensions(this) {}
ZQ_ModelTypeEx& ZQ_ModelTypeEx::operator=(const ZQ_ModelTypeEx& o) {
  // ZQ_ModelExtensions' assignment does nothing, so m_model keeps pointing at this object.
  ZQ_ModelType::operator=(o);
  return *this;
}
ZQ_ModelTypeEx::~ZQ_ModelTypeEx() = default;

ZQ_ModelTypeEx2::ZQ_ModelTypeEx2() = default;
ZQ_ModelTypeEx2& ZQ_ModelTypeEx2::operator=(const ZQ_ModelTypeEx2& o) {
  ZQ_ModelTypeEx::operator=(o);
  return *this;
}
ZQ_ModelTypeEx2::~ZQ_ModelTypeEx2() = default;

// Ports and structures ------------------------------------------------------------------------

ZQ_PortType::ZQ_PortType() = default;
ZQ_PortType& ZQ_PortType::operator=(const ZQ_PortType& o) {
  ZQ_ModelType::operator=(o);
  return *this;
}
ZQ_PortType::~ZQ_PortType() = default;
void ZQ_PortType::DumpStructure() { LogHostCall(this, "DumpStructure"); }
ZQ_PortType* ZQ_PortType::CreateConnectionPort(const char*, unsigned) { return nullptr; }
ZQ_PortType* ZQ_PortType::FindConnectionPort(const char*) { return nullptr; }
int ZQ_PortType::PortCount(bool) const { return 1; }
// The caller's index counts down across ports: index 0 becomes -1 and yields this port, and index
// 1 becomes 0 and yields null with one port used up.
ZQ_Type* ZQ_PortType::GetPort(int& index, bool) {
  --index;
  return index < 0 ? this : nullptr;
}
const char* ZQ_PortType::ZQ_ContainerId() { return "Port PORT\tV11"; }

ZQ_PortTypeEx::ZQ_PortTypeEx() : ZQ_ModelExtensions(this) {}
ZQ_PortTypeEx& ZQ_PortTypeEx::operator=(const ZQ_PortTypeEx& o) {
  ZQ_PortType::operator=(o);
  return *this;
}
ZQ_PortTypeEx::~ZQ_PortTypeEx() = default;

ZQ_StructureType::ZQ_StructureType() = default;
ZQ_StructureType& ZQ_StructureType::operator=(const ZQ_StructureType& o) {
  ZQ_ModelType::operator=(o);
  return *this;
}
ZQ_StructureType::~ZQ_StructureType() = default;

ZQ_StructureTypeEx::ZQ_StructureTypeEx() : ZQ_ModelExtensions(this) {}
ZQ_StructureTypeEx& ZQ_StructureTypeEx::operator=(const ZQ_StructureTypeEx& o) {
  ZQ_StructureType::operator=(o);
  return *this;
}
ZQ_StructureTypeEx::~ZQ_StructureTypeEx() = default;

// Multiport base ------------------------------------------------------------------------------

ZQ_MULTIPORT_BaseType::ZQ_MULTIPORT_BaseType() {
  // Names the connection-name set and makes this multiport its parent.
  davavi_test::SetName(m_connectionNames, "ZQ_CONNECTIONNAMES");
  davavi_test::SetParent(m_connectionNames, this);
}
ZQ_MULTIPORT_BaseType& ZQ_MULTIPORT_BaseType::operator=(const ZQ_MULTIPORT_BaseType& o) {
  ZQ_PortType::operator=(o);
  m_connectionNames = o.m_connectionNames;
  return *this;
}
ZQ_MULTIPORT_BaseType::~ZQ_MULTIPORT_BaseType() = default;
const char* ZQ_MULTIPORT_BaseType::ZQ_DefaultDESCRIPTION() const { return ZQ_ContainerId(); }
bool ZQ_MULTIPORT_BaseType::ContainerDerivesFrom(const char* id) {
  // True only when CompareCI reports `id` equal to this type's own id.
  return SUValue::CompareCI(id, ZQ_ContainerId()) == 0;
}
const char* ZQ_MULTIPORT_BaseType::ZQ_ContainerId() { return "Port MULTIPORT\tV11"; }
