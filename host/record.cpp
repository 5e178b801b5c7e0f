#include "host/standin/record.h"

#include "host/standin/access.h"

#include "host/standin/infix.h"

#include <cmath>
#include <sstream>

#include "host/standin/state.h"

using davavi::State;
using davavi::Term;

namespace davavi_test {

const std::vector<Registration>& Registrations() { return State().registrations; }
const std::vector<PortCall>& PortCalls() { return State().portCalls; }
const std::vector<AssignmentRecord>& Assignments() { return State().assignments; }
const std::vector<HostCall>& HostCalls() { return State().hostCalls; }

// Replaces the whole state with a default HostState, dropping every record and every control
// setting.
void Reset() { State() = davavi::HostState(); }

void SetRecording(bool on) { State().recording = on; }
bool Recording() { return State().recording; }
void SetTermReading(bool on) { State().readTerms = on; }
long TermsRead() { return State().termsRead; }
void SetBaseAssignmentStatus(long status) { State().baseAssignmentStatus = status; }
void SetBaseEquationCount(int count) { State().baseEquationCount = count; }
void SetBaseJacPatternCount(int count) { State().baseJacPatternCount = count; }
void SetLocalEqnCountOffset(int offset) { State().localEqnCountOffset = offset; }
void SetPatternBuffer(__int64* begin, __int64* end) {
  State().patternBegin = begin;
  State().patternEnd = end;
}
long PatternOverflows() { return State().patternOverflows; }
// A negative count is stored as 0.
void ThrowOnRegistration(long n) { State().throwOnRegistration = n < 0 ? 0 : n; }

namespace {

// Only unary and square take one operand; every other code counts as two, so callers must reject
// unknown codes first, as IsSingleTree does.
int Operands(int op) { return (op == OpUnary || op == OpSquare) ? 1 : 2; }

// Walks one subtree from `at`; false when the stream ends early or holds an unknown code.
bool Walk(const davavi::Run<Term>& s, std::size_t& at, const std::function<double(const ZQ_VarParam*)>& value,
          double& out) {
  // Reads the term at `at`, then its first operand subtree, then its second, advancing `at` past
  // each. Example: [Op Add, Int 2, Op Square, Var x] with x = 3 gives 2 + 9 = 11.
  if (at >= s.size()) return false;
  const Term& t = s[at++];
  switch (t.kind) {
    case Term::Int: out = t.integer; return true;
    case Term::Real: out = t.real; return true;
    // With no callback, a variable reads as the real form of its current value.
    case Term::Var: out = value ? value(t.var) : davavi_test::RealValue(davavi_test::CurrentValue(*t.var)); return true;
    case Term::Op: break;
  }
  double a = 0, b = 0;
  if (!Walk(s, at, value, a)) return false;
  switch (t.op) {
    case OpUnary: out = a; return true;
    case OpSquare: out = a * a; return true;
    default: break;
  }
  if (!Walk(s, at, value, b)) return false;
  switch (t.op) {
    case OpAdd: out = a + b; return true;
    case OpSubtract: out = a - b; return true;
    case OpMultiply: out = a * b; return true;
    // There is no zero check, so dividing by zero gives infinity or NaN.
    case OpDivide: out = a / b; return true;
    default: return false;
  }
}

}  // namespace

bool IsSingleTree(const davavi::ExpressionInstance& e) {
  // `open` counts the subtrees still owed, starting at 1 for the root. Example: [Add, 2, 3] goes
  // 1, 2, 1, 0. An empty stream stays at 1 and fails, and terms left after `open` reaches 0 fail
  // too.
  long open = 1;
  for (std::size_t i = 0; i < e.stream.size(); ++i) {
    if (open <= 0) return false;
    const Term& t = e.stream[i];
    if (t.kind == Term::Op) {
      if (t.op != OpUnary && t.op != OpSquare && t.op != OpAdd && t.op != OpSubtract && t.op != OpMultiply &&
          t.op != OpDivide)
        return false;
      open += Operands(t.op) - 1;
    } else {
      --open;
    }
  }
  return open == 0;
}

std::vector<ZQ_VarParam*> Leaves(const davavi::ExpressionInstance& e) {
  std::vector<ZQ_VarParam*> out;
  for (const Term& t : e.stream)
    if (t.kind == Term::Var) out.push_back(t.var);
  return out;
}

double Evaluate(const davavi::ExpressionInstance& e, const std::function<double(const ZQ_VarParam*)>& value) {
  std::size_t at = 0;
  double out = 0;
  // A stream that ends early, or has terms after one complete tree, gives NaN.
  if (!Walk(e.stream, at, value, out) || at != e.stream.size()) return std::nan("");
  return out;
}

std::string Infix(const davavi::ExpressionInstance& e, const std::function<std::string(const ZQ_VarParam*)>& name) {
  std::string out;
  TermNamer namer;
  if (name) namer = [&](std::string& text, const ZQ_VarParam* term) { text += name(term); };
  if (!AppendInfix(out, e.stream, namer)) return "<malformed>";
  return out;
}

}  // namespace davavi_test
