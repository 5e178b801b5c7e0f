// zqdrive: what a host does with the model library, and what the stand-in host saw.
//
// Adding a mode: put it in its own file tools/zqdrive/mode_<name>.cpp (picked up by the build)
// and register it with a static registrar object:
//
//   #include "zqdrive.h"
//   namespace {
//   int RunDomain(zqdrive::Context& ctx) {
//     zqdrive::Instance domain = ctx.Create("DOMAIN");      // <TYPE>Factory through dlsym
//     if (!domain) return zqdrive::kFailure;
//     zqdrive::ApplySettings(ctx, domain.get());             // --set NAME=VALUE
//     zqdrive::Value& out = ctx.report["domain"];
//     zqdrive::RunPasses(ctx, domain.get(), out);             // the host's passes, results in out
//     out["registrations"] = zqdrive::DescribeRegistrations(domain.get());
//     out["equations"] = zqdrive::DescribeEquations(domain.get());
//     return zqdrive::kSuccess;
//   }
//   const zqdrive::ModeRegistrar kDomain{zqdrive::ModeKind::Type, "DOMAIN",
//       "a domain with its sections and nodes", RunDomain,
//       {{"method", true, "discretisation method"}}};   // extra options this mode accepts
//   }  // namespace
//
// `--type DOMAIN` then runs RunDomain; a type without a mode of its own gets the standard run
// (RunStandardType). `--procedure NAME` picks a mode of kind Procedure. Everything a mode puts
// into ctx.report is printed readably, or as JSON with --json. The driver links the stand-in host
// only; reach the library's objects through the host's classes and the registered property names
// (FindProperty), never through the library's headers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/davavi.h"

namespace zqdrive {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;  // the library or the host failed
constexpr int kUsage = 2;    // bad command line, unknown type or procedure

// ---------------------------------------------------------------------------------------------
// A JSON-like document that keeps the order of its keys; rendered as JSON or as readable text.

class Value {
 public:
  enum class Kind { Null, Bool, Integer, Real, String, Array, Object };

  Value() = default;
  Value(bool v) : m_kind(Kind::Bool), m_bool(v) {}
  Value(int v) : m_kind(Kind::Integer), m_int(v) {}
  Value(long v) : m_kind(Kind::Integer), m_int(v) {}
  Value(long long v) : m_kind(Kind::Integer), m_int(v) {}
  Value(unsigned v) : m_kind(Kind::Integer), m_int(v) {}
  Value(unsigned long v) : m_kind(Kind::Integer), m_int(static_cast<long long>(v)) {}
  Value(double v) : m_kind(Kind::Real), m_real(v) {}
  Value(const char* v) : m_kind(v ? Kind::String : Kind::Null), m_string(v ? v : "") {}
  Value(std::string v) : m_kind(Kind::String), m_string(std::move(v)) {}

  static Value Array() { return Value(Kind::Array); }
  static Value Object() { return Value(Kind::Object); }

  Kind kind() const { return m_kind; }
  bool IsNull() const { return m_kind == Kind::Null; }
  // Object member, created (null) when missing; a null value becomes an object.
  Value& operator[](const std::string& key);
  const Value* Find(const std::string& key) const;
  // Appends to an array; a null value becomes an array.
  Value& Push(Value v);
  std::size_t Size() const;
  const std::vector<Value>& Items() const { return m_items; }
  const std::vector<std::pair<std::string, Value>>& Members() const { return m_members; }
  const std::string& String() const { return m_string; }
  long long Integer() const { return m_int; }

  std::string Json(int indent = 2) const;
  void WriteJson(std::ostream& out, int indent, int depth) const;
  // Scalars as text; arrays and objects as compact JSON.
  std::string Text() const;

 private:
  explicit Value(Kind k) : m_kind(k) {}
  Kind m_kind = Kind::Null;
  bool m_bool = false;
  long long m_int = 0;
  double m_real = 0.0;
  std::string m_string;
  std::vector<Value> m_items;
  std::vector<std::pair<std::string, Value>> m_members;
};

// Readable rendering: scalars as "key: value", arrays of objects as aligned tables.
void WriteText(std::ostream& out, const Value& document);

// ---------------------------------------------------------------------------------------------
// Command line.

struct OptionSpec {
  std::string name;  // without the leading dashes
  bool takesValue;
  std::string help;
};

struct Options {
  std::string type;       // --type, upper case, without a leading "ZQ_"
  std::string procedure;  // --procedure, upper case
  std::string library;    // --library
  bool json = false;
  bool list = false;
  bool help = false;
  // Every option as given, in order; repeatable options keep each value.
  std::multimap<std::string, std::string> values;

  bool Has(const std::string& name) const { return values.count(name) != 0; }
  // The last value of an option, or `fallback`.
  std::string Get(const std::string& name, const std::string& fallback = "") const;
  std::vector<std::string> All(const std::string& name) const;
  // An integer option; a malformed value throws UsageError.
  long GetInt(const std::string& name, long fallback) const;
};

struct UsageError {
  std::string message;
};

// The value of option `option` as a finite number; throws UsageError otherwise.
double ParseReal(const std::string& option, const std::string& text);

// The options every mode accepts.
const std::vector<OptionSpec>& CommonOptions();
// Parses argv against the common options and `extra`; throws UsageError.
Options ParseOptions(int argc, char** argv, const std::vector<OptionSpec>& extra);
// Upper case, with a leading "ZQ_" dropped: "zq_genericModel" -> "GENERICMODEL".
std::string NormaliseTypeName(const std::string& name);

// ---------------------------------------------------------------------------------------------
// The model library, loaded as a host loads it.

class ModelLibrary {
 public:
  ModelLibrary() = default;
  ModelLibrary(const ModelLibrary&) = delete;
  ModelLibrary& operator=(const ModelLibrary&) = delete;
  ~ModelLibrary();

  // dlopen; false with Error() set when it cannot be loaded.
  bool Open(const std::string& path);
  const std::string& Path() const { return m_path; }
  const std::string& Error() const { return m_error; }
  // dlsym by plain name; null when absent.
  void* Symbol(const std::string& name) const;
  template <class F>
  F Function(const std::string& name) const {
    return reinterpret_cast<F>(Symbol(name));
  }

  using Factory = ZQ_ModelType* (*)();
  // <TYPE>Factory, or null.
  Factory CreationFunction(const std::string& type) const;

 private:
  void* m_handle = nullptr;
  std::string m_path;
  std::string m_error;
};

// The library to load: --library, else $ZQ_MODEL_LIBRARY, else libzqmodels.so beside the driver
// (the build tree or an installed prefix), else the library of the driver's own build tree.
std::string LocateLibrary(const Options& options);
// The fourteen types the host creates directly.
const std::vector<std::string>& CreatableTypes();

// ---------------------------------------------------------------------------------------------
// An instance the host holds one reference to; releases it at the end.

struct Release {
  void operator()(ZQ_ModelType* m) const {
    if (m) m->Release();
  }
};
using Instance = std::unique_ptr<ZQ_ModelType, Release>;

struct Context {
  Options& options;
  ModelLibrary& library;
  Value& report;
  // Creates through <TYPE>Factory; on failure reports the reason to stderr and yields null.
  Instance Create(const std::string& type);
};

// ---------------------------------------------------------------------------------------------
// Modes.

enum class ModeKind { Type, Procedure };
using Handler = std::function<int(Context&)>;

struct Mode {
  ModeKind kind;
  std::string key;  // type or procedure name, upper case
  std::string description;
  Handler run;
  std::vector<OptionSpec> options;
};

std::vector<Mode>& Modes();
const Mode* FindMode(ModeKind kind, const std::string& key);

struct ModeRegistrar {
  ModeRegistrar(ModeKind kind, std::string key, std::string description, Handler run,
                std::vector<OptionSpec> options = {});
};

// ---------------------------------------------------------------------------------------------
// Host-side helpers shared by the modes.

// The property that `owner` registered under `name` (ignoring case), from the host's log; null
// when there is none. A dotted path ("SECTION(1).NODECOUNT") is not resolved here.
ZQ_Type* FindProperty(const ZQ_Container* owner, const std::string& name);
// Links the external reference `name` of `owner` to `target`; false when there is no such one.
bool LinkExternal(const ZQ_Container* owner, const std::string& name, ZQ_Containable* target);
// Applies every --set NAME=VALUE to `owner` as a value the user set (integer, real or text, as
// the value reads); throws UsageError for a malformed setting or an unknown property.
void ApplySettings(Context& ctx, const ZQ_Container* owner);

// The host's passes in its order: ExecuteAssignments(a, b), SetDims, SetUpEquations, JacPattern
// (a pattern buffer sized from the structure pass); results go into out["passes"].
struct PassResults {
  long assignments = 0;
  int equations = 0;
  int expressions = 0;
  long patternEntries = 0;
  long patternOverflows = 0;
};
PassResults RunPasses(Context& ctx, ZQ_ModelType* model, Value& out);

// Everything registered since the log was last reset, with the calls each property received.
Value DescribeRegistrations(const ZQ_Container* root = nullptr);
// Values handed to the host by assignments and index-set statements since the last reset.
Value DescribeAssignments(const ZQ_Container* root = nullptr);
// The two equation passes as the host recorded them for `model` (null when it recorded none).
Value DescribeEquations(const ZQ_ModelType* model);
// A property's name as the host knows it, relative to `root`.
std::string NameOf(const ZQ_Containable* property, const ZQ_Containable* root);
const char* DirectionName(int direction);

// The standard run of a creatable type: create, --set, passes, registrations, assignments,
// equations, release. `prepare` runs after creation and before the passes.
int RunStandardType(Context& ctx, const std::string& type,
                    const std::function<int(Context&, ZQ_ModelType*)>& prepare = {});

}  // namespace zqdrive
