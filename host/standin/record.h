// What the stand-in host saw: registrations, port calls, assignments, base calls and, per model,
// the two equation passes. Tests and the driver read these; the evaluator computes a recorded
// residual from the current values of its variables and parameters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/model.h"
#include "host/standin/controls.h"
#include "host/standin/value_types.h"

namespace davavi {

// One token of an equation's prefix stream, in 16 bytes: its kind, the equation index the call
// carried, and the member of its kind (read only that one).
struct Term {
  enum Kind : std::uint8_t { Op, Int, Real, Var };
  Kind kind;
  int index;
  union {
    int op;            // Op: the code
    int integer;       // Int: the value
    double real;       // Real: the value
    ZQ_VarParam* var;  // Var: the term
  };

  static Term OfOp(int code, int index) { Term t{Op, index, {}}; t.op = code; return t; }
  static Term OfInt(int value, int index) { Term t{Int, index, {}}; t.integer = value; return t; }
  static Term OfReal(double value, int index) { Term t{Real, index, {}}; t.real = value; return t; }
  static Term OfVar(ZQ_VarParam* term, int index) { Term t{Var, index, {}}; t.var = term; return t; }
};
static_assert(sizeof(Term) <= 16, "a stream token takes at most 16 bytes");

// A run of one equation's tokens or terms: a view into the record's blocks (or into any vector).
template <class T>
class Run {
 public:
  using value_type = T;
  using const_iterator = const T*;
  using iterator = const T*;

  Run() = default;
  Run(const std::vector<T>& v) : data_(v.data()), size_(v.size()) {}  // NOLINT: a view of it
  Run(const T* data, std::size_t size) : data_(data), size_(size) {}

  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  const T& at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("davavi::Run::at");
    return data_[i];
  }
  const T& front() const { return data_[0]; }
  const T& back() const { return data_[size_ - 1]; }

  friend bool operator==(const Run& a, const Run& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
  friend bool operator==(const Run& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  template <class>
  friend class RunStore;
  const T* data_ = nullptr;
  std::size_t size_ = 0;
};

// Bytes of a record that count against the host's memory budget, given back when the record goes.
// Beyond the budget a record fails as its own allocation would, with std::bad_alloc.
class RecordCharge {
 public:
  RecordCharge() = default;
  RecordCharge(const RecordCharge&) noexcept {}
  RecordCharge& operator=(const RecordCharge&) noexcept { return *this; }
  RecordCharge& operator=(RecordCharge&& other) noexcept {
    if (this != &other) {
      Clear();
      bytes_ = other.bytes_;
      other.bytes_ = 0;
    }
    return *this;
  }
  ~RecordCharge() { Clear(); }

  void Add(std::size_t bytes) {
    if (!ChargeRecord(bytes)) throw std::bad_alloc();
    bytes_ += bytes;
  }
  void Clear() noexcept {
    ReleaseRecord(bytes_);
    bytes_ = 0;
  }
  // Room for one more entry of `v`, grown as push_back grows it and counted.
  template <class V>
  void Room(V& v) {
    if (v.size() < v.capacity()) return;
    const std::size_t old = v.capacity(), next = old ? 2 * old : 4;
    const std::size_t bytes = (next - old) * sizeof(typename V::value_type);
    Add(bytes);
    try {
      v.reserve(next);
    } catch (...) {
      ReleaseRecord(bytes);
      bytes_ -= bytes;
      throw;
    }
  }

 private:
  std::size_t bytes_ = 0;
};

// The runs of many equations, packed in large blocks that never move: one allocation per block,
// not one per equation, and no slack beyond the open block's tail.
template <class T>
class RunStore {
 public:
  // Appends to `run`; the last run opened grows in place, any other moves to the end first.
  void Append(Run<T>& run, const T& value) {
    if (run.size_ != 0 && run.data_ + run.size_ != at_) Relocate(run, run.size_ + 1);
    else if (at_ == end_) Relocate(run, run.size_ + 1);
    if (run.size_ == 0) run.data_ = at_;
    *at_++ = value;
    ++run.size_;
  }
  void Clear() {
    blocks_.clear();
    charge_.Clear();
    at_ = end_ = nullptr;
  }

 private:
  static constexpr std::size_t kBlock = 1 << 14;

  void Relocate(Run<T>& run, std::size_t need) {
    if (static_cast<std::size_t>(end_ - at_) < need) {
      const std::size_t size = need > kBlock / 4 ? 2 * need : kBlock;
      charge_.Room(blocks_);
      charge_.Add(size * sizeof(T));
      blocks_.push_back(std::make_unique<T[]>(size));
      at_ = blocks_.back().get();
      end_ = at_ + size;
    }
    T* to = at_;
    at_ = std::copy(run.begin(), run.end(), at_);
    run.data_ = to;
  }

  std::vector<std::unique_ptr<T[]>> blocks_;
  RecordCharge charge_;
  T* at_ = nullptr;
  T* end_ = nullptr;
};

struct StructureInstance {
  int group;
  Run<ZQ_VarParam*> nonzeros;
};

// What AddProcExpression gave for a procedure's equation, beside the equation object.
struct ProcedureExpression {
  ZQ_EquationType* object = nullptr;
  ZQ_ProcedureType* procedure = nullptr;
  int procNumber = 0;
  int procIndex = -1;
  std::string procText = {};
};

// An equation's name, as text the record holds (or a literal); reads like a std::string.
class EquationName {
 public:
  EquationName(const char* text = "") : text_(text ? text : "") {}  // NOLINT: implicit by design
  const char* c_str() const { return text_; }
  std::string_view view() const { return text_; }
  operator std::string() const { return text_; }  // NOLINT
  std::string substr(std::size_t from, std::size_t count = std::string::npos) const {
    return std::string(view().substr(from, count));
  }
  std::size_t size() const { return view().size(); }
  friend bool operator==(const EquationName& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const EquationName& n) { return out << n.text_; }

 private:
  const char* text_;
};

struct ExpressionInstance {
  EquationName name;
  int group;
  int index;
  Run<Term> stream;
  // Procedure equations only.
  ProcedureExpression* proc = nullptr;
};

struct ProcedureCall {
  ZQ_ProcedureType* procedure;
  int group;
};

struct EquationRecord {
  std::vector<StructureInstance> structure;
  std::vector<ExpressionInstance> expressions;
  RunStore<ZQ_VarParam*> nonzeroStore;
  RunStore<Term> tokenStore;
  std::deque<ProcedureExpression> procedureExpressions;
  // Equation names, each held once.
  std::set<std::string, std::less<>> names;
  const char* Name(const char* name) {
    const std::string_view text = name ? name : "";
    auto it = names.find(text);
    if (it == names.end()) it = names.emplace(text).first;
    return it->c_str();
  }
  int localEqnCount = 0;
  bool localEqnCountSet = false;
  int resets = 0;
  // Stream calls that came with no open equation (none registered since the reset).
  int strayCalls = 0;
  // Equation objects the model owns, and the procedure calls it was given.
  std::vector<std::unique_ptr<ZQ_EquationType>> equationObjects;
  std::vector<ProcedureCall> procedureCalls;
  // What structure and expressions hold, against the memory budget.
  RecordCharge charge;
};

}  // namespace davavi

namespace davavi_test {

enum class Form { Plain, Units, External, Virtual };

struct Registration {
  const ZQ_Container* registrar;
  const void* property;
  std::string name;
  bool hasDescription;
  std::string description;
  bool hasUnits;
  std::string units;
  int direction;
  bool flag;
  Form form;
};

struct PortCall {
  const ZQ_Type* property;
  std::string call;  // "UnsetIsToBeExported", "HostPortType", "SetDirection"
  int argument;
};

struct AssignmentRecord {
  const ZQ_VarParamProp* target;
  SUValue value;
  unsigned b, a;
  int k;
  bool indexSet;  // through InitialiseInternalIndexSet
  int pass;
  ZQ_AssignStatus status;
};

struct HostCall {
  const void* object;
  std::string op;  // "ExecuteAssignments", "SetDims", "SetUpEquations", "JacPattern", "ResetExpressions", ...
  long a, b;
};

DAVAVI_API const std::vector<Registration>& Registrations();
DAVAVI_API const std::vector<PortCall>& PortCalls();
DAVAVI_API const std::vector<AssignmentRecord>& Assignments();
DAVAVI_API const std::vector<HostCall>& HostCalls();
// Clears the logs above and restores every control below to its default.
DAVAVI_API void Reset();

// Off: the equation services record nothing (for benchmarks); registrations are still logged.
DAVAVI_API void SetRecording(bool on);
DAVAVI_API bool Recording();
// On: AddNonZero and the variable form of AddTerm read the term object they are given (its
// identity, column and value), as a host must to tell which variable it is; recording or not.
// Off by default.
DAVAVI_API void SetTermReading(bool on);
// How many terms were read so far.
DAVAVI_API long TermsRead();

// What the host bases answer: ExecuteAssignments' status, SetUpEquations' and JacPattern's counts.
DAVAVI_API void SetBaseAssignmentStatus(long status);
DAVAVI_API void SetBaseEquationCount(int count);
DAVAVI_API void SetBaseJacPatternCount(int count);
// SetLocalEqnCount(n) answers n + offset (0 by default).
DAVAVI_API void SetLocalEqnCountOffset(int offset);

// The first pattern array that AddTerm may write; writes outside it are refused and counted.
DAVAVI_API void SetPatternBuffer(__int64* begin, __int64* end);
DAVAVI_API long PatternOverflows();

// Makes the n-th AddProperty from now throw std::runtime_error (1: the next); 0: never.
DAVAVI_API void ThrowOnRegistration(long n);

// The entry AddTerm appends to the first pattern array for a term: its address, so that the
// expression pass never has to touch the term object itself.
inline __int64 PatternEntry(const ZQ_Containable& term) {
  return static_cast<__int64>(reinterpret_cast<std::intptr_t>(&term));
}

// Every recorded stream is exactly one tree.
DAVAVI_API bool IsSingleTree(const davavi::ExpressionInstance& e);
// The variable and parameter leaves in prefix order.
DAVAVI_API std::vector<ZQ_VarParam*> Leaves(const davavi::ExpressionInstance& e);
// The residual from the current values of its terms (or from `value` when given).
DAVAVI_API double Evaluate(const davavi::ExpressionInstance& e,
                           const std::function<double(const ZQ_VarParam*)>& value = {});
// The residual in the notation of host/infix.h, with terms named by `name` (PathName by default).
DAVAVI_API std::string Infix(const davavi::ExpressionInstance& e,
                             const std::function<std::string(const ZQ_VarParam*)>& name = {});

}  // namespace davavi_test
