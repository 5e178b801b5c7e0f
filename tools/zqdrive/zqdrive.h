// zqdrive: what a host does with the model library, and what the stand-in host saw.
//
// Adding a mode: put it in its own file tools/zqdrive/mode_<name>.cpp (picked up by the build)
// and register it with a static registrar object:
//
//   #include "domain_setup.h"
//   namespace {
//   class DomainRun : public zqdrive::ModeRun {
//    public:
//     void AddOptions(CLI::App& group) override { domain_.AddOptions(group); }   // its options
//     void Check() override { domain_.Check(); }          // before anything is created
//     int Run(zqdrive::Context& ctx) override {
//       zqdrive::Instance d = ctx.Create("DOMAIN");      // <TYPE>Factory through dlsym
//       if (!d) return zqdrive::kFailure;
//       ...                                               // the host's passes
//       ctx.report.Field("type", "DOMAIN");               // written as it comes
//       return zqdrive::kSuccess;
//     }
//    private:
//     zqdrive::DomainOptions domain_;                     // --method, --sections, ...
//   };
//   const zqdrive::ModeRegistrar kDomain{zqdrive::ModeKind::Type, "DOMAIN",
//       "a domain with its sections and nodes", [] { return std::make_unique<DomainRun>(); }};
//   }  // namespace
//
// `--type DOMAIN` then runs DomainRun; a type without a mode of its own gets the standard run.
// `--procedure NAME` picks a mode of kind Procedure. Each mode's options form one option group;
// an option of another mode is refused. A mode with one domain per axis adds the domain options
// once per axis with a prefix (DomainOptions("x-") gives --x-method, --x-sections, ...).
//
// The report is written while the mode reads it, readably or as JSON (--json), so that a run of
// millions of equations never holds them all. The driver links the stand-in host only; it reaches
// the library's objects through the host's classes and the registered property names
// (FindProperty), never through the library's classes. Of the library's headers it includes only
// two of standard C++ alone: the table of methods and the check of a domain a distribution uses.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "host/standin/standin.h"

namespace zqdrive {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;  // the library or the host failed, or had no memory
constexpr int kUsage = 2;    // bad command line, unknown type or procedure

// A command line the driver refuses (exit 2).
struct UsageError {
  std::string message;
};
// A run the library or the host could not complete (exit 1).
struct RunError {
  std::string message;
};
// The report could not be written (exit 1): a full disk, a closed or failing output.
struct WriteError {
  int error = 0;  // errno when the write failed, or 0
};

// ---------------------------------------------------------------------------------------------
// Numbers. One decimal grammar for every number: an optional sign, digits with an optional
// fraction (or a fraction alone), an optional exponent; nothing before or after it. Integers
// are digits with an optional sign. `option` names the option in the message.

double ParseReal(const std::string& option, const std::string& text);
int ParseInt(const std::string& option, const std::string& text);
// Comma-separated reals, at least one.
std::vector<double> ParseRealList(const std::string& option, const std::string& text);
// A count with its noun: "1 location", "2 locations".
std::string Counted(std::size_t n, const std::string& noun);

// Adds a single-valued option whose value is kept as text (to be read by the grammar above):
// refused when given twice or with a value that begins with "--".
CLI::Option* AddTextOption(CLI::App& group, const std::string& name, std::string& value, const std::string& help);

// ---------------------------------------------------------------------------------------------
// The report, written as it is read.

using Json = nlohmann::ordered_json;

class Report {
 public:
  Report(std::ostream& out, bool json);
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  ~Report();

  bool IsJson() const { return json_; }
  // A member that opens the report once anything else is written, so that a run that fails
  // before it reports anything prints nothing.
  void Lead(std::string_view key, const Json& value);
  // A member of the innermost open object: scalars, and small objects or lists given whole.
  void Field(std::string_view key, const Json& value);
  // Opens an object as a member of the innermost open object.
  void Open(std::string_view key);
  // Opens a list as a member of the innermost open object; `count` items follow (readable text
  // shows the count first). Items that are objects read as the rows of a table.
  void OpenList(std::string_view key, long count);
  void Item(const Json& value);
  // Closes the innermost open object or list.
  void Close();
  // Closes whatever is open and flushes; nothing more may be written.
  void Finish();
  // Every call above throws WriteError once the output has failed, so that a report cut off by a
  // full disk never ends as a success, and a long run stops writing into nothing.

 private:
  struct Level;
  void Written();
  void WriteLead();
  void Separate();
  void FlushRows();
  void WriteValueText(std::string_view key, const Json& value, int depth);
  std::ostream& out_;
  bool json_;
  bool opened_ = false;
  bool finished_ = false;
  std::vector<Level> levels_;
  std::string text_;  // scratch for one value
  std::string leadKey_;
  Json lead_;
  bool hasLead_ = false;
};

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

// The fourteen types the host creates directly.
const std::vector<std::string>& CreatableTypes();
// Upper case, with a leading "ZQ_" dropped: "zq_genericModel" -> "GENERICMODEL".
std::string NormaliseTypeName(const std::string& name);

// ---------------------------------------------------------------------------------------------
// An instance the host holds one reference to; releases it at the end.

struct Release {
  void operator()(ZQ_ModelType* m) const {
    if (m) m->Release();
  }
};
using Instance = std::unique_ptr<ZQ_ModelType, Release>;

// The options every mode takes.
struct CommonOptions {
  std::string type;       // --type, as given
  std::string procedure;  // --procedure, as given
  std::string library;    // --library
  bool json = false;
  bool list = false;
  bool help = false;
  std::vector<std::string> settings;  // --set NAME=VALUE, in order
};

struct Context {
  const CommonOptions& options;
  ModelLibrary& library;
  Report& report;
  // Creates through <TYPE>Factory; null with the reason on stderr when the library has no such
  // function or the host had no memory.
  Instance Create(const std::string& type);
};

// ---------------------------------------------------------------------------------------------
// Modes.

class ModeRun {
 public:
  virtual ~ModeRun() = default;
  // The mode's own options, into its option group.
  virtual void AddOptions(CLI::App& group) { (void)group; }
  // Whether --set acts in this mode; where it cannot, it is refused.
  virtual bool TakesSettings() const { return true; }
  // Reads the mode's options; throws UsageError. Runs before anything is created.
  virtual void Check() {}
  // The run itself; the report is written as it goes. Throws RunError or UsageError.
  virtual int Run(Context& ctx) = 0;
};

enum class ModeKind { Type, Procedure };

struct Mode {
  ModeKind kind;
  std::string key;  // type or procedure name, upper case
  std::string description;
  std::function<std::unique_ptr<ModeRun>()> make;
};

std::vector<Mode>& Modes();
const Mode* FindMode(ModeKind kind, const std::string& key);

struct ModeRegistrar {
  ModeRegistrar(ModeKind kind, std::string key, std::string description,
                std::function<std::unique_ptr<ModeRun>()> make);
};

// The run of a creatable type without a mode of its own: create, --set, the host's passes
// (ExecuteAssignments with --a and --b), then registrations, assignments and equations.
std::unique_ptr<ModeRun> StandardRun(const std::string& type);

// ---------------------------------------------------------------------------------------------
// Host-side helpers shared by the modes.

// The property that `owner` registered under `name` (ignoring case), from the host's log; null
// when there is none. A dotted path ("SECTION(1).NODECOUNT") is not resolved here. Lookups are
// indexed, so asking for every property of thousands of sections stays cheap.
ZQ_Type* FindProperty(const ZQ_Container* owner, const std::string& name);
// Links the external reference `name` of `owner` to `target`; false when there is no such one.
bool LinkExternal(const ZQ_Container* owner, const std::string& name, ZQ_Containable* target);
// The current object of a replaceable property that `owner` registered, or null.
ZQ_Type* Current(const ZQ_Container* owner, const char* name);
// Enters `text` as the user's value of `owner`'s property `name` (a replaceable property's
// current object), read by the property's kind (a string set's as a comma list): refused with
// UsageError when the property is unknown, the text does not read as its kind, or the host refuses
// the value. Messages name the value as `option` (default "--set NAME"), as the user gave it.
void EnterValue(const ZQ_Container* owner, const std::string& name, const std::string& text,
                const std::string& ownerWords = "the object", const std::string& option = "");
// Refuses (UsageError) a --set that is not NAME=VALUE with both parts, or that names a property
// (by its full name, ignoring case) a second time.
void CheckSettingsForm(const std::vector<std::string>& settings);
// Every --set NAME=VALUE through EnterValue. A NAME of the form PREFIX.REST goes to
// `others[PREFIX]` when the mode names such an object (a distribution's XDOMAIN, YDOMAIN, ZDOMAIN).
void ApplySettings(const Context& ctx, const ZQ_Container* owner, const std::string& ownerWords,
                   const std::vector<std::pair<std::string, const ZQ_Container*>>& others = {});
// The same for the given settings only.
void ApplySettings(const std::vector<std::string>& settings, const ZQ_Container* owner, const std::string& ownerWords,
                   const std::vector<std::pair<std::string, const ZQ_Container*>>& others = {});

// The element of an integer-keyed array at `key` if it exists; never creates one.
ZQ_Type* ExistingElement(ZQ_BASE_I& array, int key);
// The integer-keyed array `what`, or a RunError.
ZQ_BASE_I& IntegerArray(ZQ_Type* t, const std::string& what);
// The integer parameter `name` of `owner`, or a RunError.
int IntegerValue(const ZQ_Container* owner, const char* name);

// A property's name as the host knows it, relative to `root`.
std::string NameOf(const ZQ_Containable* property, const ZQ_Containable* root);
// Whether `object` lies within `root` (or is it).
bool Within(const ZQ_Containable* object, const ZQ_Containable* root);
const char* DirectionName(int direction);

// Writes the equation instances `model` recorded, one at a time, as the list "equations": in
// text each one's name, group and residual; in JSON its name, group, index, nonzeros (the terms
// the structure pass declared) and prefix stream. Terms are named by `name`.
void WriteEquations(Report& report, const ZQ_ModelType& model, const davavi_test::TermNamer& name);

}  // namespace zqdrive
