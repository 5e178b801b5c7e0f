// Shared services of the driver: command line, loading the library, modes, host-side helpers.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "zqdrive.h"

namespace zqdrive {

double ParseReal(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
    throw UsageError{"--" + option + " needs a finite number, not '" + text + "'"};
  return v;
}

// Command line ----------------------------------------------------------------------------------

const std::vector<OptionSpec>& CommonOptions() {
  static const std::vector<OptionSpec> options = {
      {"type", true, "the type to create, by its creation function's name (GENERICMODEL, DOMAIN, ...)"},
      {"procedure", true, "the procedure to run"},
      {"library", true, "the model library to load (default: $ZQ_MODEL_LIBRARY, then beside the driver)"},
      {"json", false, "print the report as JSON"},
      {"set", true, "NAME=VALUE: a value the user set on a property of the created object (repeatable)"},
      {"a", true, "the first argument of ExecuteAssignments (default 0)"},
      {"b", true, "the second argument of ExecuteAssignments (default 0)"},
      {"list", false, "list the creatable types the library offers and the driver's modes"},
      {"help", false, "show this help"},
  };
  return options;
}

std::string Options::Get(const std::string& name, const std::string& fallback) const {
  auto range = values.equal_range(name);
  if (range.first == range.second) return fallback;
  return std::prev(range.second)->second;
}

std::vector<std::string> Options::All(const std::string& name) const {
  std::vector<std::string> out;
  auto range = values.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
  return out;
}

long Options::GetInt(const std::string& name, long fallback) const {
  if (!Has(name)) return fallback;
  const std::string text = Get(name);
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
    throw UsageError{"--" + name + " needs an integer, not '" + text + "'"};
  return v;
}

std::string NormaliseTypeName(const std::string& name) {
  std::string s;
  for (char c : name) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (s.rfind("ZQ_", 0) == 0) s.erase(0, 3);
  return s;
}

Options ParseOptions(int argc, char** argv, const std::vector<OptionSpec>& extra) {
  Options o;
  auto spec = [&](const std::string& name) -> const OptionSpec* {
    for (const auto& s : CommonOptions())
      if (s.name == name) return &s;
    for (const auto& s : extra)
      if (s.name == name) return &s;
    return nullptr;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0 || arg.size() == 2)
      throw UsageError{"unexpected argument '" + arg + "' (options start with --; see --help)"};
    std::string name = arg.substr(2), value;
    bool hasValue = false;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.erase(eq);
      hasValue = true;
    }
    const OptionSpec* s = spec(name);
    if (!s) throw UsageError{"unknown option --" + name + " (see --help)"};
    if (s->takesValue && !hasValue) {
      if (i + 1 >= argc) throw UsageError{"--" + name + " needs a value"};
      value = argv[++i];
    } else if (!s->takesValue && hasValue) {
      throw UsageError{"--" + name + " takes no value"};
    }
    o.values.emplace(name, value);
  }
  if (o.Has("type")) o.type = NormaliseTypeName(o.Get("type"));
  if (o.Has("procedure")) o.procedure = NormaliseTypeName(o.Get("procedure"));
  o.library = o.Get("library");
  o.json = o.Has("json");
  o.list = o.Has("list");
  o.help = o.Has("help");
  if (o.Has("type") && o.type.empty()) throw UsageError{"--type needs a type name"};
  if (o.Has("procedure") && o.procedure.empty()) throw UsageError{"--procedure needs a procedure name"};
  if (!o.type.empty() && !o.procedure.empty()) throw UsageError{"give either --type or --procedure, not both"};
  return o;
}

// Library ---------------------------------------------------------------------------------------

ModelLibrary::~ModelLibrary() {
  if (m_handle) dlclose(m_handle);
}

bool ModelLibrary::Open(const std::string& path) {
  m_path = path;
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* e = dlerror();
    m_error = e ? e : "dlopen failed";
    return false;
  }
  return true;
}

void* ModelLibrary::Symbol(const std::string& name) const {
  if (!m_handle) return nullptr;
  dlerror();
  return dlsym(m_handle, name.c_str());
}

ModelLibrary::Factory ModelLibrary::CreationFunction(const std::string& type) const {
  return Function<Factory>(type + "Factory");
}

std::string LocateLibrary(const Options& options) {
  namespace fs = std::filesystem;
  if (!options.library.empty()) return options.library;
  if (const char* env = std::getenv("ZQ_MODEL_LIBRARY"); env && *env) return env;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path dir = self.parent_path();
    for (const fs::path& candidate : {dir / "libzqmodels.so", dir.parent_path() / "libzqmodels.so",
                                      dir.parent_path() / "lib" / "libzqmodels.so",
                                      dir.parent_path() / "lib64" / "libzqmodels.so"}) {
      if (fs::exists(candidate, ec)) return candidate.string();
    }
  }
#ifdef ZQDRIVE_BUILD_LIBRARY
  return ZQDRIVE_BUILD_LIBRARY;
#else
  return "libzqmodels.so";
#endif
}

const std::vector<std::string>& CreatableTypes() {
  static const std::vector<std::string> types = {
      "SECTIONDATAMODEL", "LENGTHDOMAIN",   "GENERICSTRUCTURE", "GENERICSTREAM", "GENERICMODEL",
      "GENERICCONTROLSIGNAL", "GENERICCONNECTION", "DOMAIN", "DISTRIBUTION3D", "DISTRIBUTION2D",
      "DISTRIBUTION1D", "CONTROLSIGNAL", "CONNECTION", "ANGLEDOMAIN"};
  return types;
}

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
  static std::vector<Mode> modes;
  return modes;
}

const Mode* FindMode(ModeKind kind, const std::string& key) {
  for (const Mode& m : Modes())
    if (m.kind == kind && m.key == key) return &m;
  return nullptr;
}

ModeRegistrar::ModeRegistrar(ModeKind kind, std::string key, std::string description, Handler run,
                             std::vector<OptionSpec> options) {
  Modes().push_back({kind, NormaliseTypeName(key), std::move(description), std::move(run), std::move(options)});
}

// Host-side helpers -----------------------------------------------------------------------------

namespace {

bool Within(const ZQ_Containable* object, const ZQ_Containable* root) {
  for (const ZQ_Containable* p = object; p; p = p->Parent())
    if (p == root) return true;
  return false;
}

}  // namespace

const char* DirectionName(int direction) {
  switch (direction) {
    case 0: return "none";
    case 4: return "input";
    case 8: return "output";
    default: return "other";
  }
}

std::string NameOf(const ZQ_Containable* property, const ZQ_Containable* root) {
  if (!property) return "-";
  if (property == root) return "(self)";
  std::string path = property->PathName(root);
  return path.empty() ? "(unnamed)" : path;
}

ZQ_Type* FindProperty(const ZQ_Container* owner, const std::string& name) {
  ZQ_Type* found = nullptr;
  for (const auto& r : davavi_test::Registrations()) {
    if (r.registrar != owner || SUValue::CompareCI(r.name.c_str(), name.c_str()) != 0) continue;
    if (r.form == davavi_test::Form::External) continue;  // not a ZQ_Type
    found = static_cast<ZQ_Type*>(const_cast<void*>(r.property));
  }
  return found;
}

bool LinkExternal(const ZQ_Container* owner, const std::string& name, ZQ_Containable* target) {
  for (const auto& r : davavi_test::Registrations()) {
    if (r.registrar == owner && r.form == davavi_test::Form::External &&
        SUValue::CompareCI(r.name.c_str(), name.c_str()) == 0) {
      static_cast<ZQ_ExternalBase*>(const_cast<void*>(r.property))->SetExternalLink(target);
      return true;
    }
  }
  return false;
}

void ApplySettings(Context& ctx, const ZQ_Container* owner) {
  for (const std::string& setting : ctx.options.All("set")) {
    const auto eq = setting.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError{"--set needs NAME=VALUE, not '" + setting + "'"};
    const std::string name = setting.substr(0, eq), text = setting.substr(eq + 1);
    ZQ_Type* property = FindProperty(owner, name);
    if (!property) throw UsageError{"--set: the object registered no property named " + name};
    char* end = nullptr;
    errno = 0;
    long i = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && *end == '\0' && errno != ERANGE && i >= INT_MIN && i <= INT_MAX) {
      property->UserSetInt(static_cast<int>(i));
      continue;
    }
    errno = 0;
    double d = std::strtod(text.c_str(), &end);
    if (!text.empty() && *end == '\0' && errno != ERANGE) property->UserSet(d);
    else property->UserSet(text.c_str());
  }
}

PassResults RunPasses(Context& ctx, ZQ_ModelType* model, Value& out) {
  PassResults r;
  const int a = static_cast<int>(ctx.options.GetInt("a", 0));
  const int b = static_cast<int>(ctx.options.GetInt("b", 0));
  r.assignments = model->ExecuteAssignments(a, b);
  model->SetDims();
  r.equations = model->SetUpEquations();

  // The expression pass writes one entry per variable or parameter term; the structure pass
  // tells how many to expect. A generous floor keeps the host from refusing entries.
  std::size_t entries = 1024;
  if (const davavi::EquationRecord* rec = model->RecordIfAny())
    for (const auto& s : rec->structure) entries += 2 * s.nonzeros.size();
  std::vector<__int64> firstArray(entries, 0), secondArray(entries, 0);
  std::vector<ZQ_EquationType*> equationArray(entries, nullptr);
  davavi_test::SetPatternBuffer(firstArray.data(), firstArray.data() + firstArray.size());
  const long overflowsBefore = davavi_test::PatternOverflows();
  __int64* first = firstArray.data();
  __int64* second = secondArray.data();
  r.expressions = model->JacPattern(first, second, equationArray.data());
  r.patternEntries = static_cast<long>(first - firstArray.data());
  r.patternOverflows = davavi_test::PatternOverflows() - overflowsBefore;
  davavi_test::SetPatternBuffer(nullptr, nullptr);

  Value& p = out["passes"];
  Value& ea = p["ExecuteAssignments"];
  ea["a"] = a;
  ea["b"] = b;
  ea["status"] = r.assignments;
  p["SetDims"] = "done";
  p["SetUpEquations"] = r.equations;
  p["JacPattern"] = r.expressions;
  p["pattern entries"] = r.patternEntries;
  if (r.patternOverflows) p["pattern overflows"] = r.patternOverflows;
  return r;
}

Value DescribeRegistrations(const ZQ_Container* root) {
  Value list = Value::Array();
  for (const auto& r : davavi_test::Registrations()) {
    if (root && !Within(r.registrar, root)) continue;
    Value& v = list.Push(Value::Object());
    v["name"] = r.name;
    v["registrar"] = NameOf(r.registrar, root);
    v["description"] = r.hasDescription ? Value(r.description) : Value();
    v["units"] = r.hasUnits ? Value(r.units) : Value();
    v["direction"] = r.direction;
    v["direction name"] = DirectionName(r.direction);
    const char* form = "property";
    if (r.form == davavi_test::Form::External) form = "external";
    else if (r.form == davavi_test::Form::Virtual) form = "virtual";
    else if (r.form == davavi_test::Form::Units) form = "property with units";
    v["form"] = form;
    Value calls = Value::Array();
    for (const auto& c : davavi_test::PortCalls())
      if (c.property == r.property)
        calls.Push(c.call == "UnsetIsToBeExported" ? c.call : c.call + "(" + std::to_string(c.argument) + ")");
    v["port calls"] = calls;
  }
  return list;
}

Value DescribeAssignments(const ZQ_Container* root) {
  Value list = Value::Array();
  for (const auto& a : davavi_test::Assignments()) {
    if (root && !Within(a.target, root)) continue;
    Value& v = list.Push(Value::Object());
    v["target"] = NameOf(a.target, root);
    v["value"] = a.value.ToString();
    v["b"] = a.b;
    v["a"] = a.a;
    v["k"] = a.k;
    v["kind"] = a.indexSet ? "index set, pass " + std::to_string(a.pass) : std::string("parameter");
    v["status"] = a.status == ZQ_AssignOK ? "taken" : a.status == ZQ_AssignKept ? "kept the user's value" : "rejected";
  }
  return list;
}

Value DescribeEquations(const ZQ_ModelType* model) {
  const davavi::EquationRecord* rec = model ? model->RecordIfAny() : nullptr;
  if (!rec || (rec->structure.empty() && rec->expressions.empty())) return Value();
  auto name = [model](const ZQ_VarParam* p) { return NameOf(p, model); };
  Value out = Value::Object();
  out["declared"] = static_cast<long>(rec->structure.size());
  out["expressions"] = static_cast<long>(rec->expressions.size());
  if (rec->localEqnCountSet) out["SetLocalEqnCount"] = rec->localEqnCount;
  if (rec->strayCalls) out["stray calls"] = rec->strayCalls;
  Value& structure = out["structure"] = Value::Array();
  for (const auto& s : rec->structure) {
    Value& v = structure.Push(Value::Object());
    v["group"] = s.group;
    Value nz = Value::Array();
    for (const ZQ_VarParam* p : s.nonzeros) nz.Push(name(p));
    v["non-zeros"] = nz;
  }
  Value& expressions = out["equations"] = Value::Array();
  for (const auto& e : rec->expressions) {
    Value& v = expressions.Push(Value::Object());
    v["name"] = e.name;
    v["group"] = e.group;
    v["index"] = e.index;
    v["single tree"] = davavi_test::IsSingleTree(e);
    v["residual"] = davavi_test::Infix(e, name);
  }
  return out;
}

int RunStandardType(Context& ctx, const std::string& type,
                    const std::function<int(Context&, ZQ_ModelType*)>& prepare) {
  davavi_test::Reset();
  Instance model = ctx.Create(type);
  if (!model) return kFailure;
  Value& r = ctx.report;
  r["type"] = type;
  r["creation function"] = type + "Factory";
  r["container id"] = model->ZQ_DefaultDESCRIPTION();
  r["references"] = model->RefCount();
  ApplySettings(ctx, model.get());
  if (prepare) {
    if (int rc = prepare(ctx, model.get()); rc != kSuccess) return rc;
  }
  r["registrations"] = DescribeRegistrations(model.get());
  RunPasses(ctx, model.get(), r);
  r["assignments"] = DescribeAssignments(model.get());
  r["equations"] = DescribeEquations(model.get());
  return kSuccess;
}

}  // namespace zqdrive
