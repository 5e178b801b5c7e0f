// Shared services of the driver: loading the library, modes, host-side helpers, the equation
// report and the standard run of a type.
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <unordered_map>

#include "failures.h"
#include "zqdrive.h"

namespace zqdrive {

// Library ---------------------------------------------------------------------------------------

ModelLibrary::~ModelLibrary() {
  // Open stores whatever dlopen returned, so after a failed Open the handle is null and nothing is
  // closed.
  if (m_handle) dlclose(m_handle);
}

// The path is kept before the attempt, so it is still on record when dlopen fails.
bool ModelLibrary::Open(const std::string& path) {
  m_path = path;
  // RTLD_NOW resolves every symbol at load time, so a library with an unresolved reference fails
  // here and not at its first call. RTLD_LOCAL keeps its symbols out of the lookup of libraries
  // loaded later.
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    // dlerror may return null, so a fixed text stands in for the message.
    const char* e = dlerror();
    m_error = e ? e : "dlopen failed";
    return false;
  }
  return true;
}

void* ModelLibrary::Symbol(const std::string& name) const {
  if (!m_handle) return nullptr;
  // Calling dlerror first clears any earlier error, so a later dlerror reports only this lookup.
  // Without that, a null from dlsym could not be told apart from a stale failure.
  dlerror();
  return dlsym(m_handle, name.c_str());
}

// The creation function's symbol is the type name followed by Factory, so DOMAIN is looked up as
// DOMAINFactory. The result is null when the library does not export it.
ModelLibrary::Factory ModelLibrary::CreationFunction(const std::string& type) const {
  return Function<Factory>(type + "Factory");
}

// The function-local static is built on the first call and shared by every caller after that.
const std::vector<std::string>& CreatableTypes() {
  static const std::vector<std::string> types = {
      "SECTIONDATAMODEL", "LENGTHDOMAIN",   "GENERICSTRUCTURE", "GENERICSTREAM", "GENERICMODEL",
      "GENERICCONTROLSIGNAL", "GENERICCONNECTION", "DOMAIN", "DISTRIBUTION3D", "DISTRIBUTION2D",
      "DISTRIBUTION1D", "CONTROLSIGNAL", "CONNECTION", "ANGLEDOMAIN"};
  return types;
}

std::string NormaliseTypeName(const std::string& name) {
  std::string s;
  // The cast to unsigned char keeps std::toupper defined for bytes above 127.
  for (char c : name) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A prefix is stripped only once, so zq_Domain becomes DOMAIN and ZQ_ZQ_X becomes ZQ_X.
  if (s.rfind("ZQ_", 0) == 0) s.erase(0, 3);
  return s;
}

// Both failures are reported on stderr. A missing factory gives an empty Instance, while a null
// from the factory is still wrapped and handed back for the caller to test.
Instance Context::Create(const std::string& type) {
  ModelLibrary::Factory factory = library.CreationFunction(type);
  if (!factory) {
    std::cerr << "zqdrive: the model library has no creation function " << type << "Factory\n";
    return Instance();
  }
  ZQ_ModelType* m = factory();
  if (!m) std::cerr << "zqdrive: " << type << "Factory returned no instance (the host had no memory)\n";
  return Instance(m);
}

// Modes -----------------------------------------------------------------------------------------

std::vector<Mode>& Modes() {
  // A function-local static is built on first use. Registrars that run during static
  // initialisation therefore find the list constructed, whatever order their objects are
  // initialised in.
  static std::vector<Mode> modes;
  return modes;
}

// The search is linear and the first match wins, so a later registration with the same kind and
// key is never found. Keys are compared exactly, so the caller must pass a normalised key.
const Mode* FindMode(ModeKind kind, const std::string& key) {
  for (const Mode& m : Modes())
    if (m.kind == kind && m.key == key) return &m;
  return nullptr;
}

ModeRegistrar::ModeRegistrar(ModeKind kind, std::string key, std::string description,
                             std::function<std::unique_ptr<ModeRun>()> make) {
  // The key is normalised on the way in, so zq_domain and DOMAIN register under the same key.
  Modes().push_back({kind, NormaliseTypeName(key), std::move(description), std::move(make)});
}

// Host-side helpers -----------------------------------------------------------------------------

bool Within(const ZQ_Containable* object, const ZQ_Containable* root) {
  // Walks the parent chain upwards from the object itself, so an object counts as within itself. A
  // null object gives false.
  for (const ZQ_Containable* p = object; p; p = davavi_test::Parent(*p))
    if (p == root) return true;
  return false;
}

const char* DirectionName(int direction) {
  switch (direction) {
    case 0: return "none";
    case 4: return "input";
    case 8: return "output";
    default: return "other";
  }
}

// Gives - for null and (self) for the root. Anything else gets its path relative to the root, or
// (unnamed) when that path is empty.
std::string NameOf(const ZQ_Containable* property, const ZQ_Containable* root) {
  if (!property) return "-";
  if (property == root) return "(self)";
  std::string path = davavi_test::PathName(*property, root);
  return path.empty() ? "(unnamed)" : path;
}

namespace {

// The registration log indexed by registrar and upper-case name, extended as the log grows.
class PropertyIndex {
 public:
  // Indexes only the log entries added since the last call, then does one hash lookup. A later
  // entry with the same owner and name replaces an earlier one, so the last registration wins.
  ZQ_Type* Find(const ZQ_Container* owner, const std::string& name) {
    const auto& log = davavi_test::Registrations();
    // A log shorter than the part already indexed means the old entries are gone, so the index is
    // rebuilt from the start.
    if (log.size() < indexed_) {  // the log was started afresh
      map_.clear();
      indexed_ = 0;
    }
    for (; indexed_ < log.size(); ++indexed_) {
      const auto& r = log[indexed_];
      if (r.form == davavi_test::Form::External) continue;  // not a ZQ_Type
      // The log stores untyped pointers; only non-External forms reach here, and these are taken
      // as ZQ_Type.
      map_[Key(r.registrar, r.name)] = static_cast<ZQ_Type*>(const_cast<void*>(r.property));
    }
    auto it = map_.find(Key(owner, name));
    return it != map_.end() ? it->second : nullptr;
  }

 private:
  // The key is the raw bytes of the owner pointer followed by the upper-cased name. Owners are
  // matched by identity and names without regard to case, and the fixed-width prefix keeps equal
  // names of different owners apart.
  static std::string Key(const ZQ_Container* owner, const std::string& name) {
    std::string key(reinterpret_cast<const char*>(&owner), sizeof owner);
    for (char c : name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
  }
  // Counts the log entries already folded into the map.
  std::size_t indexed_ = 0;
  std::unordered_map<std::string, ZQ_Type*> map_;
};

}  // namespace

ZQ_Type* FindProperty(const ZQ_Container* owner, const std::string& name) {
  // One index serves the whole process, so what is indexed for one call is reused by the next.
  static PropertyIndex index;
  return index.Find(owner, name);
}

// Scans the whole log on each call and links the first External entry of this owner whose name
// matches without regard to case. It returns false when there is none.
bool LinkExternal(const ZQ_Container* owner, const std::string& name, ZQ_Containable* target) {
  for (const auto& r : davavi_test::Registrations()) {
    if (r.registrar == owner && r.form == davavi_test::Form::External &&
        SUValue::CompareCI(r.name.c_str(), name.c_str()) == 0) {
      davavi_test::SetExternalLink(*static_cast<ZQ_ExternalBase*>(const_cast<void*>(r.property)), target);
      return true;
    }
  }
  return false;
}

// Returns null when the property is missing, is not replaceable, or currently links no object.
ZQ_Type* Current(const ZQ_Container* owner, const char* name) {
  auto* holder = dynamic_cast<ZQ_VirtualBase*>(FindProperty(owner, name));
  return holder ? holder->VirtualLink() : nullptr;
}

namespace {

// Recognises names such as zq_x_set12. After upper-casing, ZQ_X_SET12 has its last _SET at 4, and
// the 2 characters after position 8 are all digits, so it is an index set. ZQ_X_SET has nothing
// after _SET, so it is not.
bool IsInternalIndexSet(const std::string& name) {
  std::string up = name;
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto at = up.rfind("_SET");
  return up.rfind("ZQ_", 0) == 0 && at != std::string::npos && at + 4 < up.size() &&
         up.find_first_not_of("0123456789", at + 4) == std::string::npos;
}

}  // namespace

// Finds the property, follows a replaceable one to its current object, then builds an SUValue of
// the kind the property's dynamic type takes and hands it to the host. The checks run in the order
// shown, so a property that is both a container and a set is refused as a container.
void EnterValue(const ZQ_Container* owner, const std::string& name, const std::string& text,
                const std::string& ownerWords, const std::string& optionWords) {
  // Refusals name the option as the user wrote it; when none is given they fall back to --set
  // NAME.
  const std::string option = optionWords.empty() ? "--set " + name : optionWords;
  ZQ_Type* property = FindProperty(owner, name);
  // A name the owner never registered is a usage error. A replaceable property with no object,
  // below, is a run error, since the host had no memory for it.
  if (!property) throw UsageError{"--set: " + ownerWords + " registered no property named " + name};
  if (auto* holder = dynamic_cast<ZQ_VirtualBase*>(property)) {
    // A replaceable property takes the value on its current object.
    property = holder->VirtualLink();
    if (!property) throw RunError{option + ": the host had no memory for the object of " + name};
  }
  SUValue value;
  if (dynamic_cast<ZQ_Matrix*>(property) || dynamic_cast<ZQ_Container*>(property)) {
    throw UsageError{option + ": " + name + " holds no single value to set"};
  } else if (auto* set = dynamic_cast<ZQ_Set*>(property)) {
    // The index sets ZQ_<ARRAY>_SET<n> are the type's own, made by its assignments from other values.
    if (IsInternalIndexSet(name)) throw UsageError{option + ": " + name + " is an index set the type makes itself"};
    // An integer set takes the value as its one member, a string set a comma list as its members.
    if (davavi_test::Type(set->v()) == ZQ_TypeIntegerSet) {
      davavi_test::SetInteger(value, ParseInt(option, text));
    } else {
      std::string literal = text;  // the host's set literal ends each member with a double quote
      // Each comma becomes a double quote, so A,B reaches ZQ_StrSetValue as A"B.
      std::replace(literal.begin(), literal.end(), ',', '"');
      value = ZQ_StrSetValue(literal.c_str());
    }
  } else if (dynamic_cast<ZQ_INTEGERPARAMETER*>(property)) {
    davavi_test::SetInteger(value, ParseInt(option, text));
  } else if (dynamic_cast<ZQ_REALPARAMETER*>(property) || dynamic_cast<ZQ_REALVARIABLE*>(property)) {
    davavi_test::SetReal(value, ParseReal(option, text));
  } else if (dynamic_cast<ZQ_LOGICALPARAMETER*>(property)) {
    // Only true or false, in any case, is taken; 1 and yes are refused.
    if (SUValue::CompareCI(text.c_str(), "true") != 0 && SUValue::CompareCI(text.c_str(), "false") != 0)
      throw UsageError{option + " needs true or false, not '" + text + "'"};
    davavi_test::SetLogical(value, SUValue::CompareCI(text.c_str(), "true") == 0);
  } else if (dynamic_cast<ZQ_STRINGPARAMETER*>(property)) {
    davavi_test::SetString(value, text.c_str());
  } else {
    throw UsageError{option + ": " + name + " holds no value the user sets"};
  }
  std::string why;
  // The host's own reason is passed on in the refusal.
  if (!davavi_test::UserEnter(*property, value, &why)) throw UsageError{option + ": the host refuses the value, as " + why};
}

// Checks the form of every setting before anything is created. Each must be NAME=VALUE with a
// non-empty name and value, and no name may appear twice, without regard to case. The full name is
// compared, dotted prefix included.
void CheckSettingsForm(const std::vector<std::string>& settings) {
  std::vector<std::string> seen;
  for (const std::string& setting : settings) {
    const auto eq = setting.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError{"--set needs NAME=VALUE, not '" + setting + "'"};
    const std::string name = setting.substr(0, eq);
    // An empty text would be taken as a value of a free-text property, where every other
    // property refuses it.
    if (eq + 1 == setting.size()) throw UsageError{"--set " + name + "= needs a value, and '' is none"};
    for (const std::string& earlier : seen)
      if (SUValue::CompareCI(earlier.c_str(), name.c_str()) == 0)
        throw UsageError{"--set " + name + " is given more than once"};
    seen.push_back(name);
  }
}

// Applies the settings taken from the run's options.
void ApplySettings(const Context& ctx, const ZQ_Container* owner, const std::string& ownerWords,
                   const std::vector<std::pair<std::string, const ZQ_Container*>>& others) {
  ApplySettings(ctx.options.settings, owner, ownerWords, others);
}

// Applies the settings in the order given. The first failure throws and leaves the earlier ones
// already entered.
void ApplySettings(const std::vector<std::string>& settings, const ZQ_Container* owner, const std::string& ownerWords,
                   const std::vector<std::pair<std::string, const ZQ_Container*>>& others) {
  for (const std::string& setting : settings) {
    const auto eq = setting.find('=');
    // Splits at the first =, so the value may itself hold =: a=b=c sets a to b=c.
    if (eq == std::string::npos || eq == 0) throw UsageError{"--set needs NAME=VALUE, not '" + setting + "'"};
    std::string name = setting.substr(0, eq);
    const std::string text = setting.substr(eq + 1);
    const ZQ_Container* target = owner;
    std::string words = ownerWords;
    // A dotted name picks another object by the text before the first dot. inlet.FLOW=3 enters
    // FLOW on the object listed as inlet, matched without regard to case.
    if (const auto dot = name.find('.'); dot != std::string::npos) {
      const std::string prefix = name.substr(0, dot);
      auto it = std::find_if(others.begin(), others.end(), [&](const auto& o) {
        return SUValue::CompareCI(o.first.c_str(), prefix.c_str()) == 0;
      });
      if (it == others.end()) throw UsageError{"--set: " + ownerWords + " names no object " + prefix};
      target = it->second;
      words = it->first;
      name.erase(0, dot + 1);
    }
    // The option text keeps any dotted prefix, so refusals show the name as the user typed it.
    EnterValue(target, name, text, words, "--set " + setting.substr(0, eq));
  }
}

// Finds the key's position in the array's key set and returns the element stored there. It returns
// null when the key is absent and never creates an element.
ZQ_Type* ExistingElement(ZQ_BASE_I& array, int key) {
  int pos = 0;
  if (!davavi_test::Keys(array).SetContains(key, pos)) return nullptr;
  return davavi_test::At(array.m_elementVector, pos);
}

// A null pointer and a non-integer-keyed array both fail the cast, so one message covers both.
ZQ_BASE_I& IntegerArray(ZQ_Type* t, const std::string& what) {
  auto* a = dynamic_cast<ZQ_BASE_I*>(t);
  if (!a) throw RunError{"the library offers no " + what + " (or the host had no memory for it)"};
  return *a;
}

int IntegerValue(const ZQ_Container* owner, const char* name) {
  auto* p = dynamic_cast<ZQ_INTEGERPARAMETER*>(FindProperty(owner, name));
  if (!p) throw RunError{std::string("the library offers no integer parameter ") + name};
  return p->v();
}

// Equations -------------------------------------------------------------------------------------

namespace {

// The JSON name of an operator of the prefix stream.
std::string OperatorName(int op) {
  switch (op) {
    case OpAdd: return "add";
    case OpSubtract: return "subtract";
    case OpMultiply: return "multiply";
    case OpDivide: return "divide";
    case OpSquare: return "square";
    case OpUnary: return "unary";
    default: return "code " + std::to_string(op);
  }
}

}  // namespace

// Writes one list item per expression in the model's record; with no record the list is empty.
// Text reports carry only name, group and residual, while JSON adds index, non-zeros and the raw
// prefix stream.
void WriteEquations(Report& report, const ZQ_ModelType& model, const davavi_test::TermNamer& name) {
  const davavi::EquationRecord* record = davavi_test::RecordIfAny(model);
  const std::size_t count = record ? record->expressions.size() : 0;
  report.OpenList("equations", static_cast<long>(count));
  std::string text, residual;
  // Reuses one buffer for term names and returns a copy, so each pushed name stays valid.
  auto termName = [&](const ZQ_VarParam* term) {
    text.clear();
    name(text, term);
    return text;
  };
  for (std::size_t k = 0; k < count; ++k) {
    const davavi::ExpressionInstance& e = record->expressions[k];
    Json row = Json::object();
    row["name"] = std::string(e.name);
    row["group"] = e.group;
    residual.clear();
    // AppendInfix tells whether the stream formed one tree. If not, whatever it wrote is replaced
    // by the terms: list below.
    const bool tree = davavi_test::AppendInfix(residual, e.stream, name);
    if (!tree) {
      // Not one tree (a procedure's equation lists its terms only).
      residual = "terms:";
      for (const davavi::Term& t : e.stream) {
        residual += ' ';
        // A list of two variables around a number reads as terms: X ? Y.
        if (t.kind == davavi::Term::Var) name(residual, t.var);
        else residual += '?';
      }
    }
    if (!report.IsJson()) {
      row["residual"] = residual;
      report.Item(row);
      continue;
    }
    row["index"] = e.index;
    Json& nonzeros = row["nonzeros"] = Json::array();
    // The structure pass may have declared fewer entries than there are expressions, so the index
    // is bounded.
    if (k < record->structure.size())
      for (const ZQ_VarParam* v : record->structure[k].nonzeros) nonzeros.push_back(termName(v));
    if (nonzeros.empty() && !tree) {
      // A procedure declares no non-zeros in a structure pass: its terms are its non-zeros.
      for (const davavi::Term& t : e.stream)
        if (t.kind == davavi::Term::Var) nonzeros.push_back(termName(t.var));
    }
    row["residual"] = residual;
    Json& stream = row["stream"] = Json::array();
    // Each term becomes an object keyed by its kind, such as {"op":"add"} or {"var":"X"}.
    for (const davavi::Term& t : e.stream) {
      switch (t.kind) {
        case davavi::Term::Op: stream.push_back({{"op", OperatorName(t.op)}}); break;
        case davavi::Term::Int: stream.push_back({{"int", t.integer}}); break;
        case davavi::Term::Real: stream.push_back({{"real", t.real}}); break;
        case davavi::Term::Var: stream.push_back({{"var", termName(t.var)}}); break;
      }
    }
    report.Item(row);
  }
  report.Close();
}

// The standard run ------------------------------------------------------------------------------

namespace {

class StandardTypeRun : public ModeRun {
 public:
  explicit StandardTypeRun(std::string type) : type_(std::move(type)) {}

  void AddOptions(CLI::App& group) override {
    AddTextOption(group, "--a", aText_, "the first argument of ExecuteAssignments (default 0)");
    AddTextOption(group, "--b", bText_, "the second argument of ExecuteAssignments (default 0)");
  }

  // An empty option text leaves the argument at its default of 0.
  void Check() override {
    if (!aText_.empty()) a_ = ParseInt("--a", aText_);
    if (!bText_.empty()) b_ = ParseInt("--b", bText_);
  }

  int Run(Context& ctx) override {
    // Reset comes before Create, so the registration log that the report reads holds only this
    // object's entries.
    davavi_test::Reset();
    Instance model = ctx.Create(type_);
    if (!model) return kFailure;
    ApplySettings(ctx, model.get(), "the " + type_);
    // The log size is taken after the settings, so registrations added by the later passes are
    // left out of the report.
    const std::size_t registered = davavi_test::Registrations().size();

    // The host's passes in its order; a failed pass ends the run before anything is reported.
    const long assignments = RequireStep("ExecuteAssignments", [&] { return model->ExecuteAssignments(a_, b_); });
    WatchStep("SetDims", [&] { model->SetDims(); });
    const int equations = static_cast<int>(RequireStep("SetUpEquations", [&] { return model->SetUpEquations(); }));
    // The expression pass writes one entry per variable or parameter term; the structure pass
    // tells how many to expect. A generous floor keeps the host from refusing entries.
    std::size_t entries = 1024;
    if (const davavi::EquationRecord* rec = davavi_test::RecordIfAny(*model))
      for (const auto& s : rec->structure) entries += 2 * s.nonzeros.size();
    std::vector<__int64> firstArray(entries, 0), secondArray(entries, 0);
    std::vector<ZQ_EquationType*> equationArray(entries, nullptr);
    // The host is told where the first buffer ends. Overflows are measured as a difference, so
    // counts from earlier runs do not leak into this one.
    davavi_test::SetPatternBuffer(firstArray.data(), firstArray.data() + firstArray.size());
    const long overflowsBefore = davavi_test::PatternOverflows();
    __int64* first = firstArray.data();
    __int64* second = secondArray.data();
    const MemoryWatch watch;
    // JacPattern moves the first pointer past the entries it writes, so its distance from the
    // start gives the number written.
    const int expressions = model->JacPattern(first, second, equationArray.data());
    const long patternEntries = static_cast<long>(first - firstArray.data());
    const long overflows = davavi_test::PatternOverflows() - overflowsBefore;
    // The bounds are cleared before the status check can throw, so the host keeps no pointer into
    // vectors about to be destroyed.
    davavi_test::SetPatternBuffer(nullptr, nullptr);
    RequireStatus("JacPattern", expressions, watch);

    Report& r = ctx.report;
    r.Field("type", type_);
    r.Field("creation function", type_ + "Factory");
    r.Field("container id", model->ZQ_DefaultDESCRIPTION());
    r.Field("references", davavi_test::RefCount(*model));
    WriteRegistrations(r, model.get(), registered);
    Json passes = Json::object();
    passes["ExecuteAssignments"] = {{"a", a_}, {"b", b_}, {"status", assignments}};
    passes["SetDims"] = "done";
    passes["SetUpEquations"] = equations;
    passes["JacPattern"] = expressions;
    passes["pattern entries"] = patternEntries;
    // Overflows appear in the report only when there were some.
    if (overflows) passes["pattern overflows"] = overflows;
    if (const davavi::EquationRecord* rec = davavi_test::RecordIfAny(*model)) {
      passes["declared"] = rec->structure.size();
      if (rec->localEqnCountSet) passes["SetLocalEqnCount"] = rec->localEqnCount;
      if (rec->strayCalls) passes["stray calls"] = rec->strayCalls;
    }
    r.Field("passes", passes);
    WriteAssignments(r, model.get());
    const ZQ_ModelType* root = model.get();
    // Term names are written relative to the created object.
    WriteEquations(r, *model, [root](std::string& out, const ZQ_VarParam* p) { out += NameOf(p, root); });
    return kSuccess;
  }

 private:
  // The registrations of the created object, up to `count` entries of the log, with the port
  // calls each received.
  static void WriteRegistrations(Report& r, const ZQ_Container* root, std::size_t count) {
    const auto& log = davavi_test::Registrations();
    Json list = Json::array();
    for (std::size_t i = 0; i < count && i < log.size(); ++i) {
      const auto& reg = log[i];
      if (!Within(reg.registrar, root)) continue;
      Json v = Json::object();
      v["name"] = reg.name;
      v["registrar"] = NameOf(reg.registrar, root);
      v["description"] = reg.hasDescription ? Json(reg.description) : Json();
      v["units"] = reg.hasUnits ? Json(reg.units) : Json();
      v["direction"] = reg.direction;
      v["direction name"] = DirectionName(reg.direction);
      const char* form = "property";
      if (reg.form == davavi_test::Form::External) form = "external";
      else if (reg.form == davavi_test::Form::Virtual) form = "virtual";
      else if (reg.form == davavi_test::Form::Units) form = "property with units";
      v["form"] = form;
      Json calls = Json::array();
      for (const auto& c : davavi_test::PortCalls())
        if (c.property == reg.property)
          calls.push_back(c.call == "UnsetIsToBeExported" ? c.call : c.call + "(" + std::to_string(c.argument) + ")");
      v["port calls"] = calls;
      list.push_back(std::move(v));
    }
    r.Field("registrations", list);
  }

  // Lists only assignments whose target lies within the root. Each status is mapped to taken, kept
  // the user's value, or rejected.
  static void WriteAssignments(Report& r, const ZQ_Container* root) {
    Json list = Json::array();
    for (const auto& a : davavi_test::Assignments()) {
      if (!Within(a.target, root)) continue;
      Json v = Json::object();
      v["target"] = NameOf(a.target, root);
      v["value"] = davavi_test::ToString(a.value);
      v["b"] = a.b;
      v["a"] = a.a;
      v["k"] = a.k;
      v["kind"] = a.indexSet ? "index set, pass " + std::to_string(a.pass) : std::string("parameter");
      v["status"] = a.status == ZQ_AssignOK     ? "taken"
                    : a.status == ZQ_AssignKept ? "kept the user's value"
                                                : "rejected";
      list.push_back(std::move(v));
    }
    r.Field("assignments", list);
  }

  // The type's normalised name, used both for the creation function and the report.
  std::string type_;
  std::string aText_, bText_;
  // The arguments passed to ExecuteAssignments, both 0 unless --a or --b is given.
  int a_ = 0, b_ = 0;
};

}  // namespace

std::unique_ptr<ModeRun> StandardRun(const std::string& type) { return std::make_unique<StandardTypeRun>(type); }

}  // namespace zqdrive
